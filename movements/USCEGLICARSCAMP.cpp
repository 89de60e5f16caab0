#include "movements/USCEGLICARSCAMP.h"

#include "movements/movement_file.h"
#include "movements/raw_materials.h"
#include "movements/tax_records.h"
#include "shell/app_context.h"
#include "ui/error_handler.h"
#include "ui/fields.h"

#include <QBoxLayout>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTableWidget>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

bool isIncidental(Qt::FocusReason reason)
{
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason
        || reason == Qt::MenuBarFocusReason || reason == Qt::NoFocusReason;
}

bool isEnter(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && !(event->modifiers() & ~Qt::KeypadModifier);
}

// Hands the events of the year field and the list to the screen before the picker sees them.
class EventHook final : public QObject {
public:
    using Handler = std::function<bool(QObject *, QEvent *)>;

    EventHook(QObject *parent, Handler handler) : QObject(parent), m_handler(std::move(handler)) {}

    bool eventFilter(QObject *watched, QEvent *event) override { return m_handler(watched, event); }

private:
    Handler m_handler;
};

bool isListableYear(const QString &year)
{
    return year.size() == 4 && IsValidReferenceYear(year.toInt());
}

} // namespace

TFSCEGLICARSCAMP::TFSCEGLICARSCAMP(AppContext &context, QWidget *parent)
    : TFLISTVIEW(context.run.ScreenWorkWidth, context.run.ScreenWorkHeight, parent),
      m_context(context),
      m_year(new IntegerField(this)),
      m_list(findChild<QTableWidget *>(u"ListView1"_s))
{
    Q_ASSERT(m_list);
    setObjectName(u"FSCEGLICARSCAMP"_s);
    m_list->setObjectName(u"LISTA"_s);
    for (const QString &name : {u"BOK"_s, u"BSTAMPA"_s})
        if (auto *button = findChild<QPushButton *>(name))
            button->hide();
    if (auto *close = findChild<QPushButton *>(u"BABBANDONA"_s))
        close->setFocusPolicy(Qt::TabFocus);

    m_year->setObjectName(u"LANNO"_s);
    m_year->setNegativeAllowed(false);
    m_year->setMaxLength(4);
    m_year->setMaximumWidth(m_year->fontMetrics().horizontalAdvance(u"00000"_s) + 16);
    auto *yearRow = new QHBoxLayout;
    auto *yearLabel = new QLabel(u"Anno"_s, this);
    yearLabel->setBuddy(m_year);
    yearRow->addWidget(yearLabel);
    yearRow->addWidget(m_year);
    yearRow->addStretch();
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertLayout(0, yearRow);
    setTabOrder(m_year, m_list);

    auto *hook = new EventHook(this, [this](QObject *watched, QEvent *event) { return filter(watched, event); });
    m_year->installEventFilter(hook);
    m_list->installEventFilter(hook);
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { m_sortColumn = column; });
}

void TFSCEGLICARSCAMP::showEvent(QShowEvent *event)
{
    TFLISTVIEW::showEvent(event);
    if (event->spontaneous())
        return;
    m_closing = false;
    m_sortColumn = -1;
    m_context.run.SelectedRecordNumber = -1;
    m_context.run.SelectedYear = QString::number(m_context.clock.today().year());
    m_year->setText(m_context.run.SelectedYear);
    rebuildList();
    m_year->setFocus(Qt::OtherFocusReason);
    m_year->selectAll();
}

void TFSCEGLICARSCAMP::rebuildList()
{
    const QString year = m_context.run.SelectedYear;
    std::vector<ListRow> rows;
    // A list file that cannot be written shows its error and leaves the list empty.
    guarded(this, [&] {
        const QString listFile = listFilePath(m_context.folders);
        writeListFile(listFile, MaterialSelectionRows(ReadMovements(m_context.folders.yearFile(year, u"MPR"_s))));
        rows = readListFile(listFile);
    });
    const TableListing listing = MaterialSelectionListing(rows);
    loadList(listing, std::move(rows));
    m_listedYear = year;
    if (m_sortColumn >= 0)
        sortByColumn(m_sortColumn);
}

void TFSCEGLICARSCAMP::yearLeft()
{
    const QString year = m_year->text().trimmed();
    if (!isListableYear(year)) {
        m_year->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_context.run.SelectedYear = year;
}

bool TFSCEGLICARSCAMP::filter(QObject *watched, QEvent *event)
{
    const bool quiet = m_closing || !isVisible();
    if (watched == m_year) {
        if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent *>(event))) {
            m_list->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (event->type() == QEvent::FocusOut && !quiet
            && !isIncidental(static_cast<QFocusEvent *>(event)->reason()))
            yearLeft();
    } else if (watched == m_list && event->type() == QEvent::FocusIn && !quiet
               && !isIncidental(static_cast<QFocusEvent *>(event)->reason())) {
        rebuildList();
    }
    return false;
}

void TFSCEGLICARSCAMP::done(int result)
{
    m_closing = true;
    if (result == QDialog::Accepted && pickedCode() >= 0) {
        m_context.run.SelectedRecordNumber = pickedCode();
        m_context.run.SelectedYear = m_listedYear;
    } else {
        m_context.run.SelectedRecordNumber = -1;
    }
    TFLISTVIEW::done(result);
}
