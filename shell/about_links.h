#pragma once

// What the about box shows besides fixed texts: the support mail link and the date of the
// installed version.

#include <QString>
#include <QUrl>

#include <optional>

struct Folders;

// mailto:<address>?subject=Richiesta Informazioni - Assistenza&body=Telematizzazione delle
// accise per i Microbirrifici (encoded).
QUrl supportMailUrl(const QString &address);

// "ultimo aggiornamento: " + the installed version date as DD/MM/YYYY; nullopt when the
// installed version file cannot be read.
std::optional<QString> lastUpdateText(const Folders &folders);
