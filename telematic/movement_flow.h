#pragma once

// The flow of register movements (sector "ALCOMB"): productions and washings (C lines), excise
// summaries (E lines) and late-payment corrections (R lines) in the customs agency's layout.
// One writer for the flow screen and for velardo-tool.

#include "movements/movement_record.h"
#include "recordstore/company_record.h"
#include "recordstore/table_record.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The name of a flow: user code + MM + DD of the flow date + ".C" + the number in at least two
// digits ("ABCD0905.C07").
QString FlowName(const QString &userCode, const QDate &flowDate, int number);

// Where the flow is written for signing (APPL.CFG's DAFIRMARE folder + name) and where its
// signed copy appears (FIRMATI folder + name + ".p7m").
QString ToSignFlowPath(const TableRecord &applConfig, const QString &flowName);
QString SignedFlowPathOf(const TableRecord &applConfig, const QString &flowName);

// The bytes of the flow: envelope line, "A" record, then a line per record of kind C, E or R in
// the order given (records of other kinds give no line and are not counted). `company` is the
// trimmed profile; `flowDate` decides the washing rule of field 7.
QByteArray MovementFlowBytes(const CompanyRecord &company, const QString &flowName, double flowDate,
                             const std::vector<MovementRecord> &records);

// What the agency needs of the company fields of an envelope: user code 4, customs section 6,
// VAT number 11, customs office 8 and excise code 13 characters. nullopt when they are right;
// otherwise the message that names the first wrong field.
std::optional<QString> CheckFlowCompany(const CompanyRecord &company);

// The company check, then the fields the agency requires of each record (C: movement date,
// protocol year and number, registration number, causal code; productions also product code and
// brew number; E and R: reference year, period and tax chapter; R also its payment date). nullopt when the flow can be written; otherwise a message naming the field and the
// record.
std::optional<QString> CheckMovementFlow(const CompanyRecord &company, const std::vector<MovementRecord> &records);
