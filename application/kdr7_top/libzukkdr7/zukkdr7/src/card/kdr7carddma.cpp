// DMA entry points: frame transfers between host buffers and card memory,
// page locks of host buffers, where a frame or an anc region lies in card
// memory, and clearing anc regions.
//
// Card offsets are computed in 64 bits. The driver takes 32-bit offsets, so a
// transfer whose end lies beyond what it can address is refused, as is any
// frame beyond the card's frame buffers; nothing ever wraps onto frame 0.
#include <cinttypes>
#include <cstdio>
#include <map>
#include <vector>

#include "kdr7card.h"
#include "kdr7enumstrings.h"
#include "kdr7sdkutils.h"
#include "system/zukdebug.h"

namespace {
const uint32_t kRegCh1ControlNum = 1;
// Bits 20 and 21 of channel 1's control register hold a size code that indexes frameSizes; code 2,
// for example, means 8 MiB.
const uint32_t kFrameSizeMask = 0x300000;
const uint32_t kVRegAncField1Offset = 10392;
const uint32_t kVRegAncField2Offset = 10393;
const uint32_t kVRegMonAncField1Offset = 10389;
const uint32_t kVRegMonAncField2Offset = 10390;
const uint64_t kMiB = 1024 * 1024;
const uint64_t frameSizes[4] = {2, 4, 8, 16};
// Distance in bytes between successive lookup tables, 256 KiB, as used by DMAWriteLUTTable.
const uint64_t kLUTStride = 0x40000;

// Buffer-lock flags.
const uint32_t kLockBuffer = 0x01;
// These flags are combined into one lock message. A mapped RDMA lock is 0x01 | 0x04 | 0x80 = 0x85,
// while unlocking everything is sent as 0x02 alone, with no buffer.
const uint32_t kUnlockAll = 0x02;
const uint32_t kLockMap = 0x04;
const uint32_t kUnlockBuffer = 0x08;
const uint32_t kAutoLock = 0x10;
const uint32_t kAutoLockStop = 0x20;
const uint32_t kMaxSizeValid = 0x40;
const uint32_t kLockRDMA = 0x80;

const KDR7DMAEngine kEngine = KDR7_DMA_FIRST_AVAILABLE;
}  // namespace

// ---------------------------------------------------------------- frame-numbered transfers

// A frame past the card's frame buffers is refused before the driver is asked:
// the transfer would reach memory that holds no frame.
bool CKDR7Card::DMARead(uint32_t frame, uint32_t* buffer, uint32_t offset, uint32_t bytes)
{
    if (frame >= GetNumFrameBuffers())
        return false;
    // The frame number is passed on with an offset inside that frame, whereas the overloads with a
    // channel fold the frame into an absolute offset and pass frame 0. The third argument from the
    // left of the frame, true here, selects reading from the card.
    return DmaTransfer(kEngine, true, frame, buffer, offset, bytes, true);
}

bool CKDR7Card::DMAWrite(uint32_t frame, const uint32_t* buffer, uint32_t offset, uint32_t bytes)
{
    if (frame >= GetNumFrameBuffers())
        return false;
    // The const is cast away because one transfer function serves both directions; with the read
    // flag false the host buffer is the source.
    return DmaTransfer(kEngine, false, frame, const_cast<uint32_t*>(buffer), offset, bytes, true);
}

bool CKDR7Card::DMAReadFrame(uint32_t frame, uint32_t* buffer, uint32_t bytes)
{
    return DMARead(frame, buffer, 0, bytes);
}

bool CKDR7Card::DMAWriteFrame(uint32_t frame, const uint32_t* buffer, uint32_t bytes)
{
    return DMAWrite(frame, buffer, 0, bytes);
}

bool CKDR7Card::DMAReadSegments(uint32_t frame, uint32_t* buffer, uint32_t offset, uint32_t bytes,
                                uint32_t numSegments, uint32_t hostPitch, uint32_t cardPitch)
{
    if (frame >= GetNumFrameBuffers())
        return false;
    // Moves numSegments pieces of bytes each, with separate pitches for host and card, so that a
    // rectangle can be cut out of a frame without a transfer for every line.
    return DmaTransfer(kEngine, true, frame, buffer, offset, bytes, numSegments, hostPitch, cardPitch, true);
}

bool CKDR7Card::DMAWriteSegments(uint32_t frame, const uint32_t* buffer, uint32_t offset, uint32_t bytes,
                                 uint32_t numSegments, uint32_t hostPitch, uint32_t cardPitch)
{
    if (frame >= GetNumFrameBuffers())
        return false;
    return DmaTransfer(kEngine, false, frame, const_cast<uint32_t*>(buffer), offset, bytes, numSegments, hostPitch,
                       cardPitch, true);
}

bool CKDR7Card::DmaP2PTargetFrame(KDR7Channel channel, uint32_t frame, uint32_t frameOffset,
                                  VIREROROVERUZ_P2P_STRUCT* p2p)
{
    // Prepares the card as a peer-to-peer target: size, segment count and pitches are all zero,
    // and the details travel in the p2p structure.
    return DmaTransfer(KDR7_DMA1, channel, true, frame, frameOffset, 0, 0, 0, 0, p2p);
}

bool CKDR7Card::DmaP2PTransferFrame(KDR7DMAEngine engine, uint32_t frame, uint32_t frameOffset,
                                    uint32_t transferSize, uint32_t numSegments, uint32_t segmentTargetPitch,
                                    uint32_t segmentCardPitch, VIREROROVERUZ_P2P_STRUCT* p2p)
{
    return DmaTransfer(engine, KDR7_CHANNEL1, false, frame, frameOffset, transferSize, numSegments,
                       segmentTargetPitch, segmentCardPitch, p2p);
}

// ---------------------------------------------------------------- channel transfers

bool CKDR7Card::GetChannelFrameBytes(KDR7Channel channel, uint64_t& bytes)
{
    bytes = 0;
    KDR7Framesize code = KDR7_FRAMESIZE_INVALID;
    if (!GetFrameBufferSize(channel, code))
        return false;  // an unknown size never turns into offset 0
    bytes = KDR7FramesizeToByteCount(code);
    if (bytes == 0)
        return false;
    bool quad = false, quadQuad = false;
    // The results of the two queries are not checked; a flag starts out false, so a device that
    // does not answer counts as having ordinary frames.
    GetQuadFrameEnable(quad, channel);
    GetQuadQuadFrameEnable(quadQuad, channel);
    // The factors multiply: an 8 MiB frame becomes 32 MiB with one of the modes on and 128 MiB
    // with both.
    if (quad)
        bytes *= 4;
    if (quadQuad)
        bytes *= 4;
    return true;
}

namespace {
// Card memory of the frame buffers, in bytes.
uint64_t CardFrameMemory(CKDR7Card& card)
{
    // Widened before the multiplication, as the product in 32 bits would wrap on a card with 4 GiB
    // or more of frame memory.
    return static_cast<uint64_t>(card.GetNumFrameBuffers()) * card.GetFrameBufferSize();
}

// The 32-bit driver offset of a channel frame, or false when it cannot be
// expressed or lies beyond the card's frame buffers.
bool ChannelOffset(CKDR7Card& card, uint32_t frame, uint32_t bytes, KDR7Channel channel, uint64_t base,
                   uint32_t& offset)
{
    uint64_t frameBytes = 0;
    if (!card.GetChannelFrameBytes(channel, frameBytes))
        return false;
    // Widening frame first keeps the product exact. Frame 600 of 8 MiB starts at 4800 MiB and is
    // refused below; in 32 bits it would have wrapped to 704 MiB, inside another frame.
    const uint64_t start = static_cast<uint64_t>(frame) * frameBytes + base;
    const uint64_t end = start + bytes;
    // The end is checked, not just the start, so a transfer that begins in the last frame and runs
    // past it is refused. Ending exactly at the end of frame memory is allowed.
    if (end > CardFrameMemory(card) || end > 0xFFFFFFFFull)
        return false;
    offset = static_cast<uint32_t>(start);
    return true;
}
}  // namespace

bool CKDR7Card::DMAReadFrame(uint32_t frame, uint32_t* buffer, uint32_t bytes, KDR7Channel channel)
{
    uint32_t offset = 0;
    if (!ChannelOffset(*this, frame, bytes, channel, 0, offset))
        return false;
    // Frame 0 is passed because offset already counts from the start of card memory; giving the
    // frame number again would count it twice.
    return DmaTransfer(kEngine, true, 0, buffer, offset, bytes, true);
}

bool CKDR7Card::DMAWriteFrame(uint32_t frame, const uint32_t* buffer, uint32_t bytes, KDR7Channel channel)
{
    uint32_t offset = 0;
    if (!ChannelOffset(*this, frame, bytes, channel, 0, offset))
        return false;
    return DmaTransfer(kEngine, false, 0, const_cast<uint32_t*>(buffer), offset, bytes, true);
}

bool CKDR7Card::DMAWriteLUTTable(uint32_t frame, const uint32_t* lut, uint32_t lutIndex, uint32_t bytes)
{
    if (!lut)
        return false;
    uint32_t offset = 0;
    // The table index becomes a base inside the frame, so table 2 starts 0x80000 bytes in. Channel
    // 1's frame size sets where the frame begins.
    if (!ChannelOffset(*this, frame, bytes, KDR7_CHANNEL1, static_cast<uint64_t>(lutIndex) * kLUTStride, offset))
        return false;
    return DmaTransfer(kEngine, false, 0, const_cast<uint32_t*>(lut), offset, bytes, true);
}

// ---------------------------------------------------------------- buffer locks

namespace {
bool SendLock(CKDR7Card& card, KDR7BufferLock& message)
{
    // The cast relies on the message starting with its KDR7_HEADER, which is the form in which
    // messages are handed to the driver.
    return card.KDR7Message(reinterpret_cast<KDR7_HEADER*>(&message));
}
}  // namespace

bool CKDR7Card::DMABufferLock(const KDR7Buffer& buffer, bool map, bool rdma)
{
    // An empty buffer is refused here, before a message is built, and so is any request on a card
    // that is not open.
    if (!IsOpen() || buffer.IsNULL() || buffer.GetByteCount() == 0)
        return false;
    KDR7BufferLock message(buffer, kLockBuffer | (map ? kLockMap : 0) | (rdma ? kLockRDMA : 0));
    return SendLock(*this, message);
}

bool CKDR7Card::DMABufferLock(const uint32_t* address, uint32_t bytes, bool map, bool rdma)
{
    // Wraps the raw pointer for the length of this call so that both overloads share the same
    // checks. A null address or zero length is refused there.
    KDR7Buffer borrowed(address, bytes);
    return DMABufferLock(borrowed, map, rdma);
}

bool CKDR7Card::DMABufferUnlock(const KDR7Buffer& buffer)
{
    if (!IsOpen() || buffer.IsNULL() || buffer.GetByteCount() == 0)
        return false;
    KDR7BufferLock message(buffer, kUnlockBuffer);
    return SendLock(*this, message);
}

bool CKDR7Card::DMABufferUnlock(const uint32_t* address, uint32_t bytes)
{
    KDR7Buffer borrowed(address, bytes);
    return DMABufferUnlock(borrowed);
}

bool CKDR7Card::DMABufferUnlockAll()
{
    if (!IsOpen())
        return false;
    KDR7BufferLock message(NULL_POINTER, kUnlockAll);
    return SendLock(*this, message);
}

bool CKDR7Card::DMABufferAutoLock(bool enable, bool map, uint64_t maxLockSize)
{
    if (!IsOpen())
        return false;
    // Starting with mapping gives 0x10 | 0x40 | 0x04 = 0x54, and stopping gives 0x20 | 0x40 =
    // 0x60. The size is marked as valid in both cases, so stopping also sends a limit of 0.
    const uint32_t flags =
        enable ? (kAutoLock | kMaxSizeValid | (map ? kLockMap : 0)) : (kAutoLockStop | kMaxSizeValid);
    KDR7BufferLock message(static_cast<unsigned long>(enable ? maxLockSize : 0), flags);
    return SendLock(*this, message);
}

// ---------------------------------------------------------------- frame geometry

bool CKDR7Card::GetDeviceFrameInfo(uint16_t frame, KDR7Channel channel, uint64_t& address, uint64_t& length)
{
    uint32_t frameSize = 0;
    bool multiFormat = false, quad = false, quadQuad = false, squares = false, tsi = false;
    // For callers that want only address and length; the size and mode details are collected in
    // locals and dropped.
    return GetDeviceFrameInfo(frame, channel, frameSize, multiFormat, quad, quadQuad, squares, tsi, address, length);
}

bool CKDR7Card::GetDeviceFrameInfo(uint16_t frame, KDR7Channel channel, uint32_t& frameSize, bool& multiFormat,
                                   bool& quad, bool& quadQuad, bool& squares, bool& tsi, uint64_t& address,
                                   uint64_t& length)
{
    address = length = 0;
    frameSize = 0;
    multiFormat = quad = quadQuad = squares = tsi = false;
    const KDR7DeviceID id = GetDeviceID();
    const bool multiRaster = IsMultiRasterWidgetChannel(channel);
    // Where channels cannot have formats of their own, or the card is in single-format mode,
    // channel 1's settings govern all of them, so the modes below are read from channel 1. A
    // multi-raster widget channel keeps its own number in single-format mode, and so does any
    // channel if the mode cannot be read.
    if (!KDR7DeviceCanDoMultiFormat(id)) {
        channel = KDR7_CHANNEL1;
    } else if (GetMultiFormatMode(multiFormat) && !multiFormat && !multiRaster) {
        channel = KDR7_CHANNEL1;
    }
    uint32_t code = 0;
    // A failed read falls back to 2 MiB, the same size that code 0 gives.
    const uint64_t size = ReadRegister(kRegCh1ControlNum, code, kFrameSizeMask, 20) ? frameSizes[code & 3] * kMiB
                                                                                     : 2 * kMiB;
    // This is the base size before any quad factor; length below is what one frame of the channel
    // really occupies.
    frameSize = static_cast<uint32_t>(size);
    if (KDR7DeviceCanReportFrameSize(id)) {
        if (GetQuadFrameEnable(quad, channel) && quad) {
            // Quad alone covers four base frames and quad with quad-quad covers sixteen. With 8
            // MiB base frames that is 32 MiB and 128 MiB.
            length = (GetQuadQuadFrameEnable(quadQuad, channel) && quadQuad) ? size * 16 : size * 4;
            Get4kSquaresEnable(squares, channel);
            GetTsiFrameEnable(tsi, channel);
        } else if (GetQuadQuadFrameEnable(quadQuad, channel) && quadQuad) {
            length = size * 16;
            Get4kSquaresEnable(squares, channel);
            GetTsiFrameEnable(tsi, channel);
        } else {
            length = size;
        }
    } else if (KDR7DeviceSoftwareCanChangeFrameBufferSize(id)) {
        uint32_t bySoftware = 0;
        ReadRegister(kRegCh1ControlNum, bySoftware, 1u << 29, 29);
        GetQuadFrameEnable(quad, channel);
        // Bit 29 says whether the size code was set by software. If it is clear, or the channel is
        // in quad mode, length stays 0 and the calculation below takes over.
        if (quad)
            Get4kSquaresEnable(squares, channel);
        else if (bySoftware)
            length = size;
    }
    // Zero means that no register gave a usable size. The size then follows from channel 1's
    // geometry and pixel format, which also serves devices that take neither branch above.
    if (length == 0) {
        KDR7FrameGeometry geometry = KDR7_FG_INVALID;
        KDR7FrameBufferFormat format = KDR7_FBF_INVALID;
        GetFrameGeometry(geometry, KDR7_CHANNEL1);
        GetFrameBufferFormat(KDR7_CHANNEL1, format);
        length = KDR7DeviceGetFrameBufferSize(id, geometry, format);
    }
    // Frame 3 with a length of 32 MiB starts at 96 MiB. The result is true even if no size could
    // be found, so callers should check that length is not 0.
    address = static_cast<uint64_t>(frame) * length;
    return true;
}

bool CKDR7Card::DeviceAddressToFrameNumber(uint64_t address, uint16_t& frame, KDR7Channel channel)
{
    frame = 0;
    const KDR7DeviceID id = GetDeviceID();
    bool multiFormat = false;
    if (!KDR7DeviceCanDoMultiFormat(id) || (GetMultiFormatMode(multiFormat) && !multiFormat))
        channel = KDR7_CHANNEL1;
    uint32_t code = 0;
    if (!ReadRegister(kRegCh1ControlNum, code, kFrameSizeMask, 20))
        code = 0;
    uint64_t size = 0;
    if (KDR7DeviceCanReportFrameSize(id)) {
        uint64_t factor = 1;
        bool flag = false;
        if (GetQuadFrameEnable(flag, channel)) {
            factor = flag ? 8 : 1;
            flag = false;
            if (GetQuadQuadFrameEnable(flag, channel) && flag)
                factor = 32;
        }
        size = factor * frameSizes[code & 3] * kMiB;
    } else if (KDR7DeviceSoftwareCanChangeFrameBufferSize(id)) {
        uint32_t bySoftware = 0;
        bool quad = false;
        ReadRegister(kRegCh1ControlNum, bySoftware, 1u << 29, 29);
        GetQuadFrameEnable(quad, channel);
        // Same rule as in GetDeviceFrameInfo: the size code counts only if software set it and
        // quad mode is off; otherwise size stays 0 for the calculation below.
        if (bySoftware && !quad)
            size = frameSizes[code & 3] * kMiB;
    }
    if (size == 0) {
        KDR7FrameGeometry geometry = KDR7_FG_INVALID;
        KDR7FrameBufferFormat format = KDR7_FBF_INVALID;
        GetFrameGeometry(geometry, KDR7_CHANNEL1);
        GetFrameBufferFormat(KDR7_CHANNEL1, format);
        size = KDR7DeviceGetFrameBufferSize(id, geometry, format);
    }
    if (size == 0)
        return false;  // no frame size known: nothing to divide by
    // The division rounds down, so an address anywhere inside a frame gives that frame: with 8 MiB
    // frames, 20 MiB is frame 2.
    frame = static_cast<uint16_t>(address / size);
    return true;
}

// ---------------------------------------------------------------- anc regions

bool CKDR7Card::GetAncRegionOffsetFromBottom(uint32_t& offset, KDR7AncillaryDataRegion region)
{
    offset = 0;
    const KDR7DeviceID id = GetDeviceID();
    if (!KDR7DeviceCanDoCustomAnc(id))
        return false;
    uint16_t major = 0, minor = 0, point = 0, build = 0;
    GetDriverVersionComponents(major, minor, point, build);
    // The monitor regions need a driver newer than 15.2: 15.3 and 16.0 qualify, 15.2 does not. A
    // version of all zeros is accepted as well.
    const bool monitorRegions = major > 15 || (major == 15 && minor > 2) ||
                                (major < 15 && major == 0 && minor == 0 && point == 0 && build == 0);
    // Sets the outer offset by reference. An offset of 0 counts as a region that is not set up and
    // gives false, just like a failed read.
    auto readOne = [&](uint32_t reg) {
        uint32_t v = 0;
        if (!ReadRegister(reg, v))
            return false;
        offset = v;
        return offset != 0;
    };
    switch (region) {
    case KDR7_AncRgn_Field1: return readOne(kVRegAncField1Offset);
    case KDR7_AncRgn_Field2: return readOne(kVRegAncField2Offset);
    case KDR7_AncRgn_MonField1: return monitorRegions && readOne(kVRegMonAncField1Offset);
    case KDR7_AncRgn_MonField2: return monitorRegions && readOne(kVRegMonAncField2Offset);
    case KDR7_AncRgn_All: {
        std::vector<uint32_t> regs = {kVRegAncField1Offset, kVRegAncField2Offset};
        // Only these two models count the monitor regions when all regions are asked for together;
        // a single monitor region can be queried on other models too.
        if (monitorRegions && (id == DEVICE_ID_QOIP_2110 || id == DEVICE_ID_QOIP_2110_RGB12)) {
            regs.push_back(kVRegMonAncField1Offset);
            regs.push_back(kVRegMonAncField2Offset);
        }
        // Offsets count upward from the bottom of the frame, so the largest one belongs to the
        // region that starts highest, and the span from there down takes in the others.
        uint32_t largest = 0;
        for (uint32_t reg : regs) {
            uint32_t v = 0;
            if (ReadRegister(reg, v) && v > largest)
                largest = v;
        }
        offset = largest;
        return offset != 0;
    }
    default: return false;
    }
}

bool CKDR7Card::GetAncRegionOffsetAndSize(uint32_t& offset, uint32_t& size, KDR7AncillaryDataRegion region)
{
    offset = size = 0;
    if (!KDR7DeviceCanDoCustomAnc(GetDeviceID()))
        return false;
    // Relies on the four single regions being consecutive in the enum, ending with
    // KDR7_AncRgn_MonField2; the loop below depends on the same order.
    if (region > KDR7_AncRgn_MonField2 && region != KDR7_AncRgn_All)
        return false;
    KDR7Framesize code = KDR7_FRAMESIZE_INVALID;
    if (!GetFrameBufferSize(KDR7_CHANNEL1, code))
        return false;
    const uint32_t frameBytes = KDR7FramesizeToByteCount(code);

    std::map<uint32_t, uint32_t> bottomOf;  // region -> bottom offset
    std::map<uint32_t, uint32_t> ownerOf;   // bottom offset -> first region with it
    for (uint32_t r = KDR7_AncRgn_Field1; r <= KDR7_AncRgn_MonField2; ++r) {
        uint32_t bottom = 0;
        if (!GetAncRegionOffsetFromBottom(bottom, static_cast<KDR7AncillaryDataRegion>(r)))
            continue;
        bottomOf[r] = bottom;
        // emplace does nothing if the offset is already present, so of two regions with the same
        // offset the first in enum order stays the owner.
        ownerOf.emplace(bottom, r);
    }
    if (ownerOf.empty())
        return false;
    std::map<uint32_t, uint32_t> sizeOf;
    // A region reaches from its own start down to the start of the next lower one, so sizes come
    // from the gaps between neighbouring offsets. With offsets 0x6000 and 0x2000, the lower region
    // is 0x2000 bytes long and the upper one 0x6000 - 0x2000 = 0x4000.
    for (const auto& rb : bottomOf) {
        const uint32_t owner = ownerOf[rb.second];
        if (owner != rb.first) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "%08X", rb.second);
            char who[40];
            std::snprintf(who, sizeof who, "0x%016" PRIX64 "::", static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this)));
            ZUKDebug::Report(ZUK_DebugUnit_AncGeneric, ZUK_DebugSeverity_Warning, "kdr7dma", 586,
                             std::string(who) + "GetAncRegionOffsetAndSize: " +
                                 KDR7AncDataRgnToStr(static_cast<KDR7AncillaryDataRegion>(rb.first), false) +
                                 " and " + KDR7AncDataRgnToStr(static_cast<KDR7AncillaryDataRegion>(owner), false) +
                                 " using same offset 0x" + hex);
            // The duplicate gets no size entry, so asking for it later returns false, while the
            // owner of the offset still gets its size.
            continue;
        }
        // The map is sorted by offset, which makes the previous entry the next region below. The
        // lowest region has none and extends to the bottom of the frame, so its size equals its
        // offset.
        auto it = ownerOf.find(rb.second);
        sizeOf[rb.first] = it == ownerOf.begin() ? rb.second : rb.second - std::prev(it)->first;
    }
    if (region == KDR7_AncRgn_All) {
        // The last key is the largest offset, which is also the length from the highest region
        // start to the end of the frame.
        size = ownerOf.rbegin()->first;
        if (size > frameBytes) {
            size = 0;
            return false;  // a region larger than the frame lies outside it
        }
        offset = frameBytes - size;
        return true;
    }
    auto b = bottomOf.find(region);
    auto s = sizeOf.find(region);
    if (b == bottomOf.end() || b->second > frameBytes || s == sizeOf.end())
        return false;
    // Turns the distance from the bottom into one from the top: in an 8 MiB frame (0x800000) a
    // region 0x4000 from the bottom starts at 0x7FC000.
    offset = frameBytes - b->second;
    size = s->second;
    // A region that fills the whole frame would start at 0, and that is refused like an empty one.
    return offset != 0 && size != 0;
}

bool CKDR7Card::DMAClearAncRegion(uint16_t startFrame, uint16_t endFrame, KDR7AncillaryDataRegion region,
                                  KDR7Channel channel)
{
    if (!KDR7DeviceCanDoCustomAnc(GetDeviceID()))
        return false;
    uint32_t offset = 0, size = 0;
    if (!GetAncRegionOffsetAndSize(offset, size, region))
        return false;
    KDR7Buffer zeros;
    // One zeroed buffer the size of the region is reused for every frame in the range.
    if (!zeros.Allocate(size, false) || zeros.IsNULL() || zeros.GetByteCount() == 0)
        return false;
    // An empty range is a success with nothing cleared, but only after the region itself has been
    // found and the buffer allocated.
    if (endFrame < startFrame)
        return true;
    // kept: the named region itself is zeroed rather than both fields' anc areas
    // over its length, which would also clear anc of a region not named.
    // The region's offset is counted in the frame-buffer frame of channel 1's
    // size code; in quad modes a channel frame spans several of those and the
    // anc region sits at the end of the whole channel frame.
    uint64_t channelFrame = 0;
    KDR7Framesize code = KDR7_FRAMESIZE_INVALID;
    if (!GetChannelFrameBytes(channel, channelFrame) || !GetFrameBufferSize(KDR7_CHANNEL1, code))
        return false;
    const uint64_t frameBytes = KDR7FramesizeToByteCount(code);
    // Moves the offset into the last base frame of the channel frame. With 8 MiB base frames in
    // quad mode, channelFrame is 0x2000000, and a region at 0x7FC000 moves to 0x1800000 + 0x7FC000
    // = 0x1FFC000, still 0x4000 from the end.
    const uint64_t inFrame = channelFrame - frameBytes + offset;  // start of the region inside a channel frame
    // The counter is wider than endFrame on purpose: a 16-bit one would wrap to 0 after 65535, and
    // a range ending there would never finish.
    for (uint32_t f = startFrame; f <= endFrame; ++f) {
        const uint64_t start = static_cast<uint64_t>(f) * channelFrame + inFrame;
        // Each frame is checked just before its transfer, so when a later frame is refused the
        // earlier ones have already been cleared. A false result therefore does not mean that
        // nothing was changed.
        if (start + size > CardFrameMemory(*this) || start + size > 0xFFFFFFFFull)
            return false;
        if (!DmaTransfer(kEngine, false, 0, static_cast<uint32_t*>(zeros.GetHostPointer()),
                         static_cast<uint32_t>(start), size, true))
            return false;
    }
    return true;
}
