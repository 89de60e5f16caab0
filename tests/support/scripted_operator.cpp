/*
 * Records each message with its kind and answers warnings and questions from the queue in the
 * order the answers were queued.
 */
#include "support/scripted_operator.h"

void ScriptedOperator::info(const QString &text)
{
    m_messages.push_back({Kind::Info, text});
}

bool ScriptedOperator::warning(const QString &text)
{
    m_messages.push_back({Kind::Warning, text});
    return nextAnswer(true);
}

bool ScriptedOperator::question(const QString &text)
{
    m_messages.push_back({Kind::Question, text});
    return nextAnswer(false);
}

QStringList ScriptedOperator::texts() const
{
    QStringList all;
    for (const Message &message : m_messages)
        all << message.text;
    return all;
}

// Takes the front answer; the fallback applies only when the queue is empty.
bool ScriptedOperator::nextAnswer(bool fallback)
{
    if (m_answers.empty())
        return fallback;
    const bool answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}
