#pragma once

// The rules of the company data screen that need no widget: what each field accepts, the
// texts the operator is shown, and how the record to store is assembled from the screen's
// values and the record that was loaded.

#include "recordstore/company_record.h"

#include <QString>
#include <QStringView>

#include <span>

namespace company_rules {

// A field of the company data screen, in tab order: its control, its label, how many
// characters it takes, whether it is forced to upper case, and the profile field it edits.
struct ProfileField {
    QString control;
    QString label;
    int maxLength;
    bool upperCase;
    QString CompanyRecord::*field;
};
std::span<const ProfileField> profileFields();

inline const QString ExciseCodeWrong = QStringLiteral("ATTENZIONE CODICE D'ACCISA ERRATO");
inline const QString NameMissing = QStringLiteral("DIGITARE ALMENO UN CARATTERE");
inline const QString VatNumberWrong = QStringLiteral("ATTENZIONE PARTITA I.V.A. ERRATA");
inline const QString TaxCodeWrong = QStringLiteral("ATTENZIONE CODICE FISCALE ERRATO");
inline const QString OfficeUnknown = QStringLiteral("CODICE NON VALIDO");
inline const QString MeterTypeWrong = QStringLiteral("DIGITA: C per Contalitri, E per misuratore Energetico");
inline const QString RoundingWrong = QStringLiteral("DIGITA: A per arrotondare, D per lasciare i decimali");
inline const QString UserNameWithoutSite =
    QStringLiteral("Il nome utente deve riportare anche il numero della sede (-001)");

inline const QString LitreCounter = QStringLiteral("C");
inline const QString EnergyMeter = QStringLiteral("E");

// Trimmed, with its first character in upper case (addresses, city, company name).
QString withCapitalInitial(const QString &text);
// The company name is acceptable when, after withCapitalInitial, it begins with a digit or a
// capital letter.
bool isAcceptableCompanyName(const QString &name);

bool isValidMeterType(QStringView meterType);    // "C" or "E"
bool isValidLitreRounding(QStringView rounding); // "A" or "D"

// The customs user name of a company whose tax code is `taxCode`: the code and "-001".
QString userNameForTaxCode(const QString &taxCode);
// A user name names the company's site: it contains "-00".
bool userNameNamesSite(const QString &userName);

// The customs section of an office: characters 3 to 8 of its code.
QString sectionOfOffice(const QString &officeCode);

// The record to store: `fromScreen` holds what the screen shows; everything the screen does
// not show is blank, except the date of the last password change and the password-change page
// address, which are kept from the loaded record. A record without a user name has no
// password either, and a litre counter has no rounding rule.
CompanyRecord editedProfile(const CompanyRecord &fromScreen, const CompanyRecord &loaded);

} // namespace company_rules
