// Arbitrary bytes as the answer of the customs web service: the first line is the Content-Type
// header (so multipart/related answers with their boundary are reached as well as text/xml),
// the rest the body. A reading that is not ok always says why.

#include "telematic/soap_message.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype newline = input.indexOf('\n');
    const QByteArray contentType = newline < 0 ? QByteArray("text/xml") : input.left(newline);
    const QByteArray body = newline < 0 ? input : input.mid(newline + 1);
    const soap::Answer answer = soap::readAnswer(contentType, body);
    if (!answer.ok && answer.error.isEmpty())
        __builtin_trap();
    soap::parseHeaderValue(contentType).parameter("boundary");
    soap::normalisedContentId(body.left(64));
    return 0;
}
