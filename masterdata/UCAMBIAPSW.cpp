/*
 * A dialog that records a new customs telematic password in the company profile. formShow checks
 * that the profile file opens, loads it into m_loaded, shows the matching age notice and fills the
 * fields. confirmChecks copies m_loaded into m_edited with the new password, change date and page
 * address, and save writes m_edited. So what save stores is whatever confirmChecks last built, and
 * every field the dialog does not show goes back unchanged.
 */
#include "masterdata/UCAMBIAPSW.h"

#include "masterdata/password_notice.h"
#include "recordstore/company_profile.h"
#include "recordstore/secret_box.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"
#include "ui/link_opener.h"
#include "ui/fields.h"

#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The new-password field stops input at 20 characters. Fewer than 8 only gives a warning in
// confirmChecks and never blocks the save.
constexpr int NewPasswordLength = 20;
constexpr int MinimumPasswordLength = 8;
const QString ShortPassword = QStringLiteral("Attenzione: la nuova password ha meno di 8 caratteri");

// Read-only with no focus, so Tab passes over it. Only the highlighted fields get the yellow bold
// background.
QLineEdit *readOnlyField(QWidget *parent, const QString &name, bool highlighted)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    if (highlighted)
        edit->setStyleSheet(QStringLiteral("background-color: #ffff99; font-weight: bold;"));
    return edit;
}

// The notice is bold in the given colour. Its text is set when it is shown, except for the expired
// notice, whose text is fixed in the constructor.
QLabel *notice(QWidget *parent, const QString &name, const QString &colour)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setStyleSheet(u"font-weight: bold; color: " + colour + u';');
    return label;
}

} // namespace

TFCAMBIAPSW::TFCAMBIAPSW(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_address(new QLineEdit(this)),
      m_userName(readOnlyField(this, QStringLiteral("INDIR2"), true)),
      m_oldPassword(readOnlyField(this, QStringLiteral("OLDCITTA2"), true)),
      m_oldDate(readOnlyField(this, QStringLiteral("OLDC_A_P2"), false)),
      m_inTime(notice(this, QStringLiteral("LTEMPO"), QStringLiteral("#006000"))),
      m_nearing(notice(this, QStringLiteral("LQUASI"), QStringLiteral("#c06000"))),
      m_expired(notice(this, QStringLiteral("LSCADUTA"), QStringLiteral("#c00000"))),
      m_web(new QPushButton(QStringLiteral("PREMI QUI per accedere al sito delle dogane"), this)),
      m_newPassword(new QLineEdit(this)),
      m_changeDate(new DateField(this))
{
    setObjectName(QStringLiteral("FCAMBIAPSW"));
    setWindowTitle(QStringLiteral("Cambio Password d'accesso ale applicazioni del Sistema Telematico Doganalel"));
    m_address->setObjectName(QStringLiteral("DENOM2"));
    m_address->setMaxLength(PasswordPageMaxLength);
    m_oldPassword->setEchoMode(QLineEdit::Password);
    m_expired->setText(QStringLiteral("La Password è SCADUTA"));
    m_web->setObjectName(QStringLiteral("BWEB"));
    m_web->setAutoDefault(false);
    m_newPassword->setObjectName(QStringLiteral("CITTA2"));
    m_newPassword->setMaxLength(NewPasswordLength);
    m_newPassword->setEchoMode(QLineEdit::Password);
    m_changeDate->setObjectName(QStringLiteral("C_A_P2"));
    connect(m_web, &QPushButton::clicked, this, &TFCAMBIAPSW::openAddress);

    addField(m_address);
    addField(m_newPassword);
    // The change date fails its check when date() yields no date, so a blank or invalid date stops
    // confirmation.
    addField(m_changeDate, [this] { return m_changeDate->date() ? CheckResult::ok() : CheckResult::failed(); });
    // Focus starts on the new password, not on the page address above it.
    setFirstField(m_newPassword);

    auto *stored = new QFormLayout;
    stored->addRow(QStringLiteral("Indirizzo pagina CAMBIO PASSWORD Sistema Telematico Doganale"), m_address);
    stored->addRow(QStringLiteral("Nome utente"), m_userName);
    stored->addRow(QStringLiteral("Password delle applicazioni"), m_oldPassword);
    stored->addRow(QStringLiteral("Data ultimo cambio password"), m_oldDate);

    auto *fresh = new QFormLayout;
    fresh->addRow(QStringLiteral("NUOVA Password delle applicazioni "), m_newPassword);
    fresh->addRow(QStringLiteral("Registrata in data"), m_changeDate);

    QHBoxLayout *buttons = makeButtonRow();

    auto *main = new QVBoxLayout(this);
    main->addLayout(stored);
    main->addWidget(m_inTime);
    main->addWidget(m_nearing);
    main->addWidget(m_expired);
    main->addWidget(m_web);
    main->addWidget(new QLabel(
        QStringLiteral("RICORDA: prima di memorizzare la password in questa sezione deve essere cambiata sul SITO delle DOGANE"),
        this));
    main->addWidget(new QLabel(QStringLiteral("Se è stato effettuato il Cambio Password sul sito delle dogane trascrivetela "
                                              "nella casella sottostante e CONFERMATE"),
                               this));
    main->addLayout(fresh);
    main->addLayout(buttons);
    resize(820, sizeHint().height());
}

void TFCAMBIAPSW::formShow()
{
    // All three notices are hidden first, so at most the one matching this opening's kind is
    // shown. None is shown when passwordNotice returns nothing.
    m_inTime->hide();
    m_nearing->hide();
    m_expired->hide();

    // The file is only opened to test it. A profile that is missing or unreadable closes the
    // dialog without any attempt to load it.
    QFile profile(companyProfilePath(m_context.folders));
    const bool readable = profile.open(QIODevice::ReadOnly);
    profile.close();
    if (!readable || !guarded(this, [this] { m_loaded = loadCompanyProfile(m_context.folders); })) {
        // Closed once the opening is over: a dialog cannot end while it is being shown.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }

    if (const auto age = passwordNotice(m_loaded, m_context.clock.today())) {
        switch (age->kind) {
        case PasswordNoticeKind::InTime:
            m_inTime->setText(age->text);
            m_inTime->show();
            break;
        case PasswordNoticeKind::Nearing:
            m_nearing->setText(age->text);
            m_nearing->show();
            break;
        // The expired notice keeps its fixed text and ignores age->text.
        case PasswordNoticeKind::Expired:
            m_expired->show();
            break;
        }
    }

    m_address->setText(passwordPageAddress(m_loaded));
    m_userName->setText(m_loaded.TelematicUserName);
    // An unreadable stored password leaves the field blank, and the operator is told why instead.
    m_oldPassword->setText(passwordUnreadable(m_loaded) ? QString() : m_loaded.TelematicPassword);
    if (passwordUnreadable(m_loaded))
        op().info(SecretBox(m_context.folders).unreadableMessage());
    m_oldDate->setText(m_loaded.PasswordChangeDate);
    m_newPassword->clear();
    // Each opening starts with an empty new password and today's date as the change date.
    m_changeDate->setDate(m_context.clock.today());
    m_newPassword->setFocus(Qt::OtherFocusReason);
}

bool TFCAMBIAPSW::confirmChecks()
{
    // Starting from the loaded record keeps every profile field this dialog does not edit.
    CompanyRecord edited = m_loaded;
    // A failed date check returns before m_edited is touched, so the previous m_edited stays.
    if (!runCheck(m_changeDate))
        return false;
    edited.PasswordChangeDate = m_changeDate->text();
    setPasswordPageAddress(edited, m_address->text());
    // Blanks around the password are not stored. For example, "  abc1234  " is stored as
    // "abc1234", whose 7 characters trigger the short-password warning.
    edited.TelematicPassword = m_newPassword->text().trimmed();
    m_edited = edited;
    // This is only a warning: the method still returns true, so the short password is saved.
    if (edited.TelematicPassword.size() < MinimumPasswordLength)
        present(CheckResult::warning(ShortPassword), m_newPassword);
    return true;
}

bool TFCAMBIAPSW::save()
{
    saveCompanyProfile(m_context.folders, m_edited);
    return true;
}

void TFCAMBIAPSW::openAddress()
{
    // Opens the text currently in the address field, including edits not yet saved.
    openLink(m_address->text(), m_context.op);
}
