// The standard colour tables of the SDK in 16.16 fixed point: the RGB to
// YCbCr sums and the YCbCr to RGB factor sets. The line converters, the test
// pattern generator's flat colours and the caption colours all take their
// numbers from here, so one colour gives one value on every path.
#pragma once

#include <cstdint>

// ------------------------------------------------------------ RGB to YCbCr

// Y = yR R + yG G + yB B, Cb = cbR R + cbG G + cbB B, Cr = crR R + crG G + crB B
// (8-bit R, G, B; sums of 16 fraction bits, offsets not included).
struct KDR7RGBToYCbCrSums {
    int32_t yR, yG, yB;
    int32_t cbR, cbG, cbB;
    int32_t crR, crG, crB;
};

// [0] SD matrix, [1] HD matrix. The HD chroma rows sum to 90 and 102, not 0: an 8-bit grey
// still rounds to 128, but in the 10-bit form a grey gives Cb 513 from 183 up and Cr 513 from 161 up.
inline constexpr KDR7RGBToYCbCrSums kKDR7RGBToYCbCr[2] = {
    {16828, 33039, 6416, -9713, -19070, 28784, 28784, -24103, -4681},
    {11914, 40095, 4050, -6388, -21595, 28073, 28017, -25349, -2566},
};

struct KDR7YCbCrValues {
    int32_t y, cb, cr;
};

// The three sums of one pixel, before rounding and offsets.
inline constexpr KDR7YCbCrValues KDR7RGBToYCbCrSumsOf(int32_t r, int32_t g, int32_t b, bool sd) {
    const KDR7RGBToYCbCrSums & k = kKDR7RGBToYCbCr[sd ? 0 : 1];
    return {k.yR * r + k.yG * g + k.yB * b, k.cbR * r + k.cbG * g + k.cbB * b, k.crR * r + k.crG * g + k.crB * b};
}

// The 10-bit form: each sum shifted right 14 (arithmetic, no rounding), plus 64 for Y and 512
// for Cb and Cr.
inline constexpr KDR7YCbCrValues KDR7RGBToYCbCr10(int32_t r, int32_t g, int32_t b, bool sd) {
    const KDR7YCbCrValues s = KDR7RGBToYCbCrSumsOf(r, g, b, sd);
    return {64 + (s.y >> 14), 512 + (s.cb >> 14), 512 + (s.cr >> 14)};
}

// ------------------------------------------------------------ YCbCr to RGB

// R = kY y + kR cr, B = kY y + kB cb, G = kY y - kGb cb - kGr cr, with y, cb and cr the
// offset-free input components.
struct KDR7YCbCrToRGBFactors {
    int32_t kY, kR, kB, kGb, kGr;
};

// Input and output of one depth (8-bit in and out; the 10-bit and 16-bit RGB outputs of 10-bit
// input use the same set): [0 SD, 1 HD][0 full range, 1 SMPTE range].
inline constexpr KDR7YCbCrToRGBFactors kKDR7YCbCrToRGBSameDepth[2][2] = {
    {{76309, 104597, 132201, 25674, 53279}, {65344, 89567, 113204, 21985, 45623}},
    {{76495, 122737, 141958, 14342, 35890}, {65503, 105100, 121559, 12281, 30733}},
};

// 10-bit input, 8-bit output: [0 SD, 1 HD][0 full range, 1 SMPTE range].
inline constexpr KDR7YCbCrToRGBFactors kKDR7YCbCrToRGB10To8[2][2] = {
    {{19078, 26150, 33051, 6419, 13320}, {16337, 22392, 28302, 5497, 11406}},
    {{19123, 30684, 35489, 3585, 8972}, {16375, 26275, 30389, 3070, 7683}},
};

// A 16.16 sum rounded half away from zero.
inline constexpr int32_t KDR7RoundFixed(int32_t x) { return x >= 0 ? (x + 32768) >> 16 : -((32768 - x) >> 16); }

struct KDR7RGBValues {
    int32_t r, g, b;
};

// One pixel: each output = clamp(offset + round(sum), 0, maxValue).
inline constexpr KDR7RGBValues KDR7YCbCrToRGB(const KDR7YCbCrToRGBFactors & k, int32_t y, int32_t cb, int32_t cr,
                                               int32_t offset, int32_t maxValue) {
    const int32_t ly = k.kY * y;
    const int32_t sums[3] = {ly + k.kR * cr, ly - k.kGb * cb - k.kGr * cr, ly + k.kB * cb};
    int32_t out[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int32_t v = offset + KDR7RoundFixed(sums[i]);
        out[i] = v < 0 ? 0 : (v > maxValue ? maxValue : v);
    }
    return {out[0], out[1], out[2]};
}
