/*
 * Drives the account screen TFACCOUNT_PEC with keys and clicks, and checks the account file and
 * signature bitmap it writes. The PecScreenTest base supplies the context, folder, operator and
 * the helpers focused, child, type and press. The screen's signature chooser is replaced by a
 * lambda that returns chosenFile, so choose() picks a file without a dialog. The tests cover the
 * round trip of the four text fields and option boxes, an older clear-text password, silent field
 * checks, bitmap validation and scaling, a signature that cannot be written, and where the SSL
 * note sits.
 */
#include "pec/UACCOUNT_PEC.h"
#include "pec/pec_account.h"
#include "pec/preventive_letter.h"
#include "recordstore/record_file.h"

#include "pec_screen_fixture.h"
#include "qt_printers.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {

class AccountScreenTest : public PecScreenTest {
protected:
    // Built when the fixture is constructed, before SetUp installs the chooser.
    TFACCOUNT_PEC screen{context};
    QString accountPath = PecAccount::filePath(folder.folders());
    QString signaturePath = preventive::signaturePath(folder.folders());
    QString chosenFile;

    void SetUp() override
    {
        // The lambda reads chosenFile when the image button is clicked, so setting the path later
        // still takes effect.
        screen.setSignatureChooser([this] { return chosenFile; });
    }

    void open()
    {
        screen.show();
        screen.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        // Every open must leave focus on the server field ST1250_0; the keyboard tests start from
        // there.
        ASSERT_EQ(focused(), child(&screen, "ST1250_0"));
    }

    QLineEdit *edit(const char *name) { return child<QLineEdit>(&screen, name); }
    bool checked(const char *name) { return child<QAbstractButton>(&screen, name)->isChecked(); }

    TableRecord storedRecord() const
    {
        // A missing file reads as no records; the size check then fails and a blank record is
        // returned instead of reading past an empty list.
        const auto records = TypedRecordFile<TableRecord>(accountPath).readIfPresent();
        EXPECT_EQ(records.size(), 1u);
        return records.empty() ? TableRecord::blank() : records.front();
    }

    QString bitmap(const QString &name, QSize size) const
    {
        // A plain white RGB32 image saved as BMP is a bitmap the screen accepts.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        const QString path = folder.path(name);
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }

    void choose(const QString &path)
    {
        chosenFile = path;
        child<QPushButton>(&screen, "BIMMAGINE")->click();
    }

    void fillValidAccount()
    {
        edit("ST1250_0")->setText(u"smtps.pec.example.it"_s);
        edit("ST1250_1")->setText(u"birrificio@pec.example.it"_s);
        // The password field's object name really is lower case; children are looked up by exact
        // name.
        edit("st1250_2")->setText(u"segreta"_s);
        edit("ST1250_3")->setText(u"dogana@pec.example.it"_s);
    }
};

} // namespace

TEST_F(AccountScreenTest, AccountRoundTripWithThePasswordProtectedInTheFile)
{
    open();
    EXPECT_TRUE(edit("ST1250_0")->text().isEmpty());
    // Defaults: port choice 25 selected and all three boxes clear.
    EXPECT_TRUE(checked("INTERI_0_25"));
    EXPECT_FALSE(checked("INTERI_1") || checked("INTERI_2") || checked("INTERI_3"));
    EXPECT_EQ(edit("st1250_2")->echoMode(), QLineEdit::Password);

    type(u"SMTPS.PEC.Example.IT"_s);
    // Return in the server field moves on like Tab.
    press(Qt::Key_Return);
    type(u"Birrificio@PEC.example.it"_s);
    press(Qt::Key_Tab);
    type(u"S3greta!"_s);
    press(Qt::Key_Tab);
    type(u"Dogana.Como@pec.example.it, dogana2@pec.example.it"_s);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), screen.confirmButton());
    // The options after the confirm button: the port with the arrows, the boxes with Space.
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), child(&screen, "INTERI_0_25"));
    // The Right arrow moves the port choice from 25 to 465.
    press(Qt::Key_Right);
    EXPECT_TRUE(checked("INTERI_0_465"));
    // Up to three tabs, to step over the remaining port options before the first box.
    for (int i = 0; i < 3 && focused() != child(&screen, "INTERI_1"); ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(focused(), child(&screen, "INTERI_1"));
    // Space checks INTERI_1, and after a Tab, INTERI_2; three Shift+Tabs then lead back to the
    // confirm button.
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused(), screen.confirmButton());
    press(Qt::Key_Return);

    EXPECT_FALSE(screen.isVisible());
    EXPECT_TRUE(op.texts().isEmpty());
    const TableRecord stored = layout::trimmed(storedRecord());
    // Host and address are stored lower-cased, while the recipients keep the case they were typed
    // in.
    EXPECT_EQ(stored.Text[0], u"smtps.pec.example.it") << "host and address are lower case";
    EXPECT_EQ(stored.Text[1], u"birrificio@pec.example.it");
    EXPECT_EQ(stored.Text[3], u"Dogana.Como@pec.example.it, dogana2@pec.example.it");
    // The password is stored with a {V1} prefix, and the clear text appears nowhere in the file's
    // bytes.
    EXPECT_TRUE(stored.Text[2].startsWith(u"{V1}")) << "protected";
    EXPECT_FALSE(TempProgramFolder::readBytes(accountPath).contains("S3greta!"));
    // Number[0] = 1 is the 465 choice; Number[1] to Number[3] are the boxes: 1, 1 and 0.
    EXPECT_EQ(stored.Number[0], 1);
    EXPECT_EQ(stored.Number[1], 1);
    EXPECT_EQ(stored.Number[2], 1);
    EXPECT_EQ(stored.Number[3], 0);
    EXPECT_EQ(PecAccount::load(folder.folders())->password, u"S3greta!");

    // Opening again shows what was saved.
    open();
    EXPECT_EQ(edit("ST1250_0")->text(), u"smtps.pec.example.it");
    EXPECT_EQ(edit("st1250_2")->text(), u"S3greta!");
    EXPECT_EQ(edit("ST1250_3")->text(), u"Dogana.Como@pec.example.it, dogana2@pec.example.it");
    EXPECT_TRUE(checked("INTERI_0_465"));
    EXPECT_TRUE(checked("INTERI_1") && checked("INTERI_2"));
    EXPECT_FALSE(checked("INTERI_3"));
}

TEST_F(AccountScreenTest, ClearTextPasswordOfAnOlderFileIsReadAndProtectedAtTheNextSave)
{
    TableRecord old = TableRecord::blank();
    old.Text[0] = u"smtp.pec.example.it"_s;
    old.Text[1] = u"birrificio@pec.example.it"_s;
    old.Text[2] = u"vecchia"_s;
    old.Text[3] = u"dogana@pec.example.it"_s;
    // Number[0] = 2 selects the 587 option, and Number[3] = 1 checks the third box.
    old.Number[0] = 2;
    old.Number[3] = 1;
    TypedRecordFile<TableRecord>(accountPath).writeAll({layout::padded(old)});

    open();
    EXPECT_EQ(edit("st1250_2")->text(), u"vecchia");
    EXPECT_TRUE(checked("INTERI_0_587"));
    EXPECT_TRUE(checked("INTERI_3"));
    // A stored account is confirmed as it stands.
    screen.confirmButton()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);

    EXPECT_FALSE(screen.isVisible());
    EXPECT_TRUE(layout::trimmed(storedRecord()).Text[2].startsWith(u"{V1}"));
    EXPECT_FALSE(TempProgramFolder::readBytes(accountPath).contains("vecchia"));
    EXPECT_EQ(PecAccount::load(folder.folders())->password, u"vecchia");
}

TEST_F(AccountScreenTest, ChecksStopSilentlyOnTheFirstWrongField)
{
    struct Case {
        const char *field;
        QString wrong;
    };
    const Case cases[] = {
        {"ST1250_0", u"   "_s},
        {"ST1250_1", u"birrificio.pec.example.it"_s},
        {"st1250_2", u""_s},
        {"ST1250_3", u"dogana.pec.example.it"_s},
    };
    open();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        fillValidAccount();
        edit(c.field)->setText(c.wrong);
        // A wrong earlier field wins over a later one.
        if (QByteArray(c.field) != "ST1250_3")
            edit("ST1250_3")->setText(u"senza-chiocciola"_s);
        edit("ST1250_0")->setFocus(Qt::OtherFocusReason);
        type(u" "_s);
        press(Qt::Key_Backspace);
        screen.confirmButton()->click();
        // Each failure moves focus to the wrong field and keeps the screen open; no message is
        // shown and no file is written, as checked after the loop.
        EXPECT_EQ(focused(), edit(c.field));
        EXPECT_TRUE(screen.isVisible());
    }
    EXPECT_TRUE(op.texts().isEmpty());
    EXPECT_FALSE(QFile::exists(accountPath));
}

TEST_F(AccountScreenTest, OnlyALoadableBitmapBecomesTheSignatureWhenTheAccountIsConfirmed)
{
    open();
    const QString png = folder.path(u"firma.png"_s);
    QImage(40, 10, QImage::Format_RGB32).save(png, "PNG");
    const QString fake = folder.path(u"finta.BMP"_s);
    TempProgramFolder::writeBytes(fake, "BM not really a bitmap");

    struct Case {
        QString path;
        QString message;
    };
    // A PNG is refused for its type; a file named .BMP whose contents are not a bitmap is refused
    // as invalid.
    for (const Case &c : {Case{png, u"SONO AMMESSE SOLO IMMAGINI DI TIPO BITMAP"_s},
                          Case{fake, u"IMMAGINE NON VALIDA"_s}}) {
        op.clear();
        choose(c.path);
        EXPECT_EQ(op.texts(), QStringList{c.message});
    }
    // After both refusals, no image is shown.
    EXPECT_TRUE(child<QLabel>(&screen, "Image1")->pixmap().isNull());

    // A good scan is shown at most 180 pixels wide and written only by the confirmation.
    const QString scan = bitmap(u"scansione.bmp"_s, QSize(400, 100));
    op.clear();
    choose(scan);
    EXPECT_TRUE(op.texts().isEmpty());
    // A 400x100 scan is scaled to 180 wide with its proportions kept: 100 * 180 / 400 = 45.
    EXPECT_EQ(child<QLabel>(&screen, "Image1")->pixmap().size(), QSize(180, 45));
    EXPECT_FALSE(QFile::exists(signaturePath));

    fillValidAccount();
    edit("ST1250_0")->setFocus(Qt::OtherFocusReason);
    type(u"x"_s);
    screen.confirmButton()->click();
    EXPECT_FALSE(screen.isVisible());
    // The signature file is a byte-for-byte copy of the chosen scan.
    EXPECT_EQ(TempProgramFolder::readBytes(signaturePath), TempProgramFolder::readBytes(scan));

    // Next time it is shown from FIRMA.BMP; a scan chosen and abandoned is not written.
    open();
    EXPECT_EQ(child<QLabel>(&screen, "Image1")->pixmap().size(), QSize(180, 45));
    choose(bitmap(u"altra.bmp"_s, QSize(90, 30)));
    // At 90 pixels wide, under the 180 limit, the image is shown at its own size.
    EXPECT_EQ(child<QLabel>(&screen, "Image1")->pixmap().size(), QSize(90, 30));
    // Closing with SpeedButton3 abandons the new choice; FIRMA.BMP still holds the first scan.
    child<QPushButton>(&screen, "SpeedButton3")->click();
    EXPECT_EQ(TempProgramFolder::readBytes(signaturePath), TempProgramFolder::readBytes(scan));
}

TEST_F(AccountScreenTest, SignatureThatCannotBeWrittenIsReported)
{
    // A folder at the signature path makes the copy fail; the error is reported, yet the account
    // is saved and the screen closes.
    ASSERT_TRUE(QDir().mkpath(signaturePath)); // a folder where the file should go
    open();
    choose(bitmap(u"scansione.bmp"_s, QSize(40, 10)));
    fillValidAccount();
    type(u"x"_s);
    screen.confirmButton()->click();
    EXPECT_EQ(op.texts(), QStringList{u"SCANSIONE FIRMA NON VALIDA"_s});
    EXPECT_FALSE(screen.isVisible()) << "the account itself is saved";
    EXPECT_TRUE(PecAccount::load(folder.folders()));
}

TEST_F(AccountScreenTest, TheSslBoxSaysThatAuthenticationIsAlwaysEncrypted)
{
    open();
    auto *box = child<QCheckBox>(&screen, "INTERI_1");
    auto *note = child<QLabel>(&screen, "LSSLAUTENTICAZIONE");
    EXPECT_EQ(note->text(), TlsWithAuthenticationNote);
    EXPECT_TRUE(note->isVisible());
    // Beside the box: on its line, to its right.
    const QRect boxArea(box->mapTo(&screen, QPoint()), box->size());
    const QRect noteArea(note->mapTo(&screen, QPoint()), note->size());
    EXPECT_GE(noteArea.left(), boxArea.right());
    EXPECT_TRUE(noteArea.top() <= boxArea.center().y() && boxArea.center().y() <= noteArea.bottom());
}
