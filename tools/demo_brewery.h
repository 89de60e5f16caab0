#pragma once

// A brewery with one year of books, written through the program's own record operations, for
// demonstrations and benchmarks: company profile, signing folders and web addresses (of this
// machine: a demonstration never reaches the customs agency), code tables (customs codes, offices, document
// types, beer types, raw materials, register protocol, excise rates), productions and washings
// on one continuous litre meter, raw-material loads and unloads, excise summaries and one
// late-payment correction. Months before the last one are carried by monthly flows; one
// production of March is rectified. The same options give the same books.

#include "recordstore/folders.h"

#include <QDate>

class Operator;

struct DemoOptions {
    int year = 0;
    int movements = 0; // productions and washings of the year
    // The books stop at this day when it falls within the year (invalid: the whole year).
    QDate lastDay;
};

struct DemoSummary {
    int productions = 0;
    int washings = 0;
    int materialMovements = 0;
    int taxRecords = 0;
    qint32 finalMeterReading = 0;
};

// Writes the brewery into the program folder. IoError when a file cannot be written;
// std::invalid_argument when the options make no year or the folder already holds books of it.
DemoSummary WriteDemoBrewery(const Folders &folders, const DemoOptions &options, Operator &op);
