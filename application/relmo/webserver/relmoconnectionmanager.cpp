/*
 * Decides from a table in memory whether a new connection gets a place and which older one has to
 * leave for it. admit() hands newcomers of good standing to admitProven() and judges the others
 * itself; both pick at most one victim and either end in take(), which swaps the entries, or
 * return a refusal that leaves the table untouched. headArrived(), setChecking() and setProven()
 * then move an entry through its phases, which settle whether a later newcomer may displace it.
 * m_byKey and m_untrusted are running totals over m_entries, so entries must come and go through
 * insert() and remove() alone. The table has no lock of its own.
 */
#include "relmoconnectionmanager.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkAddressEntry>
#include <QNetworkInterface>
#include <QtGlobal>

bool RelmoConnectionManager::fits(bool trusted, int open, int untrusted) const
{
    const int max = qMax(1, m_limits.maxConnections);
    // With 256 places and 16 reserved, untrusted entries stop at 240: at open 245 and untrusted
    // 240 a trusted newcomer fits and an untrusted one does not. The outer qMax leaves one
    // untrusted place even when the reservation exceeds the total.
    const int untrustedCap = qMax(1, max - qMax(0, m_limits.reservedForTrusted));
    return open < max && (trusted || untrusted < untrustedCap);
}

void RelmoConnectionManager::insert(quint64 id, const QString &key, bool trusted, qint64 nowMs)
{
    Entry entry;
    entry.key = key;
    entry.trusted = trusted;
    entry.since = nowMs;
    // The id must be new: a repeated one would replace the entry here but still raise the totals a
    // second time.
    m_entries.insert(id, entry);
    ++m_byKey[key];
    if (!trusted)
        ++m_untrusted;
}

RelmoConnectionManager::Decision RelmoConnectionManager::take(quint64 id, const QString &key, bool trusted,
                                                              qint64 nowMs, quint64 victim)
{
    // 0 stands for no victim, so ids have to start at 1.
    if (victim != 0)
        remove(victim);
    insert(id, key, trusted, nowMs);
    Decision decision;
    decision.admitted = true;
    decision.close = victim;
    return decision;
}

void RelmoConnectionManager::remove(quint64 id)
{
    const auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    const auto count = m_byKey.find(it->key);
    // A key leaves the hash with its last connection, so m_byKey does not grow with every address
    // ever seen.
    if (count != m_byKey.end() && --count.value() <= 0)
        m_byKey.erase(count);
    if (!it->trusted)
        --m_untrusted;
    // Erased last, because the totals above still read the key and the trusted flag through this
    // iterator.
    m_entries.erase(it);
}

void RelmoConnectionManager::headArrived(quint64 id)
{
    const auto it = m_entries.find(id);
    if (it != m_entries.end() && it->phase == Phase::Head)
        it->phase = Phase::Served;
}

void RelmoConnectionManager::setChecking(quint64 id, bool checking)
{
    const auto it = m_entries.find(id);
    // Ignored until headArrived() has been called, so the head must be reported before the
    // password check.
    if (it == m_entries.end() || it->phase == Phase::Head)
        return;
    // A proven entry never returns to Checking, so it stays out of reach of newcomers.
    it->phase = checking && !it->proven ? Phase::Checking : Phase::Served;
}

void RelmoConnectionManager::setProven(quint64 id)
{
    const auto it = m_entries.find(id);
    if (it == m_entries.end())
        return;
    // The trusted flag keeps its value from admission, so an untrusted entry goes on using up the
    // untrusted share after it has proven itself.
    it->proven = true;
    it->phase = Phase::Served;
}

int RelmoConnectionManager::inHeadPhase() const
{
    int count = 0;
    for (const Entry &entry : m_entries)
        count += entry.phase == Phase::Head;
    return count;
}

int RelmoConnectionManager::unprovenOf(const QString &key) const
{
    int count = 0;
    for (const Entry &entry : m_entries)
        count += entry.key == key && !entry.proven;
    return count;
}

RelmoConnectionManager::Decision RelmoConnectionManager::admitProven(quint64 id, const QString &key,
                                                                     bool credentialProven, bool reserved,
                                                                     qint64 nowMs, const UnreadTest &unread)
{
    Decision decision;
    // Unproven connections a proven newcomer may close: those without a
    // whole head (unless their bytes are here, about to be read), and those
    // waiting for a password check.
    auto closable = [&](quint64 candidate, const Entry &entry) {
        if (entry.proven)
            return false;
        if (entry.phase == Phase::Checking)
            return true;
        return entry.phase == Phase::Head && !(unread && unread(candidate));
    };
    // On a full server only a victim whose place the newcomer may take.
    const int open = m_entries.size();
    // For an API key newcomer (reserved false) this is already true when the untrusted share is
    // used up, even with reserved places open.
    const bool full = !fits(reserved, open, m_untrusted);
    auto usable = [&](quint64 candidate, const Entry &entry) {
        // With the untrusted share at 240 of 240, closing a trusted entry would leave it at 240
        // and gain an API key newcomer nothing; closing an untrusted one brings it to 239.
        return closable(candidate, entry) && (!full || fits(reserved, open - 1, m_untrusted - !entry.trusted));
    };
    auto oldestOf = [&](const QString &of) {
        quint64 oldest = 0;
        // The hash has no order, so the smallest id is searched for; ids grow with arrival, which
        // makes it the oldest.
        for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it)
            if (it->key == of && usable(it.key(), it.value()) && (oldest == 0 || it.key() < oldest))
                oldest = it.key();
        return oldest;
    };
    quint64 victim = 0;
    const int cap = qMax(1, m_limits.maxPerAddress);
    if (unprovenOf(key) >= cap) {
        // The newcomer is unproven itself until its request is read: its
        // address's unproven connections stay within the cap.
        victim = oldestOf(key);
        // Only a newcomer admitted on its address's standing is refused here; one with a proven
        // credential goes on without a victim and may exceed the cap.
        if (victim == 0 && !credentialProven)
            return decision;
    }
    if (victim == 0 && full) {
        victim = oldestOf(key);
        if (victim == 0) {
            // The address that holds the most unproven connections gives
            // up its oldest one.
            QHash<QString, int> unproven;
            for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it)
                if (usable(it.key(), it.value()))
                    ++unproven[it->key];
            int most = 0;
            QString mostKey;
            // Equal counts go to the smaller key, so the choice does not depend on hash order.
            for (auto it = unproven.constBegin(); it != unproven.constEnd(); ++it)
                if (it.value() > most || (it.value() == most && it.key() < mostKey)) {
                    most = it.value();
                    mostKey = it.key();
                }
            if (most > 0)
                victim = oldestOf(mostKey);
        }
        if (victim == 0)
            return decision;
    }
    return take(id, key, reserved, nowMs, victim);
}

RelmoConnectionManager::Decision RelmoConnectionManager::admit(quint64 id, const QString &key, Standing standing,
                                                               qint64 nowMs, bool talks, const UnreadTest &unread)
{
    // Trusted passes no credential but may use reserved places, Proven has both, and ProvenByKey
    // has a credential but no reserved place.
    if (standing == Standing::Trusted || standing == Standing::Proven || standing == Standing::ProvenByKey)
        return admitProven(id, key, standing != Standing::Trusted, standing != Standing::ProvenByKey, nowMs, unread);
    Decision decision;
    const bool trusted = false;
    const int open = m_entries.size();
    // Whether closing `victim` makes room for the newcomer.
    auto roomWithout = [&](const Entry &victim) { return fits(trusted, open - 1, m_untrusted - !victim.trusted); };
    auto closable = [&](quint64 candidate, const Entry &entry) {
        return entry.phase == Phase::Head && !(unread && unread(candidate));
    };

    quint64 victim = 0;
    // This counts every connection of the address, served and proven ones too, unlike the cap in
    // admitProven().
    if (m_byKey.value(key) >= qMax(1, m_limits.maxPerAddress)) {
        // The address is at its cap: its own oldest connection without a
        // whole head makes room, whatever holds the rest of the server.
        for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it)
            if (it->key == key && closable(it.key(), it.value()) && (victim == 0 || it.key() < victim))
                victim = it.key();
        // Giving up a trusted entry does not help when the untrusted share is full, and no other
        // address is tried then.
        if (victim == 0 || !roomWithout(m_entries.value(victim)))
            return decision;
    } else if (!fits(trusted, open, m_untrusted)) {
        // The server is full: of the connections without a whole head, one
        // of the address that holds the most, its oldest.
        int victimCount = -1;
        const int newcomerCount = m_byKey.value(key);
        for (auto it = m_entries.constBegin(); it != m_entries.constEnd(); ++it) {
            if (!closable(it.key(), it.value()) || !roomWithout(it.value()))
                continue;
            const int count = m_byKey.value(it->key);
            // For a silent newcomer holding 0 connections, an address with 1 is spared during its
            // first 1000 ms, while one with 2 can lose a connection at once.
            if (!talks && it->key != key && count <= newcomerCount + 1 && nowMs - it->since < kSettleMs)
                continue;
            if (count > victimCount || (count == victimCount && it.key() < victim)) {
                victim = it.key();
                victimCount = count;
            }
        }
        if (victim == 0)
            return decision;
    }
    return take(id, key, trusted, nowMs, victim);
}

QString RelmoConnectionManager::addressKey(const QHostAddress &address, const QList<QPair<QHostAddress, int>> &onLink)
{
    bool v4 = false;
    const quint32 ipv4 = address.toIPv4Address(&v4);
    // An IPv4 address in its IPv6-mapped form converts as well, so a client has one key on either
    // kind of socket.
    if (v4)
        return QHostAddress(ipv4).toString();
    // Link-local clients all share fe80::/64, and on the server's own
    // segment every host of the LAN shares the /64: there one host is one
    // address.
    if (address.isLinkLocal())
        return address.toString();
    for (const auto &net : onLink)
        if (net.first.protocol() == QAbstractSocket::IPv6Protocol && address.isInSubnet(net.first, net.second))
            return address.toString();
    // Elsewhere one IPv6 host usually holds a whole /64.
    Q_IPV6ADDR bytes = address.toIPv6Address();
    // Bytes 8 to 15 are the host half; clearing them gives all hosts of one /64 the same key.
    for (int i = 8; i < 16; ++i)
        bytes[i] = 0;
    return QHostAddress(bytes).toString() + QStringLiteral("/64");
}

namespace {
// This host's IPv6 networks, looked up again at most once a minute.
QList<QPair<QHostAddress, int>> onLinkNetworks()
{
    static QMutex lock;
    static QList<QPair<QHostAddress, int>> networks;
    static QElapsedTimer age;
    QMutexLocker locked(&lock);
    // The timer is invalid until its first start, so the first call always does the lookup; an
    // empty result is kept for the minute too.
    if (age.isValid() && age.elapsed() < 60000)
        return networks;
    age.start();
    networks.clear();
    for (const QNetworkInterface &interface : QNetworkInterface::allInterfaces())
        for (const QNetworkAddressEntry &entry : interface.addressEntries())
            if (entry.ip().protocol() == QAbstractSocket::IPv6Protocol && !entry.ip().isLinkLocal() &&
                !entry.ip().isLoopback() && entry.prefixLength() >= 32)
                networks.append({entry.ip(), entry.prefixLength()});
    return networks;
}
}  // namespace

QString RelmoConnectionManager::clientKey(const QHostAddress &address)
{
    bool v4 = false;
    address.toIPv4Address(&v4);
    // IPv4 and link-local addresses get their key before addressKey() reads the network list, so
    // the lock and the lookup are spared.
    if (v4 || address.isLinkLocal() || address.isLoopback() || address.protocol() != QAbstractSocket::IPv6Protocol)
        return addressKey(address);
    return addressKey(address, onLinkNetworks());
}
