/*
 * Prints the production register for a date range in one of three modes. The constructor builds
 * the date fields, the mode radio group and the sheet controls, which are visible only in headings
 * mode. Leaving MDAAL runs rangeCheck, which stores m_range and looks up the register protocol in
 * force on the range's first day; the protocol's office text then fills Memo1. confirmChecks
 * repeats that check and reads the page counter and the sheet count. save packs all of it into a
 * RegisterSheet and, unless only headings print, loads the register book before both go to the
 * preview.
 */
#include "reports/USTAREGCARSCA.h"

#include "recordstore/numbers.h"
#include "reports/production_register_files.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"
#include "ui/fields.h"
#include "ui/report_preview.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// This is the maximum number of characters in the sheet-count and first-page fields.
constexpr int SheetFieldLength = 5;

// The same right-aligned, length-capped integer field serves both MFOGLI and IDAPAG.
IntegerField *sheetNumberField(const QString &name, QWidget *parent)
{
    auto *field = new IntegerField(parent);
    field->setObjectName(name);
    field->setMaxLength(SheetFieldLength);
    field->setAlignment(Qt::AlignRight);
    return field;
}

} // namespace

TFSTAREGCARSCA::TFSTAREGCARSCA(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      MDADA(new DateField(this)),
      MDAAL(new DateField(this)),
      MFOGLI(sheetNumberField(u"MFOGLI"_s, this)),
      IDAPAG(sheetNumberField(u"IDAPAG"_s, this)),
      DIFOGLI(new QLineEdit(this)),
      Memo1(new QPlainTextEdit(this)),
      RTIPO(new QGroupBox(this)),
      m_modes(new QButtonGroup(this))
{
    setObjectName(u"FSTAREGCARSCA"_s);
    setWindowTitle(u"Registro delle Produzioni"_s);
    MDADA->setObjectName(u"MDADA"_s);
    MDAAL->setObjectName(u"MDAAL"_s);
    DIFOGLI->setObjectName(u"DIFOGLI"_s);
    Memo1->setObjectName(u"Memo1"_s);
    Memo1->setTabChangesFocus(true);
    QFont bold = Memo1->font();
    bold.setBold(true);
    Memo1->setFont(bold);
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 5);
    RTIPO->setObjectName(u"RTIPO"_s);

    auto *modes = new QVBoxLayout(RTIPO);
    const QString captions[] = {u"Stampa il Registro COMPLETO"_s, u"Stampa Solo i MOVIMENTI"_s,
                                u"Stampa Solo le INTESTAZIONI"_s};
    // Button ids 0 to 2 are cast directly to RegisterMode in mode(), so the captions must follow
    // the order of that enum.
    for (int id = 0; id < 3; ++id) {
        auto *button = new QRadioButton(captions[id], RTIPO);
        button->setObjectName(u"RTIPO"_s + QString::number(id));
        m_modes->addButton(button, id);
        modes->addWidget(button);
    }
    m_modes->button(int(RegisterMode::Complete))->setChecked(true);
    // Switching mode shows or hides the sheet controls at once, then returns the focus to the
    // first date.
    connect(m_modes, &QButtonGroup::idClicked, this, [this] {
        applyModeVisibility();
        MDADA->setFocus(Qt::OtherFocusReason);
    });

    auto *sheetsLabel = new QLabel(u"Numero dei fogli da stampare"_s, this);
    auto *firstPageLabel =
        new QLabel(u"A partire dal numero di pagina [digita 0 per non numerare le pagine]"_s, this);
    auto *officeLabel = new QLabel(u"Riferimenti doganali da stampare"_s, this);
    // Labels are listed with their fields so that applyModeVisibility hides each row as a whole.
    m_sheetControls = {sheetsLabel, MFOGLI, firstPageLabel, IDAPAG, DIFOGLI, officeLabel, Memo1};

    // The dates and numbers keep room for what they hold whatever the labels beside them need.
    const int dateWidth = MDADA->fontMetrics().horizontalAdvance(u"00/00/00000"_s) + 16;
    MDADA->setFixedWidth(dateWidth);
    MDAAL->setFixedWidth(dateWidth);
    const int numberWidth = MFOGLI->fontMetrics().horizontalAdvance(u"0000000"_s) + 16;
    MFOGLI->setFixedWidth(numberWidth);
    IDAPAG->setFixedWidth(numberWidth);

    auto *grid = new QGridLayout(this);
    // Column 2, which holds the mode group and DIFOGLI, takes all the spare width.
    grid->setColumnStretch(2, 1);
    // The window grows and shrinks with the sheet fields as the mode changes.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(new QLabel(u"Dalla data"_s, this), 0, 0);
    grid->addWidget(MDADA, 0, 1);
    grid->addWidget(new QLabel(u"Alla data"_s, this), 1, 0);
    grid->addWidget(MDAAL, 1, 1);
    grid->addWidget(RTIPO, 0, 2, 3, 1);
    grid->addWidget(sheetsLabel, 3, 0);
    grid->addWidget(MFOGLI, 3, 1);
    grid->addWidget(firstPageLabel, 4, 0);
    grid->addWidget(IDAPAG, 4, 1);
    grid->addWidget(DIFOGLI, 4, 2);
    grid->addWidget(officeLabel, 5, 0, 1, 3);
    grid->addWidget(Memo1, 6, 0, 1, 3);
    QHBoxLayout *buttons = makeButtonRow();
    grid->addLayout(buttons, 7, 0, 1, 3);

    addField(MDADA);
    // The office box is refilled only when the result is not a failure and a protocol was found;
    // with no protocol, Memo1 keeps its text.
    addField(MDAAL, [this] {
        const CheckResult result = rangeCheck();
        if (!result.isFailure() && RegisterProtocol)
            Memo1->setPlainText(protocolOfficeText(*RegisterProtocol));
        return result;
    }, CheckWhen::LeavingOnly);
    addField(MFOGLI, [this] {
        // Leaving the sheet count rebuilds DIFOGLI from the count and the end-date text,
        // overwriting whatever the operator typed there.
        DIFOGLI->setText(sheetsOfYearText(MFOGLI->text(), MDAAL->text()));
        return CheckResult::ok();
    }, CheckWhen::LeavingOnly);
    addField(IDAPAG);
    addField(DIFOGLI);
    addField(Memo1);
    // The mode is chosen after the confirm button in tab order, before the close button.
    QList<QWidget *> modeButtons;
    for (QAbstractButton *button : m_modes->buttons())
        modeButtons << button;
    placeAfterConfirm(modeButtons);

    // Complete is checked above, so the sheet controls start out hidden.
    applyModeVisibility();
}

RegisterMode TFSTAREGCARSCA::mode() const
{
    const int id = m_modes->checkedId();
    // An id of -1 means no button is checked and falls back to Complete.
    return id < 0 ? RegisterMode::Complete : RegisterMode(id);
}

void TFSTAREGCARSCA::applyModeVisibility()
{
    const bool headings = mode() == RegisterMode::HeadingsOnly;
    for (QWidget *control : std::as_const(m_sheetControls))
        control->setVisible(headings);
}

void TFSTAREGCARSCA::formShow()
{
    AuthorisedCodes.clear();
    // On failure the rejection is queued on the event loop with a zero timer, so the dialog closes
    // after formShow returns instead of while it is being shown.
    if (!guarded(this, [this] { AuthorisedCodes = rebuildAuthorisedCodes(m_context.folders); })) {
        // Without the beer types the sheets cannot name the authorised products.
        QTimer::singleShot(0, this, &QDialog::reject);
        return;
    }

    setWindowTitle(u"Registro delle Produzioni"_s);
    applyModeVisibility();
    // The sheet fields are emptied on each opening but keep their values between prints within one
    // opening.
    IDAPAG->clear();
    MFOGLI->clear();
    DIFOGLI->clear();
    Memo1->clear();

    const QDate today = m_context.clock.today();
    MDAAL->setDate(today);
    MDADA->setDate(QDate(today.year(), today.month(), 1));

    // The protocol is cleared so the check below sets it afresh; when the range has none, Memo1
    // stays empty.
    RegisterProtocol.reset();
    present(rangeCheck(), MDADA);
    if (RegisterProtocol)
        Memo1->setPlainText(protocolOfficeText(*RegisterProtocol));
    MDADA->setFocus(Qt::OtherFocusReason);
}

CheckResult TFSTAREGCARSCA::rangeCheck()
{
    const RangeCheck check = checkRegisterRange(MDADA->text(), MDAAL->text());
    if (check.fault == RangeFault::Start)
        return CheckResult::failed(QString(), MDADA);
    if (check.fault == RangeFault::End)
        return CheckResult::failed(QString(), MDAAL);
    m_range = *check.range;
    // Each successful date check overwrites the protocol, even with an empty one.
    RegisterProtocol = findRegisterProtocol(m_context.folders, m_range.RangeStart);
    if (!RegisterProtocol)
        return CheckResult::warning(missingRegisterProtocolMessage());
    return CheckResult::ok();
}

bool TFSTAREGCARSCA::confirmChecks()
{
    if (!present(rangeCheck(), MDAAL))
        return false;
    PageCounter = pageCounterFromText(IDAPAG->text());
    // Modes other than headings print as one sheet; only headings mode reads a count, and a count
    // below 1, such as 0, fails on MFOGLI.
    SheetCount = 1;
    if (mode() == RegisterMode::HeadingsOnly) {
        SheetCount = ParseInteger(MFOGLI->text());
        if (SheetCount < 1)
            return present(CheckResult::failed(), MFOGLI);
    }
    return true;
}

RegisterSheet TFSTAREGCARSCA::sheet() const
{
    RegisterSheet sheet;
    sheet.mode = mode();
    sheet.range = m_range;
    sheet.PageCounter = PageCounter;
    sheet.SheetCount = SheetCount;
    sheet.sheetsText = DIFOGLI->text();
    sheet.officeText = Memo1->toPlainText();
    sheet.AuthorisedCodes = AuthorisedCodes;
    // protocolOffice comes fresh from the protocol record, while officeText is whatever Memo1
    // holds now, edits included.
    sheet.protocolOffice = RegisterProtocol ? protocolOfficeText(*RegisterProtocol) : QString();
    sheet.company = m_context.gate.CurrentCompany;
    // The register variants follow the company's excise code and the application settings.
    sheet.variants = registerVariantsFor(sheet.company.ExciseCode, m_context.settings);
    return sheet;
}

bool TFSTAREGCARSCA::save()
{
    const RegisterSheet printed = sheet();
    RegisterBook book;
    // In headings mode no register files are read and the book stays default-constructed.
    if (printed.mode != RegisterMode::HeadingsOnly)
        book = loadRegisterBook(m_context.folders, printed.range);
    showReportPreview(this, windowTitle(), RegisterOrientation,
                      [printed, book](ReportCanvas &canvas) { drawProductionRegister(canvas, printed, book); });
    MDADA->setFocus(Qt::OtherFocusReason);
    return false;
}
