// Anc inserter and extractor engines: one inserter per SDI output, one
// extractor per SDI input, each a block of 64 registers.
#include "kdr7card.h"
#include "kdr7devicefeatures.h"
#include "kdr7sdkutils.h"

namespace {

// Each kind has eight blocks of 64 registers. The extractors therefore span 4096 to 4607 and end
// exactly where the inserters begin, so an extractor index of 8 would land in inserter 0.
constexpr uint32_t kExtractorBase = 4096;
constexpr uint32_t kInserterBase = 4608;
// Both registers hold distances counted back from the end of a frame: the first covers both fields
// together, the second field 2 alone. AncSetFrameBufferSize writes them, and the init and address
// methods read them back.
constexpr uint32_t kVRegAncField1Offset = 10392;
constexpr uint32_t kVRegAncField2Offset = 10393;

// Inserter registers.
constexpr uint32_t kInsFieldBytes = 0, kInsControl = 1, kInsF1Start = 2, kInsF2Start = 3, kInsPixelDelay = 4,
                   kInsActiveStart = 5, kInsPixelsPerLine = 6, kInsLinesPerFrame = 7, kInsFieldIDLines = 8,
                   kInsFieldBytesHigh = 14, kInsRTPPayloadID = 16, kInsRTPSSRC = 17, kInsIPChannel = 18;
// Extractor registers.
constexpr uint32_t kExtControl = 0, kExtF1Start = 1, kExtF1End = 2, kExtF2Start = 3, kExtF2End = 4,
                   kExtCutoffLines = 5, kExtMemoryTotal = 6, kExtF1Usage = 7, kExtF2Usage = 8, kExtVBlankLines = 9,
                   kExtLinesPerFrame = 10, kExtFieldIDLines = 11, kExtIgnoreDID1 = 12, kExtAnalogStartLine = 17,
                   kExtAnalogActLineLen = 27;

struct InsertRow {
    uint32_t A, B, C, D, E, F, G, H, I, J;
};
// Indexed directly by the standard number. Its 16 entries match the range 0 to 15 that
// AncResolveStandard lets through, so the two limits must change together.
const InsertRow kInsertRows[16] = {
    {21, 564, 1920, 2200, 1125, 1125, 563, 7, 569, 8},  // 0 1080
    {26, 0, 1280, 1280, 750, 0, 0, 7, 0, 8},            // 1 720
    {21, 283, 720, 720, 525, 3, 265, 10, 273, 8},       // 2 525
    {23, 336, 720, 864, 625, 625, 312, 6, 319, 8},      // 3 625
    {42, 0, 1920, 2640, 1125, 0, 0, 7, 0, 8},           // 4 1080p
    {42, 0, 2048, 2640, 1125, 0, 0, 7, 0, 8},           // 5 2K
    {42, 0, 2048, 2640, 1125, 0, 0, 7, 0, 8},           // 6 2Kx1080p
    {21, 564, 2048, 2200, 1125, 1125, 563, 7, 569, 8},  // 7 2Kx1080i
    {42, 0, 1920, 2640, 1125, 0, 0, 7, 0, 8},           // 8 3840x2160p
    {42, 0, 2048, 2640, 1125, 0, 0, 7, 0, 8},           // 9 4096x2160p
    {42, 0, 1920, 2640, 1125, 0, 0, 7, 0, 8},           // 10 3840 HFR
    {42, 0, 2048, 2640, 1125, 0, 0, 7, 0, 8},           // 11 4096 HFR
    {}, {}, {}, {},
};

// One row per standard, consumed by AncExtractInit. h and i take the place of b and d when the
// extended probe succeeds.
struct ExtractRow {
    uint32_t a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p;
};
// These two rows are shared by several standards in the table below, so editing one changes all of
// them. The last column carries its number in the upper 16 bits: 0x07800000 is 1920 << 16.
constexpr ExtractRow kExt1080i = {561, 26, 1124, 588, 1125, 1125, 563, 7, 569, 0, 0, 0, 0, 0, 0, 0x07800000};
constexpr ExtractRow kExt1080p = {1122, 1125, 0, 0, 1125, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0x07800000};
const ExtractRow kExtractRows[16] = {
    kExt1080i,
    {746, 745, 0, 0, 750, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0x05000000},
    {264, 30, 1, 293, 525, 3, 265, 10, 273, 4, 266, 0x00020000, 0x00040000, 0, 0, 0x02D00000},
    {311, 33, 1, 346, 625, 625, 312, 6, 319, 5, 318, 0x00010000, 0x00010000, 0, 0, 0x02D00000},
    kExt1080p, kExt1080p, kExt1080p,
    kExt1080i,
    kExt1080p, kExt1080p, kExt1080p, kExt1080p,
    {}, {}, {}, {},
};

// Sixteen entries fill four of the five filter registers. The order here has no effect, because
// the values go through a std::set, which sorts them before they are packed.
const uint8_t kDefaultHD[16] = {0xE7, 0xE6, 0xE5, 0xE4, 0xE3, 0xE2, 0xE1, 0xE0,
                                0xA7, 0xA6, 0xA5, 0xA4, 0xA3, 0xA2, 0xA1, 0xA0};
const uint8_t kDefaultSD[12] = {0xFF, 0xFD, 0xFB, 0xF9, 0xFE, 0xFC, 0xFA, 0xF8, 0xEF, 0xEE, 0xED, 0xEC};

// Takes the raw standard number, the same one that indexes the two tables above. The result only
// drives a control bit in each init method; the line numbers come from the rows.
bool IsProgressive(uint32_t s)
{
    return s == 1 || s == 4 || s == 6 || (s >= 8 && s <= 13);
}

bool IsSD(uint32_t s)
{
    return s == 2 || s == 3;
}

}  // namespace

// Every engine register write goes through here. The value is passed unshifted, with the mask
// naming the target bits and the shift their position, so fields sharing a register can be set one
// at a time.
bool CKDR7Card::AncFieldWrite(bool inserter, uint16_t index, uint32_t offset, uint32_t value, uint32_t mask,
                              uint32_t shift)
{
    if (index > 7)
        return false;  // the block tables hold eight engines of each kind
    // For example, inserter 2 with offset 1 gives 4608 + 128 + 1 = 4737.
    const uint32_t reg = (inserter ? kInserterBase : kExtractorBase) + 64u * index + offset;
    return WriteRegister(reg, value, mask, shift);
}

// Counterpart of AncFieldWrite with the same index limit. With a mask and shift the field comes
// back moved down to bit 0, which is why callers can compare a single flag with 1.
bool CKDR7Card::AncFieldRead(bool inserter, uint16_t index, uint32_t offset, uint32_t& value, uint32_t mask,
                             uint32_t shift)
{
    if (index > 7)
        return false;
    const uint32_t reg = (inserter ? kInserterBase : kExtractorBase) + 64u * index + offset;
    return ReadRegister(reg, value, mask, shift);
}

// Run before any register is touched, so an unsuitable device or output is refused without side
// effects. The limit of 7 matches the one in AncFieldWrite.
static bool OutputChecks(CKDR7Card& card, uint16_t output)
{
    const KDR7DeviceID id = card.GetDeviceID();
    return KDR7DeviceCanDoPlayback(id) && KDR7DeviceCanDoCustomAnc(id) && !card.IS_OUTPUT_SPIGOT_INVALID(output) &&
           output <= 7;
}

// Input-side twin of OutputChecks: it asks for capture instead of playback and tests the input
// spigot.
static bool InputChecks(CKDR7Card& card, uint16_t input)
{
    const KDR7DeviceID id = card.GetDeviceID();
    return KDR7DeviceCanDoCapture(id) && KDR7DeviceCanDoCustomAnc(id) && !card.IS_INPUT_SPIGOT_INVALID(input) &&
           input <= 7;
}

// Sets the layout that the other methods depend on: both fields sit at the very end of the frame,
// field 1 first. With 0x2000 bytes each, the offsets become 0x4000 and 0x2000. Call it before
// AncInsertInit and before the read and write parameter setters, since those take their sizes or
// addresses from these registers and do not follow a later change.
bool CKDR7Card::AncSetFrameBufferSize(uint32_t field1Bytes, uint32_t field2Bytes)
{
    if (!KDR7DeviceCanDoCustomAnc(GetDeviceID()))
        return false;
    if (!WriteRegister(kVRegAncField1Offset, field1Bytes + field2Bytes))
        return false;
    return WriteRegister(kVRegAncField2Offset, field2Bytes);
}

// Finds out whether the engine has the extended mode by setting bit 29 and reading it back: a bit
// that does not stick means no. The return value tells only whether the register access worked;
// the answer is in extended. The bit is not cleared afterwards, so the probe also leaves the mode
// switched on where it exists.
bool CKDR7Card::AncProbeExtended(uint16_t index, bool& extended)
{
    extended = false;
    if (!AncFieldWrite(true, index, kInsControl, 1, 1u << 29, 29))
        return false;
    uint32_t v = 0;
    if (!AncFieldRead(true, index, kInsControl, v, 1u << 29, 29))
        return false;
    extended = v == 1;
    return true;
}

// Fills in what the caller left open. A channel outside 0 to 7 becomes the engine's own index, and
// a standard outside 0 to 15 is replaced by the one the channel currently runs. On success the
// standard is at most 15, which the table lookups in both init methods rely on.
bool CKDR7Card::AncResolveStandard(uint16_t index, KDR7Channel& channel, KDR7Standard& standard)
{
    // The unsigned cast turns a negative value into a large one, so a single comparison catches
    // both ends of the range.
    if (uint32_t(channel) >= 8)
        channel = KDR7Channel(index);
    if (uint32_t(standard) > 15) {
        if (IS_CHANNEL_INVALID(channel))
            return false;
        KDR7Standard s = KDR7_STANDARD_INVALID;
        if (!GetStandard(s, channel) || uint32_t(s) > 15)
            return false;
        standard = s;
    }
    return true;
}

// Programs the raster values for a standard, then the byte counts of both fields. It leaves the
// vancY and vancC bits on and the hancY and hancC bits off, and does not touch the disable bit 28,
// so AncInsertSetEnable is still needed to start a stopped engine. A failure partway leaves the
// earlier writes in place.
bool CKDR7Card::AncInsertInit(uint16_t output, KDR7Channel channel, KDR7Standard standard)
{
    if (!OutputChecks(*this, output) || !AncResolveStandard(output, channel, standard))
        return false;
    bool ext = false;
    if (!AncProbeExtended(output, ext))
        return false;
    const InsertRow& r = kInsertRows[standard];
    const uint32_t s = uint32_t(standard);
    struct W {
        uint32_t off, value, mask, shift;
    };
    // The order matters for kInsPixelDelay. The last entry writes that whole register, with 8 in
    // extended mode for the filled rows, and the earlier clear of its low ten bits would wipe that
    // value if it came afterwards.
    const W writes[] = {
        {kInsActiveStart, r.A, 0x7FF, 0},
        {kInsActiveStart, r.B, 0x7FF0000, 16},
        {kInsPixelsPerLine, r.C, 0x7FF, 0},
        {kInsPixelsPerLine, r.D, 0xFFF0000, 16},
        {kInsLinesPerFrame, r.E, 0x7FF, 0},
        {kInsFieldIDLines, ext ? r.H : r.F, 0x7FF0000, 16},
        {kInsFieldIDLines, ext ? r.I : r.G, 0x7FF, 0},
        {kInsControl, IsProgressive(s) ? 1u : 0u, 1u << 24, 24},
        {kInsControl, IsSD(s) ? 1u : 0u, 1u << 31, 31},
        {kInsControl, 0, 1u << 8, 8},
        {kInsControl, 0, 1u << 0, 0},
        {kInsControl, 1, 1u << 12, 12},
        {kInsControl, 1, 1u << 4, 4},
        {kInsPixelDelay, 0, 0x3FF, 0},
        {kInsPixelDelay, 0, 0x7FF0000, 16},
        {11, 0, 0xFFFFFFFF, 0},
        {12, 0, 0xFFFFFFFF, 0},
        {13, 0, 0xFFFFFFFF, 0},
        {kInsPixelDelay, ext ? r.J : 0, 0xFFFFFFFF, 0},
    };
    for (const W& w : writes)
        if (!AncFieldWrite(true, output, w.off, w.value, w.mask, w.shift))
            return false;
    uint32_t o1 = 0, o2 = 0;
    if (!ReadRegister(kVRegAncField1Offset, o1) || !ReadRegister(kVRegAncField2Offset, o2))
        return false;
    // The first offset covers both fields, so the difference is the size of field 1: 0x4000 -
    // 0x2000 = 0x2000.
    const uint32_t f1 = o1 - o2, f2 = o2;
    // Each 32-bit count is split over two registers, with field 1 in their low halves and field 2
    // in their high halves. A field 1 count of 0x12000 puts 0x2000 in kInsFieldBytes and 1 in
    // kInsFieldBytesHigh.
    return AncFieldWrite(true, output, kInsFieldBytes, f1 & 0xFFFF, 0xFFFF, 0) &&
           AncFieldWrite(true, output, kInsFieldBytesHigh, f1 >> 16, 0xFFFF, 0) &&
           AncFieldWrite(true, output, kInsFieldBytes, f2 & 0xFFFF, 0xFFFF0000, 16) &&
           AncFieldWrite(true, output, kInsFieldBytesHigh, f2 >> 16, 0xFFFF0000, 16);
}

// Selects which of the four components are inserted. Without extended mode the two hanc arguments
// are not applied and the call still returns true.
bool CKDR7Card::AncInsertSetComponents(uint16_t output, bool vancY, bool vancC, bool hancY, bool hancC)
{
    if (!AncFieldWrite(true, output, kInsControl, vancY, 1u << 4, 4) ||
        !AncFieldWrite(true, output, kInsControl, vancC, 1u << 12, 12))
        return false;
    bool ext = false;
    if (!AncProbeExtended(output, ext))
        return false;
    if (!ext)
        return true;
    return AncFieldWrite(true, output, kInsControl, hancY, 1u << 0, 0) &&
           AncFieldWrite(true, output, kInsControl, hancC, 1u << 8, 8);
}

// Bit 28 is a disable bit, so enabling writes 0 to it. Disabling also clears the four component
// bits, and enabling does not restore them: after a disable, call AncInsertSetComponents or
// AncInsertInit again.
bool CKDR7Card::AncInsertSetEnable(uint16_t output, bool enable)
{
    if (!OutputChecks(*this, output))
        return false;
    if (!enable)
        for (uint32_t bit : {8u, 0u, 12u, 4u})
            if (!AncFieldWrite(true, output, kInsControl, 0, 1u << bit, bit))
                return false;
    // These three registers are cleared on enable as well as on disable, as AncInsertInit does
    // too.
    for (uint32_t r : {11u, 12u, 13u})
        if (!AncFieldWrite(true, output, r, 0))
            return false;
    // Written last, so on a disable the components are already off when the engine stops.
    return AncFieldWrite(true, output, kInsControl, enable ? 0 : 1, 1u << 28, 28);
}

// Reports the inverse of bit 28. enabled is also false when the call fails, so only the return
// value tells a stopped engine from a failed query.
bool CKDR7Card::AncInsertIsEnabled(uint16_t output, bool& enabled)
{
    enabled = false;
    const KDR7DeviceID id = GetDeviceID();
    if (!KDR7DeviceCanDoPlayback(id) || !KDR7DeviceCanDoCustomAnc(id) || output >= KDR7DeviceGetNumVideoOutputs(id))
        return false;
    uint32_t v = 0;
    if (!AncFieldRead(true, output, kInsControl, v))
        return false;
    enabled = !(v & (1u << 28));
    return true;
}

// Computes the address just past the end of the given frame, from which callers subtract the
// offsets. An explicit 8, 16 or 32 MB size is used as given; any other value means the channel's
// current size, which must be one of the same three.
bool CKDR7Card::AncRegionAddresses(bool inserter, uint16_t index, uint32_t frame, KDR7Channel channel,
                                   KDR7Framesize frameSize, uint64_t& frameEnd)
{
    if (uint32_t(channel) >= 8)
        channel = KDR7Channel(index);
    uint64_t bytes = 0;
    if (frameSize == KDR7_FRAMESIZE_8MB || frameSize == KDR7_FRAMESIZE_16MB || frameSize == KDR7_FRAMESIZE_32MB) {
        if (!inserter && IS_CHANNEL_INVALID(channel))
            return false;
        bytes = KDR7FramesizeToByteCount(frameSize);
    } else {
        KDR7Framesize code = KDR7_FRAMESIZE_INVALID;
        if (IS_CHANNEL_INVALID(channel) || !GetFrameBufferSize(channel, code))
            return false;
        if (code != KDR7_FRAMESIZE_8MB && code != KDR7_FRAMESIZE_16MB && code != KDR7_FRAMESIZE_32MB)
            return false;
        bytes = KDR7FramesizeToByteCount(code);
    }
    // Widening before the addition keeps the largest frame number from wrapping to 0. Frame 1 with
    // 8 MB frames ends at 2 * 8 MB = 16 MB.
    uint64_t end = (uint64_t(frame) + 1) * bytes;
    bool quad = false, quadQuad = false;
    GetQuadFrameEnable(quad, channel);
    GetQuadQuadFrameEnable(quadQuad, channel);
    // A quad frame takes four times the memory, so the frame number counts quad frames: the 16 MB
    // above becomes 64 MB. With quad-quad also set, the factor is 16.
    if (quad)
        end *= 4;
    if (quadQuad)
        end *= 4;
    frameEnd = end;
    return true;
}

static bool Fits32(uint64_t v)
{
    return v <= 0xFFFFFFFFull;
}

// Points the inserter at the field 1 data of a frame and sets how many bytes to read. With a frame
// end of 0x1000000 and an offset of 0x4000, reading starts at 0xFFC000. The comparison of end with
// the offset comes before the subtraction, which would otherwise wrap.
bool CKDR7Card::AncInsertSetReadParams(uint16_t output, uint32_t frame, uint32_t field1Bytes, KDR7Channel channel,
                                       KDR7Framesize frameSize)
{
    if (!OutputChecks(*this, output))
        return false;
    uint64_t end = 0;
    uint32_t o1 = 0;
    if (!AncRegionAddresses(true, output, frame, channel, frameSize, end) || !ReadRegister(kVRegAncField1Offset, o1) ||
        end < o1 || !Fits32(end - o1))
        return false;  // the engine's address register holds 32 bits
    return AncFieldWrite(true, output, kInsF1Start, static_cast<uint32_t>(end - o1)) &&
           AncFieldWrite(true, output, kInsFieldBytes, field1Bytes & 0xFFFF, 0xFFFF, 0) &&
           AncFieldWrite(true, output, kInsFieldBytesHigh, field1Bytes >> 16, 0xFFFF, 0);
}

// Same scheme for field 2, using the smaller offset: 0x1000000 - 0x2000 = 0xFFE000. The count goes
// into the high halves of the two shared registers, so the masks keep the field 1 count intact.
bool CKDR7Card::AncInsertSetField2ReadParams(uint16_t output, uint32_t frame, uint32_t field2Bytes,
                                             KDR7Channel channel, KDR7Framesize frameSize)
{
    if (!OutputChecks(*this, output))
        return false;
    uint64_t end = 0;
    uint32_t o2 = 0;
    if (!AncRegionAddresses(true, output, frame, channel, frameSize, end) || !ReadRegister(kVRegAncField2Offset, o2) ||
        end < o2 || !Fits32(end - o2))
        return false;
    return AncFieldWrite(true, output, kInsF2Start, static_cast<uint32_t>(end - o2)) &&
           AncFieldWrite(true, output, kInsFieldBytes, field2Bytes & 0xFFFF, 0xFFFF0000, 16) &&
           AncFieldWrite(true, output, kInsFieldBytesHigh, field2Bytes >> 16, 0xFFFF0000, 16);
}

// Depends on the device's IP support alone and does not run OutputChecks. The output number is
// still limited to 0 to 7 by AncFieldWrite.
bool CKDR7Card::AncInsertSetIPParams(uint16_t output, uint16_t ipChannel, uint32_t payloadID, uint32_t ssrc)
{
    if (!KDR7DeviceCanDoIP(GetDeviceID()))
        return false;
    return AncFieldWrite(true, output, kInsIPChannel, ipChannel) &&
           AncFieldWrite(true, output, kInsRTPPayloadID, payloadID) && AncFieldWrite(true, output, kInsRTPSSRC, ssrc);
}

// Returns the addresses as last programmed, widened from 32 bits. Both stay 0 on failure, and they
// are assigned only after both reads succeed.
bool CKDR7Card::AncInsertGetReadInfo(uint16_t output, uint64_t& field1Start, uint64_t& field2Start)
{
    field1Start = field2Start = 0;
    if (!OutputChecks(*this, output))
        return false;
    uint32_t a = 0, b = 0;
    if (!AncFieldRead(true, output, kInsF1Start, a) || !AncFieldRead(true, output, kInsF2Start, b))
        return false;
    field1Start = a;
    field2Start = b;
    return true;
}

// Programs the raster values, the DID filter and the control bits for a standard. Unlike
// AncInsertInit it turns all four components on. It also zeroes the four buffer addresses, so the
// write parameter setters must be called after it, not before. The disable bit 28 is left as it
// was.
bool CKDR7Card::AncExtractInit(uint16_t input, KDR7Channel channel, KDR7Standard standard)
{
    if (!InputChecks(*this, input) || !AncResolveStandard(input, channel, standard))
        return false;
    bool ext = false;
    if (!AncProbeExtended(input, ext))
        return false;
    const uint32_t s = uint32_t(standard);
    const ExtractRow& r = kExtractRows[s];
    struct W {
        uint32_t off, value, mask, shift;
    };
    const W first[] = {
        {kExtControl, (s <= 13 && IsProgressive(s)) ? 1u : 0u, 1u << 16, 16},
        {kExtVBlankLines, r.a, 0x7FF, 0},
        {kExtCutoffLines, ext ? r.h : r.b, 0x7FF, 0},
        {kExtVBlankLines, r.c, 0x7FF0000, 16},
        {kExtCutoffLines, ext ? r.i : r.d, 0x7FF0000, 16},
        {kExtLinesPerFrame, r.e, 0x7FF, 0},
        {kExtFieldIDLines, r.f, 0x7FF0000, 16},
        {kExtFieldIDLines, r.g, 0x7FF, 0},
        {kExtAnalogStartLine, r.j, 0x7FF, 0},
        {kExtAnalogStartLine, r.k, 0x7FF0000, 16},
        {18, r.l, 0xFFFFFFFF, 0},
        {19, r.m, 0xFFFFFFFF, 0},
        {20, r.n, 0xFFFFFFFF, 0},
        {21, r.o, 0xFFFFFFFF, 0},
    };
    for (const W& w : first)
        if (!AncFieldWrite(false, input, w.off, w.value, w.mask, w.shift))
            return false;
    // This replaces any filter set earlier, so a caller's own DID list has to be applied after the
    // init.
    if (!AncExtractSetFilterDIDs(input, AncExtractGetDefaultDIDs(true)))
        return false;
    const W second[] = {
        {kExtAnalogActLineLen, r.p, 0xFFFFFFFF, 0},
        {kExtControl, IsSD(s) ? 1u : 0u, 1u << 30, 30},
        {kExtControl, 1, 1u << 8, 8},
        {kExtControl, 1, 1u << 0, 0},
        {kExtControl, 1, 1u << 12, 12},
        {kExtControl, 1, 1u << 4, 4},
        {kExtControl, 1, 0x3000000, 24},
        {kExtF1Start, 0, 0xFFFFFFFF, 0},
        {kExtF1End, 0, 0xFFFFFFFF, 0},
        {kExtF2Start, 0, 0xFFFFFFFF, 0},
        {kExtF2End, 0, 0xFFFFFFFF, 0},
    };
    for (const W& w : second)
        if (!AncFieldWrite(false, input, w.off, w.value, w.mask, w.shift))
            return false;
    return true;
}

// Uses the same bit positions as the inserter: 4 and 12 for vancY and vancC, 0 and 8 for hancY and
// hancC. There is no extended probe here, so all four are written.
bool CKDR7Card::AncExtractSetComponents(uint16_t input, bool vancY, bool vancC, bool hancY, bool hancC)
{
    return AncFieldWrite(false, input, kExtControl, vancY, 1u << 4, 4) &&
           AncFieldWrite(false, input, kExtControl, vancC, 1u << 12, 12) &&
           AncFieldWrite(false, input, kExtControl, hancY, 1u << 0, 0) &&
           AncFieldWrite(false, input, kExtControl, hancC, 1u << 8, 8);
}

// As on the inserter side, bit 28 means disabled, and disabling clears the component bits without
// a later enable bringing them back.
bool CKDR7Card::AncExtractSetEnable(uint16_t input, bool enable)
{
    if (!InputChecks(*this, input))
        return false;
    if (!enable)
        for (uint32_t bit : {8u, 0u, 12u, 4u})
            if (!AncFieldWrite(false, input, kExtControl, 0, 1u << bit, bit))
                return false;
    return AncFieldWrite(false, input, kExtControl, enable ? 0 : 1, 1u << 28, 28);
}

bool CKDR7Card::AncExtractIsEnabled(uint16_t input, bool& enabled)
{
    enabled = false;
    if (!InputChecks(*this, input))
        return false;
    uint32_t v = 0;
    if (!AncFieldRead(false, input, kExtControl, v))
        return false;
    enabled = !(v & (1u << 28));
    return true;
}

// Sets the first and last byte that field 1 may occupy. The end address is inclusive: with a frame
// end of 0x1000000 and offsets of 0x4000 and 0x2000, the range is 0xFFC000 to 0xFFDFFF, and field
// 2 follows directly.
bool CKDR7Card::AncExtractSetWriteParams(uint16_t input, uint32_t frame, KDR7Channel channel, KDR7Framesize frameSize)
{
    if (!InputChecks(*this, input))
        return false;
    uint64_t end = 0;
    uint32_t o1 = 0, o2 = 0;
    // The 1 is added to the second offset in 64 bits, so even an offset of 0xFFFFFFFF cannot wrap
    // to 0 and slip past the comparison.
    if (!AncRegionAddresses(false, input, frame, channel, frameSize, end) || !ReadRegister(kVRegAncField1Offset, o1) ||
        !ReadRegister(kVRegAncField2Offset, o2) || end < o1 || end < uint64_t(o2) + 1 || !Fits32(end - o1))
        return false;  // an address before the memory's start or beyond 32 bits would wrap: refused
    return AncFieldWrite(false, input, kExtF1Start, static_cast<uint32_t>(end - o1)) &&
           AncFieldWrite(false, input, kExtF1End, static_cast<uint32_t>(end - o2 - 1));
}

// Field 2 runs up to the last byte of the frame, in the same example from 0xFFE000 to 0xFFFFFF.
bool CKDR7Card::AncExtractSetField2WriteParams(uint16_t input, uint32_t frame, KDR7Channel channel,
                                               KDR7Framesize frameSize)
{
    if (!InputChecks(*this, input))
        return false;
    uint64_t end = 0;
    uint32_t o2 = 0;
    // The range check is on end - 1 because that is the address written: a frame ending exactly at
    // 0x100000000 still has a last byte of 0xFFFFFFFF.
    if (!AncRegionAddresses(false, input, frame, channel, frameSize, end) || !ReadRegister(kVRegAncField2Offset, o2) ||
        end < o2 || !Fits32(end - 1))
        return false;  // as for field 1: a wrapped address is refused
    return AncFieldWrite(false, input, kExtF2Start, static_cast<uint32_t>(end - o2)) &&
           AncFieldWrite(false, input, kExtF2End, static_cast<uint32_t>(end - 1));
}

// Reads back what the two write parameter setters programmed, so both end values are inclusive.
// After AncExtractInit all four are 0 until those setters run.
bool CKDR7Card::AncExtractGetWriteInfo(uint16_t input, uint64_t& f1Start, uint64_t& f1End, uint64_t& f2Start,
                                       uint64_t& f2End)
{
    f1Start = f1End = f2Start = f2End = 0;
    if (!InputChecks(*this, input))
        return false;
    uint32_t a = 0, b = 0, c = 0, d = 0;
    if (!AncFieldRead(false, input, kExtF1Start, a) || !AncFieldRead(false, input, kExtF1End, b) ||
        !AncFieldRead(false, input, kExtF2Start, c) || !AncFieldRead(false, input, kExtF2End, d))
        return false;
    f1Start = a;
    f1End = b;
    f2Start = c;
    f2End = d;
    return true;
}

// Unpacks the five filter registers, four DIDs in each. A zero byte counts as an empty slot, so
// 0x00006261 yields just 0x61 and 0x62. After a failed read the loop goes on, and the set then
// holds what the other registers gave while the result is false.
bool CKDR7Card::AncExtractGetFilterDIDs(uint16_t input, std::set<uint8_t>& dids)
{
    dids.clear();
    if (!InputChecks(*this, input))
        return false;
    bool ok = true;
    for (uint32_t r = 0; r < 5; ++r) {
        uint32_t v = 0;
        if (!AncFieldRead(false, input, kExtIgnoreDID1 + r, v)) {
            ok = false;  // a filter that cannot be read is reported as a failure
            continue;
        }
        for (uint32_t b = 0; b < 4; ++b)
            if (uint8_t d = static_cast<uint8_t>(v >> (8 * b)))
                dids.insert(d);
    }
    return ok;
}

// Replaces the whole filter. All five registers are written, and slots without a DID become 0, so
// an empty set clears the filter. Entries beyond the twentieth are not written.
bool CKDR7Card::AncExtractSetFilterDIDs(uint16_t input, const std::set<uint8_t>& dids)
{
    if (!InputChecks(*this, input))
        return false;
    auto it = dids.begin();
    uint32_t used = 0;
    bool ok = true;
    for (uint32_t r = 0; r < 5; ++r) {
        uint32_t word = 0;
        for (uint32_t b = 0; b < 4; ++b)
            if (it != dids.end() && used < AncExtractGetMaxNumFilterDIDs()) {
                // The set is walked in ascending order and packed from the lowest byte up: 0x61,
                // 0x62, 0x80, 0x81 and 0x90 become 0x81806261 in the first register and 0x90 in
                // the second.
                word |= uint32_t(*it++) << (8 * b);
                ++used;
            }
        if (!AncFieldWrite(false, input, kExtIgnoreDID1 + r, word))
            ok = false;  // a filter that did not land is reported
    }
    return ok;
}

// The low 24 bits hold the byte count and bit 28 marks an overrun: 0x400 gives 1024 bytes, while
// 0x10000400 gives false with bytes at 0. A false result can thus mean an overrun as well as a
// failed read; AncExtractGetBufferOverrun tells them apart.
bool CKDR7Card::AncExtractGetField1Size(uint16_t input, uint32_t& bytes)
{
    bytes = 0;
    if (!InputChecks(*this, input))
        return false;
    uint32_t v = 0;
    if (!AncFieldRead(false, input, kExtF1Usage, v) || (v & (1u << 28)))
        return false;
    bytes = v & 0xFFFFFF;
    return true;
}

// Works like AncExtractGetField1Size, on the usage register of field 2.
bool CKDR7Card::AncExtractGetField2Size(uint16_t input, uint32_t& bytes)
{
    bytes = 0;
    if (!InputChecks(*this, input))
        return false;
    uint32_t v = 0;
    if (!AncFieldRead(false, input, kExtF2Usage, v) || (v & (1u << 28)))
        return false;
    bytes = v & 0xFFFFFF;
    return true;
}

// Reads the overrun flag at bit 28, which sits in the same place in all three registers.
// whichField picks the register: 0 for the total, 1 or 2 for a single field, and larger values are
// refused.
bool CKDR7Card::AncExtractGetBufferOverrun(uint16_t input, bool& overrun, uint16_t whichField)
{
    overrun = false;
    const KDR7DeviceID id = GetDeviceID();
    if (!KDR7DeviceCanDoCapture(id) || !KDR7DeviceCanDoCustomAnc(id) || whichField > 2 ||
        IS_INPUT_SPIGOT_INVALID(input))
        return false;
    const uint32_t reg = whichField == 0 ? kExtMemoryTotal : whichField == 1 ? kExtF1Usage : kExtF2Usage;
    uint32_t v = 0;
    if (!AncFieldRead(false, input, reg, v, 1u << 28, 28))
        return false;
    overrun = v != 0;
    return true;
}

uint16_t CKDR7Card::AncExtractGetMaxNumFilterDIDs()
{
    // Five registers of four bytes each. The loops in AncExtractGetFilterDIDs and
    // AncExtractSetFilterDIDs assume the same layout, so this number cannot be raised alone.
    return 20;
}

// Builds a new set on each call, so a caller can add or remove entries before passing it to
// AncExtractSetFilterDIDs without changing the defaults.
std::set<uint8_t> CKDR7Card::AncExtractGetDefaultDIDs(bool hd)
{
    return hd ? std::set<uint8_t>(std::begin(kDefaultHD), std::end(kDefaultHD))
              : std::set<uint8_t>(std::begin(kDefaultSD), std::end(kDefaultSD));
}
