// Four-character codes of pixel layouts and audio sample formats (first
// character in the most significant byte; codes of 32 and below are small
// numbers), their properties from one constant table of 57 rows, line sizes,
// and fills of a line with one colour or of an audio block with silence.
#pragma once

#include <cstdint>
#include <string>

#include "streamscolor.h"
#include "system/zukpixelformat.h"

enum StreamsFourccFamily : uint32_t {
    StreamsFourccFamilyNone = 0,
    StreamsFourccFamilyVideo = 1,
    StreamsFourccFamilyAudio = 2,
};

struct StreamsFourccEntry {
    uint32_t code;
    uint32_t primary;
    const char* description;
    StreamsFourccFamily family;
    uint32_t bytesPerGroup;
    uint32_t pixelsPerGroup;  // 0: size not defined
    uint32_t bitsPerSample;   // per pixel for video
    uint32_t bitsPerComponent;
    uint8_t bigEndian;
    uint8_t isFloat;
    ZUK_PixelFormat pixelFormat;
    uint32_t colorSpace;  // 0 none, 1 RGB, 2 YCbCr
    uint32_t position[4];  // red, green, blue, alpha
    uint32_t fileTypes;    // 1 AVI, 2 QuickTime, 4 WAV, 8 MXF
    uint32_t hasAlpha;
    uint32_t planeCount;
    uint32_t subSampleType;
};

constexpr uint32_t kStreamsFourccRows = 57;
extern const StreamsFourccEntry fourccList[kStreamsFourccRows];

constexpr uint32_t StreamsFourccCode(const char (&s)[5])
{
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint32_t(uint8_t(s[3]));
}

class StreamsFourcc {
public:
    static constexpr uint32_t kBad = 0x20202020u;

    StreamsFourcc() { Set(0); }
    explicit StreamsFourcc(uint32_t code) { Set(code); }
    explicit StreamsFourcc(ZUK_PixelFormat format) { Set(ConvertZukPixelFormatToFourcc(format)); }
    // The first four characters (a shorter text is padded with spaces).
    explicit StreamsFourcc(const char* text);
    StreamsFourcc(const StreamsFourcc& other) { Set(other.mCode); }
    StreamsFourcc& operator=(const StreamsFourcc& other) = default;
    StreamsFourcc& operator=(uint32_t code)
    {
        Set(code);
        return *this;
    }
    virtual ~StreamsFourcc() = default;

    // Stores the code and its row (0 for a code without a row).
    void Set(uint32_t code);
    virtual ZUK_PixelFormat SetZukPixelFormat(ZUK_PixelFormat format);
    // The first audio row with that sample size, byte order and float flag;
    // unchanged when none. Returns the code held afterwards.
    virtual uint32_t SetViaAudioSettings(uint32_t bytesPerSample, bool bigEndian, bool isFloat);
    virtual uint32_t Query() const { return mCode; }
    virtual uint32_t QueryPrimary() const { return Row().primary; }
    virtual uint32_t QueryBad() const { return kBad; }
    virtual ZUK_PixelFormat QueryZukPixelFormat() const { return ConvertFourccToZukPixelFormat(Query()); }
    virtual bool QueryIsRecognized() const { return mRow != 0; }
    // Bytes of one line of `width` pixels (v210 widths 1280, 2048, 4096 and
    // 8192 are padded to 1296, 2064, 4128 and 8208).
    virtual uint32_t QueryBufferSize(uint32_t width) const;
    virtual uint32_t QueryMinSamples() const { return Row().pixelsPerGroup; }
    virtual bool QueryBigEndian() const { return Row().bigEndian != 0; }
    virtual bool QueryLittleEndian() const { return !QueryBigEndian(); }
    virtual uint32_t QueryPlaneCount() const { return Row().planeCount; }
    virtual uint32_t QuerySubSampleType() const { return Row().subSampleType; }
    virtual bool QueryFloat() const { return Row().isFloat != 0; }
    virtual uint32_t QueryBitsPerSample() const { return Row().bitsPerSample; }
    virtual uint32_t QueryBitsPerComponent() const { return Row().bitsPerComponent; }
    virtual bool QueryAudio() const { return QueryFamily() == StreamsFourccFamilyAudio; }
    virtual bool QueryVideo() const { return QueryFamily() == StreamsFourccFamilyVideo; }
    // Copies the description with its terminator (buffer of at least 256 bytes).
    virtual void QueryName(char* buffer) const;
    virtual void QueryName(std::string& name) const;
    virtual uint32_t QueryRedOffset() const;
    virtual uint32_t QueryGreenOffset() const;
    virtual uint32_t QueryBlueOffset() const;
    virtual void QueryRGBOffset(uint32_t& r, uint32_t& g, uint32_t& b, uint32_t& a) const;
    // Fills one line of `count` pixels with `colour`, never writing past
    // QueryBufferSize(count) bytes. Planar layouts are not filled.
    virtual void* BuildScan(void* buffer, int count, const StreamsColor& colour) const;
    // count samples of zero bytes for an audio code.
    virtual void* BuildSilence(void* buffer, int count) const;
    virtual StreamsFourccFamily QueryFamily() const { return Row().family; }
    virtual uint32_t QueryColorSpace() const { return Row().colorSpace; }
    virtual bool QueryHasAlpha() const { return Row().hasAlpha != 0; }

    uint32_t QueryBytesPerGroup() const { return Row().bytesPerGroup; }
    uint32_t QueryRow() const { return mRow; }

    bool operator==(const StreamsFourcc& o) const { return mRow == o.mRow && mCode == o.mCode; }
    bool operator!=(const StreamsFourcc& o) const { return !(*this == o); }

    static uint32_t QueryTableOffset(uint32_t code);
    static ZUK_PixelFormat ConvertFourccToZukPixelFormat(uint32_t code);
    static uint32_t ConvertZukPixelFormatToFourcc(ZUK_PixelFormat format);
    static uint32_t QuerySubSampleType(uint32_t code);
    static uint32_t QueryBitsPerComponent(uint32_t code);
    static uint32_t QueryMaxBufferSize(uint32_t width);
    static uint32_t QueryFourccCount(StreamsFourccFamily family);
    static uint32_t QueryFourccFromOffset(StreamsFourccFamily family, uint32_t index);
    static void QueryFourccDescription(StreamsFourccFamily family, uint32_t index, char* buffer, int size);
    static uint32_t QueryFourccStringByExtensionCount(StreamsFourccFamily family, const char* extension);
    static uint32_t QueryFourccStringByExtension(StreamsFourccFamily family, const char* extension, uint32_t index);
    static void QueryFourccString(uint32_t code, char* buffer, int size);

private:
    const StreamsFourccEntry& Row() const { return fourccList[mRow < kStreamsFourccRows ? mRow : 0]; }

    uint32_t mCode = 0;
    uint32_t mRow = 0;
};
