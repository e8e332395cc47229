// The card calls of a channel's set-up, recorded through a card that logs
// every operation the engine calls (not the card's own inner calls) and then
// lets the simulated card carry it out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "enginedevicekdr7.h"
#include "kdr7simroutingapi.h"
#include "kdr7simstage2api.h"
#include "kdr7simtestapi.h"
#include "kdr7utils.h"
#include "videoformatkdr7.h"
#include "zukrequire.h"

namespace {

// Each override builds a line of text from its arguments and hands it to RECORD together with the
// base-class call, so an operation is logged and still takes effect on the simulated card.
// Expected lists in the tests compare these lines as text, so changing a logged name, argument or
// argument order here means changing the lists as well. Arguments a line omits, such as validate
// in Connect, can change without a test noticing.
class RecordingCard : public CKDR7Card {
public:
    // The log is borrowed, not owned: it belongs to the fixture and has to outlive the card.
    RecordingCard(uint16_t index, std::vector<std::string>* log) : CKDR7Card(index, std::string()), mLog(log) {}

    using CKDR7Card::EnableInputInterrupt;
    using CKDR7Card::SetAudioBufferSize;
    using CKDR7Card::SetAudioLoopBack;
    using CKDR7Card::SetEnableVANCData;
    using CKDR7Card::SetFrameBufferFormat;
    using CKDR7Card::SetMode;
    using CKDR7Card::SetNumberAudioChannels;
    using CKDR7Card::SetSDIInLevelBtoLevelAConversion;
    using CKDR7Card::SetSDIOutputAudioSystem;
    using CKDR7Card::SetSDIOutputStandard;
    using CKDR7Card::SetSDITransmitEnable;
    using CKDR7Card::SetVideoFormat;
    using CKDR7Card::SubscribeInputVerticalEvent;
    using CKDR7Card::SubscribeOutputVerticalEvent;
    using CKDR7Card::SetSDIOutLevelAtoLevelBConversion;
    using CKDR7Card::SetSDIOutRGBLevelAConversion;
    using CKDR7Card::VireRoroveruzStop;

    // While this is false, calls still reach the base class but add no line to the log. The depth
    // count goes on either way, so it can be switched between calls.
    bool recording = true;
    // Detected input formats by input source, in place of the card's
    // detection (which needs links the simulated model lacks); empty: the card's.
    std::map<KDR7InputSource, KDR7VideoFormat> detected;

    // Not logged, so detection leaves no trace in the expected lists. There are three outcomes: an
    // empty map asks the base card, a source in the map gives its entry, and a source missing from
    // a non-empty map counts as having no signal.
    KDR7VideoFormat GetInputVideoFormat(KDR7InputSource source, bool progressive) override
    {
        // One entry is enough to turn the card's own detection off for all sources, not just for
        // the one entered.
        if (detected.empty())
            return CKDR7Card::GetInputVideoFormat(source, progressive);
        // The lookup uses find because operator[] would insert an entry for a source that was
        // merely asked about.
        auto it = detected.find(source);
        return it == detected.end() ? KDR7_FORMAT_UNKNOWN : it->second;
    }

// The text is logged before the call runs, so the log keeps the order in which operations were
// started. Base-class code may call other virtual methods of this class; these find mDepth above 0
// and run without a line. The macro returns from the enclosing method, so nothing placed after it
// in a method would run. Commas inside the braces of S({...}) do not split the macro's arguments,
// because the parentheses of S enclose them.
#define RECORD(text, call)                    \
    do {                                      \
        if (recording && mDepth == 0)         \
            mLog->push_back(text);            \
        ++mDepth;                             \
        const bool ok = call;                 \
        --mDepth;                             \
        return ok;                            \
    } while (0)

    // Builds the text of one call, with arguments separated by commas and no spaces: S({1, 15},
    // "WaitForInputVerticalInterrupt") gives "WaitForInputVerticalInterrupt(1,15)". Booleans and
    // enumerators turn into plain numbers, so true reads 1 and KDR7_CHANNEL2 reads 1. 32-bit
    // unsigned arguments are cast to long by the callers, since inside braces the implicit
    // conversion would be a narrowing one where long has 32 bits.
    static std::string S(std::initializer_list<long> v, const char* name)
    {
        std::ostringstream o;
        o << name << "(";
        bool first = true;
        // The separator goes in front of each value except the first, which leaves no comma before
        // the closing bracket.
        for (long x : v) {
            o << (first ? "" : ",") << x;
            first = false;
        }
        o << ")";
        return o.str();
    }

    bool SetMultiFormatMode(bool on) override
    {
        RECORD(S({on}, "SetMultiFormatMode"), CKDR7Card::SetMultiFormatMode(on));
    }
    // The input is logged first and the output second, the order that the C macro and clearOf
    // reproduce. A disconnection is a line whose second number is 0. The validate flag is passed
    // on but not logged.
    bool Connect(KDR7InputCrosspointID in, KDR7OutputCrosspointID out, bool validate) override
    {
        RECORD(S({in, out}, "Connect"), CKDR7Card::Connect(in, out, validate));
    }
    // The flag is passed on but left out of the line, so SetMode(1,0) reads as channel, then mode.
    bool SetMode(KDR7Channel ch, KDR7Mode mode, bool unused) override
    {
        RECORD(S({ch, mode}, "SetMode"), CKDR7Card::SetMode(ch, mode, unused));
    }
    bool EnableChannel(KDR7Channel ch) override { RECORD(S({ch}, "EnableChannel"), CKDR7Card::EnableChannel(ch)); }
    bool EnableInputInterrupt(KDR7Channel ch) override
    {
        RECORD(S({ch}, "EnableInputInterrupt"), CKDR7Card::EnableInputInterrupt(ch));
    }
    bool EnableOutputInterrupt(KDR7Channel ch) override
    {
        RECORD(S({ch}, "EnableOutputInterrupt"), CKDR7Card::EnableOutputInterrupt(ch));
    }
    bool SubscribeInputVerticalEvent(KDR7Channel ch) override
    {
        RECORD(S({ch}, "SubscribeInputVerticalEvent"), CKDR7Card::SubscribeInputVerticalEvent(ch));
    }
    bool SubscribeOutputVerticalEvent(KDR7Channel ch) override
    {
        RECORD(S({ch}, "SubscribeOutputVerticalEvent"), CKDR7Card::SubscribeOutputVerticalEvent(ch));
    }
    bool SetSDITransmitEnable(KDR7Channel ch, bool on) override
    {
        RECORD(S({ch, on}, "SetSDITransmitEnable"), CKDR7Card::SetSDITransmitEnable(ch, on));
    }
    bool WaitForInputVerticalInterrupt(KDR7Channel ch, uint16_t n) override
    {
        RECORD(S({ch, n}, "WaitForInputVerticalInterrupt"), CKDR7Card::WaitForInputVerticalInterrupt(ch, n));
    }
    bool WaitForOutputVerticalInterrupt(KDR7Channel ch, uint16_t n) override
    {
        RECORD(S({ch, n}, "WaitForOutputVerticalInterrupt"), CKDR7Card::WaitForOutputVerticalInterrupt(ch, n));
    }
    // The format comes first and the channel second, the reverse of SetFrameBufferFormat.
    // SetVideoFormat(24,1) is therefore format 24 on channel 2. The two flags are passed on but
    // not logged.
    bool SetVideoFormat(KDR7VideoFormat f, bool keep, bool unused, KDR7Channel ch) override
    {
        RECORD(S({f, ch}, "SetVideoFormat"), CKDR7Card::SetVideoFormat(f, keep, unused, ch));
    }
    bool SetRegisterWriteMode(KDR7RegisterWriteMode m, KDR7Channel ch) override
    {
        RECORD(S({m, ch}, "SetRegisterWriteMode"), CKDR7Card::SetRegisterWriteMode(m, ch));
    }
    // Just the channel and the pixel format appear in the line. The transfer characteristics,
    // colorimetry and luminance reach the card but are not compared by any expected list.
    bool SetFrameBufferFormat(KDR7Channel ch, KDR7FrameBufferFormat f, bool unused, KDR7VPIDTransferCharacteristics t,
                              KDR7VPIDColorimetry c, KDR7VPIDLuminance l) override
    {
        RECORD(S({ch, f}, "SetFrameBufferFormat"), CKDR7Card::SetFrameBufferFormat(ch, f, unused, t, c, l));
    }
    // The count comes first, then the audio system: SetNumberAudioChannels(16,1) is 16 channels on
    // the second system.
    bool SetNumberAudioChannels(uint32_t n, KDR7AudioSystem s) override
    {
        RECORD(S({long(n), s}, "SetNumberAudioChannels"), CKDR7Card::SetNumberAudioChannels(n, s));
    }
    bool SetAudioRate(KDR7AudioRate r, KDR7AudioSystem s) override
    {
        RECORD(S({r, s}, "SetAudioRate"), CKDR7Card::SetAudioRate(r, s));
    }
    bool SetAudioBufferSize(KDR7AudioBufferSize b, KDR7AudioSystem s) override
    {
        RECORD(S({b, s}, "SetAudioBufferSize"), CKDR7Card::SetAudioBufferSize(b, s));
    }
    bool SetAudioSystemInputSource(KDR7AudioSystem s, KDR7AudioSource src, KDR7EmbeddedAudioInput in) override
    {
        RECORD(S({s, src, in}, "SetAudioSystemInputSource"), CKDR7Card::SetAudioSystemInputSource(s, src, in));
    }
    bool SetAudioLoopBack(KDR7AudioLoopBack m, KDR7AudioSystem s) override
    {
        RECORD(S({m, s}, "SetAudioLoopBack"), CKDR7Card::SetAudioLoopBack(m, s));
    }
    bool SetSDIOutputAudioSystem(KDR7Channel out, KDR7AudioSystem s) override
    {
        RECORD(S({out, s}, "SetSDIOutputAudioSystem"), CKDR7Card::SetSDIOutputAudioSystem(out, s));
    }
    bool SetEnableVANCData(bool on, bool taller, KDR7Channel ch) override
    {
        RECORD(S({on, taller, ch}, "SetEnableVANCData"), CKDR7Card::SetEnableVANCData(on, taller, ch));
    }
    bool SetRP188Mode(KDR7Channel ch, KDR7_RP188Mode m) override
    {
        RECORD(S({ch, m}, "SetRP188Mode"), CKDR7Card::SetRP188Mode(ch, m));
    }
    bool SetRP188SourceFilter(KDR7Channel ch, uint16_t f) override
    {
        RECORD(S({ch, f}, "SetRP188SourceFilter"), CKDR7Card::SetRP188SourceFilter(ch, f));
    }
    bool SetFrameBufferOrientation(KDR7Channel ch, KDR7VideoFrameBufferOrientation o) override
    {
        RECORD(S({ch, o}, "SetFrameBufferOrientation"), CKDR7Card::SetFrameBufferOrientation(ch, o));
    }
    // The abort flag is passed on but not logged, so an aborting stop and an ordinary one look the
    // same in the log.
    bool VireRoroveruzStop(KDR7Channel ch, bool abort) override
    {
        RECORD(S({ch}, "VireRoroveruzStop"), CKDR7Card::VireRoroveruzStop(ch, abort));
    }
    // All seven arguments are logged in their order of declaration. In (1,7,1,65,1,7,13) the last
    // two are the first and last frame of the ring, 7 to 13, and the second is the frame count
    // argument, which the UHD lists expect to be 0 even though a range is given. The 8-bit
    // argument prints as a number, not as a character, because S takes long values.
    bool VireRoroveruzInitForInput(KDR7Channel ch, uint16_t n, KDR7AudioSystem s, uint32_t o, uint8_t c, uint16_t a,
                                   uint16_t b) override
    {
        RECORD(S({ch, n, s, long(o), c, a, b}, "VireRoroveruzInitForInput"),
               CKDR7Card::VireRoroveruzInitForInput(ch, n, s, o, c, a, b));
    }
    // Logged with the same layout as VireRoroveruzInitForInput, so the two kinds of line can be
    // read alike.
    bool VireRoroveruzInitForOutput(KDR7Channel ch, uint16_t n, KDR7AudioSystem s, uint32_t o, uint8_t c, uint16_t a,
                                    uint16_t b) override
    {
        RECORD(S({ch, n, s, long(o), c, a, b}, "VireRoroveruzInitForOutput"),
               CKDR7Card::VireRoroveruzInitForOutput(ch, n, s, o, c, a, b));
    }
    // The start time is passed on but left out of the line; the expected lists show just the
    // channel.
    bool VireRoroveruzStart(KDR7Channel ch, uint64_t t) override
    {
        RECORD(S({ch}, "VireRoroveruzStart"), CKDR7Card::VireRoroveruzStart(ch, t));
    }
    bool SetSDIOutputStandard(uint16_t out, KDR7Standard st) override
    {
        RECORD(S({out, st}, "SetSDIOutputStandard"), CKDR7Card::SetSDIOutputStandard(out, st));
    }
    bool Set4kSquaresEnable(bool on, KDR7Channel ch) override
    {
        RECORD(S({on, ch}, "Set4kSquaresEnable"), CKDR7Card::Set4kSquaresEnable(on, ch));
    }
    bool SetTsiFrameEnable(bool on, KDR7Channel ch) override
    {
        RECORD(S({on, ch}, "SetTsiFrameEnable"), CKDR7Card::SetTsiFrameEnable(on, ch));
    }
    bool SetSDIInLevelBtoLevelAConversion(uint16_t in, bool on) override
    {
        RECORD(S({in, on}, "SetSDIInLevelBtoLevelAConversion"), CKDR7Card::SetSDIInLevelBtoLevelAConversion(in, on));
    }
    bool SetSDIOutLevelAtoLevelBConversion(uint16_t out, bool on) override
    {
        RECORD(S({out, on}, "SetSDIOutLevelAtoLevelBConversion"), CKDR7Card::SetSDIOutLevelAtoLevelBConversion(out, on));
    }
    bool SetSDIOutRGBLevelAConversion(uint16_t out, bool on) override
    {
        RECORD(S({out, on}, "SetSDIOutRGBLevelAConversion"), CKDR7Card::SetSDIOutRGBLevelAConversion(out, on));
    }
    bool SetSDIOut6GEnable(KDR7Channel ch, bool on) override
    {
        RECORD(S({ch, on}, "SetSDIOut6GEnable"), CKDR7Card::SetSDIOut6GEnable(ch, on));
    }
    bool SetSDIOut12GEnable(KDR7Channel ch, bool on) override
    {
        RECORD(S({ch, on}, "SetSDIOut12GEnable"), CKDR7Card::SetSDIOut12GEnable(ch, on));
    }
    // The keep flag is passed on but not logged, so the line holds the reference source alone.
    bool SetReference(KDR7ReferenceSource r, bool keep) override
    {
        RECORD(S({r}, "SetReference"), CKDR7Card::SetReference(r, keep));
    }
    bool SetColorSpaceMatrixSelect(KDR7ColorSpaceMatrixType t, KDR7Channel ch) override
    {
        RECORD(S({t, ch}, "SetColorSpaceMatrixSelect"), CKDR7Card::SetColorSpaceMatrixSelect(t, ch));
    }
    bool SetColorSpaceRGBBlackRange(KDR7_CSC_RGB_Range r, KDR7Channel ch) override
    {
        RECORD(S({r, ch}, "SetColorSpaceRGBBlackRange"), CKDR7Card::SetColorSpaceRGBBlackRange(r, ch));
    }
    bool SetColorSpaceMakeAlphaFromKey(bool on, KDR7Channel ch) override
    {
        RECORD(S({on, ch}, "SetColorSpaceMakeAlphaFromKey"), CKDR7Card::SetColorSpaceMakeAlphaFromKey(on, ch));
    }
#undef RECORD

private:
    // Points at the fixture's log, so devices made one after the other in a test write to the same
    // vector.
    std::vector<std::string>* mLog;
    // How many recorded operations are running at the moment. At 0 a call comes from outside the
    // card and gets a line; above 0 it comes from within another recorded operation. RECORD raises
    // and lowers it in pairs around the base call.
    int mDepth = 0;
};

// The tests share one pattern: make a device, open it, set its public fields and its direction,
// formats and pixel format, then call initForStreaming and compare the log. Where log.clear()
// stands in that sequence decides which calls the expected list has to contain. Devices are locals
// of the test body, so they are gone before TearDown resets the simulated card.
class DeviceSetup : public ::testing::Test {
protected:
    // The requirement is stated before sim is first used, and the reset makes the test start
    // without signals or register values left by an earlier one.
    void SetUp() override
    {
        sim = KDR7SimGetTestAPI();
        ZUK_TEST_REQUIRE(sim != nullptr, zuktest::kNoSimulatedCards);
        sim->ResetAll();
    }
    // GoogleTest calls this even when SetUp ended with a fatal failure or a skip, so sim can still
    // be null here.
    void TearDown() override
    {
        if (sim)
            sim->ResetAll();
    }

    // The device gets a factory instead of a card. When the factory runs, it ties the new card to
    // the fixture's log and notes it in lastCard. The lambda captures the fixture, so a device
    // must not outlive its test. Every device uses card 0, which is why the simulator calls in the
    // tests pass 0 as their first argument.
    std::unique_ptr<DeviceKdr7> make(KDR7Channel channel)
    {
        auto d = std::make_unique<DeviceKdr7>(0, channel, [this](uint16_t index) {
            auto* card = new RecordingCard(index, &log);
            lastCard = card;
            return card;
        });
        return d;
    }

    // Turns a card format number into the engine's format, which is what setVideoFormat takes and
    // inputVideoFormat returns.
    static ZUK_VideoFormat zuk(uint32_t kdr7) { return ZUKVideoFormatKdr7(KDR7VideoFormat(kdr7)).Query(); }

    // Gives the log with one call per line for failure messages, where a mismatch between two long
    // vectors is hard to read.
    std::string joined() const
    {
        std::string s;
        for (const auto& l : log)
            s += l + "\n";
        return s;
    }

    // Null until SetUp has run; the fixture uses it but does not delete it.
    KDR7SimTestAPI* sim = nullptr;
    // Grows over the whole test, across devices, until a test clears it.
    std::vector<std::string> log;
    // The card most recently made by the factory, null before that. It is a plain alias for
    // reaching the card's detected map and may be used just as long as the device keeps that card.
    RecordingCard* lastCard = nullptr;
};

// Widget inputs of a channel's routing clear, each connected to black.
std::vector<std::string> clearOf(KDR7Channel ch)
{
    // The order is part of the expectation, since the tests compare whole vectors. One channel
    // gives 16 lines, so a UHD set-up that clears a group of four starts with 64. The ids come
    // from the card library's own lookup functions, which keeps the list independent of their
    // numeric values.
    const KDR7InputCrosspointID inputs[] = {
        GetFrameBufferInputXptFromChannel(ch, false), GetFrameBufferInputXptFromChannel(ch, true),
        GetCSCInputXptFromChannel(ch, false),         GetCSCInputXptFromChannel(ch, true),
        GetLUTInputXptFromChannel(ch),                GetDLInInputXptFromChannel(ch, false),
        GetDLInInputXptFromChannel(ch, true),         GetDLOutInputXptFromChannel(ch),
        GetTSIMuxInputXptFromChannel(ch, false),      GetTSIMuxInputXptFromChannel(ch, true),
        GetMixerFGInputXpt(ch, false),                GetMixerFGInputXpt(ch, true),
        GetMixerBGInputXpt(ch, false),                GetMixerBGInputXpt(ch, true),
        GetSDIOutputInputXpt(ch, false),              GetSDIOutputInputXpt(ch, true)};
    std::vector<std::string> out;
    // The ending ",0)" must stay the same as what S writes for an output of 0, and it is also what
    // madeConnections looks for to drop these lines.
    for (auto in : inputs)
        out.push_back("Connect(" + std::to_string(long(in)) + ",0)");
    return out;
}

// Joins lists in the order given and copies them, so a list can be extended by passing it in and
// assigning the result back to it, as the UHD tests do with expected.
std::vector<std::string> cat(std::initializer_list<std::vector<std::string>> parts)
{
    std::vector<std::string> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

}  // namespace

// Writes the line that Connect logs for a named pair, input first. The prefix is pasted on, which
// lets callers use names that start with a digit: 425Mux3AInput becomes KDR7_Xpt425Mux3AInput.
#define C(in, out) ("Connect(" + std::to_string(long(KDR7_Xpt##in)) + "," + std::to_string(long(KDR7_Xpt##out)) + ")")
using Calls = std::vector<std::string>;

// HD capture on card channel 2: open, direction, then the whole channel start.
TEST_F(DeviceSetup, HdCaptureMakesTheListedCalls)
{
    // Simulated inputs count from 1, whereas logged channels count from 0: input 2 here belongs to
    // KDR7_CHANNEL2, which appears as 1 in the lines below. The signal has to be present before
    // initForStreaming, which takes its format from detection.
    sim->SetInputSignal(0, 2, KDR7_FORMAT_1080p_5994_A);
    auto d = make(KDR7_CHANNEL2);
    // The log is not cleared after opening, so the expected list begins with the calls of Open:
    // the multi-format switch and a first routing clear. SetMode(1,1) then comes from
    // setDirection, and the second clear begins the channel start.
    ASSERT_EQ(d->Open(), 0);
    d->mode = 0;
    d->setDirection(2);
    ASSERT_EQ(d->initForStreaming(), 0);
    const Calls expected = cat({
        {"SetMultiFormatMode(1)"},
        clearOf(KDR7_CHANNEL2),
        {"SetMode(1,1)"},
        clearOf(KDR7_CHANNEL2),
        {"EnableChannel(1)", "EnableInputInterrupt(1)", "SubscribeInputVerticalEvent(1)",
         "SubscribeOutputVerticalEvent(1)", "SetSDITransmitEnable(1,0)", "WaitForInputVerticalInterrupt(1,15)",
         "SetSDIInLevelBtoLevelAConversion(1,0)", "SetVideoFormat(24,1)", "SetRegisterWriteMode(0,0)",
         "SetFrameBufferFormat(1,1)",
         // 16 channels, 48 kHz, big buffer, embedded from input 2, loop-back on
         "SetNumberAudioChannels(16,1)", "SetAudioRate(0,1)", "SetAudioBufferSize(1,1)",
         "SetAudioSystemInputSource(1,0,1)", "SetAudioLoopBack(1,1)", C(FrameBuffer2Input, SDIIn2),
         "SetEnableVANCData(0,0,0)", "SetRP188Mode(1,0)", "SetRP188SourceFilter(1,255)",
         "SetFrameBufferOrientation(1,0)", "VireRoroveruzStop(1)", "WaitForOutputVerticalInterrupt(1,4)",
         // ring of frames 7..13, options RP 188 + custom anc
         "VireRoroveruzInitForInput(1,7,1,65,1,7,13)", "VireRoroveruzStart(1)"},
    });
    // Compares the whole vectors, so an extra, missing or reordered call fails the test just as a
    // wrong argument does.
    EXPECT_EQ(log, expected) << joined();
    // The log proves no more than that the start was requested. The ring state read back from the
    // simulated card shows that the forwarded calls really left the channel running.
    EXPECT_EQ(sim->RingState(0, uint32_t(DeviceKdr7::getCrossPt(KDR7_CHANNEL2, true))),
              uint32_t(KDR7_VIREROROVERUZSTATE_RUNNING));
    // Without a signal the set-up stops after detection with 11.
    log.clear();
    // Format 0 takes the signal away. The device stays open, so the same object is set up a second
    // time.
    sim->SetInputSignal(0, 2, 0);
    EXPECT_EQ(d->initForStreaming(), 11);
    // With the conversion call as the last line, no format, audio, routing or ring call followed
    // the failed detection.
    EXPECT_EQ(log.back(), "SetSDIInLevelBtoLevelAConversion(1,0)");
}

// HD playout on card channel 2 with the engine's format, pixel format and
// free-run reference before the channel start.
TEST_F(DeviceSetup, HdPlayoutMakesTheListedCalls)
{
    auto d = make(KDR7_CHANNEL2);
    ASSERT_EQ(d->Open(), 0);
    // Clearing straight after Open keeps the calls made by the setters below in the comparison.
    // The UHD tests clear after the setters instead, so their lists start with the routing clear.
    log.clear();
    d->mode = 0;
    // Five frames give the ring 7 to 11 in the expected VireRoroveruzInitForOutput line, since 7 +
    // 5 - 1 = 11.
    d->outputFrameCount = 5;
    d->setDirection(1);
    d->setVideoFormat(zuk(KDR7_FORMAT_1080i_5994));
    // The engine's pixel format 2 reaches the card as frame buffer format 1, the second number of
    // SetFrameBufferFormat(1,1).
    d->setPixelFormat(ZUK_PixelFormat(2));
    // Source 0 of the engine shows up as SetReference(3) on the card, so the two numberings
    // differ.
    d->setGenlockSource(0);
    ASSERT_EQ(d->initForStreaming(), 0);
    // The first five lines come from the setters; initForStreaming begins with the routing clear.
    // Unlike capture, playout enables the output interrupt and sets the audio system of the SDI
    // output.
    const Calls expected = cat({
        {"SetMode(1,0)", "SetVideoFormat(2,1)", "SetRegisterWriteMode(1,0)", "SetFrameBufferFormat(1,1)",
         "SetReference(3)"},
        clearOf(KDR7_CHANNEL2),
        {"EnableChannel(1)", "EnableOutputInterrupt(1)", "SubscribeOutputVerticalEvent(1)",
         "SetSDITransmitEnable(1,1)", "SetAudioSystemInputSource(1,0,1)", "SetNumberAudioChannels(16,1)",
         "SetAudioRate(0,1)", "SetAudioBufferSize(1,1)", "SetSDIOutputAudioSystem(1,1)", "SetAudioLoopBack(0,1)",
         C(SDIOut2Input, FrameBuffer2YUV),
         "SetSDIOutputStandard(1," + std::to_string(long(GetKDR7StandardFromVideoFormat(KDR7_FORMAT_1080i_5994))) +
             ")",
         "SetEnableVANCData(0,0,0)", "SetRP188Mode(1,1)", "SetRP188SourceFilter(1,255)", "VireRoroveruzStop(1)",
         "WaitForOutputVerticalInterrupt(1,4)", "VireRoroveruzInitForOutput(1,7,1,65,1,7,11)",
         "VireRoroveruzStart(1)"},
    });
    EXPECT_EQ(log, expected) << joined();
    // The SDI output now carries frame store 2.
    if (auto source = KDR7SimGetSdiOutputSource()) {
        EXPECT_EQ(source(0, 2), 2);
    }
}

// UHD capture started on card channel 7 runs as the group of channel 5 on
// inputs 5-8 in squares.
TEST_F(DeviceSetup, UhdCaptureNormalisesTheChannelAndJoinsFourInputs)
{
    // The capability questions are asked about this fixed device id, not about the card that gets
    // opened, so they can be answered before a device exists.
    const KDR7DeviceID id = KDR7DeviceID(0x10538200);
    if (KDR7DeviceCanDo12gRouting(id) || !KDR7DeviceHasBiDirectionalSDI(id))
        GTEST_SKIP() << "the simulated model routes 12G or has no bidirectional SDI";
    // All four inputs of the group need the same signal; the end of this test shows that a single
    // differing one makes the format unknown.
    for (unsigned in = 5; in <= 8; ++in)
        sim->SetInputSignal(0, in, KDR7_FORMAT_1080p_5994_A);
    auto d = make(KDR7_CHANNEL7);
    ASSERT_EQ(d->Open(), 0);
    // The mode decides how many inputs take part: one for 0, two for 1 and four for 2.
    d->mode = 2;
    d->setDirection(2);
    log.clear();
    ASSERT_EQ(d->initForStreaming(), 0) << joined();
    EXPECT_EQ(d->channel(), KDR7_CHANNEL5);
    // The format number is worked out by the library instead of being written down, and goes as
    // text into the SetVideoFormat line.
    const long uhd = long(GetQuadSizedVideoFormat(KDR7_FORMAT_1080p_5994_A, true));
    const std::string f = std::to_string(uhd);
    // Channels 5 to 8 are logged as 4 to 7. The transmitters are switched off from 7 down to 4
    // while the other groups of calls run upwards, and the comparison holds the set-up to that
    // order.
    Calls expected = cat({clearOf(KDR7_CHANNEL5), clearOf(KDR7_CHANNEL6), clearOf(KDR7_CHANNEL7), clearOf(KDR7_CHANNEL8),
                          {"EnableChannel(4)", "EnableChannel(5)", "EnableChannel(6)", "EnableChannel(7)",
                           "EnableInputInterrupt(4)", "SubscribeInputVerticalEvent(4)",
                           "SubscribeOutputVerticalEvent(4)", "SetSDITransmitEnable(7,0)", "SetSDITransmitEnable(6,0)",
                           "SetSDITransmitEnable(5,0)", "SetSDITransmitEnable(4,0)",
                           "WaitForOutputVerticalInterrupt(0,15)", "SetSDIInLevelBtoLevelAConversion(4,0)",
                           "SetSDIInLevelBtoLevelAConversion(5,0)", "SetSDIInLevelBtoLevelAConversion(6,0)",
                           "SetSDIInLevelBtoLevelAConversion(7,0)", "SetVideoFormat(" + f + ",4)",
                           "SetRegisterWriteMode(0,0)", "Set4kSquaresEnable(1,4)", "SetFrameBufferFormat(4,1)"}});
    // The two calls alternate channel by channel. Channel 4 gets its SetFrameBufferFormat line
    // twice in all, once at the end of the list above and once from this loop.
    for (int ch = 4; ch < 8; ++ch) {
        expected.push_back("SetFrameBufferFormat(" + std::to_string(ch) + ",1)");
        expected.push_back("SetEnableVANCData(0,0," + std::to_string(ch) + ")");
    }
    // Audio, interrupts and the ring belong to the first channel of the group, while the stop is
    // sent to all four. The ring covers the seven frames 14 to 20.
    expected = cat({expected,
                    {"SetNumberAudioChannels(16,4)", "SetAudioRate(0,4)", "SetAudioBufferSize(1,4)",
                     "SetAudioSystemInputSource(4,0,4)", "SetAudioLoopBack(1,4)", C(FrameBuffer5Input, SDIIn5),
                     C(FrameBuffer6Input, SDIIn6), C(FrameBuffer7Input, SDIIn7), C(FrameBuffer8Input, SDIIn8),
                     "VireRoroveruzStop(4)", "VireRoroveruzStop(5)", "VireRoroveruzStop(6)", "VireRoroveruzStop(7)",
                     "WaitForOutputVerticalInterrupt(4,4)",
                     // first frame 14, frame count argument 0
                     "VireRoroveruzInitForInput(4,0,4,65,1,14,20)", "VireRoroveruzStart(4)"}});
    EXPECT_EQ(log, expected) << joined();

    // One input of the four differs: no usable format.
    sim->SetInputSignal(0, 7, KDR7_FORMAT_1080p_5000_A);
    // Starts at 1 so that the check for 0 below shows that the call wrote the value.
    SDI4KTransport transport = 1;
    EXPECT_EQ(d->inputVideoFormat(transport), ZUK_VideoFormat_Unknown);
    EXPECT_EQ(transport, 0);
}

// UHD playout started on card channel 2 plays squares from channel 1 on SDI
// outputs 1-4.
TEST_F(DeviceSetup, UhdPlayoutSquaresRoutesFourFrameStoresToFourOutputs)
{
    const KDR7DeviceID id = KDR7DeviceID(0x10538200);
    if (KDR7DeviceCanDo12gRouting(id) || !KDR7DeviceHasBiDirectionalSDI(id))
        GTEST_SKIP() << "the simulated model routes 12G or has no bidirectional SDI";
    const KDR7VideoFormat uhd = GetQuadSizedVideoFormat(KDR7_FORMAT_1080p_5994_A, true);
    auto d = make(KDR7_CHANNEL2);
    ASSERT_EQ(d->Open(), 0);
    d->mode = 2;
    // Four frames starting at 0 give the ring 0 to 3 at the end of the expected list.
    d->outputFrameCount = 4;
    d->setDirection(1);
    d->setVideoFormat(zuk(uhd));
    d->setPixelFormat(ZUK_PixelFormat(2));
    // From here on just the calls of initForStreaming are compared; those of Open and the setters
    // are dropped.
    log.clear();
    ASSERT_EQ(d->initForStreaming(), 0) << joined();
    EXPECT_EQ(d->channel(), KDR7_CHANNEL1);
    const std::string f = std::to_string(long(uhd));
    Calls expected = cat({clearOf(KDR7_CHANNEL1), clearOf(KDR7_CHANNEL2), clearOf(KDR7_CHANNEL3), clearOf(KDR7_CHANNEL4)});
    // Each channel gets its four calls together before the next channel has its turn, so channel 0
    // is complete before channel 1 begins.
    for (int ch = 0; ch < 4; ++ch) {
        const std::string c = std::to_string(ch);
        expected = cat({expected,
                        {"SetVideoFormat(" + f + "," + c + ")", "SetEnableVANCData(0,0," + c + ")",
                         "SetSDIOutLevelAtoLevelBConversion(" + c + ",0)", "SetSDIOutRGBLevelAConversion(" + c + ",0)"}});
    }
    // This loop stays apart from the one above because the pixel formats and enables start once
    // all four channels have had their video format and conversion calls.
    for (int ch = 0; ch < 4; ++ch)
        expected = cat({expected,
                        {"SetFrameBufferFormat(" + std::to_string(ch) + ",1)", "EnableChannel(" + std::to_string(ch) + ")"}});
    // One audio system, number 0, feeds all four SDI outputs, and the vertical event is subscribed
    // on the first channel alone.
    expected = cat({expected,
                    {"SubscribeOutputVerticalEvent(0)", "SetNumberAudioChannels(16,0)", "SetAudioRate(0,0)",
                     "SetAudioBufferSize(1,0)", "SetSDIOutputAudioSystem(0,0)", "SetSDIOutputAudioSystem(1,0)",
                     "SetSDIOutputAudioSystem(2,0)", "SetSDIOutputAudioSystem(3,0)", "SetAudioLoopBack(0,0)"}});
    // Being able to send 12G is a separate question from routing 12G, which the skip above has
    // already ruled out. The two calls belong in the list just for a device that can send it.
    if (KDR7DeviceCanDo12GSDI(id))
        expected = cat({expected, {"SetSDIOut6GEnable(2,0)", "SetSDIOut12GEnable(2,0)"}});
    // The transmitters are switched on after the four routes are made, and the ring is stopped on
    // all four channels but started on the first.
    expected = cat({expected,
                    {C(SDIOut1Input, FrameBuffer1YUV), C(SDIOut2Input, FrameBuffer2YUV), C(SDIOut3Input, FrameBuffer3YUV),
                     C(SDIOut4Input, FrameBuffer4YUV), "SetSDITransmitEnable(0,1)", "SetSDITransmitEnable(1,1)",
                     "SetSDITransmitEnable(2,1)", "SetSDITransmitEnable(3,1)", "Set4kSquaresEnable(1,0)",
                     "VireRoroveruzStop(0)", "VireRoroveruzStop(1)", "VireRoroveruzStop(2)", "VireRoroveruzStop(3)",
                     "WaitForOutputVerticalInterrupt(0,4)", "VireRoroveruzInitForOutput(0,0,0,65,1,0,3)",
                     "VireRoroveruzStart(0)"}});
    EXPECT_EQ(log, expected) << joined();
    // Reads the result back from the simulated card: output 1 carries frame store 1, and so on up
    // to 4. The cast matches the signed value that the query returns.
    if (auto source = KDR7SimGetSdiOutputSource()) {
        for (unsigned out = 1; out <= 4; ++out)
            EXPECT_EQ(source(0, out), int(out));
    }
}

// Video plus key capture: fill on card channel 1, key on channel 2, ARGB
// frame store behind the converter that makes alpha from the key.
TEST_F(DeviceSetup, VideoKeyCaptureRoutesFillAndKeyThroughTheConverter)
{
    // Fill and key must arrive in the same format; the end of the test changes one of them to show
    // this.
    sim->SetInputSignal(0, 1, KDR7_FORMAT_1080i_5000);
    sim->SetInputSignal(0, 2, KDR7_FORMAT_1080i_5000);
    auto d = make(KDR7_CHANNEL1);
    ASSERT_EQ(d->Open(), 0);
    d->mode = 1;
    d->setDirection(2);
    log.clear();
    ASSERT_EQ(d->initForStreaming(), 0) << joined();
    // Both channels get enables, formats and pixel formats, but audio, interrupts and the ring
    // stay with channel 0. The converter's RGB output feeds frame store 1, its video input takes
    // SDI input 1 and its key input SDI input 2. The ring covers the seven frames 0 to 6.
    const Calls expected = cat({
        clearOf(KDR7_CHANNEL1),
        clearOf(KDR7_CHANNEL2),
        {"EnableChannel(0)", "EnableChannel(1)", "EnableInputInterrupt(0)", "SubscribeInputVerticalEvent(0)",
         "SubscribeOutputVerticalEvent(0)", "SetSDITransmitEnable(0,0)", "SetSDITransmitEnable(1,0)",
         "WaitForInputVerticalInterrupt(0,15)", "SetSDIInLevelBtoLevelAConversion(0,0)",
         "SetSDIInLevelBtoLevelAConversion(1,0)", "SetVideoFormat(1,0)", "SetVideoFormat(1,1)",
         "SetRegisterWriteMode(1,0)", "SetFrameBufferFormat(0,2)", "SetFrameBufferFormat(1,2)",
         "SetColorSpaceMatrixSelect(0,0)", "SetColorSpaceRGBBlackRange(0,0)", "SetColorSpaceMakeAlphaFromKey(1,0)",
         "SetNumberAudioChannels(16,0)", "SetAudioRate(0,0)", "SetAudioBufferSize(1,0)",
         "SetAudioSystemInputSource(0,0,0)", "SetAudioLoopBack(1,0)", C(FrameBuffer1Input, CSC1VidRGB),
         C(CSC1VidInput, SDIIn1), C(CSC1KeyInput, SDIIn2), "SetEnableVANCData(0,0,0)", "SetRP188Mode(0,0)",
         "SetRP188SourceFilter(0,255)", "SetFrameBufferOrientation(0,0)", "VireRoroveruzStop(0)",
         "WaitForOutputVerticalInterrupt(0,4)", "VireRoroveruzInitForInput(0,7,0,65,1,0,6)", "VireRoroveruzStart(0)"},
    });
    EXPECT_EQ(log, expected) << joined();
    // A key input with another format makes the pair unusable.
    sim->SetInputSignal(0, 2, KDR7_FORMAT_1080i_5994);
    SDI4KTransport transport = 0;
    EXPECT_EQ(d->inputVideoFormat(transport), ZUK_VideoFormat_Unknown);
}

namespace {

// The recorded connections that are not disconnections.
Calls madeConnections(const Calls& log)
{
    // Keeps the order of the log, so the tests can compare the order of routes too. "Connect(5,0)"
    // ends in ",0)" and is dropped, while "Connect(5,10)" ends in "10)" and stays. The prefix is
    // tested first, which guarantees that the line is long enough for the last three characters to
    // be cut out.
    Calls out;
    for (const auto& l : log)
        if (l.rfind("Connect(", 0) == 0 && l.substr(l.size() - 3) != ",0)")
            out.push_back(l);
    return out;
}

// Looks for a complete line with all its arguments, wherever it stands; it says nothing about
// order or how often the call was made.
bool has(const Calls& log, const std::string& call) { return std::find(log.begin(), log.end(), call) != log.end(); }

}  // namespace

// Two-sample-interleave UHD playout started on card channel 4 runs on channel
// 3 and goes out through muxes 3 and 4 on SDI outputs 3 and 4 (two links).
TEST_F(DeviceSetup, UhdPlayoutInterleaveOnChannel3RunsOnChannel2)
{
    const KDR7DeviceID id = KDR7DeviceID(0x10538200);
    if (KDR7DeviceCanDo12gRouting(id) || !KDR7DeviceHasBiDirectionalSDI(id))
        GTEST_SKIP() << "the simulated model routes 12G or has no bidirectional SDI";
    const KDR7VideoFormat uhd = GetQuadSizedVideoFormat(KDR7_FORMAT_1080p_2997, false);
    // Channels 3 and 4 appear as 2 and 3 in the log, which is also how the test's name counts
    // them.
    auto d = make(KDR7_CHANNEL4);
    ASSERT_EQ(d->Open(), 0);
    d->mode = 2;
    // Transport 1 selects two-sample interleave. In the log this shows as SetTsiFrameEnable(1,2)
    // in place of Set4kSquaresEnable.
    d->output4KTransport = 1;
    // Six frames starting at 7 give the ring 7 to 12.
    d->outputFrameCount = 6;
    d->setDirection(1);
    d->setVideoFormat(zuk(uhd));
    d->setPixelFormat(ZUK_PixelFormat(2));
    log.clear();
    ASSERT_EQ(d->initForStreaming(), 0) << joined();
    EXPECT_EQ(d->channel(), KDR7_CHANNEL3);
    // Each frame store feeds both inputs of its mux, the second one from its DS2 output, and each
    // mux feeds both streams of one SDI output. Two frame stores thus make eight connections,
    // compared in this order.
    const Calls routes = {C(425Mux3AInput, FrameBuffer3YUV), C(425Mux3BInput, FrameBuffer3_DS2YUV),
                          C(425Mux4AInput, FrameBuffer4YUV), C(425Mux4BInput, FrameBuffer4_DS2YUV),
                          C(SDIOut3Input, 425Mux3AYUV),     C(SDIOut3InputDS2, 425Mux3BYUV),
                          C(SDIOut4Input, 425Mux4AYUV),     C(SDIOut4InputDS2, 425Mux4BYUV)};
    EXPECT_EQ(madeConnections(log), routes) << joined();
    // These calls are checked for presence alone, so this test leaves the rest of the sequence
    // open.
    for (const char* call : {"SetFrameBufferFormat(2,1)", "SetFrameBufferFormat(3,1)", "EnableChannel(2)",
                             "EnableChannel(3)", "SubscribeOutputVerticalEvent(2)", "SetSDITransmitEnable(2,1)",
                             "SetSDITransmitEnable(3,1)", "SetTsiFrameEnable(1,2)", "VireRoroveruzStop(2)",
                             "VireRoroveruzStop(3)", "VireRoroveruzInitForOutput(2,0,2,65,1,7,12)"})
        EXPECT_TRUE(has(log, call)) << call << "\n" << joined();
    // Together the two checks show that no transmitter past the second link is switched on and
    // that squares stay off.
    EXPECT_FALSE(has(log, "SetSDITransmitEnable(4,1)")) << joined();
    EXPECT_FALSE(has(log, "Set4kSquaresEnable(1,2)")) << joined();
}

// 4096-wide playout carries 8 audio channels, 3840-wide 16.
TEST_F(DeviceSetup, UhdPlayoutAudioChannelsFollowTheRasterWidth)
{
    struct Case {
        // The format of one quarter of the picture. Doubling its width decides the case: 2048
        // becomes 4096 and expects 8 channels, 1920 becomes 3840 and expects 16.
        KDR7VideoFormat hd;
        uint32_t channels;
    };
    for (const Case& c : {Case{KDR7_FORMAT_1080p_2K_2398, 8}, Case{KDR7_FORMAT_1080p_2398, 16}}) {
        const KDR7VideoFormat uhd = GetQuadSizedVideoFormat(c.hd, true);
        auto d = make(KDR7_CHANNEL1);
        ASSERT_EQ(d->Open(), 0);
        d->mode = 2;
        d->setDirection(1);
        d->setVideoFormat(zuk(uhd));
        d->setPixelFormat(ZUK_PixelFormat(2));
        log.clear();
        ASSERT_EQ(d->initForStreaming(), 0) << uhd;
        // The device's own count and the number sent to the card are checked separately, so they
        // cannot drift apart.
        EXPECT_EQ(d->audioChannelCount, c.channels) << uhd;
        EXPECT_TRUE(has(log, "SetNumberAudioChannels(" + std::to_string(c.channels) + ",0)")) << joined();
    }
}

// Level-B 1080p inputs switch the B-to-A conversion on for every input of the
// mode; other formats switch it off.
TEST_F(DeviceSetup, LevelBInputsConvertOnEveryInputOfTheMode)
{
    struct Case {
        // Decides how many conversion calls to expect: one for mode 0, two for 1, four for 2.
        int mode;
        uint32_t format;
        // The complete log of one detection, so any further recorded call would fail the case.
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {0, KDR7_FORMAT_1080p_5994_B, {"SetSDIInLevelBtoLevelAConversion(0,1)"}},
        {0, KDR7_FORMAT_1080p_5994_A, {"SetSDIInLevelBtoLevelAConversion(0,0)"}},
        {1, KDR7_FORMAT_1080p_5000_B,
         {"SetSDIInLevelBtoLevelAConversion(0,1)", "SetSDIInLevelBtoLevelAConversion(1,1)"}},
        {2, KDR7_FORMAT_1080p_6000_B,
         {"SetSDIInLevelBtoLevelAConversion(0,1)", "SetSDIInLevelBtoLevelAConversion(1,1)",
          "SetSDIInLevelBtoLevelAConversion(2,1)", "SetSDIInLevelBtoLevelAConversion(3,1)"}},
    };
    // Level B shows only in the receivers' payload identifiers.
    auto vpid = KDR7SimGetSetInputVpid();
    if (vpid == nullptr)
        GTEST_SKIP() << "the simulated card cannot send payload identifiers";
    vpid(0, 1);
    auto d = make(KDR7_CHANNEL1);
    ASSERT_EQ(d->Open(), 0);
    for (const Case& c : cases) {
        // All four inputs carry the signal whatever the mode, so the number of logged calls
        // depends on the mode and not on which inputs are connected.
        for (unsigned in = 1; in <= 4; ++in)
            sim->SetInputSignal(0, in, c.format);
        d->mode = c.mode;
        log.clear();
        SDI4KTransport transport = 0;
        // Detection by itself makes the conversion calls; neither a direction nor initForStreaming
        // is needed. The returned format is not looked at here.
        d->inputVideoFormat(transport);
        EXPECT_EQ(log, c.calls) << "mode " << c.mode << " format " << c.format;
    }
    // Undoes the vpid(0, 1) above so that the setting is not passed on to later tests.
    vpid(0, 0);
}

// A 4K two-sample-interleave signal on inputs 1 and 2 (29.97 needs both)
// captures through muxes 1 and 2 into frame stores 1 and 2.
TEST_F(DeviceSetup, UhdCaptureOfAnInterleavedSignal)
{
    const KDR7DeviceID id = KDR7DeviceID(0x10538200);
    if (KDR7DeviceCanDo12gRouting(id))
        GTEST_SKIP() << "the simulated model routes 12G";
    const KDR7VideoFormat uhd = GetQuadSizedVideoFormat(KDR7_FORMAT_1080p_2997, false);
    auto d = make(KDR7_CHANNEL1);
    ASSERT_EQ(d->Open(), 0);
    // Needs the card, so it has to come after the factory has run. With entries present the card's
    // own detection is off, and the signal set-up of the simulator plays no part in this test.
    lastCard->detected = {{KDR7_INPUTSOURCE_SDI1, uhd}, {KDR7_INPUTSOURCE_SDI2, KDR7_FORMAT_UNKNOWN}};
    d->mode = 2;
    d->setDirection(2);
    SDI4KTransport transport = 0;
    EXPECT_EQ(d->inputVideoFormat(transport), ZUK_VideoFormat_Unknown) << "one link of two";
    // The transport is reported as interleave even though the missing second link leaves the
    // format unknown.
    EXPECT_EQ(transport, 1);
    // Completes the pair, so the set-up that follows finds a usable format.
    lastCard->detected[KDR7_INPUTSOURCE_SDI2] = uhd;
    log.clear();
    ASSERT_EQ(d->initForStreaming(), 0) << joined();
    EXPECT_EQ(d->input4KTransport, 1);
    // The mirror image of the playout routes: both streams of an SDI input go into one mux, and
    // the mux outputs go into the two streams of one frame store.
    const Calls routes = {C(425Mux1AInput, SDIIn1),          C(425Mux1BInput, SDIIn1DS2),
                          C(425Mux2AInput, SDIIn2),          C(425Mux2BInput, SDIIn2DS2),
                          C(FrameBuffer1Input, 425Mux1AYUV), C(FrameBuffer1DS2Input, 425Mux1BYUV),
                          C(FrameBuffer2Input, 425Mux2AYUV), C(FrameBuffer2DS2Input, 425Mux2BYUV)};
    EXPECT_EQ(madeConnections(log), routes) << joined();
    for (const char* call : {"SetTsiFrameEnable(1,0)", "SetEnableVANCData(0,0,0)", "SetEnableVANCData(0,0,1)",
                             "VireRoroveruzStop(0)", "VireRoroveruzStop(1)",
                             "VireRoroveruzInitForInput(0,0,0,65,1,0,6)"})
        EXPECT_TRUE(has(log, call)) << call << "\n" << joined();
    // Squares stay off for an interleaved signal, and the third channel is left alone because two
    // frame stores are enough.
    EXPECT_FALSE(has(log, "Set4kSquaresEnable(1,0)"));
    EXPECT_FALSE(has(log, "SetEnableVANCData(0,0,2)"));

    // 50 Hz and 60 Hz 4K rasters need no second link.
    const KDR7VideoFormat uhd50 = GetQuadSizedVideoFormat(KDR7_FORMAT_1080p_5000_A, false);
    // Replaces the whole map. Input 2 is now missing from it and reads as unknown, yet the format
    // is accepted from input 1 alone.
    lastCard->detected = {{KDR7_INPUTSOURCE_SDI1, uhd50}};
    EXPECT_EQ(d->inputVideoFormat(transport), ZUKVideoFormatKdr7(uhd50).Query());
    EXPECT_EQ(transport, 1);
}

// Video plus key playout from an ARGB frame store: the converter sends fill
// on SDI output 1 and key on SDI output 2; a YUV store connects nothing.
TEST_F(DeviceSetup, VideoKeyPlayoutSendsFillAndKey)
{
    auto d = make(KDR7_CHANNEL1);
    ASSERT_EQ(d->Open(), 0);
    d->mode = 1;
    d->setDirection(1);
    d->setVideoFormat(zuk(KDR7_FORMAT_1080i_5000));
    // Pixel format 3 is the ARGB one here, the case in which the frame store holds a key to send.
    d->setPixelFormat(ZUK_PixelFormat(3));
    log.clear();
    ASSERT_EQ(d->initForStreaming(), 0) << joined();
    // The frame store's RGB output goes into the converter, whose two outputs supply fill and key.
    // The three lines are compared in the order made.
    const Calls routes = {C(CSC1VidInput, FrameBuffer1RGB), C(SDIOut1Input, CSC1VidYUV), C(SDIOut2Input, CSC1KeyYUV)};
    EXPECT_EQ(madeConnections(log), routes) << joined();
    for (const char* call : {"EnableChannel(0)", "EnableChannel(1)", "EnableOutputInterrupt(0)",
                             "SetSDITransmitEnable(0,1)", "SetSDITransmitEnable(1,1)",
                             "VireRoroveruzInitForOutput(0,7,0,65,1,0,6)"})
        EXPECT_TRUE(has(log, call)) << call << "\n" << joined();

    // The same device is set up again without being reopened. The set-up still returns 0; it
    // simply makes no connection beyond the clearing ones.
    d->setPixelFormat(ZUK_PixelFormat(2));
    log.clear();
    ASSERT_EQ(d->initForStreaming(), 0) << joined();
    EXPECT_TRUE(madeConnections(log).empty()) << joined();
}

// Video plus key in both directions programs the channel's colour-space
// converter on the card: Rec. 709 matrix, full-range RGB, alpha from the key,
// right after the formats (capture) or the channel enables (playout).
TEST_F(DeviceSetup, VideoKeySetUpProgramsTheConverter)
{
    // The last number, 2, is channel 3. The three calls have to follow one another directly in the
    // log, since they are searched for as one run.
    const Calls csc = {"SetColorSpaceMatrixSelect(0,2)", "SetColorSpaceRGBBlackRange(0,2)",
                       "SetColorSpaceMakeAlphaFromKey(1,2)"};
    for (int direction : {2, 1}) {
        SCOPED_TRACE(direction == 2 ? "capture" : "playout");
        // Each pass starts from a reset card, so the converter settings written by the capture
        // pass cannot satisfy the playout pass.
        sim->ResetAll();
        sim->SetInputSignal(0, 3, KDR7_FORMAT_1080i_5000);
        sim->SetInputSignal(0, 4, KDR7_FORMAT_1080i_5000);
        // Channel 3's converter starts as Rec. 601, SMPTE range, no alpha from key.
        ASSERT_TRUE(sim->PokeRegister(0, 291, 0x40000000));
        ASSERT_TRUE(sim->PokeRegister(0, 292, 0x80000000));
        auto d = make(KDR7_CHANNEL3);
        ASSERT_EQ(d->Open(), 0);
        d->mode = 1;
        d->setDirection(direction);
        if (direction == 1) {
            d->setVideoFormat(zuk(KDR7_FORMAT_1080i_5000));
            d->setPixelFormat(ZUK_PixelFormat(3));
        }
        log.clear();
        ASSERT_EQ(d->initForStreaming(), 0) << joined();
        // Finds the first place where all three calls stand next to each other; a call in between
        // would make the search fail.
        auto at = std::search(log.begin(), log.end(), csc.begin(), csc.end());
        ASSERT_NE(at, log.end()) << joined();
        // Reading the line before the run relies on there being one, which holds because the
        // set-up logs its routing clear first.
        const std::string before = *(at - 1);
        // Capture has a single accepted predecessor, the second channel's pixel format. Playout
        // accepts either of two calls, so their order among themselves is not fixed by this test.
        if (direction == 2)
            EXPECT_EQ(before, "SetFrameBufferFormat(3,2)") << joined();
        else
            EXPECT_TRUE(before == "SetSDITransmitEnable(3,1)" || before == "SubscribeOutputVerticalEvent(2)") << joined();
        uint32_t coefficients12 = 0, coefficients34 = 0;
        ASSERT_TRUE(sim->PeekRegister(0, 291, coefficients12));
        ASSERT_TRUE(sim->PeekRegister(0, 292, coefficients34));
        EXPECT_EQ(coefficients12 & 0x60000000u, 0x20000000u) << "Rec. 709, alpha from key";
        EXPECT_EQ(coefficients34 & 0x80000000u, 0u) << "full-range RGB";
    }
}

namespace {

// One UHD route set-up and the connections it made, in the order made.
struct UhdRouteCase {
    // The first channel of the group; checkRoutes prints it plus 1, because the enumerators count
    // from 0.
    KDR7Channel channel;
    // rgb selects pixel format 3 instead of 2, and high selects 59.94 instead of 29.97 frames per
    // second.
    bool interleave, rgb, high;
    // The expected Connect lines in order, each followed by one space, including the last.
    const char* routes;
};

// The connections a set-up made, against those of its case (or, with
// ZUK_PRINT_UHD_ROUTES set, printed as a table row to record them anew).
std::string checkRoutes(const UhdRouteCase& c, const Calls& log)
{
    // The trailing space stays in the text, so the rows of the tables need it too.
    std::string made;
    for (const auto& call : madeConnections(log))
        made += call + " ";
    // The variable just has to exist; its value is not read. With it set, no row is compared, so
    // such a run records routes and does not test them.
    if (std::getenv("ZUK_PRINT_UHD_ROUTES"))
        printf("{KDR7_CHANNEL%d, %s, %s, %s, \"%s\"},\n", int(c.channel) + 1, c.interleave ? "true" : "false",
               c.rgb ? "true" : "false", c.high ? "true" : "false", made.c_str());
    else
        EXPECT_EQ(made, c.routes) << "channel " << int(c.channel) + 1 << (c.interleave ? " interleave" : " squares")
                                  << (c.rgb ? " RGB" : " YCbCr") << (c.high ? " high" : "");
    // Returned in both cases, so a caller can also check that something was connected at all.
    return made;
}

}  // namespace

// Every UHD playout route: squares or two-sample interleave, YCbCr or RGB,
// up to 30 or above, from each group's first channel. The connections are
// those the set-up made before its route tables were shared between the
// groups of channels 1 and 5.
TEST_F(DeviceSetup, UhdPlayoutRoutesOfEveryKind)
{
    const KDR7DeviceID id = KDR7DeviceID(0x10538200);
    if (KDR7DeviceCanDo12gRouting(id) || !KDR7DeviceHasBiDirectionalSDI(id))
        GTEST_SKIP() << "the simulated model routes 12G or has no bidirectional SDI";
    // The rows are included inside the initialiser, so the included text may hold nothing but rows
    // in the form checkRoutes prints.
    const UhdRouteCase cases[] = {
#include "devicekdr7_uhdroutes.inc"
    };
    for (const UhdRouteCase& c : cases) {
        const KDR7VideoFormat uhd =
            GetQuadSizedVideoFormat(c.high ? KDR7_FORMAT_1080p_5994_A : KDR7_FORMAT_1080p_2997, c.interleave);
        auto d = make(c.channel);
        ASSERT_EQ(d->Open(), 0);
        d->mode = 2;
        d->output4KTransport = c.interleave ? 1 : 0;
        d->outputFrameCount = 4;
        d->setDirection(1);
        d->setVideoFormat(zuk(uhd));
        d->setPixelFormat(ZUK_PixelFormat(c.rgb ? 3 : 2));
        log.clear();
        // The result is not checked here; a set-up that stopped before routing would show as a
        // difference from the row's connections.
        d->initForStreaming();
        checkRoutes(c, log);
        // Closes the device before the next row opens the same card again.
        d->Close();
    }
}

// Every UHD capture route the simulated model reaches: four inputs in
// squares into YCbCr or RGB frame stores, for the groups of channels 1 and 5.
// The connections are those the set-up made before its route tables were
// shared between the two groups.
TEST_F(DeviceSetup, UhdCaptureRoutesOfEveryKind)
{
    const KDR7DeviceID id = KDR7DeviceID(0x10538200);
    if (KDR7DeviceCanDo12gRouting(id) || !KDR7DeviceHasBiDirectionalSDI(id))
        GTEST_SKIP() << "the simulated model routes 12G or has no bidirectional SDI";
    const UhdRouteCase cases[] = {
#include "devicekdr7_uhdcaptureroutes.inc"
    };
    for (const UhdRouteCase& c : cases) {
        // Removes the signals of the previous row, so a group cannot find inputs left over from
        // the other one.
        sim->ResetAll();
        // Channel 1 uses inputs 1 to 4; a row with another channel uses 5 to 8.
        const unsigned first = c.channel == KDR7_CHANNEL1 ? 1 : 5;
        for (unsigned in = first; in < first + 4; ++in)
            sim->SetInputSignal(0, in, c.high ? KDR7_FORMAT_1080p_5994_A : KDR7_FORMAT_1080p_2997);
        auto d = make(c.channel);
        ASSERT_EQ(d->Open(), 0);
        d->mode = Engine::k4K;
        // Capture takes its pixel format from this default, while the playout tests call
        // setPixelFormat.
        d->defaultPixel = ZUK_PixelFormat(c.rgb ? 3 : 2);
        d->setDirection(kDirectionCapture);
        log.clear();
        d->initForStreaming();
        // Guards against a row with an empty route text, which would match a set-up that made no
        // connection. It also works when the rows are being printed instead of compared.
        EXPECT_FALSE(checkRoutes(c, log).empty()) << "no route made";
        d->Close();
    }
}
