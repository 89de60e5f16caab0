#pragma once

#include <QString>

// Which record layout a data file of an installation uses, judged by its name.
enum class DataFileKind { Unknown, Movement, Table, PecAccount, Company };

DataFileKind dataFileKindOf(const QString &path);
int recordSizeOf(DataFileKind kind);
QString kindName(DataFileKind kind);
