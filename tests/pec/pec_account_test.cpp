/*
 * Checks how PecAccount is stored as a single TableRecord file, its field checks and its setup
 * check. save writes one record: texts 0 to 3 hold server, address, protected password and
 * recipients, and numbers 0 to 3 hold the port choice and three flags. load reads that record back
 * and gives no account when the file is missing, empty or one byte short. The password is
 * protected through SecretBox with a key file. An older clear-text password is accepted on load
 * and protected at the next save, and an account whose key file is gone keeps its stored bytes
 * until the password is typed again.
 */
#include "pec/pec_account.h"
#include "recordstore/cp1252.h"
#include "recordstore/record_file.h"
#include "recordstore/secret_box.h"
#include "support/temp_program_folder.h"
#include "qt_printers.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// The password includes à, ö and €, so its cp1252 form differs from plain ASCII.
PecAccount sampleAccount()
{
    PecAccount account;
    account.server = QStringLiteral("smtps.pec.aruba.it");
    account.address = QStringLiteral("birrificio@pec.it");
    account.password = QStringLiteral("Pàss wörd€");
    account.recipients = QStringLiteral("dogane.milano@pce.agenziadogane.it, dogane.como@pce.agenziadogane.it");
    account.portChoice = PecAccount::PortChoice::Port465;
    account.tls = true;
    account.authentication = true;
    account.copyToOwnAddress = true;
    return account;
}

class PecAccountTest : public ::testing::Test {
protected:
    TempProgramFolder folder;
    QString path = PecAccount::filePath(folder.folders());

    TableRecord storedRecord() const
    {
        const auto records = TypedRecordFile<TableRecord>(path).readAll();
        EXPECT_EQ(records.size(), 1u);
        // When the count check fails, a default record is returned instead of reading an empty
        // list.
        return records.empty() ? TableRecord{} : records.front();
    }
};

} // namespace

TEST_F(PecAccountTest, SavedAccountReadsBackWithThePasswordProtectedOnDisk)
{
    const PecAccount account = sampleAccount();
    account.save(folder.folders());

    EXPECT_EQ(path, folder.path(QStringLiteral("DATI_GEN/ACCOUNT_PEC.DAT")));
    const QByteArray bytes = TempProgramFolder::readBytes(path);
    ASSERT_EQ(bytes.size(), TableRecord::Size);
    // Fields at the offsets other workstations read: texts padded to their width, the numbers.
    EXPECT_EQ(static_cast<unsigned char>(bytes[4]), 250);
    EXPECT_EQ(bytes.mid(5, 250), QByteArray("smtps.pec.aruba.it").leftJustified(250, ' '));
    // The address starts at 4 + 251 + 1 = 256: past the first field's 251 bytes and one byte more.
    EXPECT_EQ(bytes.mid(4 + 251 + 1, 17), QByteArray("birrificio@pec.it"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 5024 + 4 * i), 1) << i;
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 5024 + 16), 0);

    const TableRecord record = layout::trimmed(storedRecord());
    EXPECT_TRUE(SecretBox::isProtected(record.Text[2]));
    // The password's cp1252 bytes must not appear anywhere in the file.
    EXPECT_FALSE(bytes.contains(cp1252::encode(account.password))) << "the password must not be stored as clear text";
    EXPECT_EQ(record.Text[3], account.recipients);
    for (int i = 4; i < TableRecord::Columns; ++i)
        EXPECT_TRUE(record.Text[i].isEmpty()) << i;

    const auto loaded = PecAccount::load(folder.folders());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, account);
}

TEST_F(PecAccountTest, EveryPortChoiceAndBoxRoundTrips)
{
    using Choice = PecAccount::PortChoice;
    for (const Choice choice : {Choice::Port25, Choice::Port465, Choice::Port587}) {
        // boxes runs 0 to 7, so bits 1, 2 and 4 cover every on/off combination of the three flags.
        for (int boxes = 0; boxes < 8; ++boxes) {
            PecAccount account = sampleAccount();
            account.portChoice = choice;
            account.tls = boxes & 1;
            account.authentication = boxes & 2;
            account.copyToOwnAddress = boxes & 4;
            account.save(folder.folders());
            const TableRecord record = storedRecord();
            EXPECT_EQ(record.Number[0], int(choice));
            EXPECT_EQ(record.Number[1], account.tls ? 1 : 0);
            EXPECT_EQ(record.Number[2], account.authentication ? 1 : 0);
            EXPECT_EQ(record.Number[3], account.copyToOwnAddress ? 1 : 0);
            EXPECT_EQ(PecAccount::load(folder.folders()), account);
        }
    }
}

TEST_F(PecAccountTest, PortOfEachChoice)
{
    using Choice = PecAccount::PortChoice;
    // Stored values 0, 1 and 2 give ports 25, 465 and 587; any other value, such as 3, -1 or 465,
    // gives port 25 with the Port25 choice.
    const std::pair<qint32, int> cases[] = {{0, 25}, {1, 465}, {2, 587}, {3, 25}, {-1, 25}, {465, 25}};
    for (const auto &[stored, port] : cases) {
        TableRecord record = TableRecord::blank();
        record.Number[0] = stored;
        TypedRecordFile<TableRecord>(path).writeAll({record});
        const auto account = PecAccount::load(folder.folders());
        ASSERT_TRUE(account);
        EXPECT_EQ(account->port(), port) << stored;
        if (port == 25) {
            EXPECT_EQ(account->portChoice, Choice::Port25);
        }
    }
}

TEST_F(PecAccountTest, AClearTextPasswordFromAnOlderFileIsUsedAndProtectedAtTheNextSave)
{
    TableRecord old = TableRecord::blank();
    old.Text[0] = QStringLiteral("smtp.pec.it");
    old.Text[1] = QStringLiteral("birra@pec.it");
    old.Text[2] = QStringLiteral("vecchia");
    old.Text[3] = QStringLiteral("dogana@pec.it");
    // Number[1] = 1 loads as tls on, and the zero in Number[2] as authentication off.
    old.Number[1] = 1;
    TypedRecordFile<TableRecord>(path).writeAll({layout::padded(old)});

    const auto account = PecAccount::load(folder.folders());
    ASSERT_TRUE(account);
    EXPECT_EQ(account->password, u"vecchia");
    EXPECT_EQ(account->server, u"smtp.pec.it");
    EXPECT_TRUE(account->tls);
    EXPECT_FALSE(account->authentication);

    account->save(folder.folders());
    EXPECT_TRUE(SecretBox::isProtected(layout::trimmed(storedRecord()).Text[2]));
    EXPECT_EQ(PecAccount::load(folder.folders())->password, u"vecchia");
}

TEST_F(PecAccountTest, UnreadableFilesGiveNoAccount)
{
    EXPECT_FALSE(PecAccount::load(folder.folders())) << "missing file";
    EXPECT_FALSE(QFile::exists(path)) << "loading must not create the file";

    TempProgramFolder::writeBytes(path, {});
    EXPECT_FALSE(PecAccount::load(folder.folders())) << "empty file";

    // A file one byte shorter than a record is rejected like an empty one.
    TempProgramFolder::writeBytes(path, QByteArray(TableRecord::Size - 1, ' '));
    EXPECT_FALSE(PecAccount::load(folder.folders())) << "truncated record";
}

TEST_F(PecAccountTest, SavingReplacesEveryRecordWithOne)
{
    // Three records already in the file are replaced by the single saved one.
    TypedRecordFile<TableRecord>(path).writeAll({TableRecord::blank(), TableRecord::blank(), TableRecord::blank()});
    sampleAccount().save(folder.folders());
    EXPECT_EQ(TempProgramFolder::readBytes(path).size(), TableRecord::Size);
}

TEST_F(PecAccountTest, LongestPasswordThatFitsIsStillProtected)
{
    // MaxPasswordLength is the longest password whose protected form still fits TextWidth; one
    // character more does not fit.
    EXPECT_LE(SecretBox::protectedLength(PecAccount::MaxPasswordLength), TableRecord::TextWidth);
    EXPECT_GT(SecretBox::protectedLength(PecAccount::MaxPasswordLength + 1), TableRecord::TextWidth);

    PecAccount account = sampleAccount();
    account.password = QString(PecAccount::MaxPasswordLength, u'x');
    account.save(folder.folders());
    EXPECT_TRUE(SecretBox::isProtected(layout::trimmed(storedRecord()).Text[2]));
    EXPECT_EQ(PecAccount::load(folder.folders())->password, account.password);
}

TEST(PecAccountChecksTest, FirstFailingFieldInTabOrder)
{
    using F = PecAccountField;
    struct Case {
        const char *what;
        std::function<void(PecAccount &)> change;
        std::optional<F> expected;
    };
    // The checks go in tab order: with both the server and the password empty, the server is
    // reported.
    const Case cases[] = {
        {"complete", [](PecAccount &) {}, std::nullopt},
        {"blank server", [](PecAccount &a) { a.server = QStringLiteral("   "); }, F::Server},
        {"server first", [](PecAccount &a) { a.server.clear(); a.password.clear(); }, F::Server},
        {"address without @", [](PecAccount &a) { a.address = QStringLiteral("birrificio.pec.it"); }, F::Address},
        {"no password", [](PecAccount &a) { a.password.clear(); }, F::Password},
        {"password too long to protect",
         [](PecAccount &a) { a.password = QString(PecAccount::MaxPasswordLength + 1, u'p'); }, F::Password},
        {"recipients without @", [](PecAccount &a) { a.recipients = QStringLiteral("dogana"); }, F::Recipients},
    };
    for (const Case &c : cases) {
        PecAccount account = sampleAccount();
        c.change(account);
        EXPECT_EQ(firstInvalidPecAccountField(account), c.expected) << c.what;
    }
}

TEST(PecAccountChecksTest, AccountScreenNeededWithoutAccountOrRecipients)
{
    // Setup is needed when there is no account at all, or when the recipients hold no @.
    EXPECT_TRUE(pecAccountNeedsSetup(std::nullopt));
    PecAccount account = sampleAccount();
    EXPECT_FALSE(pecAccountNeedsSetup(account));
    account.recipients = QStringLiteral("nessuno");
    EXPECT_TRUE(pecAccountNeedsSetup(account));
}

TEST_F(PecAccountTest, AnAccountWhoseKeyIsMissingKeepsItsPasswordUntilRetyped)
{
    sampleAccount().save(folder.folders());
    const QByteArray saved = TempProgramFolder::readBytes(path);
    // Removing the key file leaves the stored password unreadable.
    ASSERT_TRUE(QFile::remove(folder.folders().generalDataFile(SecretBox::keyFileName())));

    auto loaded = PecAccount::load(folder.folders());
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->passwordUnreadable);
    EXPECT_NE(loaded->password, sampleAccount().password);
    // Saved unchanged (a new signature chosen, say): the stored password stays as it was.
    loaded->save(folder.folders());
    // Saving the account unchanged writes back exactly the same bytes, stored password included.
    EXPECT_EQ(TempProgramFolder::readBytes(path), saved);

    // Typed again: protected with a new key, since no other protected password exists.
    PecAccount retyped = *loaded;
    // Clearing passwordUnreadable and setting a new password makes save protect it again, and it
    // loads back readable.
    retyped.passwordUnreadable = false;
    retyped.password = QStringLiteral("nuova");
    retyped.save(folder.folders());
    const auto again = PecAccount::load(folder.folders());
    ASSERT_TRUE(again);
    EXPECT_FALSE(again->passwordUnreadable);
    EXPECT_EQ(again->password, u"nuova");
}
