#include "telematic/flow_candidates.h"

#include "recordstore/dates.h"
#include "recordstore/numbers.h"
#include "recordstore/record_file.h"

namespace {

using MovementFile = TypedRecordFile<MovementRecord>;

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
    if (is(r.RecordKind, u"R")) {
        return head + u" Ravvedimento " + u"| Importo sanzione " + money(r.HectolitreDegrees) + u"| Importo interessi "
            + money(r.PecDate) + u" | " + r.Note;
    }
    return head + u" Riepilogo accisa " + u"| Importo " + money(r.Amount);
}

bool isTaxRecord(const MovementRecord &r)
{
    return is(r.RecordKind, u"E") || is(r.RecordKind, u"R");
}

} // namespace

QString FlowCandidatesPath(const Folders &folders)
{
    return folders.tempFile(QStringLiteral("FLUSSATI.DAT"));
}

FlowCandidates BuildFlowCandidates(const Folders &folders, const QString &year, const QDate &today)
{
    const MovementFile candidates(FlowCandidatesPath(folders));
    candidates.writeAll({});

    FlowCandidates list;
    const double todayValue = dates::fromDate(today);
    for (const MovementRecord &record : MovementFile(folders.yearFile(year, QStringLiteral("RGM"))).readAll()) {
        if (record.FlowNumber != 0)
            continue;
        list.records.push_back(record);
        list.rows << FlowCandidateRow(record);
        if (todayValue < RoundTo(record.MovementDate, 0))
            list.laterThanToday = true;
    }
    for (const MovementRecord &record : MovementFile(folders.yearFile(year, QStringLiteral("DER"))).readAll()) {
        if (record.FlowNumber != 0)
            continue;
        list.records.push_back(record);
        list.rows << FlowCandidateRow(record);
    }
    candidates.writeAll(list.records);
    return list;
}

std::vector<MovementRecord> ReadUnsentFlowRecords(const Folders &folders, const QString &year)
{
    std::vector<MovementRecord> unsent;
    for (const QString &extension : {QStringLiteral("RGM"), QStringLiteral("DER")}) {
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
    for (const int row : rows) {
        if (row < 0 || std::size_t(row) >= records.size())
            continue;
        MovementRecord &record = records[std::size_t(row)];
        chosen.push_back(record);
        record.FlowDate = flowDate;
        record.FlowNumber = flowNumber;
    }
    if (!chosen.empty())
        file.writeAll(records);
    return chosen;
}

QString FlowCandidateRow(const MovementRecord &record)
{
    const MovementRecord r = layout::trimmed(record);
    return isTaxRecord(r) ? taxRow(r, operation(r)) : registerRow(r);
}

QString FlowMemberRow(int counter, const MovementRecord &record)
{
    const MovementRecord r = layout::trimmed(record);
    const QString head = QString::number(counter) + u" | ";
    return head + (isTaxRecord(r) ? taxRow(r, u' ' + r.RequestType) : registerRow(r));
}
