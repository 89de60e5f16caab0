/*
 * Tests the plain company-profile rules behind the company-data screen: the field table, text
 * normalisation, code checks, and how an edited profile is built from the screen record and the
 * loaded one. WidthCollector walks a record's own field description to learn each text field's
 * declared width, so that the screen's length limits can be compared with the record layout.
 */
#include "masterdata/company_rules.h"
#include "recordstore/record_layout.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using namespace company_rules;

namespace {

// The width of each text field of the record, read from its own description.
struct WidthCollector {
    // Keyed by the address of each text member in the visited record, so a lookup works only on
    // that same record object.
    std::map<const QString *, int> widths;
    // Fields that are not text have no width to compare and are ignored.
    void int32(layout::FieldName, int, qint32 &) {}
    void real(layout::FieldName, int, double &) {}
    void date(layout::FieldName, int, double &) {}
    void text(layout::FieldName, int, int width, QString &value) { widths[&value] = width; }
};

} // namespace

TEST(CompanyRulesTest, EveryScreenFieldFitsItsProfileFieldAndTheTabOrderIsTheProfileOrder)
{
    CompanyRecord record;
    WidthCollector collector;
    CompanyRecord::visitFields(record, collector);

    QStringList controls;
    for (const ProfileField &field : profileFields()) {
        controls << field.control;
        // record.*field.field reaches the member of the record the collector visited, so its
        // address finds the recorded width. A missing entry means that the profile field names a
        // member the layout does not describe as text.
        const auto width = collector.widths.find(&(record.*field.field));
        ASSERT_NE(width, collector.widths.end()) << field.control.toStdString();
        // A screen limit above the stored width would let the screen accept text that the record
        // cannot hold.
        EXPECT_LE(field.maxLength, width->second) << field.control.toStdString();
    }
    // The screen's Tab order follows profileFields, and the company screen test relies on this.
    EXPECT_EQ(controls, (QStringList{u"CACCI1"_s, u"DENOM1"_s, u"PARIVA"_s, u"CODFIS"_s, u"INDIR1"_s, u"NUMCI1"_s,
                                     u"C_A_P1"_s, u"CITTA1"_s, u"CODUTE"_s, u"UFFDO1"_s, u"SEZDOG"_s, u"CAUESO"_s,
                                     u"TIPOIN"_s, u"INDIR2"_s, u"CITTA2"_s}));
}

TEST(CompanyRulesTest, NamesAndAddressesGetACapitalInitial)
{
    // Trims both ends and raises only the first character.
    EXPECT_EQ(withCapitalInitial(u"  via roma 3 "_s), u"Via roma 3"_s);
    EXPECT_EQ(withCapitalInitial(u""_s), u""_s);
    // A name passes only when its first non-blank character is a letter or a digit: a leading
    // hyphen or apostrophe fails, while an accented letter passes.
    const std::pair<QString, bool> names[] = {
        {u"birrificio velardo"_s, true}, {u"1 birra"_s, true}, {u"  àrte"_s, true},
        {u""_s, false},                  {u"   "_s, false},    {u"-birra"_s, false},
        {u"'o birrificio"_s, false},
    };
    for (const auto &[name, acceptable] : names)
        EXPECT_EQ(isAcceptableCompanyName(name), acceptable) << name.toStdString();
}

TEST(CompanyRulesTest, MeterTypeRoundingUserNameAndSection)
{
    // Only a single upper-case C or E, and a single A or D, are valid; lower case, blanks, empty
    // strings and longer strings all fail.
    EXPECT_TRUE(isValidMeterType(u"C"));
    EXPECT_TRUE(isValidMeterType(u"E"));
    for (const auto *wrong : {u"", u"c", u"X", u"CE"})
        EXPECT_FALSE(isValidMeterType(QStringView(wrong)));
    EXPECT_TRUE(isValidLitreRounding(u"A"));
    EXPECT_TRUE(isValidLitreRounding(u"D"));
    for (const auto *wrong : {u"", u"a", u"C", u" "})
        EXPECT_FALSE(isValidLitreRounding(QStringView(wrong)));

    EXPECT_EQ(userNameForTaxCode(u"RSSMRA80A01H501U"_s), u"RSSMRA80A01H501U-001"_s);
    // The user name must end in the three-digit suffix -001; -1 is not enough.
    EXPECT_TRUE(userNameNamesSite(u"01234567890-001"_s));
    EXPECT_FALSE(userNameNamesSite(u"01234567890"_s));
    EXPECT_FALSE(userNameNamesSite(u"01234567890-1"_s));

    // The section is the office code without its first two characters: ITBGU100 gives BGU100, and
    // IT alone gives an empty section.
    EXPECT_EQ(sectionOfOffice(u"ITBGU100"_s), u"BGU100"_s);
    EXPECT_EQ(sectionOfOffice(u"ITMI"_s), u"MI"_s);
    EXPECT_EQ(sectionOfOffice(u"IT"_s), u""_s);
}

TEST(CompanyRulesTest, TheEditedProfileKeepsThePasswordDateAndAddressAndNothingElseOfTheLoadedOne)
{
    CompanyRecord loaded = CompanyRecord::blank();
    loaded.PasswordChangeDate = u"01/03/2015"_s;
    loaded.PasswordPageAddress = u"https://example.test/a"_s;
    loaded.PasswordPageAddress2 = u"SC=1&ST=1"_s;
    loaded.Reserved23 = u"OLD"_s;
    loaded.CompanyName = u"Vecchio nome"_s;

    CompanyRecord screen = CompanyRecord::blank();
    screen.ExciseCode = u"IT00BGA00123Z"_s;
    screen.CompanyName = u"Birrificio"_s;
    screen.MeterType = u"E"_s;
    screen.LitreRounding = u"A"_s;
    screen.TelematicUserName = u"01234567890-001"_s;
    screen.TelematicPassword = u"segreta1"_s;
    screen.PasswordChangeDate = u"09/09/2099"_s; // not a screen field: ignored

    // Screen fields win, and the password change date and both page addresses come from loaded.
    // Other loaded fields, such as Reserved23 and the old name, are not carried over, and the
    // screen's own change date is ignored.
    const CompanyRecord edited = editedProfile(screen, loaded);
    EXPECT_EQ(edited.ExciseCode, u"IT00BGA00123Z"_s);
    EXPECT_EQ(edited.CompanyName, u"Birrificio"_s);
    EXPECT_EQ(edited.LitreRounding, u"A"_s);
    EXPECT_EQ(edited.TelematicPassword, u"segreta1"_s);
    EXPECT_EQ(edited.PasswordChangeDate, u"01/03/2015"_s);
    EXPECT_EQ(edited.PasswordPageAddress, u"https://example.test/a"_s);
    EXPECT_EQ(edited.PasswordPageAddress2, u"SC=1&ST=1"_s);
    EXPECT_EQ(edited.Reserved23.trimmed(), u""_s);

    // With meter C the rounding is cleared, and a blank user name is stored empty and takes the
    // password with it.
    screen.MeterType = u"C"_s;
    screen.TelematicUserName = u"   "_s;
    const CompanyRecord counter = editedProfile(screen, loaded);
    EXPECT_EQ(counter.LitreRounding, u""_s) << "a litre counter has no rounding rule";
    EXPECT_EQ(counter.TelematicUserName, u""_s);
    EXPECT_EQ(counter.TelematicPassword, u""_s) << "no user name, no password";
}
