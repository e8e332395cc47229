// Audio registers (setters, getters and their refusals), the audio engines,
// the frame-memory audit with the free-frame search, and the anc engines, on
// the simulated card (model 0x10538200: 8 audio systems, stacked audio,
// 1 GiB of frame memory, custom anc).
#include <sstream>

#include "kdr7cardaudit.h"
#include "vrfixture.h"

namespace {

const uint32_t kAudControl[8] = {24, 240, 278, 279, 440, 444, 448, 452};
const uint32_t kAudSource[8] = {25, 241, 280, 281, 441, 445, 449, 453};

using VrAudio = VrTest;

// System 3's control register is 278 and system 2's is 240, so the raw peeks here follow the
// system passed to the setter beside them.
TEST_F(VrAudio, ChannelsRateAndBufferFields)
{
    EXPECT_TRUE(card->SetNumberAudioChannels(8, KDR7_AUDIOSYSTEM_3));
    // Bits 16 and 20 of the control register hold the channel count. Eight channels sets bit 16
    // with bit 20 clear; sixteen adds bit 20.
    EXPECT_EQ(Peek(278) & 0x110000u, 0x10000u);
    EXPECT_TRUE(card->SetNumberAudioChannels(16, KDR7_AUDIOSYSTEM_3));
    uint32_t count = 0;
    EXPECT_TRUE(card->GetNumberAudioChannels(count, KDR7_AUDIOSYSTEM_3));
    EXPECT_EQ(count, 16u);  // bit 20 wins over the bit 16 left set
    // The snapshot is taken after the valid calls, so a refused count that still touched the
    // register would show as a difference.
    const uint32_t before = Peek(278);
    for (uint32_t bad : {0u, 2u, 7u, 12u, 32u})
        EXPECT_FALSE(card->SetNumberAudioChannels(bad, KDR7_AUDIOSYSTEM_3)) << bad;
    EXPECT_EQ(Peek(278), before);

    // 192 kHz is refused on system 1 but accepted on system 2. Its flag sits outside the control
    // register, in register 115, where system 2 (index 1) has bit 1; bit 18 of its control
    // register is then clear.
    EXPECT_FALSE(card->SetAudioRate(KDR7_AUDIO_192K, KDR7_AUDIOSYSTEM_1));
    EXPECT_TRUE(card->SetAudioRate(KDR7_AUDIO_192K, KDR7_AUDIOSYSTEM_2));
    EXPECT_EQ(Peek(115) & 2u, 2u);
    EXPECT_EQ(Peek(240) & 0x40000u, 0u);
    KDR7AudioRate rate = KDR7_AUDIO_RATE_INVALID;
    EXPECT_TRUE(card->GetAudioRate(rate, KDR7_AUDIOSYSTEM_2));
    EXPECT_EQ(rate, KDR7_AUDIO_192K);
    Poke(240, Peek(240) | 0x40000u);  // both rate bits: no valid rate
    EXPECT_FALSE(card->GetAudioRate(rate, KDR7_AUDIOSYSTEM_2));
    EXPECT_TRUE(card->SetAudioRate(KDR7_AUDIO_RATE_INVALID, KDR7_AUDIOSYSTEM_2));  // writes 48 kHz
    EXPECT_TRUE(card->GetAudioRate(rate, KDR7_AUDIOSYSTEM_2));
    EXPECT_EQ(rate, KDR7_AUDIO_48K);
    // Systems count from 0, so 8 is the first value past the card's eight.
    EXPECT_FALSE(card->SetAudioRate(KDR7_AUDIO_48K, KDR7AudioSystem(8)));

    // Stacked audio: the buffer is always big.
    EXPECT_FALSE(card->SetAudioBufferSize(KDR7_AUDIO_BUFFER_STANDARD, KDR7_AUDIOSYSTEM_1));
    // Starts at the other value, so that BIG can come only from the getter.
    KDR7AudioBufferSize size = KDR7_AUDIO_BUFFER_STANDARD;
    EXPECT_TRUE(card->GetAudioBufferSize(size, KDR7_AUDIOSYSTEM_1));
    EXPECT_EQ(size, KDR7_AUDIO_BUFFER_BIG);
    // A set with one invalid member configures the others and reports failure.
    EXPECT_FALSE(card->SetNumberAudioChannels(6, KDR7AudioSystemSet{KDR7_AUDIOSYSTEM_1, KDR7AudioSystem(9)}));
    // Six channels is the count with both bits clear. System 1 got it although the call returned
    // false, so a false from the set version does not mean that nothing was written.
    EXPECT_EQ(Peek(24) & 0x110000u, 0u);
}

TEST_F(VrAudio, SourcesLoopbackAndEmbedding)
{
    EXPECT_TRUE(card->SetAudioSystemInputSource(KDR7_AUDIOSYSTEM_5, KDR7_AUDIO_EMBEDDED,
                                                KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_5));
    // The low 16 bits hold the source code, 1 for embedded. The choice of input lies in higher
    // bits of the same register, where input 5 leaves bits 16 and 23 clear. Bit 22 selects the
    // embedded clock: set for the video input, clear for the reference.
    EXPECT_EQ(Peek(441) & 0xFFFFu, 1u);
    EXPECT_EQ(Peek(441) & 0x810000u, 0u);
    EXPECT_EQ(Peek(441) & 0x400000u, 0x400000u);
    KDR7AudioSource source = KDR7_AUDIO_SOURCE_INVALID;
    KDR7EmbeddedAudioInput input = KDR7_EMBEDDED_AUDIO_INPUT_INVALID;
    EXPECT_TRUE(card->GetAudioSystemInputSource(KDR7_AUDIOSYSTEM_5, source, input));
    EXPECT_EQ(source, KDR7_AUDIO_EMBEDDED);
    EXPECT_EQ(input, KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_5);
    // An embedded input that cannot be selected fails the whole request.
    EXPECT_FALSE(card->SetAudioSystemInputSource(KDR7_AUDIOSYSTEM_1, KDR7_AUDIO_EMBEDDED,
                                                 KDR7_EMBEDDED_AUDIO_INPUT_INVALID));
    EXPECT_FALSE(card->SetAudioSystemInputSource(KDR7_AUDIOSYSTEM_1, KDR7AudioSource(5),
                                                 KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_1));
    // AES: only the code changes.
    const uint32_t keep = Peek(441) & ~0xFFFFu;
    // The AES code is 0, so the register must equal its old value with the low half cleared. The
    // video input passed here is 1, yet the bits chosen for input 5 stay.
    EXPECT_TRUE(card->SetAudioSystemInputSource(KDR7_AUDIOSYSTEM_5, KDR7_AUDIO_AES, KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_1));
    EXPECT_EQ(Peek(441), keep);

    // Loopback on selects the reference clock first; off leaves the clock.
    EXPECT_TRUE(card->SetAudioLoopBack(KDR7_AUDIO_LOOPBACK_ON, KDR7_AUDIOSYSTEM_5));
    EXPECT_EQ(Peek(441) & 0x400000u, 0u);
    // Loopback itself is bit 3 of the control register, while the clock it depends on is bit 22 of
    // the source register.
    EXPECT_EQ(Peek(440) & 0x8u, 0x8u);
    // Puts the clock back on the video input by hand. Bit 22 still set after loopback goes off
    // then shows that switching off does not touch the clock.
    EXPECT_TRUE(card->SetEmbeddedAudioClock(KDR7_EMBEDDED_AUDIO_CLOCK_VIDEO_INPUT, KDR7_AUDIOSYSTEM_5));
    EXPECT_TRUE(card->SetAudioLoopBack(KDR7_AUDIO_LOOPBACK_OFF, KDR7_AUDIOSYSTEM_5));
    EXPECT_EQ(Peek(441) & 0x400000u, 0x400000u);
    EXPECT_FALSE(card->SetAudioLoopBack(KDR7AudioLoopBack(2), KDR7_AUDIOSYSTEM_5));

    // SDI output 2 embeds audio system 6: bits 18 and 30 set, 28 clear.
    EXPECT_TRUE(card->SetSDIOutputAudioSystem(KDR7_CHANNEL2, KDR7_AUDIOSYSTEM_6));
    // System 6 is index 5, binary 101, spread over three bits that are not adjacent. That is why
    // two of them are set and one is clear.
    EXPECT_EQ(Peek(130) & ((1u << 18) | (1u << 28) | (1u << 30)), (1u << 18) | (1u << 30));
    KDR7AudioSystem as = KDR7_AUDIOSYSTEM_INVALID;
    EXPECT_TRUE(card->GetSDIOutputAudioSystem(KDR7_CHANNEL2, as));
    EXPECT_EQ(as, KDR7_AUDIOSYSTEM_6);
    // The second data stream has its own choice of system: output 2 reads back 4 here, after 6 was
    // chosen for the first stream.
    EXPECT_TRUE(card->SetSDIOutputDS2AudioSystem(KDR7_CHANNEL2, KDR7_AUDIOSYSTEM_4));
    EXPECT_TRUE(card->GetSDIOutputDS2AudioSystem(KDR7_CHANNEL2, as));
    EXPECT_EQ(as, KDR7_AUDIOSYSTEM_4);
    EXPECT_FALSE(card->SetSDIOutputAudioSystem(KDR7Channel(8), KDR7_AUDIOSYSTEM_1));
    EXPECT_TRUE(card->SetAudioOutputEmbedderState(KDR7_CHANNEL4, false));
    // The bit has inverted sense: set means the embedder is off. Channel 4's bit lives in 278,
    // which is also audio system 3's control register, so writers of either must keep the other's
    // bits.
    EXPECT_EQ(Peek(278) & 0x8000u, 0x8000u);
    bool enabled = true;
    EXPECT_TRUE(card->GetAudioOutputEmbedderState(KDR7_CHANNEL4, enabled));
    EXPECT_FALSE(enabled);
}

// Values that do not fit their register field are refused and leave the
// register as it was.
TEST_F(VrAudio, ValuesBeyondTheirFieldAreRefused)
{
    // A mixed pattern rather than zero, so that a refused call that cleared or set a field would
    // be noticed.
    Poke(190, 0x12345678);
    // Pairs a label for the failure trace with a deferred call. The lambdas reach the card through
    // the fixture, so they must run while it still has the card they are meant for.
    struct Row {
        const char* what;
        std::function<bool()> call;
    };
    // System 5 is one the card has, but its index 4 does not fit two bits, so these selectors
    // refuse it while system 4 passes further down. Pairs end at 7 and quads and groups at 3,
    // which makes 8 and 4 the first bad values.
    const Row rows[] = {
        {"monitor source of audio system 5",
         [&] { return card->SetAudioOutputMonitorSource(KDR7AudioChannelPair(2), KDR7_AUDIOSYSTEM_5); }},
        {"monitor pair 8", [&] { return card->SetAudioOutputMonitorSource(KDR7AudioChannelPair(8), KDR7_AUDIOSYSTEM_1); }},
        {"HDMI 2-channel pair 9", [&] { return card->SetHDMIOutAudioSource2Channel(KDR7AudioChannelPair(9), KDR7_AUDIOSYSTEM_1); }},
        {"AES map of audio system 5",
         [&] { return card->SetAESOutputSource(KDR7Audio4ChannelSelect(0), KDR7_AUDIOSYSTEM_5, KDR7Audio4ChannelSelect(0)); }},
        {"AES map quad 4",
         [&] { return card->SetAESOutputSource(KDR7Audio4ChannelSelect(0), KDR7_AUDIOSYSTEM_1, KDR7Audio4ChannelSelect(4)); }},
        {"AES group 4",
         [&] { return card->SetAESOutputSource(KDR7Audio4ChannelSelect(4), KDR7_AUDIOSYSTEM_1, KDR7Audio4ChannelSelect(0)); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_FALSE(r.call());
        // Checked inside the loop, so a stray write is blamed on the row that made it and not on a
        // later one.
        EXPECT_EQ(Peek(190), 0x12345678u);
    }
    // What fits is stored and read back unchanged.
    EXPECT_TRUE(card->SetAudioOutputMonitorSource(KDR7AudioChannelPair(2), KDR7_AUDIOSYSTEM_4));
    KDR7AudioChannelPair pair;
    KDR7AudioSystem as;
    EXPECT_TRUE(card->GetAudioOutputMonitorSource(pair, as));
    EXPECT_EQ(pair, KDR7AudioChannelPair(2));
    EXPECT_EQ(as, KDR7_AUDIOSYSTEM_4);
    EXPECT_TRUE(card->SetAESOutputSource(KDR7Audio4ChannelSelect(2), KDR7_AUDIOSYSTEM_3, KDR7Audio4ChannelSelect(1)));
    // The four bits at 8-11 read 9, binary 1001, with the last argument, 1, in the low two bits. A
    // value of 4 there would spill into the neighbouring two bits, hence the refusal above.
    EXPECT_EQ((Peek(190) >> 8) & 0xFu, 4u * 2 + 1);

    // The HDMI audio format reaches its field and reads back.
    for (KDR7AudioFormat f : {KDR7_AUDIO_FORMAT_DOLBY, KDR7_AUDIO_FORMAT_LPCM}) {
        EXPECT_TRUE(card->SetHDMIOutAudioFormat(f));
        // 7 is neither of the two formats, so a getter that left its argument alone could not
        // pass.
        KDR7AudioFormat back = KDR7AudioFormat(7);
        EXPECT_TRUE(card->GetHDMIOutAudioFormat(back));
        EXPECT_EQ(back, f);
    }
    EXPECT_FALSE(card->SetHDMIOutAudioFormat(KDR7AudioFormat(2)));

    // The HDMI rate field holds 3, but that is the invalid rate; channel
    // counts other than two and eight have no bit: both refused untouched.
    Poke(125, 0x00000000);
    Poke(127, 0x00010000);
    EXPECT_FALSE(card->SetHDMIOutAudioRate(KDR7_AUDIO_RATE_INVALID));
    EXPECT_FALSE(card->SetHDMIOutAudioChannels(KDR7HDMIAudioChannels(2)));
    EXPECT_EQ(Peek(127), 0x00010000u);
    EXPECT_EQ(Peek(125), 0u);
    EXPECT_TRUE(card->SetHDMIOutAudioChannels(KDR7HDMIAudioChannels(1)));
    // Bit 29 of register 125 means eight channels; two channels is the same bit clear.
    EXPECT_EQ(Peek(125), 0x20000000u);

    // Mixer and its sample count.
    EXPECT_TRUE(card->SetAudioMixerLevelsSampleCount(1000));
    uint32_t n = 0;
    EXPECT_TRUE(card->GetAudioMixerLevelsSampleCount(n));
    EXPECT_EQ(n, 512u);
    EXPECT_FALSE(card->SetAudioMixerLevelsSampleCount(0));
    EXPECT_FALSE(card->SetAudioMixerLevelsSampleCount(32769));
    std::vector<uint32_t> levels;
    EXPECT_FALSE(card->GetAudioMixerOutputLevels({}, levels));  // no mixer on this model
}

TEST_F(VrAudio, EnginesOffsetsAndDetection)
{
    // Buffers stacked from the top of 1 GiB, 8 MiB each.
    uint64_t offset = 0;
    EXPECT_TRUE(card->GetAudioMemoryOffset(0, offset, KDR7_AUDIOSYSTEM_1, false));
    // System n starts n times 8 MiB below the top: 0x40000000 - 0x800000 = 0x3F800000 for system
    // 1, and 0x40000000 - 4 * 0x800000 = 0x3E000000 for system 4. The capture half lies 4 MiB
    // (0x400000) into the same buffer.
    EXPECT_EQ(offset, 0x3F800000u);
    EXPECT_TRUE(card->GetAudioMemoryOffset(0, offset, KDR7_AUDIOSYSTEM_1, true));
    EXPECT_EQ(offset, 0x3FC00000u);
    EXPECT_TRUE(card->GetAudioMemoryOffset(0, offset, KDR7_AUDIOSYSTEM_4, false));
    EXPECT_EQ(offset, 0x3E000000u);
    EXPECT_FALSE(card->GetAudioMemoryOffset(0, offset, KDR7AudioSystem(8), false));
    // A refused call also zeroes the offset, so a caller who ignores the result does not go on
    // with system 4's address.
    EXPECT_EQ(offset, 0u);

    bool running = true;
    EXPECT_TRUE(card->IsAudioInputRunning(KDR7_AUDIOSYSTEM_3, running));
    EXPECT_FALSE(running);  // held in reset after power-up
    EXPECT_TRUE(card->StartAudioOutput(KDR7_AUDIOSYSTEM_1, true));
    // Bit 14 is the playback arm and bit 9 the playback reset: armed with the reset clear means
    // the engine waits for the vertical.
    EXPECT_EQ(Peek(24) & 0x4200u, 0x4000u);  // armed, released
    // Simulated time moves here by two frames, enough for a vertical to pass and clear the arm.
    sim->AdvanceClockNs(kFrame5994Ns * 2);
    EXPECT_EQ(Peek(24) & 0x4000u, 0u);  // the arm is taken at the next vertical
    Poke(67, 0);
    // With register 67 at 0 the start that waits for the vertical fails, and capture stays in
    // reset (bit 8). Releasing the reset directly then gets it running without the arm, bit 10.
    EXPECT_FALSE(card->StartAudioInput(KDR7_AUDIOSYSTEM_3, true));
    EXPECT_EQ(Peek(278) & 0x100u, 0x100u);
    EXPECT_TRUE(card->SetAudioInputReset(KDR7_AUDIOSYSTEM_3, false));
    EXPECT_TRUE(card->IsAudioInputRunning(KDR7_AUDIOSYSTEM_3, running));
    EXPECT_TRUE(running);
    EXPECT_EQ(Peek(278) & 0x400u, 0u);  // a reset release never arms
    uint32_t lastIn = 0;
    EXPECT_TRUE(card->ReadAudioLastIn(lastIn, KDR7_CHANNEL3));  // register 284
    // The position counts from the start of the system's whole buffer, so a capture position is at
    // least 0x400000, where the capture half begins.
    EXPECT_GE(lastIn, 0x400000u);
    EXPECT_FALSE(card->WriteAudioLastOut(0u, KDR7_AUDIOSYSTEM_1));
    uint32_t dummy = 0;
    // The last two arguments are offset and byte count. A count of zero is refused even with a
    // valid pointer.
    EXPECT_FALSE(card->DMAReadAudio(KDR7_AUDIOSYSTEM_1, &dummy, 0, 0));

    // DMA round trip through the audio buffer.
    std::vector<uint32_t> out(256), in(256);
    // Multiplying by an odd number modulo 2^32 maps different indexes to different words, so
    // shifted or repeated words cannot compare equal by chance. The 256 words are the 1024 bytes
    // transferred below.
    for (uint32_t i = 0; i < out.size(); ++i)
        out[i] = i * 2654435761u;
    EXPECT_TRUE(card->DMAWriteAudio(KDR7_AUDIOSYSTEM_2, out.data(), 0x1000, 1024));
    EXPECT_TRUE(card->DMAReadAudio(KDR7_AUDIOSYSTEM_2, in.data(), 0x1000, 1024));
    EXPECT_EQ(in, out);

    // Detection follows the selected input's signal.
    KDR7AudioChannelPairs pairs;
    // Sixteen channels make eight pairs, which is the size expected once input 2 has a signal.
    EXPECT_TRUE(card->SetNumberAudioChannels(16, KDR7_AUDIOSYSTEM_2));
    EXPECT_TRUE(card->SetAudioSystemInputSource(KDR7_AUDIOSYSTEM_2, KDR7_AUDIO_EMBEDDED, KDR7_EMBEDDED_AUDIO_INPUT_VIDEO_2));
    sim->SetInputSignal(0, 2, 0);  // input 2 without signal
    EXPECT_TRUE(card->GetDetectedAudioChannelPairs(KDR7_AUDIOSYSTEM_2, pairs));
    EXPECT_TRUE(pairs.empty());
    sim->SetInputSignal(0, 2, KDR7_FORMAT_1080i_5994);
    EXPECT_TRUE(card->GetDetectedAudioChannelPairs(KDR7_AUDIOSYSTEM_2, pairs));
    EXPECT_EQ(pairs.size(), 8u);
    // PCM control: whole system flag, then per pair.
    EXPECT_TRUE(card->SetAudioPCMControl(KDR7_AUDIOSYSTEM_6, KDR7AudioChannelPairs{KDR7AudioChannelPair(1), KDR7AudioChannelPair(3)}));
    EXPECT_TRUE(card->GetAudioPCMControl(KDR7_AUDIOSYSTEM_6, pairs));
    EXPECT_EQ(pairs, (KDR7AudioChannelPairs{KDR7AudioChannelPair(1), KDR7AudioChannelPair(3)}));
    // System 6's pair flags start at bit 8 of register 497, so pair values 1 and 3 become bits 9
    // and 11.
    EXPECT_EQ(Peek(497), (1u << 9) | (1u << 11));
    EXPECT_FALSE(card->SetAudioPCMControl(KDR7_AUDIOSYSTEM_6, KDR7AudioChannelPair(8), true));
    // A set bit here marks a pair that is not PCM. With bits 0 and 1 set, pairs 0 and 1 drop out,
    // six remain and the first is pair 2.
    Poke(2130, 0x3);
    EXPECT_TRUE(card->GetInputAudioChannelPairsWithPCM(KDR7_CHANNEL1, pairs));
    EXPECT_EQ(pairs.size(), 6u);
    EXPECT_EQ(*pairs.begin(), KDR7AudioChannelPair(2));
}

// The mixer's level meters (the mixer made present through register 267),
// the AES input pairs and the analog audio direction.
TEST_F(VrAudio, MixerLevelsAesPairsAndAnalogDirection)
{
    Poke(267, Peek(267) | (1u << 18));
    std::vector<uint32_t> levels;
    // One register holds both channels of a pair, the first in the low half: 0x00020001 reads as
    // levels 1 and 2.
    Poke(2318, 0x00020001);
    EXPECT_TRUE(card->GetAudioMixerInputLevels(KDR7_AudioMixerInputAux1, {}, levels));
    EXPECT_EQ(levels, (std::vector<uint32_t>{1, 2}));
    // This input has no second pair, so asking for pair 1 fails. The failure also empties the
    // vector, which still held the levels of the call before.
    EXPECT_FALSE(card->GetAudioMixerInputLevels(KDR7_AudioMixerInputAux1, {KDR7AudioChannelPair(1)}, levels));
    EXPECT_TRUE(levels.empty());
    // Output pair n is read from register 2328 + n: pair 1 from 2329 and pair 3 from 2331. Pair 2
    // was not asked for, so the four levels come back without a gap.
    Poke(2329, 0x00040003);
    Poke(2331, 0x00060005);
    EXPECT_TRUE(card->GetAudioMixerOutputLevels({KDR7AudioChannelPair(1), KDR7AudioChannelPair(3)}, levels));
    EXPECT_EQ(levels, (std::vector<uint32_t>{3, 4, 5, 6}));

    const KDR7DeviceID aes = FindModel([](KDR7DeviceID id) { return KDR7DeviceCanDoAESAudioIn(id); });
    if (aes != DEVICE_ID_NOTFOUND) {
        ASSERT_NO_FATAL_FAILURE(OpenAs(aes));
        // Eight flags in two registers, four bits in each, and a clear flag means that the pair is
        // present. Setting bit 31 of register 25 therefore removes pair 7 and leaves seven.
        Poke(22, Peek(22) & ~0x0F000000u);
        Poke(25, Peek(25) & ~0xF0000000u);
        KDR7AudioChannelPairs pairs;
        EXPECT_TRUE(card->GetDetectedAESChannelPairs(pairs));
        EXPECT_EQ(pairs.size(), 8u);
        Poke(25, Peek(25) | 0x80000000u);
        EXPECT_TRUE(card->GetDetectedAESChannelPairs(pairs));
        EXPECT_EQ(pairs.size(), 7u);
        EXPECT_EQ(pairs.count(KDR7AudioChannelPair(7)), 0u);
    }
    const KDR7DeviceID analog = FindModel([](KDR7DeviceID id) { return KDR7DeviceHasBiDirectionalAnalogAudio(id); });
    if (analog != DEVICE_ID_NOTFOUND) {
        ASSERT_NO_FATAL_FAILURE(OpenAs(analog));
        EXPECT_TRUE(card->SetAnalogAudioIOConfiguration(KDR7AnalogAudioIO(2)));
        EXPECT_EQ(Peek(108) & 0x3u, 0x2u);  // channels 1-4 transmit, 5-8 receive
        KDR7AnalogAudioIO io = KDR7AnalogAudioIO(0);
        EXPECT_TRUE(card->GetAnalogAudioIOConfiguration(io));
        EXPECT_EQ(io, KDR7AnalogAudioIO(2));
        EXPECT_FALSE(card->SetAnalogAudioIOConfiguration(KDR7AnalogAudioIO(4)));
    }
    // The blocks above are skipped when no model has the feature; these two checks turn such a
    // skip into a failure.
    EXPECT_NE(aes, DEVICE_ID_NOTFOUND);
    EXPECT_NE(analog, DEVICE_ID_NOTFOUND);
}

// ---------------------------------------------------------------- audit

TEST(SDRAMAuditorRegions, RunsOfEqualTagsBecomeRegions)
{
    // No device has been assessed, so the auditor knows neither a block count nor a frame size,
    // yet blocks can still be tagged.
    SDRAMAuditor a;
    // 4194304 is half of an 8 MiB block; an address that is not on a block boundary is refused,
    // and so is an empty tag.
    EXPECT_FALSE(a.TagMemoryBlock(4194304, 8388608, "half"));
    EXPECT_FALSE(a.TagMemoryBlock(0, 8388608, ""));
    for (uint32_t b = 0; b < 6; ++b)
        ASSERT_TRUE(a.TagMemoryBlock(uint64_t(b) * 8388608, 0, "x"));  // length 0: nothing, but true
    // Eight blocks from block 6 cover 6-13. Block 13 then gets a second owner, which splits the
    // run into 6-12 and 13.
    ASSERT_TRUE(a.TagMemoryBlock(6ull * 8388608, 8ull * 8388608, "AC1 Write"));
    ASSERT_TRUE(a.TagMemoryBlock(13ull * 8388608, 8388608, "AC2 Read"));
    std::vector<uint32_t> f, u, c;
    ASSERT_TRUE(a.GetRegions(f, u, c));
    // Every block was beyond the (zero) block count: each also carries "Invalid".
    EXPECT_TRUE(f.empty());
    EXPECT_EQ(u.size(), 0u);
    ASSERT_EQ(c.size(), 2u);
    // A region is packed as first block in the upper 16 bits and length in the lower: start 6,
    // seven blocks. Both regions count as conflicts because a block with more than one tag is one,
    // and "Invalid" counts as a tag.
    EXPECT_EQ(c[0], (6u << 16) | 7u);
    EXPECT_EQ(c[1], (13u << 16) | 1u);
    std::ostringstream os;
    a.DumpBlocks(os);
    EXPECT_EQ(os.str(), "Frms 006-012 : AC1 Write, Invalid\nFrm  013     : AC1 Write, AC2 Read, Invalid\n");
    EXPECT_EQ(a.GetTagCount(13), 3u);
    EXPECT_EQ(a.GetTagCount(99), 0u);
    std::set<std::string> tags;
    EXPECT_FALSE(a.GetTagsForFrameIndex(99, tags));
    std::vector<uint32_t> t;
    EXPECT_FALSE(a.TranslateRegions(t, f, true, true));
    EXPECT_FALSE(a.TranslateRegions(t, c, false, false));  // frame size unknown: 0 blocks per frame
}

using VrAudit = VrTest;

TEST_F(VrAudit, EightChannelsOfRingsAndAudioDoNotOverlap)
{
    SDRAMAuditor fresh;
    ASSERT_TRUE(fresh.AssessDevice(*card, false));
    // 1 GiB divided into 8 MiB blocks gives 128.
    EXPECT_EQ(fresh.GetBlockCount(), 128u);
    std::vector<uint32_t> f, u, c;
    fresh.GetRegions(f, u, c);
    ASSERT_EQ(f.size(), 1u);
    EXPECT_EQ(f[0], 120u);  // blocks 0-119 free, audio buffers in 120-127
    // The eight audio buffers are adjacent but stay eight regions, since neighbouring blocks merge
    // only when their tags are equal.
    EXPECT_EQ(u.size(), 8u);

    for (uint32_t ch = 0; ch < 8; ++ch) {
        const auto channel = KDR7Channel(ch);
        const bool capture = ch % 2 == 0;
        ASSERT_TRUE(card->SetMode(channel, capture ? KDR7_MODE_CAPTURE : KDR7_MODE_DISPLAY));
        // Seven blocks per channel without gaps: channel 1 has 0-6, channel 2 has 7-13, and the
        // last ends at 55. Even indexes capture and odd ones play, so both directions meet in one
        // audit.
        const uint16_t start = uint16_t(ch * 7), end = uint16_t(ch * 7 + 6);
        ASSERT_TRUE(capture ? card->VireRoroveruzInitForInput(channel, 7, KDR7AudioSystem(ch), VIREROROVERUZ_WITH_RP188, 1, start, end)
                            : card->VireRoroveruzInitForOutput(channel, 7, KDR7AudioSystem(ch), VIREROROVERUZ_WITH_RP188, 1, start, end));
        ASSERT_TRUE(card->VireRoroveruzStart(channel));
    }
    SDRAMAuditor a;
    ASSERT_TRUE(a.AssessDevice(*card, true));
    a.GetRegions(f, u, c);
    std::ostringstream dump;
    a.DumpBlocks(dump);
    EXPECT_TRUE(c.empty()) << dump.str();
    std::set<std::string> tags;
    ASSERT_TRUE(a.GetTagsForFrameIndex(0, tags));
    EXPECT_EQ(tags, (std::set<std::string>{"AC1 Write"}));
    ASSERT_TRUE(a.GetTagsForFrameIndex(13, tags));
    EXPECT_EQ(tags, (std::set<std::string>{"AC2 Read"}));
    ASSERT_TRUE(a.GetTagsForFrameIndex(127, tags));
    EXPECT_EQ(tags, (std::set<std::string>{"Aud1 Write"}));  // capture ring started the capture engine
    ASSERT_TRUE(a.GetTagsForFrameIndex(126, tags));
    // Buffers are stacked downwards, so system 1 is in block 127 and system 2 in 126. Channel 2
    // plays, hence Read.
    EXPECT_EQ(tags, (std::set<std::string>{"Aud2 Read"}));

    // The next free run starts after the rings.
    int start = -1, end = -1;
    EXPECT_TRUE(card->FindUnallocatedFrames(7, start, end));
    EXPECT_EQ(start, 56);
    EXPECT_EQ(end, 62);
    // Blocks 56-119 are free, 64 in a row, so 65 is the smallest request that must fail. A failed
    // search sets both ends to -1.
    EXPECT_FALSE(card->FindUnallocatedFrames(65, start, end));
    EXPECT_EQ(start, -1);
    EXPECT_EQ(end, -1);
    EXPECT_FALSE(card->FindUnallocatedFrames(0, start, end));

    // A ring laid over the audio buffers conflicts with them.
    ASSERT_TRUE(RunWithClock([&] { return card->VireRoroveruzStop(KDR7_CHANNEL1, false); }, kFrame2997Ns));
    // Blocks 124-126 are the buffers of systems 4, 3 and 2. The ring adds the same tag to three
    // blocks with different audio tags, so three conflict regions result and not one.
    ASSERT_TRUE(card->VireRoroveruzInitForInput(KDR7_CHANNEL1, 0, KDR7_AUDIOSYSTEM_1, 0, 1, 124, 126));
    SDRAMAuditor b;
    ASSERT_TRUE(b.AssessDevice(*card, false));
    b.GetRegions(f, u, c);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0] >> 16, 124u);
    ASSERT_TRUE(b.GetTagsForFrameIndex(126, tags));
    EXPECT_EQ(tags, (std::set<std::string>{"AC1 Write", "Aud2 Read"}));
}

TEST_F(VrAudit, FrameSizesTranslateIntoTargetFrames)
{
    // Bits 20 and 21 of register 1 choose the frame size: both set gives 16 MB, both clear gives 2
    // MB.
    Poke(1, (Peek(1) & ~0x300000u) | 0x300000u);  // 16-MB frames
    SDRAMAuditor a;
    ASSERT_TRUE(a.AssessDevice(*card, false));
    EXPECT_EQ(a.GetFrameSize(), 16u << 20);
    std::vector<uint32_t> out;
    ASSERT_TRUE(a.TranslateRegions(out, {(3u << 16) | 6u}, false, false));
    ASSERT_EQ(out.size(), 1u);
    // The input is blocks 3-8. A 16 MB frame takes two blocks, so frame 2 is 4-5 and frame 3 is
    // 6-7; blocks 3 and 8 fill just half a frame and are dropped.
    EXPECT_EQ(out[0], (2u << 16) | 2u);  // frames 2 and 3 (blocks 4-7)
    ASSERT_TRUE(a.TranslateRegions(out, {(0u << 16) | 16u}, true, false));
    // Four 16 MB frames are 64 MB, or eight blocks, so blocks 0-15 give two quad frames.
    EXPECT_EQ(out[0], (0u << 16) | 2u);  // quad 16-MB frames: 8 blocks each

    // 2-MB frames in quad make 8-MB frames: one block each.
    Poke(1, Peek(1) & ~0x300000u);
    SDRAMAuditor small;
    ASSERT_TRUE(small.AssessDevice(*card, false));
    EXPECT_EQ(small.GetFrameSize(), 2u << 20);
    ASSERT_TRUE(small.TranslateRegions(out, {(5u << 16) | 3u}, true, false));
    EXPECT_EQ(out[0], (5u << 16) | 3u);
    // A single 2 MB frame is smaller than a block, which leaves zero blocks per frame, and the
    // translation is refused.
    EXPECT_FALSE(small.TranslateRegions(out, {(5u << 16) | 3u}, false, false));
}

// ---------------------------------------------------------------- anc engines

using VrAnc = VrTest;

TEST_F(VrAnc, RegionAddressesAndFilters)
{
    EXPECT_TRUE(card->AncSetFrameBufferSize(0x1000, 0x800));
    // The registers hold distances back from the end of the frame: field 2 takes the last 0x800
    // bytes, and field 1 starts 0x1000 before that, at 0x1800.
    EXPECT_EQ(Peek(10392), 0x1800u);
    EXPECT_EQ(Peek(10393), 0x800u);
    EXPECT_TRUE(card->AncInsertSetReadParams(0, 3, 0x1000, KDR7_CHANNEL1, KDR7_FRAMESIZE_8MB));
    EXPECT_TRUE(card->AncInsertSetField2ReadParams(0, 3, 0x800, KDR7_CHANNEL1, KDR7_FRAMESIZE_8MB));
    uint64_t f1 = 0, f2 = 0;
    EXPECT_TRUE(card->AncInsertGetReadInfo(0, f1, f2));
    // Frame 3 of 8 MB ends at 4 * 0x800000 = 0x2000000. Less 0x1800 that is 0x01FFE800, and less
    // 0x800 it is 0x01FFF800.
    EXPECT_EQ(f1, 0x01FFE800u);
    EXPECT_EQ(f2, 0x01FFF800u);
    EXPECT_TRUE(card->AncExtractSetWriteParams(0, 3, KDR7_CHANNEL1, KDR7_FRAMESIZE_8MB));
    EXPECT_TRUE(card->AncExtractSetField2WriteParams(0, 3, KDR7_CHANNEL1, KDR7_FRAMESIZE_8MB));
    uint64_t s1, e1, s2, e2;
    EXPECT_TRUE(card->AncExtractGetWriteInfo(0, s1, e1, s2, e2));
    EXPECT_EQ(s1, 0x01FFE800u);
    // End addresses are inclusive: field 1 stops one byte before field 2 starts, and field 2 stops
    // on the last byte of the frame.
    EXPECT_EQ(e1, 0x01FFF7FFu);
    EXPECT_EQ(s2, 0x01FFF800u);
    EXPECT_EQ(e2, 0x01FFFFFFu);
    // A 4-MB frame size given: the channel's own (8-MB) frames count instead;
    // with the channel at 2-MB frames as well, the addresses are refused.
    EXPECT_TRUE(card->AncInsertSetReadParams(0, 1, 0x1000, KDR7_CHANNEL1, KDR7_FRAMESIZE_4MB));
    EXPECT_TRUE(card->AncInsertGetReadInfo(0, f1, f2));
    EXPECT_EQ(f1, 2u * 0x800000 - 0x1800);
    Poke(1, Peek(1) & ~0x300000u);  // 2-MB frames
    EXPECT_FALSE(card->AncInsertSetReadParams(0, 1, 0x1000, KDR7_CHANNEL1, KDR7_FRAMESIZE_4MB));
    EXPECT_FALSE(card->AncExtractSetWriteParams(0, 1, KDR7_CHANNEL1, KDR7_FRAMESIZE_4MB));

    const std::set<uint8_t> five = {0x41, 0x45, 0x60, 0x61, 0x62};
    EXPECT_TRUE(card->AncExtractSetFilterDIDs(2, five));
    // Extractors are 64 registers apart, so number 2 starts at 4096 + 128. Four DIDs share a
    // register with the first in the low byte; the fifth starts the next one, and the filter
    // registers left over are zeroed.
    EXPECT_EQ(Peek(4096 + 128 + 12), 0x61604541u);
    EXPECT_EQ(Peek(4096 + 128 + 13), 0x62u);
    EXPECT_EQ(Peek(4096 + 128 + 16), 0u);
    std::set<uint8_t> back;
    EXPECT_TRUE(card->AncExtractGetFilterDIDs(2, back));
    EXPECT_EQ(back, five);
    sim->FailRegisterRead(0, 4096 + 128 + 13, 1);
    EXPECT_FALSE(card->AncExtractGetFilterDIDs(2, back));  // a filter that cannot be read fails
    EXPECT_FALSE(card->AncExtractGetFilterDIDs(9, back));

    Poke(4096 + 7, (1u << 28) | 0x123);
    uint32_t bytes = 7;
    // With bit 28 set the size is not reported: the call fails and clears the 7 instead of
    // returning 0x123. The same bit is what the overrun query gives for field 1. Field 3 does not
    // exist and is refused.
    EXPECT_FALSE(card->AncExtractGetField1Size(0, bytes));
    EXPECT_EQ(bytes, 0u);
    bool overrun = false;
    EXPECT_FALSE(card->AncExtractGetBufferOverrun(0, overrun, 3));
    EXPECT_TRUE(card->AncExtractGetBufferOverrun(0, overrun, 1));
    EXPECT_TRUE(overrun);
}

TEST_F(VrAnc, InitialisationPerStandard)
{
    // The simulated inserter keeps the extended-mode bit: extended mode.
    EXPECT_TRUE(card->AncInsertInit(1, KDR7_CHANNEL2, KDR7_STANDARD_1080));
    // Inserters are 64 registers apart as well; this is the second one.
    const uint32_t base = 4608 + 64;
    EXPECT_EQ(Peek(base + 8) & 0x7FF, 569u);
    EXPECT_EQ((Peek(base + 8) >> 16) & 0x7FF, 7u);
    EXPECT_EQ(Peek(base + 4), 8u);
    EXPECT_EQ(Peek(base + 5), (564u << 16) | 21u);
    EXPECT_TRUE(card->AncInsertInit(1, KDR7_CHANNEL2, KDR7_STANDARD_7680));
    // The second initialisation clears the value the 1080 one left in this register, so settings
    // do not carry over from one standard to the next.
    EXPECT_EQ(Peek(base + 5), 0u);
    EXPECT_TRUE(card->AncInsertSetEnable(1, true));
    bool enabled = false;
    EXPECT_TRUE(card->AncInsertIsEnabled(1, enabled));
    EXPECT_TRUE(enabled);

    EXPECT_TRUE(card->AncExtractInit(0, KDR7_CHANNEL1, KDR7_STANDARD_525));
    EXPECT_EQ(Peek(4096 + 27), 0x02D00000u);
    EXPECT_EQ(Peek(4096 + 0) & (1u << 30), 1u << 30);  // SD demultiplex
    std::set<uint8_t> dids;
    EXPECT_TRUE(card->AncExtractGetFilterDIDs(0, dids));
    // Initialising also loads the filter with the default DIDs; passing true asks for the SD list,
    // which fits the 525 standard.
    EXPECT_EQ(dids, CKDR7Card::AncExtractGetDefaultDIDs(true));
    EXPECT_EQ(CKDR7Card::AncExtractGetDefaultDIDs(false).size(), 12u);
    EXPECT_FALSE(card->AncExtractInit(9, KDR7_CHANNEL1, KDR7_STANDARD_525));
}

TEST_F(VrAnc, AncDMARoundTrip)
{
    // The two fields get different patterns, so swapped fields would show. The read buffers start
    // at zero and the comparison is made on the vectors themselves, so the data must arrive
    // through the wrappers.
    std::vector<uint8_t> w1(0x2000, 0xA5), w2(0x2000, 0x5A), r1(0x2000), r2(0x2000);
    KDR7Buffer b1(w1.data(), w1.size()), b2(w2.data(), w2.size());
    EXPECT_TRUE(card->DMAWriteAnc(4, b1, b2, KDR7_CHANNEL1));
    KDR7Buffer c1(r1.data(), r1.size()), c2(r2.data(), r2.size());
    EXPECT_TRUE(card->DMAReadAnc(4, c1, c2, KDR7_CHANNEL1));
    EXPECT_EQ(r1, w1);
    EXPECT_EQ(r2, w2);
    KDR7Buffer none1, none2;
    EXPECT_FALSE(card->DMAWriteAnc(4, none1, none2, KDR7_CHANNEL1));
}

}  // namespace

namespace {

// The search does not count the current frame of the channel it searches for,
// and leaves that channel's frame store enabled as it found it.
TEST_F(VrTest, FreeFrameSearchSetsTheChannelsOwnFrameAside)
{
    ASSERT_TRUE(card->SetMode(KDR7_CHANNEL1, KDR7_MODE_DISPLAY));
    ASSERT_TRUE(card->EnableChannel(KDR7_CHANNEL1));
    ASSERT_TRUE(card->SetOutputFrame(KDR7_CHANNEL1, 3));
    int start = -1, end = -1;
    ASSERT_TRUE(card->FindUnallocatedFrames(7, start, end));  // no channel: frame 3 is in use
    // Frames 0-2 are free but too few for seven, so the search moves past frame 3 and returns
    // 4-10.
    EXPECT_EQ(start, 4);
    EXPECT_EQ(end, 10);
    ASSERT_TRUE(card->FindUnallocatedFrames(7, start, end, KDR7_CHANNEL1));
    // With channel 1 named, its frame 3 counts as free and the run can start at 0.
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 6);
    bool enabled = false;
    ASSERT_TRUE(card->IsChannelEnabled(KDR7_CHANNEL1, enabled));
    EXPECT_TRUE(enabled);
    // The initialisation without a range uses the search.
    ASSERT_TRUE(card->VireRoroveruzInitForOutput(KDR7_CHANNEL1, 5, KDR7_AUDIOSYSTEM_1, 0, 1, 0, 0));
    VIREROROVERUZ_STATUS st;
    ASSERT_TRUE(card->VireRoroveruzGetStatus(KDR7_CHANNEL1, st));
    // Start and end both 0 mean that no range was given. The result 0-4 spans frame 3, so the
    // initialisation names its own channel in the search.
    EXPECT_EQ(st.mStartFrame, 0);
    EXPECT_EQ(st.mEndFrame, 4);
}

TEST_F(VrTest, HdmiVersion4TwoChannelSourceSpreadsOverTwoRegisters)
{
    KDR7DeviceID model = DEVICE_ID_NOTFOUND;
    for (unsigned row = 1; row <= kKDR7NumDeviceModels && model == DEVICE_ID_NOTFOUND; ++row) {
        const KDR7DeviceID id = KDR7DeviceModelAtRow(row);
        if (id != DEVICE_ID_NOTFOUND && KDR7DeviceGetHDMIVersion(id) >= 4)
            model = id;
    }
    if (model == DEVICE_ID_NOTFOUND)
        GTEST_SKIP() << "no HDMI version 4 model in the capability tables";
    // The model must be set before the new card object is made, as the card is opened in its
    // constructor.
    sim->SetBoardID(0, model);
    card.reset(new CKDR7Card(0, ""));
    ASSERT_TRUE(card->IsOpen());
    // Starts in the eight-channel state, so that the check of bit 29 below shows the two-channel
    // choice switching it off.
    Poke(125, 1u << 29);
    EXPECT_TRUE(card->SetHDMIOutAudioSource2Channel(KDR7AudioChannelPair(5), KDR7_AUDIOSYSTEM_3));
    // System 3 is stored as index 2. Pair 5 is binary 101: its low two bits, 01, go to bits 29-30
    // of register 127 and its high bit to bit 5 of register 125. Pair 8 would need a fourth bit
    // and is refused.
    EXPECT_EQ((Peek(127) >> 20) & 0xF, 2u);
    EXPECT_EQ((Peek(125) >> 5) & 1, 1u);
    EXPECT_EQ((Peek(127) >> 29) & 3, 1u);
    EXPECT_EQ((Peek(125) >> 29) & 1, 0u);
    KDR7AudioChannelPair pair;
    KDR7AudioSystem as;
    EXPECT_TRUE(card->GetHDMIOutAudioSource2Channel(pair, as));
    EXPECT_EQ(pair, KDR7AudioChannelPair(5));
    EXPECT_EQ(as, KDR7_AUDIOSYSTEM_3);
    EXPECT_FALSE(card->SetHDMIOutAudioSource2Channel(KDR7AudioChannelPair(8), KDR7_AUDIOSYSTEM_3));
}

}  // namespace
