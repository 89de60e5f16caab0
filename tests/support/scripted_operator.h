#pragma once

#include "recordstore/operator.h"

#include <QString>
#include <QStringList>

#include <deque>

// An operator that answers from a script and remembers every message it was shown.
// Warnings and questions take the next queued answer; with none queued a warning is
// answered OK and a question No, and the exchange is still recorded.
class ScriptedOperator final : public Operator {
public:
    enum class Kind { Info, Warning, Question };
    struct Message {
        Kind kind;
        QString text;
    };

    void info(const QString &text) override;
    bool warning(const QString &text) override;
    bool question(const QString &text) override;

    void queueAnswer(bool answer) { m_answers.push_back(answer); }

    const std::vector<Message> &messages() const { return m_messages; }
    QStringList texts() const;
    void clear() { m_messages.clear(); }

private:
    bool nextAnswer(bool fallback);

    std::vector<Message> m_messages;
    std::deque<bool> m_answers;
};
