/*
 * Builds the about box as a fixed-size column of centred labels, refreshing the last-update date
 * whenever it is shown. The mail and site labels forward their links to openLink(), which passes
 * them to the shared opener with web and mail links allowed. A mouse press that reaches the dialog
 * itself accepts and closes it.
 */
#include "shell/UINFO.h"

#include "shell/about_links.h"
#include "ui/app_context.h"
#include "ui/link_opener.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

QLabel *linkLabel(const QString &href, const QString &text, QWidget *parent)
{
    // Both the target and the visible text are HTML-escaped, so a quote or a "<" coming from the
    // settings cannot break the anchor markup.
    auto *label = new QLabel(u"<a href=\"" + href.toHtmlEscaped() + u"\">" + text.toHtmlEscaped() + u"</a>", parent);
    label->setTextFormat(Qt::RichText);
    // Links can be activated by mouse or keyboard, but the label's text cannot be selected.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TFINFO::TFINFO(AppContext &context, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_context(context)
{
    setObjectName(QStringLiteral("FINFO"));
    setWindowTitle(QStringLiteral("INFORMAZIONI"));

    auto *title = new QLabel(QStringLiteral("Telematizzazione delle accise per i Microbirrifici"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);

    auto *logo = new QLabel(QStringLiteral("VELARDO"), this);
    QFont logoFont = logo->font();
    logoFont.setBold(true);
    logoFont.setPointSizeF(logoFont.pointSizeF() * 2.4);
    logo->setFont(logoFont);
    logo->setStyleSheet(QStringLiteral("color: #800000;"));
    logo->setAlignment(Qt::AlignCenter);

    auto *contact = new QLabel(context.settings.makerContactLine(), this);
    contact->setAlignment(Qt::AlignCenter);

    const QString address = context.settings.supportEmailAddress();
    // The link's target is the fully encoded mail URL built from the address, while the label
    // shows the plain address.
    auto *mail = linkLabel(supportMailUrl(address).toString(QUrl::FullyEncoded), address, this);
    mail->setObjectName(QStringLiteral("EMAIL"));
    auto *site = linkLabel(context.settings.makerSiteUrl(), QStringLiteral("Sito"), this);
    site->setObjectName(QStringLiteral("SITO"));
    connect(mail, &QLabel::linkActivated, this, &TFINFO::openLink);
    connect(site, &QLabel::linkActivated, this, &TFINFO::openLink);

    m_lastUpdate = new QLabel(QStringLiteral("ultimo aggiornamento: "), this);
    m_lastUpdate->setObjectName(QStringLiteral("ULTIMOAGG"));
    m_lastUpdate->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->setSpacing(10);
    layout->addWidget(title);
    layout->addWidget(logo);
    layout->addWidget(contact);
    layout->addWidget(mail);
    layout->addWidget(site);
    layout->addSpacing(8);
    layout->addWidget(m_lastUpdate);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TFINFO::lastUpdateLabel() const
{
    return m_lastUpdate->text();
}

void TFINFO::showEvent(QShowEvent *event)
{
    // When lastUpdateText finds no date, the label keeps its current text, which at first is just
    // the prefix.
    if (const auto text = lastUpdateText(m_context.folders))
        m_lastUpdate->setText(*text);
    QDialog::showEvent(event);
    // Centred after the base show, once the fixed size is known; with no primary screen the
    // position is left as it is.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFINFO::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
    // The base handler runs first, then the box closes as accepted.
    accept();
}

void TFINFO::openLink(const QString &link)
{
    ::openLink(link, m_context.op, LinkKinds::WebAndMail);
}
