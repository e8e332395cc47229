#include "relmowebserverloginqueue.h"

RelmoLoginQueue::Admit RelmoLoginQueue::push(const QByteArray &client, quint64 id, const CleanTest &clean,
                                             quint64 *dropped)
{
    if (m_jobs.value(client).size() >= m_limits.perClient)
        return Admit::ClientFull;
    if (m_size >= m_limits.total) {
        if (!clean(client))
            return Admit::Full;
        // A clean newcomer pushes out the newest check of the failed client
        // that has the most waiting.
        int victim = -1;
        int most = 0;
        for (int i = 0; i < m_turn.size(); ++i) {
            const QByteArray &other = m_turn.at(i);
            const int count = m_jobs.value(other).size();
            if (count > most && !clean(other)) {
                victim = i;
                most = count;
            }
        }
        if (victim < 0)
            return Admit::Full;
        const QByteArray other = m_turn.at(victim);
        QList<quint64> &jobs = m_jobs[other];
        *dropped = jobs.takeLast();
        --m_size;
        if (jobs.isEmpty()) {
            m_jobs.remove(other);
            m_turn.removeAt(victim);
        }
    }
    QList<quint64> &jobs = m_jobs[client];
    if (jobs.isEmpty())
        m_turn.append(client);
    jobs.append(id);
    ++m_size;
    return Admit::Queued;
}

bool RelmoLoginQueue::pop(const CleanTest &clean, quint64 *id, QByteArray *client)
{
    if (m_turn.isEmpty())
        return false;
    for (int i = 0; i < m_turn.size(); ++i) {
        if (clean(m_turn.at(i))) {
            take(i, id, client);
            return true;
        }
    }
    take(0, id, client);
    return true;
}

void RelmoLoginQueue::take(int turnIndex, quint64 *id, QByteArray *client)
{
    const QByteArray who = m_turn.takeAt(turnIndex);
    QList<quint64> &jobs = m_jobs[who];
    *id = jobs.takeFirst();
    --m_size;
    if (jobs.isEmpty())
        m_jobs.remove(who);
    else
        m_turn.append(who);
    if (client)
        *client = who;
}

bool RelmoLoginQueue::remove(quint64 id)
{
    for (int i = 0; i < m_turn.size(); ++i) {
        const QByteArray who = m_turn.at(i);
        QList<quint64> &jobs = m_jobs[who];
        if (!jobs.removeOne(id))
            continue;
        --m_size;
        if (jobs.isEmpty()) {
            m_jobs.remove(who);
            m_turn.removeAt(i);
        }
        return true;
    }
    return false;
}
