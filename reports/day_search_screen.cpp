/*
 * One search screen over a range of days, shared by the four search kinds. Only the raw-material
 * kind builds the material field and its table button, so PRODDO stays null for the others and
 * every use tests it first. formShow() resets the range and the material. confirmChecks()
 * validates the two dates through checkSearchDays(), stores the resulting days and settles the
 * material. save() loads the search for those days and runs it. Leaving the start date clears the
 * CSV label, and leaving the material settles it against MATPRIME.
 */
#include "reports/day_search_screen.h"

#include "masterdata/table_picker.h"
#include "recordstore/code_table.h"
#include "reports/search_files.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"
#include "ui/fields.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString MaterialTable = u"MATPRIME"_s;
// Same 21 characters the material code takes in the totals list.
constexpr int MaterialLength = 21;

} // namespace

DaySearchScreen::DaySearchScreen(SearchKind kind, AppContext &context, QWidget *parent)
    : SearchScreen(context, parent), m_kind(kind), MDADA(new DateField(this)), MDAAL(new DateField(this))
{
    setWindowTitle(searchCaption(kind));
    MDADA->setObjectName(u"MDADA"_s);
    MDAAL->setObjectName(u"MDAAL"_s);
    // Both date fields get one width, the sample text plus 16 pixels, so they line up.
    const int dateWidth = MDADA->fontMetrics().horizontalAdvance(u"00/00/00000"_s) + 16;
    MDADA->setFixedWidth(dateWidth);
    MDAAL->setFixedWidth(dateWidth);

    auto *form = new QFormLayout;
    form->addRow(u"Dalla data"_s, MDADA);
    form->addRow(u"Alla data"_s, MDAAL);
    addField(MDADA, [this] {
        // An earlier run's file label is dropped once the range starts changing.
        clearCsvLabel();
        return CheckResult::ok();
    }, CheckWhen::LeavingOnly);
    // No leave check here; the end date is validated only in confirmChecks().
    addField(MDAAL);

    if (kind == SearchKind::RawMaterials) {
        PRODDO = new UpperTextField(MaterialLength, this);
        PRODDO->setObjectName(u"PRODDO"_s);
        // Reached with its accelerator: in the tab chain it would stand between the material
        // and its check.
        auto *pick = new QPushButton(u"mostra la &tabella"_s, this);
        pick->setObjectName(u"BPRODDO"_s);
        pick->setFocusPolicy(Qt::NoFocus);
        pick->setAutoDefault(false);
        connect(pick, &QPushButton::clicked, this, [this] { guarded(this, [this] { pickMaterial(); }); });
        auto *materialRow = new QHBoxLayout;
        materialRow->addWidget(PRODDO, 1);
        materialRow->addWidget(pick);
        form->addRow(u"Materia Prima"_s, materialRow);
        addField(PRODDO, [this] {
            settleMaterial();
            return CheckResult::ok();
        }, CheckWhen::LeavingOnly);
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(makeSearchButtonRow());
}

void DaySearchScreen::formShow()
{
    // The caption is set again at each show from the stored kind.
    setWindowTitle(searchCaption(m_kind));
    hideOpenButton();
    clearCsvLabel();
    const QDate today = m_context.clock.today();
    MDAAL->setDate(today);
    MDADA->setDate(QDate(today.year(), 1, 1));
    if (PRODDO)
        PRODDO->clear();
    MDADA->setFocus(Qt::OtherFocusReason);
}

void DaySearchScreen::settleMaterial()
{
    // Only the key text is filled in, and the lookup matches on it. When nothing matches, the
    // field is replaced by the all-materials value.
    TableRecord probe = TableRecord::blank();
    probe.Text[0] = PRODDO->text();
    if (!CodeTable(m_context.folders, MaterialTable).findByKey(probe, op()))
        PRODDO->setText(AllMaterials);
}

void DaySearchScreen::pickMaterial()
{
    const std::optional<TableRecord> row = pickTableRow(m_context, MaterialTable, this);
    // A cancelled pick empties the field; otherwise it takes the chosen row's code without
    // padding.
    PRODDO->setText(row ? row->Text[0].trimmed() : QString());
    // Focus goes back to the field, so its leave check settles the picked value.
    PRODDO->setFocus(Qt::OtherFocusReason);
}

bool DaySearchScreen::confirmChecks()
{
    hideOpenButton();
    const SearchDaysCheck check = checkSearchDays(MDADA->text(), MDAAL->text());
    // Each fault returns early with focus on the offending field; `days` is read only once neither
    // date is at fault.
    if (check.fault == RangeFault::Start)
        return present(CheckResult::failed(), MDADA);
    if (check.fault == RangeFault::End)
        return present(CheckResult::failed(), MDAAL);
    m_days = *check.days;
    if (PRODDO)
        settleMaterial();
    // The CSV path is named after the kind and announced before the run.
    announceCsv(m_context.folders.tempFile(searchCsvName(m_kind)));
    return true;
}

bool DaySearchScreen::save()
{
    const SearchReport report =
        loadDaySearch(m_context.folders, m_kind, m_days, PRODDO ? PRODDO->text() : AllMaterials);
    if (PRODDO)
        PRODDO->clear();
    runSearch(report);
    MDADA->setFocus(Qt::OtherFocusReason);
    // The start date gets focus again for a new range.
    return false;
}
