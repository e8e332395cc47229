// Video formats of the framework: one constant table of 100 rows (raster,
// frame rate, scan, display name, SD and segmented-frame flags), searches by
// raster and rate, anamorphic rasters with their primary raster and pixel
// aspect, and a guess of the scan type of a picture.
#pragma once

#include <cstdint>

#include "system/zukpixelformat.h"
#include "system/zuktimebase.h"

// Identifies a video format by one small enumerator and looks up everything else about it in a
// constant table. The static queries take a format value and answer from its table entry, while
// the member queries pass on the one value an object holds. Constructors given a raster and a rate
// go the other way: they search the table and keep the enumerator found, or 0. The class holds no
// other per-object state, so copies are cheap and a derived class can map the same value to
// another set of formats.
enum StreamsInterlaceType : int32_t {
    StreamsInterlaceProgressive = 0,
    StreamsInterlaceLowerFirst = 1,
    // Both 1 and 2 mean interlaced, so a test for interlacing compares with
    // StreamsInterlaceProgressive, not with one of the field orders.
    StreamsInterlaceUpperFirst = 2,
};

// Values run without gaps from 0 to 99. Tables and callers depend on the numbers, so a new format
// goes just before ZUK_VideoFormat_Size and needs a table row of its own.
enum ZUK_VideoFormat : int32_t {
    ZUK_VideoFormat_Unknown = 0,
    ZUK_VideoFormat_525i2997 = 1,
    ZUK_VideoFormat_525p5994 = 2,
    ZUK_VideoFormat_525i2398 = 3,
    ZUK_VideoFormat_525i24 = 4,
    ZUK_VideoFormat_525sf2997 = 5,
    ZUK_VideoFormat_625sf25 = 6,
    ZUK_VideoFormat_625i25 = 7,
    ZUK_VideoFormat_720p2398 = 8,
    ZUK_VideoFormat_720p24 = 9,
    ZUK_VideoFormat_720p25 = 10,
    ZUK_VideoFormat_720p2997 = 11,
    ZUK_VideoFormat_720p30 = 12,
    ZUK_VideoFormat_720p50 = 13,
    ZUK_VideoFormat_720p5994 = 14,
    ZUK_VideoFormat_720p60 = 15,
    ZUK_VideoFormat_1080i25 = 16,
    ZUK_VideoFormat_1080i2997 = 17,
    ZUK_VideoFormat_1080i30 = 18,
    ZUK_VideoFormat_1080sf2398 = 19,
    ZUK_VideoFormat_1080sf24 = 20,
    ZUK_VideoFormat_1080sf25 = 21,
    ZUK_VideoFormat_1080sf2997 = 22,
    ZUK_VideoFormat_1080sf30 = 23,
    ZUK_VideoFormat_1080p2398 = 24,
    ZUK_VideoFormat_1080p24 = 25,
    ZUK_VideoFormat_1080p25 = 26,
    ZUK_VideoFormat_1080p2997 = 27,
    ZUK_VideoFormat_1080p30 = 28,
    ZUK_VideoFormat_1080p50 = 29,
    ZUK_VideoFormat_1080p5994 = 30,
    ZUK_VideoFormat_1080p60 = 31,
    ZUK_VideoFormat_2Ksf2398 = 32,
    ZUK_VideoFormat_2Ksf24 = 33,
    ZUK_VideoFormat_2Ksf25 = 34,
    ZUK_VideoFormat_2Ksf2997 = 35,
    ZUK_VideoFormat_2Ksf30 = 36,
    ZUK_VideoFormat_2Kp2398 = 37,
    ZUK_VideoFormat_2Kp24 = 38,
    ZUK_VideoFormat_2Kp25 = 39,
    ZUK_VideoFormat_2Kp2997 = 40,
    ZUK_VideoFormat_2Kp30 = 41,
    ZUK_VideoFormat_2Kp4795 = 42,
    ZUK_VideoFormat_2Kp48 = 43,
    ZUK_VideoFormat_2Kp50 = 44,
    ZUK_VideoFormat_2Kp5994 = 45,
    ZUK_VideoFormat_2Kp60 = 46,
    ZUK_VideoFormat_2K1556sf1498 = 47,
    ZUK_VideoFormat_2K1556sf15 = 48,
    ZUK_VideoFormat_2K1556sf2398 = 49,
    ZUK_VideoFormat_2K1556sf24 = 50,
    ZUK_VideoFormat_2K1556sf25 = 51,
    ZUK_VideoFormat_2K1556sf2997 = 52,
    ZUK_VideoFormat_2K1556sf30 = 53,
    ZUK_VideoFormat_UHDsf2398 = 54,
    ZUK_VideoFormat_UHDsf24 = 55,
    ZUK_VideoFormat_UHDsf25 = 56,
    ZUK_VideoFormat_UHDsf2997 = 57,
    ZUK_VideoFormat_UHDsf30 = 58,
    ZUK_VideoFormat_UHDp2398 = 59,
    ZUK_VideoFormat_UHDp24 = 60,
    ZUK_VideoFormat_UHDp25 = 61,
    ZUK_VideoFormat_UHDp2997 = 62,
    ZUK_VideoFormat_UHDp30 = 63,
    ZUK_VideoFormat_UHDp50 = 64,
    ZUK_VideoFormat_UHDp5994 = 65,
    ZUK_VideoFormat_UHDp60 = 66,
    ZUK_VideoFormat_4K2sf2398 = 67,
    ZUK_VideoFormat_4Ksf24 = 68,
    ZUK_VideoFormat_4Ksf25 = 69,
    ZUK_VideoFormat_4Ksf2997 = 70,
    ZUK_VideoFormat_4Ksf30 = 71,
    ZUK_VideoFormat_4Kp2398 = 72,
    ZUK_VideoFormat_4Kp24 = 73,
    ZUK_VideoFormat_4Kp25 = 74,
    ZUK_VideoFormat_4Kp2997 = 75,
    ZUK_VideoFormat_4Kp30 = 76,
    ZUK_VideoFormat_4Kp4795 = 77,
    ZUK_VideoFormat_4Kp48 = 78,
    ZUK_VideoFormat_4Kp50 = 79,
    ZUK_VideoFormat_4Kp5994 = 80,
    ZUK_VideoFormat_4Kp60 = 81,
    ZUK_VideoFormat_UHD2p2398 = 82,
    ZUK_VideoFormat_UHD2p24 = 83,
    ZUK_VideoFormat_UHD2p25 = 84,
    ZUK_VideoFormat_UHD2p2997 = 85,
    ZUK_VideoFormat_UHD2p30 = 86,
    ZUK_VideoFormat_UHD2p50 = 87,
    ZUK_VideoFormat_UHD2p5994 = 88,
    ZUK_VideoFormat_UHD2p60 = 89,
    ZUK_VideoFormat_8Kp2398 = 90,
    ZUK_VideoFormat_8Kp24 = 91,
    ZUK_VideoFormat_8Kp25 = 92,
    ZUK_VideoFormat_8Kp2997 = 93,
    ZUK_VideoFormat_8Kp30 = 94,
    ZUK_VideoFormat_8Kp4795 = 95,
    ZUK_VideoFormat_8Kp48 = 96,
    ZUK_VideoFormat_8Kp50 = 97,
    ZUK_VideoFormat_8Kp5994 = 98,
    ZUK_VideoFormat_8Kp60 = 99,
    ZUK_VideoFormat_Size = 100,
};

// The frame rate in frames per second is rateNumerator / rateDenominator, kept as a fraction
// because rates such as 30000/1001 have no exact binary value.
struct ZUKVideoFormatEntry {
    ZUK_VideoFormat format;
    ZUK_FrameRate frameRate;
    int32_t width;
    int32_t height;
    int32_t rateNumerator;    // time scale
    int32_t rateDenominator;  // frame duration
    StreamsInterlaceType scan;
    const char* displayName;
    int32_t dualLink;
    int32_t isSD;
    // Separate from scan: the search that takes psf compares this flag among progressive rows,
    // which is how two rows of equal raster and rate are told apart.
    int32_t isPSF;
};

// The aspect is the width of a pixel over its height. As an illustration, a 1440x1080 raster shown
// as 1920x1080 has a pixel aspect of 4/3, since 1440 * 4 / 3 = 1920.
struct ZUKVideoAspectEntry {
    int32_t width;
    int32_t height;
    int32_t primaryWidth;
    int32_t primaryHeight;
    int32_t aspectNumerator;
    int32_t aspectDenominator;
    int32_t wide;
};

extern const ZUKVideoFormatEntry ZUKVideoFormatTable[ZUK_VideoFormat_Size];
// The 16 is repeated as a literal in QueryNumberPossibleAspects, so the two must change together.
extern const ZUKVideoAspectEntry ZUKVideoAspectTable[16];

class ZUKVideoFormat {
public:
    ZUKVideoFormat() = default;
    // Being implicit, it lets a bare enumerator stand where an object is expected, as in format ==
    // ZUK_VideoFormat_1080p25.
    ZUKVideoFormat(ZUK_VideoFormat format);  // NOLINT: implicit by design
    // Searches: the first row of that raster whose rate is within 0.01 of the
    // given one (a denominator of 0 means 30000/1001); 0 when none matches.
    ZUKVideoFormat(int width, int height, double fps);
    // Scan plays no part in this search. If the rows follow the enumerators, 1920x1080 at 25/1
    // stops at 1080i25 (16) and never reaches 1080sf25 (21) or 1080p25 (26); use the overload with
    // interlaced and psf when that matters.
    ZUKVideoFormat(int width, int height, int num, int den);
    // As above, preferring an interlaced row (interlaced true) or a progressive
    // row whose segmented-frame flag equals psf (interlaced false).
    ZUKVideoFormat(int width, int height, int num, int den, bool interlaced, bool psf);
    ZUKVideoFormat(const ZUKVideoFormat&) = default;
    ZUKVideoFormat& operator=(const ZUKVideoFormat&) = default;
    virtual ~ZUKVideoFormat() = default;

    // 100 and above (and negative values) store 0.
    int Set(ZUK_VideoFormat format);
    ZUK_VideoFormat Query() const { return mFormat; }

    static int QueryWidth(ZUK_VideoFormat f);
    static int QueryHeight(ZUK_VideoFormat f);
    // An enumerator argument selects this overload, but a plain integer converts to double and
    // selects the search by rate. QueryFrameRate(28) therefore looks for 28 frames per second,
    // although ZUK_VideoFormat_1080p30 also has the value 28.
    static ZUK_FrameRate QueryFrameRate(ZUK_VideoFormat f);
    static StreamsInterlaceType QueryInterlace(ZUK_VideoFormat f);
    static const char* QueryDisplayName(ZUK_VideoFormat f);
    static ZUKTimeBase QueryTimebase(ZUK_VideoFormat f);
    static double QueryFrameRateFps(ZUK_VideoFormat f);
    static bool QueryIsProgressive(ZUK_VideoFormat f);
    static bool QueryIsDrop(ZUK_VideoFormat f);
    static bool QueryIsSD(ZUK_VideoFormat f);
    static bool QueryIsPSF(ZUK_VideoFormat f);
    static bool QueryIsHD(ZUK_VideoFormat f);
    static bool QueryIs2K(ZUK_VideoFormat f);
    static bool QueryIs4K(ZUK_VideoFormat f);
    static bool QueryIs8K(ZUK_VideoFormat f);
    static bool QueryIsHFR(ZUK_VideoFormat f);

    // The members from here on forward mFormat to the static of the same name, so each rule is
    // kept in one place.
    int QueryWidth() const { return QueryWidth(mFormat); }
    int QueryHeight() const { return QueryHeight(mFormat); }
    ZUK_FrameRate QueryFrameRate() const { return QueryFrameRate(mFormat); }
    StreamsInterlaceType QueryInterlace() const { return QueryInterlace(mFormat); }
    const char* QueryDisplayName() const { return QueryDisplayName(mFormat); }
    ZUKTimeBase QueryTimebase() const { return QueryTimebase(mFormat); }
    // Has no static form, so a bare value must first be wrapped in an object.
    bool QueryDualLink() const;
    double QueryFrameRateFps() const { return QueryFrameRateFps(mFormat); }
    bool QueryIsProgressive() const { return QueryIsProgressive(mFormat); }
    bool QueryIsDrop() const { return QueryIsDrop(mFormat); }
    bool QueryIsSD() const { return QueryIsSD(mFormat); }
    bool QueryIsPSF() const { return QueryIsPSF(mFormat); }
    bool QueryIsHD() const { return QueryIsHD(mFormat); }
    bool QueryIs2K() const { return QueryIs2K(mFormat); }
    bool QueryIs4K() const { return QueryIs4K(mFormat); }
    bool QueryIs8K() const { return QueryIs8K(mFormat); }
    bool QueryIsHFR() const { return QueryIsHFR(mFormat); }

    // Frame-rate enumerator of the first format 1..99 within 0.01 of fps.
    static ZUK_FrameRate QueryFrameRate(double fps);
    // Counts formats 1 to 99 and leaves out Unknown; it must stay equal to ZUK_VideoFormat_Size -
    // 1.
    static int QueryNumberPossibleFormats() { return 99; }
    static bool QueryFormatAtIndex(int index, ZUKVideoFormat& format);
    static bool QueryRateAtIndex(int index, int& num, int& den);
    // The float is rounded, so use the num and den overload when rates are to be compared exactly.
    static bool QueryRateAtIndex(int index, float& rate);
    // Many formats share a rate, so this is the bound for QueryUniqueRateAtIndex, whose index is
    // not a format index.
    static int QueryNumberPossibleRates();
    static bool QueryUniqueRateAtIndex(int index, int& num, int& den);
    static bool QueryUniqueRateAtIndex(int index, float& rate);
    static int QueryNumberPossibleAspects() { return 16; }
    static bool QueryAspectAtIndex(int index, int& num, int& den);
    static bool QueryAspectAtIndex(int index, float& aspect);
    static bool QueryAspect(int width, int height, int& num, int& den, bool wide);
    static bool QueryPrimary(int width, int height, int& primaryWidth, int& primaryHeight);
    static bool QueryAspect2(int width, int height, int& num, int& den, bool wide);
    // Works from pixel code and raster alone, with no rate or picture content, so it cannot tell
    // apart formats such as 1080i25 and 1080p25.
    static bool GuessInterlace(uint32_t fourcc, int width, int height, StreamsInterlaceType& scan);

    bool operator==(const ZUKVideoFormat& o) const { return mFormat == o.mFormat; }
    bool operator!=(const ZUKVideoFormat& o) const { return mFormat != o.mFormat; }

protected:
    // Returns a reference, so callers get no null to test for.
    static const ZUKVideoFormatEntry& Row(ZUK_VideoFormat f);
    // The tolerance of 0.01 accepts rounded rates yet separates neighbours: 29.97 is about 0.00003
    // from 30000/1001, while 30 is about 0.03 away. The tightest pair, 15000/1001 and 15, lies
    // 0.015 apart, so the tolerance must stay below that.
    static ZUK_VideoFormat Search(int width, int height, double rate);
    static ZUK_VideoFormat Search(int width, int height, double rate, bool interlaced, bool psf);

    // The KDR7 class stores only this value too. Its table has 127 rows for 100 formats, so
    // several KDR7 formats can share one value, and QueryKdr7 after SetKdr7 may return a different
    // KDR7 format from the one set.
    ZUK_VideoFormat mFormat = ZUK_VideoFormat_Unknown;
};
