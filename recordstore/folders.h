#pragma once

#include <QString>

// The data folder tree of one installation. Paths are built with QDir; names keep their
// upper case so that folders copied from an existing installation are found as they are.
struct Folders {
    QString program;     // the working folder at start-up
    QString generalData; // program/DATI_GEN: company profile, configuration, code tables
    QString registers;   // program/REGISTRI: the per-year files
    QString temp;        // working files rebuilt at every use

    static Folders forProgramFolder(const QString &programFolder);
    // The temporary folder: C:\TEMP_VELARDO on Windows; elsewhere TEMP_VELARDO in the user's
    // runtime folder, or TEMP_VELARDO-<user id> in the system's temporary folder.
    static QString defaultTempFolder();

    // Creates every missing folder (IoError when one cannot be created); the temporary folder
    // private to the user (private_folder.h).
    void create() const;

    // <registers>/<year>.<extension>, for example 2015.RGM.
    QString yearFile(int year, const QString &extension) const;
    QString yearFile(const QString &year, const QString &extension) const;
    QString generalDataFile(const QString &name) const;
    QString tempFile(const QString &name) const;
};
