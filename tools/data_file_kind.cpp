/*
 * Classifies installation files by their upper-cased name or suffix. It maps each kind to a record
 * size and to the record type name used in messages; unrecognised files get Unknown, size 0 and
 * "unknown".
 */
#include "data_file_kind.h"

#include "movements/movement_record.h"
#include "recordstore/company_record.h"
#include "recordstore/table_record.h"

#include <QFileInfo>

DataFileKind dataFileKindOf(const QString &path)
{
    const QFileInfo info(path);
    const QString name = info.fileName().toUpper();
    const QString suffix = info.suffix().toUpper();
    // Exact names are tested before suffixes, and both sides are upper-case, so "protrete.dat"
    // counts as a movement file although DAT is not a listed suffix.
    if (name == u"UTENTE.001")
        return DataFileKind::Company;
    if (name == u"PROTRETE.DAT" || suffix == u"RGM" || suffix == u"DER" || suffix == u"MPR" || suffix == u"PRV")
        return DataFileKind::Movement;
    if (name == u"ACCOUNT_PEC.DAT")
        return DataFileKind::PecAccount;
    if (suffix == u"TAB" || suffix == u"STR" || suffix == u"CFG")
        return DataFileKind::Table;
    return DataFileKind::Unknown;
}

int recordSizeOf(DataFileKind kind)
{
    switch (kind) {
    case DataFileKind::Movement:
        return MovementRecord::Size;
    case DataFileKind::Table:
    case DataFileKind::PecAccount:
        return TableRecord::Size;
    case DataFileKind::Company:
        return CompanyRecord::Size;
    case DataFileKind::Unknown:
        break;
    }
    // Unknown falls through to 0; checkFile returns before it would use a size for Unknown.
    return 0;
}

QString kindName(DataFileKind kind)
{
    switch (kind) {
    case DataFileKind::Movement:
        return QStringLiteral("MovementRecord");
    case DataFileKind::Table:
    case DataFileKind::PecAccount:
        return QStringLiteral("TableRecord");
    case DataFileKind::Company:
        return QStringLiteral("CompanyRecord");
    case DataFileKind::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}
