#include "masterdata/UCODICI.h"
#include "masterdata/UCODICI_NC.h"
#include "masterdata/UDATIAZIENDA.h"
#include "masterdata/UINDWEB.h"
#include "masterdata/UMATPRI.h"
#include "masterdata/UPERCORSI.h"
#include "masterdata/UPRODAZ.h"
#include "masterdata/UPROTREGISTRI.h"
#include "masterdata/UTABACCISE.h"
#include "recordstore/command_gate.h"
#include "recordstore/company_profile.h"
#include "recordstore/config_files.h"
#include "recordstore/dates.h"

#include "screen_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// The operator at the keyboard: every step is typed, Tab and Enter move on, Escape closes.
class NewBreweryTest : public ScreenFixture {
protected:
    // Types each value into the focused field and moves on with Tab (an empty value only moves).
    void fill(const QStringList &values)
    {
        for (const QString &value : values) {
            if (!value.isEmpty())
                retype(value);
            press(Qt::Key_Tab);
        }
    }

    // Reaches the confirm button with Enter and presses it.
    void confirm(QDialog &screen)
    {
        ASSERT_EQ(focused()->objectName(), u"BCONF"_s) << screen.objectName().toStdString();
        press(Qt::Key_Return);
    }
};

} // namespace

TEST_F(NewBreweryTest, AnEmptyFolderIsSetUpWithTheKeyboardAloneAndThenTheGateLetsCommandsThrough)
{
    createBlankProfileIfMissing(folders());
    ASSERT_FALSE(RunCommandGate(folders(), context.settings, clock, op, context.gate));
    op.clear();

    // A customs office ("Codici e Tabelle" > "Uffici Doganali").
    context.run.CurrentTableCode = u"TA03"_s;
    {
        TFCODICI offices(context);
        open(offices);
        fill({u"ITBGU100"_s, u"UFFICIO DELLE DOGANE DI BERGAMO"_s});
        confirm(offices);
        press(Qt::Key_Escape);
        EXPECT_FALSE(offices.isVisible());
    }

    // Company data.
    TFDATIAZIENDA company(context);
    open(company);
    fill({u"IT00BGA00123Z"_s, u"birrificio velardo"_s, u"01234567897"_s, u"01234567897"_s, u"via roma"_s, u"3"_s,
          u"24100"_s, u"bergamo"_s, u"ab12"_s, u"itbgu100"_s, u""_s, u"E"_s});
    ASSERT_EQ(op.texts(), QStringList{u"DIGITA: A per arrotondare, D per lasciare i decimali"_s});
    op.clear();
    fill({u"A"_s, u""_s, u"Segreta2015"_s});
    confirm(company);
    EXPECT_FALSE(company.isVisible());

    // Signing program paths and web addresses.
    TFPERCORSI paths(context);
    open(paths);
    fill({u"C:\\FirmaVerifica\\FirmaVerifica.exe"_s, u"C:\\DAFIRMARE\\"_s, u"C:\\FIRMATI\\"_s});
    confirm(paths);
    TFINDWEB addresses(context);
    open(addresses);
    fill({u"https://reale.example.test"_s, u"https://prova.example.test"_s, u"https://www.example.test"_s});
    confirm(addresses);

    // A customs product code, a beer type, a raw material.
    TFCODICI_NC products(context);
    open(products);
    fill({u"22030001000000000000"_s, u"Birra di malto"_s, u"01012015"_s, u""_s});
    confirm(products);
    press(Qt::Key_Escape);
    TFPRODAZ beers(context);
    open(beers);
    fill({u"bionda"_s, u"22030001000000000000"_s, u"1"_s, u"12"_s});
    confirm(beers);
    press(Qt::Key_Escape);
    TFMATPRI materials(context);
    open(materials);
    fill({u"malto pils"_s});
    confirm(materials);
    press(Qt::Key_Escape);

    // The register protocol is a gated command: the gate now lets it through.
    ASSERT_TRUE(RunCommandGate(folders(), context.settings, clock, op, context.gate));
    TFPROTREGISTRI protocols(context);
    open(protocols);
    fill({u"0001/RU"_s, u"02012015"_s, u"02012015"_s, u""_s});
    confirm(protocols);
    EXPECT_FALSE(protocols.isVisible());

    // An excise rate.
    TFTABACCISE rates(context);
    open(rates);
    fill({u"01012015"_s, u"2,98"_s, u""_s});
    confirm(rates);
    press(Qt::Key_Escape);

    // Only the company screen's own gate run spoke (the paths and addresses were still missing).
    EXPECT_EQ(op.texts(), (QStringList{u"NON SONO STATI INDICATI I PERCORSI DELLE APPLICAZIONI"_s,
                                       u"NON SONO STATI INDICATI I PERCORSI WEB"_s}));
    op.clear();
    EXPECT_TRUE(RunCommandGate(folders(), context.settings, clock, op, context.gate));
    EXPECT_TRUE(op.messages().empty());

    const CompanyRecord profile = context.gate.CurrentCompany;
    EXPECT_EQ(profile.CompanyName, u"Birrificio velardo"_s);
    EXPECT_EQ(profile.City, u"BERGAMO"_s);
    EXPECT_EQ(profile.CustomsOfficeCode, u"ITBGU100"_s);
    EXPECT_EQ(profile.CustomsSectionCode, u"BGU100"_s);
    EXPECT_EQ(profile.TelematicUserName, u"01234567897-001"_s);
    EXPECT_EQ(profile.TelematicPassword, u"Segreta2015"_s);
    EXPECT_EQ(profile.MeterType, u"E"_s);
    EXPECT_EQ(profile.LitreRounding, u"A"_s);
    EXPECT_TRUE(passwordPageAddress(profile).startsWith(u"https://"_s));
    EXPECT_EQ(keys(u"TA20"_s), QStringList{u"2203-00010000-00-0000"_s});
    EXPECT_EQ(keys(u"PRAZ"_s), QStringList{u"BIONDA"_s});
    EXPECT_EQ(table(u"PRAZ"_s).rows().front().Value1[0], 1);
    EXPECT_EQ(keys(u"MATPRIME"_s), QStringList{u"MALTO PILS"_s});
    ASSERT_EQ(table(u"PROTOCOLLI"_s).rows().size(), 1u);
    EXPECT_EQ(table(u"PROTOCOLLI"_s).rows().front().Text[2],
              u"ITBGU100 di UFFICIO DELLE DOGANE DI BERGAMO protocollo n. 0001/RU del 02/01/2015"_s);
    const auto rate = exciseRateByDate(folders(), RateMode::InForce, dates::fromDate(clock.today()));
    ASSERT_TRUE(rate);
    EXPECT_EQ(rate->Value1[1], 2.98);
}
