/*
 * Reads a movement's states from its text marks and flow number, comparing texts trimmed.
 */
#include "movements/movement_state.h"

namespace {

bool is(const QString &field, QStringView value)
{
    return QStringView(field).trimmed() == value;
}

} // namespace

bool IsSent(const MovementRecord &record)
{
    // Any positive flow number means sent; 0 or a negative number does not.
    return record.FlowNumber > 0;
}

bool IsSuperseded(const MovementRecord &record)
{
    return is(record.StatusMark, u"C");
}

bool IsCancellationCopy(const MovementRecord &record)
{
    return is(record.RequestType, u"C");
}

bool IsNewVersion(const MovementRecord &record)
{
    return is(record.StatusMark, u"R");
}

bool CountsForRegistration(const MovementRecord &record)
{
    // A cancellation copy ("C") never counts.
    return !IsSuperseded(record) && (is(record.RequestType, u"I") || is(record.RequestType, u"A"));
}

bool IsTaxRecord(const MovementRecord &record)
{
    return is(record.RecordKind, u"E") || is(record.RecordKind, u"R");
}
