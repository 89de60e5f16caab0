#pragma once

#include <QByteArray>
#include <QString>

// Texts in the data files are Windows-1252. Its 0x80-0x9F block holds typographic signs
// (euro, quotes, dashes) where Latin-1 has control codes, so Latin-1 conversion is not enough.
namespace cp1252 {

QString decode(QByteArrayView bytes);
// Characters with no Windows-1252 form become "?".
QByteArray encode(QStringView text);

} // namespace cp1252
