#pragma once

// The 592-byte record of the per-year files RGM (productions and washings), MPR (raw
// materials), DER (tax records E and R), PRV (preventive communications) and of PROTRETE.DAT.
// Several fields change meaning with the file; the comments give the RGM meaning first.

#include "recordstore/record_layout.h"

struct MovementRecord {
    static constexpr int Size = 592;

    qint32 RecordNumber = 0;          // progressive number within the file
    qint32 RectifiedRecordNumber = 0; // on rectification records: the rectified record
    double FlowDate = 0;              // date of the flow that carried it; 0 while unsent
    qint32 FlowNumber = 0;            // 0 = to be sent
    QString StatusMark;               // string[1] " " active, "C" superseded, "R" new version
    double MovementDate = 0;          // production / washing / load date; 0 in DER
    QString RecordKind;               // string[1] "C" register movement, "E" / "R" tax record
    QString RequestType;              // string[1] "I" insertion, "C" cancellation copy
    QString RegisterType;             // string[1] "F" in RGM
    QString OfficeCode;               // string[8]
    QString ProtocolYear;             // string[4] register protocol year; DER: reference year
    QString ProtocolNumber;           // string[10]
    qint32 RegistrationNumber = 0;    // progressive number in the register
    QString Description;              // string[100] beer type; MPR: supplier
    QString ProductCode;              // string[21] TA20 code, washing code, raw material
    double Amount = 0;                // MPR quantity; E excise due; R additional taxes
    double YieldCoefficient = 0;      // R: minimum sanction
    double Litres = 0;                // R: reduction percentage
    qint32 MeterStart = 0;            // R: days elapsed since the payment term
    qint32 MeterEnd = 0;
    double HectolitreDegrees = 0;     // R: sanction amount
    double DegreesPlato = 0;          // R: legal interest rate
    QString FlagS;                    // string[1] "S" in RGM
    double PecDate = 0;               // date of the PEC; R: interest amount
    QString DocumentKind;             // string[3] "VIA" for productions
    QString DocumentNumber;           // string[21] annual brew number; MPR document number
    double DocumentDate = 0;          // R: payment date
    QString PeriodCode;               // string[2] "01".."11", "21", "22"
    QString PecTime;                  // string[16] "HH:MM"; DER: tax chapter
    QString MovementSign;             // string[1] "C" load, "S" unload
    QString CauseCode;                // string[3] "114" production, "129" washing
    QString SubCode;                  // string[3] "001" production
    double Excise = 0;                // excise paid, 2 decimals
    QString Note;                     // string[250]

    template <class Self, class V>
    static void visitFields(Self &r, V &v)
    {
        v.int32({"RecordNumber"}, 0, r.RecordNumber);
        v.int32({"RectifiedRecordNumber"}, 4, r.RectifiedRecordNumber);
        v.date({"FlowDate"}, 8, r.FlowDate);
        v.int32({"FlowNumber"}, 16, r.FlowNumber);
        v.text({"StatusMark"}, 20, 1, r.StatusMark);
        v.date({"MovementDate"}, 24, r.MovementDate);
        v.text({"RecordKind"}, 32, 1, r.RecordKind);
        v.text({"RequestType"}, 34, 1, r.RequestType);
        v.text({"RegisterType"}, 36, 1, r.RegisterType);
        v.text({"OfficeCode"}, 38, 8, r.OfficeCode);
        v.text({"ProtocolYear"}, 47, 4, r.ProtocolYear);
        v.text({"ProtocolNumber"}, 52, 10, r.ProtocolNumber);
        v.int32({"RegistrationNumber"}, 64, r.RegistrationNumber);
        v.text({"Description"}, 68, 100, r.Description);
        v.text({"ProductCode"}, 169, 21, r.ProductCode);
        v.real({"Amount"}, 192, r.Amount);
        v.real({"YieldCoefficient"}, 200, r.YieldCoefficient);
        v.real({"Litres"}, 208, r.Litres);
        v.int32({"MeterStart"}, 216, r.MeterStart);
        v.int32({"MeterEnd"}, 220, r.MeterEnd);
        v.real({"HectolitreDegrees"}, 224, r.HectolitreDegrees);
        v.real({"DegreesPlato"}, 232, r.DegreesPlato);
        v.text({"FlagS"}, 240, 1, r.FlagS);
        v.date({"PecDate"}, 248, r.PecDate);
        v.text({"DocumentKind"}, 256, 3, r.DocumentKind);
        v.text({"DocumentNumber"}, 260, 21, r.DocumentNumber);
        v.date({"DocumentDate"}, 288, r.DocumentDate);
        v.text({"PeriodCode"}, 296, 2, r.PeriodCode);
        v.text({"PecTime"}, 299, 16, r.PecTime);
        v.text({"MovementSign"}, 316, 1, r.MovementSign);
        v.text({"CauseCode"}, 318, 3, r.CauseCode);
        v.text({"SubCode"}, 322, 3, r.SubCode);
        v.real({"Excise"}, 328, r.Excise);
        v.text({"Note"}, 336, 250, r.Note);
    }
};

// Every number 0, every text its full width of spaces.
inline void ClearMovement(MovementRecord &record) { record = layout::blank<MovementRecord>(); }
// Every text padded with spaces to its width (longer ones cut).
inline void PadMovement(MovementRecord &record) { record = layout::padded(record); }
// Every text stripped of leading and trailing blanks.
inline void TrimMovement(MovementRecord &record) { record = layout::trimmed(record); }
