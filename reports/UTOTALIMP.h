#pragma once

// "Totali materie prime": one row per raw material with the stock carried from earlier years,
// the loads and unloads of the year up to the chosen date and the stock at that date, in the
// preview; the screen closes afterwards.
//
// Controls: `MDAAL` "Alla data", `BCONF`, `BABBANDONA`.

#include "ui/entry_screen.h"

#include <QDate>

struct AppContext;
class DateField;

class TFTOTALIMP : public EntryScreen {
    Q_OBJECT

public:
    explicit TFTOTALIMP(AppContext &context, QWidget *parent = nullptr);

protected:
    void formShow() override;
    bool save() override;

private:
    AppContext &m_context;
    DateField *MDAAL;
};
