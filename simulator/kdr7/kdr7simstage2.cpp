// What a card reads back beyond plain storage: identity, temperature, the
// line counter, field identity (the flash controller: kdr7simfirmware.cpp), and the
// input-status, 3G-status and payload identifier registers derived from the
// signals on the SDI inputs.
#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "kdr7simcard.h"
#include "kdr7simrender.h"
#include "kdr7utils.h"
#include "kdr7vpid.h"

// Answers reads of registers whose content follows from the clock or from the SDI input signals,
// working the value out at the moment of the read. A reset writes the fixed identity values; a
// read then goes through one switch by register number. For input registers, the format and link
// number kept for the input become an InputState, whose fields are packed into the bits the
// register asked for. Bits outside those fields keep their stored value. Two arrays indexed by
// card hold the identifier switch and the line counter's read count.
#define KDR7SIM_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// Atomic because the exported switch below sets an entry without taking a lock. Cards from 32 up
// have no entry, so each use checks the index first.
std::atomic<bool> gInputVpid[32];
std::atomic<uint32_t> gLineReads[32];

// Index 0 is output 1. Each register handler loops over just the entries that live in its own
// register.
const uint32_t kOutputFieldBit[8] = {23, 5, 3, 1, 9, 7, 5, 3};  // regs 21 (1-4), 265 (5-8)
const uint32_t kInputFieldBit[8] = {21, 19, 21, 19, 17, 15, 13, 11};  // regs 21 (1-2), 265 (3-8)
const uint32_t kVpidARegs[8] = {188, 238, 306, 308, 410, 412, 421, 430};
const uint32_t kVpidBRegs[8] = {189, 239, 307, 309, 411, 413, 422, 431};

// Reverses the byte order: 0x11223344 becomes 0x44332211.
inline uint32_t Swap32(uint32_t v)
{
    return ((v & 0xFF) << 24) | ((v & 0xFF00) << 8) | ((v >> 8) & 0xFF00) | (v >> 24);
}

// Status fields of one input (odd-input layout: rate 0-2 + 28, geometry 4-6 + 30, progressive 7).
struct InputState {
    // The defaults describe an input without signal; StatusBits turns that into 0 whatever the
    // other fields hold.
    bool signal = false;
    uint32_t rate = 0, geometry = 0;
    bool progressive = false, g3 = false, g3b = false;
    uint32_t vpidA = 0, vpidB = 0;
};

// A rate without a listed half comes back unchanged, so 29.97 stays 29.97.
KDR7FrameRate HalfRate(KDR7FrameRate r)
{
    switch (r) {
    case KDR7_FRAMERATE_6000: return KDR7_FRAMERATE_3000;
    case KDR7_FRAMERATE_5994: return KDR7_FRAMERATE_2997;
    case KDR7_FRAMERATE_5000: return KDR7_FRAMERATE_2500;
    case KDR7_FRAMERATE_4800: return KDR7_FRAMERATE_2400;
    case KDR7_FRAMERATE_4795: return KDR7_FRAMERATE_2398;
    default: return r;
    }
}

// `link`: 1-4, the link of a 4K signal the input carries.
InputState Describe(uint32_t formatValue, bool vpid, uint32_t link)
{
    InputState s;
    auto format = static_cast<KDR7VideoFormat>(formatValue);
    if (format == KDR7_FORMAT_UNKNOWN)
        return s;
    // Kept before format is cut down to one link, because the division test and the quad-link
    // identifier below need the full format.
    const KDR7VideoFormat whole = format;
    const bool fourK = Is4KFormat(format);
    if (Is4KFormat(format) || Is8KFormat(format))
        format = GetQuarterSizedVideoFormat(format);  // each link of the group carries a quarter
    const KDR7Standard standard = GetKDR7StandardFromVideoFormat(format);
    const KDR7FrameGeometry geometry = GetKDR7FrameGeometryFromVideoFormat(format);
    const KDR7FrameRate rate = GetKDR7FrameRateFromVideoFormat(format);
    const bool levelB = IsVideoFormatB(format);
    s.signal = true;
    const bool twoK = geometry == KDR7_FG_2048x1080 || geometry == KDR7_FG_2048x1112 || geometry == KDR7_FG_2048x1114;
    switch (standard) {
    case KDR7_STANDARD_720: s.geometry = 3; break;
    case KDR7_STANDARD_525: s.geometry = 1; break;
    case KDR7_STANDARD_625: s.geometry = 2; break;
    // Geometry 8 does not fit the three low bits; StatusBits sends its fourth bit to bit 30 or 31.
    default: s.geometry = twoK ? 8 : 4; break;
    }
    const bool highRate = rate == KDR7_FRAMERATE_6000 || rate == KDR7_FRAMERATE_5994 || rate == KDR7_FRAMERATE_5000 ||
                          rate == KDR7_FRAMERATE_4800 || rate == KDR7_FRAMERATE_4795;
    if (levelB || standard == KDR7_STANDARD_INVALID) {
        // Level B: the receiver sees two interlaced-looking streams.
        s.rate = HalfRate(rate);
        s.progressive = false;
        s.g3 = s.g3b = true;
    } else {
        s.rate = rate;
        s.progressive = IsProgressiveTransport(format);
        // 1080p at 59.94 counts as 3G here, while 1080p at 29.97 and 720p at 59.94 do not.
        s.g3 = s.progressive && highRate && (standard == KDR7_STANDARD_1080p || standard == KDR7_STANDARD_2Kx1080p);
    }
    if (fourK && kdr7sim::DivisionOf(whole) == kdr7sim::Division::Interleave) {
        // Every link of a two-sample-interleave signal names the 2160-line
        // quad-link payload (SMPTE ST 425-5, level A) and its link number.
        CKDR7VPID a;
        // The link is clamped to 1-4 and made zero-based: link 3 gives channel value 2, and 0 is
        // treated as link 1.
        a.SetVPID(whole, false, false, false, true, VPIDChannel((std::min<uint32_t>(std::max<uint32_t>(link, 1), 4) - 1)));
        a.SetStandard(VPIDStandard(0xC0));
        s.vpidA = a.GetVPID();
    } else if (vpid || fourK) {
        // (The links of a 4K signal always carry their identifiers.)
        CKDR7VPID a, b;
        a.SetVPID(format, false, false, levelB, false, VPIDChannel_1);
        s.vpidA = a.GetVPID();
        if (levelB) {
            b.SetVPID(format, false, false, true, false, VPIDChannel_2);
            s.vpidB = b.GetVPID();
        }
    }
    return s;
}

// Packs one input into its half of a shared status register. Odd input, progressive, geometry 4:
// 0x80 | 0x40 = 0xC0 plus the rate; for the even input the same bits move up to 0xC000. The fourth
// bits of rate and geometry go to the top of the word, apart from the low ones.
uint32_t StatusBits(const InputState& s, bool even)
{
    if (!s.signal)
        return 0;
    uint32_t v = (s.rate & 7) | ((s.geometry & 7) << 4) | (s.progressive ? 0x80u : 0u);
    v = even ? v << 8 : v;
    const uint32_t rateHigh = (s.rate >> 3) & 1, geometryHigh = (s.geometry >> 3) & 1;
    v |= rateHigh << (even ? 29 : 28);
    v |= geometryHigh << (even ? 31 : 30);
    return v;
}

uint32_t StatusMask(bool even)
{
    // Must cover exactly the bits StatusBits can set, or old bits would survive a format change.
    // Bits 3 and 11 belong to neither mask and keep their stored value.
    return even ? 0xA000F700u : 0x500000F7u;
}
}  // namespace

KDR7SIM_EXPORT void ZukKdr7SimSetInputVpid(unsigned card, int on)
{
    if (card < 32)
        gInputVpid[card] = on != 0;
}

// Inputs 1-4 look at bits 28-31 of register 256 and inputs 5-8 at bits 24-27. A set bit means the
// connector is not receiving; a register without a slot counts as all clear.
bool KDR7SimCard::Stage2InputReceivingLocked(unsigned input)
{
    if (input < 1 || input > 8)
        return false;
    uint32_t* t = Slot(256, false);
    const uint32_t bit = input <= 4 ? 27 + input : 19 + input;
    return !(t && (*t & (1u << bit)));
}

void KDR7SimCard::ResetStage2Locked()
{
    // Identity of a programmed card.
    mHardware[17] = 1u << 9;                                // FPGA programmed
    mHardware[21] = 0x1;                                    // device version 1
    mHardware[48] = 0x42u << 8;                             // PCI FPGA version
    mHardware[67] = 1u << 1;                                // audio waits for the vertical
    mHardware[88] = 0x20240115;                             // build date (BCD)
    mHardware[89] = 0x00123000;                             // build time (BCD)
    mHardware[119] = (646u << 6) | (341u << 22);            // about 45 degrees C, 1.0 V
    // Serial "SIM0000n" (or "SIM000nn"), low byte first.
    char serial[9] = "SIM00000";
    if (mIndex < 10) {
        serial[7] = char('0' + mIndex);
    } else {
        serial[6] = char('0' + (mIndex / 10) % 10);
        serial[7] = char('0' + mIndex % 10);
    }
    // Packs four characters with the first in the low byte, so "SIM0" becomes 0x304D4953.
    auto word = [&](int at) {
        return uint32_t(uint8_t(serial[at])) | uint32_t(uint8_t(serial[at + 1])) << 8 |
               uint32_t(uint8_t(serial[at + 2])) << 16 | uint32_t(uint8_t(serial[at + 3])) << 24;
    };
    mHardware[54] = word(0);
    mHardware[55] = word(4);
    if (mIndex < 32)
        gLineReads[mIndex] = 0;
}

// Returns true with value filled in when the register is derived here; on false, value is left
// untouched.
bool KDR7SimCard::Stage2ReadLocked(uint32_t reg, uint32_t& value)
{
    auto stored = [&]() {
        uint32_t* s = Slot(reg, false);
        return s ? *s : 0u;
    };
    const uint64_t now = CardNowNs();
    const bool vpid = mIndex < 32 && gInputVpid[mIndex];

    // Sources 0-7 are output channels and 8-15 are inputs 1-8. The field is the parity of the
    // source's tick count, and 0 for progressive or absent signals.
    auto fieldOf = [&](unsigned source) -> uint32_t {
        bool interlaced;
        if (source < 8) {
            uint32_t gc2 = 0, word = 0;
            uint32_t* g = Slot(267, false);
            gc2 = g ? *g : 0;
            // Channels after the first have their own control register (376 + source) only while
            // bit 16 of register 267 is set; otherwise they follow register 0.
            uint32_t* w = Slot((source > 0 && (gc2 & 0x10000)) ? 376 + source : 0, false);
            word = w ? *w : 0;
            const uint32_t standard = (word >> 7) & 7;
            interlaced = standard == KDR7_STANDARD_1080 || standard == KDR7_STANDARD_525 ||
                         standard == KDR7_STANDARD_625;
        } else {
            const uint32_t f = mInputFormats[source - 8];
            interlaced = f != 0 && !IsProgressiveTransport(static_cast<KDR7VideoFormat>(f));
        }
        return interlaced ? static_cast<uint32_t>(CountAt(mTickers[source], now) & 1) : 0u;
    };
    auto input = [&](unsigned i) {  // 1-8
        if (!Stage2InputReceivingLocked(i))
            return InputState();
        // An input with no link set takes its place within its group of four: input 6 becomes link
        // 2.
        return Describe(mInputFormats[i - 1], vpid, mInputLinks[i - 1] ? mInputLinks[i - 1] : (i - 1) % 4 + 1);
    };

    switch (reg) {
    case 18: {  // line counter: moves with time, and with every read
        uint64_t num = mTickers[0].num, den = mTickers[0].den;
        if (num == 0) {
            num = 60000;
            den = 1001;
        }
        // 60000/1001 gives a period of 16683333 ns. The product is formed in 128 bits so that a
        // large den cannot overflow it.
        const unsigned __int128 periodNs = static_cast<unsigned __int128>(1000000000ULL) * den / num;
        const uint64_t into = periodNs ? static_cast<uint64_t>((now % static_cast<uint64_t>(periodNs))) : 0;
        const uint32_t reads = mIndex < 32 ? gLineReads[mIndex]++ : 0;
        const uint64_t line = periodNs ? into * 1125 / static_cast<uint64_t>(periodNs) : 0;
        value = static_cast<uint32_t>((line + reads / 16) % 1125 + 1);
        return true;
    }
    case 21: {
        // Clears exactly the six field bits that the two loops below fill in again.
        uint32_t v = stored() & ~((1u << 23) | (1u << 5) | (1u << 3) | (1u << 1) | (1u << 21) | (1u << 19));
        for (unsigned c = 0; c < 4; ++c)
            v |= fieldOf(c) << kOutputFieldBit[c];
        for (unsigned i = 0; i < 2; ++i)
            v |= fieldOf(8 + i) << kInputFieldBit[i];
        value = v;
        return true;
    }
    case 265: {
        uint32_t v = stored();
        for (unsigned c = 4; c < 8; ++c)
            v = (v & ~(1u << kOutputFieldBit[c])) | fieldOf(c) << kOutputFieldBit[c];
        for (unsigned i = 2; i < 8; ++i)
            v = (v & ~(1u << kInputFieldBit[i])) | fieldOf(8 + i) << kInputFieldBit[i];
        value = v;
        return true;
    }
    case 22:
    case 288:
    case 458:
    case 459: {
        const unsigned first = reg == 22 ? 1 : reg == 288 ? 3 : reg == 458 ? 5 : 7;
        value = (stored() & ~(StatusMask(false) | StatusMask(true))) | StatusBits(input(first), false) |
                StatusBits(input(first + 1), true);
        return true;
    }
    case 232:
    case 287:
    case 457: {
        // Each input has one byte: input 7 is k = 2 in register 457, so its 3G flag is bit 16 and
        // its first identifier flag bit 20.
        const unsigned first = reg == 232 ? 1 : reg == 287 ? 3 : 5;
        const unsigned count = reg == 457 ? 4 : 2;
        uint32_t v = stored();
        for (unsigned k = 0; k < count; ++k) {
            const unsigned base = 8 * k;
            // Bits 6 and 7 of the byte are cleared and not set again, so they read 0; bits 2 and 3
            // keep what was stored.
            const uint32_t mask = (1u << base) | (1u << (base + 1)) | (1u << (base + 4)) | (1u << (base + 5)) |
                                  (1u << (base + 6)) | (1u << (base + 7));
            v &= ~mask;
            const InputState s = input(first + k);
            v |= (s.g3 ? 1u : 0u) << base;
            v |= (s.g3b ? 1u : 0u) << (base + 1);
            v |= (s.vpidA ? 1u : 0u) << (base + 4);
            v |= (s.vpidB ? 1u : 0u) << (base + 5);
        }
        value = v;
        return true;
    }
    default:
        break;
    }
    for (unsigned i = 0; i < 8; ++i) {
        if (reg == kVpidARegs[i] || reg == kVpidBRegs[i]) {
            // With identifiers switched off only the links of a 4K signal carry one.
            const InputState s = input(i + 1);
            // Leaving the loop here ends in false. With identifiers switched on, an input without
            // signal reads as 0 and returns true instead.
            if (!vpid && !s.vpidA)
                break;
            value = Swap32(reg == kVpidARegs[i] ? s.vpidA : s.vpidB);  // the receiver's byte order
            return true;
        }
    }
    return false;
}
