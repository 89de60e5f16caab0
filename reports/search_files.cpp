/*
 * Loads the records of a search and writes its CSV file. Each loader picks the year-file
 * extension, reads every year of the range in order through readYears, and hands the records to
 * the row selector together with the title. writeSearchCsv builds the CSV table and its bytes from
 * the finished report and writes them through QSaveFile.
 */
#include "reports/search_files.h"

#include "recordstore/io_error.h"
#include "recordstore/record_file.h"

#include <QDir>
#include <QSaveFile>

namespace {

std::vector<MovementRecord> readYears(const Folders &folders, const QString &extension, int firstYear, int lastYear)
{
    std::vector<MovementRecord> records;
    for (int year = firstYear; year <= lastYear; ++year) {
        // Every record goes through TrimMovement before it is kept, and the records stay in file
        // order, year after year; that order is the order of the report's rows.
        std::vector<MovementRecord> file = TypedRecordFile<MovementRecord>(folders.yearFile(year, extension)).readAll();
        for (MovementRecord &record : file) {
            TrimMovement(record);
            records.push_back(std::move(record));
        }
    }
    return records;
}

} // namespace

SearchReport loadDaySearch(const Folders &folders, SearchKind kind, const SearchDays &days, const QString &material)
{
    // Raw-material searches read the MPR files; every other day search reads the RGM files.
    const QString extension = kind == SearchKind::RawMaterials ? QStringLiteral("MPR") : QStringLiteral("RGM");
    SearchReport report;
    report.kind = kind;
    report.title = searchDaysTitle(kind, days);
    report.rows = selectDayRows(kind, readYears(folders, extension, days.first.year(), days.last.year()), days, material);
    return report;
}

SearchReport loadPeriodSearch(const Folders &folders, const SearchPeriods &periods)
{
    SearchReport report;
    report.kind = SearchKind::TaxRecords;
    report.taxRegister = periods.which;
    report.title = searchPeriodsTitle(periods);
    // First and last year are the same, so only the DER file of the periods' year is read.
    report.rows = selectPeriodRows(readYears(folders, QStringLiteral("DER"), periods.year, periods.year), periods);
    return report;
}

QString searchCsvPath(const Folders &folders, const SearchReport &report)
{
    return folders.tempFile(searchCsvName(report.kind, report.taxRegister));
}

void writeSearchCsv(const QString &path, const SearchReport &report)
{
    const QByteArray content = csvBytes(searchCsvTable(report));
    QSaveFile file(path);
    // A failed open, a short write or a failed commit throws before anything replaces the old
    // file, because QSaveFile changes the target only on commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw IoError(QStringLiteral("Impossibile scrivere il file %1: %2")
                          .arg(QDir::toNativeSeparators(path), file.errorString()));
}
