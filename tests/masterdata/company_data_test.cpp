/*
 * Drives the company-data screen (TFDATIAZIENDA) with simulated keystrokes and clicks, and checks
 * both what it shows and what it writes to the company profile file. Each test first stores a
 * profile with storeProfile and then builds and opens the screen, so the screen reads that profile
 * when it opens. A field's checks run when something is typed into the focused field and Tab is
 * pressed. Modal pickers and editors are answered from WhenModal callbacks. Operator messages
 * collect in op, which tests clear before each step they check. The customs-office table TA03 is
 * seeded with two rows that the lookup tests rely on.
 */
#include "masterdata/UCODICI.h"
#include "masterdata/UDATIAZIENDA.h"
#include "masterdata/UListView.h"
#include "recordstore/company_profile.h"
#include "recordstore/record_file.h"
#include "recordstore/secret_box.h"

#include "screen_fixture.h"
#include "support/field_view.h"

#include <QFile>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Valid sample identifiers; completeProfile and several cases below reuse them, so changing one
// can turn an accepted value into a refused one.
const QString ExciseCode = u"IT00BGA00123Z"_s;
const QString VatNumber = u"01234567897"_s;
const QString TaxCode = u"RSSMRA80A01H501U"_s;

class CompanyDataTest : public ScreenFixture {
protected:
    // Seeds two TA03 offices whose key order is ITBGU100, ITMIU200; the picking tests rely on that
    // order (Down then Return picks ITMIU200), and the lookups rely on these descriptions.
    CompanyDataTest()
    {
        addRow(u"TA03"_s, u"ITBGU100"_s, u"UFFICIO DELLE DOGANE DI BERGAMO"_s);
        addRow(u"TA03"_s, u"ITMIU200"_s, u"MILANO 2"_s);
    }

    // Writes the profile file before any screen is constructed, so the screen finds it when
    // opened.
    void storeProfile(const CompanyRecord &record) { saveCompanyProfile(folders(), record); }

    // A profile that passes every check.
    CompanyRecord completeProfile()
    {
        CompanyRecord record = CompanyRecord::blank();
        record.ExciseCode = ExciseCode;
        record.CompanyName = u"Birrificio Velardo"_s;
        record.VatNumber = VatNumber;
        record.TaxCode = VatNumber;
        record.Address = u"Via Roma"_s;
        record.StreetNumber = u"3"_s;
        record.PostCode = u"24100"_s;
        record.City = u"BERGAMO"_s;
        record.TelematicUserCode = u"AB12"_s;
        record.CustomsOfficeCode = u"ITBGU100"_s;
        record.CustomsSectionCode = u"BGU100"_s;
        record.MeterType = u"C"_s;
        record.TelematicUserName = VatNumber + u"-001"_s;
        record.TelematicPassword = u"Segreta2015"_s;
        record.PasswordChangeDate = u"01/06/2015"_s;
        // The password-page address is set through its own helper and is longer than 100
        // characters, so the save test can check that all of it survives a round trip.
        setPasswordPageAddress(record, u"https://example.test/" + QString(100, u'p') + u"?x=1"_s);
        return record;
    }

    QLineEdit *field(TFDATIAZIENDA &screen, const QString &name) { return screen.field(name); }
    // Stops the test at once if the click did not move the focus, because every later retype acts
    // on whichever field holds the focus.
    void goTo(TFDATIAZIENDA &screen, const QString &name)
    {
        clickInto(field(screen, name));
        ASSERT_EQ(focused(), field(screen, name));
    }
    QPushButton *button(TFDATIAZIENDA &screen, const QString &name) { return child<QPushButton>(&screen, name); }
};

} // namespace

TEST_F(CompanyDataTest, OpensOnTheStoredProfileWithALitreCounterByDefault)
{
    CompanyRecord record = completeProfile();
    // An empty stored meter type is shown as C.
    record.MeterType.clear();
    storeProfile(record);

    TFDATIAZIENDA screen(context);
    open(screen);
    EXPECT_EQ(screen.windowTitle(), u"Dati dell'Azienda"_s);
    // The focus starts on the excise code, which is why that name is missing from the Tab-order
    // list below.
    EXPECT_EQ(focused(), field(screen, u"CACCI1"_s));
    EXPECT_EQ(text(&screen, u"DENOM1"_s), u"Birrificio Velardo"_s);
    EXPECT_EQ(text(&screen, u"CITTA2"_s), u"Segreta2015"_s) << "the password is shown revealed (masked)";
    EXPECT_EQ(field(screen, u"CITTA2"_s)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(text(&screen, u"CAUESO"_s), u"C"_s);
    // The rounding field TIPOIN is hidden while the meter type is C.
    EXPECT_FALSE(field(screen, u"TIPOIN"_s)->isVisible());
    // The office description is still empty on opening; it is filled when the office field is left
    // with a known code, as the office test shows.
    EXPECT_EQ(text(&screen, u"DUFFDOG"_s), u""_s);

    // Tab order, lengths and case as the profile fields want them.
    const QStringList order{u"DENOM1"_s, u"PARIVA"_s, u"CODFIS"_s, u"INDIR1"_s, u"NUMCI1"_s, u"C_A_P1"_s,
                            u"CITTA1"_s, u"CODUTE"_s, u"UFFDO1"_s, u"SEZDOG"_s, u"CAUESO"_s, u"INDIR2"_s};
    // Each Tab must land on the next name. ASSERT stops at the first mismatch so that later steps
    // never run on the wrong field. TIPOIN is hidden here and CITTA2 comes after INDIR2, so the
    // list ends with INDIR2.
    for (const QString &name : order) {
        press(Qt::Key_Tab);
        ASSERT_EQ(focused()->objectName(), name);
    }
    EXPECT_EQ(field(screen, u"CACCI1"_s)->maxLength(), 13);
    EXPECT_EQ(field(screen, u"DENOM1"_s)->maxLength(), 100);
    EXPECT_EQ(field(screen, u"INDIR2"_s)->maxLength(), 20);
    // The city is upper-cased while it is typed. The address stays as typed until the field is
    // left; the save test shows the capital initial being applied then.
    goTo(screen, u"CITTA1"_s);
    retype(u"brescia"_s);
    EXPECT_EQ(text(&screen, u"CITTA1"_s), u"BRESCIA"_s);
    goTo(screen, u"INDIR1"_s);
    retype(u"via dante"_s);
    EXPECT_EQ(text(&screen, u"INDIR1"_s), u"via dante"_s) << "as typed";
}

TEST_F(CompanyDataTest, EveryFieldShowsAllItCanHold)
{
    CompanyRecord record = completeProfile();
    // Meter type E makes TIPOIN visible, so it is also measured for clipped text.
    record.MeterType = u"E"_s; // the rounding field shown too
    record.LitreRounding = u"A"_s;
    storeProfile(record);

    TFDATIAZIENDA screen(context);
    open(screen);
    ASSERT_TRUE(field(screen, u"TIPOIN"_s)->isVisible());
    // An empty list means that no field cuts off its current content.
    EXPECT_EQ(field_view::fieldsCuttingTheirContent(screen), QStringList());
    // Wide sample values must fit too, not only the stored ones.
    EXPECT_TRUE(field_view::showsWhole(*field(screen, u"CACCI1"_s), u"IT00MIA01234Z"_s));
    EXPECT_TRUE(field_view::showsWhole(*field(screen, u"PARIVA"_s), u"01234567897"_s));
    EXPECT_TRUE(field_view::showsWhole(*field(screen, u"CODFIS"_s), TaxCode));
}

// Only a 16-character tax code is checked, and a valid one fills an empty telematic user name with
// the code plus -001. For example, the 11-digit VatNumber is not checked but still gives
// 01234567897-001. A user name that is already present is kept, and a wrong tax code only produces
// a remark.
TEST_F(CompanyDataTest, AValidTaxCodeFillsAnEmptyUserName)
{
    CompanyRecord record = completeProfile();
    record.TaxCode.clear();
    record.TelematicUserName.clear();
    storeProfile(record);
    TFDATIAZIENDA screen(context);
    open(screen);

    struct Case {
        QString taxCode;
        QString userNameBefore;
        QString userNameAfter;
        QStringList messages;
    };
    const Case cases[] = {
        {TaxCode, u""_s, TaxCode + u"-001"_s, {}},
        {VatNumber, u""_s, VatNumber + u"-001"_s, {}}, // not 16 characters: not checked
        {TaxCode, u"ALTRO-001"_s, u"ALTRO-001"_s, {}},
        {u"RSSMRA80A01H501X"_s, u""_s, u""_s, {u"ATTENZIONE CODICE FISCALE ERRATO"_s}},
    };
    for (const Case &c : cases) {
        // Messages pile up in op across cases, so op is cleared for each case; the user name is
        // set directly to the case's starting value.
        op.clear();
        field(screen, u"INDIR2"_s)->setText(c.userNameBefore);
        goTo(screen, u"CODFIS"_s);
        retype(c.taxCode);
        // Leaving the field runs the check, and in every case, the refused one included, the focus
        // still moves on to INDIR1.
        press(Qt::Key_Tab);
        EXPECT_EQ(focused()->objectName(), u"INDIR1"_s) << "the focus moves on";
        EXPECT_EQ(text(&screen, u"INDIR2"_s), c.userNameAfter) << c.taxCode.toStdString();
        EXPECT_EQ(op.texts(), c.messages) << c.taxCode.toStdString();
    }
}

TEST_F(CompanyDataTest, FieldChecksOnLeaving)
{
    // Starting from a blank profile, each field is checked as Tab leaves it. A refusal shows one
    // message and keeps the focus, while the VAT check only remarks.
    storeProfile(CompanyRecord::blank());
    TFDATIAZIENDA screen(context);
    open(screen);

    // The focus starts on CACCI1. This code differs from ExciseCode in one character and is
    // refused, so the focus stays.
    type(u"IT00BGB00123Z"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(op.texts(), QStringList{u"ATTENZIONE CODICE D'ACCISA ERRATO"_s});
    EXPECT_EQ(focused()->objectName(), u"CACCI1"_s);
    // The valid code in lower case is accepted, so the check does not depend on letter case.
    retype(ExciseCode.toLower());
    press(Qt::Key_Tab);
    ASSERT_EQ(focused()->objectName(), u"DENOM1"_s);

    op.clear();
    // A name with no letter or digit as its first character is refused; the rules test covers
    // isAcceptableCompanyName case by case.
    type(u"  -"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(op.texts(), QStringList{u"DIGITARE ALMENO UN CARATTERE"_s});
    EXPECT_EQ(focused()->objectName(), u"DENOM1"_s);
    // An accepted name loses its surrounding blanks and has only its first letter raised; the rest
    // of the name is left as typed.
    retype(u" birrificio velardo "_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(text(&screen, u"DENOM1"_s), u"Birrificio velardo"_s);

    op.clear();
    ASSERT_EQ(focused()->objectName(), u"PARIVA"_s);
    // This number differs from VatNumber only in the last digit, the check digit, so it is
    // reported as wrong, yet the focus moves on to CODFIS.
    type(u"01234567890"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(op.texts(), QStringList{u"ATTENZIONE PARTITA I.V.A. ERRATA"_s});
    EXPECT_EQ(focused()->objectName(), u"CODFIS"_s) << "a remark only";
}

TEST_F(CompanyDataTest, TheMeterTypeDecidesTheRoundingField)
{
    storeProfile(completeProfile());
    TFDATIAZIENDA screen(context);
    open(screen);

    goTo(screen, u"CAUESO"_s);
    // Any letter other than C or E is refused with the prompt naming both, and the focus stays.
    retype(u"x"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(op.texts(), QStringList{u"DIGITA: C per Contalitri, E per misuratore Energetico"_s});
    EXPECT_EQ(focused()->objectName(), u"CAUESO"_s);

    // "E" requires A or D at once.
    op.clear();
    // A lower-case e is accepted. Choosing E shows TIPOIN, moves the focus there and prompts for A
    // or D at once, which is the single message expected.
    retype(u"e"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(op.texts(), QStringList{u"DIGITA: A per arrotondare, D per lasciare i decimali"_s});
    EXPECT_TRUE(field(screen, u"TIPOIN"_s)->isVisible());
    EXPECT_EQ(focused()->objectName(), u"TIPOIN"_s);
    // b is neither A nor D, so the focus stays; a is accepted, stored upper-cased, and the focus
    // jumps to INDIR2.
    type(u"b"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused()->objectName(), u"TIPOIN"_s);
    retype(u"a"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused()->objectName(), u"INDIR2"_s);
    EXPECT_EQ(text(&screen, u"TIPOIN"_s), u"A"_s);

    // "C" hides and blanks it and goes on to the user name.
    op.clear();
    // Switching back to C raises no message, hides TIPOIN, blanks it so no old rounding value is
    // saved, and skips to the user name.
    goTo(screen, u"CAUESO"_s);
    retype(u"C"_s);
    press(Qt::Key_Tab);
    EXPECT_TRUE(op.messages().empty());
    EXPECT_FALSE(field(screen, u"TIPOIN"_s)->isVisible());
    EXPECT_EQ(text(&screen, u"TIPOIN"_s), u""_s);
    EXPECT_EQ(focused()->objectName(), u"INDIR2"_s);

    // Two Tabs pass INDIR2 and CITTA2. Clicking BCONF then saves, and the stored profile holds C
    // with an empty rounding.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    button(screen, u"BCONF"_s)->click();
    const CompanyRecord stored = loadCompanyProfile(folders());
    EXPECT_EQ(stored.MeterType, u"C"_s);
    EXPECT_EQ(stored.LitreRounding, u""_s);
}

TEST_F(CompanyDataTest, AnUnknownOfficeOpensTheListAndAKnownOneSetsTheSection)
{
    CompanyRecord record = completeProfile();
    record.CustomsSectionCode = u"OLDSEZ"_s;
    storeProfile(record);
    TFDATIAZIENDA screen(context);
    open(screen);

    goTo(screen, u"UFFDO1"_s);
    // ITZZZ is not a TA03 key, so Tab opens the office list. The picked code goes into the field,
    // but the description and section wait until the field is left again.
    retype(u"ITZZZ"_s);
    QString listCaption;
    // Runs while the list is modal. It records the caption, checks that the invalid-code
    // description is already shown, and picks the second row, ITMIU200, with Down then Return.
    WhenModal<TFLISTVIEW> pickSecond([&](TFLISTVIEW *picker) {
        listCaption = picker->windowTitle();
        EXPECT_EQ(text(&screen, u"DUFFDOG"_s), u"CODICE NON VALIDO"_s);
        auto *grid = picker->findChild<QWidget *>(u"ListView1"_s);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
    });
    press(Qt::Key_Tab);
    ASSERT_TRUE(pickSecond.seen());
    // Returns to the screen after the modal list, before the screen is checked again.
    backTo(screen);
    EXPECT_EQ(listCaption, u"Uffici doganali (TA03)"_s);
    // Opening the list records the table code in the run context.
    EXPECT_EQ(context.run.CurrentTableCode, u"TA03"_s);
    EXPECT_EQ(focused()->objectName(), u"UFFDO1"_s);
    EXPECT_EQ(text(&screen, u"UFFDO1"_s), u"ITMIU200"_s);
    EXPECT_EQ(text(&screen, u"SEZDOG"_s), u"OLDSEZ"_s) << "an unknown code leaves the section";

    // Leaving the field with a known code fills in the description. It also derives the section by
    // dropping the leading IT, so ITMIU200 gives MIU200 in place of OLDSEZ.
    press(Qt::Key_Tab);
    EXPECT_EQ(focused()->objectName(), u"SEZDOG"_s);
    EXPECT_EQ(text(&screen, u"DUFFDOG"_s), u"MILANO 2"_s);
    EXPECT_EQ(text(&screen, u"SEZDOG"_s), u"MIU200"_s);
    EXPECT_TRUE(op.messages().empty());
}

TEST_F(CompanyDataTest, TheOfficeButtonsAnswerTheirAcceleratorsAndPutTheOfficeInTheField)
{
    storeProfile(completeProfile());
    TFDATIAZIENDA screen(context);
    open(screen);

    // Runs inside the modal TFCODICI, which opens in single-insert mode. It types a lower-case
    // code and a description, and Return saves and closes the editor; the code comes back
    // upper-cased in UFFDO1 and in TA03.
    WhenModal<TFCODICI> insertOffice([this](TFCODICI *editor) {
        EXPECT_TRUE(context.run.SingleInsertMode);
        type(u"itcou100"_s);
        press(Qt::Key_Tab);
        type(u"COMO"_s);
        press(Qt::Key_Tab);
        press(Qt::Key_Return);
        EXPECT_FALSE(editor->isVisible());
    });
    // The buttons take no focus: the keyboard reaches them by their accelerators.
    EXPECT_EQ(button(screen, u"BNUFFDOG"_s)->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(button(screen, u"BNUFFDOG"_s)->text(), u"Inserisce &Nuovo Codice"_s);
    // The Alt+N accelerator is sent to whichever field has the focus, since the buttons cannot
    // take it.
    QTest::keyClick(focused(), Qt::Key_N, Qt::AltModifier);
    // qWaitFor keeps running the event loop until the callback has run or five seconds have
    // passed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return insertOffice.seen(); }, 5000));
    backTo(screen);
    EXPECT_EQ(text(&screen, u"UFFDO1"_s), u"ITCOU100"_s);
    EXPECT_EQ(focused()->objectName(), u"UFFDO1"_s);
    // Single-insert mode is switched off again once the editor has closed.
    EXPECT_FALSE(context.run.SingleInsertMode);
    EXPECT_TRUE(keys(u"TA03"_s).contains(u"ITCOU100"_s));

    // The show-table button puts the picked office into the field.
    WhenModal<TFLISTVIEW> pickFirst([](TFLISTVIEW *picker) {
        // Return picks the first row. In key order, ITBGU100 comes before the new ITCOU100 and
        // before ITMIU200.
        QTest::keyClick(picker->findChild<QWidget *>(u"ListView1"_s), Qt::Key_Return);
    });
    EXPECT_EQ(button(screen, u"BUFFDOG"_s)->text(), u"mostra la &tabella"_s);
    QTest::keyClick(focused(), Qt::Key_T, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pickFirst.seen(); }, 5000));
    backTo(screen);
    EXPECT_EQ(text(&screen, u"UFFDO1"_s), u"ITBGU100"_s);
}

TEST_F(CompanyDataTest, TheConfirmationChecksInItsOwnOrderAndStopsAtTheFirstFailure)
{
    // BCONF checks the excise code, the meter type, the rounding and the -001 suffix of the user
    // name, in that order. Each failure shows one message, moves the focus to the failing field
    // and keeps the screen open without storing anything. Because retype acts on the focused
    // field, each fix lands in the field just named.
    CompanyRecord record = completeProfile();
    record.MeterType = u"X"_s;
    record.TelematicUserName = u"SENZASEDE"_s;
    storeProfile(record);
    TFDATIAZIENDA screen(context);
    open(screen);

    // Alt+C presses the button without leaving the field: only the confirmation checks run.
    auto confirmFromHere = [&](const QString &expectedMessage, const QString &expectedFocus) {
        op.clear();
        // Clicking the button does not leave the current field, so no on-leave check runs and only
        // the confirmation's own message appears.
        button(screen, u"BCONF"_s)->click();
        EXPECT_EQ(op.texts(), QStringList{expectedMessage});
        EXPECT_EQ(focused()->objectName(), expectedFocus);
        EXPECT_TRUE(screen.isVisible());
    };
    // The focus starts on CACCI1, so this breaks the excise code, while the stored meter type X
    // and the user name without -001 wait behind it.
    retype(u"IT00"_s);
    confirmFromHere(u"ATTENZIONE CODICE D'ACCISA ERRATO"_s, u"CACCI1"_s);
    retype(ExciseCode);
    confirmFromHere(u"DIGITA: C per Contalitri, E per misuratore Energetico"_s, u"CAUESO"_s);
    retype(u"E"_s);
    confirmFromHere(u"DIGITA: A per arrotondare, D per lasciare i decimali"_s, u"TIPOIN"_s);
    retype(u"D"_s);
    confirmFromHere(u"Il nome utente deve riportare anche il numero della sede (-001)"_s, u"INDIR2"_s);
    // After four refusals the file still holds the X stored at the start.
    EXPECT_EQ(loadCompanyProfile(folders()).MeterType, u"X"_s) << "nothing stored";

    // With the suffix added every check passes, so the screen closes and the D typed into TIPOIN
    // is stored.
    retype(VatNumber + u"-001"_s);
    op.clear();
    button(screen, u"BCONF"_s)->click();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_EQ(loadCompanyProfile(folders()).LitreRounding, u"D"_s);
}

TEST_F(CompanyDataTest, SavingReplacesTheProfileKeepsPasswordDateAndAddressAndRunsTheGate)
{
    const CompanyRecord before = completeProfile();
    storeProfile(before);
    TFDATIAZIENDA screen(context);
    open(screen);

    goTo(screen, u"INDIR1"_s);
    // When the field is left, the leading blanks are dropped and the first letter is raised.
    retype(u"  via garibaldi"_s);
    goTo(screen, u"CITTA2"_s);
    retype(u"Nuova2015"_s);
    press(Qt::Key_Tab);
    // Tab from the password field reaches BCONF, so Return there confirms.
    ASSERT_EQ(focused()->objectName(), u"BCONF"_s);
    EXPECT_EQ(text(&screen, u"INDIR1"_s), u"Via garibaldi"_s);
    press(Qt::Key_Return);
    EXPECT_FALSE(screen.isVisible());

    const QString path = companyProfilePath(folders());
    // Saving replaces the file rather than appending to it, so the file is exactly one record
    // long.
    EXPECT_EQ(QFile(path).size(), CompanyRecord::Size) << "exactly one record";
    const CompanyRecord stored = loadCompanyProfile(folders());
    EXPECT_EQ(stored.Address, u"Via garibaldi"_s);
    EXPECT_EQ(stored.TelematicPassword, u"Nuova2015"_s);
    // The password change date and the page address are not on the screen, so they come from the
    // loaded profile (see editedProfile in the rules test).
    EXPECT_EQ(stored.PasswordChangeDate, before.PasswordChangeDate);
    EXPECT_EQ(passwordPageAddress(stored), passwordPageAddress(before));
    // The password is protected in the file.
    const auto raw = TypedRecordFile<CompanyRecord>(path).readAll();
    // The stored password field is recognised by SecretBox once its padding is trimmed, and the
    // plain text appears nowhere in the file's bytes.
    EXPECT_TRUE(SecretBox::isProtected(raw.front().TelematicPassword.trimmed()));
    EXPECT_FALSE(TempProgramFolder::readBytes(path).contains("Nuova2015"));

    // The gate ran: CurrentCompany follows the new profile and the missing paths are reported.
    EXPECT_EQ(context.gate.CurrentCompany.Address, u"Via garibaldi"_s);
    // After saving, CurrentCompany follows the new profile and the two missing-path messages come
    // in this order.
    EXPECT_EQ(op.texts(), (QStringList{u"NON SONO STATI INDICATI I PERCORSI DELLE APPLICAZIONI"_s,
                                       u"NON SONO STATI INDICATI I PERCORSI WEB"_s}));
}

// Clearing the user name leaves the password visible on screen, yet both are stored empty, because
// a profile with no user name keeps no password.
TEST_F(CompanyDataTest, EmptyingTheUserNameEmptiesThePassword)
{
    storeProfile(completeProfile());
    TFDATIAZIENDA screen(context);
    open(screen);
    goTo(screen, u"INDIR2"_s);
    // An empty string clears the focused field.
    retype(QString());
    press(Qt::Key_Tab);
    EXPECT_EQ(text(&screen, u"CITTA2"_s), u"Segreta2015"_s);
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    EXPECT_FALSE(screen.isVisible());
    const CompanyRecord stored = loadCompanyProfile(folders());
    EXPECT_EQ(stored.TelematicUserName, u""_s);
    EXPECT_EQ(stored.TelematicPassword, u""_s);
}

// Without a profile file the screen hides itself as soon as it is shown, and it does not create
// the file.
TEST_F(CompanyDataTest, WithoutTheProfileFileTheScreenClosesAtOnce)
{
    QFile::remove(companyProfilePath(folders()));
    TFDATIAZIENDA screen(context);
    screen.show();
    // processEvents lets the screen react to being shown before its visibility is checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen.isVisible());
    EXPECT_FALSE(QFile::exists(companyProfilePath(folders())));
}
