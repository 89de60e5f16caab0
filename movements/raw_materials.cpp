/*
 * Works out a raw material's stock from the yearly MPR movement files, spots a document entered
 * twice, builds the record a load or unload stores, and lays out the selection list. MaterialStock
 * reads each year's file and sums StockInRecords over them, and ExceedsStock and StockLabelText
 * use that sum. Material codes are compared at their padded width, and quantities are compared
 * within QuantityTolerance. MaterialSelectionRows feeds MaterialSelectionListing.
 */
#include "movements/raw_materials.h"

#include "recordstore/dates.h"
#include "recordstore/folders.h"
#include "recordstore/numbers.h"
#include "recordstore/record_file.h"

#include <algorithm>
#include <cmath>

namespace {

// This is below the 0.00001 step of 5-decimal rounding, so two different quantities rounded to 5
// decimals never count as equal.
constexpr double QuantityTolerance = 0.000009;
constexpr int MaterialWidth = 21;

// Material codes are compared as the field holds them: cut or padded to its full width.
bool sameMaterial(const QString &a, const QString &b)
{
    return layout::padded(a, MaterialWidth) == layout::padded(b, MaterialWidth);
}

bool sameText(const QString &a, const QString &b)
{
    return QStringView(a).trimmed() == QStringView(b).trimmed();
}

double wholeDays(double date)
{
    return RoundTo(date, 0);
}

QString signOf(const MovementRecord &record)
{
    // The sign is trimmed so a padded "C" or "S" still matches LoadSign or UnloadSign.
    return QStringView(record.MovementSign).trimmed().toString();
}

} // namespace

double StockInRecords(const std::vector<MovementRecord> &records, const QString &material, double date)
{
    const double day = wholeDays(date);
    double stock = 0;
    for (const MovementRecord &record : records) {
        const QString sign = signOf(record);
        // Other signs, other materials and later days are skipped, and the day itself counts.
        // Example: a load of 100 and an unload of 30.5 give 69.5.
        if ((sign != LoadSign && sign != UnloadSign) || !sameMaterial(record.ProductCode, material)
            || wholeDays(record.MovementDate) > day)
            continue;
        // Each quantity is rounded before it is summed, and the total is rounded again at the end.
        const double quantity = RoundTo(record.Amount, 5);
        stock += sign == LoadSign ? quantity : -quantity;
    }
    return RoundTo(stock, 5);
}

double MaterialStock(const Folders &folders, const MovementRecord &record)
{
    const QDate day = dates::toDate(record.MovementDate);
    // An invalid date gives 0 without reading any file.
    if (!day.isValid())
        return 0;
    double stock = 0;
    // A year before FirstStockYear runs no iteration. Filtering by the full date counts the
    // earlier years whole and the record's own year only up to its day.
    for (int year = FirstStockYear; year <= day.year(); ++year) {
        const auto records = TypedRecordFile<MovementRecord>(materialMovementsPath(folders, year)).readAll();
        stock += StockInRecords(records, record.ProductCode, record.MovementDate);
    }
    return RoundTo(stock, 5);
}

bool ExceedsStock(double stock, double quantity)
{
    // Example: with a stock of 10, an unload of 10.000008 passes and 10.00001 exceeds it.
    return stock + QuantityTolerance < quantity;
}

QString StockLabelText(double stock)
{
    return u"MAX= " + FormatNumber(stock, 0, 0);
}

bool IsDuplicateDocument(const std::vector<MovementRecord> &stored, const MovementRecord &work)
{
    // Every stored record is compared, superseded ones included, and an empty list gives false.
    return std::any_of(stored.begin(), stored.end(), [&](const MovementRecord &r) {
        return wholeDays(r.MovementDate) == wholeDays(work.MovementDate)
            && wholeDays(r.DocumentDate) == wholeDays(work.DocumentDate)
            && sameText(r.DocumentNumber, work.DocumentNumber) && sameMaterial(r.ProductCode, work.ProductCode)
            && sameText(r.MovementSign, work.MovementSign)
            && std::abs(r.Amount - work.Amount) < QuantityTolerance;
    });
}

MovementRecord MaterialMovementRecord(MovementRecord base, const MaterialMovementInput &input)
{
    MovementRecord record = std::move(base);
    // These are reset on a copy too, so the stored record never keeps the modified record's
    // numbers.
    record.RecordNumber = 0;
    record.RectifiedRecordNumber = 0;
    record.FlowDate = 0;
    record.FlowNumber = 0;
    record.RegistrationNumber = 0;
    record.StatusMark = QStringLiteral(" ");
    record.RecordKind = QStringLiteral("C");
    record.RequestType = QStringLiteral("I");
    record.MovementSign = input.sign;
    record.MovementDate = wholeDays(input.movementDate);
    record.ProductCode = input.material;
    record.DocumentDate = wholeDays(input.documentDate);
    record.DocumentNumber = input.documentNumber;
    record.Description = input.supplier;
    record.Amount = RoundTo(input.quantity, 5);
    record.Note = input.note;
    return layout::padded(record);
}

QString materialMovementsPath(const Folders &folders, int year)
{
    return folders.yearFile(year, QStringLiteral("MPR"));
}

std::vector<ListRow> MaterialSelectionRows(const std::vector<MovementRecord> &records)
{
    std::vector<ListRow> rows;
    rows.reserve(records.size());
    for (const MovementRecord &stored : records) {
        // The copy is trimmed so the columns show values without padding. Any sign other than
        // LoadSign is shown as "SCARICO".
        const MovementRecord r = layout::trimmed(stored);
        ListRow row;
        row.code = r.RecordNumber;
        row.columns << dates::format(r.MovementDate)
                    << (r.MovementSign == LoadSign ? QStringLiteral("CARICO") : QStringLiteral("SCARICO"))
                    << r.DocumentNumber + u" del " + dates::format(r.DocumentDate) << r.ProductCode
                    << FormatNumber(r.Amount, 0, 0) << r.Description;
        rows.push_back(std::move(row));
    }
    return rows;
}

TableListing MaterialSelectionListing(const std::vector<ListRow> &rows)
{
    TableListing listing;
    listing.title = QStringLiteral("MODIFICA UN MOVIMENTO DI MATERIA PRIMA");
    listing.columnTitles = {QStringLiteral("DATA MOV."),   QStringLiteral("TIPO MOV."),
                            QStringLiteral("N. e DATA DOCUMENTO"), QStringLiteral("MATERIA PR."),
                            QStringLiteral("Quantità"),    QStringLiteral("Fornitore")};
    listing.widths = {11, 10, 20, 12, 9, 11};
    // Only the columns from index 3 onward grow. A row with fewer columns adds nothing to the
    // missing ones.
    for (std::size_t column = 3; column < listing.widths.size(); ++column)
        for (const ListRow &row : rows)
            if (qsizetype(column) < row.columns.size())
                listing.widths[column] = std::max<int>(listing.widths[column], int(row.columns[qsizetype(column)].size()));
    return listing;
}
