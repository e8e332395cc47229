// Driver messages: framing, field semantics, text forms and the remote byte
// stream, including hostile streams that must be refused cleanly.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>

#include "kdr7messages.h"
#include "kdr7rpc.h"

namespace {

// Goes through operator<<, so the text checks below cover the same output that logging code gets.
template <typename T>
std::string Text(const T& value) {
    std::ostringstream oss;
    oss << value;
    return oss.str();
}

template <typename T>
const KDR7_TRAILER& TrailerOf(const T& msg) {
    return *reinterpret_cast<const KDR7_TRAILER*>(reinterpret_cast<const char*>(&msg) + offsetof(T, mTrailer));
}

// The size is in bytes and covers the whole message. The function creates a message and hands back
// its header, its trailer and the header's text, so one table can hold unrelated message types.
struct MessageCase {
    const char* name;
    uint32_t type;
    uint32_t size;
    std::function<void(KDR7_HEADER&, KDR7_TRAILER&, std::string&)> make;
};

// Header and trailer are copied out before the message is deleted through its own type. The
// factory is captured by value because the returned function outlives this call.
template <typename T>
std::function<void(KDR7_HEADER&, KDR7_TRAILER&, std::string&)> Maker(std::function<T*()> create) {
    return [create](KDR7_HEADER& h, KDR7_TRAILER& t, std::string& text) {
        T* msg = create();
        h = msg->mHeader;
        t = msg->mTrailer;
        text = Text(msg->mHeader);
        delete msg;
    };
}

TEST(DriverMessages, FreshMessagesCarryTheirTypeSizeAndTrailer) {
    const std::vector<MessageCase> cases = {
        {"stat", KDR7_TYPE_VIREROROVERUZ_STATUS, 120, Maker<VIREROROVERUZ_STATUS>([] { return new VIREROROVERUZ_STATUS(KDR7CROSSPOINT_INPUT1); })},
        {"xfer", KDR7_TYPE_VIREROROVERUZ_TRANSFER, 600, Maker<VIREROROVERUZ_TRANSFER>([] { return new VIREROROVERUZ_TRANSFER; })},
        {"xfst", KDR7_TYPE_VIREROROVERUZ_TRANSFER_STATUS, 280, Maker<VIREROROVERUZ_TRANSFER_STATUS>([] { return new VIREROROVERUZ_TRANSFER_STATUS; })},
        {"stmp", KDR7_TYPE_FRAME_STAMP, 200, Maker<FRAME_STAMP>([] { return new FRAME_STAMP; })},
        {"regR", KDR7_TYPE_GET_REGISTERS, 128, Maker<KDR7GetRegisters>([] { return new KDR7GetRegisters(std::set<unsigned int>{1, 2}); })},
        {"regW", KDR7_TYPE_SET_REGISTERS, 104, Maker<KDR7SetRegisters>([] { return new KDR7SetRegisters(std::vector<KDR7RegInfo>{}); })},
        {"bnkS", KDR7_TYPE_BANK_GET_SET, 96, Maker<KDR7BankSelGetSetRegs>([] { return new KDR7BankSelGetSetRegs(KDR7RegInfo(1), KDR7RegInfo(2), true); })},
        {"vdat", KDR7_TYPE_VIRTUAL_DATA, 72, Maker<KDR7VirtualData>([] { return new KDR7VirtualData(7, nullptr, 0, false); })},
        {"sdiS", KDR7_TYPE_SDI_STATISTICS, 64, Maker<KDR7SDIInStatistics>([] { return new KDR7SDIInStatistics; })},
        {"dblg", KDR7_TYPE_DEBUG_LOGGING, 192, Maker<KDR7DebugLogging>([] { return new KDR7DebugLogging(false); })},
        {"bflk", KDR7_TYPE_BUFFER_LOCK, 200, Maker<KDR7BufferLock>([] { return new KDR7BufferLock; })},
        {"btst", KDR7_TYPE_BITSTREAM, 264, Maker<KDR7Bitstream>([] { return new KDR7Bitstream; })},
    };
    for (const MessageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts with type and size 0, so the checks can pass only on what the message itself
        // supplied.
        KDR7_HEADER h(0, 0);
        KDR7_TRAILER t;
        std::string text;
        c.make(h, t, text);
        // The header tag spells "KDR7" in ASCII and the trailer tag at the other end "kdr7", so
        // the case of the letters tells the two ends apart.
        EXPECT_EQ(h.tag, 0x4B445237u);
        EXPECT_EQ(h.type, c.type);
        EXPECT_EQ(h.size, c.size);
        // The size is compared with the table and with the lookup by type, so a changed struct
        // layout fails here until both agree with it.
        EXPECT_EQ(h.size, KDR7MessageSizeForType(c.type));
        EXPECT_EQ(h.pointerSize, 8u);
        EXPECT_EQ(t.trailerVersion, 0x04400000u);
        EXPECT_EQ(t.trailerTag, 0x6B647237u);
        EXPECT_EQ(text.find("BAD"), std::string::npos) << text;
        EXPECT_EQ(text, std::string("[KDR7") + c.name + " v0 vers=0 sz=" + std::to_string(c.size) + "]");
    }
}

TEST(DriverMessages, HeaderAndTrailerTextFlagDamage) {
    KDR7_HEADER h(KDR7_TYPE_VIREROROVERUZ_STATUS, 120);
    h.tag = 0x12345678;
    // A wrong tag is printed in hexadecimal behind BAD, and the type is still decoded after it, so
    // a damaged header stays recognisable in a log.
    EXPECT_EQ(Text(h).rfind("[BAD-12345678stat", 0), 0u) << Text(h);
    KDR7_HEADER h2(0, 8);
    EXPECT_NE(Text(h2).find("[KDR7|BAD-00000000 v0"), std::string::npos) << Text(h2);

    KDR7_TRAILER t;
    EXPECT_EQ(Text(t), "[kdr7 rawVers=0x04400000 clientSDK=17.0.0.0]");
    // The major version starts at bit 22, the third number at bit 10, and the low ten bits are the
    // fourth: 0x04400C05 is 17 << 22 plus 3 << 10 plus 5, printed as 17.0.3.5.
    t.trailerVersion = 0x04400C05;
    EXPECT_NE(Text(t).find("clientSDK=17.0.3.5"), std::string::npos);

    std::ostringstream oss;
    // The header prints hexadecimal numbers. If its operator left the stream in that mode, 255
    // would come out as "ff" and the last three characters would differ.
    oss << h << 255;
    EXPECT_EQ(oss.str().substr(oss.str().size() - 3), "255") << "stream left in hexadecimal";

    EXPECT_EQ(KDR7_HEADER::FourCCToString(0x73746174), "'stat'");
    EXPECT_EQ(KDR7_HEADER::FourCCToString(0x41424344), "'ABCD'");
    // An unprintable byte becomes a dot, and the number is then added because the letters alone no
    // longer identify the value.
    EXPECT_EQ(KDR7_HEADER::FourCCToString(0x41420044), "'AB.D' (0x41420044)");
    EXPECT_EQ(KDR7_HEADER::FourCCToString(1), "'....' (0x00000001)");
}

TEST(VireRoroveruzStatus, ColumnsLineAndLegacyRecord) {
    VIREROROVERUZ_STATUS s(KDR7CROSSPOINT_INPUT1);
    EXPECT_EQ(Text(s), "");
    EXPECT_EQ(s[0], "Disabled");
    // A disabled channel shows its state in column 0 and dashes in columns 1 to 21. Column 22 is
    // past the end and gives an empty string instead of failing.
    for (unsigned c = 1; c <= 21; ++c) EXPECT_EQ(s[c], "---") << c;
    EXPECT_EQ(s[22], "");

    s.mState = KDR7_VIREROROVERUZSTATE_RUNNING;
    s.mStartFrame = 7;
    s.mEndFrame = 12;
    s.mFramesProcessed = 1234567;
    s.mOptionFlags = VIREROROVERUZ_WITH_RP188 | VIREROROVERUZ_WITH_FIELDS;
    // The frame count includes both ends: 12 - 7 + 1 = 6.
    EXPECT_EQ(s[3], "6");
    EXPECT_EQ(s[9], "1,234,567");
    EXPECT_EQ(s[13], "Yes");
    EXPECT_EQ(s[14], "No");
    EXPECT_EQ(s[21], "Yes");
    EXPECT_EQ(s[20], "No");
    s.mStartFrame = 12;
    s.mEndFrame = 7;
    // With the ends swapped the same formula gives 7 - 12 + 1 = -4, which appears as the unsigned
    // 32-bit number 2^32 - 4.
    EXPECT_EQ(s[3], "4294967292");
    const std::string line = Text(s);
    EXPECT_EQ(line.rfind("Ch1: Input ", 0), 0u) << line;
    EXPECT_NE(line.find("+RP188"), std::string::npos);
    EXPECT_NE(line.find("+FldMode"), std::string::npos);
    EXPECT_NE(line.find("-HDMIAux"), std::string::npos);

    VIREROROVERUZ_STATUS_STRUCT legacy;
    std::memset(static_cast<void*>(&legacy), 0, sizeof(legacy));
    legacy.bWithAudio = legacy.bWithRP188 = legacy.bFbfChange = legacy.bFboChange = legacy.bWithColorCorrection =
        legacy.bWithVidProc = legacy.bWithCustomAncData = 1;
    VIREROROVERUZ_STATUS back(KDR7CROSSPOINT_INPUT1);
    ASSERT_TRUE(back.CopyFrom(legacy));
    // Seven legacy switches are on but only six bits result, because audio has no option flag. The
    // old record says only whether there was audio, not which system, so the audio system comes
    // back as invalid.
    EXPECT_EQ(back.mOptionFlags, 0x7Du);
    EXPECT_EQ(back.mAudioSystem, KDR7_AUDIOSYSTEM_INVALID);

    s.mAudioSystem = KDR7_AUDIOSYSTEM_3;
    // In this direction the legacy switch follows from the audio system alone: any valid one would
    // lose its number and become 1, and the invalid one becomes 0.
    ASSERT_TRUE(s.CopyTo(legacy));
    EXPECT_EQ(legacy.bWithAudio, 1);
    s.mAudioSystem = KDR7_AUDIOSYSTEM_INVALID;
    ASSERT_TRUE(s.CopyTo(legacy));
    EXPECT_EQ(legacy.bWithAudio, 0);

    EXPECT_STREQ(KDR7VireRoroveruzStateToString(KDR7VireRoroveruzState(7)), "<invalid>");
}

TEST(FrameStamp, TimecodeAccessAndLegacyConversion) {
    FRAME_STAMP fs;
    std::vector<KDR7_RP188> all;
    ASSERT_TRUE(fs.GetInputTimeCodes(all));
    // There are 27 slots, numbered 0 to 26, which is why index 27 is refused below. A fresh stamp
    // holds zeros in them, not the invalid marker.
    ASSERT_EQ(all.size(), 27u);
    for (const KDR7_RP188& tc : all) EXPECT_EQ(tc, KDR7_RP188(0, 0, 0));
    EXPECT_EQ(fs[27], "");
    EXPECT_NE(fs[0], "---");  // all-zero words are a valid 00:00:00:00
    EXPECT_FALSE(fs.SetInputTimecode(KDR7TCIndex(27), KDR7_RP188(1, 2, 3)));
    // Preset to a valid timecode to show that a failed read replaces it with an invalid one, so a
    // caller cannot carry on with an old value.
    KDR7_RP188 out(1, 2, 3);
    EXPECT_FALSE(fs.GetInputTimeCode(out, KDR7TCIndex(30)));
    EXPECT_FALSE(out.IsValid());

    // Zeros count as a valid timecode, so the slots must be marked invalid first. Otherwise the
    // filtered read below would return them.
    for (unsigned i = 0; i < 27; ++i) fs.SetInputTimecode(KDR7TCIndex(i), INVALID_TIMECODE_VALUE);
    std::map<KDR7TCIndex, KDR7_RP188> byIndex;
    // Finding no valid timecode is still a success with an empty map; only a bad channel makes the
    // call fail.
    EXPECT_TRUE(fs.GetInputTimeCodes(byIndex, KDR7_CHANNEL1, true));
    EXPECT_TRUE(byIndex.empty());
    EXPECT_FALSE(fs.GetInputTimeCodes(byIndex, KDR7_CHANNEL_INVALID, false));
    EXPECT_EQ(fs[KDR7_TCINDEX_SDI1], "---");
    fs.SetInputTimecode(KDR7_TCINDEX_SDI1, KDR7_RP188(1, 2, 3));
    ASSERT_TRUE(fs.GetInputTimeCodes(byIndex, KDR7_CHANNEL1, true));
    ASSERT_EQ(byIndex.size(), 1u);
    EXPECT_EQ(byIndex.begin()->first, KDR7_TCINDEX_SDI1);

    FRAME_STAMP_STRUCT legacy;
    std::memset(static_cast<void*>(&legacy), 0, sizeof(legacy));
    legacy.currentRP188 = KDR7_RP188(5, 6, 7);
    legacy.currenthUser = 0xABCD;
    ASSERT_TRUE(fs.SetFrom(legacy));
    EXPECT_EQ(fs.acCurrentUserCookie, 0xABCDu);
    ASSERT_TRUE(fs.GetInputTimeCode(out, KDR7_TCINDEX_DEFAULT));
    EXPECT_EQ(out, KDR7_RP188(5, 6, 7));
    // Changing the default slot after SetFrom proves that CopyTo takes the timecode from the slot
    // and does not return the one it was given.
    fs.SetInputTimecode(KDR7_TCINDEX_DEFAULT, KDR7_RP188(8, 9, 10));
    legacy.crosspoint = 7;  // no counterpart in the frame stamp: kept
    // Cleared so that 0xABCD can come back only from the cookie kept in the frame stamp.
    legacy.currenthUser = 0;
    ASSERT_TRUE(fs.CopyTo(legacy));
    EXPECT_EQ(legacy.currentRP188, KDR7_RP188(8, 9, 10));
    EXPECT_EQ(legacy.crosspoint, 7u);
    EXPECT_EQ(legacy.currenthUser, 0xABCDu);

    FRAME_STAMP copy(fs);
    // The copy has its own timecode array. With a shared pointer, changing or destroying one stamp
    // would affect the other.
    EXPECT_NE(copy.acTimeCodes.GetHostPointer(), fs.acTimeCodes.GetHostPointer());
    ASSERT_TRUE(copy.GetInputTimeCode(out, KDR7_TCINDEX_DEFAULT));
    EXPECT_EQ(out, KDR7_RP188(8, 9, 10));
    copy = copy;  // self-assignment keeps the array
    ASSERT_TRUE(copy.GetInputTimeCode(out, KDR7_TCINDEX_SDI1));

    EXPECT_EQ(Text(KDR7_RP188(0x12, 0x3456, 0x789A)), "{Dx00000012|Lx00003456|Hx0000789A}");
    EXPECT_EQ(Text(INVALID_TIMECODE_VALUE), "{invalid}");
}

TEST(Transfer, DefaultsTimecodesAndSettings) {
    VIREROROVERUZ_TRANSFER x;
    const std::string text = Text(x);
    EXPECT_NE(text.find("fbo=norm"), std::string::npos);
    EXPECT_NE(text.find("repCnt=1"), std::string::npos);
    EXPECT_NE(text.find("desFrm=-1"), std::string::npos);
    EXPECT_NE(text.find("xpt=18"), std::string::npos);
    // Points into the transfer's own array, so the calls below are seen through it without
    // fetching it again. This holds as long as they write in place and do not allocate a new
    // array.
    const auto* out = reinterpret_cast<const KDR7_RP188*>(x.acOutputTimeCodes.GetHostPointer());
    for (int i = 0; i < 27; ++i) EXPECT_FALSE(out[i].IsValid());

    const KDR7_RP188 t(1, 2, 3);
    ASSERT_TRUE(x.SetAllOutputTimeCodes(t, false));
    // Without the second argument only slots 0 to 18 are set, and the other eight stay invalid.
    for (int i = 0; i < 27; ++i) EXPECT_EQ(out[i].IsValid(), i < 19) << i;
    ASSERT_TRUE(x.SetAllOutputTimeCodes(t, true));
    for (int i = 0; i < 27; ++i) EXPECT_EQ(out[i], t);
    ASSERT_TRUE(x.SetOutputTimeCodes({{KDR7_TCINDEX_SDI1_LTC, t}}));
    // The map replaces the whole array: the 26 slots it does not name become invalid again,
    // although they were set just before.
    for (int i = 0; i < 27; ++i) EXPECT_EQ(out[i].IsValid(), i == 5) << i;
    EXPECT_FALSE(x.SetOutputTimeCode(t, KDR7TCIndex(27)));

    uint32_t frame[16] = {};
    x.SetVideoBuffer(frame, sizeof(frame));
    // A single segment is an ordinary transfer, so the call succeeds, but segmented mode stays off
    // and the parameters are cleared.
    EXPECT_TRUE(x.EnableSegmentedDMAs(1, 2, 3, 4));
    EXPECT_FALSE(x.SegmentedDMAsEnabled());
    EXPECT_EQ(x.acInSegmentedDMAInfo.acNumActiveBytesPerRow, 0u);
    EXPECT_TRUE(x.EnableSegmentedDMAs(4, 16, 32, 64));
    EXPECT_TRUE(x.SegmentedDMAsEnabled());
    // Replaces the caller's frame with a buffer that the transfer allocates itself. The same
    // arguments worked just before, so this buffer is what makes the next call fail.
    x.acVideoBuffer.Allocate(64);
    EXPECT_FALSE(x.EnableSegmentedDMAs(4, 16, 32, 64));

    // The two calls mark the upper limit: 31 is the highest format value accepted.
    EXPECT_FALSE(x.SetFrameBufferFormat(KDR7FrameBufferFormat(32)));
    EXPECT_TRUE(x.SetFrameBufferFormat(KDR7FrameBufferFormat(31)));

    std::vector<uint8_t> tables(KDR7ColorCorrectionData::kTableBytes, 7);
    KDR7ColorCorrectionData cc;
    ASSERT_TRUE(cc.Set(KDR7_CCMODE_3WAY, 200, tables.data()));
    EXPECT_EQ(cc.ccSaturationValue, 200u);
    EXPECT_EQ(cc.ccLookupTables.GetByteCount(), 6144u);
    // Saturation is kept only in three-way mode, so the 200 passed here is stored as 0. Leaving
    // out the tables is allowed. An invalid mode makes Set fail and is left as the mode, instead
    // of the earlier RGB.
    ASSERT_TRUE(cc.Set(KDR7_CCMODE_RGB, 200, nullptr));
    EXPECT_EQ(cc.ccSaturationValue, 0u);
    EXPECT_FALSE(cc.Set(KDR7_CCMODE_INVALID, 0, nullptr));
    EXPECT_EQ(cc.ccMode, KDR7_CCMODE_INVALID);
}

TEST(RegisterMessages, RequestsResultsAndFailures) {
    KDR7GetRegisters r(std::vector<KDR7RegInfo>{KDR7RegInfo(5), KDR7RegInfo(3), KDR7RegInfo(5)});
    // The request is a sorted set: 5, 3, 5 becomes 3, 5.
    EXPECT_EQ(r.mInNumRegisters, 2u);
    std::set<unsigned int> req;
    ASSERT_TRUE(r.GetRequestedRegisterNumbers(req));
    EXPECT_EQ(req, (std::set<unsigned int>{3, 5}));
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(r.mInRegisters.GetHostPointer())[0], 3u);

    KDR7GetRegisters empty(std::set<unsigned int>{});
    EXPECT_EQ(empty.mInNumRegisters, 0u);
    EXPECT_TRUE(empty.mInRegisters.IsNULL());
    // An empty request can be read back and empties the set that still held 3 and 5. Asking it for
    // bad registers fails.
    EXPECT_TRUE(empty.GetRequestedRegisterNumbers(req));
    EXPECT_TRUE(req.empty());
    std::set<unsigned int> bad;
    EXPECT_FALSE(empty.GetBadRegisters(bad));

    // The driver read 3 and 9 of 3, 7, 9.
    KDR7GetRegisters m(std::set<unsigned int>{3, 7, 9});
    auto* good = reinterpret_cast<uint32_t*>(m.mOutGoodRegisters.GetHostPointer());
    auto* values = reinterpret_cast<uint32_t*>(m.mOutValues.GetHostPointer());
    // Results are packed: 9 is third in the request but second here, because 7 was not read. A
    // value belongs to the register at the same index of the good list, not to the request's
    // index.
    good[0] = 3; values[0] = 30;
    good[1] = 9; values[1] = 90;
    m.mOutNumRegisters = 2;
    ASSERT_TRUE(m.GetBadRegisters(bad));
    EXPECT_EQ(bad, (std::set<unsigned int>{7}));
    // The values start at 1 to show that the unread register 7 is set to 0. The call returns false
    // because one register is missing, but 3 and 9 are filled in all the same.
    std::vector<KDR7RegInfo> recs{KDR7RegInfo(3, 1), KDR7RegInfo(7, 1), KDR7RegInfo(9, 1)};
    EXPECT_FALSE(m.GetRegisterValues(recs));
    EXPECT_EQ(recs[0].registerValue, 30u);
    EXPECT_EQ(recs[1].registerValue, 0u);
    EXPECT_EQ(recs[2].registerValue, 90u);
    // An empty list asks for whatever was read, so two registers are a full success here. Each
    // entry gets a full mask and no shift.
    std::vector<KDR7RegInfo> fresh;
    ASSERT_TRUE(m.GetRegisterValues(fresh));
    ASSERT_EQ(fresh.size(), 2u);
    EXPECT_EQ(fresh[1], KDR7RegInfo(9, 90, 0xFFFFFFFF, 0));
    // Four results cannot come from a request for three registers. The count is supplied by the
    // driver, so it is checked before the arrays are read.
    m.mOutNumRegisters = 4;
    std::set<unsigned int> goodSet;
    std::map<unsigned int, unsigned int> valueMap;
    EXPECT_FALSE(m.GetGoodRegisters(goodSet));
    EXPECT_FALSE(m.GetRegisterValues(valueMap));

    KDR7SetRegisters w0(std::vector<KDR7RegInfo>{});
    std::vector<KDR7RegInfo> writes;
    // An empty write list cannot be read back, whereas the empty read request above could.
    EXPECT_FALSE(w0.GetRequestedRegisterWrites(writes));

    KDR7SetRegisters w(std::vector<KDR7RegInfo>{KDR7RegInfo(1, 1), KDR7RegInfo(2, 2), KDR7RegInfo(1, 3)});
    ASSERT_TRUE(w.GetRequestedRegisterWrites(writes));
    // Writes keep their order and their duplicates, unlike read requests: register 1 is written
    // twice, and the last value counts.
    EXPECT_EQ(writes.size(), 3u);
    std::vector<KDR7RegInfo> failed;
    EXPECT_TRUE(w.GetFailedRegisterWrites(failed));
    EXPECT_TRUE(failed.empty());
    // The driver reports the second and third writes as failed.
    reinterpret_cast<uint16_t*>(w.mOutBadRegIndexes.GetHostPointer())[0] = 1;
    reinterpret_cast<uint16_t*>(w.mOutBadRegIndexes.GetHostPointer())[1] = 2;
    w.mOutNumFailures = 2;
    // Failures are reported as indexes into the request, not as register numbers, which keeps the
    // two writes to register 1 apart: index 2 is the one with value 3.
    ASSERT_TRUE(w.GetFailedRegisterWrites(failed));
    ASSERT_EQ(failed.size(), 2u);
    EXPECT_EQ(failed[0], KDR7RegInfo(2, 2));
    EXPECT_EQ(failed[1], KDR7RegInfo(1, 3));
    // A failure index outside the request is the driver's fault, not a write.
    reinterpret_cast<uint16_t*>(w.mOutBadRegIndexes.GetHostPointer())[1] = 9;
    EXPECT_FALSE(w.GetFailedRegisterWrites(failed));
    // The list is emptied although index 1 was still good, so a false result never comes with half
    // a list.
    EXPECT_TRUE(failed.empty());

    KDR7BankSelGetSetRegs b(KDR7RegInfo(1, 2), KDR7RegInfo(3, 4), false);
    // Index 0 gives the constructor's second argument. An index past the end gives a default
    // register with a full mask, not an error.
    EXPECT_EQ(b.GetRegInfo(0), KDR7RegInfo(3, 4));
    EXPECT_EQ(b.GetRegInfo(1), KDR7RegInfo(0, 0, 0xFFFFFFFF, 0));

    // The register number decides before the value. Equal entries must not be less than each
    // other, or ordered containers would not work.
    EXPECT_TRUE(KDR7RegInfo(1, 9, 0, 0) < KDR7RegInfo(2, 0, 0, 0));
    EXPECT_TRUE(KDR7RegInfo(1, 1, 5, 0) < KDR7RegInfo(1, 1, 6, 0));
    EXPECT_FALSE(KDR7RegInfo(1, 1, 5, 1) < KDR7RegInfo(1, 1, 5, 1));
}

TEST(StatusRecords, SdiAndHdmi) {
    KDR7SDIInputStatus st;
    EXPECT_EQ(Text(st),
              "[CRCA=0 CRCB=0 unlk=0x00000000 frmRefClkCnt=0x0000000000000000 "
              "globalClkCnt=0x0000000000000000 frmTRS=N locked=N VPIDA=N VPIDB=N]");
    KDR7SDIInStatistics stats;
    KDR7SDIInputStatus out;
    // Preset to 1 so that the check below shows the failed read clearing the record. Inputs are
    // numbered 0 to 7, so 8 is the first one refused.
    out.mLocked = 1;
    EXPECT_FALSE(stats.GetSDIInputStatus(out, 8));
    EXPECT_EQ(out.mLocked, 0);
    stats[3].mLocked = 1;
    ASSERT_TRUE(stats.GetSDIInputStatus(out, 3));
    EXPECT_EQ(out.mLocked, 1);
    KDR7SDIInputStatus& placeholder = stats[8];
    placeholder.mLocked = 1;  // writes nowhere that matters
    EXPECT_EQ(stats[9].mLocked, 0);

    KDR7HDMIOutputStatus h;
    ASSERT_TRUE(h.SetFromRegValue(0));
    EXPECT_EQ(h.mEnabled, 0);
    // A register value of 0 is not RGB here, so the text goes from the enabled line straight to
    // the protocol without a range line.
    EXPECT_EQ(uint32_t(h.mColorSpace), 3u);
    EXPECT_EQ(Text(h).rfind("Enabled: N\nProtocol: ", 0), 0u) << Text(h);
    // One register value sets all the fields to be checked, so a wrong shift or mask in the
    // decoding shows up in one of the lines below.
    ASSERT_TRUE(h.SetFromRegValue(0x0231D0A5));
    EXPECT_EQ(uint32_t(h.mVideoRate), 10u);
    EXPECT_EQ(h.mEnabled, 1);
    EXPECT_EQ(h.mPixel420, 1);
    EXPECT_EQ(h.mColorSpace, KDR7_HDMIColorSpaceRGB);
    EXPECT_EQ(uint32_t(h.mRGBRange), 0u);
    EXPECT_EQ(uint32_t(h.mProtocol), 1u);
    EXPECT_EQ(uint32_t(h.mVideoStandard), 5u);
    EXPECT_EQ(uint32_t(h.mAudioFormat), 1u);
    EXPECT_EQ(uint32_t(h.mAudioRate), 3u);
    EXPECT_EQ(uint32_t(h.mAudioChannels), 2u);
    EXPECT_NE(Text(h).find("RGB Range: "), std::string::npos);
    // The range line follows the colour space alone, enabled or not.
    h.mEnabled = 0;
    EXPECT_EQ(Text(h).rfind("Enabled: N\nRGB Range: ", 0), 0u) << Text(h);
    h.mEnabled = 1;
    h.mColorSpace = KDR7_HDMIColorSpaceYCbCr;
    EXPECT_EQ(Text(h).find("RGB Range: "), std::string::npos);
}

TEST(BufferMessages, LockBitstreamAndDebugLog) {
    KDR7BufferLock auto_(0x1000000ul, 0x50);
    EXPECT_TRUE(auto_.mBuffer.IsNULL());
    EXPECT_EQ(auto_.mFlags, 0x50u);
    uint64_t limit;
    // Read as raw bytes at offset 64, which also pins the position of the field within the
    // message. 0x1000000 is 16,777,216.
    std::memcpy(&limit, reinterpret_cast<const char*>(&auto_) + 64, 8);
    EXPECT_EQ(limit, 16777216u);
    // A null pointer gives a null buffer even with a size of 100, so the size cannot suggest
    // memory that is not there.
    KDR7BufferLock nullLock(static_cast<const unsigned int*>(nullptr), 100, 1);
    EXPECT_TRUE(nullLock.mBuffer.IsNULL());

    KDR7DebugLogging log(true);  // the log is not open in this process
    EXPECT_TRUE(log.mSharedMemory.IsNULL());

    uint32_t words[4] = {};
    KDR7Bitstream bs(words, sizeof(words), 5);
    EXPECT_NE(Text(bs).find(" flags=0x00000005 "), std::string::npos) << Text(bs);
    // The message refers to the caller's array and does not copy it, so the array has to live as
    // long as the message is used.
    EXPECT_EQ(bs.mBuffer.GetHostPointer(), words);
}

// --- Remote byte stream -----------------------------------------------------

using kdr7nub::Stream;

TEST(RemoteStream, PrimitivesAreNetworkOrderAndBounded) {
    Stream s;
    kdr7nub::PUSHU32(0x01020304, s);
    EXPECT_EQ(s, (Stream{1, 2, 3, 4}));
    s.clear();
    kdr7nub::PUSHU64(0x0102030405060708ull, s);
    EXPECT_EQ(s, (Stream{1, 2, 3, 4, 5, 6, 7, 8}));
    unsigned long pos = 0;
    uint64_t v64 = 0;
    ASSERT_TRUE(kdr7nub::POPU64(v64, s, pos));
    EXPECT_EQ(v64, 0x0102030405060708ull);
    EXPECT_EQ(pos, 8u);
    // Two of the eight bytes are left and the read needs four. A failed read must change neither
    // the position nor the output, so the caller knows where it stopped.
    pos = 6;
    uint32_t v32 = 77;
    EXPECT_FALSE(kdr7nub::POPU32(v32, s, pos));
    EXPECT_EQ(pos, 6u);
    EXPECT_EQ(v32, 77u);

    KDR7Buffer empty;
    s.clear();
    kdr7nub::EncodeBuffer(empty, s);
    // An empty buffer is still eight bytes on the stream, a four-byte length and four more, so the
    // reader finds the next field. Data follows the eight bytes directly and is not padded: three
    // bytes make eleven in all.
    EXPECT_EQ(s, Stream(8, 0));
    uint8_t three[3] = {9, 8, 7};
    KDR7Buffer b(three, 3);
    s.clear();
    kdr7nub::EncodeBuffer(b, s);
    EXPECT_EQ(s, (Stream{0, 0, 0, 3, 0, 0, 0, 0, 9, 8, 7}));
}

TEST(RemoteStream, StatusEncodesTo106Bytes) {
    VIREROROVERUZ_STATUS s(KDR7CROSSPOINT_INPUT3);
    s.mState = KDR7_VIREROROVERUZSTATE_RUNNING;
    s.mFramesProcessed = 99;
    s.mRDTSCCurrentTime = 0x1122334455667788ull;
    Stream stream;
    ASSERT_TRUE(s.RPCEncode(stream));
    // Fewer than the 120 bytes the message takes in memory, because the fields are written one by
    // one and not as an image of the struct. The decoded position must equal the stream's length,
    // so nothing is left over.
    EXPECT_EQ(stream.size(), 106u);
    VIREROROVERUZ_STATUS back;
    unsigned long pos = 0;
    ASSERT_TRUE(back.RPCDecode(stream, pos));
    EXPECT_EQ(pos, stream.size());
    EXPECT_EQ(back.mCrosspoint, KDR7CROSSPOINT_INPUT3);
    EXPECT_EQ(back.mFramesProcessed, 99u);
    EXPECT_EQ(back.mRDTSCCurrentTime, 0x1122334455667788ull);
}

TEST(RemoteStream, RegisterMessagesRoundTripAndRestoreHostOrder) {
    // 0x01020304 reads differently with its bytes reversed, so a missing or doubled swap would
    // show. Decoding into the sending object also proves that its register array is back in host
    // order.
    KDR7GetRegisters r(std::set<unsigned int>{3, 0x01020304});
    Stream s;
    ASSERT_TRUE(r.RPCEncode(s));
    unsigned long pos = 0;
    ASSERT_TRUE(r.RPCDecode(s, pos));
    std::set<unsigned int> req;
    ASSERT_TRUE(r.GetRequestedRegisterNumbers(req));
    EXPECT_EQ(req, (std::set<unsigned int>{3, 0x01020304}));

    KDR7SetRegisters w(std::vector<KDR7RegInfo>{KDR7RegInfo(1), KDR7RegInfo(2), KDR7RegInfo(3)});
    auto* idx = reinterpret_cast<uint16_t*>(w.mOutBadRegIndexes.GetHostPointer());
    idx[0] = 1;
    idx[1] = 2;
    s.clear();
    ASSERT_TRUE(w.RPCEncode(s));
    // header 32 + count 4 + buffer (8 + 48) + failures 4 + index buffer header 8
    const size_t indexBytes = 32 + 4 + 8 + 48 + 4 + 8;
    // The offset is 104, where the three registers take 16 bytes each. The indexes are 16 bits
    // wide and go out high byte first, so 1 and 2 appear as 0, 1, 0, 2.
    EXPECT_EQ(std::vector<uint8_t>(s.begin() + indexBytes, s.begin() + indexBytes + 4), (std::vector<uint8_t>{0, 1, 0, 2}));
    pos = 0;
    ASSERT_TRUE(w.RPCDecode(s, pos));
    // Fetched again, because the pointer taken before encoding need not survive the decoding.
    idx = reinterpret_cast<uint16_t*>(w.mOutBadRegIndexes.GetHostPointer());
    EXPECT_EQ(idx[0], 1);
    EXPECT_EQ(idx[1], 2);
    std::vector<KDR7RegInfo> writes;
    ASSERT_TRUE(w.GetRequestedRegisterWrites(writes));
    EXPECT_EQ(writes[2], KDR7RegInfo(3));
}

TEST(RemoteStream, TransferRoundTripCarriesPayloadsAndTimecodes) {
    std::vector<uint32_t> video(64, 0xA5A5A5A5), audio(16, 0x01020304);
    VIREROROVERUZ_TRANSFER x(video.data(), 256, audio.data(), 64, nullptr, 0, nullptr, 0);
    x.SetOutputTimeCode(KDR7_RP188(1, 2, 3), KDR7_TCINDEX_LTC1);
    x.acInUserCookie = 0xFEEDFACECAFEBEEFull;
    x.acDesiredFrame = -1;
    x.acCrosspoint = KDR7CROSSPOINT_CHANNEL2;
    x.acTransferStatus.acFrameStamp.SetInputTimecode(KDR7_TCINDEX_SDI2, KDR7_RP188(4, 5, 6));
    Stream s;
    ASSERT_TRUE(x.RPCEncode(s));

    VIREROROVERUZ_TRANSFER y;
    unsigned long pos = 0;
    ASSERT_TRUE(y.RPCDecode(s, pos));
    EXPECT_EQ(pos, s.size());
    ASSERT_EQ(y.acVideoBuffer.GetByteCount(), 256u);
    EXPECT_EQ(std::memcmp(y.acVideoBuffer.GetHostPointer(), video.data(), 256), 0);
    // The payload itself travels, not its address, so the receiver ends up with its own memory.
    // The byte counts come from the vectors: 64 words of video are 256 bytes and 16 words of audio
    // are 64.
    EXPECT_NE(y.acVideoBuffer.GetHostPointer(), video.data());
    EXPECT_EQ(y.acInUserCookie, 0xFEEDFACECAFEBEEFull);
    EXPECT_EQ(y.acDesiredFrame, -1);
    EXPECT_EQ(y.acCrosspoint, KDR7CROSSPOINT_CHANNEL2);
    KDR7_RP188 tc;
    ASSERT_TRUE(y.GetInputTimeCode(tc, KDR7_TCINDEX_SDI2));
    EXPECT_EQ(tc, KDR7_RP188(4, 5, 6));
    EXPECT_EQ(reinterpret_cast<const KDR7_RP188*>(y.acOutputTimeCodes.GetHostPointer())[KDR7_TCINDEX_LTC1],
              KDR7_RP188(1, 2, 3));
}

// A table of hostile streams: each must be refused without reading past the
// end or throwing.
TEST(RemoteStream, HostileStreamsAreRefused) {
    VIREROROVERUZ_TRANSFER x;
    // The undamaged stream that each case copies before changing it, so the cases do not affect
    // one another.
    Stream good;
    ASSERT_TRUE(x.RPCEncode(good));

    // The offsets follow the stream's layout: the tag is at 0, the type at 4, and byte 19 is the
    // low byte of the size. The header ends at 32, where the length of the video buffer begins,
    // high byte first; the huge case makes it 0x7FFFFFFF. The trailer tag comes last. A change to
    // the encoded header moves these offsets.
    struct Case {
        const char* name;
        std::function<void(Stream&)> damage;
    };
    const std::vector<Case> cases = {
        {"empty", [](Stream& s) { s.clear(); }},
        {"header only", [](Stream& s) { s.resize(32); }},
        {"one byte short", [](Stream& s) { s.pop_back(); }},
        {"bad tag", [](Stream& s) { s[0] ^= 0xFF; }},
        {"other type", [](Stream& s) { s[4] = 's'; s[5] = 't'; s[6] = 'a'; s[7] = 't'; }},
        {"bad size", [](Stream& s) { s[19] ^= 0x01; }},
        {"bad trailer tag", [](Stream& s) { s[s.size() - 1] ^= 0xFF; }},
        {"huge video buffer", [](Stream& s) { s[32] = 0x7F; s[33] = 0xFF; s[34] = 0xFF; s[35] = 0xFF; }},
        {"video buffer past end", [](Stream& s) { s[35] = 0x40; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stream s = good;
        c.damage(s);
        VIREROROVERUZ_TRANSFER y;
        unsigned long pos = 0;
        EXPECT_FALSE(y.RPCDecode(s, pos));
        // Even a refused stream must not leave the position past the end, as later reads would
        // start from there.
        EXPECT_LE(pos, s.size());
    }

    // A task list never grows past the record that receives it.
    VIREROROVERUZ_TASK tasks[2] = {};
    tasks[0].taskType = 1;
    tasks[1].taskType = 3;
    VIREROROVERUZ_TASK_STRUCT sent;
    sent.numTasks = 2;
    // The record holds the array as a 64-bit address and does not own it, so the array must
    // outlive the encoding.
    sent.taskArray = reinterpret_cast<uint64_t>(tasks);
    Stream t;
    ASSERT_TRUE(sent.RPCEncode(t));
    VIREROROVERUZ_TASK one[1] = {};
    VIREROROVERUZ_TASK_STRUCT receiver;
    // Before decoding, the count states how many tasks the receiver's array can take. Two arrive
    // and there is room for one, so the call is refused and nothing is written past the array.
    receiver.numTasks = 1;
    receiver.taskArray = reinterpret_cast<uint64_t>(one);
    unsigned long pos = 0;
    EXPECT_FALSE(receiver.RPCDecode(t, pos));
    VIREROROVERUZ_TASK two[2] = {};
    receiver.numTasks = 2;
    receiver.taskArray = reinterpret_cast<uint64_t>(two);
    // Set back to the start, because the refused call may already have moved it.
    pos = 0;
    EXPECT_TRUE(receiver.RPCDecode(t, pos));
    EXPECT_EQ(two[1].taskType, 3u);
}

}  // namespace

#include "kdr7registerexpert.h"

namespace {

TEST(RegisterMessages, PrintByRegisterName) {
    const KDR7RegInfo info(1, 0x20, 0xFF, 0);
    std::ostringstream member, free;
    info.Print(member);
    KDR7PrintRegInfo(free, info);
    EXPECT_EQ(member.str(), free.str());
    // Without this, two empty outputs would also count as equal.
    EXPECT_FALSE(member.str().empty());
    std::ostringstream viaOperator;
    viaOperator << info;
    EXPECT_EQ(viaOperator.str(), free.str());

    KDR7SetRegisters writes(std::vector<KDR7RegInfo>{info});
    std::ostringstream a, b;
    writes.Print(a);
    KDR7PrintSetRegisters(b, writes);
    EXPECT_EQ(a.str(), b.str());
    // The message's type code appears in the text, which shows that the output includes the header
    // and not only the registers.
    EXPECT_NE(a.str().find("regW"), std::string::npos) << a.str();

    KDR7BankSelGetSetRegs bank(KDR7RegInfo(2, 1), info, true);
    std::ostringstream c, d;
    bank.Print(c);
    KDR7PrintBankSelGetSetRegs(d, bank);
    EXPECT_EQ(c.str(), d.str());
}

}  // namespace
