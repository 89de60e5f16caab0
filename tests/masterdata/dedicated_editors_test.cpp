/*
 * Drives the dedicated table editors from the keyboard: product codes (TA20) with their masked
 * code field, excise rates keyed by date, beer types (PRAZ) whose coefficient depends on the
 * company's meter type, protocols, and raw materials. Each test seeds tables through addRow and
 * sets whatever company profile values an editor reads on context.gate. It then opens the editor
 * and checks both the fields and the stored rows. Dates are compared in the stored form from
 * dates::fromDate, which the day helper wraps. The last test checks ProductCodeField alone,
 * without a screen.
 */
#include "masterdata/UCODICI_NC.h"
#include "masterdata/UListView.h"
#include "masterdata/UMATPRI.h"
#include "masterdata/UPRODAZ.h"
#include "masterdata/UPROTREGISTRI.h"
#include "masterdata/UTABACCISE.h"
#include "masterdata/product_code_field.h"
#include "recordstore/dates.h"
#include "ui/fields.h"

#include "screen_fixture.h"
#include "support/field_view.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

// Converts a calendar day to the double value the tables store for dates, so that expected and
// stored values compare exactly.
double day(int year, int month, int dayOfMonth)
{
    return dates::fromDate(QDate(year, month, dayOfMonth));
}

class DedicatedEditorTest : public ScreenFixture {
protected:
    QPushButton *button(QDialog &screen, const QString &name) { return child<QPushButton>(&screen, name); }

    // Value1[0] holds the starting date, Value1[1] the amount and Text[0] the chapter, which
    // defaults to 1402.
    TableRecord rate(const QDate &from, double amount, const QString &chapter = u"1402"_s)
    {
        TableRecord row = TableRecord::blank();
        row.Value1[0] = dates::fromDate(from);
        row.Value1[1] = amount;
        row.Text[0] = chapter;
        return row;
    }

    // Value1[0] and Value1[1] bound the product's validity with a wide window, so the editors'
    // default dates fall inside it.
    TableRecord product(const QString &code, const QString &description)
    {
        TableRecord row = TableRecord::blank();
        row.Text[0] = code;
        row.Text[1] = description;
        row.Value1[0] = day(2010, 1, 1);
        row.Value1[1] = day(2050, 1, 1);
        return row;
    }
};

// The 20 digits typed below, as the mask stores them: groups of 4, 8, 2 and 4 joined by hyphens.
const QString Lager = u"2203-00010000-00-0000"_s;

} // namespace

TEST_F(DedicatedEditorTest, ProductCodesAreTypedInTheirMaskWithValidDates)
{
    TFCODICI_NC editor(context);
    open(editor);
    EXPECT_EQ(editor.windowTitle(), u"Codici doganali identificativi dei prodotti (TA20)"_s);
    // Both dates start out filled with defaults.
    EXPECT_EQ(text(&editor, u"MDALLA"_s), u"30/06/2015"_s);
    EXPECT_EQ(text(&editor, u"MALLA"_s), u"01/01/2050"_s);

    // Four digits leave the rest of the mask blank, which is not a complete code, so the focus
    // stays on ME0.
    type(u"2203"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused()->objectName(), u"ME0"_s) << "no NC digit yet: not a code";

    // Twenty digits fill the mask and become Lager.
    retype(u"22030001000000000000"_s);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused()->objectName(), u"Memo1"_s);
    type(u"Birra"_s);
    // Return in the description moves on to the start date instead of adding a line.
    press(Qt::Key_Return);
    ASSERT_EQ(focused()->objectName(), u"MDALLA"_s);
    // Dates are typed as eight digits, day, month and year, into a date mask.
    retype(u"01012015"_s);
    press(Qt::Key_Tab);
    // An end date before the start date is refused, and so is a day that does not exist; each time
    // the focus stays on MALLA.
    retype(u"31122014"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused()->objectName(), u"MALLA"_s) << "\"al\" before \"dal\"";
    retype(u"31022016"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused()->objectName(), u"MALLA"_s) << "no such day";
    retype(u"31122016"_s);
    press(Qt::Key_Tab);
    // Return saves the row with the dates turned into day values and shows no message.
    press(Qt::Key_Return);

    const auto rows = table(u"TA20"_s).rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Text[0], Lager);
    EXPECT_EQ(rows[0].Text[1], u"Birra"_s);
    EXPECT_EQ(rows[0].Value1[0], day(2015, 1, 1));
    EXPECT_EQ(rows[0].Value1[1], day(2016, 12, 31));
    EXPECT_TRUE(op.messages().empty());

    // The code typed again loads the row, mask and all.
    type(u"22030001000000000000"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(child<QPlainTextEdit>(&editor, u"Memo1"_s)->toPlainText(), u"Birra"_s);
    EXPECT_EQ(text(&editor, u"MALLA"_s), u"31/12/2016"_s);
    EXPECT_TRUE(child<QLabel>(&editor, u"LMODIFICA"_s)->isVisible());
}

TEST_F(DedicatedEditorTest, TheDescriptionStopsAtItsColumnWidth)
{
    TFCODICI_NC editor(context);
    open(editor);
    auto *memo = child<QPlainTextEdit>(&editor, u"Memo1"_s);
    type(u"22030001000000000000"_s);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), memo);
    // Typing stops at 250 characters, so 10 of the 260 are dropped.
    type(QString(260, u'x'));
    EXPECT_EQ(memo->toPlainText().size(), 250);
}

TEST_F(DedicatedEditorTest, ExciseRatesAreKeyedByDateAndKeptInDateOrder)
{
    addRow(u"ACCISE"_s, rate(QDate(2014, 1, 1), 2.70));
    addRow(u"ACCISE"_s, rate(QDate(2015, 1, 1), 2.98765, u"1403"_s));

    TFTABACCISE editor(context);
    open(editor);
    EXPECT_EQ(button(editor, u"BELENCA"_s)->text(), u"Mostra / Richiama"_s);
    // A new rate starts on the default date with chapter 1402.
    EXPECT_EQ(text(&editor, u"R10"_s), u"30/06/2015"_s);
    EXPECT_EQ(text(&editor, u"LE0"_s), u"1402"_s);

    // A date already present loads its row.
    retype(u"01012015"_s);
    // A date that is already stored loads its row, and the amount is shown with all five decimals
    // and a comma.
    press(Qt::Key_Tab);
    EXPECT_TRUE(child<QLabel>(&editor, u"LMODIFICA"_s)->isVisible());
    EXPECT_EQ(text(&editor, u"R11"_s), u"2,98765"_s) << "every stored decimal is shown";
    EXPECT_EQ(text(&editor, u"LE0"_s), u"1403"_s);

    // Moved onto the other rate's date: refused.
    clickInto(child(&editor, u"R10"_s));
    // Moving the loaded row onto the other rate's date is refused once the fields have been tabbed
    // through, and the focus goes back to R10.
    retype(u"01012014"_s);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    EXPECT_EQ(op.texts(), QStringList{u"ACCISA GIA` PRESENTE"_s});
    EXPECT_EQ(focused()->objectName(), u"R10"_s);

    // A new date goes between the others; the editor resets for the next one.
    op.clear();
    // BSVUOTA resets the editor to its defaults, the chapter included.
    button(editor, u"BSVUOTA"_s)->click();
    EXPECT_EQ(text(&editor, u"LE0"_s), u"1402"_s);
    retype(u"01072014"_s);
    press(Qt::Key_Tab);
    // 0 is below the smallest allowed amount, 0,000009, so the focus stays on R11. A dot is then
    // accepted as the decimal separator.
    type(u"0"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused()->objectName(), u"R11"_s) << "an amount below 0,000009 is refused";
    retype(u"2.77"_s);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    // Saving keeps the editor open and reset, and the new rate sorts between the two dates already
    // stored.
    press(Qt::Key_Return);
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(text(&editor, u"LE0"_s), u"1402"_s);

    std::vector<std::pair<double, double>> stored;
    for (const TableRecord &row : table(u"ACCISE"_s).rows())
        stored.emplace_back(row.Value1[0], row.Value1[1]);
    EXPECT_EQ(stored, (std::vector<std::pair<double, double>>{
                          {day(2014, 1, 1), 2.70}, {day(2014, 7, 1), 2.77}, {day(2015, 1, 1), 2.98765}}));
    EXPECT_TRUE(op.messages().empty());
}

TEST_F(DedicatedEditorTest, ARatePickedFromTheListIsRecalledAtOnce)
{
    addRow(u"ACCISE"_s, rate(QDate(2014, 1, 1), 2.70, u"1401"_s));
    TFTABACCISE editor(context);
    open(editor);
    // Return picks the first and only row, and the rate is loaded at once without its date being
    // typed.
    WhenModal<TFLISTVIEW> pick([](TFLISTVIEW *picker) {
        QTest::keyClick(picker->findChild<QWidget *>(u"ListView1"_s), Qt::Key_Return);
    });
    button(editor, u"BELENCA"_s)->click();
    ASSERT_TRUE(pick.seen());
    backTo(editor);
    EXPECT_EQ(text(&editor, u"R10"_s), u"01/01/2014"_s);
    EXPECT_EQ(text(&editor, u"R11"_s), u"2,70"_s);
    EXPECT_EQ(text(&editor, u"LE0"_s), u"1401"_s);
    EXPECT_TRUE(child<QLabel>(&editor, u"LMODIFICA"_s)->isVisible());
}

TEST_F(DedicatedEditorTest, BeerTypesWithAnEnergyMeterTakeTheirCoefficient)
{
    addRow(u"TA20"_s, product(Lager, u"Birra chiara"_s));
    // With meter E the coefficient field R10 is shown and must be filled in.
    context.gate.CurrentCompany.MeterType = u"E"_s;

    TFPRODAZ editor(context);
    open(editor);
    EXPECT_TRUE(child(&editor, u"R10"_s)->isVisible());
    // The key is stored upper-cased.
    type(u"bionda"_s);
    press(Qt::Key_Tab);
    // A code present in TA20 brings its description from that table.
    type(u"22030001000000000000"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(child<QPlainTextEdit>(&editor, u"MTA20"_s)->toPlainText(), u"Birra chiara"_s);
    ASSERT_EQ(focused()->objectName(), u"R10"_s);
    // A value below the minimum of 0,000009 is refused.
    type(u"0,000001"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(focused()->objectName(), u"R10"_s) << "below 0,000009";
    retype(u"1,02345"_s);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Return);

    const auto rows = table(u"PRAZ"_s).rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Text[0], u"BIONDA"_s);
    EXPECT_EQ(rows[0].Text[1], Lager);
    // A Plato degree left empty is stored as 0 and shows as nothing when the row is loaded again.
    EXPECT_DOUBLE_EQ(rows[0].Value1[0], 1.02345);
    EXPECT_EQ(rows[0].Value1[1], 0);
    EXPECT_TRUE(op.messages().empty());

    // Loaded again: a Plato degree of 0 shows as nothing.
    type(u"BIONDA"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(text(&editor, u"R10"_s), u"1,02345"_s);
    EXPECT_EQ(text(&editor, u"R11"_s), u""_s);
}

TEST_F(DedicatedEditorTest, TheBeerTypeScreenShowsTheWholeProductCode)
{
    // With meter E the coefficient is visible too, so it is included in the clipping check; the W
    // strings try wide characters.
    context.gate.CurrentCompany.MeterType = u"E"_s; // the coefficient shown too
    TFPRODAZ editor(context);
    open(editor);
    auto *code = child<ProductCodeField>(&editor, u"LE1"_s);
    EXPECT_TRUE(field_view::showsWhole(*code, u"1234-22030001-00-0000"_s));
    EXPECT_TRUE(field_view::showsWhole(*code, u"WWWW-00000000-WW-WWWW"_s));
    EXPECT_EQ(field_view::fieldsCuttingTheirContent(editor), QStringList());
}

TEST_F(DedicatedEditorTest, BeerTypesWithALitreCounterStoreCoefficientOneAndAnUnknownCodeOpensTheList)
{
    addRow(u"TA20"_s, product(Lager, u"Birra chiara"_s));
    // With meter C the coefficient is hidden, skipped by Tab and stored as 1.
    context.gate.CurrentCompany.MeterType = u"C"_s;

    TFPRODAZ editor(context);
    open(editor);
    EXPECT_FALSE(child(&editor, u"R10"_s)->isVisible());
    type(u"ROSSA"_s);
    press(Qt::Key_Tab);
    // This code is not in TA20, so leaving the field opens the TA20 list, and its only row is
    // picked.
    type(u"22039999999999999999"_s);
    WhenModal<TFLISTVIEW> pick([](TFLISTVIEW *picker) {
        EXPECT_EQ(picker->windowTitle(), u"Codici doganali identificativi dei prodotti (TA20)"_s);
        QTest::keyClick(picker->findChild<QWidget *>(u"ListView1"_s), Qt::Key_Return);
    });
    press(Qt::Key_Tab);
    ASSERT_TRUE(pick.seen());
    backTo(editor);
    // After a pick the focus stays on the code field, and the next Tab passes the hidden
    // coefficient to reach R11.
    EXPECT_EQ(focused()->objectName(), u"LE1"_s);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused()->objectName(), u"R11"_s) << "the coefficient is skipped";
    type(u"12,5"_s);
    press(Qt::Key_Tab);
    press(Qt::Key_Return);

    const auto rows = table(u"PRAZ"_s).rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Text[1], Lager) << "the code picked from the list";
    EXPECT_EQ(rows[0].Value1[0], 1);
    EXPECT_EQ(rows[0].Value1[1], 12.5);
}

TEST_F(DedicatedEditorTest, AProtocolProposesTheOfficeHeadingAndClosesAfterSaving)
{
    addRow(u"TA03"_s, u"ITBGU100"_s, u"UFFICIO DI BERGAMO"_s);
    // The office on the company profile and its TA03 description feed the proposed heading.
    context.gate.CurrentCompany.CustomsOfficeCode = u"ITBGU100"_s;
    TableRecord older = TableRecord::blank();
    older.Text[0] = u"A-1"_s;
    older.Value1[0] = day(2013, 12, 1);
    older.Value1[1] = day(2014, 1, 1);
    addRow(u"PROTOCOLLI"_s, older);

    TFPROTREGISTRI editor(context);
    open(editor);
    EXPECT_EQ(text(&editor, u"R10"_s), u"30/06/2015"_s);
    EXPECT_EQ(text(&editor, u"R11"_s), u"30/06/2015"_s);
    type(u"0001/RU"_s);
    press(Qt::Key_Tab);
    // Once the number and date are set, LE2 proposes office code, description, protocol number and
    // date.
    retype(u"15122014"_s);
    press(Qt::Key_Tab);
    EXPECT_EQ(text(&editor, u"LE2"_s), u"ITBGU100 di UFFICIO DI BERGAMO protocollo n. 0001/RU del 15/12/2014"_s);
    retype(u"01012015"_s);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused()->objectName(), u"LE2"_s);
    // Typing over the proposal replaces it.
    retype(u"Ufficio delle dogane di Bergamo"_s);
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    EXPECT_FALSE(editor.isVisible()) << "the protocol editor always closes";

    const auto rows = table(u"PROTOCOLLI"_s).rows();
    ASSERT_EQ(rows.size(), 2u);
    // The new row is the second one, after the older protocol.
    EXPECT_EQ(rows[1].Text[0], u"0001/RU"_s);
    EXPECT_EQ(rows[1].Text[2], u"Ufficio delle dogane di Bergamo"_s);
    EXPECT_EQ(rows[1].Value1[0], day(2014, 12, 15));
    EXPECT_EQ(rows[1].Value1[1], day(2015, 1, 1));

    // An office not in TA03 leaves a blank for its description.
    context.gate.CurrentCompany.CustomsOfficeCode = u"ITXXX999"_s;
    // An office missing from TA03 leaves an empty description, hence the run of blanks, and the
    // date stays at its default.
    open(editor);
    type(u"2"_s);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    EXPECT_EQ(text(&editor, u"LE2"_s), u"ITXXX999 di   protocollo n. 2 del 30/06/2015"_s);
}

TEST_F(DedicatedEditorTest, RawMaterialsAreUpperCaseKeys)
{
    TFMATPRI editor(context);
    open(editor);
    EXPECT_EQ(editor.windowTitle(), u"Tabella Materie Prime"_s);
    // Typing is upper-cased and stops at 21 characters.
    type(u"luppolo cascade extra lungo"_s);
    EXPECT_EQ(text(&editor, u"LE1"_s), u"LUPPOLO CASCADE EXTRA"_s) << "21 characters";
    press(Qt::Key_Tab);
    press(Qt::Key_Return);
    EXPECT_EQ(keys(u"MATPRIME"_s), QStringList{u"LUPPOLO CASCADE EXTRA"_s});
    // This editor stays open after saving, unlike the protocol editor.
    EXPECT_TRUE(editor.isVisible());
}

TEST(ProductCodeFieldTest, ACodeKeepsEveryCharacterAtItsPlaceBlanksIncluded)
{
    // setCode puts each stored character at its fixed place in the 21-character mask and keeps
    // blanks as blanks. A short code is padded with blanks, and an empty one gives just the
    // hyphens.
    ProductCodeField field;
    const std::pair<QString, QString> cases[] = {
        {Lager, Lager},
        {u"2203-00010000-  -0000"_s, u"2203-00010000-  -0000"_s},
        {u"2203-00010000"_s, u"2203-00010000-  -    "_s},
        {u""_s, u"    -        -  -    "_s},
    };
    for (const auto &[stored, shown] : cases) {
        field.setCode(stored);
        EXPECT_EQ(field.code(), shown) << stored.toStdString();
    }
}
