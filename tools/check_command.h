#pragma once

#include <QString>
#include <QTextStream>

// velardo-tool check FOLDER: one line for every damaged file or forgotten lock marker below
// the folder. Returns 1 when something was found, 0 when the folder is sound, 2 on bad use.
int runCheck(const QString &folder, QTextStream &out, QTextStream &err);
