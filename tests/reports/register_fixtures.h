/*
 * Builds in-memory records for the production register tests: production and washing movements,
 * copies of a movement marked superseded or turned into a cancellation copy, a company record and
 * a register sheet. Each movement builder starts from a cleared, trimmed record and sets only the
 * fields the tests read. The screen tests pad each record before writing it. The modifiers take a
 * movement by value and return the changed copy, so calls nest, as in superseded(production(...),
 * note).
 */
#pragma once

// Movements, company and sheet texts for the production register tests.

#include "movements/movement_record.h"
#include "recordstore/company_record.h"
#include "recordstore/dates.h"
#include "reports/production_register_layout.h"

#include <QDate>
#include <QString>

namespace register_fixtures {

// A brew on one day, described by the beer name (default BIONDA). The document date equals the
// movement date, and the meter runs from 100 by the whole litres.
inline MovementRecord production(const QDate &day, double litres, double degrees, double excise,
                                 const QString &beer = QStringLiteral("BIONDA"))
{
    MovementRecord m;
    ClearMovement(m);
    TrimMovement(m);
    m.MovementDate = dates::fromDate(day);
    m.RecordKind = QStringLiteral("C");
    m.RequestType = QStringLiteral("I");
    m.CauseCode = QStringLiteral("114");
    m.SubCode = QStringLiteral("001");
    m.DocumentKind = QStringLiteral("VIA");
    m.DocumentDate = m.MovementDate;
    m.DocumentNumber = QStringLiteral("12");
    m.ProductCode = QStringLiteral("B000-22030001-00-0000");
    m.Description = beer;
    m.DegreesPlato = 12.5;
    m.YieldCoefficient = 1;
    m.Litres = litres;
    m.HectolitreDegrees = degrees;
    m.Excise = excise;
    m.MeterStart = 100;
    // int() truncates, so 1234.5 litres gives MeterEnd 1334, which the search layout shows as "100
    // -- 1334".
    m.MeterEnd = 100 + int(litres);
    // One below the stored value of the movement date.
    m.PecDate = m.MovementDate - 1;
    m.PecTime = QStringLiteral("08:30");
    return m;
}

// A washing carries only its meter readings as figures; litres, degrees, excise and document
// fields stay as cleared.
inline MovementRecord washing(const QDate &day, int meterStart, int meterEnd)
{
    MovementRecord m;
    ClearMovement(m);
    TrimMovement(m);
    m.MovementDate = dates::fromDate(day);
    m.RecordKind = QStringLiteral("C");
    m.RequestType = QStringLiteral("I");
    m.CauseCode = QStringLiteral("129");
    m.ProductCode = QStringLiteral("22021000");
    m.YieldCoefficient = 1;
    m.MeterStart = meterStart;
    m.MeterEnd = meterEnd;
    return m;
}

// The search layout test expects a row built this way to be drawn struck out and left out of the
// totals.
inline MovementRecord superseded(MovementRecord m, const QString &note)
{
    m.StatusMark = QStringLiteral("C");
    m.FlowNumber = 3;
    m.Note = note;
    return m;
}

inline MovementRecord cancellationCopy(MovementRecord m)
{
    m.RequestType = QStringLiteral("C");
    return m;
}

// The caller may pass another excise code; the rest of the company is fixed.
inline CompanyRecord company(const QString &exciseCode = QStringLiteral("IT00RMA00123X"))
{
    CompanyRecord c;
    c.ExciseCode = exciseCode;
    c.CompanyName = QStringLiteral("BIRRIFICIO VELARDO SRL");
    c.Address = QStringLiteral("VIA DEL LUPPOLO");
    c.StreetNumber = QStringLiteral("12");
    c.PostCode = QStringLiteral("00100");
    c.City = QStringLiteral("ROMA");
    return c;
}

// protocolOffice repeats officeText, and the company is the default one from company().
inline RegisterSheet sheet(RegisterMode mode, const QDate &first, const QDate &last)
{
    RegisterSheet s;
    s.mode = mode;
    s.range = {first, last};
    s.officeText = QStringLiteral("UFFICIO DELLE DOGANE DI ROMA protocollo n. 77 del 02/01/2015");
    s.AuthorisedCodes = QStringLiteral("B000-2203 / ");
    s.protocolOffice = s.officeText;
    s.company = company();
    return s;
}

} // namespace register_fixtures
