#pragma once

#include <QDate>
#include <QDateTime>

// The one source of "today" and "now", so that every rule that depends on the date
// (period reminder, password expiry, PEC time) can be tested on any day.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// A clock that stands still at a chosen moment; moved explicitly.
class FixedClock final : public Clock {
public:
    explicit FixedClock(QDateTime moment) : m_moment(std::move(moment)) {}
    explicit FixedClock(QDate day) : m_moment(day, QTime(12, 0)) {}
    QDateTime now() const override { return m_moment; }
    void set(QDateTime moment) { m_moment = std::move(moment); }
    void set(QDate day) { m_moment = QDateTime(day, QTime(12, 0)); }

private:
    QDateTime m_moment;
};
