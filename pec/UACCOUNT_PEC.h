#pragma once

// "Impostazione dell'account della PEC": the brewery's certified-mail account
// (DATI_GEN/ACCOUNT_PEC.DAT, password stored protected) and the scan of the handwritten
// signature printed on the letters (DATI_GEN/FIRMA.BMP, Windows bitmap only).
//
// The account is checked when the confirm button is reached or pressed, silently: the focus
// goes to the first field that is not right (server, address with "@", password, recipients
// with "@"). A new signature is only shown until the account is confirmed.
//
// Controls: ST1250_0 (server), ST1250_1 (address), st1250_2 (password), ST1250_3 (recipients),
// BCONF, INTERI_0 (port 25 / 465 / 587), INTERI_1 (SSL), INTERI_2 (authentication),
// INTERI_3 (copy to the own address), BIMMAGINE, Image1, SpeedButton3.

#include "ui/entry_screen.h"

#include <QByteArray>
#include <QString>

#include <functional>

struct AppContext;
struct PecAccount;
class QButtonGroup;
class QCheckBox;
class QImage;
class QLabel;
class QLineEdit;

// Shown beside the SSL box: with authentication the password is sent only over an encrypted
// connection, whether the box is checked or not.
inline const QString TlsWithAuthenticationNote =
    QStringLiteral("(con l'autenticazione la connessione è sempre crittografata: la password non viaggia in chiaro)");

class TFACCOUNT_PEC : public EntryScreen {
    Q_OBJECT

public:
    explicit TFACCOUNT_PEC(AppContext &context, QWidget *parent = nullptr);

    // How BIMMAGINE asks for the file: the file dialog unless set (tests give the path).
    void setSignatureChooser(std::function<QString()> choose) { m_chooseFile = std::move(choose); }

protected:
    void formShow() override;
    bool confirmChecks() override;
    bool save() override;

private:
    PecAccount typedAccount() const;
    void chooseSignature();
    void showSignature(const QImage &image);

    AppContext &m_context;
    QLineEdit *m_server;
    QLineEdit *m_address;
    QLineEdit *m_password;
    QLineEdit *m_recipients;
    QButtonGroup *m_port;
    QCheckBox *m_tls;
    QCheckBox *m_authentication;
    QCheckBox *m_copy;
    QPushButton *m_signatureButton;
    QLabel *m_signature;
    std::function<QString()> m_chooseFile;
    QByteArray m_newSignature; // chosen, written to FIRMA.BMP when the account is confirmed
};
