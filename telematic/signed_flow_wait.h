#pragma once

// The wait for the signing program to write the signed flow, run by the transmission screen
// while it is shown. The wait is a timer, not a loop: between two cycles the window keeps
// serving the operator (and only the operator), so nothing can open a screen from inside it.
//
// Each cycle counts one more (from 1) and tells the screen the text to show next to
// "Attesa del file firmato: " (the signed path + " - " + the counter); when the cycle's time
// is over the file is looked for. So a file already there is seen only at the end of the first
// cycle. The wait ends when the file appears (signedFlowFound) or when the screen stops it.

#include <QObject>
#include <QString>
#include <QTimer>

class WaitForSignedFlow : public QObject {
    Q_OBJECT

public:
    static constexpr int CycleMilliseconds = 2000;

    explicit WaitForSignedFlow(QObject *parent = nullptr, int cycleMilliseconds = CycleMilliseconds);

    // Starts waiting for `signedPath` (restarts when already waiting): cycle 1 begins now.
    void start(const QString &signedPath);
    // The operator left: no further cycle and no signal.
    void stop();

    bool isWaiting() const { return m_timer.isActive(); }
    int cycle() const { return m_cycle; }

    // signedPath + " - " + counter.
    static QString cycleText(const QString &signedPath, int cycle);

Q_SIGNALS:
    void cycleStarted(const QString &text);
    void signedFlowFound(const QString &signedPath);

private:
    void beginCycle();
    void cycleOver();

    QTimer m_timer;
    QString m_path;
    int m_cycle = 0;
};
