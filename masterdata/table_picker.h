#pragma once

// The list picker shown on a code table from a screen's lookup button.

#include "recordstore/table_record.h"

#include <QString>

#include <optional>

struct AppContext;
class QWidget;

// Shows the list picker on the rows of `tableName` and leaves the code picked in PickedCode.
// nullopt when the operator picked nothing; otherwise the row found again by that code,
// trimmed, or a record of empty texts when the code is no longer in the table. IoError when
// the list cannot be built.
std::optional<TableRecord> pickTableRow(AppContext &context, const QString &tableName, QWidget *parent);
