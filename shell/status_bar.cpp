/*
 * Builds the status bar text from the company profile, after making sure the profile exists and
 * reloading the command gate's state.
 */
#include "shell/status_bar.h"

#include "recordstore/company_profile.h"
#include "recordstore/company_record.h"
#include "recordstore/record_file.h"
#include "ui/app_context.h"

#include <QDir>

QString statusBarText(const QString &programFolder, const CompanyRecord &company)
{
    // Only a MeterType that is exactly "C" after trimming selects the litre-counter label; any
    // other value, blank included, gives the energy-meter label.
    const QString meter = company.MeterType.trimmed() == u"C" ? QStringLiteral(" - Contalitri")
                                                               : QStringLiteral(" - Mis. Energetico");
    return QDir::toNativeSeparators(programFolder) + u"   *** " + layout::padded(company.ExciseCode, 18) + meter;
}

QString refreshStatusBar(AppContext &context)
{
    createBlankProfileIfMissing(context.folders);
    const auto stored = TypedRecordFile<CompanyRecord>(companyProfilePath(context.folders))
                            .readAll();
    const CompanyRecord company = stored.empty() ? CompanyRecord::blank() : stored.front();
    RunCommandGate(context.folders, context.settings, context.clock, context.op, context.gate);
    return statusBarText(context.folders.program, company);
}
