#include "pec/rtf_text.h"

#include "recordstore/cp1252.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <optional>
#include <vector>

namespace rtf {

namespace {

// Destinations whose content is no part of the text.
const QSet<QByteArray> &skippedDestinations()
{
    // A control word found here turns skipping on for the rest of its group; the state saved at
    // the group's opening brace turns it off again.
    static const QSet<QByteArray> names{
        "fonttbl",   "colortbl",   "stylesheet", "info",       "pict",       "object",
        "header",    "headerl",    "headerr",    "headerf",    "footer",     "footerl",
        "footerr",   "footerf",    "fldinst",    "themedata",  "colorschememapping",
        "latentstyles", "datastore", "xmlnsstbl", "listtable", "listoverridetable",
        "rsidtbl",   "generator",  "mmathPr",    "pgdsctbl",   "filetbl",    "revtbl",
        "listtext",  "pntext",     "pntxta",     "pntxtb",     "bkmkstart",  "bkmkend",
        "userprops", "docvar",     "xe",         "tc",         "txe",        "private",
        "operator",  "author",     "title",      "subject",    "keywords",   "comment",
        "doccomm",   "company",    "fonttable",  "listpicture", "atnid",     "atnauthor",
        "annotation", "shppict",   "nonshppict", "blipuid",    "protusertbl",
    };
    return names;
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Reader {
public:
    explicit Reader(const QByteArray &document) : m_in(document) {}

    // Bytes below 0x20 other than tab are dropped. Each kept byte is decoded alone, which works
    // because code page 1252 maps one byte to one character.
    QString read()
    {
        while (m_at < m_in.size()) {
            const char c = m_in[m_at++];
            switch (c) {
            case '{':
                m_stack.push_back(m_state);
                m_state.ignorableNext = false;
                m_pendingSkip = 0;
                break;
            case '}':
                // An unmatched closing brace is ignored instead of popping an empty stack.
                if (!m_stack.empty()) {
                    m_state = m_stack.back();
                    m_stack.pop_back();
                }
                m_pendingSkip = 0;
                break;
            case '\\':
                controlSequence();
                break;
            case '\r':
            case '\n':
                break; // line breaks of the file are not text
            default:
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t')
                    character(cp1252::decode(QByteArrayView(&c, 1)));
                break;
            }
        }
        // Only a paragraph mark with no text after it is removed: "a\par" gives "a", and
        // "a\par\par" gives "a\n\n" chopped to "a\n".
        if (m_endsWithParagraphMark)
            m_text.chop(1);
        return m_text;
    }

private:
    struct State {
        int unicodeFallback = 1; // characters that follow \uN as its fallback
        bool skipping = false;   // inside a destination that is no text
        bool ignorableNext = false; // "\*": the next control word starts an ignorable destination
    };

    // After a backslash, a non-letter is a one-character control symbol; otherwise up to 32
    // letters form the word, followed by an optional parameter of at most 11 characters, sign
    // included.
    void controlSequence()
    {
        // A backslash at the very end of the document does nothing.
        if (m_at >= m_in.size())
            return;
        const char c = m_in[m_at];
        if (!isLetter(c)) {
            ++m_at;
            controlSymbol(c);
            return;
        }
        const qsizetype start = m_at;
        while (m_at < m_in.size() && isLetter(m_in[m_at]) && m_at - start < 32)
            ++m_at;
        const QByteArray word = m_in.mid(start, m_at - start);
        std::optional<int> parameter;
        const qsizetype numberStart = m_at;
        if (m_at < m_in.size() && m_in[m_at] == '-')
            ++m_at;
        while (m_at < m_in.size() && isDigit(m_in[m_at]) && m_at - numberStart < 11)
            ++m_at;
        if (m_at > numberStart) {
            bool ok = false;
            const long long value = m_in.mid(numberStart, m_at - numberStart).toLongLong(&ok);
            if (ok)
                parameter = int(value);
            else
                m_at = numberStart; // a lone "-" belongs to the text
        }
        // The one space that ends a control word belongs to it, so "\b hello" yields "hello".
        if (m_at < m_in.size() && m_in[m_at] == ' ')
            ++m_at;
        controlWord(word, parameter);
    }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            character(QString(QLatin1Char(c)));
            break;
        case '~':
            character(QString(QChar(0x00A0)));
            break;
        case '_':
            character(QStringLiteral("-"));
            break;
        case '\'': {
            // \'hh needs two hex digits right after it; with fewer, the escape prints nothing and
            // the characters after it are read as text.
            const int high = m_at < m_in.size() ? hexValue(m_in[m_at]) : -1;
            const int low = m_at + 1 < m_in.size() ? hexValue(m_in[m_at + 1]) : -1;
            if (high < 0 || low < 0)
                break;
            m_at += 2;
            // For example, "\'e8" gives 14 * 16 + 8 = 232, one byte then decoded in code page
            // 1252.
            const char byte = char(high * 16 + low);
            character(cp1252::decode(QByteArrayView(&byte, 1)));
            break;
        }
        case '*':
            m_state.ignorableNext = true;
            break;
        // A backslash followed by a raw line break counts as a paragraph mark.
        case '\r':
        case '\n':
            paragraphMark();
            break;
        default:
            consumeFallback(); // "\-", "\:", "\|" and the like print nothing
            break;
        }
    }

    void controlWord(const QByteArray &word, std::optional<int> parameter)
    {
        // After "\*", the next control word opens an ignorable destination whether or not it is
        // known, and so does any listed destination.
        if (m_state.ignorableNext || skippedDestinations().contains(word)) {
            m_state.ignorableNext = false;
            m_state.skipping = true;
            return;
        }
        if (word == "u" && parameter) {
            int code = *parameter;
            if (code < 0)
                code += 65536;
            character(QString(QChar(char16_t(code))));
            m_pendingSkip = m_state.unicodeFallback;
            return;
        }
        if (word == "uc") {
            m_state.unicodeFallback = std::max(0, parameter.value_or(1));
            return;
        }
        if (word == "bin") {
            // The raw bytes of \bin are jumped over, clamped to the document's end, so the binary
            // data is not read as text.
            m_at = std::min(m_in.size(), m_at + qsizetype(std::max(0, parameter.value_or(0))));
            return;
        }
        if (word == "par" || word == "sect" || word == "page") {
            paragraphMark();
            return;
        }
        static const QHash<QByteArray, QString> texts{
            {"line", QStringLiteral("\n")},        {"row", QStringLiteral("\n")},
            {"tab", QStringLiteral("\t")},         {"cell", QStringLiteral("\t")},
            {"emdash", QString(QChar(0x2014))},    {"endash", QString(QChar(0x2013))},
            {"bullet", QString(QChar(0x2022))},    {"lquote", QString(QChar(0x2018))},
            {"rquote", QString(QChar(0x2019))},    {"ldblquote", QString(QChar(0x201C))},
            {"rdblquote", QString(QChar(0x201D))}, {"emspace", QStringLiteral(" ")},
            {"enspace", QStringLiteral(" ")},      {"qmspace", QStringLiteral(" ")},
        };
        const auto found = texts.find(word);
        if (found != texts.end())
            character(*found);
        else
            consumeFallback();
    }

    void paragraphMark()
    {
        if (m_state.skipping)
            return;
        if (consumeFallback())
            return;
        m_text.append(u'\n');
        m_endsWithParagraphMark = true;
    }

    void character(const QString &text)
    {
        if (m_state.skipping)
            return;
        if (consumeFallback())
            return;
        m_text.append(text);
        m_endsWithParagraphMark = false;
    }

    // True when this character is the fallback of a \uN just read and is dropped.
    bool consumeFallback()
    {
        if (m_pendingSkip <= 0)
            return false;
        --m_pendingSkip;
        return true;
    }

    // This is a reference, so the document given to the constructor must outlive the Reader.
    const QByteArray &m_in;
    qsizetype m_at = 0;
    State m_state;
    // One saved State for each open group.
    std::vector<State> m_stack;
    int m_pendingSkip = 0;
    QString m_text;
    bool m_endsWithParagraphMark = false;
};

void appendEscaped(QByteArray &out, const QString &line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar ch = line[i];
        const char16_t c = ch.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out.append('\\').append(char(c));
        } else if (c == u'\t') {
            out.append("\\tab ");
        } else if (c >= 0x20 && c < 0x7f) {
            out.append(char(c));
        } else if (c < 0x20 || c == 0x7f) {
            continue; // other control characters are no text
        } else {
            const QByteArray encoded = cp1252::encode(QStringView(&ch, 1));
            // cp1252::encode gives "?" for a character the code page lacks. A real "?" never
            // reaches here, because it is printable ASCII and is copied above.
            if (encoded != "?") {
                out.append("\\'").append(encoded.toHex());
            } else {
                // \uN takes a signed 16-bit number; "?" is what older readers show instead.
                out.append("\\u").append(QByteArray::number(qint16(c))).append('?');
            }
        }
    }
}

} // namespace

QByteArray fromPlainText(const QString &text)
{
    // "\r\n", a lone "\r" and "\n" each end a line. "abc\n" gives two paragraphs, "abc" and an
    // empty one, which toPlainText reads back as "abc\n".
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QByteArray out("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1040"
                   "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
                   "{\\*\\generator VELARDO;}\\viewkind4\\uc1\\pard\\f0\\fs20 ");
    // Empty text still yields one empty paragraph.
    const QStringList lines = text.split(lineBreak);
    for (const QString &line : lines) {
        appendEscaped(out, line);
        out.append("\\par\r\n");
    }
    out.append("}\r\n");
    return out;
}

QString toPlainText(const QByteArray &document)
{
    // Whitespace is allowed before "{\rtf".
    if (!document.trimmed().startsWith("{\\rtf"))
        return cp1252::decode(document);
    return Reader(document).read();
}

} // namespace rtf
