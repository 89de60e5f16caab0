/*
 * Rules of the company screen that need no widget: a static table of its fields in tab order, each
 * tied by a pointer to member to a CompanyRecord field, plain value checks, and editedProfile,
 * which walks that same table to copy the screen's values into a blank record before clearing what
 * the rules drop.
 */
#include "masterdata/company_rules.h"

#include <array>

namespace company_rules {

namespace {

// Builds one table entry from UTF-16 literals, turning them into QString so the table can be
// written with u"" literals.
ProfileField field(const char16_t *control, const char16_t *label, int maxLength, bool upperCase,
                   QString CompanyRecord::*member)
{
    return {QString::fromUtf16(control), QString::fromUtf16(label), maxLength, upperCase, member};
}

// Names for the upperCase flag of each entry.
constexpr bool Upper = true;
constexpr bool AsTyped = false;

} // namespace

std::span<const ProfileField> profileFields()
{
    // Built once, on the first call; the returned span points into this static array, so it stays
    // valid for the program's life.
    static const std::array<ProfileField, 15> fields{
        field(u"CACCI1", u"Codice d'Accisa", 13, Upper, &CompanyRecord::ExciseCode),
        field(u"DENOM1", u"Denominazione", 100, AsTyped, &CompanyRecord::CompanyName),
        field(u"PARIVA", u"Partita I.V.A.", 11, Upper, &CompanyRecord::VatNumber),
        field(u"CODFIS", u"Codice Fiscale", 16, Upper, &CompanyRecord::TaxCode),
        field(u"INDIR1", u"Indirizzo", 65, AsTyped, &CompanyRecord::Address),
        field(u"NUMCI1", u"Numero civico", 11, AsTyped, &CompanyRecord::StreetNumber),
        field(u"C_A_P1", u"C.A.P.", 10, AsTyped, &CompanyRecord::PostCode),
        field(u"CITTA1", u"Città", 50, Upper, &CompanyRecord::City),
        field(u"CODUTE", u"Codice Utente", 4, Upper, &CompanyRecord::TelematicUserCode),
        field(u"UFFDO1", u"Ufficio Dogana", 8, Upper, &CompanyRecord::CustomsOfficeCode),
        field(u"SEZDOG", u"Sezione Dogana", 6, Upper, &CompanyRecord::CustomsSectionCode),
        field(u"CAUESO", u"Misuratore della produzione di birra: Contalitri / Energetico ? C/E", 1, Upper,
              &CompanyRecord::MeterType),
        field(u"TIPOIN",
              u"Imposta: A per arrotondare il calcolo dei litri come da art.35 comma 1 del TUA, oppure D per "
              u"lasciare i decimali dei litri prodotti A/D?",
              1, Upper, &CompanyRecord::LitreRounding),
        field(u"INDIR2", u"Nome utente", 20, Upper, &CompanyRecord::TelematicUserName),
        field(u"CITTA2", u"Password delle applicazioni", 20, AsTyped, &CompanyRecord::TelematicPassword),
    };
    return fields;
}

QString withCapitalInitial(const QString &text)
{
    // Example: "  via roma " becomes "Via roma"; only the first character changes, and text made
    // of blanks becomes empty.
    QString result = text.trimmed();
    if (!result.isEmpty())
        result[0] = result[0].toUpper();
    return result;
}

bool isAcceptableCompanyName(const QString &name)
{
    const QString shown = withCapitalInitial(name);
    // Empty or blank names are refused; since the first letter was just raised, a refusal here
    // means a first character that is not a digit and has no capital form, such as "-".
    if (shown.isEmpty())
        return false;
    const QChar first = shown.front();
    return (first >= u'0' && first <= u'9') || first.isUpper();
}

bool isValidMeterType(QStringView meterType)
{
    // Exact match, with no trimming or case folding: "c" or " C" is refused.
    return meterType == u"C" || meterType == u"E";
}

bool isValidLitreRounding(QStringView rounding)
{
    return rounding == u"A" || rounding == u"D";
}

QString userNameForTaxCode(const QString &taxCode)
{
    return taxCode + u"-001";
}

bool userNameNamesSite(const QString &userName)
{
    // "ABC-002" passes, while "ABC-010" and "ABC" do not.
    return userName.contains(u"-00");
}

QString sectionOfOffice(const QString &officeCode)
{
    // Example: "AB123456XY" gives "123456"; a shorter code gives whatever follows its first two
    // characters, down to empty.
    return officeCode.mid(2, 6);
}

CompanyRecord editedProfile(const CompanyRecord &fromScreen, const CompanyRecord &loaded)
{
    // Starting from blank makes every field missing from profileFields, apart from the three
    // copied below, stored blank.
    CompanyRecord edited = CompanyRecord::blank();
    for (const ProfileField &field : profileFields())
        edited.*field.field = fromScreen.*field.field;
    // A user name of blanks only counts as none and takes the password with it.
    if (edited.TelematicUserName.trimmed().isEmpty()) {
        edited.TelematicUserName.clear();
        edited.TelematicPassword.clear();
    }
    // Anything but exactly "E", empty included, drops the rounding rule.
    if (edited.MeterType != EnergyMeter)
        edited.LitreRounding.clear();
    edited.PasswordChangeDate = loaded.PasswordChangeDate;
    edited.PasswordPageAddress = loaded.PasswordPageAddress;
    edited.PasswordPageAddress2 = loaded.PasswordPageAddress2;
    return edited;
}

} // namespace company_rules
