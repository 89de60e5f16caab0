#pragma once

// The production register ("REGISTRO DI PRODUZIONE DI BIRRA") drawn on a report canvas:
// landscape sheets with the sheet heading (the office that authenticates the register, the
// company, the authorised product codes, the page number), and for every day with rows a new
// page with the day heading, the grid of columns, one row per production or washing, the day
// totals and the load of the year.
//
// Positions are in units measured on the canvas: E and LH, the width of the letter "E" and the
// line height of 8-point Times New Roman; E10, LH10 and LH14 those of 10 and 14 points.

#include "movements/movement_record.h"
#include "recordstore/company_record.h"
#include "recordstore/settings.h"
#include "reports/production_register_book.h"
#include "reports/production_register_range.h"
#include "reports/report_canvas.h"

#include <QString>

enum class RegisterMode {
    Complete = 0,      // "Stampa il Registro COMPLETO": sheet heading and movements
    MovementsOnly = 1, // "Stampa Solo i MOVIMENTI": onto sheets whose heading is printed
    HeadingsOnly = 2,  // "Stampa Solo le INTESTAZIONI": numbered blank sheets
};

// The layouts made for one company each (see Settings).
struct RegisterVariants {
    bool shiftedLayout = false; // day heading 6 lines of 10 points lower, rows 7 lines of 8 lower
    bool washingNote = false;   // washing rows say "Lavaggio (L. <litres> P.V. del 25/09/2015)"

    friend bool operator==(const RegisterVariants &, const RegisterVariants &) = default;
};
RegisterVariants registerVariantsFor(const QString &exciseCode, const Settings &settings);

// Everything a run prints besides the movements.
struct RegisterSheet {
    RegisterMode mode = RegisterMode::Complete;
    RegisterRange range;
    int PageCounter = -1;      // the number of the next sheet minus one; negative: no numbers
    int SheetCount = 1;        // heading sheets in HeadingsOnly mode; one otherwise
    QString sheetsText;        // printed after the page number ("DIFOGLI")
    QString officeText;        // the office box ("Memo1"): up to four lines as they wrap
    QString AuthorisedCodes;   // "CODICI DEI PRODOTTI AUTORIZZATI: " + these
    QString protocolOffice;    // office text of RegisterProtocol, for "Riferimenti del registro: "
    CompanyRecord company;     // CurrentCompany, trimmed
    RegisterVariants variants;
};

inline constexpr PageOrientation RegisterOrientation = PageOrientation::Landscape;

// The beer type column: Description cut to 28 characters, then " (°P." + degree + ")" when the
// whole text still fits in 28 characters.
QString registerBeerTypeText(const MovementRecord &production);
inline constexpr int BeerTypeWidth = 28;

// Draws the whole report on `canvas` (landscape). `book` is not used in HeadingsOnly mode.
void drawProductionRegister(ReportCanvas &canvas, const RegisterSheet &sheet, const RegisterBook &book);
