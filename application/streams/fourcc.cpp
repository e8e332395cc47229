/*
 * Answers questions about a media format code from one constant table and fills buffers to match
 * the format. An object pairs a code with the index of its table row. Set searches the table once,
 * and the instance queries then read that row through the header's getters. A code with no match
 * keeps its value but points at row 0, whose sizes are zero. BuildScan and BuildSilence write
 * pixels or samples according to the row's columns, while the static functions search the table on
 * their own. Searches run from the top and the first match wins, so row order is part of the
 * behaviour.
 */
#include "fourcc.h"

#include <cstdio>
#include <cstring>

#include "streamsbuffer.h"

// Values are positional and must follow the field order of StreamsFourccEntry. Row 0 has to stay
// the fallback, because lookups use index 0 for "no match". An alias carries another row's code in
// its second column: 'UYVY' and 'uyvy' both name '2vuy'. Keep the canonical row above its aliases
// where they share a pixel format, since converting a format back to a code returns the first hit:
// format 2 gives '2vuy' from row 19, not 'UYVY' from row 20. The extern declaration in the header
// gives this const array external linkage.
const StreamsFourccEntry fourccList[kStreamsFourccRows] = {
    {0x20202020u, 0x20202020u, "????", StreamsFourccFamily(0), 0, 0, 0, 0, 0, 0, ZUK_PixelFormat(0), 0, {0, 0, 0, 0}, 0, 0, 1, 0},  // 0
    {0x62343872u /* 'b48r' */, 0x62343872u /* 'b48r' */, "12 bit RGB", StreamsFourccFamily(1), 6, 1, 48, 16, 0, 0, ZUK_PixelFormat(24), 1, {0, 1, 2, 3}, 2, 0, 1, 3},  // 1
    {0x42475241u /* 'BGRA' */, 0x42475241u /* 'BGRA' */, "8 bit BGRA", StreamsFourccFamily(1), 4, 1, 32, 8, 0, 0, ZUK_PixelFormat(3), 1, {2, 1, 0, 3}, 2, 1, 1, 4},  // 2
    {0x41424752u /* 'ABGR' */, 0x41424752u /* 'ABGR' */, "8 bit ABGR", StreamsFourccFamily(1), 4, 1, 32, 8, 0, 0, ZUK_PixelFormat(0), 1, {3, 2, 1, 0}, 0, 1, 1, 0},  // 3
    {0x52474241u /* 'RGBA' */, 0x52474241u /* 'RGBA' */, "8 bit RGBA", StreamsFourccFamily(1), 4, 1, 32, 8, 0, 0, ZUK_PixelFormat(7), 1, {0, 1, 2, 3}, 0, 1, 1, 4},  // 4
    {0x41524742u /* 'ARGB' */, 0x41524742u /* 'ARGB' */, "8 bit RGBA", StreamsFourccFamily(1), 4, 1, 32, 8, 0, 0, ZUK_PixelFormat(4), 1, {1, 2, 3, 0}, 0, 1, 1, 4},  // 5
    {0x62677241u /* 'bgrA' */, 0x42475241u /* 'BGRA' */, "8 bit BGRA", StreamsFourccFamily(1), 4, 1, 32, 8, 0, 0, ZUK_PixelFormat(3), 1, {2, 1, 0, 3}, 0, 1, 1, 4},  // 6
    {0x72676261u /* 'rgba' */, 0x52474241u /* 'RGBA' */, "8 bit RGBA", StreamsFourccFamily(1), 4, 1, 32, 8, 0, 0, ZUK_PixelFormat(7), 1, {0, 1, 2, 3}, 0, 1, 1, 4},  // 7
    {0x61726742u /* 'argB' */, 0x41524742u /* 'ARGB' */, "8 bit RGBA", StreamsFourccFamily(1), 4, 1, 32, 8, 0, 0, ZUK_PixelFormat(4), 1, {1, 2, 3, 0}, 0, 1, 1, 4},  // 8
    {0x72676220u /* 'rgb ' */, 0x72676220u /* 'rgb ' */, "8 bit Apple (rgb )", StreamsFourccFamily(1), 3, 1, 24, 8, 0, 0, ZUK_PixelFormat(13), 1, {0, 1, 2, 3}, 0, 0, 1, 3},  // 9
    {0x32344247u /* '24BG' */, 0x32344247u /* '24BG' */, "8 bit BGR", StreamsFourccFamily(1), 3, 1, 24, 8, 0, 0, ZUK_PixelFormat(14), 1, {2, 1, 0, 4}, 0, 0, 1, 3},  // 10
    {0x72617720u /* 'raw ' */, 0x72676220u /* 'rgb ' */, "8 bit RGB", StreamsFourccFamily(1), 3, 1, 24, 8, 0, 0, ZUK_PixelFormat(13), 1, {0, 1, 2, 4}, 2, 0, 1, 3},  // 11
    {24u, 0x72676220u /* 'rgb ' */, "8 bit RGB", StreamsFourccFamily(1), 3, 1, 24, 8, 0, 0, ZUK_PixelFormat(13), 1, {0, 1, 2, 4}, 2, 0, 1, 3},  // 12
    {32u, 0x41524742u /* 'ARGB' */, "8 bit RGBA", StreamsFourccFamily(1), 4, 1, 32, 8, 0, 0, ZUK_PixelFormat(4), 1, {1, 2, 3, 0}, 2, 1, 1, 4},  // 13
    {0x52313067u /* 'R10g' */, 0x52313067u /* 'R10g' */, "10 bit BE Log RGB", StreamsFourccFamily(1), 4, 1, 32, 10, 0, 0, ZUK_PixelFormat(0), 1, {0, 0, 0, 0}, 0, 0, 1, 3},  // 14
    {0x5231306Bu /* 'R10k' */, 0x5231306Bu /* 'R10k' */, "10 bit BE RGB", StreamsFourccFamily(1), 4, 1, 32, 10, 0, 0, ZUK_PixelFormat(8), 1, {0, 0, 0, 0}, 3, 0, 1, 3},  // 15
    {0x72313067u /* 'r10g' */, 0x72313067u /* 'r10g' */, "10 bit LE Log RGB", StreamsFourccFamily(1), 4, 1, 32, 10, 0, 0, ZUK_PixelFormat(0), 1, {0, 0, 0, 0}, 0, 0, 1, 3},  // 16
    {0x7231306Bu /* 'r10k' */, 0x7231306Bu /* 'r10k' */, "10 bit LE RGB", StreamsFourccFamily(1), 4, 1, 32, 10, 0, 0, ZUK_PixelFormat(16), 1, {0, 0, 0, 0}, 0, 0, 1, 3},  // 17
    {0x7231316Bu /* 'r11k' */, 0x7231306Bu /* 'r10k' */, "10 bit LE RGB (r10k)", StreamsFourccFamily(1), 4, 1, 32, 10, 0, 0, ZUK_PixelFormat(16), 1, {0, 0, 0, 0}, 0, 0, 1, 3},  // 18
    {0x32767579u /* '2vuy' */, 0x32767579u /* '2vuy' */, "8 bit YCbCr", StreamsFourccFamily(1), 2, 1, 16, 8, 0, 0, ZUK_PixelFormat(2), 2, {1, 0, 0, 0}, 2, 0, 1, 1},  // 19
    {0x55595659u /* 'UYVY' */, 0x32767579u /* '2vuy' */, "8 bit UYVY", StreamsFourccFamily(1), 2, 1, 16, 8, 0, 0, ZUK_PixelFormat(2), 2, {1, 0, 0, 0}, 1, 0, 1, 1},  // 20
    {0x75797679u /* 'uyvy' */, 0x32767579u /* '2vuy' */, "8 bit uyvy", StreamsFourccFamily(1), 2, 1, 16, 8, 0, 0, ZUK_PixelFormat(2), 2, {1, 0, 0, 0}, 0, 0, 1, 1},  // 21
    {0x32567579u /* '2Vuy' */, 0x32767579u /* '2vuy' */, "8 bit 2Vuy", StreamsFourccFamily(1), 2, 1, 16, 8, 0, 0, ZUK_PixelFormat(2), 2, {1, 0, 0, 0}, 0, 0, 1, 1},  // 22
    {0x79757673u /* 'yuvs' */, 0x59555932u /* 'YUY2' */, "8 bit yuvs", StreamsFourccFamily(1), 2, 1, 16, 8, 0, 0, ZUK_PixelFormat(6), 2, {0, 1, 0, 0}, 0, 0, 1, 1},  // 23
    {0x59555932u /* 'YUY2' */, 0x59555932u /* 'YUY2' */, "8 bit YUY2", StreamsFourccFamily(1), 2, 1, 16, 8, 0, 0, ZUK_PixelFormat(6), 2, {0, 1, 0, 0}, 0, 0, 1, 1},  // 24
    {0x59555956u /* 'YUYV' */, 0x59555932u /* 'YUY2' */, "8 bit YUY2", StreamsFourccFamily(1), 2, 1, 16, 8, 0, 0, ZUK_PixelFormat(6), 2, {0, 1, 0, 0}, 0, 0, 1, 1},  // 25
    {0x79757632u /* 'yuv2' */, 0x79757632u /* 'yuv2' */, "8 bit yuv2 Full", StreamsFourccFamily(1), 2, 1, 16, 8, 0, 0, ZUK_PixelFormat(0), 2, {0, 1, 0, 0}, 0, 0, 1, 1},  // 26
    {0x79757675u /* 'yuvu' */, 0x79757632u /* 'yuv2' */, "8 bit YUV Full", StreamsFourccFamily(1), 2, 1, 16, 8, 0, 0, ZUK_PixelFormat(0), 2, {0, 1, 0, 0}, 0, 0, 1, 1},  // 27
    {0x49343230u /* 'I420' */, 0x49343230u /* 'I420' */, "8 bit YCbCr 420P3", StreamsFourccFamily(1), 3, 2, 12, 8, 0, 0, ZUK_PixelFormat(37), 2, {0, 0, 0, 0}, 0, 0, 3, 2},  // 28
    {0x59343242u /* 'Y42B' */, 0x59343242u /* 'Y42B' */, "8 bit YCbCr 422P3", StreamsFourccFamily(1), 2, 1, 16, 8, 0, 0, ZUK_PixelFormat(38), 2, {0, 0, 0, 0}, 0, 0, 3, 1},  // 29
    {0x4E563132u /* 'NV12' */, 0x4E563132u /* 'NV12' */, "8 bit YCbCr 420P2", StreamsFourccFamily(1), 2, 1, 12, 8, 0, 0, ZUK_PixelFormat(43), 2, {0, 0, 0, 0}, 0, 0, 2, 2},  // 30
    {0x4E563136u /* 'NV16' */, 0x4E563136u /* 'NV16' */, "8 bit YCbCr 422P2", StreamsFourccFamily(1), 2, 1, 16, 8, 0, 0, ZUK_PixelFormat(44), 2, {0, 0, 0, 0}, 0, 0, 2, 1},  // 31
    {0x59330B0Au, 0x59330B0Au, "10 bLE YCbCr 420P3", StreamsFourccFamily(1), 3, 1, 15, 10, 0, 0, ZUK_PixelFormat(39), 2, {0, 0, 0, 0}, 0, 0, 3, 2},  // 32
    {0x59330A0Au, 0x59330A0Au, "10 bLE YCbCr 422P3", StreamsFourccFamily(1), 4, 1, 20, 10, 0, 0, ZUK_PixelFormat(40), 2, {0, 0, 0, 0}, 0, 0, 3, 1},  // 33
    {0x50303130u /* 'P010' */, 0x50303130u /* 'P010' */, "10 bLE YCbCr 420P2", StreamsFourccFamily(1), 3, 1, 15, 10, 0, 0, ZUK_PixelFormat(45), 2, {0, 0, 0, 0}, 0, 0, 2, 2},  // 34
    {0x4E563230u /* 'NV20' */, 0x4E563230u /* 'NV20' */, "10 bLE YCbCr 422P2", StreamsFourccFamily(1), 4, 1, 20, 10, 0, 0, ZUK_PixelFormat(46), 2, {0, 0, 0, 0}, 0, 0, 2, 1},  // 35
    {0x32593230u /* '2Y20' */, 0x32593230u /* '2Y20' */, "10 bit LE YCbCr 420P2", StreamsFourccFamily(1), 4, 1, 15, 10, 0, 0, ZUK_PixelFormat(41), 2, {0, 0, 0, 0}, 0, 0, 2, 2},  // 36
    {0x32593232u /* '2Y22' */, 0x32593232u /* '2Y22' */, "10 bit LE YCbCr 422P2", StreamsFourccFamily(1), 4, 1, 20, 10, 0, 0, ZUK_PixelFormat(42), 2, {0, 0, 0, 0}, 0, 0, 2, 1},  // 37
    {0x76323130u /* 'v210' */, 0x76323130u /* 'v210' */, "10 bit YCbCr", StreamsFourccFamily(1), 16, 6, 20, 10, 0, 0, ZUK_PixelFormat(1), 2, {0, 0, 0, 0}, 15, 0, 1, 1},  // 38
    {0x42475246u /* 'BGRF' */, 0x42475246u /* 'BGRF' */, "32 bit RGBA Float", StreamsFourccFamily(1), 16, 1, 128, 32, 0, 1, ZUK_PixelFormat(0), 1, {2, 1, 0, 3}, 0, 1, 1, 4},  // 39
    {0x46524742u /* 'FRGB' */, 0x46524742u /* 'FRGB' */, "32 bit RGBA Float", StreamsFourccFamily(1), 16, 1, 128, 32, 0, 1, ZUK_PixelFormat(0), 1, {1, 2, 3, 0}, 0, 1, 1, 4},  // 40
    {0x42363441u /* 'B64A' */, 0x42363441u /* 'B64A' */, "16 bit RGBA", StreamsFourccFamily(1), 8, 1, 64, 16, 0, 0, ZUK_PixelFormat(0), 1, {2, 1, 0, 3}, 0, 1, 1, 4},  // 41
    {0x62363461u /* 'b64a' */, 0x62363461u /* 'b64a' */, "16 bit RGBA", StreamsFourccFamily(1), 8, 1, 64, 16, 0, 0, ZUK_PixelFormat(0), 1, {2, 1, 0, 3}, 0, 1, 1, 4},  // 42
    {0x41363442u /* 'A64B' */, 0x41363442u /* 'A64B' */, "16 bit RGBA", StreamsFourccFamily(1), 8, 1, 64, 16, 0, 0, ZUK_PixelFormat(0), 1, {1, 2, 3, 0}, 0, 1, 1, 4},  // 43
    {0x54455854u /* 'TEXT' */, 0x54455854u /* 'TEXT' */, "ASCII Art ", StreamsFourccFamily(1), 1, 1, 8, 8, 0, 0, ZUK_PixelFormat(0), 0, {0, 0, 0, 0}, 0, 0, 1, 0},  // 44
    {0x736F7774u /* 'sowt' */, 0x736F7774u /* 'sowt' */, "16 bit LE PCM", StreamsFourccFamily(2), 2, 1, 16, 16, 0, 0, ZUK_PixelFormat(0), 0, {0, 0, 0, 0}, 15, 0, 1, 0},  // 45
    {0x74776F73u /* 'twos' */, 0x74776F73u /* 'twos' */, "16 bit BE PCM", StreamsFourccFamily(2), 2, 1, 16, 16, 1, 0, ZUK_PixelFormat(0), 0, {0, 0, 0, 0}, 0, 0, 1, 0},  // 46
    {0x34326E69u /* '42ni' */, 0x34326E69u /* '42ni' */, "24 bit LE PCM", StreamsFourccFamily(2), 3, 1, 24, 24, 0, 0, ZUK_PixelFormat(0), 0, {0, 0, 0, 0}, 15, 0, 1, 0},  // 47
    {0x696E3234u /* 'in24' */, 0x696E3234u /* 'in24' */, "24 bit BE PCM", StreamsFourccFamily(2), 3, 1, 24, 24, 1, 0, ZUK_PixelFormat(0), 0, {0, 0, 0, 0}, 0, 0, 1, 0},  // 48
    {0x32336E69u /* '23ni' */, 0x32336E69u /* '23ni' */, "32 bit LE PCM", StreamsFourccFamily(2), 4, 1, 32, 32, 0, 0, ZUK_PixelFormat(0), 0, {0, 0, 0, 0}, 15, 0, 1, 0},  // 49
    {0x696E3332u /* 'in32' */, 0x696E3332u /* 'in32' */, "32 bit BE PCM", StreamsFourccFamily(2), 4, 1, 32, 32, 1, 0, ZUK_PixelFormat(0), 0, {0, 0, 0, 0}, 0, 0, 1, 0},  // 50
    {0x32336C66u /* '23lf' */, 0x32336C66u /* '23lf' */, "32 bit LE float PCM", StreamsFourccFamily(2), 4, 1, 32, 32, 0, 1, ZUK_PixelFormat(0), 0, {0, 0, 0, 0}, 15, 0, 1, 0},  // 51
    {0x666C3332u /* 'fl32' */, 0x666C3332u /* 'fl32' */, "32 bit BE float PCM", StreamsFourccFamily(2), 4, 1, 32, 32, 1, 1, ZUK_PixelFormat(0), 0, {0, 0, 0, 0}, 0, 0, 1, 0},  // 52
    {0x34366C66u /* '46lf' */, 0x34366C66u /* '46lf' */, "64 bit LE float PCM", StreamsFourccFamily(2), 8, 1, 64, 64, 0, 1, ZUK_PixelFormat(0), 0, {0, 0, 0, 0}, 0, 0, 1, 0},  // 53
    {0x666C3634u /* 'fl64' */, 0x666C3634u /* 'fl64' */, "64 bit BE float PCM", StreamsFourccFamily(2), 8, 1, 64, 64, 1, 1, ZUK_PixelFormat(0), 0, {0, 0, 0, 0}, 0, 0, 1, 0},  // 54
    {0x36316C66u /* '61lf' */, 0x34366C66u /* '46lf' */, "16 bit LE float PCM", StreamsFourccFamily(2), 2, 1, 16, 16, 0, 1, ZUK_PixelFormat(0), 0, {0, 0, 0, 0}, 0, 0, 1, 0},  // 55
    {0x666C3136u /* 'fl16' */, 0x666C3634u /* 'fl64' */, "16 bit BE float PCM", StreamsFourccFamily(2), 2, 1, 16, 16, 1, 1, ZUK_PixelFormat(0), 0, {0, 0, 0, 0}, 0, 0, 1, 0},  // 56
};

namespace {

// StreamsFourccCode takes a reference to an array of five chars, so a literal that is not exactly
// four characters plus terminator does not compile.
constexpr uint32_t kV210 = StreamsFourccCode("v210");
constexpr uint32_t kYUY2 = StreamsFourccCode("YUY2");
constexpr uint32_t kR10g = StreamsFourccCode("R10g");
constexpr uint32_t kR10k = StreamsFourccCode("R10k");
constexpr uint32_t kB48r = StreamsFourccCode("b48r");

// Turns a file extension into the bit used by the fileTypes column. The comparison is exact,
// including case: ".mov" and "mov" give 2, while "MOV" gives 0.
uint32_t ExtensionMask(const char* extension)
{
    // strcmp must not be given a null pointer, so null is treated like an unknown extension.
    if (extension == nullptr)
        return 0;
    static const struct {
        const char* dotted;
        const char* plain;
        uint32_t mask;
    } kinds[] = {{".avi", "avi", 1}, {".mov", "mov", 2}, {".wav", "wav", 4}, {".mxf", "mxf", 8}};
    for (const auto& k : kinds)
        if (strcmp(extension, k.dotted) == 0 || strcmp(extension, k.plain) == 0)
            return k.mask;
    // A mask of 0 shares no bit with a row, so the two extension queries then find nothing and
    // return 0.
    return 0;
}

// The shifts are done in int, and the cast drops what spills above 16 bits: 0x1234 becomes
// 0x123412, then 0x3412.
uint16_t Swap16(uint16_t v) { return uint16_t(v << 8 | v >> 8); }
uint32_t Swap32(uint32_t v) { return __builtin_bswap32(v); }

// Writes `bytes` bytes of the repeated `length`-byte pattern.
void WritePattern(uint8_t* dst, const void* pattern, uint32_t length, uint64_t bytes)
{
    // length must not be 0. With 2666 bytes and a 16-byte pattern there are 166 whole copies (2656
    // bytes), and the remaining 10 bytes come from the start of the pattern.
    const uint64_t whole = bytes / length;
    if (whole)
        StreamsBuffer::SetValVar(dst, pattern, int(length), uint32_t(whole));
    // Less than one pattern is left here, so the copy cannot read past the pattern's end.
    const uint64_t rest = bytes - whole * length;
    if (rest)
        memcpy(dst + whole * length, pattern, size_t(rest));
}

}  // namespace

// Safer: a text shorter than four characters is filled with spaces (the codes' own filler)
// instead of being read past its end, and a null text gives code 0.
StreamsFourcc::StreamsFourcc(const char* text)
{
    // Characters are shifted in from the top, so the first one ends in the most significant byte.
    // "raw" becomes 0x72617720, which is the code of the 'raw ' row.
    uint32_t code = 0;
    // Once set, this flag stays set, and the test below checks it before touching text[i]. That
    // order keeps the loop from reading behind the terminator or through a null pointer.
    bool ended = text == nullptr;
    for (int i = 0; i < 4; ++i) {
        if (!ended && text[i] == '\0')
            ended = true;
        // Going through uint8_t stops a character above 127 from being sign-extended over the
        // bytes already collected.
        code = code << 8 | (ended ? 0x20u : uint32_t(uint8_t(text[i])));
    }
    // For a null text the loop has collected four spaces, which are discarded here in favour of 0.
    Set(text == nullptr ? 0 : code);
}

// Keeps mCode and mRow in step; change the code only through here, or the row getters would
// describe a different format. An unmatched code is still returned by Query, while
// QueryIsRecognized answers false.
void StreamsFourcc::Set(uint32_t code)
{
    mCode = code;
    mRow = QueryTableOffset(code);
}

// Returns the argument, not the format that was stored. DVCPro, for example, is held under the
// code looked up for 8-bit YCbCr, and a format without a row leaves kBad in the object.
ZUK_PixelFormat StreamsFourcc::SetZukPixelFormat(ZUK_PixelFormat format)
{
    Set(ConvertZukPixelFormatToFourcc(format));
    return format;
}

// Compares whole bytes per sample, so 3 bytes, big-endian, integer selects 'in24' from its 24
// bits. A size with no row, such as 1 byte, leaves the object as it was.
uint32_t StreamsFourcc::SetViaAudioSettings(uint32_t bytesPerSample, bool bigEndian, bool isFloat)
{
    for (uint32_t i = 1; i < kStreamsFourccRows; ++i) {
        const StreamsFourccEntry& row = fourccList[i];
        if (row.family == StreamsFourccFamilyAudio && row.bitsPerSample / 8 == bytesPerSample &&
            (row.bigEndian != 0) == bigEndian && (row.isFloat != 0) == isFloat) {
            // The loop stops at the first match, as a later row with the same properties would
            // otherwise replace it.
            Set(row.code);
            break;
        }
    }
    // Without a match this is the earlier code, so the return value alone does not tell whether
    // the settings were found.
    return Query();
}

// Scales the width by the row's group: bytes per group over pixels per group. Overriding
// QueryPrimary or QueryMinSamples changes this result too, as both are virtual.
uint32_t StreamsFourcc::QueryBufferSize(uint32_t width) const
{
    // The test uses the primary code, so an alias of v210 would be padded too. The padded widths
    // are multiples of 48 pixels, or 128 bytes: 1280 becomes 1296, and 1296 * 16 / 6 gives 3456
    // bytes. Other widths go on unchanged; 1920 gives 5120 bytes.
    if (QueryPrimary() == kV210) {
        switch (width) {
        case 1280:
            width = 1296;
            break;
        case 2048:
            width = 2064;
            break;
        case 4096:
            width = 4128;
            break;
        case 8192:
            width = 8208;
            break;
        default:
            break;
        }
    }
    const uint32_t g = QueryMinSamples();
    const uint32_t b = QueryBytesPerGroup();
    // Only row 0 has a group of 0 pixels. An unrecognized code therefore has line size 0, and the
    // division below is never reached with a zero divisor.
    if (g == 0)
        return 0;
    if (g == 1)
        return width * b;
    // The product is formed in 64 bits before dividing, and the division rounds down. I420 has 3
    // bytes per 2 pixels, so 1920 pixels give 2880 bytes and 5 pixels give 7.
    return uint32_t(uint64_t(width) * b / g);
}

void StreamsFourcc::QueryName(char* buffer) const
{
    if (buffer == nullptr)
        return;
    const char* d = Row().description;
    memcpy(buffer, d, strlen(d) + 1);
}

void StreamsFourcc::QueryName(std::string& name) const { name = Row().description; }

// Goes through the virtual QueryRGBOffset, as the green and blue getters do, so an override of
// that one method changes these three as well.
uint32_t StreamsFourcc::QueryRedOffset() const
{
    uint32_t r, g, b, a;
    QueryRGBOffset(r, g, b, a);
    return r;
}

uint32_t StreamsFourcc::QueryGreenOffset() const
{
    uint32_t r, g, b, a;
    QueryRGBOffset(r, g, b, a);
    return g;
}

uint32_t StreamsFourcc::QueryBlueOffset() const
{
    uint32_t r, g, b, a;
    QueryRGBOffset(r, g, b, a);
    return b;
}

// Positions count components, not bytes: BuildScan uses them as indexes into arrays of bytes,
// 16-bit words or floats. The packed 10-bit RGB rows hold zeros here because their components are
// not separately addressable. A three-component row may hold an alpha position outside its pixel.
void StreamsFourcc::QueryRGBOffset(uint32_t& r, uint32_t& g, uint32_t& b, uint32_t& a) const
{
    const StreamsFourccEntry& row = Row();
    r = row.position[0];
    g = row.position[1];
    b = row.position[2];
    a = row.position[3];
}

// Chooses a fill by colour space and component size, asks the colour for its values in that space,
// builds one pixel or group and repeats it. The buffer pointer is returned on every path, so the
// result does not show whether anything was written. The caller must provide at least
// QueryBufferSize(count) bytes.
void* StreamsFourcc::BuildScan(void* buffer, int count, const StreamsColor& colour) const
{
    const uint32_t g = QueryMinSamples();
    // Safer: a null buffer is not written through (the other tests only restate what the
    // layout's own columns already lead to: nothing is written).
    if (buffer == nullptr || g == 0 || count <= 0 || !QueryVideo())
        return buffer;
    uint8_t* out = static_cast<uint8_t*>(buffer);
    // Rounds down to whole groups. Among the layouts filled here only v210 has a group larger than
    // one pixel, and its branch works from count instead, so that the last partial group is
    // covered.
    const uint32_t n = uint32_t(count) - uint32_t(count) % g;
    const uint32_t bpp = QueryBitsPerSample();
    const uint32_t bits = QueryBitsPerComponent();
    uint32_t pr, pg, pb, pa;
    QueryRGBOffset(pr, pg, pb, pa);

    if (QueryColorSpace() == 1) {
        if (bits == 8) {
            int32_t r, gr, bl;
            colour.Query(r, gr, bl, StreamsColorSpaceRgb8);
            const uint32_t size = bpp / 8;
            // Positions come from the table and index the small pixel array below, so a row whose
            // positions do not fit its pixel size is left unfilled.
            if ((size != 3 && size != 4) || pr >= size || pg >= size || pb >= size)
                return buffer;
            uint8_t pixel[4] = {0, 0, 0, 0};
            // Alpha is made fully opaque, and only when its position lies inside a four-byte
            // pixel. It is written before the colours, so a colour at the same position would win.
            if (size == 4 && pa < 4)
                pixel[pa] = 255;
            pixel[pr] = uint8_t(r);
            pixel[pg] = uint8_t(gr);
            pixel[pb] = uint8_t(bl);
            if (size == 3) {
                StreamsBuffer::SetVal24(out, pixel[0], pixel[1], pixel[2], n);
            } else {
                uint32_t word;
                // Copying the bytes keeps their memory order whatever the host's byte order. With
                // BGRA positions {2, 1, 0, 3}, red 10, green 20 and blue 30 become the bytes 30,
                // 20, 10, 255.
                memcpy(&word, pixel, 4);
                StreamsBuffer::SetVal32(out, word, n);
            }
        } else if (bits == 10) {
            int32_t r, gr, bl;
            colour.Query(r, gr, bl, StreamsColorSpaceRgb10);
            // Red occupies bits 20 to 29, green 10 to 19 and blue 0 to 9; the top two bits stay 0.
            // Red 1, green 2, blue 3 give 0x00100803.
            uint32_t word = uint32_t(r) << 20 | uint32_t(gr) << 10 | uint32_t(bl);
            const uint32_t primary = QueryPrimary();
            // These two big-endian rows have 0 in their bigEndian column, so QueryBigEndian cannot
            // be used to pick them; the primary code decides. 'r11k' has the primary 'r10k' and is
            // therefore not swapped.
            if (primary == kR10g || primary == kR10k)
                word = Swap32(word);
            StreamsBuffer::SetVal32(out, word, n);
        } else if (bits == 16) {
            int32_t r, gr, bl;
            colour.Query(r, gr, bl, StreamsColorSpaceRgb16);
            const uint32_t words = bpp / 16;
            // Besides the range check, the three colour positions must differ. A row with
            // placeholder zeros for its positions would otherwise write the three colours over
            // each other.
            if ((words != 3 && words != 4) || pr >= words || pg >= words || pb >= words || pr == pg || pg == pb ||
                pr == pb)
                return buffer;
            uint16_t pixel[4] = {0, 0, 0, 0};
            if (words == 4 && pa < 4)
                pixel[pa] = 65535;
            pixel[pr] = uint16_t(r);
            pixel[pg] = uint16_t(gr);
            pixel[pb] = uint16_t(bl);
            if (QueryBigEndian())
                for (uint16_t& w : pixel)
                    w = Swap16(w);
            // The pattern length is in bytes: 6 for 'b48r' with three words, 8 for the four-word
            // layouts.
            StreamsBuffer::SetValVar(out, pixel, int(words * 2), n);
        } else if (bits == 32 && QueryFloat()) {
            double r, gr, bl;
            colour.Query(r, gr, bl, StreamsColorSpaceRgbUnit);
            const uint32_t comps = bpp / 32;
            if ((comps != 3 && comps != 4) || pr >= comps || pg >= comps || pb >= comps)
                return buffer;
            float pixel[4] = {0, 0, 0, 0};
            // In float layouts opaque alpha is 1.0, in place of the integer maximum used by the
            // branches above.
            if (comps == 4 && pa < 4)
                pixel[pa] = 1.0f;
            pixel[pr] = float(r);
            pixel[pg] = float(gr);
            pixel[pb] = float(bl);
            if (QueryBigEndian()) {
                for (float& f : pixel) {
                    uint32_t w;
                    // The bits are moved with memcpy because the swap must act on the
                    // representation; a cast would convert the numeric value.
                    memcpy(&w, &f, 4);
                    w = Swap32(w);
                    memcpy(&f, &w, 4);
                }
            }
            StreamsBuffer::SetValVar(out, pixel, int(comps * 4), n);
        }
    } else if (QueryColorSpace() == 2 && QueryPlaneCount() == 1) {
        if (bits == 8) {
            int32_t y, cb, cr;
            colour.Query(y, cb, cr, StreamsColorSpaceYuv8);
            uint8_t pair[4];
            // Two neighbouring pixels share one cb and one cr, so the smallest repeatable unit is
            // four bytes. Rows with the primary YUY2, such as 'yuvs' and 'YUYV', start with luma;
            // the '2vuy' rows start with cb.
            if (QueryPrimary() == kYUY2) {
                pair[0] = uint8_t(y), pair[1] = uint8_t(cb), pair[2] = uint8_t(y), pair[3] = uint8_t(cr);
            } else {
                pair[0] = uint8_t(cb), pair[1] = uint8_t(y), pair[2] = uint8_t(cr), pair[3] = uint8_t(y);
            }
            uint32_t word;
            memcpy(&word, pair, 4);
            // One word covers two pixels, hence half the count: a 1920-pixel line takes 960 words.
            StreamsBuffer::SetVal32(out, word, n / 2);
        } else if (bits == 10) {
            int32_t y, cb, cr;
            colour.Query(y, cb, cr, StreamsColorSpaceYuv10);
            // Puts three 10-bit components into one word, the first in the lowest bits. The masks
            // keep a value outside 0 to 1023 from running into its neighbours. pack(512, 64, 512)
            // gives 0x20010200.
            auto pack = [](int32_t a, int32_t b, int32_t c) {
                return uint32_t(a & 0x3FF) | uint32_t(b & 0x3FF) << 10 | uint32_t(c & 0x3FF) << 20;
            };
            // Four words hold twelve components: six luma, three cb and three cr, which makes six
            // pixels in 16 bytes. The order of the components shifts from word to word, so the
            // group can only be repeated as a whole.
            const uint32_t group[4] = {pack(cb, y, cr), pack(y, cb, y), pack(cr, y, cb), pack(y, cr, y)};
            // Every pixel of the line is written: the last, partly used group
            // too (a 1280-pixel line is 213 whole groups and 2 pixels, which
            // would otherwise keep stale pixels at the right edge of a black
            // frame), but never past the line size the layout gives.
            const uint64_t groups = (uint64_t(count) + g - 1) / g;
            const uint64_t bytes = groups * QueryBytesPerGroup();
            // For 1280 pixels, 214 groups need 3424 bytes and the limit is 3456, so the groups fit
            // and the final 32 bytes of padding are not touched. For 1000 pixels, 167 groups need
            // 2672 bytes but the line has 2666, so the last group is cut short.
            const uint64_t limit = QueryBufferSize(uint32_t(count));
            WritePattern(out, group, 16, bytes < limit ? bytes : limit);
        }
    }
    return buffer;
}

void* StreamsFourcc::BuildSilence(void* buffer, int count) const
{
    if (buffer == nullptr || count <= 0 || !QueryAudio())  // safer: a null buffer is not written through
        return buffer;
    // Zero bytes mean the value zero for integer and float samples in either byte order. count
    // covers single samples over all channels: 480 stereo frames of 'sowt' need a count of 960,
    // which clears 1920 bytes.
    memset(buffer, 0, size_t(count) * (QueryBitsPerSample() / 8));
    return buffer;
}

// A result of 0 means either that no row matched or that the code is that of row 0 itself. It is a
// valid index in both cases, so callers may use it without a check.
uint32_t StreamsFourcc::QueryTableOffset(uint32_t code)
{
    for (uint32_t i = 0; i < kStreamsFourccRows; ++i)
        if (fourccList[i].code == code)
            return i;
    return 0;
}

// Searches by itself instead of using QueryTableOffset, so that an unmatched code gives
// ZUK_PixelFormat_Unknown and not the format column of row 0.
ZUK_PixelFormat StreamsFourcc::ConvertFourccToZukPixelFormat(uint32_t code)
{
    for (const StreamsFourccEntry& row : fourccList)
        if (row.code == code)
            return row.pixelFormat;
    return ZUK_PixelFormat_Unknown;
}

uint32_t StreamsFourcc::ConvertZukPixelFormatToFourcc(ZUK_PixelFormat format)
{
    // These two formats are replaced before the search, so they share the code of 8-bit YCbCr and
    // cannot be recovered from it.
    if (format == ZUK_PixelFormat_DVCPro || format == ZUK_PixelFormat_HDV)
        format = ZUK_PixelFormat_8BitYCbCr;
    // Answered ahead of the search, so that a row carrying this value in its format column is not
    // taken for a real match.
    if (format == ZUK_PixelFormat_Unknown)
        return kBad;
    for (const StreamsFourccEntry& row : fourccList)
        if (row.pixelFormat == format)
            return row.code;
    return kBad;
}

// An unrecognized code reads row 0 and gives 0, as does the bits-per-component query below.
uint32_t StreamsFourcc::QuerySubSampleType(uint32_t code) { return fourccList[QueryTableOffset(code)].subSampleType; }

uint32_t StreamsFourcc::QueryBitsPerComponent(uint32_t code)
{
    return fourccList[QueryTableOffset(code)].bitsPerComponent;
}

// Uses the line size of 'b48r', six bytes per pixel: a width of 1920 gives 11520.
uint32_t StreamsFourcc::QueryMaxBufferSize(uint32_t width) { return StreamsFourcc(kB48r).QueryBufferSize(width); }

// Counts video as 44 rows, audio as 12, and the None family as 1, which is row 0. Valid indexes
// for QueryFourccFromOffset run from 0 to one less than this count.
uint32_t StreamsFourcc::QueryFourccCount(StreamsFourccFamily family)
{
    uint32_t n = 0;
    for (const StreamsFourccEntry& row : fourccList)
        if (row.family == family)
            ++n;
    return n;
}

uint32_t StreamsFourcc::QueryFourccFromOffset(StreamsFourccFamily family, uint32_t index)
{
    // The family test must come first, because index is counted down only on rows of that family.
    // For audio and index 2, 'sowt' and 'twos' use up the count and '42ni' is returned. An index
    // past the end gives 0.
    for (const StreamsFourccEntry& row : fourccList)
        if (row.family == family && index-- == 0)
            return row.code;
    return 0;
}

// Uses the same numbering as QueryFourccFromOffset. An index past the end leaves the buffer
// untouched, so a caller should put a terminator in it beforehand.
void StreamsFourcc::QueryFourccDescription(StreamsFourccFamily family, uint32_t index, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return;
    for (const StreamsFourccEntry& row : fourccList) {
        if (row.family == family && index-- == 0) {
            size_t n = strlen(row.description);
            // Room for the terminator is taken off first; size is at least 1 here, so the
            // subtraction cannot go negative. A size of 8 turns "16 bit LE PCM" into its first
            // seven characters.
            const size_t limit = size_t(size - 1) < 256 ? size_t(size - 1) : 256;
            if (n > limit)
                n = limit;
            memcpy(buffer, row.description, n);
            buffer[n] = '\0';
            return;
        }
    }
}

// A row counts when its fileTypes bits include the extension's bit. Audio with "wav" gives 4:
// 'sowt', '42ni', '23ni' and '23lf'.
uint32_t StreamsFourcc::QueryFourccStringByExtensionCount(StreamsFourccFamily family, const char* extension)
{
    const uint32_t mask = ExtensionMask(extension);
    uint32_t n = 0;
    for (uint32_t i = 1; i < kStreamsFourccRows; ++i)
        if (fourccList[i].family == family && (fourccList[i].fileTypes & mask) != 0)
            ++n;
    return n;
}

// The filter and order must stay the same as in the counting function above, since callers step
// index from 0 up to that count. Audio with ".wav" and index 1 gives '42ni'; index 4 gives 0.
uint32_t StreamsFourcc::QueryFourccStringByExtension(StreamsFourccFamily family, const char* extension, uint32_t index)
{
    const uint32_t mask = ExtensionMask(extension);
    for (uint32_t i = 1; i < kStreamsFourccRows; ++i)
        if (fourccList[i].family == family && (fourccList[i].fileTypes & mask) != 0 && index-- == 0)
            return fourccList[i].code;
    return 0;
}

void StreamsFourcc::QueryFourccString(uint32_t code, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)  // safer: a buffer of no bytes gets no terminator either
        return;
    // Four characters and a terminator need five bytes. A smaller buffer gets an empty string, not
    // a shortened code that could be mistaken for another.
    if (size < 5) {
        buffer[0] = '\0';
        return;
    }
    // Small codes are plain numbers, such as 24 and 32 in the table, and are printed in decimal.
    // Two digits at most fit easily in the five bytes guaranteed above.
    if (code <= 32) {
        snprintf(buffer, size_t(size), "%u", code);
        return;
    }
    // The top byte comes first, the reverse of StreamsFourccCode, so 0x76323130 gives "v210".
    // Bytes are copied unchecked: a code such as 0x59330A0A puts control characters in the text,
    // and a zero byte ends the string early.
    buffer[0] = char(code >> 24);
    buffer[1] = char(code >> 16);
    buffer[2] = char(code >> 8);
    buffer[3] = char(code);
    buffer[4] = '\0';
}
