#pragma once

// What the four register-request screens share: the fields that show a register (validity
// start, product family, title, protocol date and number) and the check box that opens the
// request-flow screen after the confirmation.

#include <QString>

class QCheckBox;
class QWidget;

// "Dopo la conferma crea il flusso da inviare al Sistema Telematico", checked.
QCheckBox *makeSendAfterwardsBox(QWidget *parent);

inline const QString ProtocolNumberHint = QStringLiteral("Riportare il numero di protocollo registrato dalla dogana");
