// Opening the NDI-to-SDI engine: the statistics files of its card and bank
// with file indexes 0 to 9 are deleted (no others), and the engine-wide
// settings start again from their defaults.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "enginenditosdi.h"
#include "streamsdatacontrol.h"

namespace {

int setType(Engine& e, long type)
{
    StreamsDataControl c(EngineCommand::kKeyCommand, EngineCommand::kSetEngineType);
    c.SetType(EngineCommand::kKeyEngineType, type);
    return e.Write(c);
}

bool touch(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("x\n", 2) == 2;
}

} // namespace

TEST(EngineNDIToSDIOpen, DeletesItsStatisticsFilesOfIndexes0To9Only)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    Engine::SetStatsDirectory(dir.path());
    QStringList gone, kept;
    for (int ch = 0; ch < 4; ++ch)
        for (int index = 0; index < 10; ++index)
            gone << QString::asprintf("D5_B1_C%d_%d.csv", ch, index);
    kept << "D5_B1_C0_10.csv" << "D5_B0_C0_0.csv" << "D4_B1_C2_3.csv" << "D5_B1_C4_0.csv" << "notes.csv";
    for (const QString& name : gone + kept)
        ASSERT_TRUE(touch(dir.filePath(name))) << qPrintable(name);

    EngineNDIToSDI e(5, 1);
    ASSERT_EQ(setType(e, 0), 0);
    ASSERT_EQ(e.Open(), 0);
    for (const QString& name : gone)
        EXPECT_FALSE(QFile::exists(dir.filePath(name))) << qPrintable(name);
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(dir.filePath(name))) << qPrintable(name);

    // Engine-wide settings are not kept across a close and an open.
    ASSERT_EQ(e.SetRateType(2), 0);
    ASSERT_EQ(e.SetBufferLevel(4), 0);
    EXPECT_EQ(e.Close(), 0);
    ASSERT_EQ(setType(e, 0), 0);
    ASSERT_EQ(e.Open(), 0);
    EXPECT_EQ(e.RateType(), 0);
    EXPECT_EQ(e.BufferLevel(), 2);
    EXPECT_EQ(e.Close(), 0);
    Engine::SetStatsDirectory(QString());
}
