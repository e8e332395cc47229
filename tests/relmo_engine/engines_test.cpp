// Commands, setters and open/close rules of both engines (no card needed: a
// card that does not open leaves the channels without one).
#include <gtest/gtest.h>

#include "enginenditosdi.h"
#include "enginesditondi.h"
#include "streamsdatacontrol.h"
#include "streamspath.h"

namespace {

int setType(Engine& e, long type)
{
    StreamsDataControl c(EngineCommand::kKeyCommand, EngineCommand::kSetEngineType);
    c.SetType(EngineCommand::kKeyEngineType, type);
    return e.Write(c);
}

int setName(Engine& e, long ch, const char* name)
{
    StreamsDataControl c(EngineCommand::kKeyCommand, EngineCommand::kSetNdiName);
    c.SetType(EngineCommand::kKeyChannel, ch);
    c.SetType(EngineCommand::kKeyName, StreamsPath(name));
    return e.Write(c);
}

} // namespace

template <typename E>
class EngineCommands : public ::testing::Test {};
using Engines = ::testing::Types<EngineSDIToNDI, EngineNDIToSDI>;
TYPED_TEST_SUITE(EngineCommands, Engines);

TYPED_TEST(EngineCommands, TypeOpenCloseAndCommandAnswers)
{
    TypeParam e(5, 1);
    EXPECT_EQ(e.Open(), 19) << "no engine type yet";
    EXPECT_EQ(setType(e, 5), 19);
    EXPECT_EQ(e.EngineType(), 3);
    StreamsDataControl unknown(EngineCommand::kKeyCommand, 48);  // no command
    EXPECT_EQ(e.Write(unknown), 3);
    EXPECT_EQ(setName(e, 0, "closed"), 19) << "closed engine";

    EXPECT_EQ(setType(e, 2), 0);
    ASSERT_EQ(e.Open(), 0);
    EXPECT_EQ(e.Open(), 0) << "second open changes nothing";
    EXPECT_EQ(setName(e, 1, "x"), 19) << "channel 1 of a 4K engine";
    EXPECT_EQ(setName(e, 0, "x"), 0);
    EXPECT_EQ(e.StartChannel(2), 1);
    EXPECT_EQ(e.StopChannel(0), 0);
    EXPECT_EQ(e.Close(), 0);
    EXPECT_EQ(e.EngineType(), 3);
    EXPECT_EQ(e.Open(), 19) << "type must be written again";
}

TEST(EngineSDIToNDICommands, SettersAndSupportedInputs)
{
    EngineSDIToNDI e(5, 1);
    EXPECT_EQ(e.CardChannel(0), KDR7Channel(4)) << "bank 1 drives card channels 4-7";
    ASSERT_EQ(setType(e, 0), 0);
    ASSERT_EQ(e.Open(), 0);
    EXPECT_EQ(e.SetTimecodeSrc(0, 8), 1);
    EXPECT_EQ(e.SetTimecodeSrc(0, 7), 0);
    EXPECT_EQ(e.SetPixelFormat(0, 2), 1);
    EXPECT_EQ(e.SetPixelFormat(3, 1), 0);
    struct Case {
        ZUK_VideoFormat f;
        bool four;
    } cases[] = {{ZUK_VideoFormat_525i2997, true}, {ZUK_VideoFormat_1080sf25, false}, {ZUK_VideoFormat_1080p5994, true},
                 {ZUK_VideoFormat_UHDp5994, false}, {ZUK_VideoFormat_1080i25, true}};
    for (const Case& c : cases)
        EXPECT_EQ(e.IsValidSDIInput(c.f), c.four) << c.f;
    e.Close();
    ASSERT_EQ(setType(e, 2), 0);
    EXPECT_FALSE(e.IsValidSDIInput(ZUK_VideoFormat_525i2997));
    EXPECT_TRUE(e.IsValidSDIInput(ZUK_VideoFormat_UHDp5994));
    EXPECT_TRUE(e.IsValidSDIInput(ZUK_VideoFormat_4Kp4795));
    EXPECT_FALSE(e.IsValidSDIInput(ZUK_VideoFormat_UHDsf25));
}

TEST(EngineNDIToSDICommands, EngineSettingsAndDepths)
{
    EngineNDIToSDI e(5, 0);
    ASSERT_EQ(setType(e, 1), 0);
    EXPECT_EQ(e.SetBufferLevel(1), 1) << "closed";
    EXPECT_EQ(e.ResetAudioParams(0), 1) << "closed";
    EXPECT_EQ(e.ResetVideoParams(0), 1) << "closed";
    ASSERT_EQ(e.Open(), 0);
    EXPECT_EQ(e.ResetAudioParams(1), 1) << "channel 1 is not valid in video plus key";
    EXPECT_EQ(e.ResetVideoParams(4), 1);
    EXPECT_EQ(e.ResetAudioParams(2), 0);
    EXPECT_EQ(e.ResetVideoParams(2), 0);
    EXPECT_EQ(e.RateType(), 0);
    EXPECT_EQ(e.BufferLevel(), 2);
    struct Depth {
        int level, queue, ring;
    } depths[] = {{0, 10, 4}, {1, 13, 5}, {2, 18, 7}, {3, 16, 6}, {4, 18, 7}, {7, 18, 7}};
    for (const Depth& d : depths) {
        EXPECT_EQ(e.SetBufferLevel(d.level), 0);
        EXPECT_EQ(e.GetRecQueueSize(), d.queue) << d.level;
        EXPECT_EQ(e.GetAcTxBufferLevel(), d.ring) << d.level;
    }
    EXPECT_EQ(e.SetRateType(3), 1);
    EXPECT_EQ(e.SetRateType(2), 0);
    EXPECT_EQ(e.SetGenlockSource(0), 1) << "already the stored value";
    EXPECT_EQ(e.SetGenlockSource(1), 0);
    EXPECT_EQ(e.SetUseFrameSync(0, true), 0);
    EXPECT_FALSE(e.UseFrameSync(0)) << "video plus key never uses the frame synchroniser";
    EXPECT_EQ(e.SetVideoConvertMode(1, 1), 1) << "channel 1 is not valid in video plus key";
    EXPECT_EQ(e.SetVideoConvertMode(2, 2), 1);
    EXPECT_EQ(e.SetDropFrame(2, 1), 0);
    e.Close();
}
