#pragma once

// What every flow file for the customs agency shares, whatever its sector: Windows-1252 text,
// CR LF after every line, a first line of fixed columns (the envelope) and TAB-separated record
// lines with a TAB after every field, the last one included. The flows of register movements
// (movement_flow.h) and of register requests are built from these pieces.

#include "recordstore/company_record.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// decimal(n): fixed point with exactly `decimals` decimals, "." before them, no grouping, no
// padding, "-" in front of a negative value ("1234.50000").
QString FlowDecimal(double value, int decimals);

// A record line: every field followed by a TAB.
QString FlowRecordLine(const QStringList &fields);

// The envelope line: user code, 12 blanks, flow name, 12 blanks, customs section, 4 blanks, VAT
// number, "     001 ", then the number of lines of the file (this one included) in 5 zero-filled
// digits. The company fields are written as held (trimmed): the columns line up only when each
// has its full length, which CheckFlowCompany makes sure of before a flow is written.
// `envelope` is the 3-digit envelope kind ("001" for every flow but the renunciation's).
QString FlowEnvelopeLine(const CompanyRecord &company, const QString &flowName, int lineCount,
                         const QString &envelope = QStringLiteral("001"));

// The lines as the file holds them: cp1252, each ended by CR LF.
QByteArray FlowFileBytes(const QStringList &lines);

// Writes the whole file under `path`, replacing any file of that name. The file appears only
// complete: a failure leaves the old file (or none), never a part. IoError on failure.
void WriteFlowFile(const QString &path, const QByteArray &bytes);

// Deletes a signed flow of the name about to be written, so that the wait for the new
// signature cannot be satisfied by the old one. A missing file is fine; IoError when it stays.
void RemoveSignedFlow(const QString &signedPath);

// The path of `name` inside a folder taken from APPL.CFG (written with "\" or "/", with or
// without the final separator).
QString FileInFolder(const QString &folder, const QString &name);
