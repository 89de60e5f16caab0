#pragma once

// Numbers as the operator types them and reads them: Italian form, "." between thousands and
// "," before the decimals. Every function is pure and never fails: text without digits is 0.

#include <QString>
#include <QStringView>

// The digits among the first 20 characters, read in order as one integer; a "-" anywhere among
// them makes it negative. Values beyond the 32-bit range stop at its limits.
qint32 ParseInteger(QStringView text);

// The first 20 characters as an Italian decimal: points before the first comma are thousands
// separators, the first comma starts the fraction, a "-" anywhere makes it negative. The result
// is rounded half away from zero to `decimals` decimals.
double ParseDecimal(QStringView text, int decimals);

// The display form of a number: the integer part grouped in threes with "." and right-aligned
// in `width` + 1 characters (no padding when `width` is 0), then "," and the decimals.
// `decimals` > 0 is the count shown, -1 shows none, 0 shows as many as the value needs
// (up to 5: 1234.5 -> "1.234,5", 1234 -> "1.234"). The shown decimals are rounded as RoundTo
// rounds. Very large values keep every digit; a value that shows as zero has no "-".
QString FormatNumber(double value, int width, int decimals);

// `base` multiplied by itself `exponent` - 1 times; 1 when `exponent` is 0 or less.
double Power(double base, int exponent);

// Half away from zero to `decimals` decimals (0 or less: whole units), after rounding to
// 5 decimals so that binary noise (2.675 stored as 2.67499999...) does not tip the result.
double RoundTo(double value, int decimals);

// A stored date as "YYYYMMDD"; "00000000" when the value is no date.
QString CompactDate(double date);

// The live form of a numeric entry field after each key: the points of the integer part are
// dropped and its digits regrouped in threes with "."; a leading "-" and the part from the
// comma on stay as typed ("1234567,5" -> "1.234.567,5").
QString GroupAmountText(QStringView typed);
