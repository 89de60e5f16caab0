/*
 * Turns a checked production or washing entry into the padded movement record it will store, looks
 * in the loaded register for an active record that already holds it, and stores it as the entry
 * mode asks. Both builders start from registerMovement, which clears or copies the selected record
 * and resets its numbering. setRegisterFields then copies the fields the two entries share, and
 * each builder adds the fields of its own kind. The duplicate checks share anyOther. StoreEntry
 * resolves the two RGM files and hands the record to the insert, modify or rectify operation.
 */
#include "movements/production_entry.h"

#include "movements/movement_file.h"
#include "movements/movement_state.h"
#include "recordstore/dates.h"
#include "recordstore/numbers.h"

#include <algorithm>

namespace {

double wholeDays(double date)
{
    return RoundTo(date, 0);
}

// Blanks around the text are ignored, so a padded stored field matches an unpadded value.
bool sameText(const QString &a, const QString &b)
{
    return QStringView(a).trimmed() == QStringView(b).trimmed();
}

// The part every movement of the register shares, on a cleared record or a copy of the
// selected one.
MovementRecord registerMovement(EntryMode mode, const MovementRecord &selected)
{
    MovementRecord record;
    // In modes other than New, any field of the selected record that is not set below carries over
    // into the new record.
    if (WorksOnSelectedRecord(mode))
        record = selected;
    else
        ClearMovement(record);
    // These are zeroed on a copy too, so the new record never keeps the selected record's numbers
    // or flow stamp.
    record.RecordNumber = 0;
    record.RectifiedRecordNumber = 0;
    record.FlowDate = 0;
    record.FlowNumber = 0;
    record.RegistrationNumber = 0;
    record.StatusMark = QStringLiteral(" ");
    record.RecordKind = QStringLiteral("C");
    record.RequestType = QStringLiteral("I");
    record.RegisterType = QStringLiteral("F");
    record.FlagS = QStringLiteral("S");
    record.MovementSign = QStringLiteral("C");
    return record;
}

// This works for any entry type with these member names. Only the movement date is taken to whole
// days; the other values are copied as they are.
template <class Entry>
void setRegisterFields(MovementRecord &record, const Entry &entry)
{
    record.OfficeCode = entry.officeCode;
    record.ProtocolNumber = entry.protocol.number;
    record.ProtocolYear = entry.protocol.year;
    record.MovementDate = wholeDays(entry.movementDate);
    record.MeterStart = entry.meterStart;
    record.MeterEnd = entry.meterEnd;
    record.Note = entry.note;
}

// Another record than the selected one that is still part of the register.
template <class Same>
bool anyOther(const std::vector<MovementRecord> &records, qint32 selectedRecordNumber, Same same)
{
    // The search stops at the first match, and an empty list gives false. With
    // selectedRecordNumber 0, only a stored record numbered 0 is skipped.
    return std::any_of(records.begin(), records.end(), [&](const MovementRecord &stored) {
        return !IsSuperseded(stored) && stored.RecordNumber != selectedRecordNumber && same(stored);
    });
}

} // namespace

EntryMode EntryModeFromFlags(bool modifyFlag, bool rectifyCancelFlag, bool rectifyModifyFlag)
{
    // The flags are tested in this order. If both rectification flags are set, the result is
    // RectifyCancel.
    if (rectifyCancelFlag)
        return EntryMode::RectifyCancel;
    if (rectifyModifyFlag)
        return EntryMode::RectifyModify;
    if (modifyFlag)
        return EntryMode::ModifyUnsent;
    return EntryMode::New;
}

bool IsRectification(EntryMode mode)
{
    return mode == EntryMode::RectifyCancel || mode == EntryMode::RectifyModify;
}

MovementRecord BuildProductionRecord(EntryMode mode, const MovementRecord &selected,
                                     const ProductionEntry &entry)
{
    MovementRecord record = registerMovement(mode, selected);
    setRegisterFields(record, entry);
    // The document date repeats the movement date, which setRegisterFields has already taken to
    // whole days.
    record.DocumentNumber = entry.brewNumber.trimmed();
    record.DocumentDate = record.MovementDate;
    record.DocumentKind = QStringLiteral("VIA");
    record.PecDate = wholeDays(entry.pecDate);
    record.PecTime = entry.pecTime;
    record.Description = entry.beerType;
    record.ProductCode = entry.productCode;
    record.YieldCoefficient = entry.yieldCoefficient;
    // Litres and degree Plato go to 5 decimals because IsDuplicateProduction compares them with
    // ==.
    record.Litres = RoundTo(entry.litres, 5);
    record.DegreesPlato = RoundTo(entry.degreesPlato, 5);
    record.HectolitreDegrees = entry.hectolitreDegrees;
    record.Excise = entry.excise;
    record.CauseCode = QStringLiteral("114");
    record.SubCode = QStringLiteral("001");
    // Padding runs last so that every field set above is brought to its stored width.
    PadMovement(record);
    return record;
}

MovementRecord BuildWashingRecord(EntryMode mode, const MovementRecord &selected, const WashingEntry &entry)
{
    MovementRecord record = registerMovement(mode, selected);
    setRegisterFields(record, entry);
    record.ProductCode = entry.washingCode;
    // In modify modes, brew-only fields such as Litres keep the selected record's values.
    record.YieldCoefficient = 1.0;
    record.CauseCode = QStringLiteral("129");
    record.SubCode = QStringLiteral("   ");
    PadMovement(record);
    return record;
}

bool IsDuplicateProduction(const std::vector<MovementRecord> &records, const MovementRecord &work,
                           qint32 selectedRecordNumber)
{
    return anyOther(records, selectedRecordNumber, [&](const MovementRecord &stored) {
        return wholeDays(stored.MovementDate) == wholeDays(work.MovementDate)
            && sameText(stored.DocumentKind, work.DocumentKind) && sameText(stored.CauseCode, work.CauseCode)
            && sameText(stored.DocumentNumber, work.DocumentNumber)
            && wholeDays(stored.DocumentDate) == wholeDays(work.DocumentDate)
            && wholeDays(stored.PecDate) == wholeDays(work.PecDate) && sameText(stored.PecTime, work.PecTime)
            && sameText(stored.RequestType, work.RequestType) && stored.Litres == work.Litres
            && stored.DegreesPlato == work.DegreesPlato;
    });
}

bool IsDuplicateWashing(const std::vector<MovementRecord> &records, const MovementRecord &work,
                        qint32 selectedRecordNumber)
{
    return anyOther(records, selectedRecordNumber, [&](const MovementRecord &stored) {
        // Washings have no document, so one day's washings with the same readings count as the
        // same washing.
        return wholeDays(stored.MovementDate) == wholeDays(work.MovementDate)
            && sameText(stored.CauseCode, work.CauseCode) && stored.MeterStart == work.MeterStart
            && stored.MeterEnd == work.MeterEnd && sameText(stored.RequestType, work.RequestType);
    });
}

QString MovementYearFile(const Folders &folders, const MovementRecord &record)
{
    // The year comes from the movement date, so a modification that moves the date into another
    // year goes to that year's file.
    return folders.yearFile(dates::toDate(wholeDays(record.MovementDate)).year(), QStringLiteral("RGM"));
}

QString SelectedRecordFile(const Folders &folders, const MovementRecord &selected, const QString &selectedYear)
{
    // Any text that is not four characters long, an empty one included, falls back to the year of
    // the selected record's own date.
    if (selectedYear.size() == 4)
        return folders.yearFile(selectedYear, QStringLiteral("RGM"));
    return MovementYearFile(folders, selected);
}

bool StoreEntry(const Folders &folders, EntryMode mode, const MovementRecord &selected,
                const QString &selectedYear, const MovementRecord &work, const QString &note, Operator &op)
{
    const QString selectedFile = SelectedRecordFile(folders, selected, selectedYear);
    switch (mode) {
    case EntryMode::New:
        // New returns true unconditionally once the insertion is made.
        InsertMovement(MovementYearFile(folders, work), work, nullptr, op);
        return true;
    case EntryMode::ModifyUnsent:
        // Refused, with nothing written, when a flow has carried the record since it was chosen
        // (replacing it would change the register behind the customs system's back), or when it
        // was changed or removed meanwhile.
        return ModifyUnsentMovement(selectedFile, selected, MovementYearFile(folders, work), work, op)
            .has_value();
    case EntryMode::RectifyCancel:
        // A cancellation passes a default MovementRecord in place of the work record.
        return RectifyMovement(selectedFile, selected, MovementRecord(), RectifyKind::Cancel, note, op);
    case EntryMode::RectifyModify:
        return RectifyMovement(selectedFile, selected, work, RectifyKind::Modify, note, op);
    }
    // This line is reached only by a value outside the four enumerators.
    return false;
}
