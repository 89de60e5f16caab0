/*
 * Turns a typed address into a URL the desktop may open, accepting only http or https with a host
 * and, where the caller allows it, mailto; openLink tells the operator about a refused address.
 */
#include "ui/link_opener.h"

#include "recordstore/operator.h"

#include <QDesktopServices>

std::optional<QUrl> openableUrl(const QString &address, LinkKinds kinds)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QUrl url = QUrl::fromUserInput(text);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if ((scheme == u"http" || scheme == u"https") && !url.host().isEmpty())
        return url;
    if (kinds == LinkKinds::WebAndMail && scheme == u"mailto" && !url.path().isEmpty())
        return url;
    return std::nullopt;
}

QString refusedAddressMessage(const QString &address)
{
    return u"INDIRIZZO NON APERTO: SI APRONO SOLO INDIRIZZI WEB CHE INIZIANO CON http:// O https://\r\r"
        + address.trimmed();
}

bool openLink(const QString &address, Operator &op, LinkKinds kinds)
{
    const auto url = openableUrl(address, kinds);
    if (!url) {
        op.info(refusedAddressMessage(address));
        return false;
    }
    // False also when the desktop finds no program for the URL.
    return QDesktopServices::openUrl(*url);
}
