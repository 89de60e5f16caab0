#pragma once

// "Registro delle Produzioni": prints the production register of a range of days, complete
// (sheet heading and movements), the movements alone, or a run of numbered sheet headings to
// be authenticated, into the preview, from which the operator prints it or saves it as PDF.
//
// Controls in tab order: `MDADA` "Dalla data", `MDAAL` "Alla data", `MFOGLI` "Numero dei fogli
// da stampare", `IDAPAG` the first page number, `DIFOGLI` the text after the page number,
// `Memo1` the customs references of the office box, `BCONF`, the radio group `RTIPO`,
// `BABBANDONA`. The four sheet fields show only while "Stampa Solo le INTESTAZIONI" is
// chosen; hidden, they keep their values, and those still print.

#include "recordstore/table_record.h"
#include "reports/production_register_layout.h"
#include "reports/production_register_range.h"
#include "ui/entry_screen.h"

#include <optional>

struct AppContext;
class DateField;
class IntegerField;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TFSTAREGCARSCA : public EntryScreen {
    Q_OBJECT

public:
    explicit TFSTAREGCARSCA(AppContext &context, QWidget *parent = nullptr);

    RegisterMode mode() const;

protected:
    void formShow() override;
    bool confirmChecks() override;
    bool save() override;

private:
    void applyModeVisibility();
    // The range of the two dates and the protocol in force on its first day (with the
    // operator told when there is none).
    CheckResult rangeCheck();
    RegisterSheet sheet() const;

    AppContext &m_context;
    DateField *MDADA;
    DateField *MDAAL;
    IntegerField *MFOGLI;
    IntegerField *IDAPAG;
    QLineEdit *DIFOGLI;
    QPlainTextEdit *Memo1;
    QGroupBox *RTIPO;
    QButtonGroup *m_modes;
    QList<QWidget *> m_sheetControls; // the fields and labels shown only for the headings

    RegisterRange m_range;
    std::optional<TableRecord> RegisterProtocol;
    QString AuthorisedCodes;
    int PageCounter = -1;
    int SheetCount = 1;
};
