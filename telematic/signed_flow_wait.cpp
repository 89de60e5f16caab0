/*
 * Drives the wait with a single-shot timer. Each expiry checks for the file and then either
 * signals it once or starts the next cycle, so at most one expiry is pending.
 */
#include "telematic/signed_flow_wait.h"

#include <QFileInfo>

WaitForSignedFlow::WaitForSignedFlow(QObject *parent, int cycleMilliseconds) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(cycleMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &WaitForSignedFlow::cycleOver);
}

void WaitForSignedFlow::start(const QString &signedPath)
{
    m_path = signedPath;
    m_cycle = 0;
    beginCycle();
}

void WaitForSignedFlow::stop()
{
    m_timer.stop();
}

QString WaitForSignedFlow::cycleText(const QString &signedPath, int cycle)
{
    return signedPath + u" - " + QString::number(cycle);
}

void WaitForSignedFlow::beginCycle()
{
    ++m_cycle;
    // Started before the signal, so isWaiting is already true for whoever handles cycleStarted.
    m_timer.start();
    Q_EMIT cycleStarted(cycleText(m_path, m_cycle));
}

void WaitForSignedFlow::cycleOver()
{
    if (QFileInfo(m_path).isFile()) {
        Q_EMIT signedFlowFound(m_path);
        return;
    }
    beginCycle();
}
