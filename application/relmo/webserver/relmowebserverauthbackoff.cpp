/*
 * Keeps two separate counts that slow password guessing: a table of clients with doubling
 * lock-outs, helped by a failure window per prefix, and a time-ordered list of the account's
 * failures with places held for checks in flight. A failure enters through the failed method of
 * either class, and lockedForMs and waitMs then tell how long to hold the next check back. No
 * timer runs: old entries leave only when a later call meets them, so the caller's times must come
 * from one clock that does not run backwards. The saved and restore methods carry both counts over
 * a restart.
 */
#include "relmowebserverauthbackoff.h"

#include "relmoconnectionmanager.h"

QByteArray RelmoLoginBackoff::clientKey(const QHostAddress &address)
{
    return RelmoConnectionManager::clientKey(address).toUtf8();
}

qint64 RelmoLoginBackoff::lockedForMs(const QByteArray &client, qint64 nowMs)
{
    auto it = m_clients.find(client);
    // An expired lock leaves the entry and its failure count in place, so the next failure goes on
    // doubling from there.
    if (it == m_clients.end() || it->lockedUntilMs <= nowMs)
        return 0;
    ++it->refusals;
    return it->lockedUntilMs - nowMs;
}

bool RelmoLoginBackoff::prefixFailed(const QByteArray &prefix, qint64 nowMs)
{
    if (prefix.isEmpty())
        return false;
    // Only a prefix not yet in the table needs room. Prefixes whose window has run out go first;
    // if there are none, the first in hash order goes, so the table never grows past maxClients.
    if (!m_prefixes.contains(prefix) && m_prefixes.size() >= m_policy.maxClients) {
        for (auto it = m_prefixes.begin(); it != m_prefixes.end();)
            it = nowMs - it->windowStartMs >= m_policy.prefixWindowMs ? m_prefixes.erase(it) : std::next(it);
        if (m_prefixes.size() >= m_policy.maxClients)
            m_prefixes.erase(m_prefixes.begin());
    }
    Prefix &p = m_prefixes[prefix];
    // The window is fixed, not rolling: it starts at the first failure, and with the defaults a
    // failure 60000 ms later opens a new one. A fresh entry has zero failures, which is how it
    // gets its start time.
    if (p.failures == 0 || nowMs - p.windowStartMs >= m_policy.prefixWindowMs) {
        p.windowStartMs = nowMs;
        p.failures = 0;
    }
    ++p.failures;
    // With the default bound of 20, the 21st failure in a window is the first to return true.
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
    // Counted before the client is looked up, so that the prefix's count grows even when the
    // client table has no room.
    const bool prefixFlooding = prefixFailed(prefix, nowMs);
    auto it = m_clients.find(client);
    if (it == m_clients.end()) {
        // A table full of locked-out guessers takes no newcomer: it is
        // held by the account's budget alone.
        if (!makeRoom(nowMs))
            return 0;
        it = m_clients.insert(client, Client());
    } else if (nowMs - it->lastFailureMs > m_policy.forgetMs) {
        it->failures = 0;
        it->noFreeFailures = false;
    }
    ++it->failures;
    it->lastFailureMs = nowMs;
    // Sticky: it outlasts the prefix's window and is cleared only when the client's own failures
    // are forgotten.
    it->noFreeFailures = it->noFreeFailures || prefixFlooding;
    // With 5 free failures the sixth gives 1 and locks for 1000 ms, the seventh for 2000 ms.
    // Without free failures the very first one already locks for 1000 ms.
    const int beyond = it->failures - (it->noFreeFailures ? 0 : m_policy.freeFailures);
    if (beyond <= 0)
        return 0;
    qint64 lock = m_policy.firstLockMs;
    // Stops once the cap is reached, so a huge failure count neither overflows nor loops for long.
    // For the twelfth failure, beyond is 7 and six doublings give 64000, cut to 60000 below.
    for (int i = 1; i < beyond && lock < m_policy.maxLockMs; ++i)
        lock *= 2;
    lock = qMin(lock, m_policy.maxLockMs);
    it->lockedUntilMs = nowMs + lock;
    return lock;
}

void RelmoLoginBackoff::attempted(const QByteArray &client)
{
    // An unknown client is not added, so refusals alone cannot fill the table.
    const auto it = m_clients.find(client);
    if (it != m_clients.end())
        ++it->refusals;
}

int RelmoLoginBackoff::failures(const QByteArray &client) const
{
    return m_clients.value(client).failures;
}

bool RelmoLoginBackoff::failing(const QByteArray &client) const
{
    const auto it = m_clients.constFind(client);
    // The same test as beyond > 0 in failed, so the two must change together.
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

bool RelmoLoginBackoff::makeRoom(qint64 nowMs)
{
    if (m_clients.size() < m_policy.maxClients)
        return true;
    for (auto it = m_clients.begin(); it != m_clients.end();) {
        // Both must hold: under a policy whose lock outlasts forgetMs, a client still locked
        // stays.
        if (nowMs - it->lastFailureMs > m_policy.forgetMs && it->lockedUntilMs <= nowMs)
            it = m_clients.erase(it);
        else
            ++it;
    }
    if (m_clients.size() < m_policy.maxClients)
        return true;
    // Still full: a client within its free failures and not locked goes,
    // the fewest failures first, the oldest among them. A locked-out or
    // escalated client is never given up for a newcomer: cheap failures
    // from fresh addresses would otherwise buy a guesser new free guesses.
    auto victim = m_clients.end();
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        if (it->lockedUntilMs > nowMs || it->failures > m_policy.freeFailures || it->noFreeFailures)
            continue;
        if (victim == m_clients.end() || it->failures < victim->failures ||
            (it->failures == victim->failures && it->lastFailureMs < victim->lastFailureMs))
            victim = it;
    }
    if (victim == m_clients.end())
        return false;
    m_clients.erase(victim);
    return true;
}

void RelmoLoginBudget::expire(qint64 nowMs)
{
    // The list is oldest first, so the first entry still inside the window ends the search. Each
    // entry removed also lowers its prefix's count, which keeps m_prefixFailures equal to what the
    // list holds.
    while (!m_failures.empty() && nowMs - m_failures.front().atMs >= m_policy.windowMs) {
        const auto it = m_prefixFailures.find(m_failures.front().prefix);
        if (it != m_prefixFailures.end() && --it.value() <= 0)
            m_prefixFailures.erase(it);
        m_failures.pop_front();
    }
}

qint64 RelmoLoginBudget::waitMs(const QByteArray &prefix, qint64 nowMs, bool *prefixOnly)
{
    expire(nowMs);
    qint64 wait = 0;
    // Until enough of the oldest failures (of all, or of the prefix) have
    // left the window; a second at least while only reservations fill it.
    auto until = [&](int limit, int used, bool ofPrefix) {
        if (used < limit)
            return;
        // With a limit of 20 and 22 used, three must leave to get down to 19, so the wait ends
        // when the third oldest failure expires. If reservations make up so much of the count that
        // the list runs out first, the fallback of 1000 ms applies.
        int toLeave = used - limit + 1;
        for (const Failure &f : m_failures) {
            if (ofPrefix && f.prefix != prefix)
                continue;
            if (--toLeave == 0) {
                wait = qMax(wait, f.atMs + m_policy.windowMs - nowMs);
                return;
            }
        }
        wait = qMax<qint64>(wait, 1000);
    };
    until(m_policy.perHour, int(m_failures.size()) + m_reservedTotal, false);
    // Read before the prefix is looked at, because both calls raise the same wait and the cause
    // could not be told afterwards.
    const bool accountWaits = wait > 0;
    until(m_policy.perPrefix, m_prefixFailures.value(prefix) + m_reserved.value(prefix), true);
    if (prefixOnly)
        *prefixOnly = wait > 0 && !accountWaits;
    return wait;
}

void RelmoLoginBudget::reserve(const QByteArray &prefix)
{
    // No limit is checked here: the bound holds only if waitMs was asked first.
    ++m_reserved[prefix];
    ++m_reservedTotal;
}

void RelmoLoginBudget::release(const QByteArray &prefix)
{
    const auto it = m_reserved.find(prefix);
    // A release without a matching reserve changes nothing, which keeps the total equal to the sum
    // over the prefixes.
    if (it == m_reserved.end())
        return;
    if (--it.value() <= 0)
        m_reserved.erase(it);
    --m_reservedTotal;
}

void RelmoLoginBudget::failed(const QByteArray &prefix, qint64 nowMs, bool reserved)
{
    // The place is given back before the failure is recorded, so one check never counts twice.
    if (reserved)
        release(prefix);
    expire(nowMs);
    m_failures.push_back({nowMs, prefix});
    ++m_prefixFailures[prefix];
}

int RelmoLoginBudget::failures(qint64 nowMs)
{
    expire(nowMs);
    return int(m_failures.size());
}

int RelmoLoginBudget::failures(const QByteArray &prefix, qint64 nowMs)
{
    expire(nowMs);
    return m_prefixFailures.value(prefix);
}

QList<RelmoLoginBackoff::Saved> RelmoLoginBackoff::saved(qint64 nowMs) const
{
    QList<Saved> out;
    for (auto it = m_clients.constBegin(); it != m_clients.constEnd(); ++it)
        if (it->failures > 0 && (nowMs - it->lastFailureMs <= m_policy.forgetMs || it->lockedUntilMs > nowMs))
            out.append({it.key(), it->failures, it->lastFailureMs, it->lockedUntilMs, it->noFreeFailures});
    return out;
}

void RelmoLoginBackoff::restore(const Saved &saved)
{
    // A full table still takes updates of clients it knows, but nobody is evicted for a restored
    // one.
    if (saved.client.isEmpty() || saved.failures <= 0 ||
        (!m_clients.contains(saved.client) && m_clients.size() >= m_policy.maxClients))
        return;
    Client &c = m_clients[saved.client];
    // Merged by maximum, so restoring over a live entry cannot lower a count or shorten a lock.
    c.failures = qMax(c.failures, saved.failures);
    c.lastFailureMs = qMax(c.lastFailureMs, saved.lastFailureMs);
    // A saved lock reaches at most maxLockMs past its last failure: with a failure at 10000 and a
    // saved end of 500000, the default policy gives 70000.
    c.lockedUntilMs = qMax(c.lockedUntilMs, qMin(saved.lockedUntilMs, saved.lastFailureMs + m_policy.maxLockMs));
    c.noFreeFailures = c.noFreeFailures || saved.noFreeFailures;
}

QList<QPair<qint64, QByteArray>> RelmoLoginBudget::saved(qint64 nowMs, bool withReserved)
{
    expire(nowMs);
    QList<QPair<qint64, QByteArray>> out;
    for (const Failure &f : m_failures)
        out.append({f.atMs, f.prefix});
    // Reservations come last with the newest time, so the result stays oldest first.
    if (withReserved)
        for (auto it = m_reserved.constBegin(); it != m_reserved.constEnd(); ++it)
            for (int i = 0; i < it.value(); ++i)
                out.append({nowMs, it.key()});
    return out;
}

void RelmoLoginBudget::restore(qint64 atMs, const QByteArray &prefix)
{
    // Bounded: a file cannot make the table grow beyond what running fills.
    if (int(m_failures.size()) >= 2 * m_policy.perHour)
        return;
    // Kept in time order, as the window expects.
    auto at = m_failures.end();
    // Searched from the back, so entries restored oldest first go straight to the end. Out of
    // order, expire would stop too early and leave old failures counted.
    while (at != m_failures.begin() && std::prev(at)->atMs > atMs)
        --at;
    m_failures.insert(at, {atMs, prefix});
    ++m_prefixFailures[prefix];
}
