/*
 * Picks a flow by year, date and number, lists its records unchecked, and reactivates the checked
 * ones once "SI" is typed in ECONF. Each key field rebuilds the list when it is left with a valid
 * value. The year is written back to the shared CurrentYear, and the reactivation reads it from
 * there. The focus filter keeps the cursor off ECONF until a key has been pressed and the list has
 * rows. The leave check of ECONF also requires a key since the last attempt.
 */
#include "telematic/UCANCFLUSSO.h"

#include "recordstore/operator.h"
#include "telematic/flow_candidates.h"
#include "telematic/flow_reactivation.h"
#include "telematic/flow_screen_parts.h"
#include "ui/app_context.h"
#include "ui/busy_cursor.h"
#include "ui/error_handler.h"
#include "ui/fields.h"

#include <QBoxLayout>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Years outside 2008 to 2060 inclusive are refused when the year field is left.
constexpr int FirstYear = 2008;
constexpr int LastYear = 2060;

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setWordWrap(true);
    return label;
}

} // namespace

TFCANCFLUSSO::TFCANCFLUSSO(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_year(new IntegerField(this)),
      m_flowDate(new DateField(this)),
      m_flowNumber(new IntegerField(this)),
      m_list(new QListWidget(this)),
      m_confirmation(new ConfirmField(ConfirmField::LetterCase::Upper, this))
{
    setObjectName(QStringLiteral("FCANCFLUSSO"));
    setWindowTitle(QStringLiteral("RIATTIVA I RECORD ASSOCIATI AD UN FLUSSO"));
    m_year->setObjectName(QStringLiteral("LANNO"));
    m_flowDate->setObjectName(QStringLiteral("MDARI"));
    m_flowNumber->setObjectName(QStringLiteral("INUCO"));
    m_list->setObjectName(QStringLiteral("CELENCO"));
    m_confirmation->setObjectName(QStringLiteral("ECONF"));

    m_year->setNegativeAllowed(false);
    m_year->setMaxLength(4);
    m_flowNumber->setMaxLength(4);
    m_flowNumber->setAlignment(Qt::AlignRight);
    // The confirmation is typed; the confirm button of entry screens has no part here.
    confirmButton()->hide();

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Movimenti nell'anno:"), m_year);
    fields->addRow(QStringLiteral("Data del flusso"), m_flowDate);
    fields->addRow(QStringLiteral("Numero del flusso"), m_flowNumber);

    auto *confirmLabel = new QLabel(QStringLiteral("DIGITA \"SI\" PER RIATTIVARE "), this);
    confirmLabel->setBuddy(m_confirmation);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(boldLabel(
        QStringLiteral("ATTENZIONE !!!  RIATTIVA SOLO SE IL RECORD NON E' STATO ACQUISITO DAL SISTEMA TELEMATICO "), this));
    layout->addWidget(boldLabel(QStringLiteral("RICORDA: IL SISTEMA TELEMATICO RIPORTA NEI DETTAGLI DEL FLUSSO INVIATO "
                                               "GLI ERRORI  RISCONTRATI: "),
                                this));
    layout->addWidget(boldLabel(QStringLiteral("SE e SOLO SE LA NOTA INIZIA CON IL CARATTERE \"E\" ALLORA SIGNIFICA CHE "
                                               "IL DATO E' STATO SCARTATO ."),
                                this));
    layout->addLayout(fields);
    layout->addWidget(m_list, 1);
    const AllNoneButtons allNone = makeAllNoneButtons(m_list, this);
    layout->addLayout(makeButtonRow({confirmLabel, m_confirmation, allNone.all, allNone.none}));

    setExitChecksWaitForKey(true);
    addField(m_year, [this] { return yearLeft(); }, CheckWhen::LeavingOnly);
    addField(m_flowDate, [this] { return flowDateLeft(); }, CheckWhen::LeavingOnly);
    addField(m_flowNumber, [this] { return flowNumberLeft(); }, CheckWhen::LeavingOnly);
    addField(m_list);
    addField(m_confirmation, [this] { return confirmationLeft(); }, CheckWhen::LeavingOnly);
    setTabOrder(m_confirmation, allNone.all);
    setTabOrder(allNone.all, allNone.none);
    setTabOrder(allNone.none, closeButton());
}

void TFCANCFLUSSO::formShow()
{
    m_list->clear();
    m_confirmation->clear();
    // Reset so that keys typed during an earlier opening do not count for this one.
    m_keySinceAttempt = false;
    // A blank CurrentYear becomes this year, so the field starts from a valid year.
    if (m_context.run.CurrentYear.trimmed().isEmpty())
        m_context.run.CurrentYear = QString::number(m_context.clock.today().year());
    m_year->setText(m_context.run.CurrentYear);
    m_flowDate->setDate(m_context.clock.today());
    m_flowNumber->clear();
    // The members built here are not shown; the list stays empty until a key field is left with a
    // valid value.
    guarded(this, [&] { BuildFlowMembers(m_context.folders, m_context.run.CurrentYear, 0, 0); });
    m_flowDate->setFocus(Qt::OtherFocusReason);
}

bool TFCANCFLUSSO::eventFilter(QObject *watched, QEvent *event)
{
    // Only keys that type text or delete count as input; arrows, Tab or modifiers alone do not set
    // the flag.
    if (event->type() == QEvent::KeyPress && (watched == m_year || watched == m_flowDate || watched == m_flowNumber
                                              || watched == m_confirmation)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->text().isEmpty() || key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
            m_keySinceAttempt = true;
    }
    // Focus that arrives from window activation or from a closing popup is let through, so
    // switching back to the dialog does not push the cursor off ECONF.
    if (watched == m_confirmation && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason
        && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
        // ECONF is reached only once a key was pressed and there is something to reactivate.
        if (!keyPressedSinceOpening()) {
            m_flowDate->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (m_list->count() == 0) {
            m_list->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return EntryScreen::eventFilter(watched, event);
}

CheckResult TFCANCFLUSSO::yearLeft()
{
    const QString typed = m_year->text().trimmed();
    // The typed year is stored in CurrentYear before the range check, so even a refused year
    // replaces the shared value.
    m_context.run.CurrentYear = typed;
    const int year = typed.toInt();
    // For example, "2007" or an empty field (toInt gives 0) fails, while "2024" passes and
    // rebuilds the list.
    if (year < FirstYear || year > LastYear)
        return CheckResult::failed();
    buildList();
    return CheckResult::ok();
}

CheckResult TFCANCFLUSSO::flowDateLeft()
{
    // A field without a valid date fails the check and leaves the list as it was.
    if (!m_flowDate->date())
        return CheckResult::failed();
    buildList();
    return CheckResult::ok();
}

CheckResult TFCANCFLUSSO::flowNumberLeft()
{
    // A flow number of zero or less fails, and the list is rebuilt only for a positive one.
    if (m_flowNumber->value() <= 0)
        return CheckResult::failed();
    buildList();
    return CheckResult::ok();
}

void TFCANCFLUSSO::buildList()
{
    m_list->clear();
    // The year and date checks also call this while the number may still be empty; CurrentYear is
    // then left alone and BuildFlowMembers gets 0 as the number.
    const qint32 number = m_flowNumber->value();
    const QString year = m_year->text().trimmed();
    if (number > 0)
        m_context.run.CurrentYear = year;
    FlowMembers members;
    {
        const BusyCursor busy;
        // A failure is shown by guarded and leaves members default-constructed, so the list is
        // filled from its rows as they stand.
        guarded(this, [&] { members = BuildFlowMembers(m_context.folders, year, m_flowDate->value(), number); });
    }
    for (const QString &row : std::as_const(members.rows))
        addCheckRow(m_list, row, Qt::Unchecked);
}

CheckResult TFCANCFLUSSO::confirmationLeft()
{
    // Refreshed from the field so that the reactivation below uses the year now shown.
    m_context.run.CurrentYear = m_year->text().trimmed();
    // A missing "SI", an empty list or no key typed since the last attempt fails with no message,
    // and nothing is reactivated.
    if (!m_confirmation->isConfirmed() || m_list->count() == 0 || !m_keySinceAttempt)
        return CheckResult::failed(QString(), m_list);
    // Cleared before the reactivation, so the same confirmation cannot start a second run.
    m_keySinceAttempt = false;
    reactivate();
    // The dialog closes even when no row was checked; reactivate() then writes nothing.
    accept();
    return CheckResult::ok();
}

void TFCANCFLUSSO::reactivate()
{
    const std::vector<int> rows = checkedRows(m_list);
    if (rows.empty())
        return;

    StampOutcome outcome;
    {
        const BusyCursor busy;
        // A failure in the second file leaves the first one's reactivations done; they are
        // reported below all the same.
        guarded(this, [&] { ReactivateFlowMembers(m_context.folders, m_context.run.CurrentYear, rows, m_context.op, outcome); });
    }
    // Records in changedMeanwhile are reported first; the success message appears only when at
    // least one record was written.
    if (!outcome.changedMeanwhile.empty())
        m_context.op.info(ChangedMeanwhileMessage(outcome.changedMeanwhile));
    if (outcome.written > 0)
        m_context.op.info(QStringLiteral("RIATTIVAZIONE ESEGUITA"));
}
