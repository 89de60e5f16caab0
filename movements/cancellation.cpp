/*
 * Builds the check list of records that may be removed and removes the ones the operator ticks.
 * cancellationMode turns a ScreenMode letter into its caption, file kind and whether removal
 * undoes a rectification, and cancellationFilePath picks that kind's yearly or general file.
 * buildCancellationList filters the file through isListedForCancellation, writes the kept records
 * to CANCELLA.MOV in list order and returns one row text per record. readCancellationCopies later
 * turns ticked row indexes back into those copies by position, so it must run against the list the
 * rows came from. CancelUnsentRecords then, under the file's lock, matches each copy against the
 * current file and removes it, undoing its rectification for 'c' and 't'.
 */
#include "movements/cancellation.h"

#include "movements/movement_state.h"
#include "recordstore/dates.h"
#include "recordstore/lock_file.h"
#include "recordstore/numbers.h"
#include "recordstore/record_file.h"

#include <algorithm>

namespace {

using MovementFile = TypedRecordFile<MovementRecord>;

// Surrounding spaces are ignored, so a padded field "  R" matches "R".
bool is(const QString &field, QStringView value)
{
    return QStringView(field).trimmed() == value;
}

QString dateText(double value)
{
    return dates::format(value);
}

// As many decimals as the value has.
QString number(double value)
{
    return FormatNumber(value, 0, 0);
}

// Amounts of tax records.
QString money(double value)
{
    return FormatNumber(value, 0, 2);
}

// Unsent means no flow date yet and not marked superseded.
bool unsent(const MovementRecord &r)
{
    return r.FlowDate == 0 && !IsSuperseded(r);
}

QString movementRow(const MovementRecord &r)
{
    // Cause code 114 gets the production row; every other cause is shown as a washing with its
    // meter readings.
    if (is(r.CauseCode, u"114")) {
        return u" PRODUZIONE del " + dateText(r.MovementDate) + u" litri " + number(r.Litres) + u" | grado "
            + number(r.DegreesPlato) + u"  - " + r.Description;
    }
    return u" LAVAGGIO del " + dateText(r.MovementDate) + u" - iniziale " + number(r.MeterStart) + u"  finale "
        + number(r.MeterEnd);
}

QString taxRow(const MovementRecord &r)
{
    const QString period = r.PeriodCode + u'/' + r.ProtocolYear;
    // For a record R the sanction and the interest are read from the HectolitreDegrees and PecDate
    // fields.
    if (is(r.RecordKind, u"R")) {
        return period + u" ravvedimento |maggiori tributi: " + money(r.Amount) + u" |sanzione: "
            + money(r.HectolitreDegrees) + u" |interessi: " + money(r.PecDate);
    }
    return period + u" accisa a debito " + money(r.Amount) + u"  capitolo " + r.PecTime;
}

QString rawMaterialRow(const MovementRecord &r)
{
    // Any sign other than "C" is shown as an unload.
    const QString sign = is(r.MovementSign, u"C") ? QStringLiteral(" CARICO del ") : QStringLiteral(" SCARICO del ");
    return sign + dateText(r.MovementDate) + u" quantità " + number(r.Amount) + u" | " + r.ProductCode + u' '
        + r.Description;
}

QString preventiveRow(const MovementRecord &r)
{
    return dateText(r.MovementDate) + u" N° " + number(r.MeterEnd) + u' ' + r.Description + u" quantità "
        + number(r.Litres);
}

QString requestRow(const MovementRecord &r)
{
    QString request;
    // A request type other than these four leaves the prefix empty.
    if (is(r.RequestType, u"A"))
        request = QStringLiteral("ANNULLA ");
    else if (is(r.RequestType, u"F"))
        request = QStringLiteral("CHIUSURA ");
    else if (is(r.RequestType, u"M"))
        request = QStringLiteral("MODIFICA ");
    else if (is(r.RequestType, u"R"))
        request = QStringLiteral("RILASCIO ");
    return request + u"valido dal " + dateText(r.MovementDate) + u" fam." + number(r.MeterStart) + u" anno: "
        + r.ProtocolYear + u" n.prot. " + r.ProtocolNumber + u' ' + r.Note;
}

QByteArray storedForm(const MovementRecord &record)
{
    return layout::toBytes(layout::padded(record));
}

} // namespace

std::optional<CancellationMode> cancellationMode(QChar letter)
{
    using F = CancellationFile;
    // Letters are case-sensitive: 'C' and 'c' are different kinds, and any other letter gives
    // nullopt.
    switch (letter.unicode()) {
    case u'C':
        return CancellationMode{
            letter, QStringLiteral("Cancella produzioni e lavaggi non ancora inviati al servizio telematico"),
            F::Movements, false};
    case u'c':
        return CancellationMode{letter,
                                QStringLiteral("Cancella le rettifiche di produzioni e lavaggi non ancora inviate "
                                               "al servizio telematico"),
                                F::Movements, true};
    case u'T':
        return CancellationMode{
            letter, QStringLiteral("Cancella i record tributi E,R, non ancora inviati al servizio telematico"),
            F::TaxRecords, false};
    case u't':
        return CancellationMode{
            letter,
            QStringLiteral("Cancella le rettifiche dei tributi E,R, non ancora inviate al servizio telematico"),
            F::TaxRecords, true};
    case u'P':
        return CancellationMode{letter, QStringLiteral("Cancella i movimenti di carico e scarico delle materie prime"),
                                F::RawMaterials, false};
    case u'R':
        return CancellationMode{letter, QStringLiteral("Cancella le richieste dei Registri Telematici"),
                                F::RegisterRequests, false};
    case u'p':
        return CancellationMode{letter, QStringLiteral("Cancella le comunicazioni preventive"), F::Preventive, false};
    default:
        return std::nullopt;
    }
}

QString cancellationFilePath(CancellationFile file, const Folders &folders, const QString &year)
{
    switch (file) {
    case CancellationFile::Movements:
        return folders.yearFile(year, QStringLiteral("RGM"));
    case CancellationFile::TaxRecords:
        return folders.yearFile(year, QStringLiteral("DER"));
    case CancellationFile::RawMaterials:
        return folders.yearFile(year, QStringLiteral("MPR"));
    case CancellationFile::RegisterRequests:
        return folders.generalDataFile(QStringLiteral("PROTRETE.DAT"));
    case CancellationFile::Preventive:
        return folders.yearFile(year, QStringLiteral("PRV"));
    }
    // Reached only for a value outside the enum.
    return {};
}

QString cancellationListPath(const Folders &folders)
{
    return folders.tempFile(QStringLiteral("CANCELLA.MOV"));
}

bool isListedForCancellation(const CancellationMode &mode, const MovementRecord &r)
{
    switch (mode.letter.unicode()) {
    case u'C':
        // 'C' offers only unsent records of request type "I"; 'P', 'R' and 'p' below offer every
        // record of their file.
        return unsent(r) && is(r.RequestType, u"I");
    case u'c':
    case u't':
        // 'c' and 't' share this rule; only the file kind tells them apart.
        return unsent(r) && IsCancellationCopy(r);
    case u'T':
        return unsent(r) && !IsCancellationCopy(r);
    case u'P':
    case u'R':
    case u'p':
        return true;
    default:
        return false;
    }
}

QString cancellationRowText(const CancellationMode &mode, const MovementRecord &record)
{
    // The trimmed copy is used only for the text; the list keeps the record as stored.
    const MovementRecord r = layout::trimmed(record);
    switch (mode.file) {
    case CancellationFile::Movements:
        return movementRow(r);
    case CancellationFile::TaxRecords:
        return taxRow(r);
    case CancellationFile::RawMaterials:
        return rawMaterialRow(r);
    case CancellationFile::RegisterRequests:
        return requestRow(r);
    case CancellationFile::Preventive:
        return preventiveRow(r);
    }
    return {};
}

CancellationList buildCancellationList(const CancellationMode &mode, const Folders &folders, const QString &year)
{
    const MovementFile listFile(cancellationListPath(folders));
    // The list file is emptied first, so a failure while reading the kind's file leaves no stale
    // copies matched to new rows.
    listFile.writeAll({});

    CancellationList list;
    for (const MovementRecord &record : MovementFile(cancellationFilePath(mode.file, folders, year)).readAll()) {
        if (!isListedForCancellation(mode, record))
            continue;
        list.records.push_back(record);
        list.rows << cancellationRowText(mode, record);
    }
    // Written in the same order as the rows, so row i belongs to record i.
    listFile.writeAll(list.records);
    return list;
}

std::vector<MovementRecord> readCancellationCopies(const Folders &folders, const std::vector<int> &rows)
{
    const std::vector<MovementRecord> copies = MovementFile(cancellationListPath(folders)).readIfPresent();
    std::vector<MovementRecord> chosen;
    // Indexes outside the file are skipped: rows {0, 5} with three copies give only copy 0.
    for (const int row : rows) {
        if (row >= 0 && std::size_t(row) < copies.size())
            chosen.push_back(copies[std::size_t(row)]);
    }
    return chosen;
}

CancellationOutcome CancelUnsentRecords(const QString &path, const CancellationMode &mode,
                                        const std::vector<MovementRecord> &chosen, Operator &op)
{
    CancellationOutcome outcome;
    // With nothing chosen no lock is taken and the file is left untouched.
    if (chosen.empty())
        return outcome;

    // The lock lives until the function returns, covering the read, the changes and the single
    // write.
    const LockFile lock(path, op);
    const MovementFile file(path);
    std::vector<MovementRecord> records = file.readAll();

    for (const MovementRecord &wanted : chosen) {
        // The list was built before the lock was taken: another workstation may have sent,
        // changed or removed the record since, or given its number to a new one.
        const QByteArray listed = storedForm(wanted);
        // A matching RecordNumber alone is not enough, since the number may now belong to a new
        // record; the stored form must be identical too.
        const auto found = std::find_if(records.begin(), records.end(), [&](const MovementRecord &r) {
            return r.RecordNumber == wanted.RecordNumber && storedForm(r) == listed;
        });
        // The listing rule is applied again to the current record, which refuses one that has
        // meanwhile gained a flow date.
        if (found == records.end() || !isListedForCancellation(mode, *found)) {
            ++outcome.refused;
            continue;
        }

        const qint32 rectified = found->RectifiedRecordNumber;
        // A copy whose RectifiedRecordNumber is 0 or less is only removed; nothing else changes.
        const bool undo = mode.undoesRectification && rectified > 0;
        const auto isNewVersionOfIt = [rectified](const MovementRecord &r) {
            return r.RectifiedRecordNumber == rectified && IsNewVersion(r);
        };
        // A new version already sent cannot be taken back: the rectification stays whole.
        if (undo && std::any_of(records.begin(), records.end(), [&](const MovementRecord &r) {
                // A new version counts as sent when IsSent says so or when it carries a flow date.
                return isNewVersionOfIt(r) && (IsSent(r) || r.FlowDate != 0);
            })) {
            ++outcome.refused;
            continue;
        }

        // rectified was read before this erase because found no longer refers to a record
        // afterwards.
        records.erase(found);
        if (undo) {
            for (MovementRecord &r : records) {
                // Example: removing a copy with RectifiedRecordNumber 12 blanks the StatusMark of
                // superseded record 12 and then drops every new version pointing at 12.
                if (r.RecordNumber == rectified && IsSuperseded(r))
                    r.StatusMark = QStringLiteral(" ");
            }
            std::erase_if(records, isNewVersionOfIt);
        }
        ++outcome.removed;
    }

    // The file is written once, and only when at least one record went; refused records alone
    // change nothing.
    if (outcome.removed > 0)
        file.writeAll(records);
    return outcome;
}
