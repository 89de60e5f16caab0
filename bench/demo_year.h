#pragma once

// The year the benchmarks work on: a demonstration brewery with 10,000 productions and washings
// (tools/demo_brewery.h) in a temporary program folder, written once per benchmark program.

#include "recordstore/unattended_operator.h"
#include "tools/demo_brewery.h"

#include <QDir>
#include <QTemporaryDir>

#include <stdexcept>

struct DemoYear {
    static constexpr int Year = 2015;
    static constexpr int Movements = 10'000;

    QTemporaryDir dir;
    Folders folders;
    DemoSummary summary;

    DemoYear()
    {
        if (!dir.isValid())
            throw std::runtime_error("cannot create a temporary folder");
        folders = Folders::forProgramFolder(dir.path());
        folders.temp = QDir(dir.path()).absoluteFilePath(QStringLiteral("TEMP_VELARDO"));
        UnattendedOperator op;
        summary = WriteDemoBrewery(folders, {Year, Movements, {}}, op);
    }

    QString rgm() const { return folders.yearFile(Year, QStringLiteral("RGM")); }

    static DemoYear &instance()
    {
        static DemoYear year;
        return year;
    }
};
