#pragma once

// A screen that edits some entries of a single-record configuration file (APPL.CFG, WEB.CFG).
// At opening the file is created with a blank record when missing and loaded; confirming puts
// the shown entries, as typed, into the loaded record and replaces the file with it, so every
// entry the screen does not show is kept.

#include "recordstore/table_record.h"
#include "ui/entry_screen.h"

#include <QString>

#include <vector>

struct AppContext;
class QLineEdit;

class ConfigEntriesScreen : public EntryScreen {
    Q_OBJECT

protected:
    ConfigEntriesScreen(AppContext &context, QString path, QWidget *parent);

    // Registers a field (in tab order) that edits entry `entry` of the file.
    void addEntryField(QLineEdit *field, int entry);

    AppContext &context() const { return m_context; }
    const QString &path() const { return m_path; }

    void formShow() override;
    bool save() override;

private:
    struct Entry {
        QLineEdit *field;
        int index;
    };

    AppContext &m_context;
    QString m_path;
    std::vector<Entry> m_entries;
    TableRecord m_loaded;
};
