/*
 * Loads and saves a configuration file that holds one TableRecord, trimming on load and padding on
 * save. Also gives the APPL.CFG and WEB.CFG paths in the general data folder.
 */
#include "recordstore/config_files.h"

#include "recordstore/record_file.h"

TableRecord loadConfig(const QString &path)
{
    const auto records = TypedRecordFile<TableRecord>(path).readIfPresent();
    return layout::trimmed(records.empty() ? TableRecord::blank() : records.front());
}

void saveConfig(const QString &path, TableRecord record)
{
    TypedRecordFile<TableRecord>(path).writeAll({layout::padded(record)});
}

void createBlankConfigIfMissing(const QString &path)
{
    const TypedRecordFile<TableRecord> file(path);
    // An existing file is left as it is, even when it holds no record.
    if (!file.exists())
        file.writeAll({TableRecord::blank()});
}

QString applConfigPath(const Folders &folders)
{
    return folders.generalDataFile(QStringLiteral("APPL.CFG"));
}

QString webConfigPath(const Folders &folders)
{
    return folders.generalDataFile(QStringLiteral("WEB.CFG"));
}
