// Register value decoders: the shared number forms and the table of built-in
// decoder objects the register database uses.
#include "kdr7registerdecoders.h"

#include <cinttypes>
#include <cstdio>

#include "kdr7registerdecodertext.h"

namespace kdr7regtext {

std::string Dec(uint64_t value)
{
    // The longest uint64_t has 20 digits, so the text and its terminator fit in 24 bytes.
    char text[24];
    std::snprintf(text, sizeof text, "%" PRIu64, value);
    return text;
}

std::string DecSigned(int64_t value)
{
    // The smallest int64_t prints as a minus sign and 19 digits, 20 characters in all.
    char text[24];
    std::snprintf(text, sizeof text, "%" PRId64, value);
    return text;
}

std::string Dec0(uint64_t value, unsigned width)
{
    // Width is capped at 32 while still unsigned: a huge value cast to int could turn negative,
    // which printf reads as left-justify, and a wide one would be cut off by the buffer. Dec0(7,
    // 3) gives "007".
    char text[48];
    std::snprintf(text, sizeof text, "%0*" PRIu64, static_cast<int>(width > 32 ? 32 : width), value);
    return text;
}

std::string BareHex(uint32_t value, unsigned width)
{
    char text[48];
    std::snprintf(text, sizeof text, "%0*" PRIX32, static_cast<int>(width > 32 ? 32 : width), value);
    return text;
}

std::string Hex(uint32_t value, unsigned width)
{
    // Width counts the digits after "0x" and is a minimum: Hex(0x1A, 4) gives "0x001A", while a
    // longer value keeps all its digits.
    return "0x" + BareHex(value, width);
}

std::string HexDec(uint32_t value, unsigned width)
{
    return Hex(value, width) + " (" + Dec(value) + ")";
}

std::string Float(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string Fixed(double value, unsigned decimals, unsigned width)
{
    // The largest double has 309 digits before the point; with a sign, the point and the capped 20
    // decimals it still fits.
    char text[400];
    std::snprintf(text, sizeof text, "%*.*f", static_cast<int>(width > 64 ? 64 : width),
                  static_cast<int>(decimals > 20 ? 20 : decimals), value);
    return text;
}

}  // namespace kdr7regtext

namespace {

// Constant-initialised: the decoders have no data, so they exist before any
// code runs and stay until the process ends.
const RegisterExpert::Decoder kBaseDecoder{};
#define KDR7_REGDECODER_INSTANCE(name) const RegisterExpert::Decode##name k##name##Decoder{};
// kBuiltIn expands the same list after the base decoder at index 0, so the first kind in the list
// must have enum value 1 and the rest must follow in list order.
KDR7_REGISTER_DECODER_KINDS(KDR7_REGDECODER_INSTANCE)
#undef KDR7_REGDECODER_INSTANCE

const RegisterExpert::Decoder* const kBuiltIn[kKDR7RegDecoderCount] = {
    &kBaseDecoder,
#define KDR7_REGDECODER_POINTER(name) &k##name##Decoder,
    KDR7_REGISTER_DECODER_KINDS(KDR7_REGDECODER_POINTER)
#undef KDR7_REGDECODER_POINTER
};

}  // namespace

const RegisterExpert::Decoder& KDR7BuiltInRegisterDecoder(KDR7RegDecoder kind)
{
    const size_t index = static_cast<size_t>(kind);
    // The bound is tested before the table is read, and both paths refer to static objects, so
    // callers may keep the reference.
    return index < kKDR7RegDecoderCount ? *kBuiltIn[index] : kBaseDecoder;
}
