// Line resamplers: a four-tap cubic convolution (kernel parameter -0.5) in
// 16.16 fixed point for 10-bit sample lines, 8-bit four-channel pixel lines,
// unpacked 4:2:2 YCbCr lines (Cb, Y, Cr, Y per pixel pair) and 16-bit audio.
//
// For a source of S samples and a destination of D samples, destination
// sample j reads the source at j x (S x 65536 / D); the kernel is tabulated in
// 1/32-sample phases, so the inner loops run on integers only. All functions
// are stateless and thread-safe; sums are formed in 64 bits, so no input
// value can overflow them.
#pragma once

#include "kdr7lineconvert.h"

#include <cstdint>

// 65536 x k((i - 64) / 32) for i = 0..128, k the cubic convolution kernel
// with a = -0.5. The four weights of any phase sum to 65536.
extern const int32_t CubicCoef[129];

// 10-bit samples. Writes destination samples (numDst x startPixel) / numSrc up
// to (numDst x endPixel) / numSrc - 1, each limited to 4..1019. The source is
// first extended in place: src[-1] = src[0], src[numSrc] = src[numSrc + 1] =
// src[numSrc - 1], so the caller's buffer needs one writable element before
// and two after the line, even when the destination range is empty.
// endPixel is limited to numSrc; no sample is written for non-positive sizes,
// null pointers or startPixel >= endPixel.
void ReSampleLine(short* src, short* dst, unsigned short startPixel, unsigned short endPixel, int numSrcPixels,
                  int numDstPixels);

// The same on 4-byte pixels, each byte resampled on its own and limited to
// 0..255 (same edge extension of whole pixels, same margins).
void ReSampleLine(RGBAlphaPixel* src, RGBAlphaPixel* dst, unsigned short startPixel, unsigned short endPixel,
                  int numSrcPixels, int numDstPixels);

// Unpacked 4:2:2 line of numSrcPixels pixels (2 x numSrcPixels samples) to
// numDstPixels pixels (2 x numDstPixels samples). Luma and each chroma plane
// are resampled separately; results are limited to 4..1019. src and dst may
// be the same buffer (it must then hold 2 x max(numSrc, numDst) samples).
void ReSampleYCbCrSampleLine(short* src, short* dst, int numSrcPixels, int numDstPixels);

// 16-bit audio. Writes destination samples first..last-1 (computed as for
// ReSampleLine) at dst[j x dstStride]; the caller provides one readable
// sample before and two after the source range. Results saturate to
// -32767..32767.
void ReSampleAudio(short* src, short* dst, unsigned short startSample, unsigned short endSample, int numSrcSamples,
                   int numDstSamples, short dstStride);
