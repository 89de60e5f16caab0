#pragma once

// The text of the main window's status bar: the program folder, the company's excise code
// and its kind of production meter.

#include <QString>

struct AppContext;
struct CompanyRecord;

// ProgramFolder + "   *** " + ExciseCode padded with spaces to 18 characters + " - Contalitri"
// when MeterType is "C", otherwise " - Mis. Energetico".
QString statusBarText(const QString &programFolder, const CompanyRecord &company);

// Rebuilds the text from the files, as at start-up and after the company data screen closes:
// creates UTENTE.001 with one blank record when it is missing, reads it, runs the command gate
// (its result ignored: it only reloads CurrentCompany and shows its warnings) and builds the text.
QString refreshStatusBar(AppContext &context);
