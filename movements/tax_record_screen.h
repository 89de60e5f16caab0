#pragma once

// What the screens of the tax records E and R share: the reference year (ANNPRO), the period
// (CODPAE) with its description (DCODPAE), the tax chapter (MITDES) and the note (ANNOTA), the
// three modes of the run state's ScreenMode ('I' new record, 'T' cancel a sent one, 't' modify a
// sent one), the period check and the storing of the record.
//
// Until the operator has pressed a key after the screen opened, leaving a field runs nothing.

#include "movements/movement_record.h"
#include "movements/tax_records.h"
#include "ui/entry_screen.h"

#include <QString>

#include <functional>
#include <optional>

struct AppContext;
class IntegerField;
class QFormLayout;
class QLabel;
class QLineEdit;

class TaxRecordScreen : public EntryScreen {
    Q_OBJECT

public:
    TaxEntryMode entryMode() const { return m_mode; }

protected:
    // `kind` is "E" or "R"; `captions` are the captions of the modes I, T and t.
    struct Captions {
        QString insert;
        QString cancel;
        QString modify;
    };
    TaxRecordScreen(AppContext &context, QStringView kind, Captions captions, QWidget *parent);

    // Builds ANNPRO, CODPAE, DCODPAE and MITDES, registering the fields; `yearLeft` and
    // `periodLeft` are what leaving the year or the period does after the checks passed.
    void addHeaderFields(std::function<void()> yearLeft, std::function<void()> periodLeft);
    // Builds ANNOTA and the buttons below it; call after the screen's own fields.
    void addNoteField();
    // A row of the form.
    void addRow(const QString &label, QWidget *field);

    // The checks shared by the confirmation, each presented (messages shown, focus moved on
    // failure); false stops the confirmation.
    bool confirmYear();
    bool confirmPeriod();
    bool confirmRectificationNote();

    // The year typed, valid or not.
    int year() const;
    QString yearText() const;
    // The period code after a passed period check.
    const QString &periodCode() const { return m_periodCode; }
    // The unsent active record of the screen's kind for the typed year and period, if any.
    std::optional<MovementRecord> unsentPeriodRecord() const;

    // Per opening: the mode from the run state, the caption, every field editable and empty,
    // ANNPRO the current year, MITDES the chapter in force today. Then the screen fills its own
    // fields (openNew / openSelected).
    void formShow() final;
    virtual void openNew() = 0;
    // Rectification: the selected record fills the fields; ANNPRO and CODPAE are read-only.
    virtual void openSelected(const MovementRecord &selected) = 0;

    // Stores the work record as the mode wants; tells the operator when the chosen record was
    // rectified or withdrawn elsewhere meanwhile. Always true: the screen closes.
    bool store(const MovementRecord &work);

    AppContext &context() const { return m_context; }
    const MovementRecord &selectedRecord() const;

    IntegerField *m_year;
    IntegerField *m_period;
    QLineEdit *m_periodName;
    QLineEdit *m_chapter;
    QLineEdit *m_note;

private:
    CheckResult yearCheck() const;
    // Code valid, description shown; in mode I a sent record of the period refuses it.
    CheckResult periodCheck();

    AppContext &m_context;
    QString m_kind;
    Captions m_captions;
    QLabel *m_title;
    QFormLayout *m_form;
    TaxEntryMode m_mode = TaxEntryMode::Insert;
    QString m_periodCode;
};

// Messages of the tax screens.
inline constexpr char16_t PeriodAlreadySent[] =
    u"ATTENZIONE PERIODO GIA` INVIATO! PER MODIFICARE UTILIZZA LA RETTIFICA";
inline constexpr char16_t RectificationNoteRequired[] = u"Nota obbligatoria per le rettifiche";
inline constexpr char16_t SelectedRecordChanged[] =
    u"IL RECORD SCELTO E` STATO RETTIFICATO O RITIRATO DA UN ALTRO UTENTE: NESSUNA VARIAZIONE REGISTRATA";
