// The web server's places (RelmoConnectionManager) against attack shapes,
// without sockets: a table of N addresses x M connections that send
// nothing, trickle their head, wait for their password check or reconnect
// from a fresh address each time, and an operator who is signed in, signs
// in for the first time or has just mistyped the password, at an address of
// its own, on the attacker's address (NAT) or its IPv6 /64. Each row runs
// step by step (a step stands for 100 ms) with what the server does around
// the table: heads arrive a step after the connection, silent ones end at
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
#include "relmowebserverauth.h"
#include "relmowebserverloginqueue.h"

namespace {

using Standing = RelmoConnectionManager::Standing;

enum class Kind {
    Silent,     // connects, sends nothing
    Trickling,  // its head a byte every 2 s
    Waiting,    // its whole head at once, then waits for its password check
    Fresh,      // sends nothing, and comes back from a new address each time
};
enum class Operator { SignedIn, FirstLogin, AfterTypo };
enum class Where { OwnAddress, AttackersAddress, AttackersSlash64, LinkLocalNeighbour, OnLinkNeighbour };

struct Row {
    const char *name;
    int addresses;
    int perAddress;
    Kind kind;
    Operator op;
    Where where;
    int boundSteps;  // the operator has its head in within this many steps of its first try
};

// What the server around the table does, in steps of 100 ms.
constexpr int kHeadDeadlineSteps = 50;   // RelmoHttpLimits::headDeadlineMs
constexpr int kLoginWaitSteps = int(RelmoWebServerAuth::kCheckWaitMs / 100);  // then a waiting check is answered 429 "busy"
constexpr int kChecksPerStep = 2;        // the hash costs about 40 ms
constexpr int kOperatorEverySteps = 5;   // the operator's client tries twice a second
constexpr int kAttackSteps = 120;        // the attack runs this long before the operator's first try
constexpr int kTrickleEverySteps = 20;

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
};

class Simulation {
public:
    explicit Simulation(const Row &row) : m_row(row)
    {
        RelmoConnectionManager::Limits limits;  // the server's defaults
        m_places.setLimits(limits);
        for (int a = 0; a < row.addresses; ++a)
            for (int c = 0; c < row.perAddress; ++c)
                m_returning.append(a * row.perAddress + c);
    }

    QHostAddress attackerAddress(int source)
    {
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
            return Standing::Failed;  // every attacker has failed logins
        switch (m_row.op) {
        case Operator::SignedIn:
            return Standing::Trusted;
        case Operator::FirstLogin:
            return Standing::Unknown;
        case Operator::AfterTypo:
            return Standing::Failed;
        }
        return Standing::Unknown;
    }

    bool admit(Conn conn)
    {
        conn.id = ++m_nextId;
        conn.since = m_step;
        const bool trickleByte = m_row.kind == Kind::Trickling;
        const auto decision = m_places.admit(conn.id, key(conn.address), standing(conn.address), qint64(m_step) * 100,
                                             conn.source < 0, [&](quint64 other) {
            // The operator's client sends its request as it connects: its
            // bytes wait in the kernel until the server reads them (the
            // server looks there). A trickling connection whose byte came
            // this step is unread for a moment.
            const Conn &c = m_conns[other];
            if (c.source < 0)
                return !c.headIn;
            return trickleByte && (m_step - c.since) % kTrickleEverySteps == 0;
        });
        if (decision.close != 0) {
            const Conn closed = m_conns.take(decision.close);
            EXPECT_FALSE(closed.headIn) << "a connection being served was closed for a newcomer";
            if (closed.source < 0)
                ++m_operatorCut;
            else
                m_returningNext.append(closed.source);
        }
        if (!decision.admitted) {
            if (conn.source >= 0)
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
        QList<quint64> waitingOrder;
        for (Conn &conn : m_conns) {
            const bool sendsHead = conn.source < 0 || m_row.kind == Kind::Waiting;
            if (!conn.headIn && sendsHead && conn.since < m_step) {
                conn.headIn = true;
                m_places.headArrived(conn.id);
                if (conn.source < 0) {
                    m_operatorIn = true;
                } else {
                    // The login queue: a few checks per client and some in
                    // all wait; the others are answered at once.
                    const QByteArray client = key(conn.address).toUtf8();
                    if (m_queued.value(client) < kPerClient && m_queuedTotal < kQueueTotal) {
                        conn.waiting = true;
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
        // Newcomers: the operator first, then every attacker that was
        // closed or refused in the step before.
        if (operatorTries && !m_operatorIn) {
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
        // What the server promises whatever comes.
        EXPECT_LE(m_places.open(), m_places.limits().maxConnections);
        QMap<QString, int> perKey;
        for (const Conn &conn : m_conns)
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
    int operatorPlaced() const { return m_operatorPlaced; }
    void reset()
    {
        m_operatorIn = false;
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
    // Waiting checks are being served: they are never closed for the
    // operator, who gets a place as the login answers them.
    {"15x16 waiting for their check, signed in", 15, 16, Kind::Waiting, Operator::SignedIn, Where::OwnAddress, 2},
    {"15x16 waiting for their check, first login", 15, 16, Kind::Waiting, Operator::FirstLogin, Where::OwnAddress,
     kOperatorEverySteps * 2 + 2},
    {"60x16 waiting for their check, after a typo", 60, 16, Kind::Waiting, Operator::AfterTypo, Where::OwnAddress,
     kOperatorEverySteps * 2 + 2},
    {"16 waiting on the operator's address, signed in", 1, 16, Kind::Waiting, Operator::SignedIn,
     Where::AttackersAddress, kOperatorEverySteps * 2 + 2},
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
    EXPECT_GE(held, qMin(row.addresses * row.perAddress, 256) / (row.kind == Kind::Waiting ? 4 : 2))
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
