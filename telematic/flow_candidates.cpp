/*
 * Builds the list of a year's unsent movements and keeps an exact copy of each in the candidate
 * file, in list order, so a list row number is also a record number in that file.
 * BuildFlowCandidates must run before StampCandidates: the rows StampCandidates gets address the
 * file written by the latest build, and the stamped copies it leaves there are what
 * StampChosenCandidates later looks for in the year files. ReadUnsentFlowRecords gives the same
 * selection without writing anything. The row formatters turn one record into its list text.
 */
#include "telematic/flow_candidates.h"

#include "recordstore/dates.h"
#include "recordstore/io_error.h"
#include "recordstore/numbers.h"
#include "recordstore/record_file.h"

namespace {

using MovementFile = TypedRecordFile<MovementRecord>;

// Stored fields carry padding, so a field matches a code only after trimming: "C  " matches u"C".
bool is(const QString &field, QStringView value)
{
    return QStringView(field).trimmed() == value;
}

// Register movements show as many decimals as they have, tax records always two.
QString number(double value)
{
    return FormatNumber(value, 0, 0);
}

QString money(double value)
{
    return FormatNumber(value, 0, 2);
}

QString operation(const MovementRecord &r)
{
    if (is(r.RequestType, u"I"))
        return QStringLiteral(" <INS> ");
    if (is(r.RequestType, u"C"))
        return QStringLiteral(" <CANCELLA> ");
    return {};
}

QString registerRow(const MovementRecord &r)
{
    // Cause 114 gives a production entry; any other cause is shown as a washing, with the meter's
    // start and end readings.
    if (is(r.CauseCode, u"114")) {
        return u"Produzione del " + dates::format(r.MovementDate) + operation(r) + u" doc." + r.DocumentNumber
            + u" del " + dates::format(r.DocumentDate) + u" Litri " + number(r.Litres) + u" Gr. "
            + number(r.DegreesPlato) + u" Accise " + number(r.Excise) + u' ' + r.Description;
    }
    return u"Lavaggio del " + dates::format(r.MovementDate) + operation(r) + u" misuratore dal "
        + number(r.MeterStart) + u" al " + number(r.MeterEnd);
}

// `op` stands between the period and the description.
QString taxRow(const MovementRecord &r, const QString &op)
{
    const QString head = r.ProtocolYear + u' ' + r.PeriodCode + op;
    // Kind R shows the sanction and interest amounts and the note; any other tax kind shows the
    // excise summary amount.
    if (is(r.RecordKind, u"R")) {
        return head + u" Ravvedimento " + u"| Importo sanzione " + money(r.HectolitreDegrees) + u"| Importo interessi "
            + money(r.PecDate) + u" | " + r.Note;
    }
    return head + u" Riepilogo accisa " + u"| Importo " + money(r.Amount);
}

bool isTaxRecord(const MovementRecord &r)
{
    // Kinds E and R are the tax records; every other kind is formatted as a production or washing
    // entry.
    return is(r.RecordKind, u"E") || is(r.RecordKind, u"R");
}

} // namespace

QString FlowCandidatesPath(const Folders &folders)
{
    return folders.tempFile(QStringLiteral("FLUSSATI.DAT"));
}

FlowCandidates BuildFlowCandidates(const Folders &folders, const QString &year, const QDate &today)
{
    // The candidate file gets each unsent record exactly as read; a record is decoded once and
    // only the unsent ones are kept, so a year of many sent records costs little memory.
    FlowCandidates list;
    // The raw bytes are kept, not the decoded records, so the candidate file gets each record byte
    // for byte as the year file holds it.
    QList<QByteArray> candidates;
    const double todayValue = dates::fromDate(today);
    const auto collect = [&](const QString &extension, bool warnAboutLaterDates) {
        const RecordFile file(folders.yearFile(year, extension), MovementRecord::Size);
        for (const QByteArray &stored : file.readAll()) {
            // The flow number is read straight from the bytes, so records already sent are skipped
            // without being decoded.
            if (layout::int32Field<MovementRecord>(stored, "FlowNumber") != 0)
                continue;
            MovementRecord record = layout::fromBytes<MovementRecord>(stored);
            // Only the RGM records are checked for a date after today; the DER records are listed
            // whatever their date.
            if (warnAboutLaterDates && todayValue < RoundTo(record.MovementDate, 0))
                list.laterThanToday = true;
            // The entry, the decoded record and the raw copy are appended together, so index i
            // means the same record in all three.
            list.rows << FlowCandidateRow(record);
            list.records.push_back(std::move(record));
            candidates.append(stored);
        }
    };
    const RecordFile candidateFile(FlowCandidatesPath(folders), MovementRecord::Size);
    try {
        collect(QStringLiteral("RGM"), true);
        collect(QStringLiteral("DER"), false);
    } catch (const IoError &) {
        // No list: the candidates of an earlier list must not stay behind to be stamped.
        candidateFile.writeAll({});
        throw;
    }
    // Reached only when both year files were read.
    candidateFile.writeAll(candidates);
    return list;
}

std::vector<MovementRecord> ReadUnsentFlowRecords(const Folders &folders, const QString &year)
{
    std::vector<MovementRecord> unsent;
    for (const QString &extension : {QStringLiteral("RGM"), QStringLiteral("DER")}) {
        // readIfPresent leaves a missing year file missing, unlike BuildFlowCandidates, which
        // creates it empty.
        for (const MovementRecord &record : MovementFile(folders.yearFile(year, extension)).readIfPresent()) {
            if (record.FlowNumber == 0)
                unsent.push_back(record);
        }
    }
    return unsent;
}

std::vector<MovementRecord> ReadFlowCandidates(const Folders &folders)
{
    return MovementFile(FlowCandidatesPath(folders)).readIfPresent();
}

std::vector<MovementRecord> StampCandidates(const Folders &folders, const std::vector<int> &rows,
                                            double flowDate, qint32 flowNumber)
{
    const MovementFile file(FlowCandidatesPath(folders));
    std::vector<MovementRecord> records = file.readIfPresent();
    std::vector<MovementRecord> chosen;
    // A row given twice is returned twice and stamped twice with the same values.
    for (const int row : rows) {
        if (row < 0 || std::size_t(row) >= records.size())
            continue;
        MovementRecord &record = records[std::size_t(row)];
        // The copy is taken before the stamp, so the result shows each record as it was listed.
        chosen.push_back(record);
        record.FlowDate = flowDate;
        record.FlowNumber = flowNumber;
    }
    // With no valid row the candidate file is not rewritten.
    if (!chosen.empty())
        file.writeAll(records);
    return chosen;
}

QString FlowCandidateRow(const MovementRecord &record)
{
    const MovementRecord r = layout::trimmed(record);
    // The candidate list puts the operation label after the period; FlowMemberRow puts the bare
    // request letter there instead.
    return isTaxRecord(r) ? taxRow(r, operation(r)) : registerRow(r);
}

QString FlowMemberRow(int counter, const MovementRecord &record)
{
    const MovementRecord r = layout::trimmed(record);
    // A counter of 2 gives "2 | " in front of the entry.
    const QString head = QString::number(counter) + u" | ";
    return head + (isTaxRecord(r) ? taxRow(r, u' ' + r.RequestType) : registerRow(r));
}
