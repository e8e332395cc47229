/*
 * Keeps a duration as four separate numbers and reports changes through signals. The setters store
 * values as given, with no carry from seconds to minutes. A cleared flag separates "no value" from
 * a real duration of zero.
 */
#include "uptime.h"

namespace zuk {

Uptime::Uptime()
    : QObject(nullptr)
{
}

Uptime::Uptime(int days, int hours, int minutes, int seconds)
    : QObject(nullptr)
    , m_cleared(false)
    , m_days(days)
    , m_hours(hours)
    , m_minutes(minutes)
    , m_seconds(seconds)
{
}

// QObject cannot be copied, so this builds a new object without a parent and takes over just the
// values; signal connections stay with the source.
Uptime::Uptime(const Uptime& other)
    : QObject(nullptr)
    , m_cleared(other.m_cleared)
    , m_days(other.m_days)
    , m_hours(other.m_hours)
    , m_minutes(other.m_minutes)
    , m_seconds(other.m_seconds)
{
}

void Uptime::setDays(const int& days)
{
    // Reset before the equality test, so setting 0 on a cleared object still makes it a real zero.
    m_cleared = false;
    if (days == m_days)
        return;
    m_days = days;
    emit daysChanged(m_days);
}

void Uptime::setHours(const int& hours)
{
    m_cleared = false;
    if (hours == m_hours)
        return;
    m_hours = hours;
    emit hoursChanged(m_hours);
}

void Uptime::setMinutes(const int& minutes)
{
    m_cleared = false;
    if (minutes == m_minutes)
        return;
    m_minutes = minutes;
    emit minutesChanged(m_minutes);
}

void Uptime::setSeconds(const int& seconds)
{
    m_cleared = false;
    if (seconds == m_seconds)
        return;
    m_seconds = seconds;
    emit secondsChanged(m_seconds);
}

void Uptime::clear()
{
    setDays(0);
    setHours(0);
    setMinutes(0);
    setSeconds(0);
    // Must come last, because each setter above resets the flag.
    m_cleared = true;
}

QString Uptime::toString() const
{
    if (m_cleared)
        return QString();
    if (m_days > 0)
        return QStringLiteral("%1days %2hrs %3m %4s").arg(m_days).arg(m_hours).arg(m_minutes).arg(m_seconds);
    if (m_hours <= 0)
        return QStringLiteral("%1m %2s").arg(m_minutes).arg(m_seconds);
    return QStringLiteral("%1hrs %2m %3s").arg(m_hours).arg(m_minutes).arg(m_seconds);
}

qint64 Uptime::secondsSinceBoot() const
{
    // Widened before multiplying: 24856 days in seconds already exceed a 32-bit int.
    return qint64(m_seconds) + qint64(m_minutes) * 60 + qint64(m_hours) * 3600 + qint64(m_days) * 86400;
}

QDebug operator<<(QDebug debug, const Uptime& uptime)
{
    debug.nospace() << "ZukUptime(" << uptime.days() << ", " << uptime.hours() << ", " << uptime.minutes() << ", "
                    << uptime.seconds() << ")";
    return debug;
}

} // namespace zuk
