/*
 * Implements the updater window: two centred captions and a confirm/abandon pair of buttons,
 * placed in the middle of the primary screen. Confirming runs the whole download sequence under a
 * busy cursor and reports the outcome through the Operator. It then opens the downloaded
 * description when the sequence completed with content and an opener was supplied, and finally
 * closes the window. Abandoning only closes it. Source, targets and opener are held by value and
 * the Operator by reference, so the Operator must outlive the window.
 */
#include "updater/AGGIORNA.h"

#include "recordstore/operator.h"
#include "ui/busy_cursor.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>


TFAGGIORNA::TFAGGIORNA(UpdateSource source, UpdateTargets targets, Operator &op, DocumentOpener openDocument,
                       QWidget *parent)
    : QWidget(parent), m_source(std::move(source)), m_targets(std::move(targets)), m_op(op),
      m_openDocument(std::move(openDocument))
{
    setObjectName(QStringLiteral("FAGGIORNA"));
    setWindowTitle(QStringLiteral("Vuzoradadiruv VELARDO"));

    auto *title = new QLabel(QStringLiteral("Vuzoradadiruv di VELARDO.exe"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // The title is 1.4 times the default point size, e.g. 9 pt becomes 12.6 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    auto *warning = new QLabel(QStringLiteral("l'applicazione VELARDO non deve essere in esecuzione"), this);
    warning->setAlignment(Qt::AlignCenter);

    BCONF = new QPushButton(QStringLiteral("&CONFERMA"), this);
    BCONF->setObjectName(QStringLiteral("BCONF"));
    BABBANDONA = new QPushButton(QStringLiteral("&Abbandona"), this);
    BABBANDONA->setObjectName(QStringLiteral("BABBANDONA"));
    connect(BCONF, &QPushButton::clicked, this, &TFAGGIORNA::BCONFClick);
    connect(BABBANDONA, &QPushButton::clicked, this, &TFAGGIORNA::BABBANDONAClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BCONF);
    buttons->addWidget(BABBANDONA);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addSpacing(12);
    layout->addWidget(warning);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    // The size is computed from the layout first, so alignedRect can centre that size within the
    // screen's available area.
    adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

void TFAGGIORNA::BCONFClick()
{
    UpdateOutcome outcome;
    {
        // The busy cursor's scope ends before the outcome messages appear, so those dialogs show
        // the normal cursor.
        const BusyCursor busy;
        outcome = DownloadUpdate(m_source, m_targets);
    }
    ReportUpdateOutcome(outcome, m_op);
    // m_openDocument may be empty, and checking it avoids calling an empty std::function.
    if (outcome.completed && outcome.descriptionHasContent && m_openDocument)
        m_openDocument(m_targets.description);
    close();
}

void TFAGGIORNA::BABBANDONAClick()
{
    close();
}
