// Reads beside a write storm on the service program: 64 writers (each from
// its own loopback address) write tile descriptions back to back while one
// reader reads the status and the tiles. Every read must be answered, every
// write acknowledged, and each read must show every write acknowledged
// before it was sent (or a write that came after it), never an older value.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "httpclient.h"
#include "loopbackclient.h"
#include "servicelauncher.h"

namespace {

constexpr int kWriters = 64;
constexpr int kWritesEach = 10;
constexpr int kTiles = 16;  // two cards, two banks of four tiles each
constexpr int kDeadlineMs = 120000;  // one exchange at most, under the sanitizers
const std::string kKey = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

using Clock = std::chrono::steady_clock;

std::string tilePath(int tile)
{
    return "/v2/video/device/" + std::to_string(tile / 8) + "/bank/" + std::to_string(tile / 4 % 2) + "/tile/" +
           std::to_string(tile % 4);
}

std::string bankTilesPath(int bank)
{
    return "/v2/video/device/" + std::to_string(bank / 2) + "/bank/" + std::to_string(bank % 2) + "/tiles";
}

struct Write {
    Clock::time_point sent;
    Clock::time_point acknowledged;  // the reply's end, as the writer saw it
    bool ok = false;
};

// One read of a bank's tiles: when it was sent, when its reply ended, and the
// description of each tile.
struct Read {
    int bank = 0;
    Clock::time_point sent;
    Clock::time_point ended;
    std::vector<std::string> descriptions;
};

std::string describe(int writer, int round)
{
    return "W" + std::to_string(writer) + " R" + std::to_string(round);
}

}  // namespace

TEST(ServiceStorm, EveryReadAnsweredAndEveryAcknowledgedWriteSeenByTheNextRead)
{
    ensureCoreApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char *sub : {"config", "ndi", "home"})
        ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(sub)));
    {
        QFile file(dir.path() + "/config/apikey");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kKey.c_str());
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    servicelauncher::Service service(dir.path() + "/config", dir.path() + "/ndi", dir.path() + "/home");
    service.setOutputFile(dir.path() + "/service.log");  // nobody reads a pipe during the storm
    ASSERT_TRUE(service.start()) << service.output().right(3000).constData();
    const quint16 port = service.port();

    // writes[w][r]: writer w's round r, to tile w % kTiles.
    std::vector<std::vector<Write>> writes(kWriters, std::vector<Write>(kWritesEach));
    std::atomic<int> writersLeft{kWriters};
    std::mutex failureLock;
    std::map<std::string, int> failures;
    auto fail = [&](const std::string &what, const loopbackclient::Exchange &e) {
        std::lock_guard<std::mutex> hold(failureLock);
        ++failures[what + ": " + (e.reply.empty() ? e.error : e.reply.substr(0, e.reply.find('\r')))];
    };

    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            const std::string source = "127.0.0." + std::to_string(10 + w);
            for (int r = 0; r < kWritesEach; ++r) {
                Write &write = writes[size_t(w)][size_t(r)];
                write.sent = Clock::now();
                const loopbackclient::Exchange e = loopbackclient::exchange(
                    source.c_str(), port,
                    loopbackclient::request("PUT", tilePath(w % kTiles), kKey,
                                            "{\"description\": \"" + describe(w, r) + "\"}"),
                    kDeadlineMs);
                write.acknowledged = Clock::now();
                write.ok = e.ok();
                if (!write.ok)
                    fail("write", e);
            }
            --writersLeft;
        });
    }

    // The reader: the status and each bank's tiles in turn, until the writers
    // are done, and once more after.
    std::vector<Read> reads;
    int statusReads = 0;
    std::thread reader([&] {
        bool last = false;
        while (!last) {
            last = writersLeft == 0;
            const loopbackclient::Exchange status =
                loopbackclient::exchange("127.0.0.2", port, loopbackclient::request("GET", "/v2/status", kKey), kDeadlineMs);
            ++statusReads;
            if (!status.ok() || !QJsonDocument::fromJson(QByteArray::fromStdString(status.body())).isObject())
                fail("status read", status);
            for (int bank = 0; bank < 4; ++bank) {
                Read read;
                read.bank = bank;
                read.sent = Clock::now();
                const loopbackclient::Exchange e = loopbackclient::exchange(
                    "127.0.0.2", port, loopbackclient::request("GET", bankTilesPath(bank), kKey), kDeadlineMs);
                read.ended = Clock::now();
                const QJsonArray tiles = QJsonDocument::fromJson(QByteArray::fromStdString(e.body())).array();
                if (!e.ok() || tiles.size() != 4) {
                    fail("tiles read", e);
                    continue;
                }
                for (const QJsonValue &tile : tiles)
                    read.descriptions.push_back(tile.toObject().value(QStringLiteral("description")).toString().toStdString());
                reads.push_back(read);
            }
        }
    });
    for (std::thread &t : writers)
        t.join();
    reader.join();

    for (const auto &failure : failures)
        ADD_FAILURE() << failure.second << " x " << failure.first;
    ASSERT_TRUE(failures.empty());
    EXPECT_GT(statusReads, 1);

    // Which write a description names (writer, round), or (-1, -1).
    auto writeOf = [&](const std::string &text) {
        int w = -1, r = -1;
        if (sscanf(text.c_str(), "W%d R%d", &w, &r) != 2 || w < 0 || w >= kWriters || r < 0 || r >= kWritesEach ||
            describe(w, r) != text)
            return std::make_pair(-1, -1);
        return std::make_pair(w, r);
    };
    int checked = 0;
    for (const Read &read : reads) {
        for (int i = 0; i < 4; ++i) {
            const int tile = read.bank * 4 + i;
            // The latest sending among the writes to this tile acknowledged
            // before the read was sent: what the read shows cannot have been
            // acknowledged before that write was sent (it would have been
            // replaced).
            bool anyAcknowledged = false;
            Clock::time_point latestSent{};
            for (int w = tile; w < kWriters; w += kTiles)
                for (const Write &write : writes[size_t(w)])
                    if (write.acknowledged < read.sent) {
                        anyAcknowledged = true;
                        latestSent = std::max(latestSent, write.sent);
                    }
            const std::string &shown = read.descriptions[size_t(i)];
            const auto which = writeOf(shown);
            if (which.first < 0) {
                EXPECT_FALSE(anyAcknowledged) << "tile " << tile << " shows \"" << shown
                                              << "\" after a write to it was acknowledged";
                continue;
            }
            ASSERT_EQ(which.first % kTiles, tile) << "tile " << tile << " shows another tile's write: " << shown;
            const Write &source = writes[size_t(which.first)][size_t(which.second)];
            EXPECT_LT(source.sent, read.ended) << "tile " << tile << " shows a write sent after the read: " << shown;
            if (anyAcknowledged) {
                EXPECT_FALSE(source.acknowledged < latestSent)
                    << "tile " << tile << " shows " << shown << ", replaced by a write acknowledged before the read";
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);

    // After the storm: each tile holds the write its last acknowledgement
    // named, unless another writer's write to it was still running then.
    std::map<int, std::string> after;
    for (int bank = 0; bank < 4; ++bank) {
        const loopbackclient::Exchange e =
            loopbackclient::exchange(nullptr, port, loopbackclient::request("GET", bankTilesPath(bank), kKey), kDeadlineMs);
        ASSERT_TRUE(e.ok()) << e.reply.substr(0, 200) << e.error;
        const QJsonArray tiles = QJsonDocument::fromJson(QByteArray::fromStdString(e.body())).array();
        ASSERT_EQ(tiles.size(), 4);
        for (int i = 0; i < 4; ++i)
            after[bank * 4 + i] = tiles.at(i).toObject().value(QStringLiteral("description")).toString().toStdString();
    }
    for (int tile = 0; tile < kTiles; ++tile) {
        const auto which = writeOf(after[tile]);
        ASSERT_GE(which.first, 0) << "tile " << tile << " lost every write: " << after[tile];
        EXPECT_EQ(which.first % kTiles, tile);
        // The value kept is a last write of its writer: nothing of that
        // writer came after it.
        EXPECT_EQ(which.second, kWritesEach - 1) << "tile " << tile << " kept " << after[tile];
    }
    service.terminate();
    EXPECT_EQ(service.waitForExit(60000), 0) << service.output().right(2000).constData();
}
