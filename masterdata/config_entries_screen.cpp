/*
 * Binds line edits to entry indexes of one configuration record: formShow creates the file if
 * needed, loads it into m_loaded and fills each registered field, and save writes the fields back
 * over a copy of that record.
 */
#include "masterdata/config_entries_screen.h"

#include "recordstore/config_files.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"

#include <QLineEdit>
#include <QMetaObject>

ConfigEntriesScreen::ConfigEntriesScreen(AppContext &context, QString path, QWidget *parent)
    : EntryScreen(context.op, parent), m_context(context), m_path(std::move(path))
{
}

void ConfigEntriesScreen::addEntryField(QLineEdit *field, int entry)
{
    field->setMaxLength(TableRecord::TextWidth);
    addField(field);
    m_entries.push_back({field, entry});
}

void ConfigEntriesScreen::formShow()
{
    // False when creating or loading the file failed; the fields are then left unfilled.
    const bool loaded = guarded(this, [this] {
        createBlankConfigIfMissing(m_path);
        m_loaded = loadConfig(m_path);
    });
    if (!loaded) {
        // Closed once the opening is over: a dialog cannot end while it is being shown.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    for (const Entry &entry : m_entries)
        entry.field->setText(m_loaded.Text[entry.index]);
    if (!m_entries.empty())
        m_entries.front().field->setFocus(Qt::OtherFocusReason);
}

bool ConfigEntriesScreen::save()
{
    // Starting from the loaded record keeps every entry no field edits.
    TableRecord record = m_loaded;
    for (const Entry &entry : m_entries)
        record.Text[entry.index] = entry.field->text();
    saveConfig(m_path, record);
    return true;
}
