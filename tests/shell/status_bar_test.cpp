/*
 * Tests statusBarText, which formats the program folder, the excise code and the meter kind into
 * one line. Also tests refreshStatusBar, which loads the company profile from a temporary program
 * folder and returns that line. On first start the refresh is expected to create a blank profile
 * and run the gate, with its three messages. With a stored profile, the refresh is expected to
 * show that company and leave it in the gate state.
 */
#include "recordstore/clock.h"
#include "recordstore/company_profile.h"
#include "recordstore/record_file.h"
#include "ui/app_context.h"
#include "shell/status_bar.h"
#include "support/scripted_operator.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Starts from a blank record, so every field but the two given keeps its blank value.
CompanyRecord company(const QString &exciseCode, const QString &meterType)
{
    CompanyRecord record = CompanyRecord::blank();
    record.ExciseCode = exciseCode;
    record.MeterType = meterType;
    return record;
}

TEST(StatusBarText, ShowsFolderExciseCodePaddedTo18AndMeterKind)
{
    // The folder is passed with forward slashes but expected in native separators.
    const QString folder = QDir::toNativeSeparators(QStringLiteral("/birrificio"));
    const struct {
        QString exciseCode;
        QString meterType;
        QString expectedTail;
    } cases[] = {
        {QStringLiteral("IT00ABA00001A"), QStringLiteral("C"), QStringLiteral("IT00ABA00001A      - Contalitri")},
        {QStringLiteral("IT00ABA00001A"), QStringLiteral("E"), QStringLiteral("IT00ABA00001A      - Mis. Energetico")},
        {QStringLiteral("IT00ABA00001A"), QStringLiteral(" "), QStringLiteral("IT00ABA00001A      - Mis. Energetico")},
        {QStringLiteral("IT00ABA00001A"), QStringLiteral("c"), QStringLiteral("IT00ABA00001A      - Mis. Energetico")},
        {QString(18, u' '), QStringLiteral(" "), QString(18, u' ') + u" - Mis. Energetico"},
    };
    // Only an uppercase "C" gives "Contalitri"; "E", blank and lowercase "c" all give "Mis.
    // Energetico". An 18-space code stays 18 spaces wide.
    for (const auto &c : cases) {
        // Tags each failure with the meter type of its case.
        SCOPED_TRACE(c.meterType.toStdString());
        EXPECT_EQ(statusBarText(QStringLiteral("/birrificio"), company(c.exciseCode, c.meterType)),
                  folder + u"   *** " + c.expectedTail);
    }
}

TEST(StatusBarRefresh, FirstStartCreatesTheProfileRunsTheGateAndShowsABlankCompany)
{
    TempProgramFolder program;
    FixedClock clock(QDate(2015, 3, 10));
    ScriptedOperator op;
    AppContext context{program.folders(), Settings(program.folders()), clock, op, {}, {}};

    // The very first refresh, with no profile on disk yet.
    const QString text = refreshStatusBar(context);

    EXPECT_EQ(text, QDir::toNativeSeparators(program.folders().program) + u"   *** " + QString(18, u' ')
                        + u" - Mis. Energetico");
    // The new profile file is exactly one record long.
    EXPECT_EQ(QFileInfo(companyProfilePath(program.folders())).size(), CompanyRecord::Size);
    EXPECT_EQ(op.texts(), (QStringList{QStringLiteral("NON SONO STATI COMPILATI I DATI AZIENDALI"),
                                       QStringLiteral("NON SONO STATI INDICATI I PERCORSI DELLE APPLICAZIONI"),
                                       QStringLiteral("NON SONO STATI INDICATI I PERCORSI WEB")}));
    // The gate has written the default password page into the new profile.
    EXPECT_EQ(passwordPageAddress(loadCompanyProfile(program.folders())),
              defaultPasswordPageAddress(context.settings));
}

TEST(StatusBarRefresh, ShowsTheStoredCompany)
{
    TempProgramFolder program;
    FixedClock clock(QDate(2015, 3, 10));
    ScriptedOperator op;
    AppContext context{program.folders(), Settings(program.folders()), clock, op, {}, {}};
    // Saved before the refresh, so no gate messages are expected.
    CompanyRecord stored = company(QStringLiteral("IT00ABA00001A"), QStringLiteral("C"));
    saveCompanyProfile(program.folders(), stored);

    EXPECT_TRUE(refreshStatusBar(context).endsWith(u"*** IT00ABA00001A      - Contalitri"));
    // Refreshing also leaves the loaded company in the gate state, where later checks read it.
    EXPECT_EQ(context.gate.CurrentCompany.ExciseCode, QStringLiteral("IT00ABA00001A"));
}

} // namespace
