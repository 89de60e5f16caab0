#pragma once

// The operator of a program run with nobody at the workstation (a command-line tool, a batch
// writer): a message means a lock held by another workstation, so it waits a moment and the
// operation tries again; warnings and questions are answered No, so a lock is never taken over
// on a guess. When the waiting adds up to `patience` the operation fails with an IoError that
// carries the last message.

#include "recordstore/operator.h"

#include <chrono>

class UnattendedOperator final : public Operator {
public:
    explicit UnattendedOperator(std::chrono::milliseconds patience = std::chrono::seconds(60),
                                std::chrono::milliseconds pause = std::chrono::milliseconds(5));

    void info(const QString &text) override;
    bool warning(const QString &text) override;
    bool question(const QString &text) override;

    // How many messages asked this operator to wait.
    int waits() const { return m_waits; }

private:
    std::chrono::milliseconds m_patience;
    std::chrono::milliseconds m_pause;
    std::chrono::milliseconds m_waited{0};
    int m_waits = 0;
};
