// The routing table: connections, comparison, register forms, route-ROM
// decoding, text forms, and the channel-to-crosspoint helpers.
#include <gtest/gtest.h>

#include <sstream>

#include "kdr7signalrouter.h"
#include "system/zukdebugcapture.h"

namespace {

// Checks the routing table, a map from each input crosspoint to one output crosspoint, by turning
// it into other forms and comparing exact results: register writes, register reads, route-ROM
// bits, listings and code text. The register and text tests also go back from those forms to
// connections. Result arguments are often reused or filled with junk first, so that content a call
// fails to clear shows up. The last test covers free functions that turn channels, sources and
// destinations into crosspoint ids.
KDR7InputCrosspointID In(uint32_t v) { return static_cast<KDR7InputCrosspointID>(v); }
KDR7OutputCrosspointID Out(uint32_t v) { return static_cast<KDR7OutputCrosspointID>(v); }
using Map = KDR7XptConnections;

CKDR7SignalRouter Table(const Map& m)
{
    CKDR7SignalRouter t;
    t.ResetFrom(m);
    return t;
}

TEST(RoutingTable, Connections)
{
    CKDR7SignalRouter t;
    EXPECT_TRUE(t.AddConnection(KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn1));
    // AddConnection returns true even when the input is already connected and the new output is
    // not taken. To change an output, the old connection has to be removed first.
    EXPECT_TRUE(t.AddConnection(KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn2));  // the first stays
    EXPECT_EQ(t.GetConnections(), (Map{{KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn1}}));
    // Removal needs the exact pair; naming the right input with another output leaves the table
    // alone.
    EXPECT_FALSE(t.RemoveConnection(KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn2));
    EXPECT_EQ(t.GetNumberOfConnections(), 1u);
    EXPECT_TRUE(t.RemoveConnection(KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn1));
    EXPECT_TRUE(t.IsEmpty());
    // An input that is not in the table reads as Black, just like one that is connected to Black.
    // Only HasInput tells them apart, as the FrameBuffer2 lines below show.
    EXPECT_EQ(t.GetConnectedOutput(KDR7_XptFrameBuffer1Input), KDR7_XptBlack);
    EXPECT_FALSE(t.HasInput(KDR7_XptFrameBuffer1Input));
    EXPECT_TRUE(t.AddConnection(KDR7_XptFrameBuffer2Input, KDR7_XptBlack));
    EXPECT_TRUE(t.HasInput(KDR7_XptFrameBuffer2Input));
    EXPECT_TRUE(t.HasConnection(KDR7_XptFrameBuffer2Input, KDR7_XptBlack));
    const Map own = t.GetConnections();
    EXPECT_TRUE(t.ResetFrom(own));
    EXPECT_EQ(t.GetConnections(), own);
}

TEST(RoutingTable, CompareAndEquality)
{
    Map here, diff, there;
    // Junk entry: Compare must empty its maps even when the tables are equal.
    here[In(99)] = Out(1);
    EXPECT_TRUE(CKDR7SignalRouter().Compare(CKDR7SignalRouter(), here, diff, there));
    EXPECT_TRUE(here.empty());

    const CKDR7SignalRouter a = Table({{In(1), Out(8)}, {In(3), Out(15)}});
    const CKDR7SignalRouter b = Table({{In(1), Out(9)}, {In(5), Out(1)}});
    // Differences are sorted three ways: inputs only in a, inputs in both with different outputs,
    // and inputs only in b. For a changed input the output of b is reported: input 1 has 8 in a
    // and 9 in b, so diff holds 9.
    EXPECT_FALSE(a.Compare(b, here, diff, there));
    EXPECT_EQ(here, (Map{{In(3), Out(15)}}));
    EXPECT_EQ(diff, (Map{{In(1), Out(9)}}));
    EXPECT_EQ(there, (Map{{In(5), Out(1)}}));

    Map added, gone;
    // This comparison has no separate group for changes. A changed input appears twice, with its
    // new output in added (1 to 9) and its old one in gone (1 to 8).
    EXPECT_FALSE(CKDR7SignalRouter::CompareConnections(a.GetConnections(), b.GetConnections(), added, gone));
    EXPECT_EQ(added, (Map{{In(1), Out(9)}, {In(5), Out(1)}}));
    EXPECT_EQ(gone, (Map{{In(1), Out(8)}, {In(3), Out(15)}}));
    EXPECT_TRUE(CKDR7SignalRouter::CompareConnections(a.GetConnections(), a.GetConnections(), added, gone));
    EXPECT_TRUE(added.empty() && gone.empty());

    // The same pairs added in a different order must compare equal.
    CKDR7SignalRouter x, y;
    x.AddConnection(In(1), Out(8));
    x.AddConnection(In(3), Out(15));
    y.AddConnection(In(3), Out(15));
    y.AddConnection(In(1), Out(8));
    EXPECT_TRUE(x == y);
    EXPECT_FALSE(x != y);
    EXPECT_TRUE(a != b);
}

TEST(RoutingTable, RegisterWrites)
{
    std::vector<KDR7RegInfo> writes;
    CKDR7SignalRouter t = Table({{KDR7_XptSDIOut1Input, KDR7_XptFrameBuffer1YUV}});
    ASSERT_TRUE(t.GetRegisterWrites(writes));
    ASSERT_EQ(writes.size(), 1u);
    // The fields are register, value, mask and shift. The value is the output id before shifting:
    // 8 goes into the second byte, so the register itself would hold 8 << 8 = 0x800.
    EXPECT_EQ(writes[0], KDR7RegInfo(138, 8, 0x0000FF00, 8));

    t.AddConnection(KDR7_XptSDIOut2Input, KDR7_XptFrameBuffer2YUV);
    ASSERT_TRUE(t.GetRegisterWrites(writes));
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], KDR7RegInfo(138, 8, 0x0000FF00, 8));
    // Two inputs that share register 138 give two masked writes, which are not merged into one.
    // Here 15 belongs in the third byte.
    EXPECT_EQ(writes[1], KDR7RegInfo(138, 15, 0x00FF0000, 16));

    t.AddConnection(In(126), Out(8));  // an input without a select byte
    // One input that cannot be written fails the whole call and empties the list, so no partial
    // route comes back for the two good inputs.
    EXPECT_FALSE(t.GetRegisterWrites(writes));
    EXPECT_TRUE(writes.empty());
    // An empty table also gives an empty list, but with true. The return value, not the size of
    // the list, tells failure from nothing to do.
    EXPECT_TRUE(CKDR7SignalRouter().GetRegisterWrites(writes));
    EXPECT_TRUE(writes.empty());

    KDR7RoutingEntry entry;
    entry = KDR7RegInfo(138, 15, 0x00FF0000, 16);
    EXPECT_EQ(entry.registerNum, 138u);
    EXPECT_EQ(entry.mask, 0x00FF0000u);
    EXPECT_EQ(entry.shift, 16u);
    EXPECT_EQ(entry.value, 15u);
}

TEST(RoutingTable, RegistersBackToConnections)
{
    const KDR7InputXptIDSet inputs{KDR7_XptSDIOut1Input, KDR7_XptSDIOut2Input, KDR7_XptFrameBuffer1Input, In(126)};
    std::vector<KDR7RegInfo> reads;
    // Input 126 has no select byte and is passed over here, whereas GetRegisterWrites fails
    // because of it.
    ASSERT_TRUE(CKDR7SignalRouter::GetAllRoutingRegInfos(inputs, reads));
    ASSERT_EQ(reads.size(), 2u);  // 137 (FB1) and 138 (SDI out 1/2), once each, ascending
    // Reads cover the whole register, with a full mask and no shift; the select bytes are picked
    // out later.
    EXPECT_EQ(reads[0], KDR7RegInfo(137, 0, 0xFFFFFFFF, 0));
    EXPECT_EQ(reads[1], KDR7RegInfo(138, 0, 0xFFFFFFFF, 0));
    reads[0].registerValue = 0x00000001;  // FB1 <== SDI in 1
    // The second byte holds 8, the output for SDI out 1. The third byte is 0, which is Black, and
    // a Black input is left out of the connections instead of being listed.
    reads[1].registerValue = 0x00000800;  // SDI out 1 <== FB1 YUV, SDI out 2 black

    Map connections;
    ASSERT_TRUE(CKDR7SignalRouter::GetConnectionsFromRegs(inputs, reads, connections));
    const Map expected{{KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn1}, {KDR7_XptSDIOut1Input, KDR7_XptFrameBuffer1YUV}};
    EXPECT_EQ(connections, expected);
    CKDR7SignalRouter t;
    // This connection must be gone afterwards: ResetFromRegisters replaces the table and does not
    // merge into it.
    t.AddConnection(In(99), Out(1));
    EXPECT_TRUE(t.ResetFromRegisters(inputs, reads));
    EXPECT_EQ(t.GetConnections(), expected);

    // A partial mask makes the read of 138 unusable, even though 0xFF00 covers the byte of SDI out
    // 1. The call returns false but keeps what register 137 gave, so on failure the map may be
    // partly filled.
    reads[1].registerMask = 0xFF00;
    EXPECT_FALSE(CKDR7SignalRouter::GetConnectionsFromRegs(inputs, reads, connections));
    EXPECT_EQ(connections, (Map{{KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn1}}));
}

TEST(RoutingTable, RouteROM)
{
    KDR7InputCrosspointID input = In(0);
    KDR7OutputXptIDSet outputs{Out(99)};
    // Each input has four registers of 32 bits, starting at 3072 for input 1, and the bit position
    // gives the output. Bit 8 yields 8 and also 136, which is 128 higher.
    EXPECT_TRUE(CKDR7SignalRouter::GetRouteROMInfoFromReg(3072, 0x100, input, outputs));
    EXPECT_EQ(input, In(1));
    EXPECT_EQ(outputs, (KDR7OutputXptIDSet{Out(8), Out(136)}));
    // Bit 0 stands for Black, which is not reported: the call succeeds with an empty set.
    EXPECT_TRUE(CKDR7SignalRouter::GetRouteROMInfoFromReg(3072, 0x1, input, outputs));
    EXPECT_TRUE(outputs.empty());
    // 3077 is 5 past the start: 5 / 4 = 1 makes it input 2, and the remainder 1 means its second
    // register. Bit 31 there is output 32 + 31 = 63.
    EXPECT_TRUE(CKDR7SignalRouter::GetRouteROMInfoFromReg(3077, 0x80000000, input, outputs));
    EXPECT_EQ(input, In(2));
    EXPECT_EQ(outputs, (KDR7OutputXptIDSet{Out(63)}));
    // The registers just outside the ROM on either side: the call returns false and the input from
    // the call before is overwritten.
    for (uint32_t reg : {3071u, 4096u}) {
        EXPECT_FALSE(CKDR7SignalRouter::GetRouteROMInfoFromReg(reg, 0xFFFFFFFF, input, outputs));
        EXPECT_EQ(input, KDR7_INPUT_CROSSPOINT_INVALID);
    }
    // The last register: 1023 / 4 = 255, which is input 256. A value of 0 is still a valid answer.
    EXPECT_TRUE(CKDR7SignalRouter::GetRouteROMInfoFromReg(4095, 0, input, outputs));
    EXPECT_EQ(uint32_t(input), 256u);

    std::vector<KDR7RegInfo> rom;
    ASSERT_TRUE(CKDR7SignalRouter::MakeRouteROMRegisters(rom));
    // 256 inputs with four registers each.
    ASSERT_EQ(rom.size(), 1024u);
    EXPECT_EQ(rom.front().registerNumber, 3072u);
    EXPECT_EQ(rom.back().registerNumber, 4095u);

    KDR7XptPossibleConnections possible;
    EXPECT_FALSE(CKDR7SignalRouter::GetPossibleConnections({}, possible));
    // A list without any ROM register counts as failure, just like an empty list.
    EXPECT_FALSE(CKDR7SignalRouter::GetPossibleConnections({KDR7RegInfo(138, 0xFF)}, possible));
    EXPECT_TRUE(possible.empty());
    rom[0].registerValue = 0x100;       // input 1: 8, 136
    rom[1].registerValue = 0x80000000;  // input 1: 63
    ASSERT_TRUE(CKDR7SignalRouter::GetPossibleConnections(rom, possible));
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (const auto& p : possible)
        pairs.emplace_back(p.first, p.second);
    // One input may have several outputs. They come in register order: 63, from the second
    // register, follows 136 from the first.
    EXPECT_EQ(pairs, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 8}, {1, 136}, {1, 63}}));
}

TEST(RoutingText, Print)
{
    const CKDR7SignalRouter one = Table({{KDR7_XptSDIOut1Input, KDR7_XptFrameBuffer1YUV}});
    std::ostringstream display, plain, streamed;
    one.Print(display, true);
    one.Print(plain, false);
    // Streaming a table gives the plain form, without the count line.
    streamed << one;
    EXPECT_EQ(display.str(), "1 routing entries:\nSDI Out 1 <== FB 1 YUV\n");
    EXPECT_EQ(plain.str(), "SDIOut1 <== FB1\n");
    EXPECT_EQ(streamed.str(), plain.str());

    std::ostringstream empty1, empty2;
    CKDR7SignalRouter().Print(empty1, true);
    CKDR7SignalRouter().Print(empty2, false);
    EXPECT_EQ(empty1.str(), "0 routing entries:\n");
    EXPECT_EQ(empty2.str(), "");

    std::ostringstream widgets, nothing, conns;
    widgets << KDR7WidgetIDSet{KDR7_WgtFrameBuffer1, KDR7_WgtFrameBuffer2};
    nothing << KDR7WidgetIDSet{};
    conns << Map{{In(1), Out(1)}, {In(45), Out(8)}};
    EXPECT_EQ(widgets.str(), "FB1,FB2");
    EXPECT_EQ(nothing.str(), "");
    // Connections are streamed with their full enumerator names and a comma and blank between
    // them, while widgets above use short names and a bare comma.
    EXPECT_EQ(conns.str(), "KDR7_XptFrameBuffer1Input-KDR7_XptSDIIn1, KDR7_XptSDIOut1Input-KDR7_XptFrameBuffer1YUV");
}

TEST(RoutingText, CodeForms)
{
    std::string code;
    ASSERT_TRUE(CKDR7SignalRouter::ToCodeString(code, {{KDR7_XptSDIOut1Input, KDR7_XptFrameBuffer1YUV}}));
    EXPECT_EQ(code,
              "// 1 routing entry:\nCKDR7Card\tdevice;\ndevice.Connect (KDR7_XptSDIOut1Input, "
              "KDR7_XptFrameBuffer1YUV);\n");

    CKDR7SignalRouter::PrintCodeConfig config;
    config.mForRouter = true;
    // The three maps only steer the remarks. An input in mAddedConnections is marked as new, one
    // in mPreviousOutputs shows its old output, here 9, and mRemovedConnections gives calls that
    // are commented out.
    config.mAddedConnections = {{In(45), Out(8)}};
    config.mPreviousOutputs = {{In(47), Out(9)}};
    config.mRemovedConnections = {{In(1), Out(1)}};
    const CKDR7SignalRouter t = Table({{In(45), Out(8)}, {In(47), Out(15)}});
    ASSERT_TRUE(t.PrintCode(code, config));
    EXPECT_EQ(code,
              "// 2 routing entries:\n"
              "CKDR7SignalRouter\trouter;\n"
              "router.AddConnection (KDR7_XptSDIOut1Input, KDR7_XptFrameBuffer1YUV);\t// New\n"
              "router.AddConnection (KDR7_XptSDIOut2Input, KDR7_XptFrameBuffer2YUV);\t// Changed from "
              "KDR7_XptFrameSync1YUV\n"
              "// router.RemoveConnection (KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn1);\t// Deleted\n");
    config.mForRouter = false;
    ASSERT_TRUE(t.PrintCode(code, config));
    // The Disconnect call takes the input alone, so the former output is given in the remark.
    EXPECT_NE(code.find("// device.Disconnect (KDR7_XptFrameBuffer1Input);\t// From KDR7_XptSDIIn1\n"),
              std::string::npos);

    // A removed input that is still connected is not listed; without comments
    // there is no header and no removal.
    config.mRemovedConnections = {{In(45), Out(1)}};
    ASSERT_TRUE(t.PrintCode(code, config));
    // The string still held a Disconnect line from the call before, so this also shows that
    // PrintCode replaces the text instead of appending to it.
    EXPECT_EQ(code.find("Disconnect"), std::string::npos);
    config.mWithComments = false;
    config.mWithDeclarations = false;
    config.mRemovedConnections = {{In(1), Out(1)}};
    ASSERT_TRUE(t.PrintCode(code, config));
    EXPECT_EQ(code.find("//"), std::string::npos);

    // The call form without comments and declarations parses back.
    Map parsed;
    // This works because mForRouter is false: the parser takes Connect calls but refuses
    // AddConnection calls, as the Parser cases show.
    ASSERT_TRUE(CKDR7SignalRouter::CreateFromString(code, parsed));
    EXPECT_EQ(parsed, t.GetConnections());
}

TEST(RoutingText, TextToTableToTextRoundTrip)
{
    // Every crosspoint with a short name: the listing parses back to the same table.
    CKDR7SignalRouter t;
    t.AddConnection(KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn1);
    t.AddConnection(KDR7_XptFrameBuffer2Input, KDR7_XptSDIIn2DS2);
    t.AddConnection(KDR7_XptCSC3VidInput, KDR7_XptFrameBuffer3RGB);
    t.AddConnection(KDR7_XptSDIOut3Input, KDR7_XptCSC3VidYUV);
    t.AddConnection(KDR7_Xpt425Mux1AInput, KDR7_XptSDIIn1);
    // The listing shows this input as "HDMIOutQ1". The bare "HDMIOut" is no known name, so the
    // round trip depends on printing the short name that the lookup accepts.
    t.AddConnection(KDR7_XptHDMIOutInput, KDR7_XptFrameBuffer4YUV);
    std::ostringstream text;
    t.Print(text, false);
    CKDR7SignalRouter back;
    ASSERT_TRUE(CKDR7SignalRouter::CreateFromString(text.str(), back));
    EXPECT_TRUE(back == t);
    std::ostringstream again;
    back.Print(again, false);
    EXPECT_EQ(again.str(), text.str());

    // The display form does not parse (its first line is the count).
    std::ostringstream display;
    t.Print(display, true);
    EXPECT_FALSE(CKDR7SignalRouter::CreateFromString(display.str(), back));
    // The table still held the parsed connections from above; a failed parse must not leave them
    // there.
    EXPECT_TRUE(back.IsEmpty());
}

TEST(RoutingText, Parser)
{
    // The expected map matters on failure too: lines read before the bad one stay in it. Names may
    // contain blanks here, unlike in the plain lookup, and "&lt;" is taken as "<". A repeated
    // input takes the last output, the opposite of AddConnection. Text without any content is a
    // success.
    struct Case {
        const char* text;
        bool ok;
        Map expected;
    } cases[] = {
        {"FB1 <== SDIIn1", true, {{In(1), Out(1)}}},
        {"  kdr7_xptFRAMEBUFFER1input\t<==  KDR7_XptSDIIn1 ", true, {{In(1), Out(1)}}},
        {"F B 1 <== SDI In 1", true, {{In(1), Out(1)}}},
        {"FB1 &lt;== SDIIn1", true, {{In(1), Out(1)}}},
        {"FB1 <== SDIIn1\r\nFB1 <== SDIIn2", true, {{In(1), Out(2)}}},
        {"FB1 <== Black", true, {{In(1), Out(0)}}},
        {"router.AddConnection (KDR7_XptSDIOut1Input, KDR7_XptFrameBuffer1YUV);", false, {}},
        {"device.Connect (KDR7_XptSDIOut1Input, KDR7_XptFrameBuffer1YUV);  // New", true, {{In(45), Out(8)}}},
        {"", true, {}},
        {" \n\r\n ", true, {}},
        {"FB1 <== SDIIn1\nFB2 SDIIn2", false, {{In(1), Out(1)}}},
        {"NotAnInput <== SDIIn1", false, {}},
        {"FB1 <== NoSuchOutput", false, {}},
        {"connect(fb1);", false, {}},
        {"connect(fb1,sdiin1,);", false, {}},
        {"connect(fb1,nosuchoutput);", false, {}},
        {"connect);(fb1,sdiin1", false, {}},
        {"hello", false, {}},
    };
    for (const auto& c : cases) {
        // Junk entry that must vanish in every case, including those that fail.
        Map m{{In(99), Out(99)}};
        EXPECT_EQ(CKDR7SignalRouter::CreateFromString(c.text, m), c.ok) << c.text;
        EXPECT_EQ(m, c.expected) << c.text;
    }
    ZUKDebugCapture capture;
    Map m;
    EXPECT_FALSE(CKDR7SignalRouter::CreateFromString("connect(fb1);", m));
    EXPECT_TRUE(capture.Contains("CreateFromString: Parse error: 1 'Connect' parameter(s) found, expected 2"));
    // The trailing comma counts as the start of a third, empty parameter.
    EXPECT_FALSE(CKDR7SignalRouter::CreateFromString("connect(fb1,sdiin1,);", m));
    EXPECT_TRUE(capture.Contains("Parse error: 3 'Connect' parameter(s) found, expected 2"));
    // Overwriting is logged but is not an error.
    EXPECT_TRUE(CKDR7SignalRouter::CreateFromString("FB1 <== SDIIn1\nFB1 <== SDIIn2", m));
    EXPECT_TRUE(capture.Contains("Overwriting KDR7_XptFrameBuffer1Input-KDR7_XptSDIIn1 with "
                                 "KDR7_XptFrameBuffer1Input-KDR7_XptSDIIn2"));

    CKDR7SignalRouter table;
    table.AddConnection(In(5), Out(5));
    // The form that fills a table is stricter than the one that fills a map: the good first line
    // is dropped as well, and the table ends up empty.
    EXPECT_FALSE(CKDR7SignalRouter::CreateFromString("FB1 <== SDIIn1\nbroken", table));
    EXPECT_TRUE(table.IsEmpty());
}

TEST(ChannelHelpers, Tables)
{
    EXPECT_EQ(GetFrameBufferInputXptFromChannel(KDR7_CHANNEL8, true), In(0x10));
    EXPECT_EQ(GetSDIOutputInputXpt(KDR7_CHANNEL3, false), In(0x31));
    EXPECT_EQ(GetSDIInputOutputXptFromChannel(KDR7_CHANNEL5, true), Out(0x47));
    EXPECT_EQ(GetFrameBufferOutputXptFromChannel(KDR7_CHANNEL6, true, true), Out(0xF5));
    EXPECT_EQ(GetFrameBufferOutputXptFromChannel(KDR7_CHANNEL6, false, false), Out(0x52));
    EXPECT_EQ(GetLUTOutputXptFromChannel(KDR7_CHANNEL2), Out(0x8D));
    // For a bad channel, helpers that return an input answer KDR7_INPUT_CROSSPOINT_INVALID, while
    // helpers that return an output answer KDR7_XptRuntimeCalc, not Black.
    for (auto bad : {KDR7_CHANNEL_INVALID, static_cast<KDR7Channel>(0xFFFFFFFF), static_cast<KDR7Channel>(9)}) {
        EXPECT_EQ(GetFrameBufferInputXptFromChannel(bad), KDR7_INPUT_CROSSPOINT_INVALID);
        EXPECT_EQ(GetMixerBGInputXpt(bad, true), KDR7_INPUT_CROSSPOINT_INVALID);
        EXPECT_EQ(GetCSCOutputXptFromChannel(bad), KDR7_XptRuntimeCalc);
        EXPECT_EQ(GetTSIMuxOutputXptFromChannel(bad), KDR7_XptRuntimeCalc);
    }
    EXPECT_EQ(GetTSIMuxInputXptFromChannel(KDR7_CHANNEL5, false), KDR7_INPUT_CROSSPOINT_INVALID);
    // Channel 5 is a real channel without a TSI mux output, so the answer is Black;
    // KDR7_XptRuntimeCalc is kept for bad channels.
    EXPECT_EQ(GetTSIMuxOutputXptFromChannel(KDR7_CHANNEL5, false, false), KDR7_XptBlack);
    EXPECT_EQ(GetTSIMuxOutputXptFromChannel(KDR7_CHANNEL4, true, true), Out(0xEF));
    EXPECT_EQ(GetMixerFGInputXpt(KDR7_CHANNEL1, false), In(0x58));
    // Channels 1 and 2 share a mixer input, so both give 0x58.
    EXPECT_EQ(GetMixerFGInputXpt(KDR7_CHANNEL2, false), In(0x58));
    // The same number as above, but an output id: inputs and outputs are numbered separately.
    EXPECT_EQ(GetMixerOutputXptFromChannel(KDR7_CHANNEL7, true), Out(0x58));
    EXPECT_EQ(GetCSCOutputXptFromChannel(KDR7_CHANNEL1, true, true), Out(0x0E));
    EXPECT_EQ(GetCSCOutputXptFromChannel(KDR7_CHANNEL1, false, true), Out(0x85));
    EXPECT_EQ(GetInputSourceOutputXpt(KDR7_INPUTSOURCE_SDI4, false, false, 0), Out(0x31));
    EXPECT_EQ(GetInputSourceOutputXpt(KDR7_INPUTSOURCE_HDMI3, false, false, 1), KDR7_XptBlack);
    EXPECT_EQ(GetInputSourceOutputXpt(KDR7_INPUTSOURCE_HDMI2, false, true, 3), Out(0xFB));
    // For HDMI the last argument may be 0 to 3, so 4 is refused. The analog source below ignores
    // it and accepts 7.
    EXPECT_EQ(GetInputSourceOutputXpt(KDR7_INPUTSOURCE_HDMI1, false, false, 4), KDR7_XptRuntimeCalc);
    EXPECT_EQ(GetInputSourceOutputXpt(KDR7_INPUTSOURCE_ANALOG1, true, true, 7), KDR7_XptAnalogIn);
    EXPECT_EQ(GetInputSourceOutputXpt(KDR7_INPUTSOURCE_INVALID), KDR7_XptRuntimeCalc);
    // Here an index that is too large is not refused: 9 falls back to the first HDMI input, 0x65,
    // while 2 gives 0x65 + 2 = 0x67.
    EXPECT_EQ(GetOutputDestInputXpt(KDR7_OUTPUTDESTINATION_HDMI, false, 9), In(0x65));
    EXPECT_EQ(GetOutputDestInputXpt(KDR7_OUTPUTDESTINATION_HDMI, false, 2), In(0x67));
    EXPECT_EQ(GetOutputDestInputXpt(KDR7_OUTPUTDESTINATION_SDI8, true), In(0x3C));
    EXPECT_EQ(GetOutputDestInputXpt(KDR7_OUTPUTDESTINATION_ANALOG), In(0x75));
    EXPECT_EQ(GetOutputDestInputXpt(static_cast<KDR7OutputDestination>(10)), KDR7_INPUT_CROSSPOINT_INVALID);
}

}  // namespace
