/*
 * Edits the certified-mail account and the signature scan. formShow fills the controls from the
 * stored signature and account, or from defaults when none is stored. confirmChecks asks
 * firstInvalidPecAccountField about the typed account and sends the focus to the first field in
 * error. save then writes the account and, only when one was chosen, the new signature bytes.
 * chooseSignature keeps the chosen file's bytes in m_newSignature and shows them scaled, so
 * nothing reaches FIRMA.BMP before save. formShow empties m_newSignature, so a choice left
 * unconfirmed is dropped on the next showing.
 */
#include "pec/UACCOUNT_PEC.h"

#include "pec/pec_account.h"
#include "pec/preventive_letter.h"
#include "recordstore/file_replace.h"
#include "recordstore/io_error.h"
#include "ui/app_context.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>
#include <QVBoxLayout>

namespace {

constexpr int TextLength = 250;
// Signatures wider than this are scaled down to it by showSignature. It is also the label's
// minimum width.
constexpr int SignatureWidth = 180;

const QString OnlyBitmaps = QStringLiteral("SONO AMMESSE SOLO IMMAGINI DI TIPO BITMAP");
const QString InvalidImage = QStringLiteral("IMMAGINE NON VALIDA");
const QString SignatureNotSaved = QStringLiteral("SCANSIONE FIRMA NON VALIDA");

// Host names and addresses are written in lower case, whatever is typed or pasted.
class LowerCase final : public QValidator {
public:
    using QValidator::QValidator;

    // Rewrites the input to lower case and always answers Acceptable, so this validator never
    // holds text back. The edit keeps the lowered text, and setMaxLength still limits it.
    State validate(QString &input, int &) const override
    {
        input = input.toLower();
        return Acceptable;
    }
};

// Each text field gets its object name and the TextLength limit. The lower-case validator is
// parented to the edit, so it goes with it.
QLineEdit *textEdit(QWidget *parent, const QString &name, bool lowerCase)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setMaxLength(TextLength);
    if (lowerCase)
        edit->setValidator(new LowerCase(edit));
    return edit;
}

} // namespace

TFACCOUNT_PEC::TFACCOUNT_PEC(AppContext &context, QWidget *parent)
    : EntryScreen(context.op, parent),
      m_context(context),
      m_server(textEdit(this, QStringLiteral("ST1250_0"), true)),
      m_address(textEdit(this, QStringLiteral("ST1250_1"), true)),
      m_password(textEdit(this, QStringLiteral("st1250_2"), false)),
      m_recipients(textEdit(this, QStringLiteral("ST1250_3"), false)),
      m_port(new QButtonGroup(this)),
      m_tls(new QCheckBox(tr("il server richiede una connessione crittografata (SSL)"), this)),
      m_authentication(new QCheckBox(tr("il server richiede l'autenticazione"), this)),
      m_copy(new QCheckBox(tr("Invia la copia della PEC anche al proprio indirizzo"), this)),
      m_signatureButton(new QPushButton(
          tr("Carica la scansione della firma autografa da apporre sull'allegato") + u'\n' + tr("(solo formato BMP)"),
          this)),
      m_signature(new QLabel(this))
{
    setObjectName(QStringLiteral("FACCOUNT_PEC"));
    setWindowTitle(tr("Impostazione dell'account della PEC"));
    closeButton()->setObjectName(QStringLiteral("SpeedButton3"));

    m_server->setToolTip(tr("Indicare il nome del server SMTP"));
    m_password->setEchoMode(QLineEdit::Password);
    // Longer passwords would not fit the file once protected.
    m_password->setMaxLength(PecAccount::MaxPasswordLength);
    m_tls->setObjectName(QStringLiteral("INTERI_1"));
    m_authentication->setObjectName(QStringLiteral("INTERI_2"));
    m_copy->setObjectName(QStringLiteral("INTERI_3"));
    m_signatureButton->setObjectName(QStringLiteral("BIMMAGINE"));
    m_signature->setObjectName(QStringLiteral("Image1"));
    m_signature->setMinimumSize(SignatureWidth, 40);

    auto *ports = new QGroupBox(tr("Porta per i messaggi in uscita"), this);
    ports->setObjectName(QStringLiteral("INTERI_0"));
    auto *portsLayout = new QHBoxLayout(ports);
    // Button ids 0, 1, 2 follow this array. typedAccount and formShow cast those ids to and from
    // PecAccount::PortChoice, so the array's order ties each port number to a PortChoice value.
    const int choices[] = {25, 465, 587};
    for (int i = 0; i < 3; ++i) {
        auto *button = new QRadioButton(QString::number(choices[i]), ports);
        button->setObjectName(u"INTERI_0_" + QString::number(choices[i]));
        m_port->addButton(button, i);
        portsLayout->addWidget(button);
    }

    auto *form = new QFormLayout;
    form->addRow(new QLabel(tr("SMTP server di PEC del Birrificio (esempio: smtps.pec.nomegestore.it)"), this));
    form->addRow(m_server);
    form->addRow(tr("Indirizzo PEC del Birrificio"), m_address);
    form->addRow(tr("Password della casella PEC"), m_password);
    form->addRow(new QLabel(
        tr("indirizzi destinatari, nel caso di più indirizzi separarli con il carattere\"virgola\""), this));
    form->addRow(m_recipients);

    auto *options = new QVBoxLayout;
    options->addWidget(ports);
    // The sender encrypts whenever it authenticates: the operator reads it beside the box.
    auto *tlsRow = new QHBoxLayout;
    tlsRow->addWidget(m_tls);
    auto *tlsNote = new QLabel(TlsWithAuthenticationNote, this);
    tlsNote->setObjectName(QStringLiteral("LSSLAUTENTICAZIONE"));
    tlsRow->addWidget(tlsNote);
    tlsRow->addStretch();
    options->addLayout(tlsRow);
    options->addWidget(m_authentication);
    options->addWidget(m_copy);
    auto *signature = new QHBoxLayout;
    signature->addWidget(m_signatureButton);
    signature->addWidget(m_signature);
    signature->addStretch();

    QHBoxLayout *buttons = makeButtonRow();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(options);
    layout->addLayout(signature);
    layout->addLayout(buttons);
    resize(620, sizeHint().height());

    // Checked only when the account is confirmed (see confirmChecks).
    addField(m_server);
    addField(m_address);
    addField(m_password);
    addField(m_recipients);
    placeAfterConfirm({m_port->button(0), m_port->button(1), m_port->button(2), m_tls, m_authentication, m_copy,
                       m_signatureButton});

    connect(m_signatureButton, &QPushButton::clicked, this, &TFACCOUNT_PEC::chooseSignature);
}

void TFACCOUNT_PEC::formShow()
{
    // A signature chosen in an earlier showing but never confirmed is forgotten here. The label
    // then shows the stored FIRMA.BMP; a missing file or one that does not load as a bitmap leaves
    // it blank.
    m_newSignature.clear();
    m_signature->clear();
    QImage stored;
    if (stored.load(preventive::signaturePath(m_context.folders), "BMP"))
        showSignature(stored);

    m_server->clear();
    m_address->clear();
    m_password->clear();
    m_recipients->clear();
    // These are the defaults kept when no account is stored: empty fields, port 25 (id 0) and
    // every box unchecked.
    m_port->button(0)->setChecked(true);
    m_tls->setChecked(false);
    m_authentication->setChecked(false);
    m_copy->setChecked(false);

    if (const auto account = PecAccount::load(m_context.folders)) {
        m_server->setText(account->server);
        m_address->setText(account->address);
        // An unreadable stored password is typed again; the operator is told why.
        m_password->setText(account->passwordUnreadable ? QString() : account->password);
        if (account->passwordUnreadable)
            op().info(SecretBox(m_context.folders).unreadableMessage());
        m_recipients->setText(account->recipients);
        // The stored PortChoice is used directly as the button id set in the constructor.
        m_port->button(static_cast<int>(account->portChoice))->setChecked(true);
        m_tls->setChecked(account->tls);
        m_authentication->setChecked(account->authentication);
        m_copy->setChecked(account->copyToOwnAddress);
        // A stored account can be confirmed as it is (after choosing a new signature, say).
        markKeyPressed();
    }
    m_server->setFocus(Qt::OtherFocusReason);
}

PecAccount TFACCOUNT_PEC::typedAccount() const
{
    PecAccount account;
    account.server = m_server->text();
    account.address = m_address->text();
    account.password = m_password->text();
    account.recipients = m_recipients->text();
    // checkedId() is -1 when no port button is checked. std::max turns that into 0, so the account
    // then gets the first choice, port 25.
    account.portChoice = static_cast<PecAccount::PortChoice>(std::max(0, m_port->checkedId()));
    account.tls = m_tls->isChecked();
    account.authentication = m_authentication->isChecked();
    account.copyToOwnAddress = m_copy->isChecked();
    return account;
}

bool TFACCOUNT_PEC::confirmChecks()
{
    // nullopt means every field is right. Otherwise it names the first field in error, which the
    // switch maps to its control.
    const auto invalid = firstInvalidPecAccountField(typedAccount());
    if (!invalid)
        return true;
    QWidget *field = nullptr;
    switch (*invalid) {
    case PecAccountField::Server:
        field = m_server;
        break;
    case PecAccountField::Address:
        field = m_address;
        break;
    case PecAccountField::Password:
        field = m_password;
        break;
    case PecAccountField::Recipients:
        field = m_recipients;
        break;
    }
    // The failure carries no message, so the check stays silent and only moves the focus to the
    // field.
    return present(CheckResult::failed(), field);
}

bool TFACCOUNT_PEC::save()
{
    // The account is written before the signature. A signature that cannot be written only brings
    // a message, and save still returns true, so the account is confirmed either way.
    typedAccount().save(m_context.folders);
    if (!m_newSignature.isEmpty()) {
        try {
            file_replace::replaceContent(preventive::signaturePath(m_context.folders), m_newSignature);
        } catch (const IoError &) {
            op().info(SignatureNotSaved);
        }
    }
    return true;
}

void TFACCOUNT_PEC::chooseSignature()
{
    // A chooser set by setSignatureChooser replaces the file dialog. An empty path, such as a
    // cancelled dialog, leaves the signature unchanged.
    const QString path = m_chooseFile ? m_chooseFile()
                                      : QFileDialog::getOpenFileName(this, m_signatureButton->text(), QString(),
                                                                     QStringLiteral("bitmap (*.bmp)"));
    if (path.isEmpty())
        return;
    // The suffix is compared in upper case: "firma.Bmp" passes, while "firma.png" is refused
    // before the file is read.
    if (QFileInfo(path).suffix().toUpper() != u"BMP") {
        op().info(OnlyBitmaps);
        return;
    }
    QFile file(path);
    // A file that cannot be opened gives empty bytes. It then gets the same InvalidImage message
    // as data that does not decode as a bitmap.
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    QImage image;
    if (bytes.isEmpty() || !image.loadFromData(bytes, "BMP")) {
        op().info(InvalidImage);
        return;
    }
    // The raw bytes are kept rather than the decoded image, so save writes FIRMA.BMP with the
    // file's content as chosen.
    m_newSignature = bytes;
    showSignature(image);
}

void TFACCOUNT_PEC::showSignature(const QImage &image)
{
    QPixmap picture = QPixmap::fromImage(image);
    // Only wider images are scaled, keeping their proportions: a 360x120 scan shows as 180x60.
    // Narrower ones show at their own size.
    if (picture.width() > SignatureWidth)
        picture = picture.scaledToWidth(SignatureWidth, Qt::SmoothTransformation);
    m_signature->setPixmap(picture);
}
