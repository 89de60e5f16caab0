/*
 * Prints each record of a data file as one JSON object per line. runDump checks that the file
 * exists and is readable, then picks the record type from the file kind. dumpRecords reads the
 * file through TypedRecordFile and walks each record's fields with a JsonDumper, which appends
 * them to a JsonLine in layout order. A missing or unreadable file returns 1, and a file of
 * unknown kind returns 2.
 */
#include "dump_command.h"

#include "data_file_kind.h"
#include "json_line.h"

#include "movements/movement_record.h"
#include "pec/pec_account.h"
#include "recordstore/company_record.h"
#include "recordstore/dates.h"
#include "recordstore/record_file.h"
#include "recordstore/secret_box.h"
#include "recordstore/table_record.h"

#include <QFileInfo>


namespace {

// Turns one record into a JSON line: texts trimmed, each date also written DD/MM/YYYY. A field
// the record's layout declares a password, and any text in the protected form of a password,
// is masked whatever it contains.
template <class R>
class JsonDumper {
public:
    void int32(layout::FieldName name, int, qint32 value) { m_line.addInteger(name.toString(), value); }
    void real(layout::FieldName name, int, double value) { m_line.addReal(name.toString(), value); }
    void date(layout::FieldName name, int, double value)
    {
        const QString key = name.toString();
        m_line.addReal(key, value);
        // A date keeps its stored number under the field name and adds the formatted text under
        // the same name with Text appended, so both forms sit side by side.
        m_line.addString(key + u"Text", dates::format(value));
    }
    void text(layout::FieldName name, int, int, const QString &value)
    {
        const QString trimmed = value.trimmed();
        // An empty text is never masked, so a blank password still shows as an empty string rather
        // than as ***.
        const bool secret = !trimmed.isEmpty() && (layout::isSecretField<R>(name) || SecretBox::isProtected(trimmed));
        m_line.addString(name.toString(), secret ? QStringLiteral("***") : trimmed);
    }

    QString line() const { return m_line.toString(); }

private:
    JsonLine m_line;
};

template <class R>
void dumpRecords(const QString &path, QTextStream &out)
{
    for (const R &record : TypedRecordFile<R>(path).readIfPresent()) {
        JsonDumper<R> dumper;
        R::visitFields(record, dumper);
        out << dumper.line() << '\n';
    }
}

} // namespace

int runDump(const QString &path, QTextStream &out, QTextStream &err)
{
    const QFileInfo info(path);
    if (!info.isFile()) {
        err << "velardo-tool: " << path << ": no such file\n";
        return 1;
    }
    if (!info.isReadable()) {
        err << "velardo-tool: " << path << ": cannot be read\n";
        return 1;
    }
    // The kind comes from dataFileKindOf on the path; each known kind returns 0 after dumping, and
    // Unknown falls through to the error below.
    switch (dataFileKindOf(path)) {
    case DataFileKind::Movement:
        dumpRecords<MovementRecord>(path, out);
        return 0;
    case DataFileKind::Company:
        dumpRecords<CompanyRecord>(path, out);
        return 0;
    case DataFileKind::PecAccount:
        dumpRecords<PecAccountRecord>(path, out);
        return 0;
    case DataFileKind::Table:
        dumpRecords<TableRecord>(path, out);
        return 0;
    case DataFileKind::Unknown:
        break;
    }
    err << "velardo-tool: " << path
        << ": not a data file VELARDO knows (RGM, DER, MPR, PRV, PROTRETE.DAT, TAB, STR, CFG, ACCOUNT_PEC.DAT, UTENTE.001)\n";
    return 2;
}
