// Text building blocks shared by the register value decoders
// (kdr7registerdecoders*.cpp). Every number is formatted into a local buffer,
// so no stream state (base, fill, precision) exists to leak between fields or
// calls.
#pragma once

#include <cstdint>
#include <string>

namespace kdr7regtext {

// Bit `bit` of value (bit 0 least significant); false for bit 32 and above.
inline bool Bit(uint32_t value, unsigned bit)
{
    return bit < 32 && ((value >> bit) & 1u) != 0;
}

// Field of `width` bits starting at bit `shift`.
inline uint32_t Field(uint32_t value, unsigned shift, unsigned width)
{
    if (shift >= 32)
        return 0;
    const uint32_t shifted = value >> shift;
    return width >= 32 ? shifted : (shifted & ((1u << width) - 1u));
}

// The word for a 1 bit or for a 0 bit.
inline const char* Pick(uint32_t value, unsigned bit, const char* whenSet, const char* whenClear)
{
    return Bit(value, bit) ? whenSet : whenClear;
}

inline const char* YesNo(uint32_t value, unsigned bit)
{
    return Pick(value, bit, "Y", "N");
}
inline const char* EnabledDisabled(uint32_t value, unsigned bit)
{
    return Pick(value, bit, "Enabled", "Disabled");
}
inline const char* DisabledEnabled(uint32_t value, unsigned bit)
{
    return Pick(value, bit, "Disabled", "Enabled");
}
inline const char* SetNotSet(uint32_t value, unsigned bit)
{
    return Pick(value, bit, "Set", "Not Set");
}
inline const char* OnOff(uint32_t value, unsigned bit)
{
    return Pick(value, bit, "On", "Off");
}
inline const char* ActiveInactive(uint32_t value, unsigned bit)
{
    return Pick(value, bit, "Active", "Inactive");
}

// Decimal, no padding.
std::string Dec(uint64_t value);
std::string DecSigned(int64_t value);
// Decimal zero-padded to at least `width` digits.
std::string Dec0(uint64_t value, unsigned width);
// "0x" + upper-case hexadecimal zero-padded to at least `width` digits.
std::string Hex(uint32_t value, unsigned width);
// The same without "0x".
std::string BareHex(uint32_t value, unsigned width);
// Hex(value, width) + " (" + decimal + ")".
std::string HexDec(uint32_t value, unsigned width);
// Default floating-point form: at most six significant digits, no trailing
// zeros.
std::string Float(double value);
// Fixed notation with `decimals` decimals, right-aligned in `width`
// characters (blank fill).
std::string Fixed(double value, unsigned decimals, unsigned width = 0);

// Lines joined by single line feeds, none after the last. An empty line still
// takes its separator.
class Lines {
public:
    Lines& Add(const std::string& line)
    {
        if (mCount++)
            mText += '\n';
        mText += line;
        return *this;
    }
    Lines& Add(const std::string& label, const std::string& value)
    {
        if (mCount++)
            mText += '\n';
        mText += label;
        mText += value;
        return *this;
    }
    const std::string& Text() const { return mText; }
    size_t Count() const { return mCount; }

private:
    std::string mText;
    size_t mCount = 0;
};

}  // namespace kdr7regtext
