#pragma once

// "RIATTIVA I RECORD ASSOCIATI AD UN FLUSSO": the records of a year that carry a flow's date and
// number; typing "SI" in ECONF and leaving it takes the flow stamp away from the checked ones, so
// that the flow screen offers them again.
//
// Controls in tab order: LANNO (year, 2008 to 2060), MDARI (flow date), INUCO (flow number),
// CELENCO (check list, entry i = record i of CANCELLA.MOV), ECONF ('DIGITA "SI" PER RIATTIVARE ',
// upper case), BTUTTI, BNESSUNO, BABBANDONA. Until a key is pressed in a field, leaving the fields
// does nothing.

#include "ui/entry_screen.h"

struct AppContext;
class ConfirmField;
class DateField;
class IntegerField;
class QListWidget;

class TFCANCFLUSSO : public EntryScreen {
    Q_OBJECT

public:
    explicit TFCANCFLUSSO(AppContext &context, QWidget *parent = nullptr);

protected:
    void formShow() override;
    bool save() override { return false; } // confirmed by ECONF, never by a button
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CheckResult yearLeft();
    CheckResult flowDateLeft();
    CheckResult flowNumberLeft();
    CheckResult confirmationLeft();
    void buildList();
    void reactivate();

    AppContext &m_context;
    IntegerField *m_year;
    DateField *m_flowDate;
    IntegerField *m_flowNumber;
    QListWidget *m_list;
    ConfirmField *m_confirmation;
    // A key was pressed since the last reactivation attempt.
    bool m_keySinceAttempt = false;
};
