/*
 * Shows, for a flow given by year, date and number, the records it carried and the outcome the
 * real environment gives for it. Leaving any field with a valid value lists the flow's records
 * from the year files in MOVIMENTI through VerifiedFlowRows. Confirming builds the flow name from
 * the company's telematic user code, the date and the number, then fetches the verification
 * outcome into ESITO. The screen writes CurrentYear, CurrentFlowName and UseRealEnvironment into
 * the run state. Entering the date or number clears the shown outcome, so an old outcome does not
 * sit beside a changed flow key.
 */
#include "telematic/UVERIFICA_FLUSSO.h"

#include "recordstore/numbers.h"
#include "telematic/flow_verification.h"
#include "telematic/movement_flow.h"
#include "telematic/outcome_fetch.h"
#include "ui/app_context.h"
#include "ui/busy_cursor.h"
#include "ui/fields.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Accepted years, with both ends included.
constexpr int FirstYear = 2008;
constexpr int LastYear = 2060;

QPlainTextEdit *memo(const QString &name, QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return edit;
}

void keepPainting()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

TFVERIFICA_FLUSSO::TFVERIFICA_FLUSSO(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_year(new IntegerField(this)),
      m_date(new DateField(this)),
      m_number(new IntegerField(this)),
      m_records(memo(QStringLiteral("MOVIMENTI"), this)),
      m_outcome(memo(QStringLiteral("ESITO"), this))
{
    setObjectName(QStringLiteral("FVERIFICA_FLUSSO"));
    setWindowTitle(QStringLiteral("Verifica l'esito di invio di un flusso in ambiente reale"));
    m_year->setObjectName(QStringLiteral("LANNO"));
    m_year->setMaxLength(4);
    m_year->setNegativeAllowed(false);
    m_date->setObjectName(QStringLiteral("MDARI"));
    m_number->setObjectName(QStringLiteral("INUCO"));
    m_number->setMaxLength(4);
    m_number->setAlignment(Qt::AlignRight);

    addField(m_year, [this] { return yearLeft(); });
    addField(m_date, [this] { return dateLeft(); });
    addField(m_number, [this] { return numberLeft(); });
    // Focus starts on the date even though the year is the first row; formShow focuses it too.
    setFirstField(m_date);
    // Moving through the fields before typing anything starts no search.
    setExitChecksWaitForKey(true);
    // Only these two fields are watched, for the focus-in handling in eventFilter.
    m_date->installEventFilter(this);
    m_number->installEventFilter(this);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Movimenti nell'anno:"), m_year);
    fields->addRow(QStringLiteral("Data del flusso"), m_date);
    fields->addRow(QStringLiteral("Numero del flusso"), m_number);

    auto *main = new QVBoxLayout(this);
    main->addLayout(fields);
    main->addWidget(m_records, 1);
    main->addWidget(new QLabel(QStringLiteral("Esito dal Sistema Telematico Doganale "), this));
    main->addWidget(m_outcome, 1);
    main->addLayout(makeButtonRow());
    resize(820, 560);
}

void TFVERIFICA_FLUSSO::formShow()
{
    m_year->setText(m_context.run.CurrentYear);
    m_date->setDate(m_context.clock.today());
    m_records->clear();
    m_outcome->clear();
    m_number->clear();
    m_date->setFocus();
}

bool TFVERIFICA_FLUSSO::eventFilter(QObject *watched, QEvent *event)
{
    // The event then still goes on to the base filter.
    if (event->type() == QEvent::FocusIn && (watched == m_date || watched == m_number))
        m_outcome->clear();
    return EntryScreen::eventFilter(watched, event);
}

CheckResult TFVERIFICA_FLUSSO::yearLeft()
{
    // CurrentYear is stored before the range check, so a rejected year such as 2007 still reaches
    // the run state.
    m_context.run.CurrentYear = m_year->text().trimmed();
    const int year = m_year->value();
    if (year < FirstYear || year > LastYear)
        return CheckResult::failed();
    listFlowRecords();
    return CheckResult::ok();
}

CheckResult TFVERIFICA_FLUSSO::dateLeft()
{
    if (!m_date->date())
        return CheckResult::failed();
    listFlowRecords();
    return CheckResult::ok();
}

CheckResult TFVERIFICA_FLUSSO::numberLeft()
{
    // Zero and negative numbers are refused before any listing.
    if (ParseInteger(m_number->text()) <= 0)
        return CheckResult::failed();
    listFlowRecords();
    return CheckResult::ok();
}

void TFVERIFICA_FLUSSO::listFlowRecords()
{
    m_records->clear();
    const qint32 number = ParseInteger(m_number->text());
    // Without a positive number the list stays cleared, so leaving the year or date before a
    // number is typed lists nothing.
    if (number <= 0)
        return;
    m_context.run.CurrentYear = m_year->text().trimmed();
    QStringList rows;
    {
        const BusyCursor busy;
        // The busy cursor covers only the read of the year files, not the display.
        rows = VerifiedFlowRows(m_context.folders, m_context.run.CurrentYear, m_date->value(), number);
    }
    m_records->setPlainText(rows.join(u'\n'));
}

bool TFVERIFICA_FLUSSO::save()
{
    m_outcome->clear();
    // Set before the checks below, so it holds even when save returns early.
    m_context.run.UseRealEnvironment = true;
    const qint32 number = ParseInteger(m_number->text());
    const auto date = m_date->date();
    // Every path of save returns false, so the screen stays open for another lookup.
    if (!date || number <= 0)
        return false;
    m_context.run.CurrentFlowName = FlowName(m_context.gate.CurrentCompany.TelematicUserCode, *date, number);
    telematic::FetchedOutcome outcome;
    {
        const BusyCursor busy;
        outcome = telematic::FetchOutcome(
            telematic::BindTelematicoService(m_context.settings, m_context.gate.CurrentCompany, true,
                                             m_context.folders.temp),
            telematic::verificationOutcomeRequest(m_context.run.CurrentFlowName), m_context.folders,
            m_context.clock.today(), op(), keepPainting);
    }
    QString details = outcome.details;
    // Line ends become LF and one trailing newline is dropped. For example, A\r\nB\r\n shows as
    // two lines, A and B, with no empty third line.
    details.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (details.endsWith(u'\n'))
        details.chop(1);
    m_outcome->setPlainText(details);
    m_outcome->setFocus();
    return false;
}
