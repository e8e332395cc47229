// Single-line pixel conversions and v210 packing.
#include "kdr7lineconvert.h"

#include "kdr7colourtables.h"
#include "kdr7formatdescriptor.h"
#include "kdr7publicinterface.h"
#include "kdr7v210pack.h"

#include <cstring>

#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif

namespace {

inline uint32_t Swap32(uint32_t v) { return __builtin_bswap32(v); }

// Copying through memcpy works at an unaligned address and on memory of another type, as when the
// in-place packers write words over a pixel array; a cast and a plain store would need both to
// match.
inline void Store32(void * p, uint32_t v) { std::memcpy(p, &v, 4); }
inline uint32_t Load32(const void * p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

using Coeffs = KDR7YCbCrToRGBFactors;

// The factor sets of the standard tables: 8-bit in and out, and the 10-bit and 16-bit RGB
// outputs of 10-bit input, take the same-depth set; 10-bit input to 8-bit output its own.
inline const Coeffs & SameDepth(bool sd, bool smpte) { return kKDR7YCbCrToRGBSameDepth[sd ? 0 : 1][smpte ? 1 : 0]; }
// First index 0 selects the SD factors and 1 the HD ones; second index 1 selects the SMPTE-range
// output and 0 the full-range one. The caller must pass the matching black offset (16 or 0) along
// with the set.
inline const Coeffs & TenTo8(bool sd, bool smpte) { return kKDR7YCbCrToRGB10To8[sd ? 0 : 1][smpte ? 1 : 0]; }

// Walks a 4:2:2 line pair by pair and calls emit(pixel, y, cb, cr) with the
// offset-free components. get(i) reads component i (Cb0 Y0 Cr0 Y1 ...).
template <typename Get, typename Emit>
void Walk422(uint32_t pixels, int32_t yOff, int32_t cOff, Get get, Emit emit) {
    // Integer division leaves an odd last pixel out of the pairs; it is emitted separately at the
    // end.
    const uint32_t pairs = pixels / 2;
    for (uint32_t p = 0; p < pairs; ++p) {
        const int32_t cb = int32_t(get(4 * p)) - cOff;
        const int32_t y0 = int32_t(get(4 * p + 1)) - yOff;
        const int32_t cr = int32_t(get(4 * p + 2)) - cOff;
        const int32_t y1 = int32_t(get(4 * p + 3)) - yOff;
        int32_t cb1 = cb, cr1 = cr;
        // The second pixel of a pair has no chroma sample of its own, so it takes the mean of this
        // pair's and the next pair's. With Cb 512 followed by 520 it gets 516. The last pair has
        // no successor among the pairs and repeats its own chroma, which also keeps the reads
        // inside the line.
        if (p + 1 < pairs) {
            // The offset is added back before averaging, so the shift works on the sum of the two
            // raw samples and rounds down in the same way on both sides of neutral.
            cb1 = ((cb + cOff) + int32_t(get(4 * p + 4))) >> 1;
            cr1 = ((cr + cOff) + int32_t(get(4 * p + 6))) >> 1;
            cb1 -= cOff;
            cr1 -= cOff;
        }
        // The last argument is the index of the pair's first luma. Both pixels of the pair get the
        // same index, so a caller that derives alpha from it gives both the same alpha.
        emit(2 * p, y0, cb, cr, 4 * p + 1);
        emit(2 * p + 1, y1, cb1, cr1, 4 * p + 1);
    }
    if (pixels & 1) {
        // A trailing single pixel has a Cb and a Y but no Cr of its own.
        const uint32_t i = 4 * pairs;
        // Zero stands for neutral once the offset is removed, so the absent Cr adds no colour.
        // Reading Cr would go past the 2n components of the line.
        emit(2 * pairs, int32_t(get(i + 1)) - yOff, int32_t(get(i)) - cOff, 0, i + 1);
    }
}

// First component in the lowest ten bits: Cb 512, Y 64, Cr 512 give 0x20010200. Nothing is masked,
// so a component above 0x3FF carries into the field above it; callers must pass 10-bit values.
inline uint32_t V210Word(uint32_t c0, uint32_t c1, uint32_t c2) { return c0 + (c1 << 10) + (c2 << 20); }

// Writes exactly 2n components, the last word in part: a caller sizes the
// sequence for 2n values, and nothing past them is overwritten.
void UnpackWords(const uint32_t * words, uint16_t * c, uint32_t pixels) {
    // Each pixel of 4:2:2 has two components, a luma and one of the two chromas.
    const uint32_t total = 2 * pixels;
    uint32_t i = 0;
#if defined(__SSE4_1__)
    // Four words (twelve components) a step.
    const __m128i mask = _mm_set1_epi32(0x3FF);
    // From (a0 b0 a1 b1 a2 b2 a3 b3) and (c0 c1 c2 c3 ...) as 16-bit lanes.
    const __m128i lo_ab = _mm_setr_epi8(0, 1, 2, 3, -1, -1, 4, 5, 6, 7, -1, -1, 8, 9, 10, 11);
    // The shuffles leave gaps (-1 gives a zero byte) in the a/b lanes where the c lanes go, so a
    // plain OR interleaves them. The first store holds a0 b0 c0 a1 b1 c1 a2 b2, the second c2 a3
    // b3 c3.
    const __m128i lo_c = _mm_setr_epi8(-1, -1, -1, -1, 0, 1, -1, -1, -1, -1, 2, 3, -1, -1, -1, -1);
    const __m128i hi_ab = _mm_setr_epi8(-1, -1, 12, 13, 14, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i hi_c = _mm_setr_epi8(4, 5, -1, -1, -1, -1, 6, 7, -1, -1, -1, -1, -1, -1, -1, -1);
    // Runs only while a full twelve components remain. The 16-byte and 8-byte stores below add up
    // to exactly those twelve values, so a step does not write past the 2n components.
    for (; i + 12 <= total; i += 12, words += 4) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i *>(words));
        const __m128i a = _mm_and_si128(w, mask);
        const __m128i b = _mm_and_si128(_mm_srli_epi32(w, 10), mask);
        const __m128i cc = _mm_and_si128(_mm_srli_epi32(w, 20), mask);
        const __m128i ab = _mm_or_si128(a, _mm_slli_epi32(b, 16));
        // Narrows the four third components to 16-bit lanes. The mask has already limited them to
        // 10 bits, so the saturation of the pack never changes a value.
        const __m128i c16 = _mm_packus_epi32(cc, cc);
        const __m128i out0 = _mm_or_si128(_mm_shuffle_epi8(ab, lo_ab), _mm_shuffle_epi8(c16, lo_c));
        const __m128i out1 = _mm_or_si128(_mm_shuffle_epi8(ab, hi_ab), _mm_shuffle_epi8(c16, hi_c));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(c + i), out0);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(c + i + 8), out1);
    }
#endif
    // Takes what the vector steps left, or the whole line in a build without SSE4.1; words has
    // advanced together with i, so the two stay in step.
    for (; i + 3 <= total; i += 3, ++words) {
        const uint32_t w = *words;
        c[i] = uint16_t(w & 0x3FF);
        c[i + 1] = uint16_t((w >> 10) & 0x3FF);
        c[i + 2] = uint16_t((w >> 20) & 0x3FF);
    }
    // One or two components remain when 2n is not a multiple of 3. Two pixels have 4 components:
    // one full word, then one field of the next. One pixel has 2 components and uses two fields of
    // its only word.
    if (i < total) {
        const uint32_t w = *words;
        c[i] = uint16_t(w & 0x3FF);
        if (i + 1 < total)
            c[i + 1] = uint16_t((w >> 10) & 0x3FF);
    }
}

// The portable loop from component i (a multiple of 3) on, word i / 3 at `words`.
void PackWordsFrom(const uint16_t * c, uint32_t * words, uint32_t i, uint32_t total) {
    // The bound leaves the last one or two components to the code after the loop, so no component
    // past total is read.
    for (; i + 3 <= total; i += 3)
        *words++ = V210Word(c[i], c[i + 1], c[i + 2]);
    // A line ending inside a word: its fields past the last component are the row's padding,
    // written as zero as v210 pads (no component of any pixel lives there).
    if (i < total)
        *words = V210Word(c[i], i + 1 < total ? c[i + 1] : 0, 0);
}

#if defined(__SSE4_1__)
// Twelve components into four words a step from component i (word i / 3 at `words`) while `total`
// last: w = c0 + (c1 << 10) + (c2 << 20).
// AB holds the pairs (c0, c1), (c3, c4), (c6, c7), (c9, c10) as 16-bit
// halves of 32-bit lanes, multiplied and added to c0 + 1024 c1 in one
// step; C holds c2, c5, c8, c11 in 32-bit lanes. The signed multiply is
// exact for components below 0x8000, which every 10-bit value is; for a line
// holding larger values the steps return 0 and the portable loop packs it.
// Returns the components done.
uint32_t PackStepsSse41(const uint16_t * c, uint32_t * words, uint32_t i, uint32_t total) {
    // Byte selectors for the eight components in v0 and the four in v1. In v0 the pairs start at
    // bytes 0, 6 and 12; the fourth pair, c9 and c10, lies at bytes 2 to 5 of v1. The third
    // components c2 and c5 come from v0, c8 and c11 from v1.
    const __m128i ab0 = _mm_setr_epi8(0, 1, 2, 3, 6, 7, 8, 9, 12, 13, 14, 15, -1, -1, -1, -1);
    const __m128i ab1 = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 2, 3, 4, 5);
    const __m128i cc0 = _mm_setr_epi8(4, 5, -1, -1, 10, 11, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i cc1 = _mm_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 0, 1, -1, -1, 6, 7, -1, -1);
    const __m128i factors = _mm_set1_epi32(0x04000001);  // (1, 1024) per 16-bit pair
    // Collects the OR of the components read. Testing the top bits once after the loop costs less
    // than a branch in each step.
    __m128i seen = _mm_setzero_si128();
    for (; i + 12 <= total; i += 12, words += 4) {
        const __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(c + i));
        // Loads just the last four components of the group; a full 16-byte load here would read
        // four values past it.
        const __m128i v1 = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(c + i + 8));
        seen = _mm_or_si128(seen, _mm_or_si128(v0, v1));
        const __m128i ab = _mm_or_si128(_mm_shuffle_epi8(v0, ab0), _mm_shuffle_epi8(v1, ab1));
        const __m128i third = _mm_or_si128(_mm_shuffle_epi8(v0, cc0), _mm_shuffle_epi8(v1, cc1));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(words),
                         _mm_add_epi32(_mm_madd_epi16(ab, factors), _mm_slli_epi32(third, 20)));
    }
    // Returning 0 discards the progress of the AVX2 steps as well as of these: the caller restarts
    // at component 0 and overwrites the words already written. With fewer than twelve components
    // left the loop does not run and i comes back unchanged.
    return _mm_testz_si128(seen, _mm_set1_epi16(int16_t(0x8000))) ? i : 0;
}
#endif

// Packs the 2n components into ceil(2n / 3) words, not whole groups of four:
// a group would read components past the caller's 2n and write words past them.
void PackWordsWith(KDR7V210PackForm form, const uint16_t * c, uint32_t * words, uint32_t pixels) {
    // The form is taken as given and not checked against the processor here; PackWords passes the
    // detected one.
    const uint32_t total = 2 * pixels;
    // Counts finished components and stays a multiple of 3, since words + i / 3 must name the word
    // that component i starts.
    uint32_t i = 0;
    if (form == KDR7V210PackForm::kAvx2)
        i = KDR7PackV210StepsAvx2(c, words, total);
#if defined(__SSE4_1__)
    // The SSE4.1 steps after the AVX2 ones take a last whole group of twelve (or, after a line
    // the AVX2 steps gave back, the line again, and give it back too).
    if (form != KDR7V210PackForm::kPortable)
        i = PackStepsSse41(c, words + i / 3, i, total);
#endif
    // i is 0 also after a vector form that saw a component of 0x8000 or more: the loop then packs it all.
    PackWordsFrom(c, words + i / 3, i, total);
}

void PackWords(const uint16_t * c, uint32_t * words, uint32_t pixels) {
    // The processor is asked once, on the first call; initialisation of a function-local static is
    // thread-safe in C++, so lines may be packed from several threads.
    static const KDR7V210PackForm form = KDR7V210PackFormOfProcessor();
    PackWordsWith(form, c, words, pixels);
}

// The frame-buffer row checks shared by the descriptor-based functions; the
// readers also want at least one whole group of 6 pixels, the packer does not.
bool IsV210Geometry(const KDR7FormatDescriptor & fd) {
    // The zero checks reject an invalid or empty descriptor before a row address or a size is
    // computed from it.
    return fd.GetRasterHeight() != 0 && fd.GetRasterWidth() != 0 && fd.GetNumPlanes() != 0 &&
           fd.GetBytesPerRow(0) != 0 && fd.GetPixelFormat() == KDR7_FBF_10BIT_YCBCR;
}

bool IsV210Descriptor(const KDR7FormatDescriptor & fd) { return IsV210Geometry(fd) && fd.GetRasterWidth() >= 6; }

// Four-channel pixels to three-channel ones: the first three channels of each pixel,
// written in the order A, B, C (0 = first). Reads a whole pixel before writing, so
// s may equal d.
template <int A, int B, int C, class T>
void ThreeOfFour(const T * s, T * d, uint32_t pixels) {
    for (uint32_t i = 0; i < pixels; ++i) {
        // The copy matters from pixel 1 on when working in place: its output goes to elements 3 to
        // 5 while its source is 4 to 6. In the order 2, 1, 0, writing element 4 would destroy the
        // first channel before it was copied to element 5. Output never reaches the next pixel's
        // source, as 3i + 2 is below 4i + 4.
        const T v[3] = {s[4 * i], s[4 * i + 1], s[4 * i + 2]};
        d[3 * i] = v[A];
        d[3 * i + 1] = v[B];
        d[3 * i + 2] = v[C];
    }
}

void AppendWords(const uint32_t * words, uint32_t count, std::vector<uint16_t> & out) {
    // Existing contents stay in front; the public callers clear the vector first, so they get one
    // line only.
    const size_t start = out.size();
    out.resize(start + size_t(count) * 3);
    uint16_t * to = out.data() + start;
    for (uint32_t i = 0; i < count; ++i, to += 3) {
        // Loaded bytewise because the callers cast a void pointer that need not be aligned to a
        // word. Three components come out of each word, padding fields included.
        const uint32_t w = Load32(words + i);
        to[0] = uint16_t(w & 0x3FF);
        to[1] = uint16_t((w >> 10) & 0x3FF);
        to[2] = uint16_t((w >> 20) & 0x3FF);
    }
}

}  // namespace

// ============================================================ row sizes

uint32_t CalcRowBytesForFormat(KDR7FrameBufferFormat format, uint32_t w) {
    // Sizes are for one row, and for the two-plane formats for a row of one plane. A format not
    // listed gives 0, which callers must treat as unknown and not as an empty row.
    switch (format) {
    case KDR7_FBF_10BIT_YCBCR:
    case KDR7_FBF_10BIT_YCBCR_DPX:
        // v210 rows are padded to whole blocks of 48 pixels in 128 bytes. 1920 pixels are exactly
        // 40 blocks, 5120 bytes; 1280 pixels need 27 blocks, 3456 bytes, the last one only partly
        // used.
        return 128 * ((w + 47) / 48);
    case KDR7_FBF_8BIT_YCBCR:
    case KDR7_FBF_8BIT_YCBCR_YUY2:
        return 2 * w;
    case KDR7_FBF_ARGB:
    case KDR7_FBF_RGBA:
    case KDR7_FBF_10BIT_RGB:
    case KDR7_FBF_ABGR:
    case KDR7_FBF_10BIT_DPX:
    case KDR7_FBF_10BIT_DPX_LE:
    case KDR7_FBF_10BIT_RGB_PACKED:
        return 4 * w;
    case KDR7_FBF_24BIT_RGB:
    case KDR7_FBF_24BIT_BGR:
        return 3 * w;
    case KDR7_FBF_48BIT_RGB:
        return 6 * w;
    case KDR7_FBF_12BIT_RGB_PACKED:
        // 36 bits a pixel, so 1920 pixels take 8640 bytes. The product is formed in 64 bits
        // because 36 * w can pass 32 bits before the division brings it down.
        return uint32_t(36ull * w / 8);
    case KDR7_FBF_8BIT_DVCPRO:
        return 2 * w / 4;
    case KDR7_FBF_10BIT_YCBCR_420PL2:
    case KDR7_FBF_10BIT_YCBCR_422PL2:
        // Ten bits for each of the w samples in a plane's row: 1920 pixels give 2400 bytes.
        return uint32_t(20ull * w / 16);
    case KDR7_FBF_8BIT_YCBCR_420PL2:
    case KDR7_FBF_8BIT_YCBCR_422PL2:
        return w;
    default:
        return 0;
    }
}

// ====================================================== v210 pack/unpack

KDR7V210PackForm KDR7V210PackFormOfProcessor() {
#if defined(__SSE4_1__)
    // Fills the compiler runtime's processor data that the next call reads; needed in case a
    // packer runs during static initialisation, before the runtime has done so itself. SSE4.1 is
    // fixed by the build, and only AVX2 is decided at run time.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? KDR7V210PackForm::kAvx2 : KDR7V210PackForm::kSse41;
#else
    return KDR7V210PackForm::kPortable;
#endif
}

// Lets a caller force one packing form, for instance to compare the results of two. The form must
// be one the processor can run.
void KDR7PackV210Words(KDR7V210PackForm form, const uint16_t * components, uint32_t * words, uint32_t pixels) {
    if (words && components)
        PackWordsWith(form, components, words, pixels);
}

// A null pointer makes the call do nothing, and nothing is reported. Components must have room for
// 2 * pixels values; words must hold that many fields, three to a word.
void UnPack10BitYCbCrBuffer(const uint32_t * words, uint16_t * components, uint32_t pixels) {
    if (words && components)
        UnpackWords(words, components, pixels);
}

void UnpackLine_10BitYUVto16BitYUV(const uint32_t * words, uint16_t * components, uint32_t pixels) {
    UnPack10BitYCbCrBuffer(words, components, pixels);
}

void PackTo10BitYCbCrBuffer(const uint16_t * components, uint32_t * words, uint32_t pixels) {
    if (words && components)
        PackWords(components, words, pixels);
}

void PackLine_16BitYUVto10BitYUV(const uint16_t * components, uint32_t * words, uint32_t pixels) {
    PackTo10BitYCbCrBuffer(components, words, pixels);
}

// Unlike the pointer forms, this one can check the length of its input, and refuses a sequence
// shorter than 2 * pixels. The 64-bit product keeps a huge pixel count from wrapping and passing
// the test. On failure the output is untouched.
bool PackLine_UWordSequenceTo10BitYUV(const std::vector<uint16_t> & components, uint32_t * words, uint32_t pixels) {
    if (!words || pixels == 0 || components.size() < 2ull * pixels)
        return false;
    PackWords(components.data(), words, pixels);
    return true;
}

// The vector is cleared before the checks, so it is empty after a failure and never holds an
// earlier line.
bool UnpackLine_10BitYUVtoUWordSequence(const void * source, std::vector<uint16_t> & components, uint32_t pixels) {
    components.clear();
    if (!source || pixels < 6)
        return false;
    // Counts whole groups only, six pixels in four words: 1920 pixels read 1280 words and give
    // 3840 components. Pixels beyond the last whole group are not returned.
    AppendWords(static_cast<const uint32_t *>(source), pixels / 6 * 4, components);
    return true;
}

bool UnpackLine_10BitYUVtoUWordSequence(const void * row, const KDR7FormatDescriptor & fd,
                                        std::vector<uint16_t> & components) {
    components.clear();
    if (!row || !IsV210Descriptor(fd))
        return false;
    // The whole pitch is unpacked, padding included. A 1280-pixel row of 3456 bytes has 864 words
    // and gives 2592 components, of which the first 2560 belong to pixels. Callers must take the
    // picture width from the descriptor, not from the vector's size.
    AppendWords(static_cast<const uint32_t *>(row), fd.GetLinePitch(), components);
    return true;
}

bool UnpackLine_10BitYUVtoU16s(std::vector<uint16_t> & components, const KDR7Buffer & frameBuffer,
                               const KDR7FormatDescriptor & fd, uint16_t line) {
    components.clear();
    if (frameBuffer.IsNULL() || !IsV210Descriptor(fd) || line >= fd.GetRasterHeight())
        return false;
    // The row must lie inside the buffer.
    if (uint64_t(line + 1) * fd.GetBytesPerRow(0) > frameBuffer.GetByteCount() ||
        uint64_t(fd.GetLinePitch()) * 4 > fd.GetBytesPerRow(0))
        return false;
    const void * row = fd.GetRowAddress(frameBuffer.GetHostPointer(), line, 0);
    if (!row)
        return false;
    AppendWords(static_cast<const uint32_t *>(row), fd.GetLinePitch(), components);
    return true;
}

bool YUVComponentsTo10BitYUVPackedBuffer(const std::vector<uint16_t> & components, KDR7Buffer & frameBuffer,
                                         const KDR7FormatDescriptor & fd, uint16_t line) {
    // At least one whole group, twelve components for six pixels, must be supplied. The width
    // itself may be below 6 here, as the looser geometry check allows.
    if (components.size() < 12 || frameBuffer.IsNULL() || !IsV210Geometry(fd) || line >= fd.GetRasterHeight())
        return false;
    const uint32_t rowBytes = fd.GetBytesPerRow(0);
    // Ensures that the whole target row ends inside the buffer, computed in 64 bits so that a
    // large pitch cannot wrap.
    if (uint64_t(line + 1) * rowBytes > frameBuffer.GetByteCount())
        return false;
    uint8_t * row = static_cast<uint8_t *>(fd.GetWriteableRowAddress(frameBuffer.GetHostPointer(), line, 0));
    if (!row)
        return false;
    // Components are consumed up to the raster width, two per pixel. The limit is tested at the
    // start of a group, so for 1280 pixels (2560 components) a last group may start at 2556 and
    // fill padding fields, if the sequence holds it.
    const size_t limit = 2ull * fd.GetRasterWidth();
    size_t done = 0;
    uint32_t offset = 0;
    // Also bounded by the row: a descriptor whose row is shorter than its
    // pixels need never has the next row written.
    while (components.size() - done >= 12 && done < limit && offset + 16 <= rowBytes) {
        // One step moves twelve components into 16 bytes. A remainder of fewer than twelve is not
        // written, and bytes of the row past the last group keep their contents; the function
        // still returns true.
        const uint16_t * c = components.data() + done;
        for (int k = 0; k < 4; ++k)
            Store32(row + offset + 4 * k, V210Word(c[3 * k], c[3 * k + 1], c[3 * k + 2]));
        done += 12;
        offset += 16;
    }
    return true;
}

void MakeUnPacked10BitYCbCrBuffer(uint16_t * c, uint16_t y, uint16_t cb, uint16_t cr, uint32_t pixels) {
    if (!c)
        return;
    // Component order of a pixel pair; both pixels of the pair share the one luma value. Three
    // pixels come out as cb y cr y cb y.
    const uint16_t pattern[4] = {cb, y, cr, y};
    // Exactly 2n values, also for odd n: a whole last pair would write two
    // values past the sequence the caller sized for n pixels.
    for (uint32_t i = 0; i < 2 * pixels; ++i)
        c[i] = pattern[i & 3];
}

void MaskUnPacked10BitYCbCrBuffer(uint16_t * c, uint16_t mask, uint32_t pixels) {
    // Bits 1, 2 and 4 keep Y, Cb and Cr. At 7 everything is kept, so there is nothing to do, and
    // larger values also leave the line unchanged. Mask 0 blanks the whole line.
    if (!c || mask >= 7)
        return;
    const bool keepY = mask & 1, keepCb = mask & 2, keepCr = mask & 4;
    for (uint32_t i = 0; i < 2 * pixels; ++i) {
        // A masked component gets its neutral 10-bit level, 512 for chroma and 64 for black luma.
        // With mask 1 the line becomes a grey picture of the original luma.
        switch (i & 3) {
        case 0: if (!keepCb) c[i] = 512; break;
        case 2: if (!keepCr) c[i] = 512; break;
        default: if (!keepY) c[i] = 64; break;
        }
    }
}

void MaskYCbCrLine(uint16_t * c, uint16_t mask, uint32_t pixels) { MaskUnPacked10BitYCbCrBuffer(c, mask, pixels); }

// ================================================ from 8-bit sources

bool ConvertLine_2vuy_to_v210(const uint8_t * s, uint32_t * d, uint32_t pixels) {
    if (!s || !d || pixels == 0)
        return false;
    // Both formats use the same component order, Cb Y Cr Y, so the conversion only widens and
    // regroups: three bytes per word, each shifted two bits further than its field. Byte 128
    // becomes 512.
    const uint32_t total = 2 * pixels;
    uint32_t i = 0;
    for (; i + 3 <= total; i += 3)
        *d++ = (uint32_t(s[i]) << 2) | (uint32_t(s[i + 1]) << 12) | (uint32_t(s[i + 2]) << 22);
    // The last word of a line whose component count is not a multiple of 3; its unused fields are
    // written as zero. Row padding after that word is not touched.
    if (i < total)
        *d = (uint32_t(s[i]) << 2) | (i + 1 < total ? uint32_t(s[i + 1]) << 12 : 0);
    return true;
}

bool ConvertLine_2vuy_to_yuy2(const uint8_t * s, uint16_t * d, uint32_t pixels) {
    if (!s || !d || pixels == 0)
        return false;
    uint8_t * o = reinterpret_cast<uint8_t *>(d);
    for (uint32_t i = 0; i < pixels; ++i) {
        // Both bytes are read before either is written, so the conversion also works when source
        // and destination are the same row.
        const uint8_t a = s[2 * i], b = s[2 * i + 1];
        o[2 * i] = b;
        o[2 * i + 1] = a;
    }
    return true;
}

bool ConvertLine_v210_to_2vuy(const uint32_t * s, uint8_t * d, uint32_t pixels) {
    if (!s || !d || pixels == 0)
        return false;
    const uint32_t total = 2 * pixels;
    uint32_t i = 0;
#if defined(__SSE4_1__)
    // Four words to twelve bytes a step: the upper eight bits of each field, as below. The 16-byte
    // store stays inside the row while four more bytes follow the twelve.
    const __m128i at0 = _mm_setr_epi8(0, -1, -1, 4, -1, -1, 8, -1, -1, 12, -1, -1, -1, -1, -1, -1);
    // Each selector takes the low byte of the four shifted words and spreads them three bytes
    // apart. The shifts by 2, 12 and 22 put the upper eight bits of a field into that low byte;
    // bits of the neighbouring field above it are not selected.
    const __m128i at1 = _mm_setr_epi8(-1, 0, -1, -1, 4, -1, -1, 8, -1, -1, 12, -1, -1, -1, -1, -1);
    const __m128i at2 = _mm_setr_epi8(-1, -1, 0, -1, -1, 4, -1, -1, 8, -1, -1, 12, -1, -1, -1, -1);
    for (; i + 16 <= total; i += 12, s += 4) {
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s));
        const __m128i v = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(_mm_srli_epi32(w, 2), at0),
                                                    _mm_shuffle_epi8(_mm_srli_epi32(w, 12), at1)),
                                       _mm_shuffle_epi8(_mm_srli_epi32(w, 22), at2));
        // The top four bytes of the store are zeros that land on the next components' places. The
        // steps or loops that follow overwrite them, which is why the loop asks for sixteen
        // remaining bytes and not twelve.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i), v);
    }
#endif
    for (; i + 3 <= total; i += 3, ++s) {
        const uint32_t w = *s;
        // The cast to 8 bits cuts off the fields above, so no mask is needed. The two low bits are
        // dropped without rounding: 943 gives 235, as 940 does.
        d[i] = uint8_t(w >> 2);
        d[i + 1] = uint8_t(w >> 12);
        d[i + 2] = uint8_t(w >> 22);
    }
    if (i < total) {
        d[i] = uint8_t(*s >> 2);
        if (i + 1 < total)
            d[i + 1] = uint8_t(*s >> 12);
    }
    return true;
}

bool ConvertLine_v210_to_2vuy(const uint32_t * s, std::vector<uint8_t> & d, uint32_t pixels) {
    d.clear();
    if (!s || pixels == 0)
        return false;
    // Room for up to two bytes more than the pixels need, since the loop below appends three at a
    // time.
    d.reserve(2ull * pixels + 2);
    // The size ends as 2 * pixels rounded up to a multiple of 3. Two pixels need 4 bytes but leave
    // 6 in the vector, the last two taken from fields past the line's data.
    while (d.size() < 2ull * pixels) {
        const uint32_t w = *s++;
        d.push_back(uint8_t(w >> 2));
        d.push_back(uint8_t(w >> 12));
        d.push_back(uint8_t(w >> 22));
    }
    return true;
}

bool ConvertLine_8bitABGR_to_10bitABGR(const uint8_t * s, uint32_t * d, uint32_t pixels) {
    if (!s || !d || pixels == 0)
        return false;
    // Widening by two zero bits maps 255 to 1020, not to 1023. Only the top two bits of the fourth
    // byte fit beside the three 10-bit fields, so 255 becomes 3 there.
    for (uint32_t i = 0; i < pixels; ++i, s += 4)
        d[i] = (uint32_t(s[0]) << 2) | (uint32_t(s[1]) << 12) | (uint32_t(s[2]) << 22) | (uint32_t(s[3] >> 6) << 30);
    return true;
}

bool ConvertLine_8bitABGR_to_10bitRGBDPXLE(const uint8_t * s, uint32_t * d, uint32_t pixels) {
    if (!s || !d || pixels == 0)
        return false;
    // The 10-bit fields start at bits 22, 12 and 2; the extra shift of two puts each byte in the
    // upper eight bits of its field. The lowest two bits of the word stay zero.
    for (uint32_t i = 0; i < pixels; ++i, s += 4)
        d[i] = (uint32_t(s[0]) << 24) | (uint32_t(s[1]) << 14) | (uint32_t(s[2]) << 4);
    return true;
}

bool ConvertLine_8bitABGR_to_10bitRGBDPX(const uint8_t * s, uint32_t * d, uint32_t pixels) {
    if (!ConvertLine_8bitABGR_to_10bitRGBDPXLE(s, d, pixels))
        return false;
    // The words are already in place and only their bytes are reversed. A pixel with bytes 255, 0,
    // 0 becomes 0xFF000000 first and 0x000000FF after the swap.
    for (uint32_t i = 0; i < pixels; ++i)
        d[i] = Swap32(d[i]);
    return true;
}

bool ConvertLine_8bitABGR_to_24bitRGB(const uint8_t * s, uint8_t * d, uint32_t pixels) {
    if (!s || !d || pixels == 0)
        return false;
    ThreeOfFour<0, 1, 2>(s, d, pixels);
    return true;
}

bool ConvertLine_8bitABGR_to_24bitBGR(const uint8_t * s, uint8_t * d, uint32_t pixels) {
    if (!s || !d || pixels == 0)
        return false;
    ThreeOfFour<2, 1, 0>(s, d, pixels);
    return true;
}

bool ConvertLine_8bitABGR_to_48bitRGB(const uint8_t * s, uint16_t * d16, uint32_t pixels) {
    if (!s || !d16 || pixels == 0)
        return false;
    uint8_t * d = reinterpret_cast<uint8_t *>(d16);
    for (uint32_t i = 0; i < pixels; ++i, s += 4, d += 6) {
        d[1] = s[0];
        d[3] = s[1];
        d[5] = s[2];
    }
    return true;
}

// ====================================================== RGB <-> YCbCr

void ConvertLineToYCbCr422(const RGBAlphaPixel * s, uint8_t * d, int pixels, int startPixel, bool sd) {
    if (!s || !d || pixels <= 0)
        return;
    // The start is rounded down to an even pixel, as a Cb Y Cr Y group covers two: start pixel 5
    // writes from pixel 4, byte 8. The source is still read from its first pixel.
    d += (startPixel & ~1) * 2;
    for (int i = 0; i < pixels; ++i) {
        const KDR7YCbCrValues v = KDR7RGBToYCbCrSumsOf(s[i].Red, s[i].Green, s[i].Blue, sd);
        // The sums carry 16 fraction bits; adding 32768, one half, before the shift rounds to
        // nearest. The 16 is the black level of 8-bit video range.
        const uint8_t y = uint8_t(16 + ((v.y + 32768) >> 16));
        // Chroma is taken from the even pixel alone, without averaging, and that of the odd pixel
        // is dropped. An odd count ends after Cb Y Cr, three values for the last pixel.
        if ((i & 1) == 0) {
            *d++ = uint8_t(128 + KDR7RoundFixed(v.cb));
            *d++ = y;
            *d++ = uint8_t(128 + KDR7RoundFixed(v.cr));
        } else {
            *d++ = y;
        }
    }
}

void ConvertLineToYCbCr422(const RGBAlphaPixel * s, uint16_t * d, int pixels, int startPixel, bool sd) {
    if (!s || !d || pixels <= 0)
        return;
    d += (startPixel & ~1) * 2;
    for (int i = 0; i < pixels; ++i) {
        // The values come back with their video offsets included, so they are stored as they are,
        // unlike the sums in the 8-bit form. Placement and chroma choice are the same.
        const KDR7YCbCrValues v = KDR7RGBToYCbCr10(s[i].Red, s[i].Green, s[i].Blue, sd);
        if ((i & 1) == 0) {
            *d++ = uint16_t(v.cb);
            *d++ = uint16_t(v.y);
            *d++ = uint16_t(v.cr);
        } else {
            *d++ = uint16_t(v.y);
        }
    }
}

void ConvertLinetoRGB(const uint8_t * s, RGBAlphaPixel * d, uint32_t pixels, bool sd, bool smpte) {
    if (!s || !d)
        return;
    const Coeffs & k = SameDepth(sd, smpte);
    const int32_t offset = smpte ? 16 : 0;
    // Black is at 16 and neutral chroma at 128 in 8-bit input; Walk422 removes both, so the
    // factors apply to values centred on zero.
    Walk422(pixels, 16, 128, [s](uint32_t i) { return s[i]; },
            [&](uint32_t px, int32_t y, int32_t cb, int32_t cr, uint32_t) {
                const KDR7RGBValues o = KDR7YCbCrToRGB(k, y, cb, cr, offset, 255);
                // The pixel is filled in the order blue, green, red, alpha. The byte reorderings
                // further down rely on that order in memory.
                d[px] = RGBAlphaPixel{uint8_t(o.b), uint8_t(o.g), uint8_t(o.r), 0};
            });
}

void ConvertLinetoRGB(const uint16_t * c, RGBAlphaPixel * d, uint32_t pixels, bool sd, bool smpte,
                      bool alphaFromLuma) {
    if (!c || !d)
        return;
    // The 10-bit input goes straight to 8-bit output with factors that include the change of
    // scale, so there is no separate shift and no second rounding.
    const Coeffs & k = TenTo8(sd, smpte);
    const int32_t offset = smpte ? 16 : 0;
    Walk422(pixels, 64, 512, [c](uint32_t i) { return c[i]; },
            [&](uint32_t px, int32_t y, int32_t cb, int32_t cr, uint32_t firstLuma) {
                const KDR7RGBValues o = KDR7YCbCrToRGB(k, y, cb, cr, offset, 255);
                // Alpha is the upper eight bits of the pair's first luma, so 940 gives 235 for
                // both pixels. Chroma has no part in it.
                const uint8_t a = alphaFromLuma ? uint8_t(c[firstLuma] >> 2) : 0;
                d[px] = RGBAlphaPixel{uint8_t(o.b), uint8_t(o.g), uint8_t(o.r), a};
            });
}

void ConvertLineto10BitRGB(const uint16_t * c, RGBAlpha10BitPixel * d, uint32_t pixels, bool sd, bool smpte) {
    if (!c || !d)
        return;
    // Input and output have the same depth, so the factor set of the 8-bit conversion is used
    // again; only the offsets and the upper limit change to their 10-bit values.
    const Coeffs & k = SameDepth(sd, smpte);
    const int32_t offset = smpte ? 64 : 0;
    Walk422(pixels, 64, 512, [c](uint32_t i) { return c[i]; },
            [&](uint32_t px, int32_t y, int32_t cb, int32_t cr, uint32_t) {
                const KDR7RGBValues o = KDR7YCbCrToRGB(k, y, cb, cr, offset, 1023);
                d[px] = RGBAlpha10BitPixel{uint16_t(o.b), uint16_t(o.g), uint16_t(o.r), 0};
            });
}

void ConvertLineto16BitRGB(const uint16_t * c, RGBAlpha16BitPixel * d, uint32_t pixels, bool sd, bool smpte) {
    if (!c || !d)
        return;
    const Coeffs & k = SameDepth(sd, smpte);
    const int32_t offset = smpte ? 64 : 0;
    Walk422(pixels, 64, 512, [c](uint32_t i) { return c[i]; },
            [&](uint32_t px, int32_t y, int32_t cb, int32_t cr, uint32_t) {
                const KDR7RGBValues o = KDR7YCbCrToRGB(k, y, cb, cr, offset, 1023);
                // Computed at 10 bits and moved to the top of the 16-bit value, so 1023 becomes
                // 65472 and the low six bits are zero.
                d[px] = RGBAlpha16BitPixel{uint16_t(o.b << 6), uint16_t(o.g << 6), uint16_t(o.r << 6), 0};
            });
}

// ============================================ reorderings and repackings

void ConvertRGBALineToRGB(RGBAlphaPixel * line, uint32_t pixels) {
    if (!line)
        return;
    // Works in place: the result fills the first 3 * pixels bytes of the line, and the bytes after
    // them keep old data.
    ConvertARGBToRGB(reinterpret_cast<uint8_t *>(line), reinterpret_cast<uint8_t *>(line), pixels);
}

void ConvertRGBALineToBGR(RGBAlphaPixel * line, uint32_t pixels) {
    if (!line)
        return;
    ConvertARGBToBGR(reinterpret_cast<uint8_t *>(line), reinterpret_cast<uint8_t *>(line), pixels);
}

void ConvertARGBToRGB(const uint8_t * s, uint8_t * d, uint32_t pixels) {
    if (!s || !d)
        return;
    // Pixels lie in memory as blue, green, red, alpha, so channels 2, 1, 0 give red first. The BGR
    // form below keeps the order and only drops alpha.
    ThreeOfFour<2, 1, 0>(s, d, pixels);
}

void ConvertARGBToBGR(const uint8_t * s, uint8_t * d, uint32_t pixels) {
    if (!s || !d)
        return;
    ThreeOfFour<0, 1, 2>(s, d, pixels);
}

void Convert16BitARGBTo16BitRGBEx(const uint16_t * s, uint16_t * d, uint32_t pixels) {
    if (!s || !d)
        return;
    ThreeOfFour<2, 1, 0>(s, d, pixels);
}

void Convert16BitARGBTo16BitRGB(const RGBAlpha16BitPixel * s, uint16_t * d, uint32_t pixels) {
    // Treats each pixel as four consecutive 16-bit values, blue first; a change to the field order
    // of that type would swap colours here.
    Convert16BitARGBTo16BitRGBEx(reinterpret_cast<const uint16_t *>(s), d, pixels);
}

void Convert16BitARGBTo12BitRGBPacked(const RGBAlpha16BitPixel * s, uint8_t * d, uint32_t pixels) {
    if (!s || !d)
        return;
    // Two pixels (six 12-bit values) make 9 bytes; read a pair before writing
    // it so that the conversion also works in place.
    uint32_t i = 0;
    for (; i + 2 <= pixels; i += 2, d += 9) {
        // The shift keeps the upper 12 of the 16 bits.
        const uint32_t v[6] = {uint32_t(s[i].Red >> 4u),     uint32_t(s[i].Green >> 4u),
                               uint32_t(s[i].Blue >> 4u),    uint32_t(s[i + 1].Red >> 4u),
                               uint32_t(s[i + 1].Green >> 4u), uint32_t(s[i + 1].Blue >> 4u)};
        // Each round packs two 12-bit values into three bytes, high bits first: 0xABC and 0xDEF
        // become AB CD EF. Three rounds cover red-green, blue-red and green-blue of the two
        // pixels.
        for (int k = 0; k < 3; ++k) {
            d[3 * k] = uint8_t(v[2 * k] >> 4);
            d[3 * k + 1] = uint8_t(((v[2 * k] & 0xF) << 4) | (v[2 * k + 1] >> 8));
            d[3 * k + 2] = uint8_t(v[2 * k + 1]);
        }
    }
    // An odd last pixel has 36 bits, four and a half bytes; the low half of the fifth byte is
    // written as zero.
    if (i < pixels) {
        const uint32_t r = s[i].Red >> 4u, g = s[i].Green >> 4u, b = s[i].Blue >> 4u;
        d[0] = uint8_t(r >> 4);
        d[1] = uint8_t(((r & 0xF) << 4) | (g >> 8));
        d[2] = uint8_t(g);
        d[3] = uint8_t(b >> 4);
        d[4] = uint8_t((b & 0xF) << 4);
    }
}

void ConvertARGBYCbCrToRGBA(uint8_t * p, uint32_t pixels) {
    if (!p)
        return;
    // Reversing the four bytes turns blue, green, red, alpha into alpha, red, green, blue.
    for (uint32_t i = 0; i < pixels; ++i, p += 4)
        Store32(p, Swap32(Load32(p)));
}

void ConvertARGBYCbCrToABGR(uint8_t * p, uint32_t pixels) {
    if (!p)
        return;
    // Only bytes 0 and 2 change places, so blue and red swap while green and alpha stay. A second
    // call restores the line.
    for (uint32_t i = 0; i < pixels; ++i, p += 4) {
        const uint8_t t = p[0];
        p[0] = p[2];
        p[2] = t;
    }
}

void Convert8BitYCbCrToYUY2(uint8_t * p, uint32_t pixels) {
    if (!p)
        return;
    // Exchanges the chroma and luma byte of each pixel. The operation is its own inverse, so
    // calling it twice on a row brings back the first order.
    for (uint32_t i = 0; i + 1 < 2 * pixels; i += 2) {
        const uint8_t t = p[i];
        p[i] = p[i + 1];
        p[i + 1] = t;
    }
}

void ConvertLineTo8BitYCbCr(const uint16_t * c, uint8_t * d, uint32_t pixels) {
    if (!c || !d)
        return;
    // Drops the two low bits without rounding. Values must be 10-bit: a larger one loses its upper
    // bits in the cast.
    for (uint32_t i = 0; i < 2 * pixels; ++i)
        d[i] = uint8_t(c[i] >> 2);
}

void ConvertLineto8BitYCbCr(uint16_t * c, uint8_t * d, uint32_t pixels) { ConvertLineTo8BitYCbCr(c, d, pixels); }

void ConvertLineto10BitYCbCrA(const uint16_t * c, uint32_t * d, uint32_t pixels) {
    if (!c || !d)
        return;
    // One word per pixel, with luma in bits 0 to 9 and chroma in bits 10 to 19, Cb for even pixels
    // and Cr for odd ones. The constant's lowest set bit is 22, so it does not overlap 10-bit
    // components.
    for (uint32_t i = 0; i < pixels; ++i)
        d[i] = (uint32_t(c[2 * i]) << 10) | uint32_t(c[2 * i + 1]) | 0x3AC00000u;
}

void ConvertLineto10BitRGB(const RGBAlphaPixel * s, uint32_t * d, uint32_t pixels) {
    if (!s || !d)
        return;
    for (uint32_t i = 0; i < pixels; ++i) {
        const RGBAlphaPixel p = s[i];
        // Red occupies the lowest field, the same layout that PackRGB10BitFor10BitRGB writes. Each
        // 8-bit value goes to the top of its 10-bit field, so red 255 reads back as 1020.
        d[i] = (uint32_t(p.Blue) << 22) | (uint32_t(p.Green) << 12) | (uint32_t(p.Red) << 2);
    }
}

void ConvertRGBLineto10BitRGB(const RGBAlphaPixel * s, RGBAlpha10BitPixel * d, uint32_t pixels) {
    if (!s || !d)
        return;
    // Multiplies each 8-bit channel by four, alpha included, so full scale becomes 1020.
    for (uint32_t i = 0; i < pixels; ++i)
        d[i] = RGBAlpha10BitPixel{uint16_t(s[i].Blue << 2), uint16_t(s[i].Green << 2), uint16_t(s[i].Red << 2),
                                  uint16_t(s[i].Alpha << 2)};
}

void PackRGB10BitFor10BitRGB(RGBAlpha10BitPixel * line, uint32_t pixels) {
    if (!line)
        return;
    uint8_t * out = reinterpret_cast<uint8_t *>(line);
    for (uint32_t i = 0; i < pixels; ++i) {
        // The pixel is copied first because its own word may overwrite it. Going forward is
        // required: word i lies at byte 4i while pixel i starts at 8i, so writing stays behind the
        // pixels still to be read. Running backward would destroy them.
        const RGBAlpha10BitPixel p = line[i];
        // Alpha is dropped. The fields are added without masking, so components must not exceed
        // 1023, or they disturb the colour above.
        Store32(out + 4 * i, (uint32_t(p.Blue) << 20) + (uint32_t(p.Green) << 10) + uint32_t(p.Red));
    }
}

void PackRGB10BitFor10BitDPX(RGBAlpha10BitPixel * line, uint32_t pixels, bool bigEndian) {
    if (!line)
        return;
    uint8_t * out = reinterpret_cast<uint8_t *>(line);
    for (uint32_t i = 0; i < pixels; ++i) {
        const RGBAlpha10BitPixel p = line[i];
        // Red takes the top ten bits and the lowest two bits stay zero. Red 1023 alone gives
        // 0xFFC00000, or 0x0000C0FF after the byte swap for big-endian output.
        const uint32_t w = (uint32_t(p.Red) << 22) + (uint32_t(p.Green) << 12) + (uint32_t(p.Blue) << 2);
        Store32(out + 4 * i, bigEndian ? Swap32(w) : w);
    }
}

void PackRGB10BitFor10BitRGBPacked(RGBAlpha10BitPixel * line, uint32_t pixels) {
    if (!line)
        return;
    uint8_t * out = reinterpret_cast<uint8_t *>(line);
    for (uint32_t i = 0; i < pixels; ++i) {
        const RGBAlpha10BitPixel p = line[i];
        // The upper eight bits of each colour form an ordinary blue, green, red byte triple, and
        // the low two bits are collected in the fourth byte. Red 1021 alone has upper part 255 and
        // remainder 1, giving 0x10FF0000.
        const uint32_t w = ((uint32_t(p.Blue) >> 2) & 0xFF) | (((uint32_t(p.Green) >> 2) & 0xFF) << 8) |
                           (((uint32_t(p.Red) >> 2) & 0xFF) << 16) | ((uint32_t(p.Red) & 3) << 28) |
                           ((uint32_t(p.Green) & 3) << 26) | ((uint32_t(p.Blue) & 3) << 24);
        Store32(out + 4 * i, w);
    }
}

void UnPack10BitDPXtoRGBAlpha10BitPixel(RGBAlpha10BitPixel * d, const uint32_t * words, uint32_t pixels,
                                        bool bigEndian) {
    if (!d || !words)
        return;
    for (uint32_t i = 0; i < pixels; ++i) {
        // The inverse of PackRGB10BitFor10BitDPX for the same endian flag. Alpha is not written
        // and keeps its value. Unlike the packer it cannot run in place, since a pixel is larger
        // than its word and would cover words not read yet.
        const uint32_t w = bigEndian ? Swap32(words[i]) : words[i];
        d[i].Red = uint16_t((w >> 22) & 0x3FF);
        d[i].Green = uint16_t((w >> 12) & 0x3FF);
        d[i].Blue = uint16_t((w >> 2) & 0x3FF);
    }
}

void UnPack10BitDPXtoForRP215withEndianSwap(uint16_t * d, const uint32_t * words, uint32_t pixels) {
    if (!d || !words)
        return;
    for (uint32_t i = 0; i < pixels; ++i) {
        const uint32_t w = words[i];
        // Extracts the middle 10-bit field of the byte-swapped word without swapping it. The
        // field's upper six bits are found at bits 8 to 13 and its lower four at bits 20 to 23:
        // 0x00F03F00 gives 0x3F0 | 0xF = 1023.
        d[i] = uint16_t(((w >> 4) & 0x3F0) | ((w >> 20) & 0xF));
    }
}

void UnPack10BitDPXtoForRP215(uint16_t * d, const uint32_t * words, uint32_t pixels) {
    if (!d || !words)
        return;
    for (uint32_t i = 0; i < pixels; ++i) {
        const uint32_t w = words[i];
        d[i] = uint16_t(((w >> 20) & 0xF) + ((w >> 4) & 3));
    }
}

void RePackLineDataForYCbCrDPX(uint32_t * words, uint32_t count) {
    if (!words)
        return;
    for (uint32_t i = 0; i < count; ++i)
        words[i] = Swap32(words[i] << 2);
}

void ConvertUnpacked10BitYCbCrToPixelFormat(uint16_t * c, uint32_t * out, uint32_t pixels,
                                            KDR7FrameBufferFormat format, bool smpte, bool alphaFromLuma) {
    if (!c || !out || pixels == 0)
        return;
    // The width alone selects the colour matrix: lines under 1280 pixels use the SD factors, wider
    // ones the HD factors.
    const bool sd = pixels < 1280;
    uint8_t * bytes = reinterpret_cast<uint8_t *>(out);
    // The output doubles as work space for the RGB formats, seen as whole pixels before they are
    // packed down. It must hold the larger form: 4 bytes a pixel for the 24-bit formats, 8 for the
    // 10-bit, 12-bit and 48-bit ones. A 1920-pixel 10-bit RGB line uses 15360 bytes on the way to
    // 7680.
    auto * rgba = reinterpret_cast<RGBAlphaPixel *>(out);
    auto * rgb10 = reinterpret_cast<RGBAlpha10BitPixel *>(out);
    auto * rgb16 = reinterpret_cast<RGBAlpha16BitPixel *>(out);
    switch (format) {
    case KDR7_FBF_10BIT_YCBCR:
        PackTo10BitYCbCrBuffer(c, out, pixels);
        break;
    case KDR7_FBF_10BIT_YCBCR_DPX:
        PackTo10BitYCbCrBuffer(c, out, pixels);
        // Only the words that hold the line's data: the rest of a padded row
        // may lie beyond the caller's line buffer.
        RePackLineDataForYCbCrDPX(out, KDR7V210WordsForPixels(pixels));
        break;
    case KDR7_FBF_8BIT_YCBCR:
        ConvertLineTo8BitYCbCr(c, bytes, pixels);
        break;
    case KDR7_FBF_8BIT_YCBCR_YUY2:
        ConvertLineTo8BitYCbCr(c, bytes, pixels);
        // Order matters only in that the bytes must exist first; the swap then works on the
        // finished 8-bit row.
        Convert8BitYCbCrToYUY2(bytes, pixels);
        break;
    case KDR7_FBF_ARGB:
        ConvertLinetoRGB(c, rgba, pixels, sd, smpte, alphaFromLuma);
        break;
    case KDR7_FBF_RGBA:
        ConvertLinetoRGB(c, rgba, pixels, sd, smpte, alphaFromLuma);
        // The reordering moves alpha along with the colours, so an alpha taken from luma survives
        // here and in the ABGR case.
        ConvertARGBYCbCrToRGBA(bytes, pixels);
        break;
    case KDR7_FBF_ABGR:
        ConvertLinetoRGB(c, rgba, pixels, sd, smpte, alphaFromLuma);
        ConvertARGBYCbCrToABGR(bytes, pixels);
        break;
    case KDR7_FBF_24BIT_RGB:
        // Alpha from luma is not requested, since the squeeze to three bytes drops alpha.
        ConvertLinetoRGB(c, rgba, pixels, sd, smpte, false);
        ConvertARGBToRGB(bytes, bytes, pixels);
        break;
    case KDR7_FBF_24BIT_BGR:
        ConvertLinetoRGB(c, rgba, pixels, sd, smpte, false);
        ConvertARGBToBGR(bytes, bytes, pixels);
        break;
    case KDR7_FBF_10BIT_RGB:
        ConvertLineto10BitRGB(c, rgb10, pixels, sd, smpte);
        PackRGB10BitFor10BitRGB(rgb10, pixels);
        break;
    case KDR7_FBF_10BIT_DPX:
    case KDR7_FBF_10BIT_DPX_LE:
        // The two DPX formats share conversion and layout, and differ only in the byte order of
        // the finished words.
        ConvertLineto10BitRGB(c, rgb10, pixels, sd, smpte);
        PackRGB10BitFor10BitDPX(rgb10, pixels, format == KDR7_FBF_10BIT_DPX);
        break;
    case KDR7_FBF_10BIT_RGB_PACKED:
        ConvertLineto10BitRGB(c, rgb10, pixels, sd, smpte);
        PackRGB10BitFor10BitRGBPacked(rgb10, pixels);
        break;
    case KDR7_FBF_48BIT_RGB:
        ConvertLineto16BitRGB(c, rgb16, pixels, sd, smpte);
        // Source and destination are the same memory; the shared three-of-four routine allows that
        // because it goes forward and copies a pixel before writing.
        Convert16BitARGBTo16BitRGB(rgb16, reinterpret_cast<uint16_t *>(out), pixels);
        break;
    case KDR7_FBF_12BIT_RGB_PACKED:
        ConvertLineto16BitRGB(c, rgb16, pixels, sd, smpte);
        Convert16BitARGBTo12BitRGBPacked(rgb16, bytes, pixels);
        break;
    // A format without a case leaves the output as it was, and the caller is not told.
    default:
        break;
    }
}
