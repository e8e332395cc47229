// Pixel formats of the base library, described by one constant table.
#pragma once

#include <cstdint>

// These numbers are indexes into ZUKPixelFormatTable, so changing one means moving its table row
// as well.
enum ZUK_PixelFormat : int32_t {
    ZUK_PixelFormat_Unknown = 0,
    ZUK_PixelFormat_10BitYCbCr = 1,
    ZUK_PixelFormat_8BitYCbCr = 2,
    ZUK_PixelFormat_8BitARGB = 3,
    ZUK_PixelFormat_8BitRGBA = 4,
    ZUK_PixelFormat_10BitRGB = 5,
    ZUK_PixelFormat_8BitYCbCrAlternate = 6,
    ZUK_PixelFormat_8BitRGBAOpenGL = 7,
    ZUK_PixelFormat_10BitRGBDPX = 8,
    ZUK_PixelFormat_10BitYCbCrDPX = 9,
    ZUK_PixelFormat_DVCPro = 10,
    ZUK_PixelFormat_QRez = 11,
    ZUK_PixelFormat_HDV = 12,
    ZUK_PixelFormat_8BitRGB = 13,
    ZUK_PixelFormat_8BitBGR = 14,
    ZUK_PixelFormat_10BitYCbCrA = 15,
    ZUK_PixelFormat_10BitRGBDPXLE = 16,
    ZUK_PixelFormat_RGB12 = 17,
    ZUK_PixelFormat_RGB12P = 18,
    ZUK_PixelFormat_ProResDVCPro = 19,
    ZUK_PixelFormat_ProResHDV = 20,
    ZUK_PixelFormat_RGB10Pack = 21,
    ZUK_PixelFormat_12BitYCbCr444 = 22,
    ZUK_PixelFormat_12BitYCbCr422 = 23,
    ZUK_PixelFormat_16BitRGB = 24,
    ZUK_PixelFormat_10BitYCbCr4KRQ = 25,
    ZUK_PixelFormat_Bayer10BitDPXLJ = 26,
    ZUK_PixelFormat_Bayer12BitDPXLJ = 27,
    ZUK_PixelFormat_Bayer10BitHS = 28,
    ZUK_PixelFormat_Bayer12BitHS = 29,
    ZUK_PixelFormat_Bayer12BitPackedHS = 30,
    ZUK_PixelFormat_RAW10Bit = 31,
    ZUK_PixelFormat_RAW10BitHS = 32,
    ZUK_PixelFormat_10BitYCbCr420Packed3Plane = 33,
    ZUK_PixelFormat_10BitYCbCr422Packed3Plane = 34,
    ZUK_PixelFormat_8BitYCbCr420Planar3 = 35,
    ZUK_PixelFormat_8BitYCbCr422Planar3 = 36,
    ZUK_PixelFormat_8BitYCbCr420_3Plane = 37,        // I420
    ZUK_PixelFormat_8BitYCbCr422_3Plane = 38,        // Y42B
    ZUK_PixelFormat_10BitYCbCr420Unpacked3PlaneLE = 39,
    ZUK_PixelFormat_10BitYCbCr422Unpacked3PlaneLE = 40,
    ZUK_PixelFormat_10BitYCbCr420Packed2PlaneLE = 41,
    ZUK_PixelFormat_10BitYCbCr422Packed2PlaneLE = 42,
    ZUK_PixelFormat_8BitYCbCr420_2Plane = 43,        // NV12
    ZUK_PixelFormat_8BitYCbCr422_2Plane = 44,        // NV16
    ZUK_PixelFormat_10BitYCbCr420Unpacked2PlaneLE = 45,  // P010
    ZUK_PixelFormat_10BitYCbCr422Unpacked2PlaneLE = 46,  // NV20
    // Upper bound tested by QueryIsValid(). It lies beyond the last named format, 46, so the
    // values between are accepted too.
    ZUK_PixelFormat_LastValid = 62,
    // Length of the table. It has to stay one above LastValid, or Row() could index past the end
    // with a value that passed the validity test.
    ZUK_PixelFormat_Size = 63,
};

// Width scalings of anamorphic rasters (bits).
enum ZUKScaleType : int32_t {
    ZUK_ScaleType_None = 0,
    // One bit per scaling lets a table row list several: the 6 stored for HDV is 960To1280 (2)
    // plus 1440To1920 (4).
    ZUK_ScaleType_1280To1920 = 1,
    ZUK_ScaleType_960To1280 = 2,
    ZUK_ScaleType_1440To1920 = 4,
    ZUK_ScaleType_QRez = 8,
};

// Unlike the scale types these are plain numbers, not bits: 3 means 444, not 422 combined with
// 420. They are the values of the table's subSampleType column.
enum ZUKSubSampleType : int32_t {
    ZUK_SubSample_None = 0,
    ZUK_SubSample_422 = 1,
    ZUK_SubSample_420 = 2,
    ZUK_SubSample_444 = 3,
    ZUK_SubSample_4444 = 4,
    ZUK_SubSample_Raw = 5,
};

// The table fills this struct by position, so reordering or inserting a field silently shifts the
// meaning of the columns.
struct ZUKPixelFormatEntry {
    int32_t value;
    uint32_t fourCC;  // first character in the most significant byte; 0x20202020: none
    int32_t bitDepth;
    // A combination of ZUKScaleType bits, 0 for formats without width scaling.
    int32_t scaleType;
    int32_t subSampleType;
    int32_t planeCount;
    // Used as a flag. It is also 1 for the Bayer and RAW rows, and 0 for 12 Bit YCbCr444, so it
    // cannot be derived from the subsampling.
    int32_t isRgb;
    // Points to a string literal, so the pointer stays usable for the life of the program; it is
    // an empty text for rows 47 to 62.
    const char* displayName;
};

extern const ZUKPixelFormatEntry ZUKPixelFormatTable[ZUK_PixelFormat_Size];

// Value wrapper around one format number. Set() replaces an invalid number by Unknown, and the
// queries look the properties up in the table each time, so a copy carries just the number.
class ZUKPixelFormat {
public:
    ZUKPixelFormat() : mValue(ZUK_PixelFormat_Unknown) {}
    // The implicit conversion lets a bare enumerator be compared with an object or passed in its
    // place. An invalid number becomes Unknown on the way and then compares equal to it.
    ZUKPixelFormat(ZUK_PixelFormat value) { Set(value); }  // NOLINT: implicit by design
    virtual ~ZUKPixelFormat() = default;
    ZUKPixelFormat(const ZUKPixelFormat&) = default;
    ZUKPixelFormat& operator=(const ZUKPixelFormat&) = default;

    // Stores the value when valid (1..62), else 0.
    void Set(ZUK_PixelFormat value);
    ZUK_PixelFormat Query() const { return mValue; }
    // False for a default-constructed object, which holds Unknown.
    bool QueryIsValid() const { return QueryIsValid(mValue); }
    uint32_t QueryFourCC() const;
    const char* QueryDisplayName() const;
    bool QueryRgb() const;
    int32_t QueryBitDepth() const { return QueryBitDepth(mValue); }
    int32_t QuerySubSampleType() const { return QuerySubSampleType(mValue); }
    int32_t QueryPlaneCount() const { return QueryPlaneCount(mValue); }
    ZUKScaleType QueryScaleType() const;

    bool operator==(const ZUKPixelFormat& o) const { return mValue == o.mValue; }
    bool operator!=(const ZUKPixelFormat& o) const { return mValue != o.mValue; }

    static bool QueryIsValid(ZUK_PixelFormat value);
    static int32_t QueryBitDepth(ZUK_PixelFormat value);
    static int32_t QuerySubSampleType(ZUK_PixelFormat value);
    static int32_t QueryPlaneCount(ZUK_PixelFormat value);
    // Has to match ZUK_PixelFormat_LastValid, since QueryFormatAtIndex() uses it as its bound on
    // the table. Loop from 0 to one below this count.
    static uint32_t QueryNumberPossibleFormats() { return 62; }
    static bool QueryFormatAtIndex(uint32_t index, ZUKPixelFormat& out);

    // Takes the full width first, whereas QueryIsScalable() takes the scaled width first; both are
    // plain integers, so the compiler will not notice swapped arguments.
    static bool QueryScaleType(int fullWidth, int scaledWidth, ZUK_PixelFormat& format, ZUKScaleType& scaleType);
    static bool ConvertWidth(ZUKScaleType scaleType, int width, int& out);
    static bool ConvertAspect(ZUKScaleType scaleType, int h, int v, int& outH, int& outV);
    static int QueryFullScaleWidth(int width, int height);
    static ZUK_PixelFormat QueryScaledPixelFormat(int width, int height);
    static bool QueryIsScalable(uint32_t scaledWidth, uint32_t fullWidth, uint32_t aspectNumerator,
                                uint32_t aspectDenominator, ZUK_PixelFormat* base, ZUK_PixelFormat* scaled);

private:
    // Returns a reference into the constant table, so it never dangles.
    static const ZUKPixelFormatEntry& Row(ZUK_PixelFormat value);
    ZUK_PixelFormat mValue;
};
