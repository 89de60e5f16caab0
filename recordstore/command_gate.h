#pragma once

// The check that runs before most commands: reloads the company profile and the two
// configuration files into memory, keeps the password-change page address set, warns of
// the telematic password's expiry and refuses the command while the company data, the
// signing folders or the web addresses are missing. Also the naming of flow files inside
// the signing folders and the clean-up of those folders.

#include "recordstore/company_record.h"
#include "recordstore/folders.h"
#include "recordstore/table_record.h"

#include <QDate>
#include <QString>

class Clock;
class Operator;
class Settings;

struct GateState {
    CompanyRecord CurrentCompany; // trimmed, password clear
    TableRecord ApplConfig;       // trimmed APPL.CFG
    TableRecord WebConfig;        // trimmed WEB.CFG
    int PasswordWarningCount = 0; // expiry warnings shown in this run (at most 3)
};

inline constexpr int MaxPasswordWarnings = 3;

// True lets the command continue. Every missing piece is reported, not only the first.
bool RunCommandGate(const Folders &folders, const Settings &settings, const Clock &clock, Operator &op,
                    GateState &state);

// MM + DD + ".C" + the number with at least two digits: "0315.C02".
QString FlowFileSuffix(double flowDate, int number);

// 1 + the largest progressive number among the files of `signedFolder` named
// userCode + MM + DD + ".C<number>..." (case ignored, as on Windows); 1 when there is none.
int NextFlowNumber(const QString &signedFolder, const QString &userCode, const QDate &flowDate);

struct CleanResult {
    int toSign = 0;      // files deleted from the DAFIRMARE folder
    int signedFiles = 0; // files deleted from the FIRMATI folder
};
// Deletes the files whose names begin with the user code from the FIRMATI folder, then
// from the DAFIRMARE folder, and shows "Cancellati: ..." with the counts. Deletes nothing
// unless the user code sorts after "0000" and both folders are set and are not a
// filesystem root. A file that cannot be deleted throws IoError (no summary shown).
CleanResult CleanSignatureFolders(const GateState &state, Operator &op);
