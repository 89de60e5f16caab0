/*
 * Base screen for the E and R tax records. The constructor creates the shared fields and the
 * layout, and addHeaderFields and addNoteField add form rows in the order the subclass calls them.
 * formShow runs at each opening: it reads the mode from the run state, resets the fields, and
 * hands over to openNew or openSelected. The period check normalises the typed code and shows its
 * description; in insert mode it refuses a period already sent. store passes the work record to
 * StoreTaxRecord together with the selected record and year from the run state.
 */
#include "movements/tax_record_screen.h"

#include "movements/movement_file.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"
#include "ui/fields.h"

#include <QBoxLayout>
#include <QFont>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

TaxRecordScreen::TaxRecordScreen(AppContext &context, QStringView kind, Captions captions, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_year(new IntegerField(this)),
      m_period(new IntegerField(this)),
      m_periodName(new QLineEdit(this)),
      m_chapter(new QLineEdit(this)),
      m_note(new QLineEdit(this)),
      m_context(context),
      m_kind(kind.toString()),
      m_captions(std::move(captions)),
      m_title(new QLabel(this)),
      m_form(new QFormLayout)
{
    m_year->setObjectName(u"ANNPRO"_s);
    m_year->setNegativeAllowed(false);
    m_year->setMaxLength(4);
    m_period->setObjectName(u"CODPAE"_s);
    m_period->setNegativeAllowed(false);
    m_period->setMaxLength(2);
    // The period description is display only: it takes no focus, and formShow never makes it
    // editable.
    m_periodName->setObjectName(u"DCODPAE"_s);
    m_periodName->setReadOnly(true);
    m_periodName->setFocusPolicy(Qt::NoFocus);
    // Five characters, the same width ChapterInForce and the tax records keep for the chapter.
    m_chapter->setObjectName(u"MITDES"_s);
    m_chapter->setMaxLength(5);
    m_note->setObjectName(u"ANNOTA"_s);
    m_note->setMaxLength(250);

    m_title->setObjectName(u"LTITOLO"_s);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    // The title is drawn 30% larger than the default font.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignCenter);

    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addLayout(m_form);
    setMinimumWidth(640);
    setExitChecksWaitForKey(true);
}

void TaxRecordScreen::addRow(const QString &label, QWidget *field)
{
    auto *caption = new QLabel(label, this);
    caption->setBuddy(field);
    m_form->addRow(caption, field);
}

// The long period label takes a row of its own; the period field and its description share the
// next row. Each callback runs only when its check did not fail, so it always sees a valid year or
// an already normalised period.
void TaxRecordScreen::addHeaderFields(std::function<void()> yearLeft, std::function<void()> periodLeft)
{
    addRow(u"Anno di riferimento"_s, m_year);

    // The period's label is long: it stands above its field and the period's description.
    auto *periodLabel = new QLabel(
        u"Periodo di riferimento (01..11 gennaio..novembre, 21 e 22 1^ e 2^ quindicina dicembre)"_s, this);
    periodLabel->setBuddy(m_period);
    auto *periodRow = new QHBoxLayout;
    periodRow->addWidget(m_period);
    periodRow->addWidget(m_periodName, 1);
    m_form->addRow(periodLabel);
    m_form->addRow(QString(), periodRow);
    addRow(u"Capitolo imputazione tributi"_s, m_chapter);

    addField(m_year, [this, yearLeft = std::move(yearLeft)] {
        const CheckResult result = yearCheck();
        if (!result.isFailure() && yearLeft)
            yearLeft();
        return result;
    });
    addField(m_period, [this, periodLeft = std::move(periodLeft)] {
        const CheckResult result = periodCheck();
        if (!result.isFailure() && periodLeft)
            periodLeft();
        return result;
    });
    addField(m_chapter);
}

void TaxRecordScreen::addNoteField()
{
    addRow(u"Note (max 250):"_s, m_note);
    addField(m_note);
    QHBoxLayout *buttons = makeButtonRow();
    static_cast<QBoxLayout *>(layout())->addLayout(buttons);
}

int TaxRecordScreen::year() const
{
    return m_year->text().trimmed().toInt();
}

QString TaxRecordScreen::yearText() const
{
    return m_year->text().trimmed();
}

// Needs exactly four characters besides the range check, so a short entry fails even if its number
// is in range.
CheckResult TaxRecordScreen::yearCheck() const
{
    return m_year->text().trimmed().size() == 4 && IsValidReferenceYear(year()) ? CheckResult::ok()
                                                                                 : CheckResult::failed();
}

// A typed "3" is written back as "03" and remembered as the period code. In insert mode with a
// valid year, the year's DER file is reread. The period is refused when the record standing for it
// has a flow number; FindPeriodRecord returns a sent record before any unsent one.
CheckResult TaxRecordScreen::periodCheck()
{
    const std::optional<QString> code = NormalizedPeriodCode(m_period->text());
    // A failure clears only the description; the previously remembered code is kept.
    if (!code) {
        m_periodName->clear();
        return CheckResult::failed();
    }
    m_periodCode = *code;
    m_period->setText(*code);
    m_periodName->setText(PeriodDescription(*code, yearText()));
    if (m_mode == TaxEntryMode::Insert && yearCheck().outcome() == CheckResult::Outcome::Passed) {
        const auto found = FindPeriodRecord(ReadMovements(taxRecordsPath(m_context.folders, yearText())), m_kind, *code);
        if (found && found->FlowNumber > 0)
            return CheckResult::failed(QString::fromUtf16(PeriodAlreadySent));
    }
    return CheckResult::ok();
}

// Rereads the DER file on each call. Without a valid year or a passed period check, or when the
// standing record was already sent, the result is nullopt.
std::optional<MovementRecord> TaxRecordScreen::unsentPeriodRecord() const
{
    if (yearCheck().isFailure() || m_periodCode.isEmpty())
        return std::nullopt;
    const auto found = FindPeriodRecord(ReadMovements(taxRecordsPath(m_context.folders, yearText())), m_kind,
                                        m_periodCode);
    if (found && found->FlowNumber == 0)
        return found;
    return std::nullopt;
}

bool TaxRecordScreen::confirmYear()
{
    return present(yearCheck(), m_year);
}

bool TaxRecordScreen::confirmPeriod()
{
    return present(periodCheck(), m_period);
}

bool TaxRecordScreen::confirmRectificationNote()
{
    // In the cancel and modify modes a note made only of blanks stops the confirmation.
    if (IsRectification(m_mode) && m_note->text().trimmed().isEmpty())
        return present(CheckResult::failed(QString::fromUtf16(RectificationNoteRequired)), m_note);
    return true;
}

const MovementRecord &TaxRecordScreen::selectedRecord() const
{
    return m_context.run.SelectedRecord;
}

// The year and chapter defaults are set before openNew. An insert therefore starts from the
// current year, while a rectification overwrites them from the selected record.
void TaxRecordScreen::formShow()
{
    m_mode = TaxEntryModeOf(m_context.run.ScreenMode);
    const QString caption = m_mode == TaxEntryMode::RectifyCancel ? m_captions.cancel
        : m_mode == TaxEntryMode::RectifyModify                  ? m_captions.modify
                                                                  : m_captions.insert;
    setWindowTitle(caption);
    m_title->setText(caption);

    // Every line edit child is emptied. Those left read-only by a previous rectification opening
    // become editable again; the NoFocus description stays read-only.
    for (QLineEdit *field : findChildren<QLineEdit *>()) {
        if (field != m_periodName && field->focusPolicy() != Qt::NoFocus)
            field->setReadOnly(false);
        field->clear();
    }
    m_periodCode.clear();
    m_year->setText(QString::number(m_context.clock.today().year()));
    // An unreadable rate table leaves the chapter to be typed.
    guarded(this, [this] { m_chapter->setText(ChapterInForce(m_context.folders, m_context.clock.today())); });

    if (m_mode == TaxEntryMode::Insert) {
        openNew();
        return;
    }
    // The chapter comes from PecTime, where taxRecord stores it. The period check refills the
    // period code. Because the mode is not Insert here, the check never refuses the period.
    const MovementRecord selected = layout::trimmed(selectedRecord());
    m_year->setText(selected.ProtocolYear);
    m_period->setText(selected.PeriodCode);
    periodCheck(); // shows the description
    m_chapter->setText(selected.PecTime);
    m_note->setText(selected.Note);
    m_year->setReadOnly(true);
    m_period->setReadOnly(true);
    openSelected(selected);
}

bool TaxRecordScreen::store(const MovementRecord &work)
{
    // A false result means the selected record changed meanwhile. The operator is told, and the
    // screen still closes.
    if (!StoreTaxRecord(m_context.folders, m_mode, work, selectedRecord(), m_context.run.SelectedYear, op()))
        op().info(QString::fromUtf16(SelectedRecordChanged));
    return true;
}
