/*
 * Builds a program's executable file name, adding ".exe" only on Windows.
 */
#include "shell/program_files.h"

QString executableFileName(const QString &baseName)
{
#ifdef Q_OS_WIN
    return baseName + u".exe";
#else
    return baseName;
#endif
}
