// The store's reply snapshots under concurrent stores and reads: every body
// read is a whole, parsable reply of one stored state, a reader never sees an
// older state after a newer one, and once the stores end the snapshot equals
// the reply built from the records.
#include <gtest/gtest.h>

#include "recordingengines.h"
#include "relmoconfig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <atomic>
#include <thread>
#include <vector>

namespace {

int uptimeOf(const QByteArray& body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return -2;
    const QJsonValue uptime = doc.object().value("systemUptime");
    return uptime.isUndefined() ? -1 : uptime.toString().toInt();
}

TEST(ReplySnapshot, ConcurrentStoresAndReadsSeeWholeStatesInOrder)
{
    testApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RelmoConfig config(modelTestOptions(dir.path()));
    constexpr int kStores = 400;
    std::atomic<bool> done{false};
    std::atomic<int> broken{0};
    std::atomic<int> backwards{0};

    std::vector<std::thread> readers;
    for (int r = 0; r < 3; ++r) {
        readers.emplace_back([&] {
            int last = -1;
            while (!done.load()) {
                const int seen = uptimeOf(config.statusReply());
                if (seen < -1)
                    ++broken;
                if (seen < last)
                    ++backwards;
                last = seen;
                if (QJsonDocument::fromJson(config.videoDevicesReply()).array().size() != 2)
                    ++broken;
            }
        });
    }
    // What was stored is what the next read answers (the readers are
    // joined before the test ends, whatever fails).
    int stale = 0;
    for (int i = 0; i < kStores && stale == 0; ++i) {
        config.updateStatus([i](OAIStatus& s) { s.setSystemUptime(QString::number(i)); });
        if (uptimeOf(config.statusReply()) != i)
            ++stale;
        if (i % 50 == 0) {
            OAITile tile;
            tile.setNdiLabel(QString("label %1").arg(i));
            config.insert(1, 1, 3, tile);
            if (!config.videoDevicesReply().contains(QString("label %1").arg(i).toUtf8()))
                ++stale;
        }
    }
    done = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(broken.load(), 0);
    EXPECT_EQ(backwards.load(), 0);
    EXPECT_EQ(config.statusReply(), config.freshStatusReply());
    EXPECT_EQ(config.videoDevicesReply(), config.freshVideoDevicesReply());
}

// A read with nothing changed in between hands out the same shared bytes.
TEST(ReplySnapshot, UnchangedStoreIsNotSerialisedAgain)
{
    testApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    RelmoConfig config(modelTestOptions(dir.path()));
    const QByteArray first = config.videoDevicesReply();
    const QByteArray second = config.videoDevicesReply();
    EXPECT_EQ(first.constData(), second.constData());
    config.insertVideoPreview(0, "data:image/jpeg;base64, AAAA", "01:00:00:00");  // a live slot, not the store
    config.zuk::ConfigJson::insert(QStringLiteral("settings/x"), 1);
    EXPECT_EQ(config.videoDevicesReply().constData(), first.constData());
    const QByteArray status = config.statusReply();
    config.updateStatus([](OAIStatus& s) { s.setSystemUptime("5"); });
    EXPECT_NE(config.statusReply().constData(), status.constData());
    EXPECT_EQ(config.videoDevicesReply().constData(), first.constData());
}

} // namespace
