/*
 * Builds the shared send-afterwards check box, checked by default and named CINVIA.
 */
#include "telematic/register_screen_parts.h"

#include <QCheckBox>

QCheckBox *makeSendAfterwardsBox(QWidget *parent)
{
    auto *box = new QCheckBox(QStringLiteral("Dopo la conferma crea il flusso da inviare al Sistema Telematico"), parent);
    box->setObjectName(QStringLiteral("CINVIA"));
    box->setChecked(true);
    return box;
}
