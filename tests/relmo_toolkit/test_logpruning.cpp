// Pruning old log files of one kind down to a maximum count.
#include "logpruning.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/time.h>

using zuk::LogRoller;
using zuk::LogType;

namespace {

class LogPruningTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;

    // Creates an empty file and sets its times explicitly, so the order by age does not depend on
    // how fast the test runs.
    void makeFile(const QString& name, int ageSeconds)
    {
        QFile file(dir.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        struct timeval times[2];
        // Counted back from a fixed moment: age 100 gives 1699999900, and a larger age means an
        // older file.
        times[0].tv_sec = times[1].tv_sec = 1700000000 - ageSeconds;
        times[0].tv_usec = times[1].tv_usec = 0;
        ASSERT_EQ(::utimes(QFile::encodeName(file.fileName()).constData(), times), 0);
    }
    // Reads the directory afresh at each call, sorted by name. Hidden entries are left out, as
    // QDir::Hidden is not asked for.
    QStringList names() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }
};

TEST_F(LogPruningTest, KeepsTheNewestAndDeletesTheOldest)
{
    for (int i = 0; i < 12; ++i)
        makeFile(QString("crash_%1.log").arg(i, 2, 10, QChar('0')), 100 - i); // crash_00 is the oldest
    const LogType kind("crash log", dir.path(), "crash", 10, ".log", true);
    // Ages run from 100 down to 89 seconds; 12 files against a maximum of 10 leave two to delete,
    // the oldest two.
    EXPECT_EQ(kind.roll(), 2);
    EXPECT_FALSE(names().contains("crash_00.log"));
    EXPECT_FALSE(names().contains("crash_01.log"));
    EXPECT_EQ(names().size(), 10);
    EXPECT_EQ(kind.roll(), 0); // exactly the maximum now
}

TEST_F(LogPruningTest, IgnoresOtherSuffixesAndDirectoriesButNotLetterCase)
{
    makeFile("crash_a.log", 50);
    makeFile("crash_b.LOG", 40);
    makeFile("crash_c.json", 60);
    ASSERT_TRUE(QDir(dir.path()).mkdir("crash_dir.log"));
    makeFile(".crash_hidden.log", 70);
    const LogType kind("crash log", dir.path(), "crash", 1, ".log", true);
    // Two files match, crash_a.log and crash_b.LOG, so one is over the maximum and the older goes.
    // Counting the JSON file, the directory or the hidden file would raise the result.
    EXPECT_EQ(kind.roll(), 1);
    EXPECT_FALSE(names().contains("crash_a.log"));
    EXPECT_TRUE(names().contains("crash_b.LOG"));
    EXPECT_TRUE(names().contains("crash_c.json"));
    EXPECT_TRUE(names().contains("crash_dir.log"));
}

TEST_F(LogPruningTest, EqualTimesDeleteTheLastNameFirstAndZeroKeepsNothing)
{
    makeFile("s_a.json", 10);
    makeFile("s_b.json", 10);
    makeFile("s_c.json", 5);
    // s_c is newer and stays. s_a and s_b tie on time, and the later name, s_b, is deleted.
    EXPECT_EQ(LogType("support log", dir.path(), "s", 2, ".json", true).roll(), 1);
    EXPECT_EQ(names(), QStringList({"s_a.json", "s_c.json"}));
    // A negative maximum acts like zero, so both remaining files go.
    EXPECT_EQ(LogType("support log", dir.path(), "s", -3, ".json", true).roll(), 2);
    EXPECT_TRUE(names().isEmpty());
}

TEST_F(LogPruningTest, MissingDirectoryDeletesNothingAndTheRollerPrunesEveryKind)
{
    // Even with a maximum of 0, a directory that does not exist gives a count of 0.
    EXPECT_EQ(LogType("x", dir.path() + "/absent", "crash", 0, ".log", true).roll(), 0);
    makeFile("crash_1.log", 3);
    makeFile("crash_2.log", 2);
    makeFile("support_1.json", 3);
    LogRoller roller(QList<LogType>()
                     << LogType("crash log", dir.path(), "crash", 1, ".log", true)
                     << LogType("support log", dir.path(), "support", 0, ".json", true));
    // Handing the roller its own list back must leave both kinds in place for the roll below.
    roller.setList(roller.list());
    roller.roll(true);
    // crash_1 is the older of two with one allowed, and the support kind allows none.
    EXPECT_EQ(names(), QStringList({"crash_2.log"}));
}

} // namespace
