#pragma once

// "Verifica l'esito di invio di un flusso in ambiente reale": given the year, the date and the
// number of a flow of register movements sent earlier, lists the records stamped with it and
// fetches its outcome from the agency's real environment once, showing its reading. Changes
// no data.
//
// Controls: `LANNO` year, `MDARI` flow date, `INUCO` flow number, `BCONF` fetches the
// outcome, `MOVIMENTI` the records of the flow, `ESITO` the outcome details.

#include "ui/entry_screen.h"

struct AppContext;
class DateField;
class IntegerField;
class QPlainTextEdit;

class TFVERIFICA_FLUSSO final : public EntryScreen {
    Q_OBJECT

public:
    explicit TFVERIFICA_FLUSSO(AppContext &context, QWidget *parent = nullptr);

protected:
    void formShow() override;
    bool save() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CheckResult yearLeft();
    CheckResult dateLeft();
    CheckResult numberLeft();
    void listFlowRecords();

    AppContext &m_context;
    IntegerField *m_year;
    DateField *m_date;
    IntegerField *m_number;
    QPlainTextEdit *m_records;
    QPlainTextEdit *m_outcome;
};
