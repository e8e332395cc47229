// The versioned JSON configuration store: key paths, signals, exclusions,
// crash-safe saving that loses no change, and files that cannot be read.
#include "configjson.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <signal.h>

#include <atomic>
#include <thread>

using zuk::ConfigJson;

namespace {

QJsonObject fileRoot(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

struct Recorder
{
    explicit Recorder(ConfigJson& store)
    {
        QObject::connect(&store, &ConfigJson::valueChanged,
                         [this](QString key, QJsonValue) { changed.append(key); });
        QObject::connect(&store, &ConfigJson::keyRemoved, [this](QString key) { removed.append(key); });
    }
    QStringList changed;
    QStringList removed;
};

class ConfigJsonTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path() const { return dir.path() + "/ndirelmo.json"; }
};

TEST(SanitizeKeyPath, CleansSlashesAndWildcards)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/video/count/", "video/count"}, {"a//b", "a/b"}, {"a///b", "a//b"},
        {"a/*/b", "a/b"},                 {"///", ""},     {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zuk::sanitizeKeyPath(c.first), QString(c.second)) << c.first;
}

TEST_F(ConfigJsonTest, InsertCreatesIntermediateObjectsAndReplacesNonObjects)
{
    ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
    Recorder rec(store);
    EXPECT_EQ(store.configFilePath(), path());
    EXPECT_TRUE(store.insert("a/b", 1));
    EXPECT_EQ(store.asJson(false, QJsonDocument::Compact), QString("{\"v2\":{\"a\":{\"b\":1}}}"));
    EXPECT_TRUE(store.insert("a/b/c", 2));
    EXPECT_EQ(store.valueAsObject("a/b"), QJsonObject({{"c", 2}}));
    EXPECT_FALSE(store.insert("///", 3));
    EXPECT_EQ(rec.changed, QStringList({"a/b", "a/b/c"}));

    EXPECT_TRUE(store.insert("a/x", QJsonValue(QJsonValue::Null)));
    EXPECT_TRUE(store.valueAsObject("a").contains("x"));
    EXPECT_TRUE(store.insert("a/x", QJsonValue(QJsonValue::Undefined))); // deletes
    EXPECT_FALSE(store.valueAsObject("a").contains("x"));
    EXPECT_EQ(rec.changed.size(), 4);
}

TEST_F(ConfigJsonTest, ReadingDoesNotSanitiseAndNeverIndexesArrays)
{
    ConfigJson store("ndirelmo", ".json", dir.path(), false, 0);
    EXPECT_EQ(store.versionString(), QString("v2"));
    store.insert("/a/", 5);
    EXPECT_EQ(store.valueAsInt("a"), 5);
    EXPECT_TRUE(store.value("/a/").isUndefined());
    EXPECT_TRUE(store.value("a/x").isUndefined());
    EXPECT_TRUE(store.value("missing").isNull());
    EXPECT_EQ(store.valueAsInt("a/x"), 0);
    EXPECT_TRUE(store.valueAsObject("missing").isEmpty());
    store.insert("list", QJsonArray({1, 2}));
    EXPECT_TRUE(store.value("list/0").isUndefined());
    store.insert("f", 2.9);
    store.insert("g", -2.9);
    EXPECT_EQ(store.valueAsQint64("f"), 2);
    EXPECT_EQ(store.valueAsQint64("g"), -2);
    store.insert("text", "hello");
    EXPECT_EQ(store.valueAsString("text"), QString("hello"));
}

TEST_F(ConfigJsonTest, HasKeyDescendsOnlyIntoTheNamedMember)
{
    ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
    store.insert("a/other", 1);
    store.insert("c/b", 1);
    EXPECT_FALSE(store.hasKey("a/b")); // b lives under c, not under a
    EXPECT_TRUE(store.hasKey("c/b"));
    EXPECT_TRUE(store.hasKey("/c/b/"));
    EXPECT_FALSE(store.hasKey(""));
}

TEST_F(ConfigJsonTest, RemoveReportsOnlyWhatItRemoved)
{
    ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
    store.insert("a/b", 1);
    store.insert("a/c", 2);
    store.insert("top", 3);
    ASSERT_TRUE(store.save());
    Recorder rec(store);
    EXPECT_FALSE(store.remove("a/zzz"));
    EXPECT_FALSE(store.remove("nothing"));
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_TRUE(rec.removed.isEmpty());
    EXPECT_TRUE(store.remove("a/b"));
    EXPECT_FALSE(store.hasKey("a/b"));
    EXPECT_TRUE(store.hasKey("a/c"));
    EXPECT_TRUE(store.remove("top"));
    EXPECT_EQ(rec.removed, QStringList({"a/b", "top"}));
    EXPECT_TRUE(store.hasUnsavedChanges());
}

TEST_F(ConfigJsonTest, ExcludedKeysStayReadableButNeverReachTheFileNorMarkChanges)
{
    ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
    store.addKeyToExcludeFromSaveList("status");
    store.insert("settings/x", 1);
    ASSERT_TRUE(store.save());
    Recorder rec(store);
    store.insert("status", QJsonObject({{"cpu", 5}}));
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(rec.changed, QStringList({"status"}));
    EXPECT_EQ(store.valueAsObject("status").value("cpu").toInt(), 5);
    store.insert("settings/y", 2);
    ASSERT_TRUE(store.save());
    const QJsonObject tree = fileRoot(path()).value("v2").toObject();
    EXPECT_FALSE(tree.contains("status"));
    EXPECT_EQ(tree.value("settings").toObject().value("y").toInt(), 2);
}

TEST_F(ConfigJsonTest, LoadsItsOwnVersionOnlyAndResetLeavesTheFileUntilSaved)
{
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"v1\":{\"old\":1},\"v2\":{\"settings\":{\"a\":1},\"video\":[1,2]}}");
    }
    {
        ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
        EXPECT_EQ(store.valueAsInt("settings/a"), 1);
        EXPECT_EQ(store.valueAsArray("video").size(), 2);
        EXPECT_TRUE(store.value("old").isNull());
    }
    ConfigJson reset("ndirelmo", "json", dir.path(), true, 2);
    EXPECT_TRUE(reset.value("settings").isNull());
    EXPECT_TRUE(fileRoot(path()).contains("v1")); // untouched so far
    reset.insert("fresh", 1);
    ASSERT_TRUE(reset.save());
    const QJsonObject root = fileRoot(path());
    EXPECT_EQ(root.keys(), QStringList({"v2"}));
    EXPECT_EQ(root.value("v2").toObject(), QJsonObject({{"fresh", 1}}));
}

TEST_F(ConfigJsonTest, SaveWritesOnlyWhenChangedAndReportsFailures)
{
    ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
    EXPECT_TRUE(store.hasUnsavedChanges()); // the first save always writes
    ASSERT_TRUE(store.save());
    EXPECT_EQ(fileRoot(path()), QJsonObject({{"v2", QJsonObject()}}));
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_GT(store.lastSaveTimeInMs(), 0);

    ConfigJson unwritable("cfg", "json", "/proc/relmo-no-such-dir", false, 2);
    unwritable.insert("a", 1);
    EXPECT_FALSE(unwritable.save());
    EXPECT_TRUE(unwritable.hasUnsavedChanges()); // the next save tries again
}

TEST_F(ConfigJsonTest, AChangeMadeWhileSavingIsNeverLost)
{
    ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
    std::atomic<bool> stop {false};
    std::atomic<int> last {0};
    std::thread writer([&] {
        for (int i = 1; !stop; ++i) {
            store.insert("counter", i);
            last = i;
        }
    });
    for (int i = 0; i < 200; ++i)
        store.save();
    stop = true;
    writer.join();
    store.save();
    EXPECT_FALSE(store.hasUnsavedChanges());
    EXPECT_EQ(fileRoot(path()).value("v2").toObject().value("counter").toInt(), last.load());
}

TEST_F(ConfigJsonTest, Kill9DuringSavesLeavesAWholeFile)
{
    for (int round = 0; round < 4; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
            const QString big(200000, QChar('x'));
            for (int i = 0;; ++i) {
                store.insert("blob", big + QString::number(i));
                store.save();
            }
        }
        ::usleep(20000 + 15000 * round);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        QFile file(path());
        if (!file.exists())
            continue; // killed before the first commit: nothing replaced
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << "round " << round;
        EXPECT_TRUE(doc.object().value("v2").toObject().value("blob").toString().startsWith("xxxx"));
    }
}

TEST_F(ConfigJsonTest, UnparsableFileIsKeptAsideNotOverwritten)
{
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"v2\": {\"settings\": tru");
    }
    ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
    ASSERT_FALSE(store.keptAsidePath().isEmpty());
    QFile aside(store.keptAsidePath());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{\"v2\": {\"settings\": tru"));
    store.insert("a", 1);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(fileRoot(path()).value("v2").toObject().value("a").toInt(), 1);
}

// Well-formed files that cannot be read as this store's record are kept
// aside like unparsable ones, never replaced by the first save.
TEST_F(ConfigJsonTest, AWellFormedFileWhoseRecordIsNotAnObjectIsKeptAside)
{
    const char* cases[] = {"[{\"v2\": {}}]", "{\"v2\": [1, 2]}", "{\"v2\": 5}", "{\"v2\": \"text\"}",
                           "{\"v2\": true}"};
    for (const char* text : cases) {
        QTemporaryDir here;
        const QString file = here.path() + "/ndirelmo.json";
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(text);
        }
        ConfigJson store("ndirelmo", "json", here.path(), false, 2);
        ASSERT_FALSE(store.keptAsidePath().isEmpty()) << text;
        QFile aside(store.keptAsidePath());
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), QByteArray(text));
        store.insert("a", 1);
        ASSERT_TRUE(store.save());
        QFile saved(file);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(QJsonDocument::fromJson(saved.readAll()).object().value("v2").toObject().value("a").toInt(), 1);
    }
}

} // namespace
