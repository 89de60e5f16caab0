/*
 * Lists the unsent records of one year for the cancellation kind named by the run state, lets the
 * operator tick rows, and cancels the ticked ones when the confirmation field is left confirmed.
 * formShow resolves the mode and builds the list for the current year. yearLeft rebuilds the list
 * when the year field is left with a different year. confirmationLeft runs cancelTicked and closes
 * the screen. m_listedYear ties the ticks to the file they were listed from, and the cancellation
 * writes that file, not the one named by the year field's current text.
 */
#include "movements/UCANCMOVIM.h"

#include "movements/selection_modes.h"
#include "recordstore/operator.h"
#include "ui/app_context.h"
#include "ui/busy_cursor.h"
#include "ui/error_handler.h"
#include "ui/fields.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

// Shown when rows were ticked whose records another workstation changed or sent after the list
// was built: they stay in the file.
const QString &notCancelledMessage()
{
    static const QString text =
        QStringLiteral("ALCUNI MOVIMENTI NON SONO STATI CANCELLATI PERCHE' MODIFICATI O INVIATI NEL FRATTEMPO");
    return text;
}

// Marks that no list has been built yet; listedYear returns it until the first buildList.
const QString kNoYearListed = QStringLiteral("0000");

} // namespace

TFCANCMOVIM::TFCANCMOVIM(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_listedYear(kNoYearListed),
      m_year(new IntegerField(this)),
      m_list(new QListWidget(this)),
      m_all(new QPushButton(QStringLiteral("Tutti"), this)),
      m_none(new QPushButton(QStringLiteral("Nessuno"), this)),
      m_confirmation(new ConfirmField(ConfirmField::LetterCase::AsTyped, this))
{
    setObjectName(QStringLiteral("FCANCMOVIM"));
    m_year->setObjectName(QStringLiteral("LANNO"));
    m_list->setObjectName(QStringLiteral("ELENCO"));
    m_all->setObjectName(QStringLiteral("BTUTTI"));
    m_none->setObjectName(QStringLiteral("BNESSUNO"));
    m_confirmation->setObjectName(QStringLiteral("ECONF"));

    m_year->setNegativeAllowed(false);
    m_year->setMaxLength(4);
    m_confirmation->setText(QStringLiteral("NO"));
    // The confirmation is typed; the confirm button of entry screens has no part here.
    confirmButton()->hide();

    auto *yearLabel = new QLabel(QStringLiteral("Anno"), this);
    yearLabel->setBuddy(m_year);
    auto *yearRow = new QHBoxLayout;
    yearRow->addWidget(yearLabel);
    yearRow->addWidget(m_year);
    yearRow->addStretch();

    auto *tickRow = new QHBoxLayout;
    tickRow->addWidget(m_all);
    tickRow->addWidget(m_none);
    tickRow->addStretch();

    auto *confirmLabel = new QLabel(QStringLiteral("Digita \"SI\" per cancellare:"), this);
    confirmLabel->setBuddy(m_confirmation);
    QHBoxLayout *confirmRow = makeButtonRow({confirmLabel, m_confirmation});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(yearRow);
    layout->addWidget(m_list);
    layout->addLayout(tickRow);
    layout->addLayout(confirmRow);

    // Both checks are registered to run when their field is left, because save never confirms this
    // screen.
    addField(m_year, [this] { return yearLeft(); }, CheckWhen::LeavingOnly);
    addField(m_confirmation, [this] { return confirmationLeft(); }, CheckWhen::LeavingOnly);
    setTabOrder(m_year, m_list);
    setTabOrder(m_list, m_all);
    setTabOrder(m_all, m_none);
    setTabOrder(m_none, m_confirmation);

    connect(m_all, &QPushButton::clicked, this, [this] { setAllTicks(true); });
    connect(m_none, &QPushButton::clicked, this, [this] { setAllTicks(false); });
}

void TFCANCMOVIM::formShow()
{
    m_mode = cancellationMode(m_context.run.ScreenMode);
    setWindowTitle(m_mode ? m_mode->caption : QString());
    m_listedYear = kNoYearListed; // so that the list is always built once
    // CurrentYear is reset to today's year each time the screen is shown, so a year chosen in an
    // earlier opening is not kept.
    m_context.run.CurrentYear = QString::number(m_context.clock.today().year());
    m_year->setText(m_context.run.CurrentYear);
    buildList(m_context.run.CurrentYear);
}

CheckResult TFCANCMOVIM::yearLeft()
{
    const QString year = m_year->text().trimmed();
    // An unselectable year leaves both the previous list and m_listedYear unchanged, so the ticks
    // still refer to the file they came from.
    if (!isSelectableYear(year))
        return CheckResult::failed();
    m_context.run.CurrentYear = year;
    // Leaving the field with the same year keeps the ticks; only a different year discards them by
    // rebuilding.
    if (year != m_listedYear)
        buildList(year);
    return CheckResult::ok();
}

void TFCANCMOVIM::buildList(const QString &year)
{
    m_list->clear();
    CancellationList list;
    // list is assigned only when buildCancellationList returns, so without a mode, or when the
    // build fails inside guarded, the screen shows no rows.
    if (m_mode)
        guarded(this, [&] { list = buildCancellationList(*m_mode, m_context.folders, year); });
    // The list now belongs to this year even when its file could not be read: the ticks of
    // another year's rows must never reach this year's file.
    m_listedYear = year;

    qsizetype longest = 0;
    for (const QString &text : std::as_const(list.rows)) {
        auto *item = new QListWidgetItem(text, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        longest = std::max(longest, text.size());
    }

    // The width is estimated as one point size per character. pointSizeF is not positive for a
    // pixel-sized font, so 9 is used then. For example, a longest row of 60 characters at 9 points
    // gives 540, which is capped by ScreenWorkWidth when that is set and never drops below the
    // layout's minimum width.
    const double pointSize = m_list->font().pointSizeF() > 0 ? m_list->font().pointSizeF() : 9;
    int width = int(std::ceil(double(longest) * pointSize));
    if (m_context.run.ScreenWorkWidth > 0)
        width = std::min(width, int(m_context.run.ScreenWorkWidth));
    resize(std::max(width, minimumSizeHint().width()), height());

    // Emptying the confirmation on every rebuild means a new list always needs "SI" typed again
    // before anything is cancelled.
    m_confirmation->clear();
    m_confirmation->setFocus(Qt::OtherFocusReason);
}

void TFCANCMOVIM::setAllTicks(bool ticked)
{
    for (int row = 0; row < m_list->count(); ++row)
        m_list->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

CheckResult TFCANCMOVIM::confirmationLeft()
{
    // Any text other than a confirmation cancels nothing and sends the focus back to the list.
    if (!m_confirmation->isConfirmed())
        return CheckResult::failed(QString(), m_list);
    cancelTicked();
    accept();
    return CheckResult::ok();
}

void TFCANCMOVIM::cancelTicked()
{
    if (!m_mode)
        return;
    // readCancellationCopies receives row indices, so the list rows must keep the order buildList
    // gave them.
    std::vector<int> ticked;
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->checkState() == Qt::Checked)
            ticked.push_back(row);
    }
    if (ticked.empty())
        return;

    const BusyCursor busy;
    const std::vector<MovementRecord> chosen = readCancellationCopies(m_context.folders, ticked);
    if (!chosen.empty())
        m_context.run.SelectedRecord = layout::trimmed(chosen.back());
    const CancellationOutcome outcome = CancelUnsentRecords(
        cancellationFilePath(m_mode->file, m_context.folders, m_listedYear), *m_mode, chosen, m_context.op);
    // The message appears when the file refused some records or when fewer copies were read than
    // rows were ticked, for example 3 ticked and 2 read.
    if (outcome.refused > 0 || chosen.size() < ticked.size())
        m_context.op.info(notCancelledMessage());
}
