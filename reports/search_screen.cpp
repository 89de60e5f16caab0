/*
 * Runs a search for the screens derived from it. announceCsv() records the path and shows it in
 * the label. runSearch() then creates the temporary folder, writes the CSV there, reveals the open
 * button and hands the report to the preview's drawing callback. The open button hands the system
 * only the path recorded by announceCsv().
 */
#include "reports/search_screen.h"

#include "reports/search_files.h"
#include "reports/search_layout.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"
#include "ui/report_preview.h"

#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

using namespace Qt::StringLiterals;

SearchScreen::SearchScreen(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      lfile(new QLabel(this)),
      BAPRI(new QPushButton(u"apri il file"_s, this))
{
    lfile->setObjectName(u"lfile"_s);
    lfile->setTextInteractionFlags(Qt::TextSelectableByMouse);
    BAPRI->setObjectName(u"BAPRI"_s);
    BAPRI->setAutoDefault(false);
    // Hidden from construction, and shown only by runSearch(), so the button never offers a file
    // before a run.
    BAPRI->hide();
    connect(BAPRI, &QPushButton::clicked, this, &SearchScreen::openCsv);
}

QHBoxLayout *SearchScreen::makeSearchButtonRow()
{
    return makeButtonRow({lfile, BAPRI});
}

void SearchScreen::hideOpenButton()
{
    BAPRI->hide();
}

void SearchScreen::announceCsv(const QString &path)
{
    m_csvPath = path;
    lfile->setText(u"Ricerca salvata in: "_s + QDir::toNativeSeparators(path));
}

void SearchScreen::clearCsvLabel()
{
    lfile->clear();
}

void SearchScreen::runSearch(const SearchReport &report)
{
    QDir().mkpath(m_context.folders.temp);
    writeSearchCsv(m_csvPath, report);
    // Offered once the file is there: a failed write leaves nothing to open.
    BAPRI->show();
    // The lambda captures the report by value, so the drawing keeps its own rows after runSearch()
    // returns.
    showReportPreview(this, report.title, searchOrientation(report.kind),
                      [report](ReportCanvas &canvas) { drawSearch(canvas, report); });
}

void SearchScreen::openCsv()
{
    // Only the file this screen wrote, handed to the system as a local file.
    if (!m_csvPath.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_csvPath));
}
