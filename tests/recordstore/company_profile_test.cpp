/*
 * Tests that the company profile is stored as one fixed 608-byte record and that the telematic
 * password is kept only in protected form. Each field is a length byte followed by space-padded
 * text, and the tests check these bytes directly. The SecretBox tests cover how a value is
 * protected and revealed, how the key file is created and reused, and how a missing, changed or
 * wrong key is reported. A missing key must never wipe a stored password. The same file also
 * checks the password-page address split, the password-age count and the saving of the
 * configuration files.
 */
#include "byte_probe.h"
#include "recordstore/company_profile.h"
#include "recordstore/config_files.h"
#include "recordstore/record_file.h"
#include "recordstore/secret_box.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Starts from a trimmed blank record, so any field left unset is empty rather than space-filled.
// The fields left empty show up as "" in the offset table below.
CompanyRecord sampleCompany()
{
    CompanyRecord r = layout::trimmed(CompanyRecord::blank());
    r.ExciseCode = u"IT00MIA00001X"_s;
    r.CompanyName = u"Birrificio Velardo S.r.l."_s;
    r.PasswordPageAddress = u"https://example.test/cambio"_s;
    r.VatNumber = u"01234567897"_s;
    r.TaxCode = u"01234567897"_s;
    r.Address = u"Via del Luppolo"_s;
    r.TelematicUserName = u"ABCDEF-001"_s;
    r.StreetNumber = u"12/B"_s;
    r.PostCode = u"20100"_s;
    r.PasswordChangeDate = u"01/02/2024"_s;
    r.City = u"MILANO"_s;
    r.TelematicPassword = u"Segreta!2024"_s;
    r.TelematicUserCode = u"ABCD"_s;
    r.CustomsOfficeCode = u"MI1"_s;
    r.CustomsSectionCode = u"SOT1"_s;
    r.PasswordPageAddress2 = u""_s;
    r.MeterType = u"E"_s;
    r.LitreRounding = u"A"_s;
    return r;
}

// Each test gets its own temporary program folder. The members must stay in this order, because
// folders and profilePath are built from the members declared above them.
class CompanyProfileTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    const Folders &folders = folder.folders();
    QString profilePath = companyProfilePath(folders);

    QByteArray profileBytes() const { return TempProgramFolder::readBytes(profilePath); }
    QString storedPassword() const
    {
        // Offset 502 is the length byte of the 50-wide password field, so its text occupies bytes
        // 503 to 552.
        return QString::fromLatin1(textBytesAt(profileBytes(), 502, 50)).trimmed();
    }
};

} // namespace

TEST_F(CompanyProfileTest, SavedProfileHoldsEveryFieldAtItsOffset)
{
    saveCompanyProfile(folders, sampleCompany());
    const QByteArray bytes = profileBytes();
    // 608 is the size of exactly one record.
    ASSERT_EQ(bytes.size(), 608);

    struct Field {
        int offset;
        int width;
        QByteArray text;
    };
    // Each field takes width+1 bytes. For example, the field at 4 has its length byte there and 18
    // text bytes from 5 to 22, so the next field starts at 23. The last field starts at 603 and
    // ends at 604, which leaves 605 to 607 for the trailing zeros checked below. The gap from 502
    // to 552 is the password, which is checked separately.
    const Field fields[] = {
        {4, 18, "IT00MIA00001X"}, {23, 18, ""},        {42, 100, "Birrificio Velardo S.r.l."},
        {143, 100, "https://example.test/cambio"},    {244, 11, "01234567897"},
        {256, 16, "01234567897"}, {273, 65, "Via del Luppolo"}, {339, 65, "ABCDEF-001"},
        {405, 11, "12/B"},        {417, 11, ""},       {429, 10, "20100"},
        {440, 10, "01/02/2024"},  {451, 50, "MILANO"}, {553, 4, "ABCD"},
        {558, 8, "MI1"},          {567, 8, ""},        {576, 6, "SOT1"},
        {583, 17, ""},            {601, 1, "E"},       {603, 1, "A"},
    };
    for (const Field &f : fields) {
        EXPECT_EQ(lengthByteAt(bytes, f.offset), f.width) << f.offset;
        EXPECT_EQ(textBytesAt(bytes, f.offset, f.width), paddedBytes(f.text, f.width)) << f.offset;
    }
    // The leading four-byte integer of a saved profile is 0.
    EXPECT_EQ(int32At(bytes, 0), 0);
    EXPECT_EQ(bytes.mid(605, 3), QByteArray(3, '\0'));
    // The password field holds the protected form, never the password.
    EXPECT_EQ(lengthByteAt(bytes, 502), 50);
    EXPECT_TRUE(storedPassword().startsWith(SecretBox::marker()));
    EXPECT_FALSE(bytes.contains("Segreta"));
}

TEST_F(CompanyProfileTest, ProfileRoundTripsWithThePasswordClearInMemory)
{
    const CompanyRecord saved = sampleCompany();
    saveCompanyProfile(folders, saved);
    const CompanyRecord loaded = loadCompanyProfile(folders);
    // Comparing the serialized bytes checks every field at once, including the padding.
    EXPECT_EQ(layout::toBytes(loaded), layout::toBytes(saved));
    EXPECT_EQ(loaded.TelematicPassword, u"Segreta!2024");
    EXPECT_EQ(loaded.CompanyName, u"Birrificio Velardo S.r.l."); // trimmed

    // Saving again replaces the file with one record.
    saveCompanyProfile(folders, loaded);
    EXPECT_EQ(profileBytes().size(), 608);
    EXPECT_EQ(loadCompanyProfile(folders).TelematicPassword, u"Segreta!2024");
}

TEST_F(CompanyProfileTest, ClearTextPasswordOfAnOlderFileIsReadAndProtectedAtTheNextSave)
{
    CompanyRecord old = sampleCompany();
    old.TelematicPassword = u"Vecchia1"_s;
    // Two padded records holding a clear password stand in for an older file. The load reads the
    // first record, and the save must shrink the file to a single protected record.
    TypedRecordFile<CompanyRecord>(profilePath).writeAll({layout::padded(old), layout::padded(old)});

    CompanyRecord loaded = loadCompanyProfile(folders);
    EXPECT_EQ(loaded.TelematicPassword, u"Vecchia1");
    saveCompanyProfile(folders, loaded);
    EXPECT_EQ(profileBytes().size(), 608);
    EXPECT_TRUE(SecretBox::isProtected(storedPassword()));
    EXPECT_EQ(loadCompanyProfile(folders).TelematicPassword, u"Vecchia1");
}

TEST_F(CompanyProfileTest, MissingOrEmptyProfileLoadsBlank)
{
    EXPECT_EQ(layout::toBytes(loadCompanyProfile(folders)), layout::toBytes(CompanyRecord::blank()));
    // 300 bytes is less than one 608-byte record, so the load falls back to blank fields.
    TempProgramFolder::writeBytes(profilePath, QByteArray(300, 'x')); // shorter than a record
    const CompanyRecord loaded = loadCompanyProfile(folders);
    EXPECT_TRUE(loaded.CompanyName.isEmpty());
    EXPECT_TRUE(loaded.MeterType.isEmpty());
}

TEST_F(CompanyProfileTest, BlankProfileIsCreatedOnlyWhenMissing)
{
    createBlankProfileIfMissing(folders);
    QByteArray expected = layout::toBytes(CompanyRecord::blank());
    EXPECT_EQ(profileBytes(), expected);
    // Byte 4 is the length byte of the first field, 18, followed by 18 spaces. A blank record is
    // padded with spaces, not zeros.
    EXPECT_EQ(profileBytes().mid(4, 19), QByteArray(1, char(18)) + QByteArray(18, ' '));

    saveCompanyProfile(folders, sampleCompany());
    const QByteArray saved = profileBytes();
    createBlankProfileIfMissing(folders);
    EXPECT_EQ(profileBytes(), saved);
}

TEST_F(CompanyProfileTest, DefaultPasswordPageSplitsAfterUC)
{
    const Settings settings(folders);
    const QString address = defaultPasswordPageAddress(settings);
    EXPECT_EQ(address, u"https://telematico.agenziadogane.it/TelematicoFunzioniDiAccessoWEB/"
                       u"FunzioniDiAccessoAutServlet?UC=1&SC=1&ST=1");
    CompanyRecord record = CompanyRecord::blank();
    setPasswordPageAddress(record, address);
    // The first field always takes exactly 100 characters. For this address, character 100 falls
    // just after "UC=1&", and the remaining 9 characters go into the second field.
    EXPECT_EQ(record.PasswordPageAddress.size(), 100);
    EXPECT_TRUE(record.PasswordPageAddress.endsWith(u"?UC=1&"));
    EXPECT_EQ(record.PasswordPageAddress2, u"SC=1&ST=1");
    EXPECT_EQ(passwordPageAddress(layout::padded(record)), address);

    // The host comes from the settings file.
    QFile ini(settings.filePath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[Telematico]\nHost=prova.example\n");
    ini.close();
    EXPECT_TRUE(defaultPasswordPageAddress(settings).startsWith(u"https://prova.example/Telematico"));
}

TEST_F(CompanyProfileTest, PasswordPageAddressKeepsUpTo117Characters)
{
    // 8 + 109 = 117 characters, which is the 100 of the first field plus the 17 of the second. The
    // 100-character address fills the first field exactly, and the short one uses only the first
    // field.
    const QString address117 = u"https://"_s + QString(109, u'a');
    for (const QString &address : {u"http://short"_s, QString(u"https://"_s + QString(92, u'b')), address117}) {
        CompanyRecord record = CompanyRecord::blank();
        setPasswordPageAddress(record, address);
        saveCompanyProfile(folders, record);
        EXPECT_EQ(passwordPageAddress(loadCompanyProfile(folders)), address);
    }
    CompanyRecord record = CompanyRecord::blank();
    // Characters beyond 117 are dropped, so the 3 extra ones are lost.
    setPasswordPageAddress(record, address117 + u"XYZ");
    EXPECT_EQ(passwordPageAddress(record), address117);
}

TEST(PasswordAge, DaysSinceChangeOnlyForRealDates)
{
    // The reference day is fixed so that the expected counts do not depend on the clock. The
    // 91-day case runs across a 29-day February.
    const QDate today(2024, 5, 1);
    struct Case {
        const char16_t *text;
        std::optional<int> days;
    };
    // A date later than today gives a negative count. An impossible day of the month, digits that
    // are not zero-padded, non-date text and an empty string all give no value.
    const Case cases[] = {
        {u"01/05/2024", 0},       {u"31/01/2024", 91},   {u"02/05/2024", -1},
        {u"", std::nullopt},      {u"31/02/2024", std::nullopt}, {u"1/5/2024", std::nullopt},
        {u"pippo", std::nullopt}, {u"01/01/1900", std::nullopt}, // day 2: not a real change date
    };
    for (const Case &c : cases) {
        CompanyRecord record = CompanyRecord::blank();
        record.PasswordChangeDate = QString::fromUtf16(c.text);
        EXPECT_EQ(daysSincePasswordChange(record, today), c.days) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(SecretBoxTest, ProtectedPasswordsUpToTwentyTwoBytesFitTheFiftyCharacterField)
{
    TempProgramFolder folder;
    const SecretBox box(folder.folders());
    // The stored length grows with the plain length. At MaxPlainBytes it reaches exactly 50, the
    // password field width, and one more goes past it.
    EXPECT_EQ(SecretBox::protectedLength(20), 47);
    EXPECT_EQ(SecretBox::protectedLength(SecretBox::MaxPlainBytes), 50);
    EXPECT_GT(SecretBox::protectedLength(SecretBox::MaxPlainBytes + 1), 50);

    for (const QString &plain : {u"a"_s, u"Pass1234"_s, QString(20, u'Z'), u"àèìòùÀÈÌÒÙ€«»çÇñÑ°§£"_s,
                                 QString(22, u'#')}) {
        const QString stored = box.protect(plain);
        // The expected length is computed from the character count, including for the accented
        // string.
        EXPECT_EQ(stored.size(), SecretBox::protectedLength(int(plain.size()))) << plain.toStdString();
        EXPECT_LE(stored.size(), 50);
        EXPECT_TRUE(SecretBox::isProtected(stored));
        if (plain.size() >= 8) { // a short text can turn up in base64 by chance
            EXPECT_FALSE(stored.contains(plain));
        }
        EXPECT_EQ(box.reveal(stored), plain);
        // Also through the field: padded, stored, read back and trimmed.
        EXPECT_EQ(box.reveal(layout::padded(stored, 50).trimmed()), plain);
    }
    // A fresh nonce each time.
    EXPECT_NE(box.protect(u"uguale"_s), box.protect(u"uguale"_s));
    // An empty password stays empty rather than being given a marker.
    EXPECT_EQ(box.protect(QString()), QString());
}

TEST(SecretBoxTest, ClearTextIsReturnedAsItIs)
{
    TempProgramFolder folder;
    const SecretBox box(folder.folders());
    // None of these count as protected, including values that begin like the marker. reveal hands
    // them back unchanged.
    for (const QString &clear : {u""_s, u"Password1"_s, u"{V1"_s, u"{V1}non base64!"_s, u"{V1}QUJD"_s}) {
        EXPECT_FALSE(SecretBox::isProtected(clear)) << clear.toStdString();
        EXPECT_EQ(box.reveal(clear), clear);
    }
    // Revealing clear text needs no key.
    EXPECT_FALSE(QFile::exists(folder.folders().generalDataFile(SecretBox::keyFileName())));
}

namespace {

// The error a protected value gives when it cannot be read, or "" when it reads.
QString unreadable(const SecretBox &box, const QString &stored)
{
    try {
        box.reveal(stored);
    } catch (const SecretUnreadable &error) {
        return error.message();
    }
    return {};
}

} // namespace

TEST(SecretBoxTest, KeyIsCreatedOnceAndAWrongOrMissingKeyIsAnErrorNamingTheKeyFile)
{
    TempProgramFolder folder;
    const SecretBox box(folder.folders());
    const QString keyPath = folder.folders().generalDataFile(SecretBox::keyFileName());
    const QString stored = box.protect(u"Segreta1"_s);

    // The key is 32 raw bytes in the general data folder. A second protect reads it back instead
    // of writing a new one.
    const QByteArray key = TempProgramFolder::readBytes(keyPath);
    EXPECT_EQ(key.size(), 32);
    box.protect(u"altra"_s);
    EXPECT_EQ(TempProgramFolder::readBytes(keyPath), key); // reused, not replaced

    // Another instance on the same folder (another workstation) reads it back.
    EXPECT_EQ(SecretBox(folder.folders()).reveal(stored), u"Segreta1");

    // The same message is used for a changed value, a wrong key and a missing key. It names the
    // key file with native separators and asks for the password to be typed again.
    const QString message = box.unreadableMessage();
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(keyPath)));
    EXPECT_TRUE(message.contains(u"DIGITARE DI NUOVO LA PASSWORD"));

    // A changed character of the stored value: an error rather than a wrong password.
    QString tampered = stored;
    // Swapping between two letters guarantees that the character really changes, whatever it was.
    tampered[10] = tampered[10] == u'A' ? u'B' : u'A';
    EXPECT_EQ(unreadable(box, tampered), message);

    QByteArray otherKey = key;
    // XOR with 0x55 always alters the byte, so this key is certainly different from the original.
    otherKey[0] = char(otherKey[0] ^ 0x55);
    TempProgramFolder::writeBytes(keyPath, otherKey);
    EXPECT_EQ(unreadable(box, stored), message);

    QFile::remove(keyPath);
    EXPECT_EQ(unreadable(box, stored), message);
}

TEST_F(CompanyProfileTest, AMissingKeyNeverLosesTheProtectedPasswords)
{
    saveCompanyProfile(folders, sampleCompany());
    const QByteArray saved = profileBytes();
    const QString keyPath = folders.generalDataFile(SecretBox::keyFileName());
    ASSERT_TRUE(QFile::remove(keyPath)); // the share did not bring it, or it was not copied

    // Loaded: the password cannot be read and says so; saved unchanged: the file keeps it as it was.
    const CompanyRecord loaded = loadCompanyProfile(folders);
    EXPECT_TRUE(passwordUnreadable(loaded));
    saveCompanyProfile(folders, loaded);
    EXPECT_EQ(profileBytes(), saved);
    EXPECT_FALSE(QFile::exists(keyPath));

    // Another password (the mail account's) cannot make a new key while this one exists: the
    // old key may still come back and this password with it.
    const SecretBox box(folders);
    // protect is given the path of another data file. While the profile still holds a value
    // protected by the missing key, protect throws the usual unreadable message instead of
    // creating a key.
    try {
        box.protect(u"posta"_s, folders.generalDataFile(u"ACCOUNT_PEC.DAT"_s));
        FAIL() << "a new key was made";
    } catch (const SecretUnreadable &error) {
        EXPECT_EQ(error.message(), box.unreadableMessage());
    }
    EXPECT_FALSE(QFile::exists(keyPath));
    EXPECT_EQ(profileBytes(), saved);

    // The operator types the password again: the only protected value is the one replaced, so a
    // new key is made and the new password reads back.
    CompanyRecord retyped = loaded;
    retyped.TelematicPassword = u"Nuova!2025"_s;
    saveCompanyProfile(folders, retyped);
    EXPECT_TRUE(QFile::exists(keyPath));
    EXPECT_EQ(loadCompanyProfile(folders).TelematicPassword, u"Nuova!2025");
}

TEST_F(CompanyProfileTest, ANewPasswordIsProtectedWhateverItLooksLike)
{
    // Typed by the operator, it happens to look like a protected value.
    const QString lookalike = u"{V1}QUJDREVGR0hJSktM"_s;
    ASSERT_TRUE(SecretBox::isProtected(lookalike));
    CompanyRecord record = sampleCompany();
    record.TelematicPassword = lookalike;
    saveCompanyProfile(folders, record);
    EXPECT_NE(storedPassword(), lookalike);
    EXPECT_EQ(loadCompanyProfile(folders).TelematicPassword, lookalike);
}

#ifdef Q_OS_UNIX
// The key file is created with the same permissions as the profile beside it, and rewriting the
// profile does not reset its own permissions.
TEST_F(CompanyProfileTest, TheKeyFileHasTheRightsOfTheDataFilesBesideIt)
{
    saveCompanyProfile(folders, layout::trimmed(CompanyRecord::blank()));
    const auto rights = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
        | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(profilePath, rights));
    saveCompanyProfile(folders, sampleCompany());
    EXPECT_EQ(QFile::permissions(folders.generalDataFile(SecretBox::keyFileName())), rights);
    EXPECT_EQ(QFile::permissions(profilePath), rights) << "the rewrite keeps the profile's rights";
}
#endif

TEST_F(CompanyProfileTest, PasswordTooLongToProtectIsKeptClearRatherThanCut)
{
    CompanyRecord record = sampleCompany();
    // 30 characters is more than MaxPlainBytes, so the protected form would not fit in the
    // 50-character field. The password is stored clear and whole instead.
    record.TelematicPassword = QString(30, u'x');
    saveCompanyProfile(folders, record);
    EXPECT_EQ(storedPassword(), QString(30, u'x'));
    EXPECT_EQ(loadCompanyProfile(folders).TelematicPassword, QString(30, u'x'));
}

TEST(ConfigFiles, SavedConfigurationKeepsEveryEntryAndLoadsTrimmed)
{
    TempProgramFolder folder;
    // Both paths are built under DATI_GEN in the program folder.
    const QString appl = applConfigPath(folder.folders());
    const QString web = webConfigPath(folder.folders());
    EXPECT_TRUE(appl.endsWith(u"DATI_GEN/APPL.CFG"));
    EXPECT_TRUE(web.endsWith(u"DATI_GEN/WEB.CFG"));

    // Missing: every entry empty, nothing created.
    const TableRecord missing = loadConfig(appl);
    for (const QString &text : missing.Text)
        EXPECT_TRUE(text.isEmpty());
    EXPECT_FALSE(QFile::exists(appl));

    TableRecord record = loadConfig(appl);
    record.Text[0] = u"C:\\FIRMA\\FIRMAVERIFICA.EXE"_s;
    // The leading spaces are removed when the record is loaded, as the check below shows.
    record.Text[1] = u"  C:\\DAFIRMARE\\"_s;
    record.Text[9] = u"kept"_s;
    record.Number[3] = 7;
    saveConfig(appl, record);
    // The saved configuration is one 5304-byte record. Saving one file does not create the other.
    EXPECT_EQ(TempProgramFolder::readBytes(appl).size(), 5304);
    EXPECT_FALSE(QFile::exists(web));

    TableRecord loaded = loadConfig(appl);
    EXPECT_EQ(loaded.Text[0], u"C:\\FIRMA\\FIRMAVERIFICA.EXE");
    EXPECT_EQ(loaded.Text[1], u"C:\\DAFIRMARE\\");
    EXPECT_EQ(loaded.Text[9], u"kept");
    EXPECT_EQ(loaded.Number[3], 7);
    // Text[0] has its length byte at offset 4 and is padded to 250 bytes.
    EXPECT_EQ(textBytesAt(TempProgramFolder::readBytes(appl), 4, 250),
              paddedBytes("C:\\FIRMA\\FIRMAVERIFICA.EXE", 250));

    // Created blank only when missing.
    createBlankConfigIfMissing(web);
    EXPECT_EQ(TempProgramFolder::readBytes(web), layout::toBytes(TableRecord::blank()));
    createBlankConfigIfMissing(appl);
    // An existing file is left alone, so the value saved earlier is still there.
    EXPECT_EQ(loadConfig(appl).Text[9], u"kept");
}
