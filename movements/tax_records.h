#pragma once

// The tax records of a DER file: the excise summary of a period (record E) and the
// late-payment correction (record R). Both name their period with a code of
// recordstore/periods.h and live in the DER file of their reference year.

#include "movements/movement_record.h"
#include "recordstore/folders.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <QChar>

#include <functional>
#include <optional>
#include <vector>

class Operator;

inline constexpr char16_t ExciseSummaryKind[] = u"E";
inline constexpr char16_t LatePaymentKind[] = u"R";

// Reference years the tax screens accept.
inline constexpr int FirstReferenceYear = 2008;
inline constexpr int LastReferenceYear = 2060;
bool IsValidReferenceYear(int year);

// The period the excise summary screen proposes after the last active summary (E, insertion,
// not superseded) of the DER file in file order: "01" for none, the next month up to "11",
// then "21" and "22"; "22" stays "22".
QString NextSummaryPeriod(const std::vector<MovementRecord> &derRecords);

// The period code a typed text stands for: 1..11, 21 or 22, written with two digits
// ("3" -> "03"); nullopt for any other value.
std::optional<QString> NormalizedPeriodCode(QStringView typed);

// "Marzo - 2015", "1^ quindicina di dicembre - 2015": what the screens show beside the code.
QString PeriodDescription(QStringView periodCode, QStringView year);

// First and last day of a period of year `year`; nullopt for a code that is no period.
struct PeriodLimits {
    QDate first;
    QDate last;
};
std::optional<PeriodLimits> LimitsOfPeriod(QStringView periodCode, int year);

// The active insertion record of a kind and period in a DER file (not superseded, request
// "I"): the record a new one of that period would replace, or the sent one that forbids a new
// one. When both a sent and an unsent one are found, the sent one is returned.
std::optional<MovementRecord> FindPeriodRecord(const std::vector<MovementRecord> &derRecords,
                                               QStringView kind, QStringView periodCode);

// The excise of a period's productions: the amount to communicate and the RIEP.DAT rows, one
// per degree Plato and rate, each a copy of the first production of that combination whose
// Excise holds the rate (2 decimals) and whose Litres holds the litres of all of them.
struct PeriodTotal {
    double amount = 0; // 2 decimals
    std::vector<MovementRecord> summaryRows;
};
// The rate (per hectolitre-degree) in force on a stored date; nullopt when none.
using RateLookup = std::function<std::optional<double>(double date)>;
// Sums the productions (SubCode "001") of the RGM records dated within the limits, leaving out
// superseded records and cancellation copies; washings add nothing. A production whose date
// has no rate in force keeps its own excise in the rate slot of its row.
PeriodTotal SummarisePeriod(const std::vector<MovementRecord> &rgmRecords, const PeriodLimits &limits,
                            const RateLookup &rateAt);
// SummarisePeriod over REGISTRI/<year>.RGM with the rates of ACCISE.TAB; rebuilds
// TempFolder/RIEP.DAT with the rows. IoError when RIEP.DAT cannot be written.
PeriodTotal ComputePeriodTotal(const Folders &folders, int year, const PeriodLimits &limits);
inline QString periodSummaryFilePath(const Folders &folders)
{
    return folders.tempFile(QStringLiteral("RIEP.DAT"));
}

// The first five characters of the tax chapter of the excise rate in force on `day`; empty when
// no rate is in force.
QString ChapterInForce(const Folders &folders, const QDate &day);

// Record E as stored: the reference year (also the DER file's year), the period, the tax
// chapter, the excise due rounded to 2 decimals and the note.
MovementRecord ExciseSummaryRecord(const QString &year, const QString &periodCode,
                                   const QString &chapter, double amount, const QString &note);

// The figures of record R, stored as the operator typed them (the program computes none).
struct LatePaymentFigures {
    double additionalTaxes = 0;     // Amount
    double minimumSanction = 0;     // YieldCoefficient
    double reductionPercentage = 0; // Litres
    double sanctionAmount = 0;      // HectolitreDegrees
    double legalInterestRate = 0;   // DegreesPlato
    qint32 daysElapsed = 0;         // MeterStart
    double interestAmount = 0;      // PecDate
    double paymentDate = 0;         // DocumentDate

    bool operator==(const LatePaymentFigures &) const = default;
};
// Record R as stored; the amounts rounded to 2 decimals, the payment date to whole days.
MovementRecord LatePaymentRecord(const QString &year, const QString &periodCode,
                                 const QString &chapter, const LatePaymentFigures &figures,
                                 const QString &note);
LatePaymentFigures FiguresOf(const MovementRecord &record);

// The DER file of a reference year.
QString taxRecordsPath(const Folders &folders, const QString &year);

// What the tax screens do with the record they built, by the run state's ScreenMode: 'T'
// cancels the sent record chosen, 't' replaces it with a new version, anything else ('I')
// inserts a new record.
enum class TaxEntryMode { Insert, RectifyCancel, RectifyModify };
TaxEntryMode TaxEntryModeOf(QChar screenMode);
inline bool IsRectification(TaxEntryMode mode) { return mode != TaxEntryMode::Insert; }

// Stores the work record (padded) in the DER file of its reference year: inserted, replacing an
// unsent active record of its kind and period (Insert); or the selected sent record rectified
// in the file of `selectedYear` (the file it was chosen from; its own reference year when none),
// with the work record's note as the reason. False when nothing was stored because the file no
// longer holds the selected record as a sent, active one (another workstation rectified it or
// withdrew it from its flow since it was chosen).
bool StoreTaxRecord(const Folders &folders, TaxEntryMode mode, const MovementRecord &work,
                    const MovementRecord &selected, const QString &selectedYear, Operator &op);
