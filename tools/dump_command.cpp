#include "dump_command.h"

#include "data_file_kind.h"
#include "json_line.h"

#include "movements/movement_record.h"
#include "recordstore/company_record.h"
#include "recordstore/dates.h"
#include "recordstore/record_file.h"
#include "recordstore/table_record.h"

#include <QFileInfo>

#include <set>

namespace {

// Turns one record into a JSON line: texts trimmed, each date also written DD/MM/YYYY, and
// the fields that hold passwords masked whatever they contain.
class JsonDumper {
public:
    explicit JsonDumper(std::set<QString> secretFields) : m_secrets(std::move(secretFields)) {}

    void int32(layout::FieldName name, int, qint32 value) { m_line.addInteger(name.toString(), value); }
    void real(layout::FieldName name, int, double value) { m_line.addReal(name.toString(), value); }
    void date(layout::FieldName name, int, double value)
    {
        const QString key = name.toString();
        m_line.addReal(key, value);
        m_line.addString(key + u"Text", dates::format(value));
    }
    void text(layout::FieldName name, int, int, const QString &value)
    {
        const QString key = name.toString();
        const bool secret = m_secrets.count(key) > 0 && !value.trimmed().isEmpty();
        m_line.addString(key, secret ? QStringLiteral("***") : value.trimmed());
    }

    QString line() const { return m_line.toString(); }

private:
    std::set<QString> m_secrets;
    JsonLine m_line;
};

template <class R>
void dumpRecords(const QString &path, const std::set<QString> &secrets, QTextStream &out)
{
    for (const R &record : TypedRecordFile<R>(path).readIfPresent()) {
        JsonDumper dumper(secrets);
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
    switch (dataFileKindOf(path)) {
    case DataFileKind::Movement:
        dumpRecords<MovementRecord>(path, {}, out);
        return 0;
    case DataFileKind::Company:
        dumpRecords<CompanyRecord>(path, {QStringLiteral("TelematicPassword")}, out);
        return 0;
    case DataFileKind::Table: {
        // The mail account keeps its password in the third text column.
        std::set<QString> secrets;
        if (info.fileName().toUpper() == u"ACCOUNT_PEC.DAT")
            secrets.insert(QStringLiteral("Text[2]"));
        dumpRecords<TableRecord>(path, secrets, out);
        return 0;
    }
    case DataFileKind::Unknown:
        break;
    }
    err << "velardo-tool: " << path
        << ": not a data file VELARDO knows (RGM, DER, MPR, PRV, PROTRETE.DAT, TAB, STR, CFG, ACCOUNT_PEC.DAT, UTENTE.001)\n";
    return 2;
}
