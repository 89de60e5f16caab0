/*
 * Writes the REGTEL flows. A register request flow has one B line per request after the envelope
 * and the A record. A renunciation flow has only an envelope and a single A record carrying its
 * date.
 */
#include "telematic/register_request_flow.h"

#include "recordstore/numbers.h"
#include "telematic/flow_file.h"

namespace {

const QString Sector = QStringLiteral("REGTEL");

QString header(const CompanyRecord &company)
{
    return Sector + company.ExciseCode.left(13) + u"A" + company.VatNumber + QString(5, u' ');
}

QString requestLine(const CompanyRecord &company, const MovementRecord &stored)
{
    const MovementRecord r = layout::trimmed(stored);
    // The request kind follows B in the key. R lines carry F, the note, the date, S and the
    // family; M lines carry the protocol, note, date and family. Any other kind carries only the
    // protocol year and number.
    const QString key = Sector + company.ExciseCode.left(13) + u"B" + r.RequestType;
    const QString family = QString::number(r.MeterStart);
    if (r.RequestType == u"R")
        return FlowRecordLine({key, QStringLiteral("F"), {}, {}, r.Note, CompactDate(r.MovementDate), QStringLiteral("S"), family});
    if (r.RequestType == u"M")
        return FlowRecordLine({key, {}, r.ProtocolYear, r.ProtocolNumber, r.Note, CompactDate(r.MovementDate), {}, family});
    return FlowRecordLine({key, {}, r.ProtocolYear, r.ProtocolNumber, {}, {}, {}, {}});
}

} // namespace

QByteArray RegisterRequestFlowBytes(const CompanyRecord &company, const QString &flowName,
                                    const std::vector<MovementRecord> &requests)
{
    const int count = int(requests.size());
    // With 3 requests, the envelope counts 5 lines and the A record gives 3 and 4.
    QStringList lines{FlowEnvelopeLine(company, flowName, count + 2),
                      FlowRecordLine({header(company), QString::number(count), QString::number(count + 1), {}})};
    for (const MovementRecord &request : requests)
        lines << requestLine(company, request);
    return FlowFileBytes(lines);
}

QByteArray RenunciationFlowBytes(const CompanyRecord &company, const QString &flowName, double renunciationDate,
                                 const QStringList &envelope002ExciseCodes)
{
    bool envelope002 = false;
    for (const QString &code : envelope002ExciseCodes) {
        // Blank codes are skipped, and a code matches anywhere inside the excise code, not only as
        // the whole code.
        if (!code.trimmed().isEmpty() && company.ExciseCode.contains(code.trimmed()))
            envelope002 = true;
    }
    const QStringList lines{
        FlowEnvelopeLine(company, flowName, 2, envelope002 ? QStringLiteral("002") : QStringLiteral("001")),
        FlowRecordLine({header(company), QStringLiteral("0"), QStringLiteral("1"), CompactDate(renunciationDate)}),
    };
    return FlowFileBytes(lines);
}
