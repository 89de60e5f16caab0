#pragma once

// The brewery's certified-mail (PEC) account: DATI_GEN/ACCOUNT_PEC.DAT, one TableRecord.
//
//   Text[0] SMTP server        Number[0] port choice: 0 = 25, 1 = 465, 2 = 587
//   Text[1] PEC address/user   Number[1] 1 = encrypted connection (SSL/TLS)
//   Text[2] password           Number[2] 1 = authentication
//   Text[3] recipients (",")   Number[3] 1 = also send a copy to the own address
//
// The password is stored protected (secret_box.h) and is clear in memory; a clear-text
// password from an older file is read as it is and protected at the next save.

#include "recordstore/folders.h"
#include "recordstore/secret_box.h"
#include "recordstore/table_record.h"

#include <QString>

#include <optional>
#include <string_view>

// The account's record as stored: a TableRecord whose third text holds the password.
struct PecAccountRecord : TableRecord {
    static constexpr int PasswordColumn = 2;

    static bool isSecretField(const layout::FieldName &name)
    {
        return std::string_view(name.base) == "Text" && name.index == PasswordColumn;
    }
};

struct PecAccount {
    // The radio group of the account screen, in the order of its buttons.
    enum class PortChoice { Port25 = 0, Port465 = 1, Port587 = 2 };

    // Passwords whose protected form fits the 250-character field.
    static constexpr int MaxPasswordLength = 172;

    QString server;     // trimmed
    QString address;    // sender address and SMTP user name
    QString password;   // clear text; the stored form when passwordUnreadable
    // The stored password is protected with a key that is missing or another one: it cannot be
    // used, and is written back unchanged when the account is saved as it is.
    bool passwordUnreadable = false;
    QString recipients; // comma-separated
    PortChoice portChoice = PortChoice::Port25;
    bool tls = false;
    bool authentication = false;
    bool copyToOwnAddress = false;

    // 25, 465 or 587.
    int port() const;

    static QString fileName() { return QStringLiteral("ACCOUNT_PEC.DAT"); }
    static QString filePath(const Folders &folders);

    // The account of the file's first record, trimmed, password revealed; nullopt when the
    // file is missing, cannot be read or holds no complete record. A port choice outside
    // 0..2 reads as port 25, like a fresh account screen.
    static std::optional<PecAccount> load(const Folders &folders);
    // Replaces ACCOUNT_PEC.DAT with this account as its only record (crash-safe; IoError).
    void save(const Folders &folders) const;

    static PecAccount fromRecord(const TableRecord &record, const SecretBox &box);
    // A blank record with the account's fields, texts padded, the password protected.
    // `replacedFile` is the file the record goes to (its old password does not count as one
    // that a new key would make unreadable).
    TableRecord toRecord(const SecretBox &box, const QString &replacedFile = {}) const;

    bool operator==(const PecAccount &) const = default;
};

// The fields of the account screen, for the checks below.
enum class PecAccountField { Server, Address, Password, Recipients };

// The account screen's checks, in its tab order: the server (trimmed) not empty, the
// address contains "@", the password not empty (and short enough to be stored protected),
// the recipients contain "@". The first field that fails, or nullopt when all pass.
std::optional<PecAccountField> firstInvalidPecAccountField(const PecAccount &account);

// True when the sending screen must open the account screen before sending: no readable
// account, or recipients without "@".
bool pecAccountNeedsSetup(const std::optional<PecAccount> &account);
