// The versioned JSON configuration store: key paths, signals, exclusions,
// crash-safe saving that loses no change, and files that cannot be read.
#include "configjson.h"
#include "jsonmembers.h"
#include "test_support.h"

#include "json_keys.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <atomic>
#include <memory>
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

TEST_F(ConfigJsonTest, HasKeySearchesTheRestBelowEveryMember)
{
    ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
    store.insert("a/other", 1);
    store.insert("c/b", 1);
    EXPECT_TRUE(store.hasKey("a/b")); // a exists and c holds a member b
    EXPECT_TRUE(store.hasKey("c/b"));
    EXPECT_TRUE(store.hasKey("/c/b/"));
    EXPECT_FALSE(store.hasKey("x/b")); // no member x
    EXPECT_FALSE(store.hasKey("a/zzz"));
    EXPECT_FALSE(store.hasKey(""));
    store.insert("n", QJsonValue(QJsonValue::Null));
    EXPECT_FALSE(store.hasKey("n")); // a stored null is not a key
    store.insert("list", QJsonArray({QJsonObject({{"k", 7}})}));
    EXPECT_EQ(store.findKey("k", store.value("list")), QJsonValue(7));
}

TEST_F(ConfigJsonTest, RemoveDeletesOnlyATopLevelMember)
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

    // a/b is a key, but only a top-level member is ever deleted.
    EXPECT_TRUE(store.remove("a/b"));
    EXPECT_EQ(store.valueAsInt("a/b"), 1);
    EXPECT_EQ(rec.removed, QStringList({"a/b"}));
    EXPECT_TRUE(store.hasUnsavedChanges());

    EXPECT_TRUE(store.remove("top"));
    EXPECT_TRUE(store.value("top").isNull());
    EXPECT_TRUE(store.remove("a"));
    EXPECT_TRUE(store.value("a").isNull());
    EXPECT_EQ(rec.removed, QStringList({"a/b", "top", "a"}));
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
        EXPECT_EQ(store.foreignMembers(), QStringList({"v1"}));
        EXPECT_TRUE(store.unreadFields().isEmpty()); // carried over: nothing to keep aside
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

// What the file holds beside this version's record is written back
// untouched; a file with no record of this version is also copied aside once
// before the first save changes it.
TEST_F(ConfigJsonTest, AnotherVersionsMembersSurviveSavesAndAreKeptAsideOnce)
{
    const QByteArray original = "{\"v1\": {\"settings\": {\"old\": 1}}, \"v3\": [1, {\"x\": null}]}";
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    QString copy;
    {
        ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
        EXPECT_EQ(store.foreignMembers(), QStringList({"v1", "v3"}));
        EXPECT_EQ(store.unreadFields(), QStringList({"v1", "v3"}));
        store.insert("a", 1);
        ASSERT_TRUE(store.save());
        copy = store.unreadCopyPath();
        ASSERT_TRUE(copy.startsWith(path() + ".unread-")) << copy.toStdString();
        QFile kept(copy);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), original);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(copy).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0600u);
        const QJsonObject root = fileRoot(path());
        EXPECT_EQ(root.value("v1"), QJsonDocument::fromJson(original).object().value("v1"));
        EXPECT_EQ(root.value("v3"), QJsonDocument::fromJson(original).object().value("v3"));
        EXPECT_EQ(root.value("v2").toObject().value("a").toInt(), 1);
    }
    // The next start reads its own record: the foreign members stay, and no
    // further copy is made.
    ConfigJson again("ndirelmo", "json", dir.path(), false, 2);
    EXPECT_TRUE(again.unreadFields().isEmpty());
    again.insert("b", 2);
    ASSERT_TRUE(again.save());
    EXPECT_TRUE(again.unreadCopyPath().isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList({"ndirelmo.json.unread-*"}, QDir::Files).size(), 1);
    EXPECT_EQ(fileRoot(path()).keys(), QStringList({"v1", "v2", "v3"}));
}

// The member scanner follows JSON's grammar and nothing more: every member
// of the top-level object as its key's and its value's text, or a refusal.
TEST(JsonTopLevelMembers, SpansOfEachMemberOrARefusal)
{
    struct Case {
        const char* text;
        bool ok;
        QList<QPair<QByteArray, QByteArray>> members; // key text, value text
    };
    const Case cases[] = {
        {"{}", true, {}},
        {"\xEF\xBB\xBF { } \r\n", true, {}},
        {"{\"a\":1}", true, {{"\"a\"", "1"}}},
        {"{ \"a\" : -0.0 , \"b\\\"\" :\t[1, {\"x\": \"}\"}] ,\"c\":{\"d\":null}}", true,
         {{"\"a\"", "-0.0"}, {"\"b\\\"\"", "[1, {\"x\": \"}\"}]"}, {"\"c\"", "{\"d\":null}"}}},
        {"{\"n\": 12345678901234567890, \"e\": 1E+2, \"f\": 0.5e-3, \"t\": true, \"s\": \"\\u00e9\\n\"}", true,
         {{"\"n\"", "12345678901234567890"}, {"\"e\"", "1E+2"}, {"\"f\"", "0.5e-3"}, {"\"t\"", "true"},
          {"\"s\"", "\"\\u00e9\\n\""}}},
        {"", false, {}},
        {"[]", false, {}},
        {"{\"a\":1", false, {}},
        {"{\"a\":1,}", false, {}},
        {"{\"a\" 1}", false, {}},
        {"{\"a\":01}", false, {}},
        {"{\"a\":1.}", false, {}},
        {"{\"a\":.5}", false, {}},
        {"{\"a\":+1}", false, {}},
        {"{\"a\":1e}", false, {}},
        {"{\"a\":tru}", false, {}},
        {"{\"a\":\"\\x\"}", false, {}},
        {"{\"a\":\"\\u12g4\"}", false, {}},
        {"{\"a\":\"line\nend\"}", false, {}},
        {"{\"a\":[1 2]}", false, {}},
        {"{\"a\":{1:2}}", false, {}},
        {"{\"a\":1} x", false, {}},
        {"{\"a\":1}{}", false, {}},
        {"{a:1}", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray text(c.text);
        QVector<zuk::JsonMemberSpan> spans;
        EXPECT_EQ(zuk::scanJsonTopLevelMembers(text, &spans), c.ok);
        ASSERT_EQ(spans.size(), c.members.size());
        for (int i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(text.mid(spans[i].keyBegin, spans[i].keyEnd - spans[i].keyBegin), c.members[i].first);
            EXPECT_EQ(text.mid(spans[i].valueBegin, spans[i].valueEnd - spans[i].valueBegin), c.members[i].second);
        }
    }
    // Any depth is followed without exhausting the stack; a member nested
    // past kJsonMaxDepth levels (the top-level object the first) is marked.
    const int max = zuk::kJsonMaxDepth;
    struct Deep {
        int containers;  // nested inside the member's value
        bool deep;
    };
    for (const Deep& d : {Deep{max - 1, false}, Deep{max, true}, Deep{100000, true}}) {
        SCOPED_TRACE(d.containers);
        QByteArray nested;
        for (int i = 0; i < d.containers; ++i)
            nested += i % 2 ? "{\"k\": " : "[1, ";
        nested += "null";
        for (int i = d.containers - 1; i >= 0; --i)
            nested += i % 2 ? "}" : "]";
        const QByteArray text = "{\"a\": " + nested + ", \"v2\": {}}";
        QVector<zuk::JsonMemberSpan> spans;
        ASSERT_TRUE(zuk::scanJsonTopLevelMembers(text, &spans));
        ASSERT_EQ(spans.size(), 2);
        EXPECT_EQ(text.mid(spans[0].valueBegin, spans[0].valueEnd - spans[0].valueBegin), nested);
        EXPECT_EQ(spans[0].deep, d.deep);
        EXPECT_FALSE(spans[1].deep);
        EXPECT_EQ(text.mid(spans[1].keyBegin, spans[1].keyEnd - spans[1].keyBegin), "\"v2\"");
    }
    EXPECT_FALSE(zuk::scanJsonTopLevelMembers("{\"a\":" + QByteArray(100000, '['), nullptr));
    EXPECT_FALSE(zuk::scanJsonTopLevelMembers("{\"a\":" + QByteArray(100000, '[') + QByteArray(99999, ']') + "}", nullptr));
    EXPECT_FALSE(zuk::scanJsonTopLevelMembers("{\"a\": [[1], {\"k\": 2]]}", nullptr));
    EXPECT_FALSE(zuk::scanJsonTopLevelMembers("{\"a\": [1, ]}", nullptr));
    EXPECT_FALSE(zuk::scanJsonTopLevelMembers("{\"a\": {\"k\" 1}}", nullptr));
}

// Members beside this version's record come back as the file wrote them,
// through any number of starts and saves: numbers Qt holds as doubles
// (beyond 2^53, negative zero, trailing zeros, exponents), escapes and the
// order of keys inside them. Nothing needs keeping aside for that.
TEST_F(ConfigJsonTest, ForeignMembersKeepTheirTextThroughSixSaves)
{
    const QByteArray v1 = "{\"big\": 12345678901234567890, \"exact\": 9007199254740993, \"negZero\": -0.0,"
                          " \"trail\": 1.10, \"exp\": 1E+2, \"small\": 5e-324,"
                          " \"text\": \"tab\\there \\u00e9 \\\"q\\\" \\/ \\ud83c\\udfa5\","
                          " \"z\": 1, \"a\": [3, 2, {\"y\": 1, \"b\": 2}], \"empty\": {}}";
    const QByteArray v0 = "-0.0";
    const QByteArray v3 = "[\n  1.0,\n  \"\\u0000\"\n]";
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"v3\":" + v3 + ",\r\n \"v1\" :\t" + v1 + ", \"v2\": {\"settings\": {\"a\": 1}}, \"v0\": " + v0 + "}");
    }
    QByteArray previous;
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE(round);
        ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
        EXPECT_EQ(store.foreignMembers(), QStringList({"v0", "v1", "v3"}));
        EXPECT_TRUE(store.foreignMembersKeptAsWritten());
        EXPECT_TRUE(store.unreadFields().isEmpty());
        EXPECT_EQ(store.valueAsInt("settings/a"), 1);
        store.insert("round", round);
        ASSERT_TRUE(store.save());
        EXPECT_TRUE(store.unreadCopyPath().isEmpty());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.contains("\n    \"v1\": " + v1 + ",\n")) << bytes.constData();
        EXPECT_TRUE(bytes.contains("\n    \"v0\": " + v0 + ",\n")) << bytes.constData();
        EXPECT_TRUE(bytes.contains("\n    \"v3\": " + v3 + "\n}\n")) << bytes.constData();
        const QJsonObject root = QJsonDocument::fromJson(bytes).object();
        EXPECT_EQ(root.keys(), QStringList({"v0", "v1", "v2", "v3"}));
        EXPECT_EQ(root.value("v2").toObject().value("round").toInt(), round);
        // From the first save on, only the record's change moves a byte.
        if (!previous.isEmpty()) {
            QByteArray expected = previous;
            expected.replace("\"round\": " + QByteArray::number(round - 1), "\"round\": " + QByteArray::number(round));
            EXPECT_EQ(bytes, expected);
        }
        previous = bytes;
    }
    EXPECT_TRUE(QDir(dir.path()).entryList({"ndirelmo.json.unread-*"}, QDir::Files).isEmpty());
}

// Without foreign members the file is exactly Qt's indented text of the
// root, excluded members left out: the stored file's format stays.
TEST_F(ConfigJsonTest, WithoutForeignMembersTheFileIsQtsIndentedText)
{
    const QJsonObject trees[] = {
        QJsonObject(),
        QJsonObject{{"a", 1}},
        QJsonObject{{"settings", QJsonObject{{"x", 1.5}, {"list", QJsonArray{1, QJsonObject(), QJsonArray(), "t\n\"x"}}}},
                    {"status", QJsonObject{{"cpu", 5}}},
                    {"empty", QJsonObject()},
                    {"\xc3\xa9t\xc3\xa9", true}},
    };
    for (const QJsonObject& tree : trees) {
        QTemporaryDir here;
        ConfigJson store("ndirelmo", "json", here.path(), false, 2);
        store.addKeyToExcludeFromSaveList("status");
        for (auto it = tree.constBegin(); it != tree.constEnd(); ++it)
            store.insert(it.key(), it.value());
        EXPECT_EQ(store.fileBytes(), store.asJson(true, QJsonDocument::Indented).toUtf8());
        ASSERT_TRUE(store.save());
        QFile file(here.path() + "/ndirelmo.json");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), store.asJson(true, QJsonDocument::Indented).toUtf8());
    }
}

// A foreign member keeps its text at any depth the parser reads: one nested
// past the scanner's depth is followed all the same, and it does not make
// the others go as Qt reads them. Only a member that cannot be told apart (a
// repeated one, whose earlier text Qt's parser drops) is written as Qt reads
// it, and only it counts as unread.
TEST_F(ConfigJsonTest, ForeignMembersKeepTheirTextAtAnyDepthAndOnlyARepeatGoesAsQtReadsIt)
{
    const int depth = zuk::kJsonMaxDepth + 1;
    const QByteArray deep = QByteArray(depth, '[') + "1.10" + QByteArray(depth, ']');
    const QByteArray original = "{\"v1\": " + deep + ", \"v0\": 12345678901234567890, \"v3\": 1.10, \"v3\": 2.50,"
                                " \"v2\": {\"a\": 1}}";
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    std::unique_ptr<ConfigJson> made;
    {
        const zukfuzz::LeakCheckOff off(true); // Qt's parser leaks the earlier of two repeated members
        made = std::make_unique<ConfigJson>("ndirelmo", "json", dir.path(), false, 2);
    }
    ConfigJson& store = *made;
    EXPECT_FALSE(store.foreignMembersKeptAsWritten());
    EXPECT_EQ(store.unreadFields(), QStringList({"v3"}));
    store.insert("b", 2);
    ASSERT_TRUE(store.save());
    QFile saved(path());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.contains("\"v1\": " + deep + ",\n")) << "the deep member's own text";
    EXPECT_TRUE(bytes.contains("\"v0\": 12345678901234567890,\n"));
    EXPECT_TRUE(bytes.contains("\"v3\": 2.5\n")) << "the repeat as Qt read it";
    EXPECT_LT(bytes.size(), original.size() + 100) << "written as it was, not indented level by level";
    const QJsonObject root = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(root.value("v2").toObject(), (QJsonObject{{"a", 1}, {"b", 2}}));
    EXPECT_EQ(root.value("v1"), QJsonDocument::fromJson(original).object().value("v1"));
    QFile kept(store.unreadCopyPath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), original);
}

// Noted fields make the first save keep the original; while the copy cannot
// be written the file is not replaced and the save fails with the reason.
TEST_F(ConfigJsonTest, UnreadFieldsKeepTheOriginalBeforeTheFirstSave)
{
    const QByteArray original = "{\"v2\": {\"settings\": {\"location\": 7}}}";
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(original);
    }
    ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
    EXPECT_EQ(store.loadedRecord(), QJsonDocument::fromJson(original).object().value("v2").toObject());
    store.insert("settings/location", "7");
    store.noteUnreadFields(ConfigJson::changedPaths(store.loadedRecord(), store.record()));
    EXPECT_EQ(store.unreadFields(), QStringList({"settings/location"}));
    ASSERT_TRUE(::chmod(QFile::encodeName(dir.path()).constData(), 0500) == 0);
    const bool root = ::geteuid() == 0; // root writes into a read-only folder all the same
    if (!root) {
        const ConfigJson::SaveOutcome failed = store.saveNow();
        EXPECT_FALSE(failed.ok);
        EXPECT_EQ(failed.errorNumber, EACCES);
        EXPECT_TRUE(failed.errorText.contains("could not be kept")) << failed.errorText.toStdString();
        QFile unchanged(path());
        ASSERT_TRUE(unchanged.open(QIODevice::ReadOnly));
        EXPECT_EQ(unchanged.readAll(), original);
    }
    ASSERT_TRUE(::chmod(QFile::encodeName(dir.path()).constData(), 0700) == 0);
    ASSERT_TRUE(store.save());
    QFile kept(store.unreadCopyPath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), original);
    EXPECT_EQ(fileRoot(path()).value("v2").toObject().value("settings").toObject().value("location"), QJsonValue("7"));
}

TEST(ConfigJsonChangedPaths, ListsEveryValueNotKeptAsItWas)
{
    struct Case
    {
        const char* before;
        const char* after;
        QStringList paths;
    };
    const Case cases[] = {
        {"{\"a\": 1}", "{\"a\": 1, \"b\": 2}", {}},
        {"{\"a\": 7}", "{\"a\": \"7\"}", {"a"}},
        {"{\"a\": {\"b\": true, \"c\": 1}}", "{\"a\": {\"c\": 1}}", {"a/b"}},
        {"{\"a\": {\"b\": 1}}", "{\"a\": 5}", {"a"}},
        {"{\"l\": [{\"x\": 1}, {\"x\": 2}, 3]}", "{\"l\": [{\"x\": 1}, {\"x\": 9}]}", {"l/1/x", "l/2"}},
        {"{\"n\": null, \"e\": {}}", "{\"n\": null, \"e\": {\"new\": 1}}", {}},
        {"{\"d\": 2}", "{\"d\": 2.0}", {}},
    };
    for (const Case& c : cases) {
        const QJsonObject before = QJsonDocument::fromJson(c.before).object();
        const QJsonObject after = QJsonDocument::fromJson(c.after).object();
        EXPECT_EQ(ConfigJson::changedPaths(before, after), c.paths) << c.before << " -> " << c.after;
    }
}

// Temporary files of an interrupted save are removed when the store starts,
// whatever six characters the system chose for them (lower-case letters
// alone among them); other files beside it stay, an operator's copy named
// like the earlier temporary form included.
TEST_F(ConfigJsonTest, LeftoverTemporaryFilesAreRemovedAtStart)
{
    const QString pattern = ConfigJson::temporaryPathPattern(path());
    ASSERT_TRUE(pattern.endsWith("XXXXXX"));
    ASSERT_EQ(QFileInfo(pattern).dir().absolutePath(), QDir(dir.path()).absolutePath()) << "beside the file";
    const QString temporary = QFileInfo(pattern).fileName().chopped(6);
    const QStringList leftovers = {"ndirelmo.json.a1B2c3", "ndirelmo.json.ZZZZZZ", temporary + "abcdef",
                                   temporary + "201901", temporary + "a1B2c3"};
    const QStringList others = {"ndirelmo.json.abc", "ndirelmo.json.unread-20260101-000000-000",
                                "other.json.a1B2c3", "ndirelmo.json.a1B2c3d", "ndirelmo.json.backup",
                                "ndirelmo.json.201901"};
    for (const QString& name : leftovers + others) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"v2\": {\"half");
    }
    ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFile::exists(dir.filePath(name))) << name.toStdString();
    for (const QString& name : others)
        EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();
    EXPECT_EQ(ConfigJson::removeLeftoverTempFiles(path()), 0);
}

} // namespace

namespace {

// The warnings logged while it lives.
class WarningCapture
{
public:
    WarningCapture() { s_previous = qInstallMessageHandler(&WarningCapture::handle); }
    ~WarningCapture() { qInstallMessageHandler(s_previous); }
    static QStringList& lines()
    {
        static QStringList all;
        return all;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (type == QtWarningMsg)
            lines().append(text);
        if (s_previous)
            s_previous(type, context, text);
    }
    static QtMessageHandler s_previous;
};
QtMessageHandler WarningCapture::s_previous = nullptr;

} // namespace

// File shapes whose text holds this version's record beside what it cannot
// tell apart or parse: over three starts each (with a save at each) the
// record loaded, the warning at the first start, and how many copies of the
// original are kept. Nothing of the record is lost and copies do not
// multiply.
TEST_F(ConfigJsonTest, FileShapesOverThreeStartsKeepTheRecordAndOneCopy)
{
    const QByteArray deep = QByteArray(513, '[') + "1.10" + QByteArray(513, ']');
    // Past what Qt's parser takes (and far past the stack a recursive reader needs).
    const QByteArray deeper = QByteArray(100000, '[') + "1.10" + QByteArray(100000, ']');
    struct Case {
        const char* name;
        QByteArray text;
        int loaded;           // settings/a at the first start
        const char* warning;  // a part of the first start's warning
        int unreadCopies;
        int keptAside;        // ".unreadable-" files
    };
    const Case cases[] = {
        {"repeated v2", "{\"v2\": {\"settings\": {\"a\": 1}}, \"v2\": {\"settings\": {\"a\": 2}}}", 2,
         "holds the record v2 2 times", 1, 0},
        {"v2 repeated in escapes", "{\"v2\": {\"settings\": {\"a\": 1}}, \"\\u0076\\u0032\": {\"settings\": {\"a\": 3}}}", 3,
         "holds the record v2 2 times", 1, 0},
        {"a foreign member 513 deep, and one repeated", "{\"v1\": " + deep + ", \"v3\": 1, \"v3\": 2, \"v2\": {\"settings\": {\"a\": 4}}}", 4,
         "not written back as they were: v3", 1, 0},
        {"invalid UTF-8 in a foreign string", "{\"v1\": \"\xff\xfe\", \"v2\": {\"settings\": {\"a\": 5}}}", 5,
         "cannot be parsed as a whole", 1, 0},
        {"invalid UTF-8 in a foreign key", "{\"v\xff\": 1, \"v2\": {\"settings\": {\"a\": 6}}}", 6,
         "cannot be parsed as a whole", 1, 0},
        {"bytes after the object", "{\"v2\": {\"settings\": {\"a\": 7}}}\n garbage", 7, "cannot be parsed as a whole", 1,
         0},
        {"a foreign member 100,000 deep", "{\"v1\": " + deeper + ", \"v2\": {\"settings\": {\"a\": 9}}}", 9,
         "cannot be parsed as a whole", 1, 0},
        {"a cut record", "{\"v2\": {\"settings\": {\"a\": 8}", 0, "file cannot be parsed", 0, 1},
        {"the record as null", "{\"v2\": null}", 0, "holds the record v2 as null", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir here;
        ASSERT_TRUE(here.isValid());
        const QString file = here.path() + "/ndirelmo.json";
        {
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(c.text);
        }
        for (int start = 1; start <= 3; ++start) {
            SCOPED_TRACE(start);
            WarningCapture::lines().clear();
            WarningCapture capture;
            std::unique_ptr<ConfigJson> made;
            {
                // Qt's parser leaks the earlier of two repeated records.
                const zukfuzz::LeakCheckOff off(start == 1);
                made = std::make_unique<ConfigJson>("ndirelmo", "json", here.path(), false, 2);
            }
            ConfigJson& store = *made;
            EXPECT_EQ(store.valueAsInt("settings/a"), c.loaded) << "the record is carried from start to start";
            if (start > 1) {
                EXPECT_EQ(store.valueAsInt("start"), start - 1);
            }
            store.insert("start", start);
            ASSERT_TRUE(store.save());
            const QString warnings = WarningCapture::lines().join('\n');
            if (start == 1) {
                EXPECT_TRUE(warnings.contains(c.warning)) << warnings.toStdString();
            }
        }
        EXPECT_EQ(QDir(here.path()).entryList({"ndirelmo.json.unread-*"}, QDir::Files).size(), c.unreadCopies);
        EXPECT_EQ(QDir(here.path()).entryList({"ndirelmo.json.unreadable-*"}, QDir::Files).size(), c.keptAside);
        const QStringList copies = QDir(here.path()).entryList({"ndirelmo.json.unread*"}, QDir::Files);
        if (!copies.isEmpty()) {
            QFile kept(here.path() + "/" + copies.first());
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), c.text) << "the copy holds the original bytes";
        }
        EXPECT_EQ(fileRoot(file).value("v2").toObject().value("start").toInt(), 3);
    }
}

namespace {

const QString kMark = QString(QChar(0xFEFF));

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace

// U+FEFF is a character like any other in a text: at the start of a value,
// of an array's item, of a key (at any depth), inside and at the end, alone,
// and in a member beside the record. The file the store writes holds it
// raw, and the next start reads every text back as it was, with nothing
// noted as unread. A mark before the whole document is no text's and is
// skipped, as ever.
TEST_F(ConfigJsonTest, EveryCharacterOfEveryTextSurvivesARestart)
{
    const QJsonObject record{
        {"name", kMark + "Studio A"},
        {"inside", "Stu" + kMark + "dio"},
        {"end", "Studio" + kMark},
        {"alone", kMark},
        {"twice", kMark + kMark + "x"},
        {kMark + "key", "plain"},
        {"settings", QJsonObject{{kMark + "nested", QJsonObject{{"deeper", kMark + "deep"}}},
                                 {"list", QJsonArray{kMark + "first", "second", QJsonArray{kMark + "inner"}}},
                                 {"escaped\"quote", kMark + "after \" and \\ escapes"}}},
    };
    {
        writeAll(path(), "{\"v1\": {\"old\": \"" + (kMark + "foreign").toUtf8() + "\"}, \"v2\": {}}");
        ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
        for (auto it = record.constBegin(); it != record.constEnd(); ++it)
            store.insert(it.key(), it.value());
        ASSERT_TRUE(store.save());
        ASSERT_TRUE(readAll(path()).contains("\"\xEF\xBB\xBFStudio A\"")) << "written raw, as Qt writes it";
    }
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
        EXPECT_EQ(store.record(), record);
        EXPECT_EQ(store.valueAsString("settings/" + kMark + "nested/deeper"), kMark + "deep");
        EXPECT_EQ(store.foreignMembers(), QStringList{"v1"});
        EXPECT_TRUE(store.foreignMembersKeptAsWritten());
        EXPECT_EQ(store.unreadFields(), QStringList());
        store.insert("name", record.value("name")); // saved again as it reads
        ASSERT_TRUE(store.save());
        EXPECT_TRUE(readAll(path()).contains("\"v1\": {\"old\": \"\xEF\xBB\xBF" "foreign\"}")) << "the member's own text";
    }
    EXPECT_EQ(QDir(dir.path()).entryList({"ndirelmo.json.unread*"}, QDir::Files | QDir::Hidden), QStringList());

    // A mark before the document: skipped, and the texts keep theirs.
    writeAll(path(), "\xEF\xBB\xBF{\"v2\": {\"name\": \"\xEF\xBB\xBFStudio B\"}}");
    ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
    EXPECT_EQ(store.record(), (QJsonObject{{"name", kMark + "Studio B"}}));
    EXPECT_EQ(store.unreadFields(), QStringList());
    EXPECT_EQ(store.keptAsidePath(), QString());
}

// A key that begins with U+FEFF is not the record's key: a file whose only
// record is "<U+FEFF>v2" (as another tool may write it) has no record of
// this version. That member is kept as any other member beside the record,
// written back as the file held it; it is noted as unread, said in a
// warning and the original copied before the first save, once.
TEST_F(ConfigJsonTest, ARecordKeyBeginningWithAMarkIsAMemberBesideTheRecord)
{
    const QByteArray member = "\"\xEF\xBB\xBFv2\": {\"settings\": {\"a\": 1, \"b\": 1.10}}";
    const QByteArray original = "{" + member + "}";
    for (const bool unparsable : {false, true}) {
        SCOPED_TRACE(unparsable ? "beside a record in a text that does not parse whole" : "alone");
        QTemporaryDir here;
        ASSERT_TRUE(here.isValid());
        const QString file = here.path() + "/ndirelmo.json";
        // The second shape: a record of this version in a text Qt cannot parse (bytes after the object).
        const QByteArray text = unparsable ? "{" + member + ", \"v2\": {\"settings\": {\"a\": 2}}} garbage" : original;
        writeAll(file, text);
        {
            WarningCapture::lines().clear();
            WarningCapture capture;
            ConfigJson store("ndirelmo", "json", here.path(), false, 2);
            EXPECT_EQ(store.valueAsInt("settings/a"), unparsable ? 2 : 0) << "the marked member is no record";
            if (!unparsable) {
                EXPECT_EQ(store.foreignMembers(), QStringList{kMark + "v2"});
                EXPECT_TRUE(store.foreignMembersKeptAsWritten());
            }
            EXPECT_TRUE(store.unreadFields().contains(kMark + "v2")) << store.unreadFields().join(", ").toStdString();
            store.insert("start", 1);
            ASSERT_TRUE(store.save());
            EXPECT_FALSE(store.unreadCopyPath().isEmpty());
            EXPECT_EQ(readAll(store.unreadCopyPath()), text) << "the copy holds the original bytes";
            EXPECT_TRUE(WarningCapture::lines().join('\n').contains("did not take as stored"))
                << WarningCapture::lines().join('\n').toStdString();
            if (!unparsable) {
                EXPECT_TRUE(readAll(file).contains(member)) << "written back as the file held it";
            }
        }
        if (unparsable)
            continue;
        ConfigJson again("ndirelmo", "json", here.path(), false, 2);
        EXPECT_EQ(again.valueAsInt("start"), 1);
        EXPECT_EQ(again.foreignMembers(), QStringList{kMark + "v2"});
        EXPECT_EQ(again.unreadFields(), QStringList()) << "carried over untouched";
        again.insert("start", 2);
        ASSERT_TRUE(again.save());
        EXPECT_TRUE(readAll(file).contains(member));
        EXPECT_EQ(QDir(here.path()).entryList({"ndirelmo.json.unread-*"}, QDir::Files).size(), 1);
    }
}

// Every file the service writes durably in its folder loses the temporary
// an interrupted write left (".<name>.saving-XXXXXX") when the store starts,
// whatever its name: the store's own, its unread copies, the EULA mark, the
// NDI runtime's file, the login's files and counts. Files of other forms
// stay: an operator's copies, names that only look alike, a link.
TEST_F(ConfigJsonTest, EveryDurableFilesLeftoverGoesAtStart)
{
    const QStringList durable = {"ndirelmo.json", "ndirelmo.json.unread-20260101-000000-000",
                                 "ndirelmo_eula_accepted", "ndi-config.v1.json", "password",
                                 "initial-password", "apikey", "device-key", "login-state", "signed-in"};
    QStringList leftovers;
    for (const QString& name : durable) {
        QString pattern = QFileInfo(ConfigJson::temporaryPathPattern(dir.filePath(name))).fileName();
        ASSERT_TRUE(pattern.endsWith("XXXXXX")) << pattern.toStdString();
        pattern.chop(6);
        leftovers << pattern + "a1B2c3" << pattern + "abcdef" << pattern + "201901";
    }
    const QStringList kept = {"login-state.bak", "login-state.saving", ".login-state.saving",
                              ".login-state.saving-abc12", ".login-state.saving-abc1234", "login-state.saving-abc123",
                              ".saving-abc123", "ndirelmo.json.unread-20260101-000000-000", "signed-in.old"};
    for (const QString& name : leftovers + kept)
        writeAll(dir.filePath(name), "half");
    const QString link = dir.filePath(".signed-in.saving-LnK123");
    ASSERT_EQ(::symlink(QFile::encodeName(dir.filePath("signed-in.old")).constData(), QFile::encodeName(link).constData()), 0);

    ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink()) << "a link is not followed nor removed";
    EXPECT_EQ(ConfigJson::removeLeftoverTempFilesIn(dir.path()), 0);
}

// A sweep of the folder while durable writes run takes none of their files:
// every write ends with its file in place.
TEST_F(ConfigJsonTest, ASweepLeavesTheWritesInHandAlone)
{
    std::atomic<bool> writing{true};
    std::atomic<int> swept{0};
    std::thread sweeper([&] {
        while (writing.load())
            swept += ConfigJson::removeLeftoverTempFilesIn(dir.path());
    });
    int failed = 0;
    QString failure;
    for (int i = 0; i < 60; ++i) {
        QString step;
        const int error = ConfigJson::writeFileDurably(dir.filePath("login-state"), QByteArray::number(i), step);
        if (error != 0) {
            ++failed;
            failure = step + ": " + QString::fromLocal8Bit(std::strerror(error));
        }
    }
    writing = false;
    sweeper.join();
    EXPECT_EQ(failed, 0) << failure.toStdString();
    EXPECT_EQ(swept.load(), 0);
    EXPECT_EQ(readAll(dir.filePath("login-state")), "59");
}
