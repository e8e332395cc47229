// v210 (10-bit 4:2:2 YCbCr) to 8-bit RGB, BT.601 and BT.709, eight pixels a step and four six-pixel
// groups (24 pixels, 64 bytes) a block. The arithmetic is the 8-bit kernels' step (zukconv_avx2_yuv8.h)
// with the 10-bit products and offsets, truncated as the SSE4.1 kernels truncate: their table entries
// are coefficient * (v / 4 - offset), exactly (coefficient / 4) * (v - 4 * offset).
//
// Each step takes eight words of the row into a register and picks its samples by a word permutation
// and shifts per lane (luma masked to 10 bits, chroma moved to the top and shifted back with its sign),
// so the two unused top bits of every word are never looked at. A block reads the first word of the
// group after it (pixel 5's right-hand chroma); the row's last groups, whose last one stands as its own
// neighbour, go to the SSE4.1 kernel, which then reads exactly the groups holding the row's pixels.
#include "avx2/zukconv_avx2_yuv8.h"

namespace {

// Where the samples of one step lie, per 32-bit lane: the word among the step's eight (counted from the
// step's first word) and the shift of the sample within it. The step takes its pixels' lumas, the chroma
// of its four pixel pairs (Cb of pairs 0-3 in lanes 0-3, their Cr in lanes 4-7) and the chroma of the
// pairs after them (the pair after the step's last is that of the next step, or of the next group).
struct StepLayout {
  int32_t word[3][8];  // luma, chroma of the pairs, chroma of the following pairs
  int32_t shift[3][8];
};
constexpr int kFirstWord[3] = {0, 4, 9};  // the step's first word within the block

constexpr StepLayout stepLayout(int step) {
  StepLayout l{};
  for (int lane = 0; lane < 8; ++lane) {
    // Sample indices in the block's sample sequence Cb0 Y0 Cr0 Y1 Cb2 ... (12 a group): the luma of
    // pixel p, and the Cb (lanes 0-3) or Cr (lanes 4-7) of pair q.
    const int p = 8 * step + lane;
    const int q = 4 * step + lane % 4, chroma = lane < 4 ? 0 : 2;
    const int sample[3] = {12 * (p / 6) + 2 * (p % 6) + 1, 4 * q + chroma, 4 * (q + 1) + chroma};
    for (int c = 0; c < 3; ++c) {
      l.word[c][lane] = sample[c] / 3 - kFirstWord[step];
      l.shift[c][lane] = 10 * (sample[c] % 3);
    }
  }
  return l;
}
constexpr StepLayout kLayouts[3] = {stepLayout(0), stepLayout(1), stepLayout(2)};

constexpr bool wordsInStep() {
  for (const StepLayout& l : kLayouts)
    for (const auto& component : l.word)
      for (int w : component)
        if (w < 0 || w > 7) return false;
  return true;
}
static_assert(wordsInStep(), "every step reads only its eight words");
static_assert(kFirstWord[2] + 7 == 16, "a block reads one word past its four groups, no more");

inline __m256i lanes(const int32_t (&v)[8]) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v)); }

struct Sampler {
  __m256i word[3], shift[3], chromaShift[2];
  explicit Sampler(const StepLayout& l) {
    for (int c = 0; c < 3; ++c) {
      word[c] = lanes(l.word[c]);
      shift[c] = lanes(l.shift[c]);
    }
    // Chroma samples are moved to the top ten bits and shifted back with their sign (below).
    for (int c = 0; c < 2; ++c) chromaShift[c] = _mm256_sub_epi32(_mm256_set1_epi32(22), shift[c + 1]);
  }
  // Chroma sample c (1 or 2) of every lane, minus 512: the words have the top bit of every sample
  // flipped, and the flipped sample read as a signed 10-bit number is the sample minus 512.
  __m256i centredChroma(__m256i flipped, int c) const {
    return _mm256_srai_epi32(_mm256_sllv_epi32(_mm256_permutevar8x32_epi32(flipped, word[c]), chromaShift[c - 1]),
                             22);
  }
  // Luma, and the chroma of each pixel (minus 512): the even pixel its pair's, the odd pixel the average
  // of its pair's and the next pair's, rounded down.
  template <typename Step>
  void operator()(const Step& step, const uint8_t* s, uint8_t* d) const {
    const __m256i w = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
    const __m256i luma = _mm256_and_si256(_mm256_srlv_epi32(_mm256_permutevar8x32_epi32(w, word[0]), shift[0]),
                                          _mm256_set1_epi32(0x3FF));
    const __m256i flipped = _mm256_xor_si256(w, _mm256_set1_epi32(0x20080200));
    const __m256i own = centredChroma(flipped, 1);
    const __m256i odd = _mm256_srai_epi32(_mm256_add_epi32(own, centredChroma(flipped, 2)), 1);
    // Cb of pixels 0-3 and Cr of pixels 0-3 (lo), of pixels 4-7 (hi).
    const __m256i lo = _mm256_unpacklo_epi32(own, odd), hi = _mm256_unpackhi_epi32(own, odd);
    step(luma, _mm256_permute2x128_si256(lo, hi, 0x20), _mm256_permute2x128_si256(lo, hi, 0x31), d);
  }
};

template <Std STD, RgbOut O>
void v210ToRgb8Row(void* dstv, const void* srcv, int32_t n, void (*sseKernel)(void*, const void*, int32_t)) {
  if (n <= 0) return;
  const uint8_t* s = static_cast<const uint8_t*>(srcv);
  uint8_t* d = static_cast<uint8_t*>(dstv);
  constexpr int bpp = bytesPerPixel(O);
  const Yuv8ToRgb8Step<O, true> step(coefficients(yuv10Coefficients(STD)), 64, 0);  // chroma comes centred
  const Sampler first(kLayouts[0]), second(kLayouts[1]), third(kLayouts[2]);
  const std::ptrdiff_t groups = (std::ptrdiff_t(n) + 5) / 6;  // n + 5 stays defined up to INT32_MAX
  std::ptrdiff_t k = 0;
  // Whole blocks while the group after the block lies in the row.
  for (; k + 4 < groups; k += 4, s += 64, d += 24 * bpp) {
    first(step, s + 4 * kFirstWord[0], d);
    second(step, s + 4 * kFirstWord[1], d + 8 * bpp);
    third(step, s + 4 * kFirstWord[2], d + 16 * bpp);
  }
  sseKernel(d, s, int32_t(n - 6 * k));
}

}  // namespace

#define ZUK_AVX2_V210_RGB(STD, STDN, OUT)                                      \
  extern "C" void AVX2_v210_##STDN##_To_##OUT(void* d, const void* s, int32_t n) { \
    v210ToRgb8Row<STD, k##OUT>(d, s, n, AMD64_v210_##STDN##_To_##OUT);            \
  }
#define ZUK_AVX2_V210_RGB_ALL(STD, STDN) \
  ZUK_AVX2_V210_RGB(STD, STDN, RGBA8)    \
  ZUK_AVX2_V210_RGB(STD, STDN, BGRA8)    \
  ZUK_AVX2_V210_RGB(STD, STDN, ARGB8)    \
  ZUK_AVX2_V210_RGB(STD, STDN, RGB8)     \
  ZUK_AVX2_V210_RGB(STD, STDN, BGR8)
ZUK_AVX2_V210_RGB_ALL(k601, 601)
ZUK_AVX2_V210_RGB_ALL(k709, 709)
