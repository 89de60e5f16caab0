#include "recordstore/numbers.h"

#include "recordstore/dates.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Typed texts are read only up to this many characters.
constexpr qsizetype ReadLimit = 20;

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// "1234567" -> "1.234.567"; an empty text stays empty.
QString groupThousands(QStringView digits)
{
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += u'.';
        grouped += digits[i];
    }
    return grouped;
}

// The number of decimals the value needs once its fraction is rounded to 5 decimals.
int automaticDecimals(double value)
{
    const double magnitude = std::abs(value);
    const double fraction = magnitude - std::floor(magnitude);
    QString text = QString::number(fraction, 'f', 5); // "0.25000"; "1.00000" when it rounds up
    while (text.endsWith(u'0'))
        text.chop(1);
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? 0 : int(text.size() - point - 1);
}

// Adds one unit of the last digit to a non-negative decimal text ("2.69" -> "2.70", "9.9" -> "10.0").
QString incrementLastDigit(QString text)
{
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text[i] == u'.')
            continue;
        if (text[i] != u'9') {
            text[i] = QChar(text[i].unicode() + 1);
            return text;
        }
        text[i] = u'0';
    }
    return u'1' + text;
}

} // namespace

qint32 ParseInteger(QStringView text)
{
    const QStringView examined = text.left(ReadLimit);
    constexpr qint64 beyondRange = qint64(std::numeric_limits<qint32>::max()) + 2;
    qint64 magnitude = 0;
    bool negative = false;
    for (const QChar c : examined) {
        if (c == u'-')
            negative = true;
        else if (isDigit(c))
            magnitude = std::min(magnitude * 10 + (c.unicode() - u'0'), beyondRange);
    }
    const qint64 value = negative ? -magnitude : magnitude;
    return qint32(std::clamp<qint64>(value, std::numeric_limits<qint32>::min(),
                                     std::numeric_limits<qint32>::max()));
}

double ParseDecimal(QStringView text, int decimals)
{
    const QStringView examined = text.left(ReadLimit);
    QString integerDigits;
    QString fractionDigits;
    bool inFraction = false;
    bool negative = false;
    for (const QChar c : examined) {
        if (c == u'-')
            negative = true;
        else if (c == u',')
            inFraction = true;
        else if (isDigit(c))
            (inFraction ? fractionDigits : integerDigits) += c;
    }
    if (integerDigits.isEmpty() && fractionDigits.isEmpty())
        return 0.0;
    const QString plain = (integerDigits.isEmpty() ? QStringLiteral("0") : integerDigits)
                          + u'.' + (fractionDigits.isEmpty() ? QStringLiteral("0") : fractionDigits);
    const double magnitude = plain.toDouble();
    return RoundTo(negative ? -magnitude : magnitude, decimals);
}

QString FormatNumber(double value, int width, int decimals)
{
    if (!std::isfinite(value))
        value = 0.0;
    const int count = decimals > 0 ? decimals : decimals == 0 ? automaticDecimals(value) : 0;
    // Rounded as RoundTo rounds, so the text shows the value that would be stored: 2.675 with
    // 2 decimals shows "2,68" although the double holds 2.67499999...
    if (count <= 5)
        value = RoundTo(value, count);
    const QString fixed = QString::number(std::abs(value), 'f', count);
    const qsizetype point = fixed.indexOf(u'.');
    const QStringView integerDigits = point < 0 ? QStringView(fixed) : QStringView(fixed).left(point);
    const QStringView fractionDigits = point < 0 ? QStringView() : QStringView(fixed).mid(point + 1);

    // A value that shows as zero gets no sign: "-0,00" would read as a debt of nothing.
    const bool showsNonZero = std::any_of(fixed.cbegin(), fixed.cend(),
                                          [](QChar c) { return c >= u'1' && c <= u'9'; });
    QString text = groupThousands(integerDigits);
    if (value < 0 && showsNonZero)
        text.prepend(u'-');
    if (width > 0)
        text = text.rightJustified(width + 1, u' ');
    if (count > 0)
        text += u',' + fractionDigits.toString().leftJustified(count, u'0');
    return text;
}

double Power(double base, int exponent)
{
    if (exponent <= 0)
        return 1.0;
    double result = base;
    for (int i = 1; i < exponent; ++i)
        result *= base;
    return result;
}

double RoundTo(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    // The decimal text of the value rounded to 5 decimals is rounded digit by digit, so no
    // multiplication can bring the binary noise back.
    constexpr int noiseDecimals = 5;
    const QString fixed = QString::number(std::abs(value), 'f', noiseDecimals);
    double magnitude = 0.0;
    if (decimals >= noiseDecimals) {
        magnitude = fixed.toDouble();
    } else {
        const int kept = std::max(decimals, 0);
        const qsizetype point = fixed.indexOf(u'.');
        QString rounded = fixed.left(kept > 0 ? point + 1 + kept : point);
        if (fixed[point + 1 + kept] >= u'5')
            rounded = incrementLastDigit(rounded);
        magnitude = rounded.toDouble();
    }
    if (magnitude == 0.0)
        return 0.0;
    return value < 0 ? -magnitude : magnitude;
}

QString CompactDate(double date)
{
    // 0 is a date like any other (30/12/1899): a record whose date was never set still gives
    // its eight digits. Only a value that is no calendar day gives zeros.
    const QDate day = dates::toDate(date);
    if (!day.isValid())
        return QStringLiteral("00000000");
    return day.toString(QStringLiteral("yyyyMMdd"));
}

QString GroupAmountText(QStringView typed)
{
    const bool negative = typed.startsWith(u'-');
    const QStringView body = negative ? typed.mid(1) : typed;
    const qsizetype comma = body.indexOf(u',');
    const QStringView integerPart = comma < 0 ? body : body.left(comma);
    const QStringView commaPart = comma < 0 ? QStringView() : body.mid(comma);

    QString digits;
    for (const QChar c : integerPart)
        if (isDigit(c))
            digits += c;
    QString text = groupThousands(digits);
    if (negative)
        text.prepend(u'-');
    return text + commaPart;
}
