#pragma once

// The check for a newer program version, run each time the main window becomes active.

#include <QString>

class Clock;
struct Folders;

// The published version file below an update site such as "https://host" or "https://host/".
QString publishedVersionUrl(const QString &updateSite);

struct VersionCheckTimeouts {
    int connectSeconds = 3;
    int totalSeconds = 5;
};

// The published version: downloads <updateSite>/aggiornamenti/VERS_VELARDO.DAT, saves it as
// TempFolder/VERS_VELARDO.DAT and reads the date from that file. Every failure (no network,
// time-out, HTTP error, unwritable or short file) is silent and gives 0.
double publishedVersion(const Folders &folders, const QString &updateSite, VersionCheckTimeouts timeouts = {});

// True when the published version date is strictly later than the installed one. The
// installed version file is created with today's date when missing (IoError when it cannot
// be created or read); the download fails silently and then nothing is newer.
bool newerVersionPublished(const Folders &folders, const QString &updateSite, const Clock &clock,
                           VersionCheckTimeouts timeouts = {});

// The updater program in the program folder: "VUZORADADIRUV.EXE" as shipped for Windows, or
// the same name without extension where that is what exists.
QString updaterProgramPath(const QString &programFolder);
