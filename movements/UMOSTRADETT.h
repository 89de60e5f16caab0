#pragma once

// The details print of a movement ("Mostra i dettagli di un movimento"): the run state's
// SelectedRecord, as the selection in mode 'D' loaded it, drawn on a landscape page and shown
// straight in the preview (whole page in view), from which the operator prints it or saves it
// as PDF. Nothing is kept open afterwards.

struct AppContext;
class QWidget;

// Opens the preview and returns when it is closed. The flow file name printed on the first line
// starts with the company's telematic user code, as the command gate loaded it.
void showMovementDetails(AppContext &context, QWidget *parent);
