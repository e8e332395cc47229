#pragma once

#include <QDebug>
#include <QObject>
#include <QString>

namespace zuk {

// A duration in days, hours, minutes and seconds with change signals and a
// short text form ("1days 2hrs 3m 4s", "2hrs 0m 5s", "0m 7s").
class Uptime : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int days READ days WRITE setDays NOTIFY daysChanged)
    Q_PROPERTY(int hours READ hours WRITE setHours NOTIFY hoursChanged)
    Q_PROPERTY(int minutes READ minutes WRITE setMinutes NOTIFY minutesChanged)
    Q_PROPERTY(int seconds READ seconds WRITE setSeconds NOTIFY secondsChanged)

public:
    Uptime();
    Uptime(int days, int hours, int minutes, int seconds);
    Uptime(const Uptime& other);

    int days() const { return m_days; }
    int hours() const { return m_hours; }
    int minutes() const { return m_minutes; }
    int seconds() const { return m_seconds; }
    bool isCleared() const { return m_cleared; }

    void clear();
    QString toString() const;
    qint64 secondsSinceBoot() const;

signals:
    void daysChanged(int days);
    void hoursChanged(int hours);
    void minutesChanged(int minutes);
    void secondsChanged(int seconds);

public slots:
    void setDays(const int& days);
    void setHours(const int& hours);
    void setMinutes(const int& minutes);
    void setSeconds(const int& seconds);

private:
    bool m_cleared = true;
    int m_days = 0;
    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
};

QDebug operator<<(QDebug debug, const Uptime& uptime);

} // namespace zuk
