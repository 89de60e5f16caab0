/*
 * Turns a ScreenMode letter into a selection mode and builds the list the selection screen shows
 * for it. selectionMode fixes the caption, the file kind, the order and the columns.
 * selectionFilePath maps the file kind to a per-year file or to PROTRETE.DAT. buildSelectionList
 * passes each record through isListedInSelection, renders it with selectionRowColumns and widens
 * the growing columns. buildSelectionListFile sends the rows through the list file so the caller
 * gets what was read back. findSelectedRecord rereads the file to fetch the record chosen by its
 * RecordNumber.
 */
#include "movements/selection_modes.h"

#include "movements/movement_file.h"
#include "movements/movement_state.h"
#include "recordstore/command_gate.h"
#include "recordstore/dates.h"
#include "recordstore/numbers.h"

#include <algorithm>

namespace {

// Compares with the surrounding blanks removed, since the record fields are padded to a fixed
// width.
bool is(const QString &field, QStringView value)
{
    return QStringView(field).trimmed() == value;
}

QString dateText(double value)
{
    return dates::format(value);
}

// As many decimals as the value has, Italian form.
QString number(double value)
{
    return FormatNumber(value, 0, 0);
}

// Cause 114 marks a production; every other movement in these lists is shown as a washing.
bool isProduction(const MovementRecord &record)
{
    return is(record.CauseCode, u"114");
}

// A record not yet sent has no flow file: its column stays empty instead of naming a flow
// "1230.C00" that never existed.
QString flowColumn(const MovementRecord &record)
{
    // A FlowNumber of 0 or below gives an empty text.
    return record.FlowNumber < 1 ? QString() : FlowFileSuffix(record.FlowDate, record.FlowNumber);
}

// The beer type and note columns grow to their longest text. The flow column, when asked for, is
// always appended last, so the count matches movementRow called with the same flag.
std::vector<SelectionColumn> movementColumns(bool withFlow)
{
    std::vector<SelectionColumn> columns{
        {QStringLiteral("DATA MOV."), 11, false},
        {QStringLiteral("CAUSALE"), 12, false},
        {QStringLiteral("N. e DATA DOCUMENTO"), 20, false},
        {QStringLiteral("DATA e ORA PEC "), 17, false},
        {QStringLiteral("LITRI"), 6, false},
        {QStringLiteral("GRADO"), 6, false},
        {QStringLiteral("MISURATORE"), 11, false},
        {QStringLiteral("Tipo di birra"), 14, true},
        {QStringLiteral("NOTA"), 5, true},
    };
    if (withFlow)
        columns.push_back({QStringLiteral("N. FLUSSO"), 10, false});
    return columns;
}

std::vector<SelectionColumn> taxColumns()
{
    return {
        {QStringLiteral("TIPO RECORD"), 15, false},
        {QStringLiteral("PERIODO"), 11, false},
        {QStringLiteral("IMPORTO"), 12, false},
        {QStringLiteral("N. FLUSSO"), 10, false},
        {QStringLiteral("NOTA"), 6, true},
    };
}

std::vector<SelectionColumn> preventiveColumns()
{
    return {
        {QStringLiteral("DATA"), 11, false},
        {QStringLiteral("NUM."), 5, false},
        {QStringLiteral("TIPO DI BIRRA"), 14, true},
        {QStringLiteral("LITRI"), 6, true},
        {QStringLiteral("TINI"), 5, true},
        {QStringLiteral("DATA e ORA"), 19, false},
    };
}

std::vector<SelectionColumn> requestColumns()
{
    return {
        {QStringLiteral("VALIDO DAL"), 11, false},
        {QStringLiteral("FAM."), 5, false},
        {QStringLiteral("ANNO"), 5, false},
        {QStringLiteral("N.PROT."), 8, false},
        {QStringLiteral("TITOLO"), 7, true},
    };
}

// A washing fills only the date, cause, meter range and note; the production columns stay empty so
// every row has as many texts as the mode has columns. For example, MeterStart 120 and MeterEnd
// 135 show as "120 - 135".
QStringList movementRow(const MovementRecord &r, bool withFlow)
{
    const bool production = isProduction(r);
    QStringList columns{
        dateText(r.MovementDate),
        production ? QStringLiteral("PRODUZIONE") : QStringLiteral("LAVAGGIO"),
        production ? r.DocumentNumber.trimmed() + u" del " + dateText(r.DocumentDate) : QString(),
        production ? dateText(r.PecDate) + u" alle " + r.PecTime.trimmed() : QString(),
        production ? number(r.Litres) : QString(),
        production ? number(r.DegreesPlato) : QString(),
        QString::number(r.MeterStart) + u" - " + QString::number(r.MeterEnd),
        production ? r.Description.trimmed() : QString(),
        r.Note.trimmed(),
    };
    if (withFlow)
        columns << flowColumn(r);
    return columns;
}

// A record kind other than E or R leaves the first column empty. The period column is PeriodCode
// and ProtocolYear joined by a hyphen.
QStringList taxRow(const MovementRecord &r)
{
    QString kind;
    if (is(r.RecordKind, u"E"))
        kind = QStringLiteral("ACCISE - E ");
    else if (is(r.RecordKind, u"R"))
        kind = QStringLiteral("RAVVEDIMENTO-R");
    return {
        kind,
        r.PeriodCode.trimmed() + u'-' + r.ProtocolYear.trimmed(),
        FormatNumber(r.Amount, 8, 2),
        flowColumn(r),
        r.Note.trimmed(),
    };
}

// PecDate below 10000 is no real date: the communication has not gone out by PEC yet.
bool sentByPec(const MovementRecord &r)
{
    return r.PecDate >= 10000;
}

// The NUM. column shows MeterEnd and the TINI column shows DocumentNumber. A communication not yet
// sent by PEC shows "- - -" instead of a date and time.
QStringList preventiveRow(const MovementRecord &r)
{
    return {
        dateText(r.MovementDate),
        QString::number(r.MeterEnd),
        r.Description.trimmed(),
        FormatNumber(r.Litres, 0, 2),
        r.DocumentNumber.trimmed(),
        sentByPec(r) ? dateText(r.PecDate) + u" - " + r.PecTime.trimmed() : QStringLiteral("- - -"),
    };
}

// A register request shows MeterStart under FAM. and its note under TITOLO.
QStringList requestRow(const MovementRecord &r)
{
    return {
        dateText(r.MovementDate),
        QString::number(r.MeterStart),
        r.ProtocolYear.trimmed(),
        r.ProtocolNumber.trimmed(),
        r.Note.trimmed(),
    };
}

// Must agree with the modes that selectionMode builds with movementColumns(true). M lists only
// unsent movements, whose flow column would always be empty.
bool hasFlowColumn(QChar letter)
{
    return letter == u'D' || letter == u'E' || letter == u'e';
}

} // namespace

// Letters are case-sensitive: 'E' and 'e', 'T' and 't', 'M' and 'm' are different modes. T and t
// list in file order; every other mode lists the last record first.
std::optional<SelectionMode> selectionMode(QChar letter)
{
    using F = SelectionFile;
    switch (letter.unicode()) {
    case u'M':
        return SelectionMode{letter, QStringLiteral("MODIFICA UNA PRODUZIONE O UN LAVAGGIO NON INVIATO"),
                             F::Movements, true, movementColumns(false)};
    case u'E':
        return SelectionMode{letter,
                             QStringLiteral("RETTIFICA: cancella un movimento già inviato al sistema telematico"),
                             F::Movements, true, movementColumns(true)};
    case u'e':
        return SelectionMode{
            letter, QStringLiteral("RETTIFICA: modifica i dati di un movimento già inviato al sistema telematico"),
            F::Movements, true, movementColumns(true)};
    case u'D':
        return SelectionMode{letter, QStringLiteral("MOSTRA I DETTAGLI DI UN MOVIMENTO "), F::Movements, true,
                             movementColumns(true)};
    case u'T':
        return SelectionMode{letter, QStringLiteral("RETTIFICA: cancella tributi già inviati"), F::TaxRecords,
                             false, taxColumns()};
    case u't':
        return SelectionMode{letter, QStringLiteral("RETTIFICA: modifica i dati dei tributi già inviati"),
                             F::TaxRecords, false, taxColumns()};
    case u'C':
        return SelectionMode{letter, QStringLiteral("ARCHIVIO COMUNICAZIONI PREVENTIVE"), F::Preventive, true,
                             preventiveColumns()};
    case u'I':
        return SelectionMode{letter, QStringLiteral("COMUNICAZIONI PREVENTIVE DA INVIARE"), F::Preventive, true,
                             preventiveColumns()};
    case u'P':
        return SelectionMode{letter, QStringLiteral("REGISTRA IL PROTOCOLLO ATTRIBUITO"), F::RegisterRequests,
                             true, requestColumns()};
    case u'F':
        return SelectionMode{letter, QStringLiteral("CHIUSURA DEL REGISTRO TELEMATICO"), F::RegisterRequests,
                             true, requestColumns()};
    case u'm':
        return SelectionMode{letter, QStringLiteral("MODIFICA IL REGISTRO TELEMATICO"), F::RegisterRequests,
                             true, requestColumns()};
    case u'A':
        return SelectionMode{letter, QStringLiteral("ANNULLA REGISTRO TELEMATICO"), F::RegisterRequests, true,
                             requestColumns()};
    default:
        return std::nullopt;
    }
}

bool isSelectableYear(const QString &year)
{
    // Checking the digits before toInt makes signs, blanks and letters fail instead of parsing to
    // some number. The bounds are inclusive.
    if (year.size() != 4 || !std::all_of(year.begin(), year.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    const int value = year.toInt();
    return value >= kFirstSelectableYear && value <= kLastSelectableYear;
}

// RGM, DER and PRV files exist per year; PROTRETE.DAT is a single general file, so the year plays
// no part there. The final empty return covers a value outside the enumerators.
QString selectionFilePath(SelectionFile file, const Folders &folders, const QString &year)
{
    switch (file) {
    case SelectionFile::Movements:
        return folders.yearFile(year, QStringLiteral("RGM"));
    case SelectionFile::TaxRecords:
        return folders.yearFile(year, QStringLiteral("DER"));
    case SelectionFile::Preventive:
        return folders.yearFile(year, QStringLiteral("PRV"));
    case SelectionFile::RegisterRequests:
        return folders.generalDataFile(QStringLiteral("PROTRETE.DAT"));
    }
    return {};
}

bool isListedInSelection(const SelectionMode &mode, const MovementRecord &r)
{
    if (IsSuperseded(r))
        return false;
    switch (mode.letter.unicode()) {
    case u'M':
        return r.FlowNumber == 0;
    case u'E':
    case u'e':
        return r.FlowNumber > 0 && is(r.RequestType, u"I");
    case u'D':
    case u'C':
        return true;
    case u'T':
    case u't':
        return r.FlowNumber >= 1 && is(r.RequestType, u"I");
    case u'I':
        return !sentByPec(r);
    case u'P':
    case u'F':
    case u'm':
    case u'A':
        return is(r.RequestType, u"R") && r.FlowNumber > 0;
    default:
        return false;
    }
}

QStringList selectionRowColumns(const SelectionMode &mode, const MovementRecord &record)
{
    switch (mode.file) {
    case SelectionFile::Movements:
        return movementRow(record, hasFlowColumn(mode.letter));
    case SelectionFile::TaxRecords:
        return taxRow(record);
    case SelectionFile::Preventive:
        return preventiveRow(record);
    case SelectionFile::RegisterRequests:
        return requestRow(record);
    }
    return {};
}

// Header widths start from the mode's widths and are only ever raised. For example, TITOLO starts
// at 7, and a note of 12 characters makes it 12.
SelectionList buildSelectionList(const SelectionMode &mode, const std::vector<MovementRecord> &records)
{
    SelectionList list;
    list.listing.title = mode.caption;
    for (const SelectionColumn &column : mode.columns) {
        list.listing.columnTitles << column.title;
        list.listing.widths.push_back(column.width);
    }

    const auto add = [&](const MovementRecord &record) {
        if (!isListedInSelection(mode, record))
            return;
        // The same trimmed copy gives the row texts and the RecordNumber key, so
        // findSelectedRecord can find the record behind a chosen row.
        const MovementRecord trimmed = layout::trimmed(record);
        list.rows.push_back({selectionRowColumns(mode, trimmed), trimmed.RecordNumber});
    };
    // Walking backwards puts the record nearest the end of the file at the top of the list.
    if (mode.lastRecordFirst)
        std::for_each(records.rbegin(), records.rend(), add);
    else
        std::for_each(records.begin(), records.end(), add);

    // value() yields an empty text when a row is shorter than the columns, so a short row cannot
    // read past its end.
    for (std::size_t c = 0; c < mode.columns.size(); ++c) {
        if (!mode.columns[c].grows)
            continue;
        for (const ListRow &row : list.rows)
            list.listing.widths[c] = std::max(list.listing.widths[c], int(row.columns.value(int(c)).size()));
    }
    return list;
}

SelectionList buildSelectionListFile(const SelectionMode &mode, const Folders &folders, const QString &year)
{
    // Only the rows go through the list file; the listing header stays as built from the mode.
    SelectionList list = buildSelectionList(mode, ReadMovements(selectionFilePath(mode.file, folders, year)));
    const QString path = listFilePath(folders);
    writeListFile(path, list.rows);
    // Reading back makes the returned rows exactly what the file holds for the screen that reads
    // it later.
    list.rows = readListFile(path);
    return list;
}

// The mode's listing rule is not applied again, so a record superseded after the list was built is
// still returned. The first record with the number wins.
std::optional<MovementRecord> findSelectedRecord(const SelectionMode &mode, const Folders &folders,
                                                 const QString &year, qint32 recordNumber)
{
    for (const MovementRecord &record : ReadMovements(selectionFilePath(mode.file, folders, year))) {
        if (record.RecordNumber == recordNumber)
            return record;
    }
    return std::nullopt;
}
