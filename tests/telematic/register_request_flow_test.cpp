/*
 * Compares RegisterRequestFlowBytes and RenunciationFlowBytes with golden files from
 * VELARDO_TELEMATIC_GOLDEN, byte for byte. The renunciation cases show that an empty list and
 * unrelated codes give the same file, while a listed pair of codes gives another.
 */
#include "telematic/register_request_flow.h"

#include "flow_fixtures.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace flowfixtures;

namespace {

QByteArray golden(const QString &name)
{
    QFile file(QStringLiteral(VELARDO_TELEMATIC_GOLDEN) + u'/' + name);
    // The failure is non-fatal; an unopened file reads as empty and the comparison then fails.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Builds a padded kind B record with the given request type and fixed register, flag, date, meter
// and note values.
MovementRecord request(const char16_t *type)
{
    MovementRecord r = blank(u"B");
    r.RequestType = QString::fromUtf16(type);
    r.RegisterType = u"F"_s;
    r.FlagS = u"S"_s;
    r.MovementDate = day(1, 1, 2018);
    r.MeterStart = 518;
    r.Note = u"MOSTO di BIRRA"_s;
    return layout::padded(r);
}

TEST(RegisterRequestFlow, ReleaseAndClosureRequests)
{
    // The closure request carries a protocol year and number; the release request has neither.
    MovementRecord closure = request(u"F");
    closure.ProtocolYear = u"2016"_s;
    closure.ProtocolNumber = u"12345     "_s;
    const QByteArray bytes = RegisterRequestFlowBytes(company(), u"ABCD0205.C01"_s, {request(u"R"), closure});
    EXPECT_EQ(bytes.toStdString(), golden(u"register_requests.flow"_s).toStdString());
}

struct RenunciationCase {
    const char *what;
    QStringList codes;
    const char16_t *file;
};

void PrintTo(const RenunciationCase &c, std::ostream *out)
{
    *out << c.what;
}

class Renunciation : public ::testing::TestWithParam<RenunciationCase> {};

TEST_P(Renunciation, CarriesTheDateAndTheEnvelopeOfTheCompany)
{
    const RenunciationCase &c = GetParam();
    // Each case passes its own list of codes, together with the company and the date 1/2/2018.
    const QByteArray bytes = RenunciationFlowBytes(company(), u"ABCD0205.C02"_s, day(1, 2, 2018), c.codes);
    EXPECT_EQ(bytes.toStdString(), golden(QString::fromUtf16(c.file)).toStdString()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Envelopes, Renunciation,
    ::testing::Values(RenunciationCase{"no setting", {}, u"renunciation_001.flow"},
                      RenunciationCase{"other codes", {u"IT00XYZ"_s, u""_s}, u"renunciation_001.flow"},
                      RenunciationCase{"listed code", {u"IT00AAA"_s, u"BGB00012"_s}, u"renunciation_002.flow"}));

} // namespace
