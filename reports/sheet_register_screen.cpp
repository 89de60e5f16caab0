/*
 * Builds the shared part of the register screens in one grid: the date range, the three print
 * modes, the sheet fields and the office memo. A derived screen calls addSheetFields() to register
 * the entries in tab order with their checks, then calls buildLayout(), while resetForOpening()
 * sets the defaults. rangeCheck() stores the accepted range in m_range. readSheetNumbers() fills
 * PageCounter and SheetCount. sheet() then collects these with the mode and the current company
 * for the report.
 */
#include "reports/sheet_register_screen.h"

#include "recordstore/numbers.h"
#include "ui/app_context.h"
#include "ui/fields.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The most digits MFOGLI and IDAPAG accept.
constexpr int SheetFieldLength = 5;

IntegerField *sheetNumberField(const QString &name, QWidget *parent)
{
    auto *field = new IntegerField(parent);
    field->setObjectName(name);
    field->setMaxLength(SheetFieldLength);
    field->setAlignment(Qt::AlignRight);
    return field;
}

} // namespace

SheetRegisterScreen::SheetRegisterScreen(AppContext &context, const QString &caption, const QString &memoLabel,
                                         bool memoAlwaysVisible, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      MDADA(new DateField(this)),
      MDAAL(new DateField(this)),
      MFOGLI(sheetNumberField(u"MFOGLI"_s, this)),
      IDAPAG(sheetNumberField(u"IDAPAG"_s, this)),
      DIFOGLI(new QLineEdit(this)),
      Memo1(new QPlainTextEdit(this)),
      RTIPO(new QGroupBox(this)),
      m_modes(new QButtonGroup(this)),
      m_memoLabel(new QLabel(memoLabel, this)),
      m_memoAlwaysVisible(memoAlwaysVisible)
{
    setWindowTitle(caption);
    MDADA->setObjectName(u"MDADA"_s);
    MDAAL->setObjectName(u"MDAAL"_s);
    DIFOGLI->setObjectName(u"DIFOGLI"_s);
    Memo1->setObjectName(u"Memo1"_s);
    // Tab moves to the next field instead of typing a tab into the memo.
    Memo1->setTabChangesFocus(true);
    QFont bold = Memo1->font();
    bold.setBold(true);
    Memo1->setFont(bold);
    Memo1->setFixedHeight(Memo1->fontMetrics().lineSpacing() * 5);
    RTIPO->setObjectName(u"RTIPO"_s);

    auto *modes = new QVBoxLayout(RTIPO);
    const QString captions[] = {u"Stampa il Registro COMPLETO"_s, u"Stampa Solo i MOVIMENTI"_s,
                                u"Stampa Solo le INTESTAZIONI"_s};
    // The ids 0, 1 and 2 follow the captions' order, and mode() casts the checked id straight to
    // RegisterMode, so the captions must stay in the enum's order.
    for (int id = 0; id < 3; ++id) {
        auto *button = new QRadioButton(captions[id], RTIPO);
        button->setObjectName(u"RTIPO"_s + QString::number(id));
        m_modes->addButton(button, id);
        modes->addWidget(button);
    }
    m_modes->button(int(RegisterMode::Complete))->setChecked(true);

    // Room for a date's characters plus 16 pixels of margin; both date fields share it, as the two
    // sheet-number fields share the seven-digit width.
    const int dateWidth = MDADA->fontMetrics().horizontalAdvance(u"00/00/00000"_s) + 16;
    MDADA->setFixedWidth(dateWidth);
    MDAAL->setFixedWidth(dateWidth);
    const int numberWidth = MFOGLI->fontMetrics().horizontalAdvance(u"0000000"_s) + 16;
    MFOGLI->setFixedWidth(numberWidth);
    IDAPAG->setFixedWidth(numberWidth);
}

void SheetRegisterScreen::addSheetFields()
{
    addField(MDADA);
    // Both dates are checked together from MDAAL, the second of the pair in tab order, so the
    // start date is already typed.
    addField(MDAAL, [this] { return rangeCheck(); }, CheckWhen::LeavingOnly);
    addField(MFOGLI, [this] {
        // Leaving MFOGLI refills DIFOGLI from the sheet count and the end date; this step never
        // refuses the entry.
        DIFOGLI->setText(sheetsOfYearText(MFOGLI->text(), MDAAL->text()));
        return CheckResult::ok();
    }, CheckWhen::LeavingOnly);
    addField(IDAPAG);
    addField(DIFOGLI);
    addField(Memo1);
}

void SheetRegisterScreen::buildLayout(QLayout *leading, const QString &leadingLabel)
{
    auto *sheetsLabel = new QLabel(u"Numero dei fogli da stampare"_s, this);
    auto *firstPageLabel = new QLabel(u"A partire dal numero di pagina [digita 0 per non numerare le pagine]"_s, this);
    m_sheetControls = {sheetsLabel, MFOGLI, firstPageLabel, IDAPAG, DIFOGLI};
    // Unless it is always visible, the memo and its label are hidden and shown together with the
    // sheet fields.
    if (!m_memoAlwaysVisible)
        m_sheetControls << m_memoLabel << Memo1;

    auto *grid = new QGridLayout(this);
    grid->setColumnStretch(2, 1);
    // The window takes its size from the grid's size hint and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    int row = 0;
    if (leading) {
        grid->addWidget(new QLabel(leadingLabel, this), row, 0);
        grid->addLayout(leading, row, 1, 1, 2);
        ++row;
    }
    grid->addWidget(new QLabel(u"Dalla data"_s, this), row, 0);
    grid->addWidget(MDADA, row, 1);
    // RTIPO spans the two date rows and the empty row after them, which is why row then advances
    // by 3.
    grid->addWidget(RTIPO, row, 2, 3, 1);
    grid->addWidget(new QLabel(u"Alla data"_s, this), row + 1, 0);
    grid->addWidget(MDAAL, row + 1, 1);
    row += 3;
    grid->addWidget(sheetsLabel, row, 0);
    grid->addWidget(MFOGLI, row, 1);
    grid->addWidget(firstPageLabel, row + 1, 0);
    grid->addWidget(IDAPAG, row + 1, 1);
    grid->addWidget(DIFOGLI, row + 1, 2);
    grid->addWidget(m_memoLabel, row + 2, 0, 1, 3);
    grid->addWidget(Memo1, row + 3, 0, 1, 3);
    grid->addLayout(makeButtonRow(), row + 4, 0, 1, 3);

    // The mode is chosen after the confirm button in tab order, before the close button.
    QList<QWidget *> modeButtons;
    for (QAbstractButton *button : m_modes->buttons())
        modeButtons << button;
    placeAfterConfirm(modeButtons);
    // Applied at once, so with Complete checked by default the sheet fields start hidden.
    applyModeVisibility();
}

RegisterMode SheetRegisterScreen::mode() const
{
    const int id = m_modes->checkedId();
    // With no button checked (checkedId returns -1), the mode falls back to Complete.
    return id < 0 ? RegisterMode::Complete : RegisterMode(id);
}

void SheetRegisterScreen::applyModeVisibility()
{
    const bool headings = mode() == RegisterMode::HeadingsOnly;
    for (QWidget *control : std::as_const(m_sheetControls))
        control->setVisible(headings);
}

void SheetRegisterScreen::resetForOpening(const QString &caption)
{
    setWindowTitle(caption);
    applyModeVisibility();
    IDAPAG->clear();
    MFOGLI->clear();
    DIFOGLI->clear();
    const QDate today = m_context.clock.today();
    MDAAL->setDate(today);
    // For a today of 17 March, "Dalla data" becomes 1 March and "Alla data" 17 March.
    MDADA->setDate(QDate(today.year(), today.month(), 1));
}

CheckResult SheetRegisterScreen::rangeCheck()
{
    const RangeCheck check = checkRegisterRange(MDADA->text(), MDAAL->text());
    // A refused date sends the focus back with an empty message, and m_range keeps its last
    // accepted value.
    if (check.fault == RangeFault::Start)
        return CheckResult::failed(QString(), MDADA);
    if (check.fault == RangeFault::End)
        return CheckResult::failed(QString(), MDAAL);
    m_range = *check.range;
    return CheckResult::ok();
}

bool SheetRegisterScreen::readSheetNumbers()
{
    PageCounter = pageCounterFromText(IDAPAG->text());
    // Outside the headings mode one sheet is assumed and MFOGLI is not read, even when it holds a
    // number.
    SheetCount = 1;
    if (mode() == RegisterMode::HeadingsOnly) {
        SheetCount = ParseInteger(MFOGLI->text());
        if (SheetCount < 1)
            return present(CheckResult::failed(), MFOGLI);
    }
    return true;
}

MaterialSheet SheetRegisterScreen::sheet() const
{
    MaterialSheet sheet;
    sheet.mode = mode();
    sheet.range = m_range;
    sheet.PageCounter = PageCounter;
    sheet.SheetCount = SheetCount;
    sheet.sheetsText = DIFOGLI->text();
    sheet.officeText = Memo1->toPlainText();
    sheet.company = m_context.gate.CurrentCompany;
    return sheet;
}
