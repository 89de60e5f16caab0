#pragma once

// Every address the program hands to the desktop goes through here. Addresses come from data
// files other people can write (UTENTE.001, WEB.CFG, the installation settings), and the desktop
// runs whatever a path or a file:, smb: or .desktop address names: so only web pages (http and
// https) are opened, and e-mail (mailto) only where the caller says so (the about box). Anything
// else is refused with a message that names the address.

#include <QString>
#include <QUrl>

#include <optional>

class Operator;

enum class LinkKinds { Web, WebAndMail };

// The address as the browser gets it ("www.example.it" becomes http://www.example.it), or
// nullopt when it is not an http or https address with a host (or a mailto one, when allowed).
std::optional<QUrl> openableUrl(const QString &address, LinkKinds kinds = LinkKinds::Web);

QString refusedAddressMessage(const QString &address);

// Opens the address in the default browser or mail program; a refused address is told to the
// operator and nothing is opened. False when refused or when the desktop could not open it.
bool openLink(const QString &address, Operator &op, LinkKinds kinds = LinkKinds::Web);
