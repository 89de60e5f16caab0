#pragma once

// The company and the records of the flow tests: a brewery with every envelope field of full
// length, and a production, a washing, an excise summary and a late-payment correction whose
// every field is known, so the expected flow lines can be written down by hand.

#include "movements/movement_record.h"
#include "recordstore/company_record.h"
#include "recordstore/dates.h"

#include <QDate>
#include <QString>

namespace flowfixtures {

inline double day(int d, int month, int year)
{
    return dates::fromDate(QDate(year, month, d));
}

inline CompanyRecord company()
{
    CompanyRecord c = layout::trimmed(CompanyRecord::blank());
    c.TelematicUserCode = QStringLiteral("ABCD");
    c.CustomsSectionCode = QStringLiteral("IT0001");
    c.VatNumber = QStringLiteral("01234567890");
    c.CustomsOfficeCode = QStringLiteral("ITBGU100");
    c.ExciseCode = QStringLiteral("IT00BGB00012X");
    c.MeterType = QStringLiteral("C");
    return c;
}

inline MovementRecord blank(const char16_t *kind)
{
    MovementRecord r;
    ClearMovement(r);
    TrimMovement(r);
    r.StatusMark = QStringLiteral(" ");
    r.RecordKind = QString::fromUtf16(kind);
    r.RequestType = QStringLiteral("I");
    return r;
}

// Brew 45 of 03/09/2015, announced on 01/09/2015 at 09:30.
inline MovementRecord production()
{
    MovementRecord r = blank(u"C");
    r.RecordNumber = 3;
    r.MovementDate = day(3, 9, 2015);
    r.RegisterType = QStringLiteral("F");
    r.ProtocolYear = QStringLiteral("2015");
    r.ProtocolNumber = QStringLiteral("1234");
    r.RegistrationNumber = 12;
    r.Description = QStringLiteral("BIONDA");
    r.ProductCode = QStringLiteral("2203-00a01");
    r.Litres = 1234.5;
    r.MeterStart = 100200;
    r.MeterEnd = 101434;
    r.HectolitreDegrees = 154.3125;
    r.DegreesPlato = 12.5;
    r.FlagS = QStringLiteral("S");
    r.DocumentKind = QStringLiteral("VIA");
    r.DocumentNumber = QStringLiteral("45");
    r.DocumentDate = day(3, 9, 2015);
    r.CauseCode = QStringLiteral("114");
    r.SubCode = QStringLiteral("001");
    r.Excise = 456.78;
    r.Note = QStringLiteral("PROVA");
    r.YieldCoefficient = 1.05;
    r.PecDate = day(1, 9, 2015);
    r.PecTime = QStringLiteral("09:30");
    return r;
}

// Washing of 01/08/2016 with washing code "l-L01".
inline MovementRecord washing()
{
    MovementRecord r = blank(u"C");
    r.RecordNumber = 4;
    r.MovementDate = day(1, 8, 2016);
    r.RegisterType = QStringLiteral("F");
    r.ProtocolYear = QStringLiteral("2016");
    r.ProtocolNumber = QStringLiteral("1234");
    r.RegistrationNumber = 7;
    r.ProductCode = QStringLiteral("l-L01");
    r.MeterStart = 5000;
    r.MeterEnd = 5010;
    r.FlagS = QStringLiteral("S");
    r.CauseCode = QStringLiteral("129");
    r.Note = QStringLiteral("LAVAGGIO");
    r.YieldCoefficient = 1;
    return r;
}

// Excise summary of March 2015.
inline MovementRecord summary()
{
    MovementRecord r = blank(u"E");
    r.RecordNumber = 1;
    r.ProtocolYear = QStringLiteral("2015");
    r.PeriodCode = QStringLiteral("03");
    r.Amount = 1234.56;
    r.PecTime = QStringLiteral("1411");
    return r;
}

// Late-payment correction for March 2015, paid on 16/04/2015.
inline MovementRecord correction()
{
    MovementRecord r = blank(u"R");
    r.RecordNumber = 2;
    r.ProtocolYear = QStringLiteral("2015");
    r.PeriodCode = QStringLiteral("03");
    r.Amount = 100.5;
    r.YieldCoefficient = 3.75;
    r.Litres = 10;
    r.HectolitreDegrees = 3.01;
    r.DegreesPlato = 0.5;
    r.MeterStart = 20;
    r.PecDate = 0.03;
    r.DocumentDate = day(16, 4, 2015);
    r.PecTime = QStringLiteral("1411");
    r.Note = QStringLiteral("RAVV");
    return r;
}

} // namespace flowfixtures
