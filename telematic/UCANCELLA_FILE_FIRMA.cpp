/*
 * A confirmation dialog that shows the two signing folders named in the application configuration
 * and, when confirmed, hands the clean-up to CleanSignatureFolders with the gate state and the
 * operator. The folder labels are refilled at each programmatic show, so the folders of the
 * current configuration are displayed. The dialog closes after the attempt whether it succeeded or
 * not.
 */
#include "telematic/UCANCELLA_FILE_FIRMA.h"

#include "recordstore/command_gate.h"
#include "recordstore/config_files.h"
#include "ui/app_context.h"
#include "ui/error_handler.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TFCANCELLA_FILE_FIRMA::TFCANCELLA_FILE_FIRMA(AppContext &context, QWidget *parent)
    : QDialog(parent),
      m_context(context),
      m_toSign(new QLabel(this)),
      m_signed(new QLabel(this)),
      m_confirm(new QPushButton(QStringLiteral("&CONFERMA"), this)),
      m_close(new QPushButton(QStringLiteral("&Abbandona"), this))
{
    setObjectName(QStringLiteral("FCANCELLA_FILE_FIRMA"));
    setWindowTitle(QStringLiteral("Cancella i file della cartella DAFIRMARE e FIRMATI della Firma Digitale"));
    m_confirm->setObjectName(QStringLiteral("BCONF"));
    m_close->setObjectName(QStringLiteral("BABBANDONA"));
    m_toSign->setObjectName(QStringLiteral("LDAFIRMARE"));
    m_signed->setObjectName(QStringLiteral("LFIRMATI"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_confirm);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Saranno CANCELLATI i file contenuti nelle cartelle: "), this));
    layout->addWidget(m_toSign);
    layout->addWidget(m_signed);
    layout->addLayout(buttons);

    connect(m_confirm, &QPushButton::clicked, this, &TFCANCELLA_FILE_FIRMA::clean);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFCANCELLA_FILE_FIRMA::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as the restoring of a minimised
    // window. Labels and focus are refreshed only when the program shows the dialog, as exec()
    // does.
    if (event->spontaneous())
        return;
    m_toSign->setText(u"DAFIRMARE: " + m_context.gate.ApplConfig.Text[appl::ToSignFolder]);
    m_signed->setText(u"FIRMATI: " + m_context.gate.ApplConfig.Text[appl::SignedFolder]);
    // Focus starts on Abbandona, so a key pressed at once closes the dialog without deleting.
    m_close->setFocus(Qt::OtherFocusReason);
}

void TFCANCELLA_FILE_FIRMA::clean()
{
    // A file that cannot be deleted stops the clean-up and is shown; the screen closes anyway.
    guarded(this, [&] { CleanSignatureFolders(m_context.gate, m_context.op); });
    accept();
}
