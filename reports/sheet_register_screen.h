#pragma once

// What the two raw-material register screens share with the production register screen: the
// range ("Dalla data", "Alla data"), the three print modes of `RTIPO`, the sheet fields shown
// only while "Stampa Solo le INTESTAZIONI" is chosen (`MFOGLI`, `IDAPAG`, `DIFOGLI`), the memo
// printed in the office box, and the sheet numbers read when the confirm button is reached.
//
// A screen derived from it registers its own leading fields, then calls addSheetFields(), and
// lays out its leading row above the range with buildLayout().

#include "reports/material_register_layout.h"
#include "reports/production_register_range.h"
#include "ui/entry_screen.h"

struct AppContext;
class DateField;
class IntegerField;
class QButtonGroup;
class QGroupBox;
class QLayout;
class QLineEdit;
class QPlainTextEdit;

class SheetRegisterScreen : public EntryScreen {
    Q_OBJECT

public:
    RegisterMode mode() const;

protected:
    // `memoLabel` names the office memo; `memoAlwaysVisible` keeps it shown in every mode.
    SheetRegisterScreen(AppContext &context, const QString &caption, const QString &memoLabel, bool memoAlwaysVisible,
                        QWidget *parent);

    // Registers the range, the sheet fields and the memo in tab order, and places the mode group
    // after the confirm button.
    void addSheetFields();
    // The window's layout, with `leading` (may be null) as the first row, labelled `leadingLabel`.
    void buildLayout(QLayout *leading, const QString &leadingLabel);

    void applyModeVisibility();
    // The caption, the visibility of the sheet fields, the sheet fields emptied, "Alla data"
    // today and "Dalla data" the first of the month.
    void resetForOpening(const QString &caption);

    // The two dates checked (no message; the focus goes back to the refused date). The screen may
    // add its own lookups.
    virtual CheckResult rangeCheck();
    // PageCounter from IDAPAG; SheetCount from MFOGLI in the headings mode (at least 1, or the
    // focus goes back to MFOGLI), else 1.
    bool readSheetNumbers();
    // Everything of the sheet besides the movements, for the report.
    MaterialSheet sheet() const;

    AppContext &m_context;
    DateField *MDADA;
    DateField *MDAAL;
    IntegerField *MFOGLI;
    IntegerField *IDAPAG;
    QLineEdit *DIFOGLI;
    QPlainTextEdit *Memo1;
    QGroupBox *RTIPO;
    QButtonGroup *m_modes;
    QList<QWidget *> m_sheetControls; // shown only for the headings
    QWidget *m_memoLabel;
    bool m_memoAlwaysVisible;

    RegisterRange m_range;
    int PageCounter = -1;
    int SheetCount = 1;
};
