/*
 * Builds a single-line JSON object by appending already encoded key-value pairs to one text,
 * escaping strings by hand.
 */
#include "json_line.h"

#include <cmath>

QString JsonLine::quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar ch : text) {
        switch (ch.unicode()) {
        case u'"':
            out += u"\\\"";
            break;
        case u'\\':
            out += u"\\\\";
            break;
        case u'\n':
            out += u"\\n";
            break;
        case u'\r':
            out += u"\\r";
            break;
        case u'\t':
            out += u"\\t";
            break;
        default:
            if (ch.unicode() < 0x20)
                out += u"\\u" + QString::number(ch.unicode(), 16).rightJustified(4, u'0');
            else
                out += ch;
        }
    }
    out += u'"';
    return out;
}

void JsonLine::addString(const QString &key, const QString &value)
{
    addRaw(key, quoted(value));
}

void JsonLine::addInteger(const QString &key, qint64 value)
{
    addRaw(key, QString::number(value));
}

// Seventeen significant digits let any double read back exactly, e.g. 0.1 is written
// 0.10000000000000001.
void JsonLine::addReal(const QString &key, double value)
{
    // JSON has no NaN or infinity: a damaged field shows as null.
    addRaw(key, std::isfinite(value) ? QString::number(value, 'g', 17) : QStringLiteral("null"));
}

void JsonLine::addRaw(const QString &key, const QString &json)
{
    // A comma goes before every field but the first.
    if (!m_body.isEmpty())
        m_body += u',';
    m_body += quoted(key) + u':' + json;
}
