#include "relmowebserverauthbackoff.h"

#include "relmoconnectionmanager.h"

QByteArray RelmoLoginBackoff::clientKey(const QHostAddress &address)
{
    return RelmoConnectionManager::clientKey(address).toUtf8();
}

qint64 RelmoLoginBackoff::lockedForMs(const QByteArray &client, qint64 nowMs)
{
    auto it = m_clients.find(client);
    if (it == m_clients.end() || it->lockedUntilMs <= nowMs)
        return 0;
    ++it->refusals;
    return it->lockedUntilMs - nowMs;
}

qint64 RelmoLoginBackoff::failed(const QByteArray &client, qint64 nowMs)
{
    auto it = m_clients.find(client);
    if (it == m_clients.end()) {
        makeRoom(nowMs);
        it = m_clients.insert(client, Client());
    } else if (nowMs - it->lastFailureMs > m_policy.forgetMs) {
        it->failures = 0;
    }
    ++it->failures;
    it->lastFailureMs = nowMs;
    const int beyond = it->failures - m_policy.freeFailures;
    if (beyond <= 0)
        return 0;
    qint64 lock = m_policy.firstLockMs;
    for (int i = 1; i < beyond && lock < m_policy.maxLockMs; ++i)
        lock *= 2;
    lock = qMin(lock, m_policy.maxLockMs);
    it->lockedUntilMs = nowMs + lock;
    return lock;
}

void RelmoLoginBackoff::succeeded(const QByteArray &client)
{
    m_clients.remove(client);
}

int RelmoLoginBackoff::failures(const QByteArray &client) const
{
    return m_clients.value(client).failures;
}

int RelmoLoginBackoff::takeRefusals(const QByteArray &client)
{
    auto it = m_clients.find(client);
    if (it == m_clients.end())
        return 0;
    const int refusals = it->refusals;
    it->refusals = 0;
    return refusals;
}

void RelmoLoginBackoff::makeRoom(qint64 nowMs)
{
    if (m_clients.size() < m_policy.maxClients)
        return;
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        if (nowMs - it->lastFailureMs > m_policy.forgetMs && it->lockedUntilMs <= nowMs)
            it = m_clients.erase(it);
        else
            ++it;
    }
    if (m_clients.size() < m_policy.maxClients)
        return;
    // Still full: the client whose last failure is oldest goes.
    auto oldest = m_clients.begin();
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it)
        if (it->lastFailureMs < oldest->lastFailureMs)
            oldest = it;
    m_clients.erase(oldest);
}
