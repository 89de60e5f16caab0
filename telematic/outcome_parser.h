#pragma once

// Reading the outcome documents of the customs agency: which lines go to the details shown
// to the operator, the outcome itself and, for register requests, the registers the agency
// released. Only the keywords and character positions the agency's layout is known by are
// relied on.

#include "movements/movement_record.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <vector>

namespace telematic {

inline QString positiveOutcome() { return QStringLiteral("ESITO POSITIVO"); }
inline QString rejectedOutcome() { return QStringLiteral("ESITO NEGATIVO - SCARTATO"); }
// Also the result when the document holds no outcome line.
inline QString negativeOutcome() { return QStringLiteral("ESITO NEGATIVO"); }

struct OutcomeReading {
    QStringList details;  // the lines of DETTAGLI.TXT
    QString result = negativeOutcome();
    std::vector<MovementRecord> releasedRegisters; // register requests only, padded
};

// The document's lines (Windows-1252; CR LF, LF or CR line ends).
QStringList outcomeLines(const QByteArray &document);

// Register movements ("C" flows): lines with "ALCOMB" are outcome lines, and also lines with
// "ALCODA" when `acceptAlcoda`; after an outcome line, lines " S..." and " E..." are reports.
OutcomeReading parseMovementOutcome(const QStringList &lines, bool acceptAlcoda = true);

// Register requests ("R" flows): "REGTEL" lines are outcome lines; after one, the lines that
// describe registers are kept and those the agency "ha rilasciato" are collected, dated today.
OutcomeReading parseRequestOutcome(const QStringList &lines, const QDate &today);

} // namespace telematic
