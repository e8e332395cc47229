// The login queue's lanes and the back-off together, without sockets: a
// table of attack shapes (many guessing addresses, a fresh address for every
// guess, bursts of queued guesses) against an operator's first login, a
// signed-in operator whose remembered login has expired, and an operator
// after a typo. Time runs in steps of one slow check (40 ms); an operator
// refused as busy tries again a second later, as its Retry-After says. Each
// row asserts that the operator's right password is checked within a bound
// of steps from its first try, whatever the attackers do meanwhile.
#include <gtest/gtest.h>

#include <QHash>
#include <QHostAddress>
#include <QSet>
#include <QString>

#include <functional>

#include "relmowebserverauthbackoff.h"
#include "relmowebserverauth.h"
#include "relmowebserverloginqueue.h"

namespace {

constexpr qint64 kStepMs = 40;       // one Argon2id check on the login worker
constexpr qint64 kWaitMs = 5000;     // how long a check may wait (the server's bound)
constexpr int kPerClient = RelmoWebServerAuth::kQueuedChecksPerClient;
constexpr int kTotal = 64;
constexpr int kNewPerPrefix = 4;

struct Login {
    QHostAddress address;
    bool right = false;
    bool byOperator = false;
};

// The login worker's queue and the back-off as the server drives them: a
// locked address is refused before the queue, a failed check counts and
// takes the address's other waiting checks out without a hash, a right one
// clears the address's failures and marks it signed in.
class LoginWorker {
public:
    LoginWorker() : queue(RelmoLoginQueue::Limits{kPerClient, kTotal, kNewPerPrefix, 24LL * 3600 * 1000, 4096}) {}

    // False when the login is refused without waiting (locked, or busy).
    bool arrive(const Login &login)
    {
        const QByteArray client = RelmoLoginBackoff::clientKey(login.address);
        if (backoff.lockedForMs(client, now) > 0)
            return false;
        const quint64 id = ++next;
        quint64 dropped = 0;
        const auto admit = queue.push(client, RelmoLoginQueue::prefixKey(login.address), id, now, failingTest(),
                                      &dropped);
        if (admit != RelmoLoginQueue::Admit::Queued)
            return false;
        if (dropped != 0)
            refused(jobs.take(dropped));
        jobs.insert(id, login);
        return true;
    }

    // One slow check; the operator's checks that ran are recorded.
    void step()
    {
        for (const quint64 id : queue.expire(now, kWaitMs))
            refused(jobs.take(id));
        quint64 id = 0;
        QByteArray client;
        if (queue.pop(&id, &client)) {
            const Login login = jobs.take(id);
            ++hashes;
            if (!login.byOperator)
                ++hashesOf[client];
            if (login.byOperator)
                operatorChecked = operatorChecked || login.right;
            if (login.right) {
                queue.signedIn(client, now);  // a success clears no failures
            } else {
                backoff.failed(client, now, RelmoLoginQueue::prefixKey(login.address));
                for (const quint64 other : queue.takeClient(client))
                    refused(jobs.take(other));
            }
        }
        now += kStepMs;
    }

    RelmoLoginQueue::FailingTest failingTest()
    {
        return [this](const QByteArray &c) { return backoff.failing(c); };
    }
    void refused(const Login &login)
    {
        if (login.byOperator)
            operatorRefused = true;
    }

    RelmoLoginQueue queue;
    RelmoLoginBackoff backoff;
    QHash<quint64, Login> jobs;
    quint64 next = 0;
    qint64 now = 0;
    int hashes = 0;
    QHash<QByteArray, int> hashesOf;  // attackers' hashed guesses by key
    bool operatorChecked = false;
    bool operatorRefused = false;
};

// What the attackers send in one step, numbered from the attack's start.
using Attack = std::function<QList<Login>(int step)>;

QHostAddress v4(int a, int b, int c, int d)
{
    return QHostAddress(quint32(a) << 24 | quint32(b) << 16 | quint32(c) << 8 | quint32(d));
}

// 250 addresses of one /24 guess in turn, two guesses a step (50/s).
QList<Login> guessers(int step)
{
    QList<Login> out;
    for (int i = 0; i < 2; ++i)
        out << Login{v4(10, 0, 1, 1 + (step * 2 + i) % 250), false, false};
    return out;
}

// A fresh address for every guess, four a step (100/s), 250 per /24 before
// the next /24.
QList<Login> freshEachTime(int step)
{
    QList<Login> out;
    for (int i = 0; i < 4; ++i) {
        const int n = step * 4 + i;
        out << Login{v4(10, 2 + n / 250 % 200, 0, 1 + n % 250), false, false};
    }
    return out;
}

// Every guess from an address in a /24 of its own (no prefix holds two).
QList<Login> freshEachPrefix(int step)
{
    QList<Login> out;
    for (int i = 0; i < 4; ++i) {
        const int n = step * 4 + i;
        out << Login{v4(11, n / 250 % 250, n % 250, 7), false, false};
    }
    return out;
}

// A fresh address each step sends sixteen guesses at once.
QList<Login> burstsFromFreshAddresses(int step)
{
    QList<Login> out;
    for (int i = 0; i < 16; ++i)
        out << Login{v4(10, 100, step / 250 % 250, 1 + step % 250), false, false};
    return out;
}

enum class Operator { FirstLogin, SignedIn, AfterTypo };

struct Row {
    const char *what;
    Attack attack;
    Operator who;
    int boundSteps;  // the right password is checked this many steps after the first try at most
};

// Runs `row`: the attack alone for 20 s (attackers reach their lock-outs and
// fill the queue), then the operator's logins while the attack goes on.
// Returns the steps from the operator's first try until its right password
// was checked, -1 when it never was within a minute.
int run(const Row &row)
{
    LoginWorker worker;
    const QHostAddress op = v4(192, 168, 7, 20);
    if (row.who == Operator::SignedIn)
        worker.queue.signedIn(RelmoLoginBackoff::clientKey(op), 0);
    int step = 0;
    auto attackStep = [&] {
        for (const Login &login : row.attack(step))
            worker.arrive(login);
        worker.step();
        ++step;
    };
    while (worker.now < 20000)
        attackStep();
    if (row.who == Operator::AfterTypo) {
        // The typo is checked (and fails) first; the count starts with the
        // right password.
        worker.arrive(Login{op, false, true});
        auto typoPending = [&worker] {
            for (const Login &l : qAsConst(worker.jobs))
                if (l.byOperator)
                    return true;
            return false;
        };
        for (int i = 0; i < 1500 && typoPending(); ++i)
            attackStep();
    }
    const int start = step;
    // One login outstanding at a time; a refused one is tried again a
    // second later.
    bool outstanding = false;
    qint64 retryAt = worker.now;
    while (!worker.operatorChecked && step - start < 1500) {
        if (!outstanding && worker.now >= retryAt) {
            worker.operatorRefused = false;
            if (worker.arrive(Login{op, true, true}))
                outstanding = true;
            else
                retryAt = worker.now + 1000;
        }
        attackStep();
        if (outstanding && worker.operatorRefused && !worker.operatorChecked) {
            outstanding = false;
            retryAt = worker.now + 1000;
        }
    }
    return worker.operatorChecked ? step - start : -1;
}

}  // namespace

TEST(LoginLanes, TheOperatorIsCheckedWithinABoundWhateverTheAttack)
{
    const Row rows[] = {
        {"first login, 250 guessing addresses", guessers, Operator::FirstLogin, 3},
        {"first login, a fresh address for every guess", freshEachTime, Operator::FirstLogin, 3},
        {"first login, sixteen guesses from each fresh address", burstsFromFreshAddresses, Operator::FirstLogin, 3},
        // No prefix holds two addresses: the second lane fills with them, and
        // the operator waits its turn among them, never longer than the queue.
        {"first login, every guess from a /24 of its own", freshEachPrefix, Operator::FirstLogin, kTotal + 2},
        {"signed-in operator, 250 guessing addresses", guessers, Operator::SignedIn, 2},
        {"signed-in operator, a fresh address for every guess", freshEachTime, Operator::SignedIn, 2},
        {"signed-in operator, every guess from a /24 of its own", freshEachPrefix, Operator::SignedIn, 2},
        {"after a typo, 250 guessing addresses", guessers, Operator::AfterTypo, 3},
        {"after a typo, a fresh address for every guess", freshEachTime, Operator::AfterTypo, 3},
        {"after a typo, sixteen guesses from each fresh address", burstsFromFreshAddresses, Operator::AfterTypo, 3},
    };
    for (const Row &row : rows) {
        const int steps = run(row);
        EXPECT_GE(steps, 1) << row.what << ": never checked";
        EXPECT_LE(steps, row.boundSteps) << row.what;
    }
}

// What the back-off allows one key in a minute: its free failures and the
// one that starts the first lock-out, then one guess after each lock-out,
// the lock-outs doubling from the first one.
int allowedPerMinute(const RelmoLoginBackoff::Policy &policy)
{
    int guesses = policy.freeFailures + 1;
    qint64 spent = 0;
    for (qint64 lock = policy.firstLockMs; spent + lock <= 60000; lock = qMin(lock * 2, policy.maxLockMs)) {
        spent += lock;
        ++guesses;
    }
    return guesses;
}

// No guesser's key gets more hashed guesses a minute than the back-off
// allows it: not beside an operator whose remembered password passes from
// the same address every second (it signs the address in, and leaves its
// failures alone), nor in a flood that gives each guess a fresh address of
// the operator's /24 (past the prefix's bound its addresses have no free
// failures). The never-seen operator of that /24 is checked within a few
// seconds all the same.
TEST(LoginLanes, NoGuesserHashesFasterThanTheBackOffAllowsItsKey)
{
    const QHostAddress op = v4(192, 168, 7, 20);
    struct Case {
        const char *what;
        bool operatorBeside;  // polling with its remembered password from the guesser's address
        bool prefixFlood;     // one guess per address of the operator's /24, 40 a second
    } cases[] = {
        {"a guesser beside a remembered operator", true, false},
        {"a flood of the operator's /24, a never-seen operator", false, true},
    };
    for (const Case &c : cases) {
        LoginWorker worker;
        const int allowed = allowedPerMinute(worker.backoff.policy());
        int operatorFrom = -1;
        int operatorSteps = -1;
        bool outstanding = false;
        qint64 retryAt = 0;
        for (int step = 0; worker.now < 60000; ++step) {
            if (c.operatorBeside && step % 25 == 0)
                worker.queue.signedIn(RelmoLoginBackoff::clientKey(op), worker.now);  // what a remembered pass does
            if (c.operatorBeside)
                worker.arrive(Login{op, false, false});  // a guess a step from the operator's own address
            if (c.prefixFlood) {
                // 40 a second: two guesses in three steps of 40 ms, from
                // the /24's other addresses in turn.
                for (int i = 0; i < (step % 3 == 2 ? 0 : 1); ++i) {
                    const int n = step - step / 3;
                    worker.arrive(Login{v4(192, 168, 7, 21 + n % 230), false, false});
                }
                // The operator's first login once the flood has run 20 s;
                // a refused one is tried again a second later.
                if (worker.now >= 20000 && !worker.operatorChecked && !outstanding && worker.now >= retryAt) {
                    if (operatorFrom < 0)
                        operatorFrom = step;
                    worker.operatorRefused = false;
                    if (worker.arrive(Login{op, true, true}))
                        outstanding = true;
                    else
                        retryAt = worker.now + 1000;
                }
            }
            worker.step();
            if (outstanding && worker.operatorRefused && !worker.operatorChecked) {
                outstanding = false;
                retryAt = worker.now + 1000;
            }
            if (worker.operatorChecked && operatorSteps < 0)
                operatorSteps = step - operatorFrom;
        }
        int most = 0;
        for (auto it = worker.hashesOf.constBegin(); it != worker.hashesOf.constEnd(); ++it)
            most = qMax(most, it.value());
        EXPECT_GT(most, 0) << c.what;
        EXPECT_LE(most, allowed) << c.what;
        if (c.prefixFlood) {
            EXPECT_GE(operatorSteps, 0) << c.what << ": never checked";
            EXPECT_LE(operatorSteps * kStepMs, 5000) << c.what;
        }
    }
}

// The guesses one fresh address may queue cost one hash: once the first
// fails the rest are refused without one.
TEST(LoginLanes, AFailedCheckTakesTheAddressesOtherChecksOut)
{
    LoginWorker worker;
    for (int i = 0; i < kPerClient; ++i)
        ASSERT_TRUE(worker.arrive(Login{v4(10, 9, 9, 9), false, false}));
    EXPECT_FALSE(worker.arrive(Login{v4(10, 9, 9, 9), false, false}));  // beyond: refused at once
    ASSERT_TRUE(worker.arrive(Login{v4(10, 9, 8, 1), true, false}));
    worker.step();
    EXPECT_EQ(worker.hashes, 1);
    EXPECT_EQ(worker.queue.waiting(RelmoLoginBackoff::clientKey(v4(10, 9, 9, 9))), 0);
    EXPECT_EQ(worker.queue.size(), 1);
}

// Lanes: signed in, then never seen, then failing; never-seen clients of one
// /24 get the second lane so many a second, the rest wait with the failing;
// prefixes take turns, then their clients; a full queue makes room only from
// a lower lane.
TEST(LoginLanes, LanesPrefixSharesAndRoom)
{
    RelmoLoginQueue queue(RelmoLoginQueue::Limits{2, 8, 2, 24LL * 3600 * 1000, 16});
    QSet<QByteArray> failing{"f"};
    const RelmoLoginQueue::FailingTest isFailing = [&failing](const QByteArray &c) { return failing.contains(c); };
    queue.signedIn("s", 0);
    quint64 dropped = 0;
    const struct {
        const char *client;
        const char *prefix;
        quint64 id;
        RelmoLoginQueue::Lane lane;
    } pushes[] = {
        {"f", "p1", 1, RelmoLoginQueue::Lane::Failing},
        {"n1", "p1", 2, RelmoLoginQueue::Lane::New},
        {"n2", "p1", 3, RelmoLoginQueue::Lane::New},
        {"n3", "p1", 4, RelmoLoginQueue::Lane::Failing},  // beyond p1's two this second
        {"n4", "p2", 5, RelmoLoginQueue::Lane::New},
        {"s", "p1", 6, RelmoLoginQueue::Lane::SignedIn},
        {"n1", "p1", 7, RelmoLoginQueue::Lane::New},      // a waiting client keeps its lane
    };
    for (const auto &p : pushes) {
        ASSERT_EQ(queue.push(p.client, p.prefix, p.id, 100, isFailing, &dropped), RelmoLoginQueue::Admit::Queued)
            << p.id;
        EXPECT_EQ(queue.laneOf(p.client), p.lane) << p.client;
    }
    EXPECT_EQ(queue.push("n1", "p1", 8, 100, isFailing, &dropped), RelmoLoginQueue::Admit::ClientFull);
    // A second later p1 has its share again.
    EXPECT_EQ(queue.push("n5", "p1", 9, 1100, isFailing, &dropped), RelmoLoginQueue::Admit::Queued);
    EXPECT_EQ(queue.laneOf("n5"), RelmoLoginQueue::Lane::New);
    ASSERT_EQ(queue.size(), 8);
    // Full: a failing newcomer finds no lower lane; a never-seen one takes
    // the place of the newest check of a failing-lane client.
    EXPECT_EQ(queue.push("f2", "p3", 10, 1100, [](const QByteArray &) { return true; }, &dropped),
              RelmoLoginQueue::Admit::Full);
    EXPECT_EQ(queue.push("n6", "p4", 11, 1100, isFailing, &dropped), RelmoLoginQueue::Admit::Queued);
    EXPECT_TRUE(dropped == 1 || dropped == 4) << dropped;

    QList<quint64> order;
    quint64 id = 0;
    while (queue.pop(&id))
        order << id;
    ASSERT_EQ(order.size(), 8);
    EXPECT_EQ(order.first(), 6u);  // the signed-in client first
    // The never-seen ones: prefixes in turn (p1, p2, p4), and within p1 its
    // clients in turn (n1, n2, n5, then n1's second).
    EXPECT_EQ(order.mid(1, 6), (QList<quint64>{2, 5, 11, 3, 9, 7}));
    EXPECT_TRUE(order.last() == 1 || order.last() == 4);
}

// A never-seen client refused because the queue is full spends nothing of
// its prefix's share: the next never-seen client of that prefix in the same
// second still gets the second lane.
TEST(LoginLanes, ARefusedCheckSpendsNoShare)
{
    RelmoLoginQueue queue(RelmoLoginQueue::Limits{4, 1, 1, 1000, 16});
    const RelmoLoginQueue::FailingTest none = [](const QByteArray &) { return false; };
    quint64 dropped = 0;
    ASSERT_EQ(queue.push("x", "q", 1, 0, none, &dropped), RelmoLoginQueue::Admit::Queued);
    EXPECT_EQ(queue.push("b", "p", 2, 10, none, &dropped), RelmoLoginQueue::Admit::Full);
    quint64 id = 0;
    ASSERT_TRUE(queue.pop(&id));
    ASSERT_EQ(queue.push("c", "p", 3, 20, none, &dropped), RelmoLoginQueue::Admit::Queued);
    EXPECT_EQ(queue.laneOf("c"), RelmoLoginQueue::Lane::New);
    // The share is spent once a check is queued: the next one of p waits
    // with the failing.
    ASSERT_TRUE(queue.pop(&id));
    ASSERT_EQ(queue.push("d", "p", 4, 30, none, &dropped), RelmoLoginQueue::Admit::Queued);
    EXPECT_EQ(queue.laneOf("d"), RelmoLoginQueue::Lane::Failing);
}

TEST(LoginLanes, WaitsAreBoundedAndSignInsRemembered)
{
    RelmoLoginQueue queue(RelmoLoginQueue::Limits{4, 8, 4, 1000, 2});
    const RelmoLoginQueue::FailingTest none = [](const QByteArray &) { return false; };
    quint64 dropped = 0;
    ASSERT_EQ(queue.push("a", "p", 1, 0, none, &dropped), RelmoLoginQueue::Admit::Queued);
    ASSERT_EQ(queue.push("a", "p", 2, 3000, none, &dropped), RelmoLoginQueue::Admit::Queued);
    ASSERT_EQ(queue.push("b", "p", 3, 4000, none, &dropped), RelmoLoginQueue::Admit::Queued);
    EXPECT_EQ(queue.expire(5000, 5000), (QList<quint64>{1}));
    EXPECT_EQ(queue.expire(9000, 5000).size(), 2);
    EXPECT_EQ(queue.size(), 0);
    quint64 id = 0;
    EXPECT_FALSE(queue.pop(&id));
    EXPECT_FALSE(queue.remove(1));

    // Sign-ins are remembered for their time, and the table is bounded.
    queue.signedIn("x", 0);
    EXPECT_TRUE(queue.recentlySignedIn("x", 999));
    EXPECT_FALSE(queue.recentlySignedIn("x", 1000));
    queue.signedIn("y", 10);
    queue.signedIn("z", 20);
    EXPECT_FALSE(queue.recentlySignedIn("x", 30));
    EXPECT_TRUE(queue.recentlySignedIn("z", 30));

    EXPECT_EQ(RelmoLoginQueue::prefixKey(QHostAddress("192.168.7.20")),
              RelmoLoginQueue::prefixKey(QHostAddress("192.168.7.200")));
    EXPECT_NE(RelmoLoginQueue::prefixKey(QHostAddress("192.168.7.20")),
              RelmoLoginQueue::prefixKey(QHostAddress("192.168.8.20")));
    EXPECT_EQ(RelmoLoginQueue::prefixKey(QHostAddress("::ffff:192.168.7.20")),
              RelmoLoginQueue::prefixKey(QHostAddress("192.168.7.1")));
    EXPECT_EQ(RelmoLoginQueue::prefixKey(QHostAddress("2001:db8:1::1")),
              RelmoLoginQueue::prefixKey(QHostAddress("2001:db8:1:ffff::2")));
    EXPECT_NE(RelmoLoginQueue::prefixKey(QHostAddress("2001:db8:1::1")),
              RelmoLoginQueue::prefixKey(QHostAddress("2001:db8:2::1")));
}

// The signed-in clients as kept across a restart: keys and times only; what
// is not of that form, too old or in the future is left out, and no more
// than the bound is taken.
TEST(LoginLanes, SignInsAreKeptAcrossARestart)
{
    RelmoLoginQueue::Limits limits;
    limits.signedInEntries = 4;
    const qint64 day = limits.signedInMemoryMs;
    RelmoLoginQueue before(limits);
    const qint64 wall = 1766900000000;
    before.signedIn("192.0.2.7", 5000);
    before.signedIn("2001:db8:1:2::/64", 9000);
    const QByteArray text = before.signedInText(10000, wall);
    EXPECT_TRUE(text.contains("192.0.2.7 " + QByteArray::number(wall - 5000) + "\n")) << text.constData();
    EXPECT_TRUE(text.contains("2001:db8:1:2::/64 " + QByteArray::number(wall - 1000) + "\n")) << text.constData();

    // The restarted service's clock starts anew; an hour has passed.
    const qint64 later = wall + 3600 * 1000;
    RelmoLoginQueue after(limits);
    after.loadSignedIn(text + "not a line\n10.0.0.1 x\n../etc 1\n10.0.0.01 " + QByteArray::number(later) +
                           "\n10.0.0.2 " + QByteArray::number(later + 60000) + "\n10.0.0.3 " +
                           QByteArray::number(later - day) + "\n",
                       100, later);
    EXPECT_EQ(after.signedInCount(), 2);
    EXPECT_TRUE(after.recentlySignedIn("192.0.2.7", 100));
    EXPECT_TRUE(after.recentlySignedIn("2001:db8:1:2::/64", 100));
    EXPECT_FALSE(after.recentlySignedIn("192.0.2.7", 100 + day - 3600 * 1000 + 5000));  // a day after it signed in
    // Bounded.
    QByteArray many;
    for (int i = 1; i <= 10; ++i)
        many += "10.1.0." + QByteArray::number(i) + ' ' + QByteArray::number(later) + '\n';
    RelmoLoginQueue bounded(limits);
    bounded.loadSignedIn(many, 0, later);
    EXPECT_EQ(bounded.signedInCount(), limits.signedInEntries);
}

// The times of a kept sign-in are taken only within the last day, and
// extreme ones are left out (counted) rather than wrapped into it.
TEST(LoginLanes, KeptSignInsWithTimesOutOfRangeAreLeftOut)
{
    RelmoLoginQueue::Limits limits;
    const qint64 day = limits.signedInMemoryMs;
    const qint64 wall = 1766900000000;
    const qint64 now = 5000;  // the restarted service's clock
    const struct {
        const char *time;
        bool taken;
    } cases[] = {
        {"-9223372036854775808", false},  // -2^63: wall - it wraps to a negative age
        {"-9223372036854775807", false},
        {"-9223372036854775809", false},  // beyond the 64-bit range
        {"-4611686018427387904", false},  // -2^62
        {"-1", false},
        {"0", false},
        {"9223372036854775807", false},   // 2^63 - 1, in the future
        {"9223372036854775808", false},
        {"1766900000001", false},         // a millisecond ahead of the wall clock
        {"1766813600000", false},         // exactly a day ago
        {"1766813600001", true},          // just within the day
        {"1766900000000", true},          // now
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.time);
        RelmoLoginQueue queue(limits);
        EXPECT_EQ(queue.loadSignedIn(QByteArray("192.0.2.9 ") + c.time + "\n", now, wall), c.taken ? 0 : 1);
        EXPECT_EQ(queue.signedInCount(), c.taken ? 1 : 0);
        EXPECT_EQ(queue.recentlySignedIn("192.0.2.9", now), c.taken);
        // Never signed in beyond a day from now, whatever the file said.
        EXPECT_FALSE(queue.recentlySignedIn("192.0.2.9", now + day));
    }
    // Lines of the form among them are still taken.
    RelmoLoginQueue mixed(limits);
    EXPECT_EQ(mixed.loadSignedIn("192.0.2.1 -9223372036854775808\n192.0.2.2 1766899990000\n\n", now, wall), 1);
    EXPECT_TRUE(mixed.recentlySignedIn("192.0.2.2", now));
    EXPECT_FALSE(mixed.recentlySignedIn("192.0.2.1", now));
}

