// Cubic-convolution line resamplers.
#include "kdr7resample.h"

#include <algorithm>
#include <vector>

const int32_t CubicCoef[129] = {
    0, -31, -120, -261, -448, -675, -936, -1225,
    -1536, -1863, -2200, -2541, -2880, -3211, -3528, -3825,
    -4096, -4335, -4536, -4693, -4800, -4851, -4840, -4761,
    -4608, -4375, -4056, -3645, -3136, -2523, -1800, -961,
    0, 1149, 2536, 4143, 5952, 7945, 10104, 12411,
    14848, 17397, 20040, 22759, 25536, 28353, 31192, 34035,
    36864, 39661, 42408, 45087, 47680, 50169, 52536, 54763,
    56832, 58725, 60424, 61911, 63168, 64177, 64920, 65379,
    65536, 65379, 64920, 64177, 63168, 61911, 60424, 58725,
    56832, 54763, 52536, 50169, 47680, 45087, 42408, 39661,
    36864, 34035, 31192, 28353, 25536, 22759, 20040, 17397,
    14848, 12411, 10104, 7945, 5952, 4143, 2536, 1149,
    0, -961, -1800, -2523, -3136, -3645, -4056, -4375,
    -4608, -4761, -4840, -4851, -4800, -4693, -4536, -4335,
    -4096, -3825, -3528, -3211, -2880, -2541, -2200, -1863,
    -1536, -1225, -936, -675, -448, -261, -120, -31,
    0,
};

namespace {

// Position of destination sample j in 16.16 source pixels, and the four
// weights of its phase.
struct Tap {
    int64_t index;   // integer source position
    const int32_t* w;  // w[0], w[32], w[64], w[96]: weights of index-1 .. index+2
};

inline int32_t StepFor(int numSrc, int numDst) {
    return static_cast<int32_t>((static_cast<int64_t>(numSrc) * 65536) / numDst);
}

inline Tap TapAt(int64_t pos) {
    const int64_t f = (pos >> 11) & 31;
    return Tap{pos >> 16, &CubicCoef[32 - f]};
}

template <typename T>
inline int64_t Sum(const T* s, const Tap& t) {
    return static_cast<int64_t>(s[t.index - 1]) * t.w[0] + static_cast<int64_t>(s[t.index]) * t.w[32] +
           static_cast<int64_t>(s[t.index + 1]) * t.w[64] + static_cast<int64_t>(s[t.index + 2]) * t.w[96];
}

inline short Limit10(int64_t v, bool inclusiveTop) {
    if (inclusiveTop ? v >= 0x3FC0000 : v > 0x3FBFFFF)
        return 1019;
    const int64_t r = v >> 16;
    return static_cast<short>(r < 4 ? 4 : r);
}

// The range of destination samples a start/end source range maps to; false
// when there is nothing to write.
bool DestinationRange(unsigned short startPixel, unsigned short endPixel, int numSrc, int numDst, int64_t& first,
                      int64_t& last) {
    // Safer: a count of zero or less writes nothing instead of dividing by zero or indexing backwards.
    if (numSrc <= 0 || numDst <= 0)
        return false;
    // An end beyond the source would map past the destination's last sample.
    const int64_t end = std::min<int64_t>(endPixel, numSrc);
    first = (static_cast<int64_t>(numDst) * startPixel) / numSrc;
    last = (static_cast<int64_t>(numDst) * end) / numSrc;
    return first < last;
}

}  // namespace

void ReSampleLine(short* src, short* dst, unsigned short startPixel, unsigned short endPixel, int numSrcPixels,
                  int numDstPixels) {
    // Safer: a null line or an empty one is left alone; extending it would write through null or before it.
    if (!src || numSrcPixels <= 0)
        return;
    src[-1] = src[0];
    src[numSrcPixels] = src[numSrcPixels + 1] = src[numSrcPixels - 1];
    int64_t first = 0, last = 0;
    // Safer: a null destination is not written through.
    if (!dst || !DestinationRange(startPixel, endPixel, numSrcPixels, numDstPixels, first, last))
        return;
    const int64_t step = StepFor(numSrcPixels, numDstPixels);
    for (int64_t j = first; j < last; ++j)
        dst[j] = Limit10(Sum(src, TapAt(j * step)), false);
}

void ReSampleLine(RGBAlphaPixel* src, RGBAlphaPixel* dst, unsigned short startPixel, unsigned short endPixel,
                  int numSrcPixels, int numDstPixels) {
    // Safer: a null line or an empty one is left alone; extending it would write through null or before it.
    if (!src || numSrcPixels <= 0)
        return;
    src[-1] = src[0];
    src[numSrcPixels] = src[numSrcPixels + 1] = src[numSrcPixels - 1];
    int64_t first = 0, last = 0;
    // Safer: a null destination is not written through.
    if (!dst || !DestinationRange(startPixel, endPixel, numSrcPixels, numDstPixels, first, last))
        return;
    const int64_t step = StepFor(numSrcPixels, numDstPixels);
    auto byteAt = [](const RGBAlphaPixel* p, int64_t i, int c) -> int64_t {
        return reinterpret_cast<const uint8_t*>(p + i)[c];
    };
    for (int64_t j = first; j < last; ++j) {
        const Tap t = TapAt(j * step);
        uint8_t* out = reinterpret_cast<uint8_t*>(dst + j);
        for (int c = 0; c < 4; ++c) {
            const int64_t v = byteAt(src, t.index - 1, c) * t.w[0] + byteAt(src, t.index, c) * t.w[32] +
                              byteAt(src, t.index + 1, c) * t.w[64] + byteAt(src, t.index + 2, c) * t.w[96];
            out[c] = v < 0 ? 0 : (v >> 16) > 255 ? 255 : static_cast<uint8_t>(v >> 16);
        }
    }
}

void ReSampleYCbCrSampleLine(short* src, short* dst, int numSrcPixels, int numDstPixels) {
    // Safer: null lines or counts of zero or less write nothing (no division by zero, no null write).
    if (!src || !dst || numSrcPixels <= 0 || numDstPixels <= 0)
        return;
    const int n = numSrcPixels;
    const int cbCount = (n + 1) / 2, crCount = n / 2;
    std::vector<short> y(static_cast<size_t>(n) + 4), cb(static_cast<size_t>(n) / 2 + 4),
        cr(static_cast<size_t>(n) / 2 + 4);
    for (int k = 0; k < n; ++k) {
        y[k + 1] = src[2 * k + 1];
        (k & 1 ? cr : cb)[k / 2 + 1] = src[2 * k];
    }
    auto margins = [](std::vector<short>& plane, int count) {
        // Safer: a one-pixel line has no Cr sample; mid-scale chroma stands in for it
        // instead of margins copied from a sample that does not exist.
        if (count <= 0) {
            std::fill(plane.begin(), plane.end(), short(512));
            return;
        }
        plane[0] = plane[1];
        plane[count + 1] = plane[count + 2] = plane[count];
    };
    margins(y, n);
    margins(cb, cbCount);
    margins(cr, crCount);
    // Planes carry one margin sample in front: source index i is plane index i + 1.
    const short* yp = y.data() + 1;
    const short* cbp = cb.data() + 1;
    const short* crp = cr.data() + 1;
    const int64_t step = StepFor(numSrcPixels, numDstPixels);
    for (int64_t k = 0; k < numDstPixels; ++k)
        dst[2 * k + 1] = Limit10(Sum(yp, TapAt(k * step)), true);
    if (numDstPixels > 1) {
        for (int64_t p = 0; p < numDstPixels / 2; ++p) {
            const Tap t = TapAt(p * step);
            dst[4 * p] = Limit10(Sum(cbp, t), true);
            dst[4 * p + 2] = Limit10(Sum(crp, t), true);
        }
    }
}

void ReSampleAudio(short* src, short* dst, unsigned short startSample, unsigned short endSample, int numSrcSamples,
                   int numDstSamples, short dstStride) {
    int64_t first = 0, last = 0;
    // Safer: null buffers or counts of zero or less write nothing.
    if (!src || !dst || !DestinationRange(startSample, endSample, numSrcSamples, numDstSamples, first, last))
        return;
    const int64_t step = StepFor(numSrcSamples, numDstSamples);
    for (int64_t j = first; j < last; ++j) {
        // Sums in 64 bits and saturates: a near-full-scale sum would wrap in 32 bits and in the 16-bit store.
        const int64_t v = Sum(src, TapAt(j * step)) >> 16;
        dst[j * dstStride] = static_cast<short>(std::clamp<int64_t>(v, -32767, 32767));
    }
}
