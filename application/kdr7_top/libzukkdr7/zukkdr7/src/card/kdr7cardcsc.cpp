// Colour-space converters: method, matrix select, RGB black range, custom
// coefficients in the 11-bit and 13-bit forms, alpha from key and the key
// sync status of each channel's converter.
#include "kdr7card.h"

namespace {
// Coefficient registers of channels 1-8, one row per coefficient pair.
const uint32_t kCoefficientRegs[5][8] = {
    {142, 147, 291, 296, 347, 460, 465, 470},  // 1-2
    {143, 148, 292, 297, 348, 461, 466, 471},  // 3-4
    {144, 149, 293, 298, 349, 462, 467, 472},  // 5-6
    {145, 150, 294, 299, 350, 463, 468, 473},  // 7-8
    {146, 151, 295, 300, 351, 464, 469, 474},  // 9-10
};
// Enhanced-CSC mode register of channels 1-8 (5120 + 64 x (n - 1)).
const uint32_t kEnhancedModeRegs[8] = {5120, 5184, 5248, 5312, 5376, 5440, 5504, 5568};

// The method is the two-bit field in bits 28 and 29. The group value 0x30000000 contains the
// enhanced bit 0x20000000, so a reader must compare for the group value before it tests the
// enhanced bit, or a grouped converter would pass as a plain enhanced one.
const uint32_t kMethodMask = 0x30000000;
const uint32_t kMethodEnhanced = 0x20000000;
const uint32_t kMethodGroup = 0x30000000;

// Fields of the coefficient registers.
const uint32_t kOddMask11 = 0x7FF;
const uint32_t kEvenMask11 = 0x7FF0000;
const uint32_t kEvenShift11 = 16;
const uint32_t kOddMask13 = 0x1FFF;
const uint32_t kEvenMask13 = 0x7FFC000;
const uint32_t kEvenShift13 = 14;

// Puts the upper eleven bits of the 13-bit coefficient in field bits 0-10 and its two lowest bits
// in field bits 11-12. For example 5 becomes (5 >> 2) | (1 << 11) = 0x801, and JoinOdd13 turns
// 0x801 back into 4 | 1 = 5. The input must fit in 13 bits, since a higher bit would land on the
// two moved ones.
inline uint32_t SplitOdd13(uint32_t c) { return (c >> 2) | ((c & 3) << 11); }
inline uint32_t JoinOdd13(uint32_t field) { return ((field & 0x7FF) << 2) | ((field >> 11) & 3); }

// The ten coefficients of a record, in register order.
uint32_t* CoefficientSlot(ColorSpaceConverterCustomCoefficients& c, unsigned index)
{
    // The table holds addresses inside the caller's record, so the returned pointer lives only as
    // long as that record. The index is not checked and must be 0 to 9; coefficient n sits at
    // index n - 1.
    uint32_t* const slots[10] = {&c.Coefficient1, &c.Coefficient2, &c.Coefficient3, &c.Coefficient4,
                                 &c.Coefficient5, &c.Coefficient6, &c.Coefficient7, &c.Coefficient8,
                                 &c.Coefficient9, &c.Coefficient10};
    return slots[index];
}
}  // namespace

// ------------------------------------------------------------- single fields

bool CKDR7Card::SetColorSpaceMatrixSelect(KDR7ColorSpaceMatrixType type, KDR7Channel channel)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    // Bit 30 lies in the register that also holds coefficients 1 and 2, next to the flags in bits
    // 28, 29 and 31. The mask keeps the write to this one bit, so the select can be changed
    // without loading the coefficients again.
    return WriteRegister(kCoefficientRegs[0][channel], type, 0x40000000, 30);
}

bool CKDR7Card::GetColorSpaceMatrixSelect(KDR7ColorSpaceMatrixType& type, KDR7Channel channel)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    if (!ReadRegister(kCoefficientRegs[0][channel], v, 0x40000000, 30))
        return false;
    // Reached only after a good read, so on failure the caller's type keeps its former value.
    type = static_cast<KDR7ColorSpaceMatrixType>(v);
    return true;
}

bool CKDR7Card::SetColorSpaceRGBBlackRange(KDR7_CSC_RGB_Range range, KDR7Channel channel)
{
    // The field is the single bit 31, so a range above the SMPTE value is refused before it can be
    // cut down to one bit.
    if (IS_CHANNEL_INVALID(channel) || range > KDR7_CSC_RGB_RANGE_SMPTE)
        return false;
    return WriteRegister(kCoefficientRegs[1][channel], range, 0x80000000, 31);
}

bool CKDR7Card::GetColorSpaceRGBBlackRange(KDR7_CSC_RGB_Range& range, KDR7Channel channel)
{
    // Set before the first check, so a caller that ignores the result still sees an invalid range
    // rather than a stale one.
    range = KDR7_CSC_RGB_RANGE_INVALID;
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    if (!ReadRegister(kCoefficientRegs[1][channel], v, 0x80000000, 31))
        return false;
    range = static_cast<KDR7_CSC_RGB_Range>(v);
    return true;
}

bool CKDR7Card::SetColorSpaceUseCustomCoefficient(uint32_t use, KDR7Channel channel)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    // This is bit 31 of the register of coefficients 1 and 2; the same bit in the next register is
    // the RGB black range. The field is one bit wide, so use is meant to be 0 or 1.
    return WriteRegister(kCoefficientRegs[0][channel], use, 0x80000000, 31);
}

bool CKDR7Card::GetColorSpaceUseCustomCoefficient(uint32_t& use, KDR7Channel channel)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    return ReadRegister(kCoefficientRegs[0][channel], use, 0x80000000, 31);
}

bool CKDR7Card::SetColorSpaceMakeAlphaFromKey(bool make, KDR7Channel channel)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    return WriteRegister(kCoefficientRegs[0][channel], make ? 1 : 0, 0x20000000, 29);
}

bool CKDR7Card::GetColorSpaceMakeAlphaFromKey(uint32_t& make, KDR7Channel channel)
{
    if (IS_CHANNEL_INVALID(channel))
        return false;
    return ReadRegister(kCoefficientRegs[0][channel], make, 0x20000000, 29);
}

bool CKDR7Card::GetColorSpaceVideoKeySyncFail(bool& failed, KDR7Channel channel)
{
    // False together with a false result means that the status is not known; only a true result
    // makes it mean that no sync failure is flagged.
    failed = false;
    if (IS_CHANNEL_INVALID(channel))
        return false;
    uint32_t v = 0;
    if (!ReadRegister(kCoefficientRegs[0][channel], v, 0x10000000, 28))
        return false;
    failed = v == 1;
    return true;
}

// -------------------------------------------------------- custom coefficients

namespace {
// The two coefficient forms: masks and shifts of the odd and even
// coefficient of a pair, and the odd one's packing into its field.
struct CoefficientForm {
    // The odd coefficient always starts at bit 0, so only the even one needs a shift. The two
    // masks of a form do not overlap, and both stay below bit 28, where the flag bits of the first
    // two registers begin.
    uint32_t oddMask, evenMask, evenShift;
    bool split;  // 13-bit form: the odd coefficient is split over its field
};
const CoefficientForm kForm11 = {kOddMask11, kEvenMask11, kEvenShift11, false};
const CoefficientForm kForm13 = {kOddMask13, kEvenMask13, kEvenShift13, true};

// Writes the ten coefficients pair by pair, odd before even; stops at the
// first refused write.
bool WriteCoefficients(CKDR7Card& card, const CoefficientForm& form,
                       const ColorSpaceConverterCustomCoefficients& coefficients, KDR7Channel channel)
{
    // The channel is the column index into the eight-column register table, so it has to be
    // checked before the first lookup.
    if (card.IS_CHANNEL_INVALID(channel))
        return false;
    // CoefficientSlot hands out writable pointers and cannot take the const record, hence the
    // local copy.
    ColorSpaceConverterCustomCoefficients c = coefficients;
    for (unsigned pair = 0; pair < 5; ++pair) {
        const uint32_t reg = kCoefficientRegs[pair][channel];
        const uint32_t odd = *CoefficientSlot(c, 2 * pair);
        // Both halves of a pair go to the same register under separate masks. There is no
        // rollback: if pair 2 is refused, pairs 0 and 1 already hold the new values and the
        // converter runs on a mixture until a full set is written.
        if (!card.WriteRegister(reg, form.split ? SplitOdd13(odd) : odd, form.oddMask, 0) ||
            !card.WriteRegister(reg, *CoefficientSlot(c, 2 * pair + 1), form.evenMask, form.evenShift))
            return false;
    }
    return true;
}

// Reads them back in the same order; stops at the first failed read, the
// later coefficients keeping their values.
bool ReadCoefficients(CKDR7Card& card, const CoefficientForm& form, ColorSpaceConverterCustomCoefficients& coefficients,
                      KDR7Channel channel)
{
    if (card.IS_CHANNEL_INVALID(channel))
        return false;
    for (unsigned pair = 0; pair < 5; ++pair) {
        const uint32_t reg = kCoefficientRegs[pair][channel];
        uint32_t field = 0;
        // The odd coefficient goes through a local because the split form has to be joined first;
        // the even one is contiguous in both forms and is read straight into its slot.
        if (!card.ReadRegister(reg, field, form.oddMask, 0))
            return false;
        *CoefficientSlot(coefficients, 2 * pair) = form.split ? JoinOdd13(field) : field;
        if (!card.ReadRegister(reg, *CoefficientSlot(coefficients, 2 * pair + 1), form.evenMask, form.evenShift))
            return false;
    }
    return true;
}
}  // namespace

bool CKDR7Card::SetColorSpaceCustomCoefficients(const ColorSpaceConverterCustomCoefficients& coefficients,
                                                KDR7Channel channel)
{
    return WriteCoefficients(*this, kForm11, coefficients, channel);
}

bool CKDR7Card::GetColorSpaceCustomCoefficients(ColorSpaceConverterCustomCoefficients& coefficients,
                                                KDR7Channel channel)
{
    return ReadCoefficients(*this, kForm11, coefficients, channel);
}

bool CKDR7Card::SetColorSpaceCustomCoefficients12Bit(const ColorSpaceConverterCustomCoefficients& coefficients,
                                                     KDR7Channel channel)
{
    // The 12Bit methods use the 13-bit fields with the split odd coefficient. Set and get must use
    // the same form, as the 11-bit pair would read these fields at other bit positions.
    return WriteCoefficients(*this, kForm13, coefficients, channel);
}

bool CKDR7Card::GetColorSpaceCustomCoefficients12Bit(ColorSpaceConverterCustomCoefficients& coefficients,
                                                     KDR7Channel channel)
{
    return ReadCoefficients(*this, kForm13, coefficients, channel);
}

// -------------------------------------------------------------------- method

bool CKDR7Card::GetColorSpaceMethod(KDR7ColorSpaceMethod& method, KDR7Channel channel)
{
    method = KDR7_CSC_METHOD_NONE;
    const KDR7DeviceID id = GetDeviceID();
    if (IS_CHANNEL_INVALID(channel) || KDR7DeviceGetNumCSCs(id) == 0)
        return false;
    // From here on the answer is standard unless a register says otherwise. A failed read below
    // therefore returns false with method already set to standard, not to none.
    method = KDR7_CSC_METHOD_STANDARD;
    if (!KDR7DeviceCanDoEnhancedCSC(id))
        return true;
    uint32_t group = 0;
    // Group mode is recorded only in the register of the first channel of each four: channel 1 for
    // 1-4, channel 5 for 5-8. Channel 3, for example, reads register 5120 first and its own 5248
    // only if the group value is not found there.
    if (!ReadRegister(channel < KDR7_CHANNEL5 ? kEnhancedModeRegs[0] : kEnhancedModeRegs[4], group, kMethodMask, 0))
        return false;
    if (group == kMethodGroup) {
        method = KDR7_CSC_METHOD_ENHANCED_GROUP4;
        return true;
    }
    uint32_t own = 0;
    if (!ReadRegister(kEnhancedModeRegs[channel], own, kMethodMask, 0))
        return false;
    // Testing the one bit is enough here, because a group value in the leading channel's register
    // has already returned above.
    if (own & kMethodEnhanced)
        method = KDR7_CSC_METHOD_ENHANCED;
    return true;
}

KDR7ColorSpaceMethod CKDR7Card::GetColorSpaceMethod(KDR7Channel channel)
{
    KDR7ColorSpaceMethod method = KDR7_CSC_METHOD_NONE;
    // The result is dropped, so the caller cannot tell a failed register read from a real standard
    // method; use the other overload where that matters.
    GetColorSpaceMethod(method, channel);
    return method;
}

bool CKDR7Card::SetColorSpaceMethod(KDR7ColorSpaceMethod method, KDR7Channel channel)
{
    const KDR7DeviceID id = GetDeviceID();
    if (IS_CHANNEL_INVALID(channel) || KDR7DeviceGetNumCSCs(id) == 0)
        return false;
    // Without the enhanced converter there is no mode register to write: asking for the standard
    // method succeeds as it stands, and any other request is refused.
    if (!KDR7DeviceCanDoEnhancedCSC(id))
        return method == KDR7_CSC_METHOD_STANDARD;
    uint32_t field = 0;
    switch (method) {
    case KDR7_CSC_METHOD_STANDARD:
        field = 0;
        break;
    case KDR7_CSC_METHOD_ENHANCED:
        field = kMethodEnhanced;
        break;
    case KDR7_CSC_METHOD_ENHANCED_GROUP4:
        // Only the register of channel 1 or 5 is consulted for the group value, so a group is set
        // through those two channels and a request on any other is refused.
        if (channel != KDR7_CHANNEL1 && channel != KDR7_CHANNEL5)
            return false;
        field = kMethodGroup;
        break;
    default:
        return false;
    }
    // A refused write is reported: the converter would otherwise keep its
    // old method while the caller believes it changed.
    return WriteRegister(kEnhancedModeRegs[channel], field, kMethodMask, 0);
}
