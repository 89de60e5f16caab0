#pragma once

// The values through which a menu command tells the screen it opens what to do, and through
// which screens hand results back. They live for the whole run and are never reset between
// commands except by the commands themselves: a value a command does not set keeps whatever an
// earlier command left in it.

#include "movements/movement_record.h"

#include <QChar>
#include <QString>

struct RunState {
    // What the screen about to open is to do (one letter; see the menu table).
    QChar ScreenMode = u' ';
    // The Tag of the command, for the commands that share one handler.
    qint32 ActionTag = 0;
    // An existing record is opened for modification.
    bool ModifyFlag = false;
    // "Rettifica: Annulla" of productions and washings or of records E/R.
    bool RectifyCancelFlag = false;
    // "Rettifica: Modifica" of productions and washings or of records E/R.
    bool RectifyModifyFlag = false;
    // Record number chosen in a selection screen; negative when the operator chose nothing.
    qint32 SelectedRecordNumber = -1;
    // Year (4 characters) of the per-year file that holds the chosen record.
    QString SelectedYear;
    // The chosen record as read from its file (trimmed); RecordNumber 0 means a new record.
    MovementRecord SelectedRecord;
    // The current calendar year (4 characters), set by the commands that work on "this year".
    QString CurrentYear;
    // Name of the code table a table screen works on.
    QString CurrentTableCode;
    // GeneralDataFolder/<CurrentTableCode>.TAB, set by the code-table screens.
    QString CurrentTablePath;
    // A code-table screen closes after the first record it saves.
    bool SingleInsertMode = false;
    // Code picked in the list picker; -1 when nothing was picked.
    qint32 PickedCode = -1;
    // Screen size minus 50 / minus 100 pixels: list screens never grow larger.
    qint32 ScreenWorkWidth = 0;
    qint32 ScreenWorkHeight = 0;

    // The flow being prepared, signed and sent, shared by the flow screens and the
    // transmission screen.
    // "C" register movements, "R" register requests.
    QChar FlowKind = u' ';
    // <user code><MMDD>.C<NN>; "ERRORE" until a valid name has been built.
    QString CurrentFlowName = QStringLiteral("ERRORE");
    // FIRMATI folder + CurrentFlowName + ".p7m": where the signed flow will appear.
    QString SignedFlowPath;
    // The last upload or verification went to the real environment (not the training one).
    bool UseRealEnvironment = false;
};
