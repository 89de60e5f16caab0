#pragma once

// What the five search screens share: the label `lfile` that tells where the CSV file is
// saved, the button `BAPRI` "apri il file" that opens it with the program the system
// associates to it, and the run itself: the rows read, the CSV file written, the list shown in
// the preview (from which the operator prints it or saves it as PDF).

#include "reports/search_rows.h"
#include "ui/entry_screen.h"

struct AppContext;
class QLabel;
class QPushButton;

class SearchScreen : public EntryScreen {
    Q_OBJECT

public:
    SearchScreen(AppContext &context, QWidget *parent);

    // Where the last run saved its CSV file; empty before the first run.
    QString csvPath() const { return m_csvPath; }

protected:
    // The row of `lfile`, `BAPRI` and the confirm and close buttons, for the screen's layout.
    QHBoxLayout *makeSearchButtonRow();

    // Entering the confirm button: the button is hidden until the run.
    void hideOpenButton();
    // Once the entries are accepted: the CSV path is named in `lfile`.
    void announceCsv(const QString &path);
    void clearCsvLabel();
    // Writes the report's CSV file where announceCsv() said, shows BAPRI and the preview.
    void runSearch(const SearchReport &report);

    AppContext &m_context;

private:
    void openCsv();

    QLabel *lfile;
    QPushButton *BAPRI;
    QString m_csvPath;
};
