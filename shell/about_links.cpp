/*
 * Builds the two changing parts of the about box: a mailto URL whose subject and body go through
 * QUrlQuery, and a last-update line read from the installed version file.
 */
#include "shell/about_links.h"

#include "recordstore/dates.h"
#include "shell/version_file.h"

#include <QUrlQuery>

QUrl supportMailUrl(const QString &address)
{
    QUrl url;
    url.setScheme(QStringLiteral("mailto"));
    url.setPath(address.trimmed());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Richiesta Informazioni - Assistenza"));
    query.addQueryItem(QStringLiteral("body"), QStringLiteral("Telematizzazione delle accise per i Microbirrifici"));
    url.setQuery(query);
    return url;
}

std::optional<QString> lastUpdateText(const Folders &folders)
{
    const auto date = versionfile::read(versionfile::installedPath(folders));
    // A missing or unreadable version file gives nullopt, so no half-built text is returned.
    if (!date)
        return std::nullopt;
    return u"ultimo aggiornamento: " + dates::format(*date);
}
