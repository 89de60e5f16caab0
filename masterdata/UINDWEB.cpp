/*
 * Web addresses screen: three line edits, each bound by addEntryField to one entry number of the
 * web config file that ConfigEntriesScreen reads and writes. The real and training environments
 * each sit in a titled group box, while the home page address stands on its own.
 */
#include "masterdata/UINDWEB.h"

#include "recordstore/config_files.h"
#include "ui/app_context.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFINDWEB::TFINDWEB(AppContext &context, QWidget *parent)
    : ConfigEntriesScreen(context, webConfigPath(context.folders), parent)
{
    setObjectName(QStringLiteral("FINDWEB"));
    setWindowTitle(QStringLiteral("Indirizzi Web"));

    auto *main = new QVBoxLayout(this);
    // Each address gets its own form with the label wrapped above the field; an empty group name
    // means no box.
    auto addAddress = [&](const QString &name, const QString &label, int entry, const QString &group) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(name);
        addEntryField(edit, entry);
        auto *form = new QFormLayout;
        form->setRowWrapPolicy(QFormLayout::WrapAllRows);
        form->addRow(label, edit);
        if (group.isEmpty()) {
            main->addLayout(form);
        } else {
            auto *box = new QGroupBox(group, this);
            box->setLayout(form);
            main->addWidget(box);
        }
    };
    addAddress(QStringLiteral("LE3"), QStringLiteral("E.D.I. Ambiente Telematico Doganale (REALE)"),
               web::RealEnvironment, QStringLiteral("AMBIENTE REALE"));
    addAddress(QStringLiteral("LE5"), QStringLiteral("Ambiente di Addestramento (PROVA)"), web::TrainingEnvironment,
               QStringLiteral("AMBIENTE DI ADDESTRAMENTO / PROVA"));
    addAddress(QStringLiteral("LE7"), QStringLiteral("Pagina iniziale del sito dell'Agenzia delle Dogane"),
               web::HomePage, QString());

    QHBoxLayout *buttons = makeButtonRow();
    main->addLayout(buttons);
    resize(720, sizeHint().height());
}
