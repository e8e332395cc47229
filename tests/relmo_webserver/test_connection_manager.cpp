// The web server's places (RelmoConnectionManager) against attack shapes,
// without sockets: a table of N addresses x M connections that send
// nothing, trickle their head, wait for their password check, reconnect
// from a fresh address each time, renew their connection every 0.4 s, or
// hold the API key and trickle a body; and an operator who is signed in,
// signs in for the first time (at once, or a moment after connecting) or
// has just mistyped the password, at an address of its own, on the
// attacker's address (NAT) or its IPv6 /64. Each row runs step by step (a
// step stands for 100 ms) with what the server does around the table:
// heads arrive a step after the connection (a newcomer refused before it
// spoke is held and tried again then), silent ones end at
// the head deadline, the login's checks run two a step and wait at most a
// bounded time (the login's own bounds, taken from it), an address's first
// failed check answers its other waiting ones at once, every closed
// attacker connection comes back the next step. Attackers are never locked
// out by the back-off here: a stronger attacker than the server allows.
// The operator is adversarially placed: first among the newcomers of its
// step, so that every attacker arriving in the same step may still close it
// before its head is read. Each row asserts that the operator gets a place
// and keeps it until its head is in, within a bound of steps.
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>

#include "relmoconnectionmanager.h"
#include "relmohttpserver.h"
#include "relmowebserverauth.h"
#include "relmowebserverloginqueue.h"

namespace {

using Standing = RelmoConnectionManager::Standing;

enum class Kind {
    Silent,     // connects, sends nothing
    Trickling,  // its head a byte every 2 s
    Waiting,    // its whole head at once, then waits for its password check
    Fresh,      // sends nothing, and comes back from a new address each time
    Renewing,   // sends nothing, and closes and reopens its connection every 0.4 s
    KeyedTrickler,  // its head with the API key at once, then its body a byte at a time
};
// FirstLoginLate: sends its request a moment after it connects (a
// preconnected browser socket, a slow client).
enum class Operator { SignedIn, FirstLogin, AfterTypo, FirstLoginLate };
enum class Where { OwnAddress, AttackersAddress, AttackersSlash64, LinkLocalNeighbour, OnLinkNeighbour };

struct Row {
    const char *name;
    int addresses;
    int perAddress;
    Kind kind;
    Operator op;
    Where where;
    int boundSteps;  // the operator has its head in within this many steps of its first try
    qint64 descriptorLimit = 0;  // the server's limits fitted to this many open files (0: the defaults)
};

// What the server around the table does, in steps of 100 ms.
constexpr int kHeadDeadlineSteps = 50;   // RelmoHttpLimits::headDeadlineMs
constexpr int kLoginWaitSteps = int(RelmoWebServerAuth::kCheckWaitMs / 100);  // then a waiting check is answered 429 "busy"
constexpr int kChecksPerStep = 2;        // the hash costs about 40 ms
constexpr int kOperatorEverySteps = 5;   // the operator's client tries twice a second
constexpr int kAttackSteps = 120;        // the attack runs this long before the operator's first try
constexpr int kTrickleEverySteps = 20;
constexpr int kRenewEverySteps = 4;
constexpr int kKeyedBodySteps = 100;     // a body below the upload floor is ended after its window (408)
constexpr int kInUseAtStart = 97;        // descriptors the service holds when its web server starts

const QList<QPair<QHostAddress, int>> kOnLink = {{QHostAddress("2001:db8:aaaa:1::1"), 64}};

QString key(const QHostAddress &address) { return RelmoConnectionManager::addressKey(address, kOnLink); }

struct Conn {
    quint64 id = 0;
    QHostAddress address;
    int source = 0;  // attacker number, -1 for the operator
    int since = 0;   // step it was admitted
    bool headIn = false;
    bool waiting = false;   // its check is queued
    bool answered = false;  // answered: closes now
    bool talks = true;      // its bytes are here (a late operator's come a step later)
};

class Simulation {
public:
    explicit Simulation(const Row &row) : m_row(row)
    {
        RelmoConnectionManager::Limits limits;  // the server's defaults
        if (row.descriptorLimit > 0) {
            const RelmoHttpLimits fitted =
                RelmoHttpLimits::fitDescriptors(RelmoHttpLimits(), row.descriptorLimit, kInUseAtStart);
            limits.maxConnections = fitted.maxConnections;
            limits.maxPerAddress = fitted.maxConnectionsPerAddress;
            limits.reservedForTrusted = fitted.reservedConnections;
        }
        m_places.setLimits(limits);
        for (int a = 0; a < row.addresses; ++a)
            for (int c = 0; c < row.perAddress; ++c)
                m_returning.append(a * row.perAddress + c);
    }

    QHostAddress attackerAddress(int source)
    {
        if (m_row.kind == Kind::Renewing || m_row.kind == Kind::KeyedTrickler) {
            const int a = source / m_row.perAddress;
            return QHostAddress(QStringLiteral("10.9.%1.%2").arg(a / 250).arg(a % 250 + 1));
        }
        if (m_row.kind == Kind::Fresh) {
            const int n = m_fresh++;
            return QHostAddress(QStringLiteral("10.%1.%2.%3").arg((n >> 16) & 255).arg((n >> 8) & 255).arg(n & 255));
        }
        const int a = source / m_row.perAddress;
        switch (m_row.where) {
        case Where::AttackersSlash64:
            return QHostAddress(QStringLiteral("2001:db8:%1::%2").arg(a + 1).arg(source % m_row.perAddress + 1, 0, 16));
        case Where::LinkLocalNeighbour:
            return QHostAddress(QStringLiteral("fe80::%1").arg(a + 0x100, 0, 16));
        case Where::OnLinkNeighbour:
            return QHostAddress(QStringLiteral("2001:db8:aaaa:1::%1").arg(a + 0x100, 0, 16));
        default:
            return QHostAddress(QStringLiteral("192.0.2.%1").arg(a + 1));
        }
    }
    QHostAddress operatorAddress() const
    {
        switch (m_row.where) {
        case Where::AttackersAddress:
            return QHostAddress("192.0.2.1");  // behind the same NAT as the first attacker
        case Where::AttackersSlash64:
            return QHostAddress("2001:db8:1::beef");
        case Where::LinkLocalNeighbour:
            return QHostAddress("fe80::beef");
        case Where::OnLinkNeighbour:
            return QHostAddress("2001:db8:aaaa:1::beef");
        default:
            return QHostAddress("198.51.100.7");
        }
    }

    // The login's standing of an address: trust is the address's, so an
    // attacker on a signed-in operator's address shares it.
    Standing standing(const QHostAddress &address) const
    {
        if (key(address) != key(operatorAddress()))
            // every attacker has failed logins; the key's holders have not
            return m_row.kind == Kind::KeyedTrickler ? Standing::Unknown : Standing::Failed;
        switch (m_row.op) {
        case Operator::SignedIn:
            return Standing::Trusted;
        case Operator::FirstLogin:
        case Operator::FirstLoginLate:
            return Standing::Unknown;
        case Operator::AfterTypo:
            return Standing::Failed;
        }
        return Standing::Unknown;
    }

    // A newcomer; `held` for one the server held for its head (it talks
    // now). A newcomer refused before it sent anything is held: the
    // operator's and a keyed client's are tried again in the next step,
    // the operator's head proving it when it is signed in.
    bool admit(Conn conn, bool held = false, quint64 heldId = 0)
    {
        conn.id = held ? heldId : ++m_nextId;
        conn.since = m_step;
        const bool late = conn.source < 0 && m_row.op == Operator::FirstLoginLate && !held;
        conn.talks = !late && (conn.source < 0 || held);
        const bool trickleByte = m_row.kind == Kind::Trickling;
        Standing standing = this->standing(conn.address);
        if (held && conn.source < 0 && m_row.op == Operator::SignedIn)
            standing = Standing::Proven;  // its head carries a remembered password
        else if (held && m_row.kind == Kind::KeyedTrickler)
            standing = Standing::ProvenByKey;
        const auto decision = m_places.admit(conn.id, key(conn.address), standing, qint64(m_step) * 100,
                                             conn.talks, [&](quint64 other) {
            // The operator's client sends its request as it connects: its
            // bytes wait in the kernel until the server reads them (the
            // server looks there). A trickling connection whose byte came
            // this step is unread for a moment.
            const Conn &c = m_conns[other];
            if (c.source < 0)
                return !c.headIn && c.talks;
            return trickleByte && (m_step - c.since) % kTrickleEverySteps == 0;
        });
        if (decision.close != 0) {
            const Conn closed = m_conns.take(decision.close);
            // Only a proven newcomer closes one waiting for its check.
            EXPECT_TRUE(!closed.headIn || (closed.waiting && standing != Standing::Unknown && standing != Standing::Failed))
                << "a connection being served was closed for a newcomer";
            if (closed.waiting) {
                const QByteArray client = key(closed.address).toUtf8();
                --m_queued[client];
                --m_queuedTotal;
            }
            if (closed.source < 0)
                ++m_operatorCut;
            else
                m_returningNext.append(closed.source);
        }
        if (!decision.admitted) {
            const bool holds = !conn.talks && !held;
            if (holds && (conn.source < 0 || m_row.kind == Kind::KeyedTrickler))
                m_held.append(qMakePair(conn, conn.id));
            else if (conn.source >= 0)
                m_returningNext.append(conn.source);
            return false;
        }
        m_conns.insert(conn.id, conn);
        return true;
    }

    // One step; true once the operator's head is in.
    bool step(bool operatorTries)
    {
        ++m_step;
        // Heads of the connections admitted before this step.
        for (Conn &conn : m_conns) {
            const bool sendsHead =
                conn.source < 0 || m_row.kind == Kind::Waiting || m_row.kind == Kind::KeyedTrickler;
            if (!conn.headIn && sendsHead && conn.since < m_step) {
                conn.headIn = true;
                conn.talks = true;
                m_places.headArrived(conn.id);
                if (conn.source < 0) {
                    m_operatorIn = true;
                    if (m_row.op == Operator::SignedIn)
                        m_places.setProven(conn.id);  // its remembered password passes
                } else if (m_row.kind == Kind::KeyedTrickler) {
                    m_places.setProven(conn.id);  // the API key
                } else {
                    // The login queue: a few checks per client and some in
                    // all wait; the others are answered at once.
                    const QByteArray client = key(conn.address).toUtf8();
                    if (m_queued.value(client) < kPerClient && m_queuedTotal < kQueueTotal) {
                        conn.waiting = true;
                        m_places.setChecking(conn.id, true);
                        ++m_queued[client];
                        ++m_queuedTotal;
                    } else {
                        conn.answered = true;
                    }
                }
            }
        }
        // Ends: the head deadline, checks done or waited out, answers given.
        QList<quint64> ids = m_conns.keys();
        std::sort(ids.begin(), ids.end());
        int checks = kChecksPerStep;
        QSet<QByteArray> failedNow;  // clients whose check failed this step
        for (const quint64 id : ids) {
            Conn &conn = m_conns[id];
            if (conn.source < 0)
                continue;
            bool ends = conn.answered;
            if (!conn.headIn && m_step - conn.since >= kHeadDeadlineSteps)
                ends = true;
            if (m_row.kind == Kind::Renewing && m_step - conn.since >= kRenewEverySteps)
                ends = true;
            if (m_row.kind == Kind::KeyedTrickler && m_step - conn.since >= kKeyedBodySteps)
                ends = true;  // 408: its body keeps below the upload floor
            const QByteArray client = key(conn.address).toUtf8();
            if (conn.waiting && (failedNow.contains(client) || checks > 0 || m_step - conn.since >= kLoginWaitSteps)) {
                if (!failedNow.contains(client) && checks > 0) {
                    --checks;
                    failedNow.insert(client);
                }
                ends = true;
                --m_queued[client];
                --m_queuedTotal;
            }
            if (ends) {
                m_places.remove(id);
                m_returningNext.append(conn.source);
                m_conns.remove(id);
            }
        }
        // Newcomers held for their head talk now; then the operator, then
        // every attacker that was closed or refused in the step before.
        const QList<QPair<Conn, quint64>> held = m_held;
        m_held.clear();
        for (const auto &h : held) {
            const bool in = admit(h.first, true, h.second);
            if (h.first.source < 0)
                m_operatorPlaced += in;
        }
        if (operatorTries && !m_operatorIn && !m_operatorHeld()) {
            Conn op;
            op.address = operatorAddress();
            op.source = -1;
            m_operatorPlaced += admit(op);
        }
        const QList<int> returning = m_returning;
        m_returning.clear();
        for (const int source : returning) {
            Conn conn;
            conn.source = source;
            conn.address = attackerAddress(source);
            admit(conn);
        }
        m_returning += m_returningNext;
        m_returningNext.clear();
        // What the server promises whatever comes: the caps, an address's
        // unproven connections within its cap.
        EXPECT_LE(m_places.open(), m_places.limits().maxConnections);
        QMap<QString, int> perKey;
        for (const Conn &conn : m_conns)
            if (!(conn.headIn && ((conn.source < 0 && m_row.op == Operator::SignedIn) || m_row.kind == Kind::KeyedTrickler)))
                ++perKey[key(conn.address)];
        for (auto it = perKey.begin(); it != perKey.end(); ++it)
            EXPECT_LE(it.value(), m_places.limits().maxPerAddress) << it.key().toStdString();
        EXPECT_EQ(m_places.open(), m_conns.size());
        return m_operatorIn;
    }

    int attackersHeld() const
    {
        int held = 0;
        for (const Conn &conn : m_conns)
            held += conn.source >= 0;
        return held;
    }
    int operatorCut() const { return m_operatorCut; }
    int cap() const { return m_places.limits().maxConnections; }
    int operatorPlaced() const { return m_operatorPlaced; }
    void reset()
    {
        m_operatorIn = false;
        for (int i = m_held.size(); i-- > 0;)
            if (m_held.at(i).first.source < 0)
                m_held.removeAt(i);
        for (auto it = m_conns.begin(); it != m_conns.end();)
            if (it->source < 0) {
                m_places.remove(it->id);
                it = m_conns.erase(it);
            } else {
                ++it;
            }
    }

private:
    // The login's bounds, queued and the one running.
    const int kPerClient = RelmoWebServerAuth::kQueuedChecksPerClient + 1;
    const int kQueueTotal = RelmoWebServerAuth::kQueuedChecks + 1;

    Row m_row;
    RelmoConnectionManager m_places;
    QMap<quint64, Conn> m_conns;
    QList<int> m_returning;
    QList<int> m_returningNext;
    QList<QPair<Conn, quint64>> m_held;  // newcomers held for their head, with their ids
    bool m_operatorHeld() const
    {
        for (const auto &h : m_held)
            if (h.first.source < 0)
                return true;
        return false;
    }
    QHash<QByteArray, int> m_queued;
    int m_queuedTotal = 0;
    quint64 m_nextId = 0;
    int m_step = 0;
    int m_fresh = 1;
    bool m_operatorIn = false;
    int m_operatorCut = 0;
    int m_operatorPlaced = 0;
};

const Row kRows[] = {
    // name, addresses, per address, kind, operator, where, bound
    {"15x16 silent, signed in", 15, 16, Kind::Silent, Operator::SignedIn, Where::OwnAddress, 2},
    {"15x16 silent, first login", 15, 16, Kind::Silent, Operator::FirstLogin, Where::OwnAddress, 2},
    {"15x16 silent, after a typo", 15, 16, Kind::Silent, Operator::AfterTypo, Where::OwnAddress, 2},
    {"40x16 silent, after a typo", 40, 16, Kind::Silent, Operator::AfterTypo, Where::OwnAddress, 2},
    {"20x16 trickling, first login", 20, 16, Kind::Trickling, Operator::FirstLogin, Where::OwnAddress, 2},
    {"20x16 trickling, after a typo", 20, 16, Kind::Trickling, Operator::AfterTypo, Where::OwnAddress, 2},
    {"400 fresh silent, first login", 400, 1, Kind::Fresh, Operator::FirstLogin, Where::OwnAddress, 2},
    {"1000 fresh silent, after a typo", 1000, 1, Kind::Fresh, Operator::AfterTypo, Where::OwnAddress, 2},
    {"16 silent on the operator's address, signed in", 1, 16, Kind::Silent, Operator::SignedIn, Where::AttackersAddress, 2},
    {"16 silent on the operator's address, after a typo", 1, 16, Kind::Silent, Operator::AfterTypo, Where::AttackersAddress, 2},
    {"16x16 silent, one on the operator's address, first login", 16, 16, Kind::Silent, Operator::FirstLogin,
     Where::AttackersAddress, 2},
    {"16 silent in the operator's /64, signed in", 1, 16, Kind::Silent, Operator::SignedIn, Where::AttackersSlash64, 2},
    {"16x16 silent in /64s, one the operator's, after a typo", 16, 16, Kind::Silent, Operator::AfterTypo,
     Where::AttackersSlash64, 2},
    {"16x16 silent link-local neighbours, first login", 16, 16, Kind::Silent, Operator::FirstLogin,
     Where::LinkLocalNeighbour, 2},
    {"16x16 silent on-link neighbours, after a typo", 16, 16, Kind::Silent, Operator::AfterTypo, Where::OnLinkNeighbour, 2},
    // Waiting checks are being served: they are never closed for an
    // operator not signed in, who gets a place as the login answers them.
    {"15x16 waiting for their check, signed in", 15, 16, Kind::Waiting, Operator::SignedIn, Where::OwnAddress, 2},
    {"15x16 waiting for their check, first login", 15, 16, Kind::Waiting, Operator::FirstLogin, Where::OwnAddress,
     kOperatorEverySteps * 2 + 2},
    {"60x16 waiting for their check, after a typo", 60, 16, Kind::Waiting, Operator::AfterTypo, Where::OwnAddress,
     kOperatorEverySteps * 2 + 2},
    // Waiting checks on the operator's own key: the signed-in operator's
    // newcomer closes the oldest of them.
    {"16 waiting on the operator's address, signed in", 1, 16, Kind::Waiting, Operator::SignedIn,
     Where::AttackersAddress, 2},
    {"15 waiting on the operator's address, signed in", 1, 15, Kind::Waiting, Operator::SignedIn,
     Where::AttackersAddress, 2},
    {"16 waiting in the operator's /64, beside 15x16 waiting, signed in", 16, 16, Kind::Waiting, Operator::SignedIn,
     Where::AttackersSlash64, 2},
    // 240 clients with the API key trickle their bodies under a limit of
    // 256 open files; the signed-in operator has the places kept for it.
    {"240 keyed tricklers under 256 open files, signed in", 240, 1, Kind::KeyedTrickler, Operator::SignedIn,
     Where::OwnAddress, 2, 256},
    {"48 keyed tricklers from 3 addresses under 256 open files, signed in", 3, 16, Kind::KeyedTrickler,
     Operator::SignedIn, Where::OwnAddress, 2, 256},
    // Every place renewed every 0.4 s: an operator that speaks a moment
    // after connecting is held until it does, then takes a silent place.
    {"240 renewing every 0.4 s, a late first login", 240, 1, Kind::Renewing, Operator::FirstLoginLate,
     Where::OwnAddress, 3},
    {"240 renewing every 0.4 s, a first login", 240, 1, Kind::Renewing, Operator::FirstLogin, Where::OwnAddress, 2},
    {"16x16 waiting, one on the operator's address, after a typo", 16, 16, Kind::Waiting, Operator::AfterTypo,
     Where::AttackersAddress, kOperatorEverySteps * 2 + 2},
};

class ConnectionManagerAttack : public ::testing::TestWithParam<Row> {};

TEST_P(ConnectionManagerAttack, OperatorIsAnsweredWithinBound)
{
    const Row &row = GetParam();
    Simulation sim(row);
    int held = 0;
    for (int i = 0; i < kAttackSteps; ++i) {
        sim.step(false);
        if (i >= kAttackSteps / 2)
            held = std::max(held, sim.attackersHeld());
    }
    // The attack holds places, or there would be nothing to show.
    EXPECT_GE(held, qMin(row.addresses * row.perAddress, sim.cap()) / (row.kind == Kind::Waiting ? 4 : 2))
        << row.name;
    // Ten visits of the operator, each as a fresh try from its first.
    for (int visit = 0; visit < 10; ++visit) {
        int steps = 0;
        bool in = false;
        while (!in && steps < 600) {
            in = sim.step(steps % kOperatorEverySteps == 0);
            ++steps;
        }
        EXPECT_TRUE(in) << row.name << " visit " << visit;
        EXPECT_LE(steps, row.boundSteps) << row.name << " visit " << visit;
        sim.reset();
        for (int i = 0; i < 7; ++i)
            sim.step(false);
    }
    EXPECT_EQ(sim.operatorCut(), 0) << row.name << ": the operator was closed before its head was read";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ConnectionManagerAttack, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row> &info) { return "row" + std::to_string(info.index); });

// The rules one at a time, on a small table.
TEST(ConnectionManager, RanksByWhatConnectionsHaveDone)
{
    RelmoConnectionManager places;
    places.setLimits({5, 3, 1});
    // A fills its three places; the third one's head arrives.
    for (quint64 id = 1; id <= 3; ++id)
        EXPECT_TRUE(places.admit(id, "A", Standing::Unknown, 0).admitted);
    places.headArrived(3);
    // A fourth from A: its own oldest silent one goes, whatever its standing.
    auto d = places.admit(4, "A", Standing::Failed, 0);
    EXPECT_TRUE(d.admitted);
    EXPECT_EQ(d.close, 1u);
    // B fills the last untrusted place (one is reserved).
    d = places.admit(5, "B", Standing::Unknown, 0);
    EXPECT_TRUE(d.admitted);
    EXPECT_EQ(d.close, 0u);
    EXPECT_EQ(places.open(), 4);
    // Full for the untrusted: the address holding the most gives up its
    // oldest silent one (A's 2, not B's 5).
    d = places.admit(6, "C", Standing::Failed, 0);
    EXPECT_TRUE(d.admitted);
    EXPECT_EQ(d.close, 2u);
    // A trusted newcomer takes the reserved place without closing anything.
    d = places.admit(7, "D", Standing::Trusted, 0);
    EXPECT_TRUE(d.admitted);
    EXPECT_EQ(d.close, 0u);
    // Everything served: nobody is closed, the newcomer is refused.
    for (quint64 id : {4, 5, 6, 7})
        places.headArrived(id);
    d = places.admit(8, "E", Standing::Trusted, 0);
    EXPECT_FALSE(d.admitted);
    EXPECT_EQ(d.close, 0u);
    EXPECT_EQ(places.inHeadPhase(), 0);
    // An unread connection is about to be served: it is not closed.
    places.remove(3);
    places.remove(4);
    EXPECT_TRUE(places.admit(9, "F", Standing::Trusted, 0).admitted);
    EXPECT_TRUE(places.admit(10, "F", Standing::Trusted, 0).admitted);
    d = places.admit(11, "G", Standing::Trusted, 0, true, [](quint64 id) { return id == 9; });
    EXPECT_EQ(d.close, 10u);
}

// A proven newcomer (signed in within the minute, or a remembered password
// or the API key in its head) is admitted whatever its address holds: it
// closes the oldest unproven connection of its own address, one waiting
// for its check included, then of the address holding the most. The API
// key's newcomers do not take the places kept for signed-in clients.
TEST(ConnectionManager, AProvenCredentialAlwaysGetsAPlace)
{
    RelmoConnectionManager places;
    places.setLimits({8, 3, 2});
    // A holds three connections waiting for their checks.
    for (quint64 id = 1; id <= 3; ++id) {
        ASSERT_TRUE(places.admit(id, "A", Standing::Unknown, 0, true).admitted);
        places.headArrived(id);
        places.setChecking(id, true);
    }
    // Unknown and failing newcomers of A find no room.
    EXPECT_FALSE(places.admit(4, "A", Standing::Unknown, 0, true).admitted);
    EXPECT_FALSE(places.admit(5, "A", Standing::Failed, 0, true).admitted);
    // A newcomer of the signed-in A closes A's oldest waiting check.
    auto d = places.admit(6, "A", Standing::Trusted, 0, true);
    EXPECT_TRUE(d.admitted);
    EXPECT_EQ(d.close, 1u);
    // Its request proves itself: it no longer counts among A's unproven
    // ones, and a further proven one closes the next waiting check.
    places.headArrived(6);
    places.setProven(6);
    EXPECT_EQ(places.unprovenOf("A"), 2);
    EXPECT_FALSE(places.isChecking(6));
    places.setChecking(6, true);  // a proven request never waits as unproven
    EXPECT_FALSE(places.isChecking(6));
    d = places.admit(7, "A", Standing::Proven, 0, true);
    EXPECT_TRUE(d.admitted);
    EXPECT_EQ(d.close, 0u);  // A holds two unproven: room under its cap
    places.headArrived(7);
    places.setProven(7);
    d = places.admit(8, "A", Standing::Proven, 0, true);
    EXPECT_TRUE(d.admitted);
    EXPECT_EQ(d.close, 0u);  // beyond A's cap of three: its proven ones do not count
    EXPECT_EQ(places.openOf("A"), 5);
    // B and C fill the untrusted places with silent connections (B holds the most).
    EXPECT_TRUE(places.admit(9, "B", Standing::Unknown, 0).admitted);
    EXPECT_TRUE(places.admit(10, "B", Standing::Unknown, 0).admitted);
    EXPECT_TRUE(places.admit(11, "C", Standing::Unknown, 0).admitted);
    EXPECT_EQ(places.open(), 8);
    // Full: a proven newcomer of D whose own address holds nothing closes
    // the oldest of the address holding the most unproven ones: A's 2 (A
    // holds 2 waiting, B 2 silent: the smaller key by name, A).
    d = places.admit(12, "D", Standing::Proven, 0, true);
    EXPECT_TRUE(d.admitted);
    EXPECT_EQ(d.close, 2u);
    // Everything proven or served: a proven newcomer is refused too.
    for (quint64 id : {3, 8, 9, 10, 11, 12}) {
        places.headArrived(id);
        places.setProven(id);
    }
    d = places.admit(14, "F", Standing::Proven, 0, true);
    EXPECT_FALSE(d.admitted);
    EXPECT_EQ(d.close, 0u);

    // The API key's newcomer takes an untrusted place only: with those
    // served, it is refused where a remembered password gets a kept place.
    RelmoConnectionManager kept;
    kept.setLimits({4, 4, 2});
    for (quint64 id : {1, 2}) {
        ASSERT_TRUE(kept.admit(id, "B", Standing::Unknown, 0, true).admitted);
        kept.headArrived(id);
        kept.setProven(id);
    }
    EXPECT_FALSE(kept.admit(3, "X", Standing::ProvenByKey, 0, true).admitted);
    EXPECT_TRUE(kept.admit(4, "Y", Standing::Proven, 0, true).admitted);
}

// The caps fitted to a limit of open files: what is left after those in
// use, the reserve and a batch of refusals, two thirds for connections and
// a sixth each for drains and waiting ones; the places for signed-in
// clients keep their count until the others are down to their least; the
// log's text says how the caps were reached.
TEST(ConnectionManager, CapsFittedToTheOpenFiles)
{
    const RelmoHttpLimits base;
    struct Case {
        qint64 limit;
        int inUse;
        int connections, drains, waiting, signedIn;
        const char *how;
    } cases[] = {
        {20000, 11, base.maxConnections, base.maxDraining, base.maxBacklog, base.reservedConnections,
         "the configured caps fit"},
        // 256 - 95 - 48 - (16 refusals + 17 replies) = 80 for the web server
        {256, 95, 53, 13, 16, 16, "256 open files allowed, 95 in use, 48 kept for the engines and saves, 33 for "
                                  "refusals and replies on their way out"},
        // 256 - 35 - 48 - 33 = 140
        {256, 35, 93, 23, 23, 16, "140 for the web server, the caps are fitted"},
        // Too little for anything: a handful of each, one signed-in place.
        {128, 100, 16, 4, 16, 1, "-53 for the web server"},
    };
    for (const Case &c : cases) {
        QString how;
        const RelmoHttpLimits fitted = RelmoHttpLimits::fitDescriptors(base, c.limit, c.inUse, &how);
        EXPECT_EQ(fitted.maxConnections, c.connections) << c.limit << ' ' << c.inUse;
        EXPECT_EQ(fitted.maxDraining, c.drains) << c.limit << ' ' << c.inUse;
        EXPECT_EQ(fitted.maxBacklog, c.waiting) << c.limit << ' ' << c.inUse;
        EXPECT_EQ(fitted.reservedConnections, c.signedIn) << c.limit << ' ' << c.inUse;
        EXPECT_EQ(fitted.maxConnectionsPerAddress, qMin(base.maxConnectionsPerAddress, c.connections));
        EXPECT_TRUE(how.contains(QLatin1String(c.how))) << how.toStdString();
    }
}

TEST(ConnectionManager, AddressKeys)
{
    const QList<QPair<QHostAddress, int>> onLink = {{QHostAddress("2001:db8:aaaa:1::1"), 64}};
    auto k = [&](const char *a) { return RelmoConnectionManager::addressKey(QHostAddress(QString::fromLatin1(a)), onLink); };
    EXPECT_EQ(k("::ffff:192.0.2.7"), "192.0.2.7");
    EXPECT_EQ(k("192.0.2.7"), "192.0.2.7");
    // Remote IPv6: the /64.
    EXPECT_EQ(k("2001:db8:1:2:3:4:5:6"), k("2001:db8:1:2:ffff::1"));
    EXPECT_NE(k("2001:db8:1:2::1"), k("2001:db8:1:3::1"));
    // Link-local and on-link: one host, one address.
    EXPECT_NE(k("fe80::1"), k("fe80::2"));
    EXPECT_NE(k("2001:db8:aaaa:1::10"), k("2001:db8:aaaa:1::11"));
    EXPECT_EQ(k("2001:db8:aaaa:2::10"), k("2001:db8:aaaa:2::11"));
}

}  // namespace
