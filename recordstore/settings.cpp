/*
 * Reads installation settings from an INI file in the general data folder, where each accessor
 * names its key and its built-in default. Every read opens the file again through QSettings, so a
 * changed value shows on the next call. The helper text trims the value and falls back on empty,
 * and integer and boolean are built on text.
 */
#include "recordstore/settings.h"

#include <QSettings>

// Only the path is kept; the file is neither opened nor required here.
Settings::Settings(const Folders &folders) : m_path(folders.generalDataFile(fileName())) {}

QString Settings::telematicHost() const
{
    return text(QStringLiteral("Telematico/Host"), QStringLiteral("telematico.agenziadogane.it"));
}

QString Settings::serviceRealHost() const
{
    return text(QStringLiteral("WebService/HostReale"), QStringLiteral("telematico.agenziadogane.it"));
}

QString Settings::serviceTestHost() const
{
    return text(QStringLiteral("WebService/HostProva"), QStringLiteral("telematicoprova.agenziadogane.it"));
}

QString Settings::servicePath() const
{
    return text(QStringLiteral("WebService/Percorso"),
                QStringLiteral("/TelematicoFtpEjbHttpRouter/TelematicoFtpWsBindingImplService"));
}

QString Settings::serviceNamespace() const
{
    return text(QStringLiteral("WebService/Namespace"), QStringLiteral("http://telematicoftp.dogane.finanze.it"));
}

QString Settings::serviceCaFile() const
{
    return text(QStringLiteral("WebService/CaFile"), QString());
}

int Settings::serviceConnectTimeoutSeconds() const
{
    // A zero or negative value becomes 1 second, and a non-numeric or empty one falls back to 30.
    return qMax(1, integer(QStringLiteral("WebService/TimeoutConnessione"), 30));
}

int Settings::serviceTotalTimeoutSeconds() const
{
    // Same rule: at least 1 second, and 300 when the value is missing or not a number.
    return qMax(1, integer(QStringLiteral("WebService/TimeoutRisposta"), 300));
}

QString Settings::updateSiteUrl() const
{
    return text(QStringLiteral("Aggiornamenti/Sito"), QStringLiteral("https://www.velardo.it"));
}

QString Settings::updatePublicKey() const
{
    return text(QStringLiteral("Aggiornamenti/ChiavePubblica"), QString());
}

QString Settings::updateCaFile() const
{
    return text(QStringLiteral("Aggiornamenti/CaFile"), QString());
}

QString Settings::supportEmailAddress() const
{
    return text(QStringLiteral("Info/Email"), QStringLiteral("assistenza@velardo.it"));
}

QString Settings::makerSiteUrl() const
{
    return text(QStringLiteral("Info/Sito"), QStringLiteral("https://www.velardo.it"));
}

QString Settings::makerContactLine() const
{
    return text(QStringLiteral("Info/Contatti"), QStringLiteral("VELARDO - assistenza software per microbirrifici"));
}

QString Settings::pecCaFile() const
{
    return text(QStringLiteral("Pec/CaFile"), QString());
}

QString Settings::wholeUnitExciseCode() const
{
    return text(QStringLiteral("Produzione/CodiceAccisaEttogradiInteri"), QString());
}

QString Settings::shiftedRegisterExciseCode() const
{
    return text(QStringLiteral("RegistroProduzioni/AccisaImpaginazioneSpostata"), QString());
}

QString Settings::washingNoteRegisterExciseCode() const
{
    return text(QStringLiteral("RegistroProduzioni/AccisaNotaLavaggio"), QString());
}

QStringList Settings::envelope002ExciseCodes() const
{
    // Written by hand as "A, B": the INI reader hands a comma-separated value over as a list.
    const QSettings ini(m_path, QSettings::IniFormat);
    const QVariant value = ini.value(QStringLiteral("Telematico/AccisaBusta002"));
    // QSettings returns an unquoted comma-separated value as a QStringList and a single value as a
    // QString. Both become trimmed, non-empty codes; for example "A, ,B" gives A and B.
    const QStringList parts = value.metaType().id() == QMetaType::QStringList ? value.toStringList()
                                                                               : value.toString().split(u',');
    QStringList codes;
    for (const QString &code : parts) {
        if (!code.trimmed().isEmpty())
            codes << code.trimmed();
    }
    return codes;
}

QString Settings::text(const QString &key, const QString &fallback) const
{
    const QSettings ini(m_path, QSettings::IniFormat);
    // A key present with only spaces counts as missing.
    const QString value = ini.value(key).toString().trimmed();
    return value.isEmpty() ? fallback : value;
}

int Settings::integer(const QString &key, int fallback) const
{
    bool ok = false;
    // Reading through text ignores surrounding spaces; an empty or non-numeric value leaves ok
    // false and yields the fallback.
    const int value = text(key, QString()).toInt(&ok);
    return ok ? value : fallback;
}

bool Settings::boolean(const QString &key, bool fallback) const
{
    // Matching ignores case after trimming, and "si" also counts as true; any unlisted value,
    // empty included, yields the fallback.
    const QString value = text(key, QString()).toLower();
    if (value == u"true" || value == u"1" || value == u"yes" || value == u"si")
        return true;
    if (value == u"false" || value == u"0" || value == u"no")
        return false;
    return fallback;
}
