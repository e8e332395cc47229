// Saving the configuration before a writer is answered: the durable write
// and its failures, and the saver that batches waiting writers into one save
// (group commit), reports failures to each of them and retries.
#include "configjson.h"
#include "configsaver.h"
#include "zukleftovers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cerrno>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

using zuk::ConfigJson;
using zuk::ConfigSaver;

namespace {

void ensureApp()
{
    static int argc = 1;
    static char name[] = "relmo_toolkit_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}

QJsonObject fileTree(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object().value("v2").toObject();
}

// Runs the event loop until the condition holds (bounded, never a timing
// assertion: the bound only ends a hung test).
template <typename Condition>
bool processUntil(Condition condition, int ms = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// A file writer that holds every write until released, then writes for real
// or fails with a given errno.
struct GateWriter
{
    std::mutex lock;
    std::condition_variable changed;
    bool open = true;
    int entered = 0;
    int failWith = 0;

    ConfigJson::FileWriter writer()
    {
        return [this](const QString& path, const QByteArray& bytes, QString& step) {
            std::unique_lock<std::mutex> guard(lock);
            ++entered;
            changed.notify_all();
            changed.wait(guard, [this] { return open; });
            if (failWith != 0) {
                step = QStringLiteral("write");
                return failWith;
            }
            guard.unlock();
            return ConfigJson::writeFileDurably(path, bytes, step);
        };
    }
    void close()
    {
        std::lock_guard<std::mutex> guard(lock);
        open = false;
    }
    void release()
    {
        std::lock_guard<std::mutex> guard(lock);
        open = true;
        changed.notify_all();
    }
    bool waitEntered(int count)
    {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, std::chrono::seconds(60), [&] { return entered >= count; });
    }
};

class ConfigSaverTest : public ::testing::Test
{
protected:
    void SetUp() override { ensureApp(); }
    QTemporaryDir dir;
    QString path() const { return dir.path() + "/ndirelmo.json"; }
};

} // namespace

TEST_F(ConfigSaverTest, AFailedWriteLeavesTheOldFileAndReportsTheReason)
{
    ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
    store.insert("value", 1);
    ASSERT_TRUE(store.save());
    const QByteArray before = [&] {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();

    const struct {
        int error;
        const char* text;
    } cases[] = {{ENOSPC, "No space left on device"}, {EIO, "Input/output error"}, {EDQUOT, "quota"}};
    for (const auto& c : cases) {
        store.setFileWriter([&](const QString&, const QByteArray&, QString& step) {
            step = QStringLiteral("write");
            return c.error;
        });
        store.insert("value", 2);
        const ConfigJson::SaveOutcome outcome = store.saveNow();
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.errorNumber, c.error);
        EXPECT_TRUE(outcome.errorText.contains(c.text, Qt::CaseInsensitive)) << outcome.errorText.toStdString();
        EXPECT_TRUE(store.hasUnsavedChanges());
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
    }
    store.setFileWriter(nullptr);
    EXPECT_TRUE(store.save());
    EXPECT_EQ(fileTree(path()).value("value").toInt(), 2);
    // No temporary file is left behind by the real writer (hidden ones included).
    EXPECT_EQ(zuktest::leftoverTemporaries(dir.path()), "");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"ndirelmo.json"}));
}

TEST_F(ConfigSaverTest, TheRealWriterReportsAFolderItCannotWrite)
{
    QString step;
    const int error = ConfigJson::writeFileDurably("/proc/relmo-no-such-dir/cfg.json", "{}", step);
    EXPECT_NE(error, 0);
    EXPECT_EQ(step, QStringLiteral("create"));
}

// Writers that arrive while a save runs share the next one: two saves for
// fifty writers, each answered only once its own change is in the file, in
// the order they called (a pass of the event loop at a time); one that calls
// while they are being answered, with nothing left unsaved, is answered
// after them, not before.
TEST_F(ConfigSaverTest, WritersWaitingDuringASaveShareTheNextOne)
{
    ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
    ASSERT_TRUE(store.save());
    GateWriter gate;
    store.setFileWriter(gate.writer());
    ConfigSaver saver(store);
    QObject context;

    gate.close();
    int answered = 0;
    std::vector<int> order;  // of the batch's writers, 1 to 50, and the late one
    store.insert("w0", 0);
    saver.saveThen(&context, [&](const ConfigJson::SaveOutcome& outcome) {
        EXPECT_TRUE(outcome.ok);
        EXPECT_EQ(fileTree(path()).value("w0").toInt(), 0);
        ++answered;
    });
    ASSERT_TRUE(gate.waitEntered(1)); // the first save holds in its write
    const int writers = 50;
    for (int i = 1; i <= writers; ++i) {
        const QString key = QStringLiteral("w%1").arg(i);
        store.insert(key, i);
        saver.saveThen(&context, [&, key, i](const ConfigJson::SaveOutcome& outcome) {
            EXPECT_TRUE(outcome.ok);
            EXPECT_EQ(fileTree(path()).value(key).toInt(-1), i) << key.toStdString();
            ++answered;
            order.push_back(i);
            if (i == 1) {
                EXPECT_FALSE(store.hasUnsavedChanges());
                saver.saveThen(&context, [&](const ConfigJson::SaveOutcome& late) {
                    EXPECT_TRUE(late.ok);
                    order.push_back(writers + 1);
                });
            }
        });
    }
    EXPECT_EQ(answered, 0);
    gate.release();
    ASSERT_TRUE(processUntil([&] { return int(order.size()) == writers + 1; }));
    EXPECT_EQ(answered, writers + 1);
    for (int i = 0; i < int(order.size()); ++i)
        ASSERT_EQ(order[size_t(i)], i + 1) << "answer " << i;
    EXPECT_LE(saver.saveCount(), 3u); // the held save, one batch, at most one that finds nothing to do
    EXPECT_FALSE(store.hasUnsavedChanges());

    // Nothing unsaved: answered at once.
    bool direct = false;
    saver.saveThen(&context, [&](const ConfigJson::SaveOutcome& outcome) { direct = outcome.ok; });
    EXPECT_TRUE(direct);
}

TEST_F(ConfigSaverTest, AFailedSaveAnswersItsWritersAndIsRetriedUntilItWorks)
{
    ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
    store.insert("value", 1);
    ASSERT_TRUE(store.save());
    GateWriter gate;
    gate.failWith = ENOSPC;
    store.setFileWriter(gate.writer());
    ConfigSaver saver(store);
    int failingSignals = 0, recoveredSignals = 0;
    QObject::connect(&saver, &ConfigSaver::failingChanged,
                     [&](bool failing) { ++(failing ? failingSignals : recoveredSignals); });
    QObject context;

    store.insert("value", 2);
    int answers = 0;
    ConfigJson::SaveOutcome seen;
    saver.saveThen(&context, [&](const ConfigJson::SaveOutcome& outcome) {
        seen = outcome;
        ++answers;
    });
    ASSERT_TRUE(processUntil([&] { return answers == 1; }));
    EXPECT_FALSE(seen.ok);
    EXPECT_EQ(seen.errorNumber, ENOSPC);
    const ConfigSaver::Failure failure = saver.failure();
    EXPECT_TRUE(failure.failing);
    EXPECT_GT(failure.sinceMs, 0);
    EXPECT_EQ(fileTree(path()).value("value").toInt(), 1); // the old file is whole

    // A writer whose context is gone is never called.
    {
        QObject gone;
        store.insert("value", 3);
        saver.saveThen(&gone, [&](const ConfigJson::SaveOutcome&) { ADD_FAILURE() << "called after its context"; });
    }
    // Space again: the retry saves without any writer asking.
    {
        std::lock_guard<std::mutex> guard(gate.lock);
        gate.failWith = 0;
    }
    ASSERT_TRUE(processUntil([&] { return !saver.failure().failing && recoveredSignals == 1; }));
    EXPECT_EQ(failingSignals, 1);
    EXPECT_EQ(fileTree(path()).value("value").toInt(), 3);
    EXPECT_FALSE(store.hasUnsavedChanges());
}

TEST_F(ConfigSaverTest, BackgroundRequestsSaveAndStopAnswersLaterWritersWithAFailure)
{
    ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
    ConfigSaver saver(store);
    store.insert("background", 7);
    saver.requestSave();
    ASSERT_TRUE(processUntil([&] { return !store.hasUnsavedChanges(); }));
    EXPECT_EQ(fileTree(path()).value("background").toInt(), 7);

    saver.stop();
    store.insert("late", 1);
    QObject context;
    bool failed = false;
    saver.saveThen(&context, [&](const ConfigJson::SaveOutcome& outcome) { failed = !outcome.ok; });
    EXPECT_TRUE(failed);
}
