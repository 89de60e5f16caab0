/*
 * Rebuilds the list rows of the movements stamped with an earlier flow. VerifiedFlowRows scans the
 * RGM year file and then the DER one, and formats each match through row. Row formats productions
 * itself and hands every other record to FlowMemberRow.
 */
#include "telematic/flow_verification.h"

#include "movements/movement_record.h"
#include "recordstore/dates.h"
#include "recordstore/numbers.h"
#include "recordstore/record_file.h"
#include "telematic/flow_candidates.h"

#include <cmath>

namespace {

using MovementFile = TypedRecordFile<MovementRecord>;

QString operation(const MovementRecord &r)
{
    if (r.RequestType == u"I")
        return QStringLiteral(" <INS> ");
    if (r.RequestType == u"C")
        return QStringLiteral(" <CANCELLA> ");
    return {};
}

// Productions show their document number alone here; every other record as the flow lists show it.
QString row(int counter, const MovementRecord &stored)
{
    // Only the production branch uses the trimmed copy; FlowMemberRow gets the stored record
    // unchanged.
    const MovementRecord r = layout::trimmed(stored);
    if (r.RecordKind == u"C" && r.CauseCode == u"114") {
        return QString::number(counter) + u" | Produzione del " + dates::format(r.MovementDate) + operation(r)
            + u" Num." + r.DocumentNumber + u" Litri " + FormatNumber(r.Litres, 0, 0) + u" Gr. "
            + FormatNumber(r.DegreesPlato, 0, 0) + u" Accise " + FormatNumber(r.Excise, 0, 0) + u' ' + r.Description;
    }
    return FlowMemberRow(counter, stored);
}

} // namespace

QStringList VerifiedFlowRows(const Folders &folders, const QString &year, double flowDate, qint32 flowNumber)
{
    QStringList rows;
    if (flowNumber <= 0)
        return rows;
    int counter = 1;
    for (const QString &extension : {QStringLiteral("RGM"), QStringLiteral("DER")}) {
        for (const MovementRecord &record : MovementFile(folders.yearFile(year, extension)).readAll()) {
            // Flow dates are doubles, so they are matched within 0.1 rather than exactly; the flow
            // number must match exactly.
            if (std::abs(record.FlowDate - flowDate) < 0.1 && record.FlowNumber == flowNumber)
                rows << row(++counter, record);
        }
    }
    return rows;
}
