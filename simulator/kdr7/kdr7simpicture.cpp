// Picture-processing units of a simulated card beyond plain register storage:
// - the HDMI inputs' status and control words, derived from the signal a test
//   puts on a simulated HDMI input (models with HDMI inputs only);
// - the colour-correction LUT windows (registers 512-2047 for 10-bit tables,
//   0x3800-0x3FFF for the 12-bit plane chosen in register 376), backed by LUT
//   memory per LUT and bank: the bank open to the host is taken from the LUT
//   control registers (register 376 with an enabled LUT; else registers 0
//   and 68 of the version-1 hardware);
// - the codec messages (request 120): a codec register file and records
//   answered unchanged, with the device information marked.
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "kdr7devicefeatures.h"
#include "kdr7simbytes.h"
#include "kdr7simcard.h"
#include "kdr7simpictureapi.h"
#include "kdr7utils.h"

#define KDR7SIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
const uint32_t kMaxCards = 32;
const uint32_t kWindow10First = 512, kWindow10Last = 2047;
const uint32_t kWindow12First = 0x3800, kWindow12Last = 0x3FFF;
const uint32_t kHdmiStatusRegs[4] = {7445, 9493, 11283, 12307};
const uint32_t kHdmiControlRegs[4] = {7446, 9494, 11284, 12308};
const uint32_t kStatusDerived = 0xF800100F;  // lock, colour, depth, audio, protocol, rate
const uint32_t kDeviceInfoMark = 0x4B445237;            // "KDR7"

// Codec messages: type -> whole size.
const std::map<uint32_t, uint32_t> kCodecSizes = {{1, 404}, {2, 48}, {3, 200}, {4, 96}, {5, 1152}, {6, 2624}};

struct PictureState {
    bool hdmiPlugged[4] = {false, false, false, false};
    KDR7SimHdmiSignal hdmi[4];
    // LUT memory: (lut, bank) -> 1536 words of the 10-bit window;
    // (lut, bank, plane) -> 2048 words of the 12-bit window.
    std::map<uint32_t, std::vector<uint32_t>> lut10;
    std::map<uint32_t, std::vector<uint32_t>> lut12;
    std::map<uint32_t, uint32_t> codecRegs;
    std::vector<uint8_t> lastCodecMessage;
};

std::mutex gPictureMutex;
PictureState gPicture[kMaxCards];

int Fail(int e)
{
    errno = e;
    return -1;
}

using kdr7sim::Get;
using kdr7sim::Put;

// Status word bits of a signal (stored bits outside kStatusDerived stay).
uint32_t StatusBits(const KDR7SimHdmiSignal& s, uint32_t hdmiVersion, bool firstInput)
{
    if (!s.locked)
        return firstInput && s.twoChannelAudio ? (1u << 12) : 0;
    uint32_t v = 0x3;  // locked (both bits: some models need the pair)
    v |= (s.rgb ? 1u : 0u) << 2;
    if (hdmiVersion <= 1)
        v |= (s.bitDepth == 1 ? 1u : 0u) << 3;
    if (firstInput && s.twoChannelAudio)
        v |= 1u << 12;
    v |= (s.dvi ? 1u : 0u) << 27;
    const auto format = static_cast<KDR7VideoFormat>(s.videoFormat);
    if (format != KDR7_FORMAT_UNKNOWN) {
        const uint32_t rate = GetKDR7FrameRateFromVideoFormat(format) & 0xF;
        const uint32_t standard = GetKDR7StandardFromVideoFormat(format);
        v |= rate << 28;
        v |= hdmiVersion <= 1 ? (standard & 0x7) << 24 : (standard & 0x3F) << 4;
    }
    return v;
}
}  // namespace

// ----------------------------------------------------------------- test API

KDR7SIM_EXPORT int ZukKdr7SimSetHdmiInput(unsigned card, unsigned input, const KDR7SimHdmiSignal* signal)
{
    if (card >= kMaxCards || input < 1 || input > 4)
        return -1;
    std::lock_guard<std::mutex> g(gPictureMutex);
    PictureState& p = gPicture[card];
    p.hdmiPlugged[input - 1] = signal != nullptr;
    if (signal)
        p.hdmi[input - 1] = *signal;
    return 0;
}

KDR7SIM_EXPORT size_t ZukKdr7SimLastCodecMessage(unsigned card, uint8_t* out, size_t capacity)
{
    if (card >= kMaxCards)
        return 0;
    std::lock_guard<std::mutex> g(gPictureMutex);
    const std::vector<uint8_t>& m = gPicture[card].lastCodecMessage;
    if (out)
        std::memcpy(out, m.data(), std::min(capacity, m.size()));
    return m.size();
}

// -------------------------------------------------------------- card hooks

void KDR7SimCard::ResetStage4Locked()
{
    if (mIndex >= kMaxCards)
        return;
    std::lock_guard<std::mutex> g(gPictureMutex);
    gPicture[mIndex] = PictureState();
}

// The LUT (0-7) and bank open to the host, from the LUT control registers.
void KDR7SimCard::Stage4HostLut(uint32_t& lut, uint32_t& bank)
{
    auto reg = [this](uint32_t r) {
        uint32_t* s = Slot(r, false);
        return s ? *s : 0u;
    };
    const uint32_t v2 = reg(376);
    if (v2 & 0xFF) {
        lut = 0;
        while (!((v2 >> lut) & 1))
            ++lut;
        bank = (v2 >> (8 + lut)) & 1;
        return;
    }
    const uint32_t cc1 = reg(68);
    if (cc1 & (1u << 28)) {  // LUT 5
        lut = 4;
        bank = (cc1 >> 20) & 1;
        return;
    }
    const uint32_t code = (cc1 & (1u << 29)) ? (cc1 >> 30) + 4 : reg(0) >> 30;
    lut = code / 2;
    bank = code % 2;
}

uint32_t* KDR7SimCard::Stage4LutWord(uint32_t reg)
{
    const bool ten = reg >= kWindow10First && reg <= kWindow10Last;
    const bool twelve = reg >= kWindow12First && reg <= kWindow12Last;
    if ((!ten && !twelve) || mIndex >= kMaxCards)
        return nullptr;
    uint32_t lut = 0, bank = 0;
    Stage4HostLut(lut, bank);
    PictureState& p = gPicture[mIndex];
    if (ten) {
        std::vector<uint32_t>& m = p.lut10[lut * 2 + bank];
        if (m.empty())
            m.assign(kWindow10Last - kWindow10First + 1, 0);
        return &m[reg - kWindow10First];
    }
    uint32_t* s = Slot(376, false);
    const uint32_t plane = s ? (*s >> 24) & 3 : 0;
    std::vector<uint32_t>& m = p.lut12[(lut * 2 + bank) * 4 + plane];
    if (m.empty())
        m.assign(kWindow12Last - kWindow12First + 1, 0);
    return &m[reg - kWindow12First];
}

namespace {
// Registers this unit answers (everything else is plain storage).
bool PictureRegister(uint32_t reg)
{
    if ((reg >= kWindow10First && reg <= kWindow10Last) || (reg >= kWindow12First && reg <= kWindow12Last) ||
        reg == kRegHDMIInputStatus || reg == kRegHDMIInputControl)
        return true;
    for (uint32_t i = 0; i < 4; ++i)
        if (reg == kHdmiStatusRegs[i] || reg == kHdmiControlRegs[i])
            return true;
    return false;
}
}  // namespace

bool KDR7SimCard::Stage4ReadLocked(uint32_t reg, uint32_t& value)
{
    if (mIndex >= kMaxCards || !PictureRegister(reg))
        return false;
    std::lock_guard<std::mutex> g(gPictureMutex);
    if (uint32_t* w = Stage4LutWord(reg)) {
        value = *w;
        return true;
    }
    // HDMI input status and control words.
    const auto id = static_cast<KDR7DeviceID>(mBoardID);
    const uint32_t inputs = KDR7DeviceGetNumHDMIVideoInputs(id);
    if (inputs == 0)
        return false;
    const uint32_t version = KDR7DeviceGetHDMIVersion(id);
    for (uint32_t i = 0; i < inputs && i < 4; ++i) {
        const uint32_t statusReg = inputs == 1 ? kRegHDMIInputStatus : kHdmiStatusRegs[i];
        const uint32_t controlReg = inputs == 1 ? kRegHDMIInputControl : kHdmiControlRegs[i];
        if ((reg != statusReg && reg != controlReg) || !gPicture[mIndex].hdmiPlugged[i])
            continue;
        const KDR7SimHdmiSignal& s = gPicture[mIndex].hdmi[i];
        uint32_t* slot = Slot(reg, false);
        const uint32_t stored = slot ? *slot : 0;
        if (reg == statusReg) {
            const uint32_t derived = kStatusDerived | (version <= 1 ? 0x07000000u : 0x3F0u);
            value = (stored & ~derived) | StatusBits(s, version, i == 0);
        } else {
            uint32_t bits = (s.fullRange ? 1u : 0u) << 31;
            uint32_t mask = 1u << 31;
            if (version >= 2) {
                bits |= (s.bitDepth & 3) << 12;
                mask |= 0x3000;
            }
            value = (stored & ~mask) | bits;
        }
        return true;
    }
    return false;
}

bool KDR7SimCard::Stage4WriteLocked(uint32_t reg, uint32_t value, uint32_t mask, uint32_t shift)
{
    if (mIndex >= kMaxCards || !PictureRegister(reg))
        return false;
    std::lock_guard<std::mutex> g(gPictureMutex);
    uint32_t* w = Stage4LutWord(reg);
    if (!w)
        return false;
    *w = (*w & ~mask) | ((value << shift) & mask);
    return true;
}

int KDR7SimCard::Stage4Codec(void* argument)
{
    uint8_t* m = static_cast<uint8_t*>(argument);
    const uint32_t type = Get<uint32_t>(m, 0), size = Get<uint32_t>(m, 4);
    auto it = kCodecSizes.find(type);
    if (it == kCodecSizes.end() || it->second != size || mIndex >= kMaxCards)
        return Fail(EINVAL);
    std::lock_guard<std::mutex> g(gPictureMutex);
    PictureState& p = gPicture[mIndex];
    p.lastCodecMessage.assign(m, m + size);
    if (type == 2) {
        const uint32_t address = Get<uint32_t>(m, 24), value = Get<uint32_t>(m, 28), mask = Get<uint32_t>(m, 36),
                       shift = Get<uint32_t>(m, 40);
        const bool write = m[44] != 0, read = m[45] != 0;
        if (shift > 31 || write == read)
            return Fail(EINVAL);
        uint32_t& r = p.codecRegs[address];
        if (write)
            r = (r & ~mask) | ((value << shift) & mask);
        else
            Put<uint32_t>(m, 32, (r & mask) >> shift);
        return 0;
    }
    if (type == 1)
        Put<uint32_t>(m, 24, kDeviceInfoMark);
    return 0;
}
