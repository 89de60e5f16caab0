#pragma once

// FAGGIORNA, the one window of VUZORADADIRUV: "&CONFERMA" downloads and installs the published
// program, version file and change description; "&Abbandona" ends without changing anything.

#include "updater/update_sequence.h"

#include <QWidget>

#include <functional>

class Operator;
class QLabel;
class QPushButton;

class TFAGGIORNA : public QWidget {
    Q_OBJECT

public:
    // Opens a document with the operating system's default application.
    using DocumentOpener = std::function<void(const QString &path)>;

    TFAGGIORNA(UpdateSource source, UpdateTargets targets, Operator &op, DocumentOpener openDocument,
               QWidget *parent = nullptr);

    QPushButton *BCONF = nullptr;
    QPushButton *BABBANDONA = nullptr;

private:
    void BCONFClick();
    void BABBANDONAClick();

    UpdateSource m_source;
    UpdateTargets m_targets;
    Operator &m_op;
    DocumentOpener m_openDocument;
};
