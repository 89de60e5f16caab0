#pragma once

// What VUZORADADIRUV does when the operator confirms: download the published program, version
// file and change description from the update site and put them in place of the installed
// ones, in that order, stopping at the first failure.
//
// Each file is downloaded whole into memory and then replaces the old one through a temporary
// file in the same folder, so a failed or cut-short download never leaves a half-written file.
// The program is installed only when its detached signature, published beside it as
// "<program>.sig", verifies against the public key of the settings; otherwise the old program
// stays and the sequence stops there.

#include "shell/http_get.h"

#include <QString>

class Operator;
class Settings;

// Where the downloaded files go.
struct UpdateTargets {
    QString program;     // the main program, next to the updater
    QString version;     // <working folder>/DATI_GEN/VERS_VELARDO.DAT
    QString description; // <working folder>/AGGIORNAMENTI_VELARDO.doc

    // The main program of this platform in `programDirectory`; the version file and the
    // description in `workingFolder`.
    static UpdateTargets at(const QString &programDirectory, const QString &workingFolder);
};

// Where the published files come from.
struct UpdateSource {
    QString site;      // "https://host": the files are below its "/aggiornamenti/"
    QString publicKey; // the key the program's signature must verify with (settings)
    // Generous time-outs: the program is large and the operator waits for it.
    HttpGetOptions http{.connectTimeoutSeconds = 15, .totalTimeoutSeconds = 600};

    // The site, its certificate authorities and the public key of the installation's settings
    // (DATI_GEN/VELARDO.INI), the same that VELARDO's version check reads.
    static UpdateSource fromSettings(const Settings &settings);
};

struct UpdateOutcome {
    bool completed = false;
    // Why the sequence stopped, without control characters; empty when completed.
    QString error;
    // The description downloaded is not empty: it is worth opening.
    bool descriptionHasContent = false;
};

// The text of an error as the operator sees it: every character whose code is 13 or lower
// (carriage returns, line feeds, tabs and the other control characters) dropped.
QString withoutControlCharacters(const QString &text);

// Empties the description, then downloads and installs the program, the version file and the
// description. Files installed before a failure stay installed.
UpdateOutcome DownloadUpdate(const UpdateSource &source, const UpdateTargets &targets);

// The closing messages: "ERRORE: " + the error and "Vuzoradadiruv non riuscito" after a
// failure, the completion message otherwise.
void ReportUpdateOutcome(const UpdateOutcome &outcome, Operator &op);
