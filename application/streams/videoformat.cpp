/*
 * Answers questions about video formats from two constant tables, one of formats and one of pixel
 * aspects. A ZUKVideoFormat stores just a format number, which doubles as the row index into the
 * first table. Constructors turn size and rate into that number through Search, and the property
 * queries go back from number to row through Row, which falls back to row 0 for an invalid number.
 * Rates are kept as exact fractions and compared as doubles with a tolerance. The AtIndex
 * functions let a caller enumerate the tables until false is returned.
 */
#include "videoformat.h"

#include <cmath>

const ZUKVideoFormatEntry ZUKVideoFormatTable[ZUK_VideoFormat_Size] = {
    {ZUK_VideoFormat(0), ZUK_FrameRate_None, 1, 1, 30000, 1001, StreamsInterlaceType(0), "????@????", 0, 0, 0},
    {ZUK_VideoFormat(1), ZUK_FrameRate_2997, 720, 486, 30000, 1001, StreamsInterlaceType(1), "525i29.97", 0, 1, 0},
    {ZUK_VideoFormat(2), ZUK_FrameRate_5994, 720, 486, 60000, 1001, StreamsInterlaceType(0), "525p59.94", 0, 1, 0},
    {ZUK_VideoFormat(3), ZUK_FrameRate_2398, 720, 486, 24000, 1001, StreamsInterlaceType(1), "525i23.98", 0, 1, 0},
    {ZUK_VideoFormat(4), ZUK_FrameRate_2400, 720, 486, 24000, 1000, StreamsInterlaceType(1), "525i24", 0, 1, 0},
    {ZUK_VideoFormat(5), ZUK_FrameRate_2997, 720, 486, 30000, 1001, StreamsInterlaceType(0), "525sf29.97", 0, 1, 1},
    {ZUK_VideoFormat(6), ZUK_FrameRate_2500, 720, 576, 25000, 1000, StreamsInterlaceType(0), "625sf25", 0, 1, 1},
    {ZUK_VideoFormat(7), ZUK_FrameRate_2500, 720, 576, 25000, 1000, StreamsInterlaceType(2), "625i25", 0, 1, 0},
    {ZUK_VideoFormat(8), ZUK_FrameRate_2398, 1280, 720, 24000, 1001, StreamsInterlaceType(0), "720p23.98", 0, 0, 0},
    {ZUK_VideoFormat(9), ZUK_FrameRate_2400, 1280, 720, 24000, 1000, StreamsInterlaceType(0), "720p24", 0, 0, 0},
    {ZUK_VideoFormat(10), ZUK_FrameRate_2500, 1280, 720, 25000, 1000, StreamsInterlaceType(0), "720p25", 0, 0, 0},
    {ZUK_VideoFormat(11), ZUK_FrameRate_2997, 1280, 720, 30000, 1001, StreamsInterlaceType(0), "720p29.97", 0, 0, 0},
    {ZUK_VideoFormat(12), ZUK_FrameRate_3000, 1280, 720, 30000, 1000, StreamsInterlaceType(0), "720p30", 0, 0, 0},
    {ZUK_VideoFormat(13), ZUK_FrameRate_5000, 1280, 720, 50000, 1000, StreamsInterlaceType(0), "720p50", 0, 0, 0},
    {ZUK_VideoFormat(14), ZUK_FrameRate_5994, 1280, 720, 60000, 1001, StreamsInterlaceType(0), "720p59.94", 0, 0, 0},
    {ZUK_VideoFormat(15), ZUK_FrameRate_6000, 1280, 720, 60000, 1000, StreamsInterlaceType(0), "720p60", 0, 0, 0},
    {ZUK_VideoFormat(16), ZUK_FrameRate_2500, 1920, 1080, 25000, 1000, StreamsInterlaceType(2), "1080i25", 0, 0, 0},
    {ZUK_VideoFormat(17), ZUK_FrameRate_2997, 1920, 1080, 30000, 1001, StreamsInterlaceType(2), "1080i29.97", 0, 0, 0},
    {ZUK_VideoFormat(18), ZUK_FrameRate_3000, 1920, 1080, 30000, 1000, StreamsInterlaceType(2), "1080i30", 0, 0, 0},
    {ZUK_VideoFormat(19), ZUK_FrameRate_2398, 1920, 1080, 24000, 1001, StreamsInterlaceType(0), "1080sf23.98", 0, 0, 1},
    {ZUK_VideoFormat(20), ZUK_FrameRate_2400, 1920, 1080, 24000, 1000, StreamsInterlaceType(0), "1080sf24", 0, 0, 1},
    {ZUK_VideoFormat(21), ZUK_FrameRate_2500, 1920, 1080, 25000, 1000, StreamsInterlaceType(0), "1080sf25", 0, 0, 1},
    {ZUK_VideoFormat(22), ZUK_FrameRate_2997, 1920, 1080, 30000, 1001, StreamsInterlaceType(0), "1080sf29.97", 0, 0, 1},
    {ZUK_VideoFormat(23), ZUK_FrameRate_3000, 1920, 1080, 30000, 1000, StreamsInterlaceType(0), "1080sf30", 0, 0, 1},
    {ZUK_VideoFormat(24), ZUK_FrameRate_2398, 1920, 1080, 24000, 1001, StreamsInterlaceType(0), "1080p23.98", 0, 0, 0},
    {ZUK_VideoFormat(25), ZUK_FrameRate_2400, 1920, 1080, 24000, 1000, StreamsInterlaceType(0), "1080p24", 0, 0, 0},
    {ZUK_VideoFormat(26), ZUK_FrameRate_2500, 1920, 1080, 25000, 1000, StreamsInterlaceType(0), "1080p25", 0, 0, 0},
    {ZUK_VideoFormat(27), ZUK_FrameRate_2997, 1920, 1080, 30000, 1001, StreamsInterlaceType(0), "1080p29.97", 0, 0, 0},
    {ZUK_VideoFormat(28), ZUK_FrameRate_3000, 1920, 1080, 30000, 1000, StreamsInterlaceType(0), "1080p30", 0, 0, 0},
    {ZUK_VideoFormat(29), ZUK_FrameRate_5000, 1920, 1080, 50000, 1000, StreamsInterlaceType(0), "1080p50", 0, 0, 0},
    {ZUK_VideoFormat(30), ZUK_FrameRate_5994, 1920, 1080, 60000, 1001, StreamsInterlaceType(0), "1080p59.94", 0, 0, 0},
    {ZUK_VideoFormat(31), ZUK_FrameRate_6000, 1920, 1080, 60000, 1000, StreamsInterlaceType(0), "1080p60", 0, 0, 0},
    {ZUK_VideoFormat(32), ZUK_FrameRate_2398, 2048, 1080, 24000, 1001, StreamsInterlaceType(0), "2Ksf23.98", 0, 0, 1},
    {ZUK_VideoFormat(33), ZUK_FrameRate_2400, 2048, 1080, 24000, 1000, StreamsInterlaceType(0), "2Ksf24", 0, 0, 1},
    {ZUK_VideoFormat(34), ZUK_FrameRate_2500, 2048, 1080, 25000, 1000, StreamsInterlaceType(0), "2Ksf25", 0, 0, 1},
    {ZUK_VideoFormat(35), ZUK_FrameRate_2997, 2048, 1080, 30000, 1001, StreamsInterlaceType(0), "2Ksf29.97", 0, 0, 1},
    {ZUK_VideoFormat(36), ZUK_FrameRate_3000, 2048, 1080, 30000, 1000, StreamsInterlaceType(0), "2Ksf30", 0, 0, 1},
    {ZUK_VideoFormat(37), ZUK_FrameRate_2398, 2048, 1080, 24000, 1001, StreamsInterlaceType(0), "2Kp23.98", 0, 0, 0},
    {ZUK_VideoFormat(38), ZUK_FrameRate_2400, 2048, 1080, 24000, 1000, StreamsInterlaceType(0), "2Kp24", 0, 0, 0},
    {ZUK_VideoFormat(39), ZUK_FrameRate_2500, 2048, 1080, 25000, 1000, StreamsInterlaceType(0), "2Kp25", 0, 0, 0},
    {ZUK_VideoFormat(40), ZUK_FrameRate_2997, 2048, 1080, 30000, 1001, StreamsInterlaceType(0), "2Kp29.97", 0, 0, 0},
    {ZUK_VideoFormat(41), ZUK_FrameRate_3000, 2048, 1080, 30000, 1000, StreamsInterlaceType(0), "2Kp30", 0, 0, 0},
    {ZUK_VideoFormat(42), ZUK_FrameRate_4795, 2048, 1080, 48000, 1001, StreamsInterlaceType(0), "2Kp47.95", 0, 0, 0},
    {ZUK_VideoFormat(43), ZUK_FrameRate_4800, 2048, 1080, 48000, 1000, StreamsInterlaceType(0), "2Kp48", 0, 0, 0},
    {ZUK_VideoFormat(44), ZUK_FrameRate_5000, 2048, 1080, 50000, 1000, StreamsInterlaceType(0), "2Kp50", 0, 0, 0},
    {ZUK_VideoFormat(45), ZUK_FrameRate_5994, 2048, 1080, 60000, 1001, StreamsInterlaceType(0), "2Kp59.94", 0, 0, 0},
    {ZUK_VideoFormat(46), ZUK_FrameRate_6000, 2048, 1080, 60000, 1000, StreamsInterlaceType(0), "2Kp60", 0, 0, 0},
    {ZUK_VideoFormat(47), ZUK_FrameRate_1498, 2048, 1556, 15000, 1001, StreamsInterlaceType(0), "2K1556sf14.98", 0, 0, 1},
    {ZUK_VideoFormat(48), ZUK_FrameRate_1500, 2048, 1556, 15000, 1000, StreamsInterlaceType(0), "2K1556sf15", 0, 0, 1},
    {ZUK_VideoFormat(49), ZUK_FrameRate_2398, 2048, 1556, 24000, 1001, StreamsInterlaceType(0), "2K1556sf23.98", 0, 0, 1},
    {ZUK_VideoFormat(50), ZUK_FrameRate_2400, 2048, 1556, 24000, 1000, StreamsInterlaceType(0), "2K1556sf24", 0, 0, 1},
    {ZUK_VideoFormat(51), ZUK_FrameRate_2500, 2048, 1556, 25000, 1000, StreamsInterlaceType(0), "2K1556sf25", 0, 0, 1},
    {ZUK_VideoFormat(52), ZUK_FrameRate_2997, 2048, 1556, 30000, 1001, StreamsInterlaceType(0), "2K1556sf29.97", 0, 0, 1},
    {ZUK_VideoFormat(53), ZUK_FrameRate_3000, 2048, 1556, 30000, 1000, StreamsInterlaceType(0), "2K1556sf30", 0, 0, 1},
    {ZUK_VideoFormat(54), ZUK_FrameRate_2398, 3840, 2160, 24000, 1001, StreamsInterlaceType(0), "UHDsf23.98", 0, 0, 1},
    {ZUK_VideoFormat(55), ZUK_FrameRate_2400, 3840, 2160, 24000, 1000, StreamsInterlaceType(0), "UHDsf24", 0, 0, 1},
    {ZUK_VideoFormat(56), ZUK_FrameRate_2500, 3840, 2160, 25000, 1000, StreamsInterlaceType(0), "UHDsf25", 0, 0, 1},
    {ZUK_VideoFormat(57), ZUK_FrameRate_2997, 3840, 2160, 30000, 1001, StreamsInterlaceType(0), "UHDsf29.97", 0, 0, 1},
    {ZUK_VideoFormat(58), ZUK_FrameRate_3000, 3840, 2160, 30000, 1000, StreamsInterlaceType(0), "UHDsf30", 0, 0, 1},
    {ZUK_VideoFormat(59), ZUK_FrameRate_2398, 3840, 2160, 24000, 1001, StreamsInterlaceType(0), "UHDp23.98", 0, 0, 0},
    {ZUK_VideoFormat(60), ZUK_FrameRate_2400, 3840, 2160, 24000, 1000, StreamsInterlaceType(0), "UHDp24", 0, 0, 0},
    {ZUK_VideoFormat(61), ZUK_FrameRate_2500, 3840, 2160, 25000, 1000, StreamsInterlaceType(0), "UHDp25", 0, 0, 0},
    {ZUK_VideoFormat(62), ZUK_FrameRate_2997, 3840, 2160, 30000, 1001, StreamsInterlaceType(0), "UHDp29.97", 0, 0, 0},
    {ZUK_VideoFormat(63), ZUK_FrameRate_3000, 3840, 2160, 30000, 1000, StreamsInterlaceType(0), "UHDp30", 0, 0, 0},
    {ZUK_VideoFormat(64), ZUK_FrameRate_5000, 3840, 2160, 50000, 1000, StreamsInterlaceType(0), "UHDp50", 0, 0, 0},
    {ZUK_VideoFormat(65), ZUK_FrameRate_5994, 3840, 2160, 60000, 1001, StreamsInterlaceType(0), "UHDp59.94", 0, 0, 0},
    {ZUK_VideoFormat(66), ZUK_FrameRate_6000, 3840, 2160, 60000, 1000, StreamsInterlaceType(0), "UHDp60", 0, 0, 0},
    {ZUK_VideoFormat(67), ZUK_FrameRate_2398, 4096, 2160, 24000, 1001, StreamsInterlaceType(0), "4K2sf23.98", 0, 0, 1},
    {ZUK_VideoFormat(68), ZUK_FrameRate_2400, 4096, 2160, 24000, 1000, StreamsInterlaceType(0), "4Ksf24", 0, 0, 1},
    {ZUK_VideoFormat(69), ZUK_FrameRate_2500, 4096, 2160, 25000, 1000, StreamsInterlaceType(0), "4Ksf25", 0, 0, 1},
    {ZUK_VideoFormat(70), ZUK_FrameRate_2997, 4096, 2160, 30000, 1001, StreamsInterlaceType(0), "4Ksf29.97", 0, 0, 1},
    {ZUK_VideoFormat(71), ZUK_FrameRate_3000, 4096, 2160, 30000, 1000, StreamsInterlaceType(0), "4Ksf30", 0, 0, 1},
    {ZUK_VideoFormat(72), ZUK_FrameRate_2398, 4096, 2160, 24000, 1001, StreamsInterlaceType(0), "4Kp23.98", 0, 0, 0},
    {ZUK_VideoFormat(73), ZUK_FrameRate_2400, 4096, 2160, 24000, 1000, StreamsInterlaceType(0), "4Kp24", 0, 0, 0},
    {ZUK_VideoFormat(74), ZUK_FrameRate_2500, 4096, 2160, 25000, 1000, StreamsInterlaceType(0), "4Kp25", 0, 0, 0},
    {ZUK_VideoFormat(75), ZUK_FrameRate_2997, 4096, 2160, 30000, 1001, StreamsInterlaceType(0), "4Kp29.97", 0, 0, 0},
    {ZUK_VideoFormat(76), ZUK_FrameRate_3000, 4096, 2160, 30000, 1000, StreamsInterlaceType(0), "4Kp30", 0, 0, 0},
    {ZUK_VideoFormat(77), ZUK_FrameRate_4795, 4096, 2160, 48000, 1001, StreamsInterlaceType(0), "4Kp47.95", 0, 0, 0},
    {ZUK_VideoFormat(78), ZUK_FrameRate_4800, 4096, 2160, 48000, 1000, StreamsInterlaceType(0), "4Kp48", 0, 0, 0},
    {ZUK_VideoFormat(79), ZUK_FrameRate_5000, 4096, 2160, 50000, 1000, StreamsInterlaceType(0), "4Kp50", 0, 0, 0},
    {ZUK_VideoFormat(80), ZUK_FrameRate_5994, 4096, 2160, 60000, 1001, StreamsInterlaceType(0), "4Kp59.94", 0, 0, 0},
    {ZUK_VideoFormat(81), ZUK_FrameRate_6000, 4096, 2160, 60000, 1000, StreamsInterlaceType(0), "4Kp60", 0, 0, 0},
    {ZUK_VideoFormat(82), ZUK_FrameRate_2398, 7680, 4320, 24000, 1001, StreamsInterlaceType(0), "UHD2p23.98", 0, 0, 0},
    {ZUK_VideoFormat(83), ZUK_FrameRate_2400, 7680, 4320, 24000, 1000, StreamsInterlaceType(0), "UHD2p24", 0, 0, 0},
    {ZUK_VideoFormat(84), ZUK_FrameRate_2500, 7680, 4320, 25000, 1000, StreamsInterlaceType(0), "UHD2p25", 0, 0, 0},
    {ZUK_VideoFormat(85), ZUK_FrameRate_2997, 7680, 4320, 30000, 1001, StreamsInterlaceType(0), "UHD2p29.97", 0, 0, 0},
    {ZUK_VideoFormat(86), ZUK_FrameRate_3000, 7680, 4320, 30000, 1000, StreamsInterlaceType(0), "UHD2p30", 0, 0, 0},
    {ZUK_VideoFormat(87), ZUK_FrameRate_5000, 7680, 4320, 50000, 1000, StreamsInterlaceType(0), "UHD2p50", 0, 0, 0},
    {ZUK_VideoFormat(88), ZUK_FrameRate_5994, 7680, 4320, 60000, 1001, StreamsInterlaceType(0), "UHD2p59.94", 0, 0, 0},
    {ZUK_VideoFormat(89), ZUK_FrameRate_6000, 7680, 4320, 60000, 1000, StreamsInterlaceType(0), "UHD2p60", 0, 0, 0},
    {ZUK_VideoFormat(90), ZUK_FrameRate_2398, 8192, 4320, 24000, 1001, StreamsInterlaceType(0), "8Kp23.98", 0, 0, 0},
    {ZUK_VideoFormat(91), ZUK_FrameRate_2400, 8192, 4320, 24000, 1000, StreamsInterlaceType(0), "8Kp24", 0, 0, 0},
    {ZUK_VideoFormat(92), ZUK_FrameRate_2500, 8192, 4320, 25000, 1000, StreamsInterlaceType(0), "8Kp25", 0, 0, 0},
    {ZUK_VideoFormat(93), ZUK_FrameRate_2997, 8192, 4320, 30000, 1001, StreamsInterlaceType(0), "8Kp29.97", 0, 0, 0},
    {ZUK_VideoFormat(94), ZUK_FrameRate_3000, 8192, 4320, 30000, 1000, StreamsInterlaceType(0), "8Kp30", 0, 0, 0},
    {ZUK_VideoFormat(95), ZUK_FrameRate_4795, 8192, 4320, 48000, 1001, StreamsInterlaceType(0), "8Kp47.95", 0, 0, 0},
    {ZUK_VideoFormat(96), ZUK_FrameRate_4800, 8192, 4320, 48000, 1000, StreamsInterlaceType(0), "8Kp48", 0, 0, 0},
    {ZUK_VideoFormat(97), ZUK_FrameRate_5000, 8192, 4320, 50000, 1000, StreamsInterlaceType(0), "8Kp50", 0, 0, 0},
    {ZUK_VideoFormat(98), ZUK_FrameRate_5994, 8192, 4320, 60000, 1001, StreamsInterlaceType(0), "8Kp59.94", 0, 0, 0},
    {ZUK_VideoFormat(99), ZUK_FrameRate_6000, 8192, 4320, 60000, 1000, StreamsInterlaceType(0), "8Kp60", 0, 0, 0},
};

// Each row gives a stored size, its primary size, the pixel aspect and the wide flag. 1440x1080
// has the primary 1920x1080 and the aspect 4:3, since 1440 * 4 / 3 = 1920. The 720-wide sizes of
// 486, 480 and 576 lines appear twice, once per wide flag, with the same primary size both times,
// which QueryPrimary relies on because it ignores the flag. QueryAspectAtIndex repeats the row
// count 16 as its bound.
const ZUKVideoAspectEntry ZUKVideoAspectTable[16] = {
    {720, 486, 720, 486, 10, 11, 0},      {720, 480, 720, 486, 10, 11, 0},      {720, 576, 720, 576, 59, 54, 0},
    {1920, 1080, 1920, 1080, 1, 1, 0},    {2048, 1080, 2048, 1080, 1, 1, 0},    {1440, 1080, 1920, 1080, 4, 3, 0},
    {1280, 1080, 1920, 1080, 3, 2, 0},    {1280, 720, 1280, 720, 1, 1, 0},      {960, 720, 1280, 720, 4, 3, 0},
    {720, 486, 720, 486, 40, 33, 1},      {720, 480, 720, 486, 40, 33, 1},      {720, 576, 720, 576, 1024, 702, 1},
    {3840, 2160, 3840, 2160, 1, 1, 0},    {4096, 2160, 4096, 2160, 1, 1, 0},    {7680, 4320, 7680, 4320, 1, 1, 0},
    {8192, 4320, 8192, 4320, 1, 1, 0},
};

namespace {

// Number 0 is not valid although it has a row, so the queries guarded by this test answer false
// for it.
bool Valid(ZUK_VideoFormat f) { return f > 0 && f < ZUK_VideoFormat_Size; }

double RateOf(const ZUKVideoFormatEntry& row) { return double(row.rateNumerator) / double(row.rateDenominator); }

bool Matches(const ZUKVideoFormatEntry& row, int width, int height, double rate)
{
    if (row.width != width || row.height != height)
        return false;
    const double r = RateOf(row);
    return r > rate - 0.01 && r < rate + 0.01;
}

// A zero denominator selects 29.97 frames per second instead of dividing by zero.
double TargetRate(int num, int den) { return den == 0 ? 30000.0 / 1001.0 : double(num) / double(den); }

// The float form of a ratio looked up by index: num / den when found with a
// denominator other than 0, else 0 and false.
bool RatioAsFloat(bool found, int num, int den, float& value)
{
    if (!found || den == 0) {
        value = 0;
        return false;
    }
    value = float(num) / float(den);
    return true;
}

// Distinct rates of rows 1..99 in order of first appearance.
struct UniqueRates {
    // Only the first `count` entries of both arrays are filled. The arrays are sized for the
    // extreme case in which no two rows share a rate.
    int count = 0;
    int num[ZUK_VideoFormat_Size];
    int den[ZUK_VideoFormat_Size];
    UniqueRates()
    {
        for (int i = 1; i < ZUK_VideoFormat_Size; ++i) {
            const ZUKVideoFormatEntry& row = ZUKVideoFormatTable[i];
            bool seen = false;
            // Compares the fractions exactly, numerator and denominator, so no tolerance is
            // involved. Rows 1 to 4 add 30000/1001, 60000/1001, 24000/1001 and 24000/1000; row 5
            // repeats the first and is skipped.
            for (int k = 0; k < count && !seen; ++k)
                seen = num[k] == row.rateNumerator && den[k] == row.rateDenominator;
            if (!seen) {
                num[count] = row.rateNumerator;
                den[count] = row.rateDenominator;
                ++count;
            }
        }
    }
};

// The list is built on the first call and then shared. Initialisation of a local static runs once
// even when several threads arrive together.
const UniqueRates& Rates()
{
    static const UniqueRates rates;
    return rates;
}

}  // namespace

// Takes any value, negative ones included, and returns a reference into the constant table, so the
// result stays usable for the life of the program.
const ZUKVideoFormatEntry& ZUKVideoFormat::Row(ZUK_VideoFormat f)
{
    return ZUKVideoFormatTable[Valid(f) ? f : 0];
}

ZUKVideoFormat::ZUKVideoFormat(ZUK_VideoFormat format) { Set(format); }

// The scan type plays no part in this search. Where it matters, use the constructor that takes
// `interlaced` and `psf`.
ZUKVideoFormat::ZUKVideoFormat(int width, int height, double fps) : mFormat(Search(width, height, fps)) {}

ZUKVideoFormat::ZUKVideoFormat(int width, int height, int num, int den)
    : mFormat(Search(width, height, TargetRate(num, den)))
{
}

ZUKVideoFormat::ZUKVideoFormat(int width, int height, int num, int den, bool interlaced, bool psf)
    : mFormat(Search(width, height, TargetRate(num, den), interlaced, psf))
{
}

// The result is 0 whether or not the number was accepted; a rejected one shows only in the stored
// format becoming ZUK_VideoFormat_Unknown.
int ZUKVideoFormat::Set(ZUK_VideoFormat format)
{
    mFormat = Valid(format) ? format : ZUK_VideoFormat_Unknown;
    return 0;
}

// The first row in table order wins. 1920x1080 at 25 gives row 16, "1080i25", although rows 21 and
// 26 have the same size and rate.
ZUK_VideoFormat ZUKVideoFormat::Search(int width, int height, double rate)
{
    for (int i = 0; i < ZUK_VideoFormat_Size; ++i)
        if (Matches(ZUKVideoFormatTable[i], width, height, rate))
            return ZUK_VideoFormat(i);
    return ZUK_VideoFormat_Unknown;
}

// Prefers a row of the wanted scan kind but settles for one that matches just size and rate. For
// 1920x1080 at 25, not interlaced, row 16 is passed over; `psf` then picks row 21, "1080sf25", and
// without it row 26, "1080p25".
ZUK_VideoFormat ZUKVideoFormat::Search(int width, int height, double rate, bool interlaced, bool psf)
{
    int remembered = 0;
    for (int i = 0; i < ZUK_VideoFormat_Size; ++i) {
        const ZUKVideoFormatEntry& row = ZUKVideoFormatTable[i];
        if (!Matches(row, width, height, rate))
            continue;
        // With `interlaced` set, any row that is not progressive will do and `psf` is ignored.
        const bool taken = interlaced ? row.scan != StreamsInterlaceProgressive
                                      : (row.scan == StreamsInterlaceProgressive && (row.isPSF != 0) == psf);
        if (taken)
            return ZUK_VideoFormat(i);
        // Later rows overwrite earlier ones, so the fallback is the last match. 1280x720 at 50
        // interlaced finds only row 13 and returns it, "720p50". With no match at all the result
        // is format 0.
        remembered = i;
    }
    return ZUK_VideoFormat(remembered);
}

// An invalid format gives the values of row 0, so width and height come back as 1, not 0.
int ZUKVideoFormat::QueryWidth(ZUK_VideoFormat f) { return Row(f).width; }
int ZUKVideoFormat::QueryHeight(ZUK_VideoFormat f) { return Row(f).height; }
ZUK_FrameRate ZUKVideoFormat::QueryFrameRate(ZUK_VideoFormat f) { return Row(f).frameRate; }
StreamsInterlaceType ZUKVideoFormat::QueryInterlace(ZUK_VideoFormat f) { return Row(f).scan; }
const char* ZUKVideoFormat::QueryDisplayName(ZUK_VideoFormat f) { return Row(f).displayName; }

// Passes on the fraction rather than a rounded number of frames per second, so 29.97 stays exactly
// 30000 / 1001.
ZUKTimeBase ZUKVideoFormat::QueryTimebase(ZUK_VideoFormat f)
{
    ZUKTimeBase timeBase;
    timeBase.SetFrameRate(Row(f).rateNumerator, Row(f).rateDenominator);
    return timeBase;
}

bool ZUKVideoFormat::QueryDualLink() const { return Row(mFormat).dualLink != 0; }

double ZUKVideoFormat::QueryFrameRateFps(ZUK_VideoFormat f) { return RateOf(Row(f)); }

bool ZUKVideoFormat::QueryIsProgressive(ZUK_VideoFormat f) { return Row(f).scan == StreamsInterlaceProgressive; }

// Tests the denominator alone, so each rate over 1001 counts, "1080p23.98" as much as
// "1080p29.97".
bool ZUKVideoFormat::QueryIsDrop(ZUK_VideoFormat f) { return Valid(f) && Row(f).rateDenominator == 1001; }
bool ZUKVideoFormat::QueryIsSD(ZUK_VideoFormat f) { return Valid(f) && Row(f).isSD != 0; }
bool ZUKVideoFormat::QueryIsPSF(ZUK_VideoFormat f) { return Valid(f) && Row(f).isPSF != 0; }
// Decided by height, so the 2048x1080 formats count as HD here and also as 2K.
bool ZUKVideoFormat::QueryIsHD(ZUK_VideoFormat f) { return Valid(f) && (Row(f).height == 720 || Row(f).height == 1080); }
// Decided by width, which takes in both 2048x1080 and 2048x1556.
bool ZUKVideoFormat::QueryIs2K(ZUK_VideoFormat f) { return Valid(f) && Row(f).width == 2048; }
// Height 2160 covers both the 3840 and the 4096 wide formats. QueryIs8K does the same with 4320
// for 7680 and 8192.
bool ZUKVideoFormat::QueryIs4K(ZUK_VideoFormat f) { return Valid(f) && Row(f).height == 2160; }
bool ZUKVideoFormat::QueryIs8K(ZUK_VideoFormat f) { return Valid(f) && Row(f).height == 4320; }
// The test uses the numerator, not the quotient, so 48000 / 1001 = 47.95 passes along with 48 and
// above.
bool ZUKVideoFormat::QueryIsHFR(ZUK_VideoFormat f) { return Valid(f) && Row(f).rateNumerator > 47999; }

// The first row with a close enough rate decides, whatever its size; that suffices because rows of
// equal rate carry the same frame rate value. Row 0 is left out, since its rate of 29.97 would
// otherwise match and return ZUK_FrameRate_None.
ZUK_FrameRate ZUKVideoFormat::QueryFrameRate(double fps)
{
    for (int i = 1; i < ZUK_VideoFormat_Size; ++i) {
        const double r = RateOf(ZUKVideoFormatTable[i]);
        if (r > fps - 0.01 && r < fps + 0.01)
            return ZUKVideoFormatTable[i].frameRate;
    }
    return ZUK_FrameRate_None;
}

// Indexes 0..98 stand for formats 1..99, so index 0 is "525i29.97". Outside that range `format` is
// left as it was.
bool ZUKVideoFormat::QueryFormatAtIndex(int index, ZUKVideoFormat& format)
{
    if (index < 0 || index >= 99)
        return false;
    format.Set(ZUK_VideoFormat(index + 1));
    return true;
}

// Gives one rate per format, so the same rate comes up many times. QueryUniqueRateAtIndex lists
// each once.
bool ZUKVideoFormat::QueryRateAtIndex(int index, int& num, int& den)
{
    if (index < 0 || index >= 99)
        return false;
    num = ZUKVideoFormatTable[index + 1].rateNumerator;
    den = ZUKVideoFormatTable[index + 1].rateDenominator;
    return true;
}

bool ZUKVideoFormat::QueryRateAtIndex(int index, float& rate)
{
    int num = 0, den = 0;
    const bool found = QueryRateAtIndex(index, num, den);
    return RatioAsFloat(found, num, den, rate);
}

// This is the bound for QueryUniqueRateAtIndex. QueryRateAtIndex has its own, one entry per
// format.
int ZUKVideoFormat::QueryNumberPossibleRates() { return Rates().count; }

// The order is that of first appearance in the format table, not by size: index 0 is 30000/1001,
// index 1 is 60000/1001 and index 2 is 24000/1001.
bool ZUKVideoFormat::QueryUniqueRateAtIndex(int index, int& num, int& den)
{
    const UniqueRates& rates = Rates();
    if (index < 0 || index >= rates.count)
        return false;
    num = rates.num[index];
    den = rates.den[index];
    return true;
}

bool ZUKVideoFormat::QueryUniqueRateAtIndex(int index, float& rate)
{
    int num = 0, den = 0;
    const bool found = QueryUniqueRateAtIndex(index, num, den);
    return RatioAsFloat(found, num, den, rate);
}

// The index is a plain row number and says nothing of the size or the wide flag; use QueryAspect
// to look up by those.
bool ZUKVideoFormat::QueryAspectAtIndex(int index, int& num, int& den)
{
    if (index < 0 || index >= 16)
        return false;
    num = ZUKVideoAspectTable[index].aspectNumerator;
    den = ZUKVideoAspectTable[index].aspectDenominator;
    return true;
}

bool ZUKVideoFormat::QueryAspectAtIndex(int index, float& aspect)
{
    int num = 0, den = 0;
    const bool found = QueryAspectAtIndex(index, num, den);
    return RatioAsFloat(found, num, den, aspect);
}

// The outputs start as 1:1, so they hold square pixels even when the answer is false. 720x486
// gives 10:11, or 40:33 when wide. 1920x1080 has no wide row, so asking for one gives false and
// 1:1.
bool ZUKVideoFormat::QueryAspect(int width, int height, int& num, int& den, bool wide)
{
    num = 1;
    den = 1;
    bool found = false;
    for (const ZUKVideoAspectEntry& row : ZUKVideoAspectTable) {
        if (row.width == width && row.height == height && (row.wide != 0) == wide) {
            num = row.aspectNumerator;
            den = row.aspectDenominator;
            found = true;
        }
    }
    return found;
}

// An unlisted size passes through unchanged with the answer false, which GuessInterlace makes use
// of. 720x480 gives 720x486.
bool ZUKVideoFormat::QueryPrimary(int width, int height, int& primaryWidth, int& primaryHeight)
{
    primaryWidth = width;
    primaryHeight = height;
    bool found = false;
    for (const ZUKVideoAspectEntry& row : ZUKVideoAspectTable) {
        if (row.width == width && row.height == height) {
            primaryWidth = row.primaryWidth;
            primaryHeight = row.primaryHeight;
            found = true;
        }
    }
    return found;
}

// Returns the aspect of the primary size instead of the stored one: 1440x1080 maps to 1920x1080
// and gives 1:1, where QueryAspect gives 4:3. For an unlisted size `num` and `den` are not
// written, unlike in QueryAspect.
bool ZUKVideoFormat::QueryAspect2(int width, int height, int& num, int& den, bool wide)
{
    int pw = 0, ph = 0;
    if (!QueryPrimary(width, height, pw, ph))
        return false;
    return QueryAspect(pw, ph, num, den, wide);
}

// Guesses from the picture size, as no rate is given. `scan` is always written: progressive when
// nothing is found, with the answer false.
bool ZUKVideoFormat::GuessInterlace(uint32_t fourcc, int width, int height, StreamsInterlaceType& scan)
{
    scan = StreamsInterlaceProgressive;
    bool answer = false;
    int pw = width, ph = height;
    // The result can be ignored because an unlisted size comes back as it went in. A listed one is
    // widened first, so 1440x1080 is looked up as 1920x1080.
    QueryPrimary(width, height, pw, ph);
    for (int i = 1; i < ZUK_VideoFormat_Size; ++i) {
        const ZUKVideoFormatEntry& row = ZUKVideoFormatTable[i];
        // PSF rows are passed over, so for 720x576 row 6, "625sf25", does not hide row 7,
        // "625i25". 2048x1556 has PSF rows only and therefore ends with false.
        if (row.isPSF)
            continue;
        if (row.width == pw && row.height == ph) {
            // The first remaining row of the size decides: 1920x1080 takes its scan from row 16,
            // "1080i25", although progressive rows of that size follow.
            scan = row.scan;
            answer = true;
            break;
        }
    }
    // DV in 625 lines is lower field first.
    if (width == 720 && height == 576 && (fourcc == 0x64767070u || fourcc == 0x64766370u || fourcc == 0x64767364u)) {
        // Must come after the table search, because it replaces the scan found there. The test
        // uses the size passed in, not the primary one.
        scan = StreamsInterlaceLowerFirst;
        answer = true;
    }
    return answer;
}
