// Arbitrary bytes as a data file: every record layout reads them back, and the trimmed and
// padded forms of each record convert without fault. The first byte chooses the layout.

#include "movements/movement_file.h"
#include "movements/movement_record.h"
#include "recordstore/company_record.h"
#include "recordstore/record_file.h"
#include "recordstore/table_record.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

template <class R>
void readAs(const QString &path)
{
    for (const R &record : TypedRecordFile<R>(path).readIfPresent()) {
        const R trimmed = layout::trimmed(record);
        const R padded = layout::padded(trimmed);
        // Padding a trimmed record gives a record of the layout's size again.
        if (layout::toBytes(padded).size() != R::Size)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const QString path = QDir(dir.path()).absoluteFilePath(QStringLiteral("FUZZ.DAT"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    const int layoutChoice = size > 0 ? data[0] % 3 : 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    switch (layoutChoice) {
    case 0:
        readAs<MovementRecord>(path);
        ReadMovements(path);
        break;
    case 1:
        readAs<TableRecord>(path);
        break;
    default:
        readAs<CompanyRecord>(path);
        break;
    }
    return 0;
}
