#pragma once

// For the screens whose "..." button adds a new code to a table: the table's editor opened for
// one insertion.

#include <QString>

struct AppContext;
class QWidget;

// Opens the editor of `tableCode` (PRAZ, MATPRIME and TA20 their own editors, any other table
// the generic one) with CurrentTableCode set and SingleInsertMode on, and returns the key of
// the row saved, trimmed; empty when nothing was saved. SingleInsertMode is off afterwards.
QString insertNewCode(AppContext &context, const QString &tableCode, QWidget *parent);
