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

bool RelmoLoginBackoff::prefixFailed(const QByteArray &prefix, qint64 nowMs)
{
    if (prefix.isEmpty())
        return false;
    if (!m_prefixes.contains(prefix) && m_prefixes.size() >= m_policy.maxClients) {
        for (auto it = m_prefixes.begin(); it != m_prefixes.end();)
            it = nowMs - it->windowStartMs >= m_policy.prefixWindowMs ? m_prefixes.erase(it) : std::next(it);
        if (m_prefixes.size() >= m_policy.maxClients)
            m_prefixes.erase(m_prefixes.begin());
    }
    Prefix &p = m_prefixes[prefix];
    if (p.failures == 0 || nowMs - p.windowStartMs >= m_policy.prefixWindowMs) {
        p.windowStartMs = nowMs;
        p.failures = 0;
    }
    ++p.failures;
    return p.failures > m_policy.prefixFailures;
}

int RelmoLoginBackoff::prefixFailures(const QByteArray &prefix, qint64 nowMs) const
{
    const auto it = m_prefixes.constFind(prefix);
    if (it == m_prefixes.constEnd() || nowMs - it->windowStartMs >= m_policy.prefixWindowMs)
        return 0;
    return it->failures;
}

qint64 RelmoLoginBackoff::failed(const QByteArray &client, qint64 nowMs, const QByteArray &prefix)
{
    const bool prefixFlooding = prefixFailed(prefix, nowMs);
    auto it = m_clients.find(client);
    if (it == m_clients.end()) {
        makeRoom(nowMs);
        it = m_clients.insert(client, Client());
    } else if (nowMs - it->lastFailureMs > m_policy.forgetMs) {
        it->failures = 0;
        it->noFreeFailures = false;
    }
    ++it->failures;
    it->lastFailureMs = nowMs;
    it->noFreeFailures = it->noFreeFailures || prefixFlooding;
    const int beyond = it->failures - (it->noFreeFailures ? 0 : m_policy.freeFailures);
    if (beyond <= 0)
        return 0;
    qint64 lock = m_policy.firstLockMs;
    for (int i = 1; i < beyond && lock < m_policy.maxLockMs; ++i)
        lock *= 2;
    lock = qMin(lock, m_policy.maxLockMs);
    it->lockedUntilMs = nowMs + lock;
    return lock;
}

void RelmoLoginBackoff::succeeded(const QByteArray &client, qint64 nowMs)
{
    const auto it = m_clients.find(client);
    if (it == m_clients.end())
        return;
    if (it->lockedUntilMs <= nowMs) {
        m_clients.erase(it);
        return;
    }
    // The lock-out runs on; the count starts again after it.
    it->failures = 0;
    it->noFreeFailures = false;
}

int RelmoLoginBackoff::failures(const QByteArray &client) const
{
    return m_clients.value(client).failures;
}

bool RelmoLoginBackoff::failing(const QByteArray &client) const
{
    const auto it = m_clients.constFind(client);
    return it != m_clients.constEnd() && it->failures > (it->noFreeFailures ? 0 : m_policy.freeFailures);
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
