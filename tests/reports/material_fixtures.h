/*
 * Builds raw-material movement records and writes them as year files for the raw-material register
 * and balance tests. load and unload pass a sign to materialMovement, which fills the fields and
 * pads them as stored; writeYear pads the records it is given and replaces one year file with
 * them. Everything is inline and stateless apart from the files written.
 */
#pragma once

// Raw-material movements and year files for the raw-material register and balance tests.

#include "movements/movement_record.h"
#include "recordstore/dates.h"
#include "recordstore/folders.h"
#include "recordstore/record_file.h"

#include <QDate>
#include <QString>

#include <vector>

namespace material_fixtures {

// A load ("C") or unload ("S") as the raw-material screen stores it: padded.
inline MovementRecord materialMovement(const QDate &day, const QString &sign, const QString &material, double amount,
                                       int registration = 0)
{
    // ClearMovement empties every field first, so fields not set below keep their cleared value.
    MovementRecord m;
    ClearMovement(m);
    // Trimmed before the fields are set and padded again at the end, so the returned record has
    // the stored, padded form.
    TrimMovement(m);
    // The document date repeats the movement date.
    m.MovementDate = dates::fromDate(day);
    m.RecordKind = QStringLiteral("C");
    m.RequestType = QStringLiteral("I");
    m.MovementSign = sign;
    m.ProductCode = material;
    m.Amount = amount;
    m.RegistrationNumber = registration;
    // The document number reads "DDT " followed by the registration, for example "DDT 7"; a
    // registration of 0 gives "DDT 0".
    m.DocumentDate = m.MovementDate;
    m.DocumentNumber = QStringLiteral("DDT ") + QString::number(registration);
    // Only loads get a supplier description; unloads leave it cleared.
    if (sign == u"C")
        m.Description = QStringLiteral("MALTERIA ITALIANA SPA");
    PadMovement(m);
    return m;
}

// A load is a movement with sign "C".
inline MovementRecord load(const QDate &day, const QString &material, double amount, int registration = 0)
{
    return materialMovement(day, QStringLiteral("C"), material, amount, registration);
}

// An unload is a movement with sign "S".
inline MovementRecord unload(const QDate &day, const QString &material, double amount, int registration = 0)
{
    return materialMovement(day, QStringLiteral("S"), material, amount, registration);
}

// Writes the whole year file for the given year and extension with the records, replacing its
// contents; records are taken by value so the padding does not touch the caller's copies.
inline void writeYear(const Folders &folders, int year, const QString &extension, std::vector<MovementRecord> records)
{
    // Padding again lets callers pass records not built by materialMovement, such as productions.
    for (MovementRecord &m : records)
        PadMovement(m);
    TypedRecordFile<MovementRecord>(folders.yearFile(year, extension)).writeAll(records);
}

} // namespace material_fixtures
