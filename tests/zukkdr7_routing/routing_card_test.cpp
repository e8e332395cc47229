// The card's routing operations on the simulated card: single connections,
// clearing, route-ROM checks, whole-routing read-back and apply, tracing a
// channel's path, supported items per model, and what the outputs carry.
#include <gtest/gtest.h>

#include "kdr7registerexpert.h"
#include "kdr7simroutingapi.h"
#include "routingfixture.h"
#include "system/zukdebug.h"
#include "system/zukdebugcapture.h"

namespace {

// These casts let tests pass plain numbers, including ones that name no crosspoint, such as input
// 133 and output 300 in the route ROM test.
KDR7InputCrosspointID In(uint32_t v) { return static_cast<KDR7InputCrosspointID>(v); }
KDR7OutputCrosspointID Out(uint32_t v) { return static_cast<KDR7OutputCrosspointID>(v); }
KDR7Channel Ch(uint32_t v) { return static_cast<KDR7Channel>(v); }
using Map = KDR7XptConnections;

// The widgets the engine's HD set-up uses on channels 1-4.
KDR7DeviceID HDModel()
{
    return RoutingCardTest::ModelWith({KDR7_WgtFrameBuffer1, KDR7_WgtFrameBuffer2, KDR7_WgtFrameBuffer3,
                                       KDR7_WgtFrameBuffer4, KDR7_Wgt3GSDIIn1, KDR7_Wgt3GSDIOut3, KDR7_WgtCSC1,
                                       KDR7_WgtCSC2, KDR7_Wgt3GSDIOut1});
}

// The engine's channel clear: every widget input of the channel to black.
void ClearChannel(CKDR7Card& card, KDR7Channel c)
{
    // Covers both the A and B or video and key sides where a widget has two inputs. Results of
    // Connect are dropped here; the exact read-back in the HD set-up test shows whether the clears
    // took effect.
    const KDR7InputCrosspointID inputs[] = {
        GetFrameBufferInputXptFromChannel(c, false), GetFrameBufferInputXptFromChannel(c, true),
        GetCSCInputXptFromChannel(c, false),         GetCSCInputXptFromChannel(c, true),
        GetLUTInputXptFromChannel(c),                GetDLInInputXptFromChannel(c, false),
        GetDLInInputXptFromChannel(c, true),         GetDLOutInputXptFromChannel(c),
        GetTSIMuxInputXptFromChannel(c, false),      GetTSIMuxInputXptFromChannel(c, true),
        GetMixerFGInputXpt(c, false),                GetMixerFGInputXpt(c, true),
        GetMixerBGInputXpt(c, false),                GetMixerBGInputXpt(c, true),
        GetSDIOutputInputXpt(c, false),              GetSDIOutputInputXpt(c, true)};
    for (auto input : inputs)
        card.Connect(input, KDR7_XptBlack, false);
}

TEST_F(RoutingCardTest, ConnectChangesOneByteOnly)
{
    OpenAs(HDModel());
    // SDI outputs 1 and 2 share register 138 (bytes 1 and 2) with two others.
    Poke(138, 0xA1B2C3D4);
    ASSERT_TRUE(card->Connect(KDR7_XptSDIOut1Input, KDR7_XptFrameBuffer1YUV, false));
    // An input's source is one byte of a shared register. Byte 1 goes from 0xC3 to 0x08, the
    // number of frame buffer 1 YUV, while 0xA1, 0xB2 and 0xD4 must survive the read-modify-write.
    EXPECT_EQ(Peek(138), 0xA1B208D4u);
    ASSERT_TRUE(card->Connect(KDR7_XptSDIOut2Input, KDR7_XptFrameBuffer2YUV, false));
    // Frame buffer 2 YUV is 0x0F and lands in byte 2, so 0xB2 is replaced and the 0x08 written
    // before stays.
    EXPECT_EQ(Peek(138), 0xA10F08D4u);
    ASSERT_TRUE(card->Disconnect(KDR7_XptSDIOut1Input));
    EXPECT_EQ(Peek(138), 0xA10F00D4u);
    ASSERT_TRUE(card->Connect(KDR7_XptSDIOut2Input, KDR7_XptBlack, true));  // black: a disconnect
    EXPECT_EQ(Peek(138), 0xA10000D4u);

    KDR7OutputCrosspointID output = KDR7_XptBlack;
    // Byte 0 of register 137 selects the source of the frame buffer 1 input, and 1 there is SDI
    // input 1.
    Poke(137, 0x00000001);
    ASSERT_TRUE(card->GetConnectedOutput(KDR7_XptFrameBuffer1Input, output));
    EXPECT_EQ(output, KDR7_XptSDIIn1);
    bool connected = false;
    EXPECT_TRUE(card->IsConnected(KDR7_XptFrameBuffer1Input, connected));
    EXPECT_TRUE(connected);
    // The return value tells whether the question could be answered; the answer itself comes back
    // in connected. A different source is thus a successful call with a false answer.
    EXPECT_TRUE(card->IsConnectedTo(KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn2, connected));
    EXPECT_FALSE(connected);

    // Which inputs an output feeds.
    ASSERT_TRUE(card->ClearRouting());
    ASSERT_TRUE(card->Connect(KDR7_XptSDIOut2Input, KDR7_XptFrameBuffer1YUV, false));
    ASSERT_TRUE(card->Connect(KDR7_XptCSC1VidInput, KDR7_XptFrameBuffer1YUV, false));
    KDR7InputCrosspointID input = KDR7_INPUT_CROSSPOINT_INVALID;
    EXPECT_TRUE(card->GetConnectedInput(KDR7_XptFrameBuffer1YUV, input));
    // Two inputs take this output, and the single-result query gives the one with the lowest
    // number.
    EXPECT_EQ(input, KDR7_XptCSC1VidInput);
    EXPECT_TRUE(card->GetConnectedInput(KDR7_XptBlack, input));
    EXPECT_EQ(input, KDR7_XptFrameBuffer1Input);  // the lowest input reading 0
    EXPECT_TRUE(card->GetConnectedInput(KDR7_XptSDIIn8, input));
    // An output that feeds nothing still counts as answered here: the call returns true and sets
    // the invalid input.
    EXPECT_EQ(input, KDR7_INPUT_CROSSPOINT_INVALID);
    KDR7InputXptIDSet inputs;
    EXPECT_TRUE(card->GetConnectedInputs(KDR7_XptFrameBuffer1YUV, inputs));
    EXPECT_EQ(inputs, (KDR7InputXptIDSet{KDR7_XptCSC1VidInput, KDR7_XptSDIOut2Input}));
    // Unlike the single-result query, the set query refuses black. It also has to empty the set,
    // which still holds two inputs from the call before.
    EXPECT_FALSE(card->GetConnectedInputs(KDR7_XptBlack, inputs));
    EXPECT_TRUE(inputs.empty());
    EXPECT_FALSE(card->GetConnectedInputs(KDR7_XptRuntimeCalc, inputs));
    // An output feeding no input gives false here, where GetConnectedInput gave true with an
    // invalid input.
    EXPECT_FALSE(card->GetConnectedInputs(KDR7_XptSDIIn8, inputs));

    // Inputs without a select byte: refused, nothing written.
    EXPECT_FALSE(card->GetConnectedOutput(KDR7_INPUT_CROSSPOINT_INVALID, output));
    // On failure the output parameter is overwritten too, so a caller doesn't keep the SDI input 1
    // from the earlier query.
    EXPECT_EQ(output, KDR7_XptRuntimeCalc);
    EXPECT_FALSE(card->Disconnect(KDR7_INPUT_CROSSPOINT_INVALID));
    {
        ZUKDebugCapture capture;
        EXPECT_FALSE(card->Connect(KDR7_INPUT_CROSSPOINT_INVALID, KDR7_XptSDIIn1, false));
        // The invalid input is all ones as an unsigned 32-bit number, hence 4294967295 in the
        // message.
        EXPECT_TRUE(capture.Contains("GetCrosspointSelectGroupRegisterInfo failed, inputXpt=4294967295"));
        // The routing messages name their source unit.
        const auto messages = capture.Messages();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ("kdr7regroute", messages.back().file);
        capture.Clear();
        // Black takes the disconnect path, which also refuses an invalid input but logs nothing to
        // the routing unit. The capture was cleared first so the count covers this call alone.
        EXPECT_FALSE(card->Connect(KDR7_INPUT_CROSSPOINT_INVALID, KDR7_XptBlack, false));
        EXPECT_EQ(capture.Count(ZUK_DebugUnit_RoutingGeneric), 0u);
    }
}

TEST_F(RoutingCardTest, ConnectMessagesWithALogReader)
{
    OpenAs(HDModel());
    ZUKDebugCapture capture;
    // Byte 1 starts at 0, which is what makes the first connect report "was disconnected"; the
    // 0x11 in byte 3 shows that neighbours are kept while messages are on.
    Poke(138, 0x11000000);
    ASSERT_TRUE(card->Connect(KDR7_XptSDIOut1Input, KDR7_XptFrameBuffer1YUV, false));
    EXPECT_TRUE(capture.Contains("::Connect: " + card->GetDisplayName() +
                                 ": Connected KDR7_XptSDIOut1Input <== KDR7_XptFrameBuffer1YUV -- was disconnected"));
    EXPECT_EQ(Peek(138), 0x11000800u);
    ASSERT_TRUE(card->Connect(KDR7_XptSDIOut1Input, KDR7_XptFrameBuffer2YUV, false));
    EXPECT_TRUE(capture.Contains("-- was from KDR7_XptFrameBuffer1YUV"));
    // Without this, the "Connected" of the earlier calls would still be in the capture and break
    // the check that a repeated connect is silent.
    capture.Clear();
    ASSERT_TRUE(card->Connect(KDR7_XptSDIOut1Input, KDR7_XptFrameBuffer2YUV, false));  // same again: no message
    EXPECT_FALSE(capture.Contains("Connected"));
    ASSERT_TRUE(card->Disconnect(KDR7_XptSDIOut1Input));
    // The message names the source that was removed, so it has to be read from the register before
    // the byte is set to 0.
    EXPECT_TRUE(capture.Contains(": Disconnected KDR7_XptSDIOut1Input <== KDR7_XptFrameBuffer2YUV"));
    EXPECT_EQ(Peek(138), 0x11000000u);

    sim->FailRegisterWrite(0, 138, 1);
    EXPECT_FALSE(card->Connect(KDR7_XptSDIOut1Input, KDR7_XptFrameBuffer1YUV, false));
    // The failed write is described by its parts: value 8 shifted left by 8 falls into mask
    // 0x0000FF00, which is byte 1 of register 138.
    EXPECT_TRUE(capture.Contains(": Failed to connect KDR7_XptSDIOut1Input <== KDR7_XptFrameBuffer1YUV: reg=138 "
                                 "val=8 mask=0x0000FF00 shift=8"));
}

TEST_F(RoutingCardTest, EngineHDSetUpReadsBackExactly)
{
    OpenAs(HDModel());
    // Leftovers of an earlier session on inputs the channels own.
    ASSERT_TRUE(card->Connect(KDR7_XptCSC1VidInput, KDR7_XptSDIIn2, false));
    ASSERT_TRUE(card->Connect(KDR7_XptSDIOut1InputDS2, KDR7_XptFrameBuffer1YUV, false));
    ASSERT_TRUE(card->Connect(KDR7_XptLUT2Input, KDR7_XptCSC2VidRGB, false));
    ASSERT_TRUE(card->Connect(KDR7_Xpt425Mux1AInput, KDR7_XptSDIIn1, false));
    ASSERT_TRUE(card->Connect(KDR7_XptSDIOut3Input, KDR7_XptSDIIn3, false));
    // Channel 4 later connects nothing but its SDI output, so this leftover can disappear through
    // ClearChannel alone. Were it missed, the exact comparison below would fail.
    ASSERT_TRUE(card->Connect(KDR7_XptFrameBuffer4Input, KDR7_XptSDIIn4, false));

    // Channels 1 and 2 capture (frame store <== SDI input), 3 and 4 play out
    // (SDI output <== frame store YUV), as the engine's HD set-up routes them.
    Map expected;
    // Each channel is cleared before it is connected; the other order would wipe the new route.
    // For c = 1 this gives frame buffer 2 from SDI input 2, for c = 2 SDI output 3 from frame
    // buffer 3.
    for (uint32_t c = 0; c < 4; ++c) {
        ClearChannel(*card, Ch(c));
        KDR7InputCrosspointID in;
        KDR7OutputCrosspointID out;
        if (c < 2) {
            in = GetFrameBufferInputXptFromChannel(Ch(c));
            // Adding c relies on the SDI input sources being numbered consecutively.
            out = GetInputSourceOutputXpt(static_cast<KDR7InputSource>(KDR7_INPUTSOURCE_SDI1 + c));
        } else {
            in = GetSDIOutputInputXpt(Ch(c));
            out = GetFrameBufferOutputXptFromChannel(Ch(c));
        }
        ASSERT_TRUE(card->Connect(in, out, false));
        expected[in] = out;
    }
    // Spells out the crosspoints by name, so a wrong answer from the lookup helpers can't pass by
    // being used both for connecting and for comparing.
    EXPECT_EQ(expected, (Map{{KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn1},
                             {KDR7_XptFrameBuffer2Input, KDR7_XptSDIIn2},
                             {KDR7_XptSDIOut3Input, KDR7_XptFrameBuffer3YUV},
                             {KDR7_XptSDIOut4Input, KDR7_XptFrameBuffer4YUV}}));

    CKDR7SignalRouter routing;
    ASSERT_TRUE(card->GetRouting(routing));
    // The whole map is compared, so a connection too many fails as surely as a missing one.
    EXPECT_EQ(routing.GetConnections(), expected);
    Map connections;
    ASSERT_TRUE(card->GetConnections(connections));
    EXPECT_EQ(connections, expected);

    // The channel traces follow each output upstream.
    CKDR7SignalRouter trace;
    // The trace starts at the SDI output of the channel and ends at the frame store, which has no
    // source to follow here.
    ASSERT_TRUE(card->GetRoutingForChannel(KDR7_CHANNEL3, trace));
    EXPECT_EQ(trace.GetConnections(), (Map{{KDR7_XptSDIOut3Input, KDR7_XptFrameBuffer3YUV}}));
    ASSERT_TRUE(card->GetRoutingForChannel(KDR7_CHANNEL1, trace));
    // Channel 1 captures, so its SDI output is unrouted and there is nothing to trace. The same
    // object was filled for channel 3 before, so this also shows that old contents are dropped.
    EXPECT_TRUE(trace.IsEmpty());
    EXPECT_FALSE(card->GetRoutingForChannel(KDR7_CHANNEL_INVALID, trace));

    // With a log reader the read-back reports each input it looked at.
    ZUKDebugCapture capture;
    ASSERT_TRUE(card->GetRouting(routing));
    EXPECT_EQ(routing.GetConnections(), expected);
    EXPECT_TRUE(capture.Contains(": Connection found -- from input 'FB 1' (KDR7_XptFrameBuffer1Input) <== to output "));
    EXPECT_TRUE(capture.Contains(": 'GetConnectedOutput' returned XptBlack for input "));
}

TEST_F(RoutingCardTest, ApplyRemoveAndClear)
{
    OpenAs(HDModel());
    const Map route{{KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn1}, {KDR7_XptSDIOut2Input, KDR7_XptFrameBuffer2YUV}};
    Poke(138, 0x000000AA);  // another input's byte in the register of SDI out 2
    CKDR7SignalRouter table;
    table.ResetFrom(route);
    // Reset right before the apply, so the counts show that two connections in different registers
    // cost one message and no single register writes.
    sim->ResetCounters();
    ASSERT_TRUE(card->ApplySignalRoute(table, false));
    // Byte 2 receives 0x0F for SDI output 2 and the foreign 0xAA in byte 0 stays, since the apply
    // was told not to clear first.
    EXPECT_EQ(Peek(138), 0x000F00AAu);
    EXPECT_EQ(sim->Counters(0).messages, 1u) << "a table is written in one driver message";
    EXPECT_EQ(sim->Counters(0).registerWrites, 0u);
    Map read;
    ASSERT_TRUE(card->GetConnections(read));
    // The 0xAA left in register 138 may read back as a further connection, so just the pairs of
    // the route are compared.
    for (const auto& pair : route)
        EXPECT_EQ(read[pair.first], pair.second);

    ASSERT_TRUE(card->RemoveConnections(route));
    EXPECT_EQ(Peek(138), 0x000000AAu);
    // One entry that can't be removed makes the whole call report false, even with a valid entry
    // beside it.
    EXPECT_FALSE(card->RemoveConnections({{KDR7_INPUT_CROSSPOINT_INVALID, KDR7_XptBlack},
                                          {KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn1}}));

    // An empty route without clearing succeeds and leaves the registers as they are.
    EXPECT_TRUE(card->ApplySignalRoute(Map{}, false));
    EXPECT_EQ(Peek(138), 0x000000AAu);
    ASSERT_TRUE(card->ApplySignalRoute(route, true));  // clears all first
    // With clearing requested, the 0xAA is gone and the byte of SDI output 2 is all that remains.
    EXPECT_EQ(Peek(138), 0x000F0000u);

    ZUKDebugCapture capture;
    ASSERT_TRUE(card->ClearRouting());
    EXPECT_TRUE(capture.Contains(": Routing cleared"));
    for (uint32_t reg : CKDR7RegisterExpert::GetRegistersForClass("kRegClass_Routing"))
        EXPECT_EQ(Peek(reg), 0u) << reg;
    ASSERT_TRUE(card->ClearRouting());
    EXPECT_TRUE(capture.Contains(": Routing already clear, nothing changed"));
    // Every routing register already reads 0 at this point, so the failure shows that a clear
    // still writes them instead of skipping zeros.
    sim->FailRegisterWrite(0, 138, 1);
    EXPECT_FALSE(card->ClearRouting());
    EXPECT_TRUE(capture.Contains(": 1 register write(s) failed"));
    // Clearing fails: nothing of the route is written.
    sim->FailRegisterWrite(0, 138, 1);
    EXPECT_FALSE(card->ApplySignalRoute(route, true));
    // Register 137 would read 1 had the frame buffer 1 connection been written after the failed
    // clear.
    EXPECT_EQ(Peek(137), 0u);
}

TEST_F(RoutingCardTest, RouteROM)
{
    OpenAs(HDModel());
    bool ok = true;
    // Bit 0 of register 67 says whether there is a route ROM; the mask leaves the other bits as
    // they were.
    Poke(67, Peek(67) & ~1u);
    EXPECT_FALSE(card->HasCanConnectROM());
    // Without a ROM the question can't be answered, so the call itself returns false, and ok is
    // cleared although it came in as true.
    EXPECT_FALSE(card->CanConnect(KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn1, ok));
    EXPECT_FALSE(ok);
    KDR7XptPossibleConnections possible;
    EXPECT_FALSE(card->GetPossibleConnections(possible));
    // Without a ROM a validated connect goes through unchecked.
    EXPECT_TRUE(card->Connect(KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn2, true));

    Poke(67, Peek(67) | 1u);
    Poke(3072, 1u << 1);   // FB1 input may take SDI in 1 (output 1)
    // Each ROM register holds 32 outputs, one per bit, so bit 16 of the second register is output
    // 32 + 16 = 48.
    Poke(3073, 1u << 16);  // ... and 48 (SDI in 3)
    EXPECT_TRUE(card->HasCanConnectROM());
    EXPECT_TRUE(card->CanConnect(KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn1, ok));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(card->CanConnect(KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn3, ok));
    EXPECT_TRUE(ok);
    // With a ROM the call succeeds and ok carries the verdict, so a forbidden route is true with
    // ok false.
    EXPECT_TRUE(card->CanConnect(KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn2, ok));
    EXPECT_FALSE(ok);
    // Black is permitted although its bit, bit 0 of register 3072, is clear: disconnecting must
    // not depend on the ROM.
    EXPECT_TRUE(card->CanConnect(KDR7_XptFrameBuffer1Input, KDR7_XptBlack, ok));
    EXPECT_TRUE(ok);
    // Input numbers outside the ROM's range count as answered with "not allowed", not as a failed
    // call.
    for (uint32_t bad : {0u, 133u}) {
        EXPECT_TRUE(card->CanConnect(In(bad), KDR7_XptSDIIn1, ok));
        EXPECT_FALSE(ok);
    }
    {
        ZUKDebugCapture capture;
        EXPECT_FALSE(card->Connect(KDR7_XptFrameBuffer1Input, Out(300), true));
        // 300 is 0x012C, beyond the output limit, and is turned down before any ROM bit is
        // consulted for it.
        EXPECT_TRUE(capture.Contains("Bad output xpt 0x012C >= 0x00FF"));
        EXPECT_TRUE(capture.Contains(": Unsupported route KDR7_XptFrameBuffer1Input <== "));
    }
    EXPECT_FALSE(card->Connect(KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn2, true));
    KDR7OutputCrosspointID output = KDR7_XptBlack;
    ASSERT_TRUE(card->GetConnectedOutput(KDR7_XptFrameBuffer1Input, output));
    // SDI input 2 dates from the connect made while no ROM was present, so the refused output 300
    // left the register alone.
    EXPECT_EQ(output, KDR7_XptSDIIn2);  // the refused route wrote nothing
    EXPECT_TRUE(card->Connect(KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn3, true));

    ASSERT_TRUE(card->GetPossibleConnections(possible));
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (const auto& p : possible)
        pairs.emplace_back(p.first, p.second);
    // Input 1 is frame buffer 1. The listing mirrors the two bits set above, and black isn't in it
    // even though CanConnect accepts it.
    EXPECT_EQ(pairs, (std::vector<std::pair<uint32_t, uint32_t>>{{1, 1}, {1, 48}}));
}

TEST_F(RoutingCardTest, SimulatedRouteROMPermitsTheModelsWidgetOutputs)
{
    const KDR7DeviceID model = HDModel();
    OpenAs(model);
    // The setter is fetched as a function pointer and must be checked before use. It takes a card
    // index and an on/off value and returns 0 on success.
    auto setROM = KDR7SimGetSetRouteROM();
    ASSERT_NE(setROM, nullptr);
    ASSERT_EQ(setROM(0, 1), 0);
    ASSERT_TRUE(card->HasCanConnectROM());
    KDR7XptPossibleConnections possible;
    ASSERT_TRUE(card->GetPossibleConnections(possible));
    // One ROM bit stands for an output and its RGB twin: every permitted
    // output or its twin belongs to a widget of the model.
    for (const auto& p : possible) {
        KDR7WidgetID widget = KDR7_WgtUndefined;
        // Flipping bit 7 turns an output into its twin and back: frame buffer 1 YUV, 0x08, pairs
        // with 0x88.
        const auto twin = static_cast<KDR7OutputCrosspointID>(uint32_t(p.second) ^ 0x80);
        EXPECT_TRUE(CKDR7SignalRouter::GetWidgetForOutput(p.second, widget, model) ||
                    CKDR7SignalRouter::GetWidgetForOutput(twin, widget, model))
            << p.second;
    }
    // Both inputs must allow the same number of outputs, so the simulated ROM doesn't favour one
    // kind of destination.
    EXPECT_EQ(possible.count(KDR7_XptFrameBuffer1Input), possible.count(KDR7_XptSDIOut3Input));
    EXPECT_TRUE(card->Connect(KDR7_XptFrameBuffer1Input, KDR7_XptSDIIn1, true));
    // A precondition of the next check: the refusal proves something only if the model really
    // lacks this HDMI input.
    ASSERT_FALSE(KDR7DeviceCanDoWidget(model, KDR7_WgtHDMIIn4v4));
    EXPECT_FALSE(card->Connect(KDR7_XptFrameBuffer1Input, KDR7_XptHDMIIn4, true));
    KDR7OutputCrosspointID output = KDR7_XptBlack;
    ASSERT_TRUE(card->GetConnectedOutput(KDR7_XptFrameBuffer1Input, output));
    EXPECT_EQ(output, KDR7_XptSDIIn1);

    ASSERT_EQ(setROM(0, 0), 0);
    EXPECT_FALSE(card->HasCanConnectROM());
    // The same route that was refused a moment ago is accepted once the ROM is switched off, as
    // there is nothing to validate against.
    EXPECT_TRUE(card->Connect(KDR7_XptFrameBuffer1Input, KDR7_XptHDMIIn4, true));  // unvalidated
    // Card index 9 isn't simulated, and the setter reports that with -1.
    EXPECT_EQ(setROM(9, 1), -1);
}

TEST_F(RoutingCardTest, LoopedRouteTraceTerminates)
{
    OpenAs(HDModel());
    // SDI out 1 <== CSC1 <== CSC2 <== CSC1 ... : a loop through two converters.
    ASSERT_TRUE(card->Connect(KDR7_XptSDIOut1Input, KDR7_XptCSC1VidYUV, false));
    ASSERT_TRUE(card->Connect(KDR7_XptCSC1VidInput, KDR7_XptCSC2VidYUV, false));
    ASSERT_TRUE(card->Connect(KDR7_XptCSC2VidInput, KDR7_XptCSC1VidYUV, false));
    // A side branch off the loop. The trace has to follow the key input of a converter as well as
    // its video input, even when the video side leads back to a place already visited.
    ASSERT_TRUE(card->Connect(KDR7_XptCSC2KeyInput, KDR7_XptFrameBuffer2YUV, false));
    CKDR7SignalRouter trace;
    ASSERT_TRUE(card->GetRoutingForChannel(KDR7_CHANNEL1, trace));
    // Each input of the loop appears once, the connection that closes it included, so a visited
    // input ends the walk without being lost from the result.
    EXPECT_EQ(trace.GetConnections(), (Map{{KDR7_XptSDIOut1Input, KDR7_XptCSC1VidYUV},
                                           {KDR7_XptCSC1VidInput, KDR7_XptCSC2VidYUV},
                                           {KDR7_XptCSC2VidInput, KDR7_XptCSC1VidYUV},
                                           {KDR7_XptCSC2KeyInput, KDR7_XptFrameBuffer2YUV}}));
    // The simulated output resolves such a loop to black.
    auto source = KDR7SimGetSdiOutputSource();
    ASSERT_NE(source, nullptr);
    // Outputs are counted from 1 in this call, and 0 means black.
    EXPECT_EQ(source(0, 1), 0);
}

TEST_F(RoutingCardTest, OutputsCarryWhatTheRouteDelivers)
{
    OpenAs(HDModel());
    auto source = KDR7SimGetSdiOutputSource();
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(card->ClearRouting());
    for (unsigned output = 1; output <= 8; ++output)
        EXPECT_EQ(source(0, output), 0) << "an unrouted output carries black";
    // Outputs run from 1 to 8, so 0 and 9 are refused with -1, as is card 7. That keeps an error
    // distinct from 0, which is black.
    EXPECT_EQ(source(0, 0), -1);
    EXPECT_EQ(source(0, 9), -1);
    EXPECT_EQ(source(7, 1), -1);

    ASSERT_TRUE(card->Connect(KDR7_XptSDIOut3Input, KDR7_XptFrameBuffer3YUV, false));
    // The result is the number of the frame store whose picture reaches the output, here 3.
    EXPECT_EQ(source(0, 3), 3);
    // Through a converter: SDI out 1 <== CSC1 YUV, CSC1 <== FB2 RGB.
    ASSERT_TRUE(card->Connect(KDR7_XptSDIOut1Input, KDR7_XptCSC1VidYUV, false));
    ASSERT_TRUE(card->Connect(KDR7_XptCSC1VidInput, KDR7_XptFrameBuffer2RGB, false));
    // The walk passes through the converter to what feeds it, and an RGB output counts as the same
    // frame store as the YUV one.
    EXPECT_EQ(source(0, 1), 2);
    // Through a 425 mux: SDI out 2 <== mux 1 B YUV, mux 1 B <== FB1 DS2 YUV.
    ASSERT_TRUE(card->Connect(KDR7_XptSDIOut2Input, KDR7_Xpt425Mux1BYUV, false));
    ASSERT_TRUE(card->Connect(KDR7_Xpt425Mux1BInput, KDR7_XptFrameBuffer1_DS2YUV, false));
    // The second data stream of frame buffer 1 is still reported as frame store 1.
    EXPECT_EQ(source(0, 2), 1);
    // A loop-through from an SDI input is not a frame store: black.
    ASSERT_TRUE(card->Connect(KDR7_XptSDIOut4Input, KDR7_XptSDIIn1, false));
    EXPECT_EQ(source(0, 4), 0);

    ASSERT_TRUE(card->Disconnect(KDR7_XptSDIOut3Input));
    EXPECT_EQ(source(0, 3), 0) << "a disconnected output carries black";
    // The SDI output stays connected to the converter; cutting the route one step upstream is
    // enough to turn it black.
    ASSERT_TRUE(card->Disconnect(KDR7_XptCSC1VidInput));
    EXPECT_EQ(source(0, 1), 0);
}

TEST_F(RoutingCardTest, SupportedItemsPerModel)
{
    // Model rows count from 1, and a row can be without a model, hence the skip below.
    for (unsigned row = 1; row <= kKDR7NumDeviceModels; ++row) {
        const KDR7DeviceID model = KDR7DeviceModelAtRow(row);
        if (model == DEVICE_ID_NOTFOUND)
            continue;
        // The board ID has to be set before the card object is made. Each row gets a card of its
        // own instead of the fixture's, and rows whose card doesn't open are passed over.
        sim->SetBoardID(0, model);
        CKDR7Card c(0, "");
        if (!c.IsOpen())
            continue;
        // Adds the model to any failure message from here to the end of the pass, as the checks
        // themselves don't name it.
        SCOPED_TRACE(model);
        KDR7WidgetIDSet widgets;
        CKDR7SignalRouter::GetWidgetIDs(model, widgets);
        EXPECT_EQ(c.GetSupportedItems(KDR7_ENUMS_WIDGET), std::set<uint32_t>(widgets.begin(), widgets.end()));
        EXPECT_TRUE(c.GetSupportedItems(KDR7_ENUMS_RESERVED5).empty());
        EXPECT_TRUE(c.GetSupportedItems(KDR7_ENUMS_INVALID).empty());
        const auto rates = c.GetSupportedItems(KDR7_ENUMS_AUDIO_RATE);
        EXPECT_EQ(rates.count(KDR7_AUDIO_48K), 1u);
        // Optional items are checked in both directions: present when the card reports the feature
        // and absent when it doesn't.
        EXPECT_EQ(rates.count(KDR7_AUDIO_96K), c.IsSupported(15) ? 1u : 0u);
        const auto modes = c.GetSupportedItems(KDR7_ENUMS_MODE);
        EXPECT_EQ(modes.count(KDR7_MODE_DISPLAY), c.IsSupported(38) ? 1u : 0u);
        EXPECT_EQ(modes.count(KDR7_MODE_CAPTURE), c.IsSupported(18) ? 1u : 0u);
        const auto channels = c.GetSupportedItems(KDR7_ENUMS_CHANNEL);
        // The size and the largest element together pin the contents: n distinct unsigned numbers
        // with maximum n - 1 can be nothing but 0 to n - 1. With four channels that is 0, 1, 2 and
        // 3.
        EXPECT_EQ(channels.size(), c.GetNumSupported(2025));
        // Reading the last element of an empty set is undefined, so a model without channels skips
        // the check.
        if (!channels.empty()) {
            EXPECT_EQ(*channels.rbegin(), c.GetNumSupported(2025) - 1);
        }
        const auto references = c.GetSupportedItems(KDR7_ENUMS_REF_SOURCE);
        if (c.IsSupported(38)) {
            EXPECT_EQ(references.count(KDR7_REFERENCE_FREERUN), 1u);
            // The external reference needs both playback support and a nonzero count for item
            // 2035.
            EXPECT_EQ(references.count(KDR7_REFERENCE_EXTERNAL), c.GetNumSupported(2035) ? 1u : 0u);
        } else {
            EXPECT_TRUE(references.empty());
        }
        const auto audio = c.GetSupportedItems(KDR7_ENUMS_AUDIO_SOURCE);
        if (!c.IsSupported(18)) {
            EXPECT_TRUE(audio.empty());
        }
        for (uint32_t v : audio)
            EXPECT_LE(v, 4u);
        // Checks one direction: each mode listed must be one the model can do. A supported mode
        // missing from the list would not show up here.
        for (uint32_t mode : c.GetSupportedItems(KDR7_ENUMS_CONVERSION_MODE))
            EXPECT_TRUE(KDR7DeviceCanDoConversionMode(model, static_cast<KDR7ConversionMode>(mode)));
        // The kinds the driver interface serves itself still come through.
        EXPECT_FALSE(c.GetSupportedItems(KDR7_ENUMS_DEVICE_ID).empty());
    }
}

}  // namespace
