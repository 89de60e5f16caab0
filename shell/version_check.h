#pragma once

// The check for a newer program version, run each time the main window becomes active.

#include "shell/http_get.h"

#include <QString>

class Clock;
struct Folders;

// A published file below an update site such as "https://host" or "https://host/":
// <site>/aggiornamenti/<name>.
QString publishedFileUrl(const QString &updateSite, const QString &name);
// The published version file.
QString publishedVersionUrl(const QString &updateSite);

// The check's transfers use `http`: short time-outs by default, and the authorities of the
// update site when a CA file is set.
//
// The published version: downloads <updateSite>/aggiornamenti/VERS_VELARDO.DAT, saves it as
// TempFolder/VERS_VELARDO.DAT and reads the date from that file. Every failure (no network,
// time-out, HTTP error, unwritable or short file) is silent and gives 0.
double publishedVersion(const Folders &folders, const QString &updateSite, const HttpGetOptions &http = {});

// True when the published version date is strictly later than the installed one. The
// installed version file is created with today's date when missing (IoError when it cannot
// be created or read); the download fails silently and then nothing is newer.
bool newerVersionPublished(const Folders &folders, const QString &updateSite, const Clock &clock,
                           const HttpGetOptions &http = {});

// The updater next to the main program: "VUZORADADIRUV.exe" on Windows, "VUZORADADIRUV"
// elsewhere, in `programDirectory` (the folder VELARDO's own executable is in).
QString updaterProgramPath(const QString &programDirectory);
