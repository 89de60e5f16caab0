// Arbitrary bytes as an outcome document of the customs agency, read by both parsers (register
// movements and register requests): every result is one of the three outcomes, every released
// register is a whole record, and no line gives more than three detail lines (a report or register
// line that is also an outcome line gives its own, the outcome and the registration or outcome text).

#include "telematic/outcome_parser.h"

#include <cstddef>
#include <cstdint>

namespace {

bool knownResult(const QString &result)
{
    return result == telematic::positiveOutcome() || result == telematic::rejectedOutcome()
        || result == telematic::negativeOutcome();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray document(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = telematic::outcomeLines(document);
    for (const bool acceptAlcoda : {true, false}) {
        const auto movement = telematic::parseMovementOutcome(lines, acceptAlcoda);
        if (!knownResult(movement.result) || movement.details.size() > 3 * lines.size())
            __builtin_trap();
    }
    const auto request = telematic::parseRequestOutcome(lines, QDate(2015, 3, 10));
    if (!knownResult(request.result) || request.details.size() > 3 * lines.size())
        __builtin_trap();
    for (const MovementRecord &r : request.releasedRegisters) {
        if (layout::toBytes(layout::padded(r)).size() != MovementRecord::Size)
            __builtin_trap();
    }
    return 0;
}
