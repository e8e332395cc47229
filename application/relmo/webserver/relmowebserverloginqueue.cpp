/*
 * Holds waiting checks in two linked structures: m_clients keeps each client's jobs, lane and
 * prefix, while m_turn keeps, for each lane, the order in which prefixes and their clients are
 * served. Between calls a client stands in both or in neither, and m_size equals the number of
 * jobs held in m_clients. push chooses a lane, makes room if needed and enters the client in its
 * turn; pop takes checks out by turn, while takeClient, expire and remove withdraw them out of
 * turn. The memory of sign-ins and the per-second windows outlive the jobs and only steer the lane
 * chosen for a client that is not waiting yet.
 */
#include "relmowebserverloginqueue.h"

QByteArray RelmoLoginQueue::prefixKey(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4)
        return QByteArray("4:") + QByteArray::number(v4 >> 8);
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        const Q_IPV6ADDR v6 = address.toIPv6Address();
        return QByteArray("6:") + QByteArray(reinterpret_cast<const char *>(v6.c), 6).toHex();
    }
    return QByteArray("other");
}

QString RelmoLoginQueue::prefixName(const QHostAddress &address)
{
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    if (isV4)
        return QHostAddress(v4 & 0xffffff00u).toString() + QStringLiteral("/24");
    if (address.protocol() == QAbstractSocket::IPv6Protocol) {
        Q_IPV6ADDR v6 = address.toIPv6Address();
        // Bytes 0 to 5 are the 48 bits kept; clearing the rest gives the same text for every
        // address of the prefix.
        for (int i = 6; i < 16; ++i)
            v6.c[i] = 0;
        return QHostAddress(v6).toString() + QStringLiteral("/48");
    }
    return QStringLiteral("of this address");
}

// The order of the tests matters: a client that is failing now goes to the last lane even if it
// signed in recently. Only a client that passes both tests touches its prefix's window.
RelmoLoginQueue::Lane RelmoLoginQueue::decideLane(const QByteArray &client, const QByteArray &prefix, qint64 nowMs,
                                                  const FailingTest &failing, bool *takesShare)
{
    *takesShare = false;
    if (failing && failing(client))
        return Lane::Failing;
    if (recentlySignedIn(client, nowMs))
        return Lane::SignedIn;
    // Windows are swept only once there are more than 4096, and only those a second old or older
    // go, as a younger one still counts against its prefix.
    if (m_newByPrefix.size() > 4096) {
        for (auto it = m_newByPrefix.begin(); it != m_newByPrefix.end();)
            it = nowMs - it->startMs >= 1000 ? m_newByPrefix.erase(it) : std::next(it);
    }
    Window &window = m_newByPrefix[prefix];
    // A window just made has startMs 0, so the test for no clients starts it properly even when
    // the clock itself is below 1000.
    if (nowMs - window.startMs >= 1000 || window.clients.isEmpty()) {
        window.startMs = nowMs;
        window.clients.clear();
    }
    // A client already counted in this second keeps the second lane without using another share.
    if (window.clients.contains(client))
        return Lane::New;
    if (window.clients.size() >= m_limits.newPerPrefixPerSecond)
        return Lane::Failing;
    *takesShare = true;  // spent by push once the check is queued
    return Lane::New;
}

// Searches from the last lane up to the one just below `lane`, so a check never displaces one of
// its own lane or a higher one; for Failing the loop does not run at all. On a tie the client
// found first in turn order loses its newest check.
bool RelmoLoginQueue::makeRoom(Lane lane, quint64 *dropped)
{
    for (int l = kLanes - 1; l > int(lane); --l) {
        QByteArray who;
        int most = 0;
        for (const QByteArray &prefix : qAsConst(m_turn[l].prefixes)) {
            for (const QByteArray &client : m_turn[l].clients.value(prefix)) {
                const int count = m_clients.value(client).jobs.size();
                if (count > most) {
                    who = client;
                    most = count;
                }
            }
        }
        if (most == 0)
            continue;
        Client &c = m_clients[who];
        *dropped = c.jobs.takeLast().id;
        // The dropped job is counted off here, so forget finds an empty list and subtracts nothing
        // more.
        --m_size;
        if (c.jobs.isEmpty())
            forget(who);
        return true;
    }
    return false;
}

RelmoLoginQueue::Admit RelmoLoginQueue::push(const QByteArray &client, const QByteArray &prefix, quint64 id,
                                             qint64 nowMs, const FailingTest &failing, quint64 *dropped)
{
    // The client's own limit is tested first, so a client at its limit can neither displace
    // another's check nor use up a share.
    const auto known = m_clients.constFind(client);
    const bool waitingAlready = known != m_clients.constEnd();
    if (waitingAlready && known->jobs.size() >= m_limits.perClient)
        return Admit::ClientFull;
    // A client keeps the lane it waits in until its last check is out.
    bool takesShare = false;
    const Lane lane = waitingAlready ? known->lane : decideLane(client, prefix, nowMs, failing, &takesShare);
    // A check refused here spends none of its prefix's share of the second
    // lane: refused guesses must not push an operator's first login behind
    // the failing ones.
    if (m_size >= m_limits.total && !makeRoom(lane, dropped))
        return Admit::Full;
    if (takesShare)
        m_newByPrefix[prefix].clients.insert(client);
    // The entry is taken only after makeRoom, which may erase other clients from m_clients.
    Client &c = m_clients[client];
    // Only the first waiting check sets the lane and enters the turn; later ones are just
    // appended, so a client stands in its turn once however many checks it has.
    if (c.jobs.isEmpty()) {
        c.lane = lane;
        c.prefix = prefix;
        enterTurn(client, c);
    }
    c.jobs.append(Job{id, nowMs});
    ++m_size;
    return Admit::Queued;
}

void RelmoLoginQueue::enterTurn(const QByteArray &client, const Client &c)
{
    Turn &turn = m_turn[int(c.lane)];
    QList<QByteArray> &clients = turn.clients[c.prefix];
    // A prefix joins the turn with its first client only, which keeps it listed once and gives it
    // one place however many clients it has.
    if (clients.isEmpty())
        turn.prefixes.append(c.prefix);
    clients.append(client);
}

// With prefix P holding clients a (two checks) and b (one), and prefix Q holding c (one), the
// order served is a, c, b, a.
bool RelmoLoginQueue::pop(quint64 *id, QByteArray *client)
{
    for (Turn &turn : m_turn) {
        if (turn.prefixes.isEmpty())
            continue;
        // The next prefix in turn, and its next client; both go to the end
        // of their turns while they hold more.
        const QByteArray prefix = turn.prefixes.takeFirst();
        QList<QByteArray> &clients = turn.clients[prefix];
        const QByteArray who = clients.takeFirst();
        Client &c = m_clients[who];
        *id = c.jobs.takeFirst().id;
        --m_size;
        // The client was already taken off its turn above, so erasing the m_clients entry is
        // enough and forget is not needed.
        if (c.jobs.isEmpty())
            m_clients.remove(who);
        else
            clients.append(who);
        if (clients.isEmpty())
            turn.clients.remove(prefix);
        else
            turn.prefixes.append(prefix);
        if (client)
            *client = who;
        return true;
    }
    return false;
}

// Takes a client out of its turn and out of m_clients together, and drops the prefix when this was
// its last client, since pop expects every listed prefix to have one.
void RelmoLoginQueue::forget(const QByteArray &client)
{
    const auto it = m_clients.find(client);
    if (it == m_clients.end())
        return;
    Turn &turn = m_turn[int(it->lane)];
    auto clients = turn.clients.find(it->prefix);
    if (clients != turn.clients.end()) {
        clients->removeOne(client);
        if (clients->isEmpty()) {
            turn.clients.erase(clients);
            turn.prefixes.removeOne(it->prefix);
        }
    }
    // Counts off only the jobs still held; callers that took jobs out themselves have already
    // lowered m_size for those.
    m_size -= it->jobs.size();
    m_clients.erase(it);
}

QList<quint64> RelmoLoginQueue::takeClient(const QByteArray &client)
{
    // The ids are collected before forget erases the jobs; an unknown client gives an empty list.
    QList<quint64> ids;
    for (const Job &job : m_clients.value(client).jobs)
        ids.append(job.id);
    forget(client);
    return ids;
}

QList<quint64> RelmoLoginQueue::expire(qint64 nowMs, qint64 maxWaitMs)
{
    QList<quint64> ids;
    QList<QByteArray> emptied;
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        QList<Job> &jobs = it->jobs;
        // Jobs are in order of arrival, so the loop can stop at the first that is young enough.
        // With a limit of 10000 at time 12000, a job from 1000 goes and one from 5000 stays.
        while (!jobs.isEmpty() && nowMs - jobs.first().sinceMs >= maxWaitMs) {
            ids.append(jobs.takeFirst().id);
            --m_size;
        }
        if (jobs.isEmpty())
            emptied.append(it.key());
    }
    // Emptied clients are forgotten after the loop, because forget erases from the hash being
    // walked.
    for (const QByteArray &who : emptied)
        forget(who);
    return ids;
}

bool RelmoLoginQueue::remove(quint64 id)
{
    for (auto it = m_clients.begin(); it != m_clients.end(); ++it) {
        QList<Job> &jobs = it->jobs;
        for (int i = 0; i < jobs.size(); ++i) {
            if (jobs.at(i).id != id)
                continue;
            jobs.removeAt(i);
            --m_size;
            // forget invalidates the iterator, so the search must end here.
            if (jobs.isEmpty())
                forget(it.key());
            return true;
        }
    }
    return false;
}

void RelmoLoginQueue::signedIn(const QByteArray &client, qint64 nowMs)
{
    // A client already remembered only gets a new time and evicts nobody. For a new one, expired
    // entries go first, and the oldest sign-in only if that freed no place.
    if (!m_signedIn.contains(client) && m_signedIn.size() >= m_limits.signedInEntries) {
        for (auto it = m_signedIn.begin(); it != m_signedIn.end();)
            it = nowMs - it.value() >= m_limits.signedInMemoryMs ? m_signedIn.erase(it) : std::next(it);
        if (m_signedIn.size() >= m_limits.signedInEntries) {
            auto oldest = m_signedIn.begin();
            for (auto it = m_signedIn.begin(); it != m_signedIn.end(); ++it)
                if (it.value() < oldest.value())
                    oldest = it;
            m_signedIn.erase(oldest);
        }
    }
    m_signedIn.insert(client, nowMs);
}

QByteArray RelmoLoginQueue::signedInText(qint64 nowMs, qint64 wallMs) const
{
    QByteArray text;
    // Stores the sign-in by its age, which holds on both clocks: signed in at 2000, now 5000, wall
    // clock 1000000 gives 997000.
    for (auto it = m_signedIn.constBegin(); it != m_signedIn.constEnd(); ++it)
        if (nowMs - it.value() < m_limits.signedInMemoryMs)
            text += it.key() + ' ' + QByteArray::number(wallMs - (nowMs - it.value())) + '\n';
    return text;
}

int RelmoLoginQueue::loadSignedIn(const QByteArray &text, qint64 nowMs, qint64 wallMs)
{
    int leftOut = 0;
    // The times a sign-in of the last day can have, found before any
    // arithmetic on the file's number: an extreme one (-2^63) must not wrap
    // into the day.
    const qint64 earliest = wallMs - m_limits.signedInMemoryMs;  // not taken
    for (const QByteArray &line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        if (m_signedIn.size() >= m_limits.signedInEntries)
            break;
        ++leftOut;  // until it is taken
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() != 2 || parts.at(0).isEmpty() || parts.at(0).size() > 64)
            continue;
        bool ok = false;
        const qint64 at = parts.at(1).toLongLong(&ok);
        // A sign-in exactly as old as the memory is refused, matching the strict comparison in
        // recentlySignedIn.
        if (!ok || at > wallMs || at <= earliest)
            continue;
        // A key is what the service itself makes of an address: an IPv4
        // or IPv6 address, or an IPv6 /64.
        QByteArray address = parts.at(0);
        if (address.endsWith("/64"))
            address.chop(3);
        const QHostAddress parsed(QString::fromLatin1(address));
        // The address must read back exactly as written, so another spelling such as "2001:DB8::1"
        // is left out; it would never match a key.
        if (parsed.isNull() || parsed.toString().toLatin1() != address)
            continue;
        // May be negative when this queue's clock has run for less than the sign-in's age; the
        // difference to nowMs is still right.
        const qint64 since = nowMs - (wallMs - at);
        const auto known = m_signedIn.constFind(parts.at(0));
        // For a client listed twice, or already known, the later sign-in wins.
        if (known == m_signedIn.constEnd() || known.value() < since)
            m_signedIn.insert(parts.at(0), since);
        --leftOut;
    }
    return leftOut;
}

bool RelmoLoginQueue::recentlySignedIn(const QByteArray &client, qint64 nowMs) const
{
    const auto it = m_signedIn.constFind(client);
    return it != m_signedIn.constEnd() && nowMs - it.value() < m_limits.signedInMemoryMs;
}

RelmoLoginQueue::Lane RelmoLoginQueue::laneOf(const QByteArray &client) const
{
    const auto it = m_clients.constFind(client);
    return it == m_clients.constEnd() ? Lane::Failing : it->lane;
}
