#pragma once

// The annual balance of materials and energy ("Bilancio di materia e di energia anno: ..."),
// drawn on a portrait report canvas: the raw materials brought into the deposit and their stock
// at the end of the year, the readings of the litre counter and of the energy meter with their
// washing advances (each line only when it has a reading), the brews and the effective yield
// coefficient of each beer type, the beer produced, sold and in stock, the company's name where
// the signature goes.
//
// Positions are in E and LH of 10-point Times New Roman, X from the left edge L = page centre
// - 40 E; every text is centred at its X.

#include "movements/movement_record.h"
#include "reports/material_balance.h"
#include "reports/report_canvas.h"

#include <QString>

#include <vector>

// What the balance prints. The meter and beer fields are the screen's texts, which the operator
// may have corrected.
struct BalanceSheet {
    QString LANNO;       // the year, four digits
    QString exciseCode;  // of CurrentCompany
    QString companyName; // of CurrentCompany
    QString INICON, FINCON, LAVCON;
    QString INIENE, FINENE, LAVENE;
    QString DOUBL3;   // beer produced, litres
    QString VENDUTA;  // packaged beer sold, litres
    QString GIACENZA; // packaged beer in stock at 31 December, litres
    std::vector<MovementRecord> materials; // TOTALI.MP
    std::vector<MovementRecord> beerTypes; // COTTE.DAT
};

// The computed fields as the screen shows them after a computation.
void fillComputedFields(BalanceSheet &sheet, const BeerBalance &balance);

inline constexpr PageOrientation BalanceOrientation = PageOrientation::Portrait;

void drawMaterialBalance(ReportCanvas &canvas, const BalanceSheet &sheet);
