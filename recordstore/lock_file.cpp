#include "recordstore/lock_file.h"

#include "recordstore/file_system.h"
#include "recordstore/io_error.h"
#include "recordstore/operator.h"

#include <QDir>
#include <QFile>

namespace {

// How often a create that failed while the marker vanished is tried again before the failure
// counts as an error: enough for a few workstations releasing in turn.
constexpr int VanishedMarkerRetries = 20;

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

enum class Attempt { Taken, HeldByAnother };

// Creates the marker only if nobody else has: two workstations testing at the same instant
// cannot both get it. A create that failed while the marker is gone by the time we look met a
// lock being released: it is simply tried again. Only a create that keeps failing with no
// marker in the way (folder missing, no permission) is an error.
Attempt createExclusively(FileSystem &fs, const QString &marker)
{
    for (int tries = 0;; ++tries) {
        OsError error;
        if (auto file = fs.createNew(marker, error)) {
            if (const auto closeError = file->close()) {
                fs.remove(marker);
                throw IoError(u"Impossibile creare " + QDir::toNativeSeparators(marker) + u": " + closeError->text);
            }
            return Attempt::Taken;
        }
        if (fs.exists(marker))
            return Attempt::HeldByAnother;
        if (tries >= VanishedMarkerRetries)
            throw IoError(u"Impossibile creare " + QDir::toNativeSeparators(marker) + u": " + error.text);
    }
}

void takeOver(const QString &marker)
{
    QFile file(marker);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw IoError(u"Impossibile creare " + QDir::toNativeSeparators(marker) + u": " + file.errorString());
}

} // namespace

LockFile::LockFile(const QString &dataFile, Operator &op, FileSystem &fs) : m_marker(markerPath(dataFile))
{
    int attempts = 0;
    while (createExclusively(fs, m_marker) == Attempt::HeldByAnother) {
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
