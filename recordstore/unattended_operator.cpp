/*
 * Answers operator prompts with no one present. info sleeps one pause and counts it, and throws an
 * IoError once the total waited reaches patience. warning and question always return false.
 */
#include "recordstore/unattended_operator.h"

#include "recordstore/io_error.h"

#include <thread>

UnattendedOperator::UnattendedOperator(std::chrono::milliseconds patience, std::chrono::milliseconds pause)
    : m_patience(patience), m_pause(pause)
{
}

void UnattendedOperator::info(const QString &text)
{
    if (m_waited >= m_patience)
        throw IoError(text.simplified());
    ++m_waits;
    std::this_thread::sleep_for(m_pause);
    m_waited += m_pause;
}

bool UnattendedOperator::warning(const QString &)
{
    return false;
}

bool UnattendedOperator::question(const QString &)
{
    return false;
}
