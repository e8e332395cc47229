// SMPTE 2110 anc conversion entry points and the anc DMA.
#include "kdr7cardanc2110.h"

#include <atomic>
#include <cstring>

#include "kdr7card.h"
#include "kdr7devicefeatures.h"
#include "kdr7sdkutils.h"

namespace {

// Converts ancillary data for SMPTE 2110 models through one process-wide converter and moves both
// anc fields between host buffers and a frame buffer. Opening a card installs the linked library's
// converter when none is set, and the four S2110 methods pass their arguments on to it or refuse.
// An anc write converts first and transfers afterwards, while an anc read transfers first and
// converts afterwards. Each field's region is found by counting back from the end of the frame by
// an offset read from a register.
constexpr uint32_t kVRegAncField1Offset = 10392;
constexpr uint32_t kVRegAncField2Offset = 10393;

// Shared by all cards of the process and held as a bare pointer, so the converter object must
// outlive its use here.
std::atomic<const KDR7S2110AncConverter*> gConverter{nullptr};

}  // namespace

// Weak: a program without the anc library has no converter to install.
extern "C" const KDR7S2110AncConverter* ZUKAncS2110CardConverter() __attribute__((weak));

void KDR7SetS2110AncConverter(const KDR7S2110AncConverter* converter)
{
    gConverter.store(converter);
}

const KDR7S2110AncConverter* KDR7GetS2110AncConverter()
{
    return gConverter.load();
}

bool KDR7InstallS2110AncConverterFor(KDR7DeviceID id)
{
    if (!KDR7DeviceCanDo2110(id))
        return gConverter.load() != nullptr;
    // The address of a weak function is null when nothing defines it, so it is tested before the
    // call.
    const KDR7S2110AncConverter* library = ZUKAncS2110CardConverter ? ZUKAncS2110CardConverter() : nullptr;
    const KDR7S2110AncConverter* none = nullptr;
    // The exchange stores only over null, so a converter set by the program, or by another card
    // opening at the same moment, is kept.
    if (library)
        gConverter.compare_exchange_strong(none, library);  // one installed already stays
    return gConverter.load() != nullptr;
}

bool CKDR7Card::FinishOpen()
{
    const bool finished = CKDR7LinuxDriverInterface::FinishOpen();
    // The model is tested again because the install also returns false for a card without 2110
    // when no converter is set, and that case needs no warning. A missing converter does not
    // change the result of opening.
    if (IsOpen() && !KDR7InstallS2110AncConverterFor(OpenedDeviceID()) && KDR7DeviceCanDo2110(OpenedDeviceID()))
        VrLog(4, "FinishOpen", "SMPTE 2110 model without an anc converter: link the anc library", 49);
    return finished;
}

bool CKDR7Card::S2110DeviceAncToXferBuffers(KDR7Channel channel, VIREROROVERUZ_TRANSFER& transfer)
{
    // Loaded once, so the pointer that is checked is also the one called, even if another thread
    // replaces the converter in between.
    const KDR7S2110AncConverter* c = gConverter.load();
    if (!c || !c->toXferBuffers) {
        VrLog(3, "S2110DeviceAncToXferBuffers", "no SMPTE 2110 anc converter installed", 49);
        return false;
    }
    return c->toXferBuffers(*this, channel, transfer);
}

bool CKDR7Card::S2110DeviceAncToBuffers(KDR7Channel channel, KDR7Buffer& field1, KDR7Buffer& field2)
{
    const KDR7S2110AncConverter* c = gConverter.load();
    if (!c || !c->toBuffers) {
        VrLog(3, "S2110DeviceAncToBuffers", "no SMPTE 2110 anc converter installed", 49);
        return false;
    }
    return c->toBuffers(*this, channel, field1, field2);
}

bool CKDR7Card::S2110DeviceAncFromXferBuffers(KDR7Channel channel, VIREROROVERUZ_TRANSFER& transfer)
{
    const KDR7S2110AncConverter* c = gConverter.load();
    if (!c || !c->fromXferBuffers) {
        VrLog(3, "S2110DeviceAncFromXferBuffers", "no SMPTE 2110 anc converter installed", 50);
        return false;
    }
    return c->fromXferBuffers(*this, channel, transfer);
}

bool CKDR7Card::S2110DeviceAncFromBuffers(KDR7Channel channel, KDR7Buffer& field1, KDR7Buffer& field2)
{
    const KDR7S2110AncConverter* c = gConverter.load();
    if (!c || !c->fromBuffers) {
        VrLog(3, "S2110DeviceAncFromBuffers", "no SMPTE 2110 anc converter installed", 50);
        return false;
    }
    return c->fromBuffers(*this, channel, field1, field2);
}

// Offsets of both anc regions and the byte size of one frame of the channel.
static bool AncDMAFrame(CKDR7Card& card, KDR7Channel channel, uint32_t& o1, uint32_t& o2, uint64_t& frameBytes)
{
    if (!KDR7DeviceCanDoCustomAnc(card.GetDeviceID()))
        return false;
    if (!card.ReadRegister(kVRegAncField1Offset, o1) || !card.ReadRegister(kVRegAncField2Offset, o2))
        return false;
    KDR7Framesize code = KDR7_FRAMESIZE_INVALID;
    if (!card.GetFrameBufferSize(channel, code))
        return false;
    frameBytes = KDR7FramesizeToByteCount(code);
    bool quad = false, quadQuad = false;
    card.GetQuadFrameEnable(quad, channel);
    card.GetQuadQuadFrameEnable(quadQuad, channel);
    // Quad multiplies the base size by 4 and quad-quad by 4 again, so with both set an 8 MB frame
    // counts as 128 MB.
    if (quad)
        frameBytes *= 4;
    if (quadQuad)
        frameBytes *= 4;
    return true;
}

bool CKDR7Card::DMAReadAnc(uint32_t frame, KDR7Buffer& field1, KDR7Buffer& field2, KDR7Channel channel)
{
    uint32_t o1 = 0, o2 = 0;
    uint64_t frameBytes = 0;
    if (!KDR7DeviceCanDoCustomAnc(GetDeviceID()))
        return false;
    if (!ReadRegister(kVRegAncField1Offset, o1) || !ReadRegister(kVRegAncField2Offset, o2))
        return false;
    if (field1.IsNULL() && field2.IsNULL())
        return false;
    if (!AncDMAFrame(*this, channel, o1, o2, frameBytes))
        return false;
    bool ok = true;
    // The region runs up to the end of the frame, so the offset is also its greatest length. With
    // an 8 MB frame, an offset of 0x4000 and a 0x2000 byte buffer, 0x2000 bytes move from
    // 0x7FC000.
    const uint32_t n1 = field1.IsNULL() ? 0 : std::min(o1, field1.GetByteCount());
    if (n1) {
        // A region offset past the frame's size is refused: the card address
        // (frame bytes - offset) would wrap to another frame's memory.
        if (frameBytes < o1)
            return false;
        ok = DmaTransfer(KDR7_DMA_FIRST_AVAILABLE, true, frame, static_cast<uint32_t*>(field1.GetHostPointer()),
                         static_cast<uint32_t>(frameBytes - o1), n1, true);
    }
    const uint32_t n2 = field2.IsNULL() ? 0 : std::min(o2, field2.GetByteCount());
    if (n2 && ok) {
        if (frameBytes < o2)
            return false;
        ok = DmaTransfer(KDR7_DMA_FIRST_AVAILABLE, true, frame, static_cast<uint32_t*>(field2.GetHostPointer()),
                         static_cast<uint32_t>(frameBytes - o2), n2, true);
    }
    if (!ok)
        return false;
    // The conversion result is not passed on: without a converter the caller still gets the bytes
    // as the card holds them.
    if (KDR7DeviceCanDo2110(GetDeviceID()))
        S2110DeviceAncFromBuffers(channel, field1, field2);
    return true;
}

bool CKDR7Card::DMAWriteAnc(uint32_t frame, KDR7Buffer& field1, KDR7Buffer& field2, KDR7Channel channel)
{
    uint32_t o1 = 0, o2 = 0;
    uint64_t frameBytes = 0;
    if (!KDR7DeviceCanDoCustomAnc(GetDeviceID()))
        return false;
    if (!ReadRegister(kVRegAncField1Offset, o1) || !ReadRegister(kVRegAncField2Offset, o2))
        return false;
    // Checked before the 2110 step, which would otherwise allocate both buffers and write anc for
    // a caller that gave none.
    if (field1.IsNULL() && field2.IsNULL())
        return false;
    if (!AncDMAFrame(*this, channel, o1, o2, frameBytes))
        return false;
    bool given1 = false, given2 = false;
    if (KDR7DeviceCanDo2110(GetDeviceID()) && uint32_t(channel) <= 7) {
        // The converter can add packets of its own, so a missing field gets a temporary buffer to
        // hold them. The flag makes sure that only buffers made here are freed below.
        if (field1.IsNULL())
            given1 = field1.Allocate(2048);
        if (field2.IsNULL())
            given2 = field2.Allocate(2048);
        S2110DeviceAncToBuffers(channel, field1, field2);
    }
    bool ok = true;
    const uint32_t n1 = field1.IsNULL() ? 0 : std::min(o1, field1.GetByteCount());
    // As for reading: an offset past the frame would write into another frame.
    if (n1)
        ok = frameBytes >= o1 &&
             DmaTransfer(KDR7_DMA_FIRST_AVAILABLE, false, frame, static_cast<uint32_t*>(field1.GetHostPointer()),
                         static_cast<uint32_t>(frameBytes - o1), n1, true);
    const uint32_t n2 = field2.IsNULL() ? 0 : std::min(o2, field2.GetByteCount());
    // A failure is kept in ok instead of returning at once, because the temporary buffers must
    // still be released.
    if (n2 && ok)
        ok = frameBytes >= o2 &&
             DmaTransfer(KDR7_DMA_FIRST_AVAILABLE, false, frame, static_cast<uint32_t*>(field2.GetHostPointer()),
                         static_cast<uint32_t>(frameBytes - o2), n2, true);
    if (given1)
        field1.Deallocate();
    if (given2)
        field2.Deallocate();
    return ok;
}
