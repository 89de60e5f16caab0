#include "recordstore/lock_file.h"

#include "recordstore/io_error.h"
#include "recordstore/operator.h"

#include <QDir>
#include <QFile>

namespace {

QString waitingMessage(const QString &dataFile)
{
    return u"ATTENDERE! IL FILE: " + QDir::toNativeSeparators(dataFile)
        + u" E` APERTO DA UN ALTRO UTENTE \r\r PREMI OK PER RIPROVARE ";
}

QString takeOverQuestion(const QString &dataFile)
{
    return u"ATTENZIONE! ACCERTARSI CHE IL FILE: " + QDir::toNativeSeparators(dataFile)
        + u" NON SIA APERTO DA UN ALTRO UTENTE\r\r PREMI \"YES\" SE NESSUN UTENTE STA UTILIZZANDO IL FILE";
}

// Creates the marker only if nobody else has: two workstations testing at the same instant
// cannot both get it.
bool createExclusively(const QString &marker)
{
    // The holder may release the marker between a failed creation and the look that follows:
    // that is a free marker to try again, not an error.
    constexpr int Attempts = 3;
    QString reason;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        QFile file(marker);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (QFile::exists(marker))
            return false;
        reason = file.errorString();
    }
    throw IoError(u"Impossibile creare " + QDir::toNativeSeparators(marker) + u": " + reason);
}

void takeOver(const QString &marker)
{
    QFile file(marker);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw IoError(u"Impossibile creare " + QDir::toNativeSeparators(marker) + u": " + file.errorString());
}

} // namespace

LockFile::LockFile(const QString &dataFile, Operator &op) : m_marker(markerPath(dataFile))
{
    int attempts = 0;
    while (!createExclusively(m_marker)) {
        ++attempts;
        op.info(waitingMessage(dataFile));
        if (attempts > PlainWaits && op.question(takeOverQuestion(dataFile))) {
            takeOver(m_marker);
            return;
        }
    }
}

LockFile::~LockFile()
{
    // Removing works whether or not the marker is still there (another workstation may have
    // taken it over); a destructor must not throw, so a marker that cannot be removed stays
    // and the take-over question deals with it.
    QFile::remove(m_marker);
}
