#pragma once

// Installation settings that are not data: host names, addresses and time-outs an
// administrator may need to change without a new program. They live in
// DATI_GEN/VELARDO.INI (INI format); every key has a built-in default, so the file is
// optional and a missing or empty value falls back to the default.
//
// Each accessor names its key and default in settings.cpp; add new ones there.

#include "recordstore/folders.h"

#include <QString>
#include <QStringList>

class Settings {
public:
    explicit Settings(const Folders &folders);

    static QString fileName() { return QStringLiteral("VELARDO.INI"); }
    const QString &filePath() const { return m_path; }

    // Host of the customs agency's telematic service, used in the default address of the
    // password-change page. Key "Telematico/Host".
    QString telematicHost() const;

    // The customs agency's file-transfer web service: the hosts of the real and the test
    // environment (a host, optionally ":port"), the path of the service on both, the target
    // namespace of its port type, an extra PEM file of trusted authorities (empty for none)
    // and the time-outs in seconds. Keys "WebService/HostReale", "WebService/HostProva",
    // "WebService/Percorso", "WebService/Namespace", "WebService/CaFile",
    // "WebService/TimeoutConnessione", "WebService/TimeoutRisposta".
    QString serviceRealHost() const;
    QString serviceTestHost() const;
    QString servicePath() const;
    QString serviceNamespace() const;
    QString serviceCaFile() const;
    int serviceConnectTimeoutSeconds() const;
    int serviceTotalTimeoutSeconds() const;

    // Update site, scheme included ("https://host"); the version file and the new program
    // are below its "/aggiornamenti/". Key "Aggiornamenti/Sito".
    QString updateSiteUrl() const;
    // The public key that signs the published program (Ed25519, the base64 line of its PEM
    // "PUBLIC KEY" form). The updater installs a program only when the signature published
    // beside it verifies with this key; empty (the default) installs nothing.
    // Key "Aggiornamenti/ChiavePubblica".
    QString updatePublicKey() const;
    // A PEM file of the authorities that verify the update site's certificate instead of the
    // system's; empty (the default) for the system's. Key "Aggiornamenti/CaFile".
    QString updateCaFile() const;
    // The maker, as the about box shows it: support e-mail address ("Info/Email"), web site
    // ("Info/Sito") and contact line ("Info/Contatti").
    QString supportEmailAddress() const;
    QString makerSiteUrl() const;
    QString makerContactLine() const;

    // A PEM file of extra certificate authorities trusted for the certified-mail server, on
    // top of the system's (a provider with a private CA, or a test server); empty for none.
    // Key "Pec/CaFile".
    QString pecCaFile() const;

    // The production register has two layouts made for one company each, recognised by its
    // full excise code: rows lower on the page ("RegistroProduzioni/AccisaImpaginazioneSpostata")
    // and the meter note on washing rows ("RegistroProduzioni/AccisaNotaLavaggio"). Empty by
    // default: no company gets either.
    QString shiftedRegisterExciseCode() const;
    QString washingNoteRegisterExciseCode() const;

    // The one company excise code whose productions round hectolitre-degrees to whole units,
    // as the provinces "VR", "GO", "BZ" and "PN" do; empty (the default) for none.
    // Key "Produzione/CodiceAccisaEttogradiInteri".
    QString wholeUnitExciseCode() const;

    // Excise codes (or parts of them) whose renunciation of telematic registers travels in
    // envelope "002" instead of "001": the company's excise code contains one of them.
    // Separated by ","; empty (the default) for none. Key "Telematico/AccisaBusta002".
    QStringList envelope002ExciseCodes() const;

private:
    QString text(const QString &key, const QString &fallback) const;
    int integer(const QString &key, int fallback) const;
    bool boolean(const QString &key, bool fallback) const;

    QString m_path;
};
