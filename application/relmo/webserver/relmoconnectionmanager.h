// Who gets a place among the web server's connections, and which connection
// closes to make room. Pure bookkeeping, no sockets: the server tells it of
// every connection it accepts, of every request head that arrives and of
// every connection that ends, and does what it decides.
//
// Connections are ranked by what they have done, not by the history of
// their address:
// - A connection that has not sent its whole request head yet holds a place
//   without being served; it may be closed for any newcomer. At the
//   per-address cap the newcomer's own address gives up its oldest such
//   connection; at the total cap the address holding the most connections
//   gives up its oldest one.
// - A connection whose head has arrived is being served: it is never closed
//   for a newcomer, but for one case below.
// - A newcomer whose credential has proven itself cheaply (a remembered
//   password or the API key, seen in its head) or whose address signed in
//   within the last minute is admitted whatever its address holds: it
//   closes the oldest unproven connection (no whole head yet, or waiting
//   for its password check) of its own address first, then of the address
//   holding the most. Its address's unproven connections stay bounded by
//   the per-address cap all the same; proven ones do not count against it.
// - A newcomer closes at most one connection; when none can make room it is
//   refused (the server answers 503).
// - The last `reservedForTrusted` places are for those proven newcomers, but
//   for the API key's: it proves a request, not who sends it, and whoever
//   holds it must not take the places an operator signs in to.
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

class RelmoConnectionManager {
public:
    // How the login knows a client address (Trusted: signed in within the
    // last minute), or for a newcomer whose request head carries a
    // credential that proved itself: Proven (a remembered password) or
    // ProvenByKey (the API key). A failed login changes nothing of a
    // connection's rank.
    enum class Standing { Trusted, Unknown, Failed, Proven, ProvenByKey };

    struct Limits {
        int maxConnections = 256;
        int maxPerAddress = 16;
        int reservedForTrusted = 16;  // of maxConnections
    };

    struct Decision {
        bool admitted = false;
        quint64 close = 0;  // the connection to close for the newcomer, 0 for none
    };

    // Tells of a connection still in its head phase whose bytes are already
    // here, unread: it is about to be served and is not closed.
    using UnreadTest = std::function<bool(quint64 id)>;

    void setLimits(const Limits &limits) { m_limits = limits; }
    const Limits &limits() const { return m_limits; }

    // A newcomer `id` (unique, growing with the order of arrival) from the
    // address key `key`, at `nowMs` (any steady clock). When admitted it
    // holds a place in its head phase; the connection named by `close` has
    // then already left the table.
    // `talks`: bytes of the newcomer's request are here already (a client
    // sends its request as it connects; a silent flood does not).
    Decision admit(quint64 id, const QString &key, Standing standing, qint64 nowMs, bool talks = false,
                   const UnreadTest &unread = {});

    // At the total cap, for a newcomer that has sent nothing yet, a
    // connection of an address that holds no more than one connection more
    // than the newcomer's is closed only once it is this old: silent
    // addresses of like size cannot cut each other's connections in turn as
    // fast as they reconnect (each place turns over once a second at most),
    // while a larger address, the newcomer's own address, and any silent
    // connection for a newcomer that talks, always give way.
    static constexpr qint64 kSettleMs = 1000;
    // The request head of `id` is whole: it is served from now on.
    void headArrived(quint64 id);
    // `id` waits for its password check (true) or no longer (false): while
    // it waits a proven newcomer may close it.
    void setChecking(quint64 id, bool checking);
    // The request of `id` carries a credential that passed: it no longer
    // counts among its address's unproven connections.
    void setProven(quint64 id);
    // `id` ended (any id; unknown ones are ignored).
    void remove(quint64 id);

    int open() const { return m_entries.size(); }
    int openOf(const QString &key) const { return m_byKey.value(key); }
    // Connections of `key` whose request has not proven a credential.
    int unprovenOf(const QString &key) const;
    // Connections that could make room for a newcomer now.
    int inHeadPhase() const;
    bool contains(quint64 id) const { return m_entries.contains(id); }
    bool isServed(quint64 id) const { return m_entries.value(id).phase != Phase::Head; }
    bool isChecking(quint64 id) const { return m_entries.value(id).phase == Phase::Checking; }

    // The key under which the connections of one client are counted: an
    // IPv4 address; an IPv6 address's /64 when it is remote (one host
    // usually holds a whole /64), but the full address for link-local
    // clients and for the prefixes the server itself is on, where the /64
    // is the whole segment. `onLink` holds the server's own IPv6 networks
    // (address and prefix length).
    static QString addressKey(const QHostAddress &address, const QList<QPair<QHostAddress, int>> &onLink = {});
    // addressKey with this host's own IPv6 networks (looked up again at
    // most once a minute): the one key of a client, for its connections,
    // its failed logins, its login lane and its signed-in standing alike.
    static QString clientKey(const QHostAddress &address);

private:
    enum class Phase {
        Head,      // its request head is not whole yet
        Checking,  // waits for its password check
        Served,
    };
    struct Entry {
        QString key;
        bool trusted = false;  // admitted as proven: may use the reserved places
        bool proven = false;   // its request's credential passed
        Phase phase = Phase::Head;
        qint64 since = 0;
    };
    bool fits(bool trusted, int open, int untrusted) const;
    void insert(quint64 id, const QString &key, bool trusted, qint64 nowMs);
    // Admits `id` in the place of `victim` (0: none).
    Decision take(quint64 id, const QString &key, bool trusted, qint64 nowMs, quint64 victim);
    Decision admitProven(quint64 id, const QString &key, bool credentialProven, bool reserved, qint64 nowMs,
                         const UnreadTest &unread);

    Limits m_limits;
    QHash<quint64, Entry> m_entries;
    QHash<QString, int> m_byKey;
    int m_untrusted = 0;
};
