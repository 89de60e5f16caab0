#pragma once

// Checks of the codes a company declares. Each only says valid or not valid; the screens word
// the messages.

#include <QStringView>

// Italian VAT number ("Partita I.V.A."): 11 digits, the last one the check digit of the others.
bool IsValidVatNumber(QStringView text);

// Italian personal tax code ("Codice Fiscale"): 16 digits or capital letters, the last one the
// control letter of the others. A text of any other length is not checked and passes: a company's
// tax code is its 11-digit number.
bool IsValidTaxCode(QStringView text);

// Company excise code: 13 digits or capital letters, "IT00" first and "A" seventh
// (for example "IT00BSA00123Z").
bool IsValidExciseCode(QStringView text);
