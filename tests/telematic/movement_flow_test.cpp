/*
 * Compares MovementFlowBytes with golden files byte for byte and checks the name format produced
 * by FlowName. It also checks that records of an unknown kind are dropped, that text outside
 * Latin-1 is written in Windows-1252, and which messages CheckMovementFlow gives for missing or
 * wrong-length company and record fields. The golden files come from the folder named by
 * VELARDO_TELEMATIC_GOLDEN. Each parameterized case is a small struct whose PrintTo overload shows
 * only its label in gtest output.
 */
#include "telematic/movement_flow.h"

#include "flow_fixtures.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace flowfixtures;

namespace {

// A missing file adds a non-fatal failure and returns an empty array, so the comparison that
// follows also fails.
QByteArray golden(const QString &name)
{
    QFile file(QStringLiteral(VELARDO_TELEMATIC_GOLDEN) + u'/' + name);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing golden file " << name.toStdString();
        return {};
    }
    return file.readAll();
}

// Sets RequestType to "C"; the cases use this as the cancellation copy of a production.
MovementRecord copyOf(MovementRecord r)
{
    r.RequestType = u"C"_s;
    return r;
}

// Zeroes PecDate and empties PecTime to build the "never announced" case.
MovementRecord withoutPec(MovementRecord r)
{
    r.PecDate = 0;
    r.PecTime = QString();
    return r;
}

// number is the flow's progressive number passed to FlowName; file is the name of the golden file.
struct GoldenCase {
    const char *what;
    std::vector<MovementRecord> records;
    QDate flowDate;
    int number;
    const char16_t *file;
};

void PrintTo(const GoldenCase &c, std::ostream *out)
{
    *out << c.what;
}

class MovementFlowGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(MovementFlowGolden, WritesTheExpectedBytes)
{
    const GoldenCase &c = GetParam();
    // For example, user code ABCD, date 5/9/2015 and number 7 give ABCD0905.C07, and that name
    // goes into the flow bytes.
    const QString name = FlowName(company().TelematicUserCode, c.flowDate, c.number);
    const QByteArray bytes = MovementFlowBytes(company(), name, dates::fromDate(c.flowDate), c.records);
    const QByteArray expected = golden(QString::fromUtf16(c.file));
    // Comparing as std::string makes gtest print both contents when they differ.
    EXPECT_EQ(bytes.toStdString(), expected.toStdString()) << c.what;
}

// The two washing cases differ only in flow date, 02/08/2016 against 03/08/2016; their labels say
// the code is written on the first date and left out on the second.
INSTANTIATE_TEST_SUITE_P(
    Flows, MovementFlowGolden,
    ::testing::Values(
        GoldenCase{"one production", {production()}, QDate(2015, 9, 5), 7, u"production.flow"},
        GoldenCase{"washing in a flow of 02/08/2016 keeps its code", {washing()}, QDate(2016, 8, 2), 1,
                   u"washing_20160802.flow"},
        GoldenCase{"washing in a flow of 03/08/2016 goes without code", {washing()}, QDate(2016, 8, 3), 1,
                   u"washing_20160803.flow"},
        GoldenCase{"production never announced", {withoutPec(production())}, QDate(2015, 9, 5), 7,
                   u"production_without_pec.flow"},
        GoldenCase{"cancellation copy", {copyOf(production())}, QDate(2015, 9, 5), 12, u"cancellation_copy.flow"},
        GoldenCase{"records E and R", {summary(), correction()}, QDate(2015, 4, 20), 1, u"tax_records.flow"},
        GoldenCase{"mixed flow", {production(), washing(), summary(), correction()}, QDate(2015, 9, 5), 2,
                   u"mixed.flow"}));

TEST(FlowName, IsUserCodeMonthDayAndTwoDigitNumber)
{
    // The number is padded to two digits after ".C", so 7 becomes 07 and 12 stays 12.
    EXPECT_EQ(FlowName(u"ABCD"_s, QDate(2015, 9, 5), 7), u"ABCD0905.C07"_s);
    EXPECT_EQ(FlowName(u"ABCD"_s, QDate(2015, 9, 5), 12), u"ABCD0905.C12"_s);
}

TEST(MovementFlow, RecordsOfAnotherKindGiveNoLineAndAreNotCounted)
{
    MovementRecord stray = production();
    stray.RecordKind = u"X"_s;
    // The stray record of kind X comes first, yet the output equals the single-production golden
    // file, so it adds no line and leaves the count unchanged.
    const QByteArray withStray = MovementFlowBytes(company(), u"ABCD0905.C07"_s, day(5, 9, 2015), {stray, production()});
    EXPECT_EQ(withStray, golden(u"production.flow"_s));
}

TEST(MovementFlow, TextsOutsideLatin1GoOutInWindows1252)
{
    MovementRecord r = production();
    r.Description = u"BIONDA \u20AC"_s; // the euro sign is 0x80 in Windows-1252
    const QByteArray bytes = MovementFlowBytes(company(), u"ABCD0905.C07"_s, day(5, 9, 2015), {r});
    // The tabs on both sides make sure the whole field matches.
    EXPECT_TRUE(bytes.contains("\tBIONDA \x80\t"));
}

// spoil edits the company and the record before the check; an empty function leaves both as they
// are.
struct LayoutCase {
    const char *what;
    std::function<void(CompanyRecord &, MovementRecord &)> spoil;
    const char16_t *expected; // empty: the flow is accepted
};

void PrintTo(const LayoutCase &c, std::ostream *out)
{
    *out << c.what;
}

class FlowLayoutCheck : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FlowLayoutCheck, RefusesWhatTheAgencyWouldReject)
{
    const LayoutCase &c = GetParam();
    CompanyRecord firm = company();
    MovementRecord record = production();
    // The "complete" case has no spoil function.
    if (c.spoil)
        c.spoil(firm, record);
    // The spoiled record is checked after a summary record; the result is an optional message,
    // empty when the flow is accepted.
    const auto problem = CheckMovementFlow(firm, {summary(), record});
    if (QString::fromUtf16(c.expected).isEmpty()) {
        EXPECT_FALSE(problem.has_value()) << c.what << ": " << problem.value_or(QString()).toStdString();
    } else {
        ASSERT_TRUE(problem.has_value()) << c.what;
        // Only the start of the message is matched, so any text after it does not matter.
        EXPECT_TRUE(problem->startsWith(QString::fromUtf16(c.expected))) << c.what << ": " << problem->toStdString();
    }
}

// Each case spoils one field. For example, user code "ABC" is refused because the field must be 4
// characters. Clearing PecTime on a correction is reported as the missing "Capitolo del tributo".
INSTANTIATE_TEST_SUITE_P(
    Fields, FlowLayoutCheck,
    ::testing::Values(
        LayoutCase{"complete", {}, u""},
        LayoutCase{"user code of 3", [](CompanyRecord &c, MovementRecord &) { c.TelematicUserCode = u"ABC"_s; },
                   u"IL FLUSSO NON PUO' ESSERE CREATO: IL DATO AZIENDALE \"Codice utente telematico\" DEVE ESSERE DI 4 CARATTERI"},
        LayoutCase{"section of 5", [](CompanyRecord &c, MovementRecord &) { c.CustomsSectionCode = u"IT001"_s; },
                   u"IL FLUSSO NON PUO' ESSERE CREATO: IL DATO AZIENDALE \"Sezione Dogana\" DEVE ESSERE DI 6 CARATTERI"},
        LayoutCase{"VAT number of 10", [](CompanyRecord &c, MovementRecord &) { c.VatNumber = u"0123456789"_s; },
                   u"IL FLUSSO NON PUO' ESSERE CREATO: IL DATO AZIENDALE \"Partita I.V.A.\" DEVE ESSERE DI 11 CARATTERI"},
        LayoutCase{"office empty", [](CompanyRecord &c, MovementRecord &) { c.CustomsOfficeCode.clear(); },
                   u"IL FLUSSO NON PUO' ESSERE CREATO: IL DATO AZIENDALE \"Ufficio Doganale\" DEVE ESSERE DI 8 CARATTERI"},
        LayoutCase{"excise code of 14", [](CompanyRecord &c, MovementRecord &) { c.ExciseCode = u"IT00BGB00012XY"_s; },
                   u"IL FLUSSO NON PUO' ESSERE CREATO: IL DATO AZIENDALE \"Codice d'Accisa\" DEVE ESSERE DI 13 CARATTERI"},
        LayoutCase{"protocol number missing", [](CompanyRecord &, MovementRecord &r) { r.ProtocolNumber = u"  "_s; },
                   u"IL FLUSSO NON PUO' ESSERE CREATO: MANCA IL DATO \"Numero del protocollo\" NEL MOVIMENTO: Produzione del 03/09/2015"},
        LayoutCase{"product code without digits or capitals",
                   [](CompanyRecord &, MovementRecord &r) { r.ProductCode = u"-x-"_s; },
                   u"IL FLUSSO NON PUO' ESSERE CREATO: MANCA IL DATO \"Codice prodotto\""},
        LayoutCase{"washing needs no product code",
                   [](CompanyRecord &, MovementRecord &r) { r = washing(); r.ProductCode.clear(); }, u""},
        LayoutCase{"tax chapter of a record R missing",
                   [](CompanyRecord &, MovementRecord &r) { r = correction(); r.PecTime.clear(); },
                   u"IL FLUSSO NON PUO' ESSERE CREATO: MANCA IL DATO \"Capitolo del tributo\" NEL MOVIMENTO: 2015 03 <INS>  Ravvedimento"}));

} // namespace
