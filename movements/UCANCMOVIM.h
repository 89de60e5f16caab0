#pragma once

// The cancellation of unsent records, in the kind the run state's ScreenMode names (see
// cancellation.h). The operator picks a year, ticks rows of the check list and confirms by
// typing "SI" and leaving the field; anything else, "si" included, cancels nothing.
//
// Controls: LANNO (year, 2008 to 2060), ELENCO (check list), BTUTTI "Tutti" (ticks every row),
// BNESSUNO "Nessuno" (clears every tick), ECONF (2 characters; label Digita "SI" per cancellare:),
// BABBANDONA "&Abbandona". The list is built when the screen opens and again whenever LANNO is
// left with another year; the focus then goes to ECONF, emptied.

#include "movements/cancellation.h"
#include "ui/entry_screen.h"

#include <optional>

struct AppContext;
class ConfirmField;
class IntegerField;
class QListWidget;
class QPushButton;

class TFCANCMOVIM : public EntryScreen {
    Q_OBJECT

public:
    explicit TFCANCMOVIM(AppContext &context, QWidget *parent = nullptr);

    // The year whose file the list shows ("0000" before the first list).
    const QString &listedYear() const { return m_listedYear; }

protected:
    void formShow() override;
    bool save() override { return false; } // confirmed by ECONF, never by a button

private:
    CheckResult yearLeft();
    CheckResult confirmationLeft();
    void buildList(const QString &year);
    void setAllTicks(bool ticked);
    void cancelTicked();

    AppContext &m_context;
    std::optional<CancellationMode> m_mode;
    QString m_listedYear;
    IntegerField *m_year;
    QListWidget *m_list;
    QPushButton *m_all;
    QPushButton *m_none;
    ConfirmField *m_confirmation;
};
