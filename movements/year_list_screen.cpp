#include "movements/year_list_screen.h"

#include "movements/selection_modes.h"
#include "ui/app_context.h"
#include "ui/field_width.h"
#include "ui/fields.h"

#include <QBoxLayout>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <functional>

namespace {

// Focus changes that are not the operator moving between controls.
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

// Hands the events of the watched controls to a function. The picker already watches its list
// through its own filter; this one runs first and lets every event go on to it.
class EventHook final : public QObject {
public:
    using Handler = std::function<bool(QObject *, QEvent *)>;

    EventHook(QObject *parent, Handler handler) : QObject(parent), m_handler(std::move(handler)) {}

    bool eventFilter(QObject *watched, QEvent *event) override { return m_handler(watched, event); }

private:
    Handler m_handler;
};

} // namespace

YearListScreen::YearListScreen(AppContext &context, const QString &objectName, QWidget *parent)
    : TFLISTVIEW(context.run.ScreenWorkWidth, context.run.ScreenWorkHeight, parent),
      m_context(context),
      m_year(new IntegerField(this)),
      m_list(findChild<QTableWidget *>(QStringLiteral("ListView1")))
{
    Q_ASSERT(m_list);
    setObjectName(objectName);
    m_list->setObjectName(QStringLiteral("LISTA"));
    // The choice is made on the list itself; the picker's own buttons have no part here.
    for (const QString &name : {QStringLiteral("BOK"), QStringLiteral("BSTAMPA")}) {
        if (auto *button = findChild<QPushButton *>(name))
            button->hide();
    }
    if (auto *close = findChild<QPushButton *>(QStringLiteral("BABBANDONA")))
        close->setFocusPolicy(Qt::TabFocus); // a click closes without leaving the year first

    m_year->setObjectName(QStringLiteral("LANNO"));
    m_year->setNegativeAllowed(false);
    m_year->setMaxLength(4);
    fitToCapacity(*m_year);

    auto *yearRow = new QHBoxLayout;
    auto *yearLabel = new QLabel(QStringLiteral("Anno"), this);
    yearLabel->setBuddy(m_year);
    yearRow->addWidget(yearLabel);
    yearRow->addWidget(m_year);
    yearRow->addStretch();
    if (auto *box = qobject_cast<QBoxLayout *>(layout()))
        box->insertLayout(0, yearRow);
    setTabOrder(m_year, m_list);

    m_hook = new EventHook(this, [this](QObject *watched, QEvent *event) { return filter(watched, event); });
    m_year->installEventFilter(m_hook);
    m_list->installEventFilter(m_hook);
    connect(m_list->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { m_sortColumn = column; });
}

// The children outlive this class's part of the object: the hook goes first, so that the events
// they still send while being destroyed (focus, hide) no longer reach filter().
YearListScreen::~YearListScreen()
{
    delete m_hook;
}

void YearListScreen::startShowing()
{
    m_closing = false;
    m_sortColumn = -1;
    m_listedYear.clear(); // a new showing starts on the first row
    m_context.run.SelectedRecordNumber = -1;
    m_context.run.SelectedYear = QString::number(m_context.clock.today().year());
    m_year->setText(m_context.run.SelectedYear);
    rebuildList();
    m_year->setFocus(Qt::OtherFocusReason);
    m_year->selectAll();
}

void YearListScreen::listLoaded(const QString &year)
{
    m_listedYear = year;
    if (m_sortColumn >= 0)
        sortByColumn(m_sortColumn);
}

void YearListScreen::yearLeft()
{
    const QString year = m_year->text().trimmed();
    if (!isSelectableYear(year)) {
        m_year->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Only a year that can be listed becomes SelectedYear, so the year handed back is always
    // the one whose file the rows came from.
    m_context.run.SelectedYear = year;
}

bool YearListScreen::filter(QObject *watched, QEvent *event)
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
