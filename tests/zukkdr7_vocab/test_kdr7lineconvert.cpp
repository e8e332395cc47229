// Line conversions and v210 packing: round trips, goldens, the standard colour
// tables' values, and no writes past the line.
#include "kdr7lineconvert.h"

#include "kdr7formatdescriptor.h"
#include "kdr7publicinterface.h"
#include "kdr7v210pack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr uint8_t kGuard = 0xA5;

// A buffer with guard bytes after the payload; Intact() checks them.
template <typename T>
struct Guarded {
    explicit Guarded(size_t count) : bytes(count * sizeof(T) + 64, kGuard), n(count) {}
    T * data() { return reinterpret_cast<T *>(bytes.data()); }
    bool Intact() const {
        for (size_t i = n * sizeof(T); i < bytes.size(); ++i)
            if (bytes[i] != kGuard)
                return false;
        return true;
    }
    std::vector<uint8_t> bytes;
    size_t n;
};

TEST(KDR7V210, RowBytes) {
    EXPECT_EQ(CalcRowBytesForFormat(KDR7_FBF_10BIT_YCBCR, 1920), 5120u);
    EXPECT_EQ(CalcRowBytesForFormat(KDR7_FBF_10BIT_YCBCR, 1280), 3456u);
    EXPECT_EQ(CalcRowBytesForFormat(KDR7_FBF_10BIT_YCBCR, 720), 1920u);
    EXPECT_EQ(CalcRowBytesForFormat(KDR7_FBF_10BIT_YCBCR, 0), 0u);
    EXPECT_EQ(CalcRowBytesForFormat(KDR7_FBF_12BIT_RGB_PACKED, 1920), 8640u);
    EXPECT_EQ(CalcRowBytesForFormat(KDR7_FBF_10BIT_YCBCR_420PL2, 1920), 2400u);
    EXPECT_EQ(CalcRowBytesForFormat(KDR7_FBF_8BIT_YCBCR_420PL3, 1920), 0u);
    EXPECT_EQ(CalcRowBytesForFormat(KDR7_FBF_24BIT_BGR, 10), 30u);
    EXPECT_EQ(CalcRowBytesForFormat(KDR7_FBF_48BIT_RGB, 10), 60u);
    EXPECT_EQ(CalcRowBytesForFormat(KDR7_FBF_8BIT_DVCPRO, 1920), 960u);
    EXPECT_EQ(CalcRowBytesForFormat(KDR7_FBF_INVALID, 1920), 0u);
}

TEST(KDR7V210, BlackLineGoldenWords) {
    std::vector<uint16_t> c(2 * 12);
    MakeUnPacked10BitYCbCrBuffer(c.data(), 64, 512, 512, 12);
    std::vector<uint32_t> w(8);
    PackTo10BitYCbCrBuffer(c.data(), w.data(), 12);
    for (size_t i = 0; i < w.size(); ++i)
        EXPECT_EQ(w[i], (i % 2) ? 0x04080040u : 0x20010200u) << i;
}

TEST(KDR7V210, PackingAddsFieldsWithoutMasking) {
    // Out-of-range components spill into the next field exactly like the
    // word formula c0 + c1 * 2^10 + c2 * 2^20, on every code path.
    std::vector<uint16_t> c(2 * 13);
    for (size_t i = 0; i < c.size(); ++i)
        c[i] = uint16_t(i * 5003 + 1021);
    std::vector<uint32_t> w(KDR7V210WordsForPixels(13));
    PackTo10BitYCbCrBuffer(c.data(), w.data(), 13);
    for (size_t k = 0; k < w.size(); ++k) {
        const uint32_t c0 = c[3 * k], c1 = 3 * k + 1 < c.size() ? c[3 * k + 1] : 0,
                       c2 = 3 * k + 2 < c.size() ? c[3 * k + 2] : 0;
        EXPECT_EQ(w[k], c0 + (c1 << 10) + (c2 << 20)) << k;
    }
}

// Lines of 1, 3 and 5 pixels (2, 6 and 10 components, no whole group of twelve): the packer reads only
// the line's components and writes only its ceil(2n / 3) words, the unused fields of the last one zero.
// The black line's words (0x20010200, 0x04080040 alternately) with the components after the line set to
// 1023 and the words after it to a guard: packing whole groups would take those components into the last
// word and write the guarded words.
TEST(KDR7V210, PacksLinesOfOneThreeAndFivePixels) {
    struct Case {
        uint32_t pixels;
        std::vector<uint32_t> words;
    };
    const Case cases[] = {{1, {0x00010200u}},
                          {3, {0x20010200u, 0x04080040u}},
                          {5, {0x20010200u, 0x04080040u, 0x20010200u, 0x00000040u}}};
    std::vector<KDR7V210PackForm> forms = {KDR7V210PackForm::kPortable, KDR7V210PackForm::kSse41};
    if (__builtin_cpu_supports("avx2"))
        forms.push_back(KDR7V210PackForm::kAvx2);
    for (const Case & c : cases) {
        SCOPED_TRACE(c.pixels);
        std::vector<uint16_t> line(24, 1023);
        MakeUnPacked10BitYCbCrBuffer(line.data(), 64, 512, 512, c.pixels);
        for (int form = -1; form < int(forms.size()); ++form) {
            SCOPED_TRACE(form);  // -1: the packer itself
            std::vector<uint32_t> words(8, 0xFFFFFFFFu);
            if (form < 0)
                PackLine_16BitYUVto10BitYUV(line.data(), words.data(), c.pixels);
            else
                KDR7PackV210Words(forms[size_t(form)], line.data(), words.data(), c.pixels);
            std::vector<uint32_t> expected = c.words;
            expected.resize(8, 0xFFFFFFFFu);
            EXPECT_EQ(words, expected);
        }
    }
}

// Every form of the packer (portable, SSE4.1, AVX2 where the processor has it, and the packer's own
// choice) gives the words of the formula c0 + c1 * 2^10 + c2 * 2^20 (32-bit, unmasked), for 10-bit
// components, for components above 1023 and for any 16-bit value (0x8000 and up included); every width
// from 1 to 64, odd widths, 1920 and 3840; components and words starting off their vector alignment;
// nothing written past the line's words.
TEST(KDR7V210, EveryPackFormGivesTheFormulaWords) {
    std::mt19937 rng(221);
    std::vector<uint32_t> widths;
    for (uint32_t n = 1; n <= 64; ++n)
        widths.push_back(n);
    for (uint32_t n : {97u, 1279u, 1281u, 1919u, 1920u, 1921u, 3839u, 3840u})
        widths.push_back(n);
    std::vector<KDR7V210PackForm> forms = {KDR7V210PackForm::kPortable, KDR7V210PackForm::kSse41};
    if (__builtin_cpu_supports("avx2"))
        forms.push_back(KDR7V210PackForm::kAvx2);
    EXPECT_EQ(KDR7V210PackFormOfProcessor(),
              __builtin_cpu_supports("avx2") ? KDR7V210PackForm::kAvx2 : KDR7V210PackForm::kSse41);
    const uint32_t masks[] = {0x3FF, 0x7FFF, 0xFFFF};  // 10-bit, above 1023, any 16-bit value
    for (uint32_t mask : masks)
        for (uint32_t n : widths) {
            const uint32_t total = 2 * n, count = KDR7V210WordsForPixels(n);
            const size_t at = n % 8;  // components and words this many elements off their alignment
            std::vector<uint16_t> c(at + total + 12);
            for (auto & v : c)
                v = uint16_t(rng() & mask);
            const uint16_t * line = c.data() + at;
            std::vector<uint32_t> expected(count);
            for (uint32_t k = 0; k < count; ++k) {
                const uint32_t c0 = line[3 * k], c1 = 3 * k + 1 < total ? line[3 * k + 1] : 0,
                               c2 = 3 * k + 2 < total ? line[3 * k + 2] : 0;
                expected[k] = c0 + (c1 << 10) + (c2 << 20);
            }
            for (int form = -1; form < int(forms.size()); ++form) {
                SCOPED_TRACE(::testing::Message() << "mask " << mask << " n " << n << " form " << form);
                Guarded<uint32_t> words(at % 4 + count);
                if (form < 0)
                    PackLine_16BitYUVto10BitYUV(line, words.data() + at % 4, n);
                else
                    KDR7PackV210Words(forms[size_t(form)], line, words.data() + at % 4, n);
                ASSERT_TRUE(words.Intact());
                ASSERT_EQ(0, std::memcmp(words.data() + at % 4, expected.data(), 4 * size_t(count)));
            }
        }
}

TEST(KDR7V210, RoundTripAtAnyWidthWithoutOverrun) {
    std::mt19937 rng(7);
    for (uint32_t n : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 11u, 13u, 47u, 721u, 1280u, 1921u}) {
        SCOPED_TRACE(n);
        std::vector<uint16_t> src(2 * n);
        for (auto & v : src)
            v = uint16_t(rng() & 0x3FF);
        const uint32_t words = KDR7V210WordsForPixels(n);
        Guarded<uint32_t> packed(words);
        PackLine_16BitYUVto10BitYUV(src.data(), packed.data(), n);
        EXPECT_TRUE(packed.Intact());
        for (uint32_t i = 0; i < words; ++i)
            EXPECT_EQ(packed.data()[i] >> 30, 0u);
        Guarded<uint16_t> back(2 * n);
        UnPack10BitYCbCrBuffer(packed.data(), back.data(), n);
        EXPECT_TRUE(back.Intact());
        EXPECT_EQ(0, std::memcmp(back.data(), src.data(), src.size() * 2));
        // 8-bit path: 2vuy -> v210 -> 2vuy.
        std::vector<uint8_t> vuy(2 * n);
        for (auto & v : vuy)
            v = uint8_t(rng());
        Guarded<uint32_t> w2(words);
        ASSERT_TRUE(ConvertLine_2vuy_to_v210(vuy.data(), w2.data(), n));
        EXPECT_TRUE(w2.Intact());
        Guarded<uint8_t> vuy2(2 * n);
        ASSERT_TRUE(ConvertLine_v210_to_2vuy(w2.data(), vuy2.data(), n));
        EXPECT_TRUE(vuy2.Intact());
        EXPECT_EQ(0, std::memcmp(vuy2.data(), vuy.data(), vuy.size()));
    }
}

// v210 to 2vuy keeps the upper eight bits of every field, whatever the low bits and the two unused top
// bits hold: random words, every row length from 1 to 70 and a few long ones (the vector steps and the
// word-by-word rest), exact-size rows.
TEST(KDR7V210, V210To2vuyTakesTheUpperEightBitsOfEveryField) {
    std::mt19937 rng(210);
    std::vector<uint32_t> lengths;
    for (uint32_t n = 1; n <= 70; ++n)
        lengths.push_back(n);
    for (uint32_t n : {1279u, 1280u, 1281u, 1920u, 3840u})
        lengths.push_back(n);
    for (uint32_t n : lengths) {
        SCOPED_TRACE(n);
        const uint32_t words = (2 * n + 2) / 3;
        Guarded<uint32_t> src(words);
        for (uint32_t i = 0; i < words; ++i)
            src.data()[i] = uint32_t(rng());
        Guarded<uint8_t> out(2 * n);
        ASSERT_TRUE(ConvertLine_v210_to_2vuy(src.data(), out.data(), n));
        EXPECT_TRUE(out.Intact());
        for (uint32_t j = 0; j < 2 * n; ++j)
            ASSERT_EQ(out.data()[j], uint8_t(src.data()[j / 3] >> (2 + 10 * (j % 3)))) << "byte " << j;
    }
}

TEST(KDR7V210, ArgumentChecksAndVectorForms) {
    uint32_t w = 0xDEADBEEF;
    uint8_t b[4] = {1, 2, 3, 4};
    EXPECT_FALSE(ConvertLine_2vuy_to_v210(b, &w, 0));
    EXPECT_FALSE(ConvertLine_2vuy_to_v210(nullptr, &w, 2));
    EXPECT_EQ(w, 0xDEADBEEFu);
    std::vector<uint32_t> words(854, 0x3FFFFFFF);
    std::vector<uint8_t> out;
    ASSERT_TRUE(ConvertLine_v210_to_2vuy(words.data(), out, 1280));
    EXPECT_EQ(out.size(), 2562u);
    EXPECT_FALSE(ConvertLine_v210_to_2vuy(static_cast<const uint32_t *>(nullptr), out, 10));
    EXPECT_TRUE(out.empty());

    std::vector<uint16_t> seq;
    EXPECT_FALSE(UnpackLine_10BitYUVtoUWordSequence(words.data(), seq, 5));
    EXPECT_TRUE(seq.empty());
    EXPECT_TRUE(UnpackLine_10BitYUVtoUWordSequence(words.data(), seq, 6));
    EXPECT_EQ(seq.size(), 12u);
    std::vector<uint16_t> small(11);
    EXPECT_FALSE(PackLine_UWordSequenceTo10BitYUV(small, words.data(), 6));
    EXPECT_TRUE(PackLine_UWordSequenceTo10BitYUV(seq, words.data(), 6));
}

TEST(KDR7V210, DescriptorForms) {
    const KDR7FormatDescriptor fd(KDR7_STANDARD_525, KDR7_FBF_10BIT_YCBCR, KDR7_VANCMODE_OFF);
    ASSERT_TRUE(fd.IsValid());
    const uint32_t rowBytes = fd.GetBytesPerRow(0);
    KDR7Buffer frame(rowBytes * 3);
    std::vector<uint16_t> comps(2 * fd.GetRasterWidth());
    MakeUnPacked10BitYCbCrBuffer(comps.data(), 940, 512, 512, fd.GetRasterWidth());
    // A buffer of three rows: line 2 fits, line 3 does not.
    EXPECT_TRUE(YUVComponentsTo10BitYUVPackedBuffer(comps, frame, fd, 2));
    EXPECT_FALSE(YUVComponentsTo10BitYUVPackedBuffer(comps, frame, fd, 3));
    std::vector<uint16_t> back;
    ASSERT_TRUE(UnpackLine_10BitYUVtoU16s(back, frame, fd, 2));
    EXPECT_EQ(back.size(), size_t(fd.GetLinePitch()) * 3);
    EXPECT_TRUE(std::equal(comps.begin(), comps.end(), back.begin()));
    EXPECT_FALSE(UnpackLine_10BitYUVtoU16s(back, frame, fd, 3));
    EXPECT_TRUE(back.empty());
    ASSERT_TRUE(UnpackLine_10BitYUVtoUWordSequence(fd.GetRowAddress(frame.GetHostPointer(), 2), fd, back));
    EXPECT_EQ(back[1], 940);

    const KDR7FormatDescriptor rgb(KDR7_STANDARD_525, KDR7_FBF_ARGB, KDR7_VANCMODE_OFF);
    KDR7Buffer rgbFrame(rgb.GetBytesPerRow(0) * 2);
    EXPECT_FALSE(YUVComponentsTo10BitYUVPackedBuffer(comps, rgbFrame, rgb, 0));
    const std::vector<uint8_t> zeros(rgb.GetBytesPerRow(0) * 2, 0);
    EXPECT_EQ(0, std::memcmp(rgbFrame.GetHostPointer(), zeros.data(), zeros.size()));
    std::vector<uint16_t> eleven(11, 0);
    EXPECT_FALSE(YUVComponentsTo10BitYUVPackedBuffer(eleven, frame, fd, 0));
}

// The descriptor packer takes rasters narrower than one group of 6 pixels: the
// first group of 12 components fills the row's first four words, the rest of
// the row and the other rows are left as they were.
TEST(KDR7V210, DescriptorPackerTakesOneThreeAndFivePixels) {
    const std::vector<uint32_t> black = {0x20010200u, 0x04080040u, 0x20010200u, 0x04080040u};
    std::vector<uint16_t> comps(12);
    MakeUnPacked10BitYCbCrBuffer(comps.data(), 64, 512, 512, 6);
    for (const uint32_t pixels : {1u, 3u, 5u}) {
        SCOPED_TRACE(pixels);
        // Two lines of one 48-pixel block (128 bytes) each, as the row length of a v210 row gives.
        KDR7FormatDescriptor fd(2, pixels, 32, 0);
        fd.mPixelFormat = KDR7_FBF_10BIT_YCBCR;
        ASSERT_EQ(fd.GetBytesPerRow(0), CalcRowBytesForFormat(KDR7_FBF_10BIT_YCBCR, pixels));
        KDR7Buffer frame(2 * 128);
        std::memset(frame.GetHostPointer(), 0xFF, 2 * 128);
        ASSERT_TRUE(YUVComponentsTo10BitYUVPackedBuffer(comps, frame, fd, 1));
        std::vector<uint32_t> words(64);
        std::memcpy(words.data(), frame.GetHostPointer(), 2 * 128);
        std::vector<uint32_t> expected(64, 0xFFFFFFFFu);
        std::copy(black.begin(), black.end(), expected.begin() + 32);
        EXPECT_EQ(words, expected);
    }
}

TEST(KDR7V210, MakeAndMaskLines) {
    std::vector<uint16_t> c(2 * 6 + 4, 7);
    MakeUnPacked10BitYCbCrBuffer(c.data(), 100, 200, 300, 5);  // odd count: exactly 10 components
    const uint16_t expected[] = {200, 100, 300, 100, 200, 100, 300, 100, 200, 100, 7, 7};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(c[i], expected[i]) << i;
    MakeUnPacked10BitYCbCrBuffer(c.data(), 100, 200, 300, 6);
    std::vector<uint16_t> m = c;
    MaskUnPacked10BitYCbCrBuffer(m.data(), 1, 6);
    EXPECT_EQ(m[0], 512);
    EXPECT_EQ(m[1], 100);
    EXPECT_EQ(m[2], 512);
    EXPECT_EQ(m[3], 100);
    m = c;
    MaskYCbCrLine(m.data(), 6, 6);
    EXPECT_EQ(m[0], 200);
    EXPECT_EQ(m[1], 64);
    EXPECT_EQ(m[2], 300);
    EXPECT_EQ(m[3], 64);
    m = c;
    MaskUnPacked10BitYCbCrBuffer(m.data(), 7, 6);
    EXPECT_EQ(m, c);
    MaskUnPacked10BitYCbCrBuffer(m.data(), 0, 6);
    EXPECT_EQ(m[0], 512);
    EXPECT_EQ(m[1], 64);
}

// ---------------------------------------------------------------- colour

// Expected values are worked by hand from the standard tables (16.16 factors, rounded half
// away from zero, clamped), not from a floating-point matrix: the tables' own numbers.
enum class Form { k8To8, k10To8, k10To10, k10To16 };

struct ToRGBCase {
    const char * what;
    Form form;
    bool sd, smpte;
    uint16_t y, cb, cr;
    int r, g, b;  // 10-bit values for the 16-bit form (which is them shifted left 6)
};

// One flat pair (both pixels the same colour) through the form of the case.
void RunToRGB(const ToRGBCase & t, int out[3]) {
    const uint16_t c[8] = {t.cb, t.y, t.cr, t.y, t.cb, t.y, t.cr, t.y};
    switch (t.form) {
    case Form::k8To8: {
        uint8_t b[8];
        for (int i = 0; i < 8; ++i)
            b[i] = uint8_t(c[i]);
        RGBAlphaPixel p[4];
        ConvertLinetoRGB(b, p, 4, t.sd, t.smpte);
        out[0] = p[1].Red, out[1] = p[1].Green, out[2] = p[1].Blue;
        break;
    }
    case Form::k10To8: {
        RGBAlphaPixel p[4];
        ConvertLinetoRGB(c, p, 4, t.sd, t.smpte, false);
        out[0] = p[1].Red, out[1] = p[1].Green, out[2] = p[1].Blue;
        break;
    }
    case Form::k10To10: {
        RGBAlpha10BitPixel p[4];
        ConvertLineto10BitRGB(c, p, 4, t.sd, t.smpte);
        out[0] = p[1].Red, out[1] = p[1].Green, out[2] = p[1].Blue;
        break;
    }
    case Form::k10To16: {
        RGBAlpha16BitPixel p[4];
        ConvertLineto16BitRGB(c, p, 4, t.sd, t.smpte);
        EXPECT_EQ((p[1].Red | p[1].Green | p[1].Blue) & 0x3F, 0) << t.what;
        out[0] = p[1].Red >> 6, out[1] = p[1].Green >> 6, out[2] = p[1].Blue >> 6;
        break;
    }
    }
}

TEST(KDR7Colour, YCbCrToRGBGivesTheStandardTablesValues) {
    const ToRGBCase cases[] = {
        {"8-bit SD full white", Form::k8To8, true, false, 235, 128, 128, 255, 255, 255},
        {"8-bit SD full black", Form::k8To8, true, false, 16, 128, 128, 0, 0, 0},
        {"8-bit SD studio black", Form::k8To8, true, true, 16, 128, 128, 16, 16, 16},
        // 65344 x 219 rounds to 218: studio white comes out one below 235.
        {"8-bit SD studio white", Form::k8To8, true, true, 235, 128, 128, 234, 234, 234},
        {"8-bit HD studio white", Form::k8To8, false, true, 235, 128, 128, 235, 235, 235},
        {"8-bit HD full reddish", Form::k8To8, false, false, 128, 128, 160, 191, 113, 131},
        {"8-bit SD full reddish", Form::k8To8, true, false, 128, 128, 160, 181, 104, 130},
        {"8-bit SD negative red clamps", Form::k8To8, true, false, 16, 128, 16, 0, 91, 0},
        {"8-bit SD over-range clamps", Form::k8To8, true, false, 235, 128, 240, 255, 164, 255},
        {"8-bit HD studio caption red", Form::k8To8, false, true, 81, 90, 240, 255, 36, 10},
        // The 10-bit outputs take the 8-bit set: 76309 x 876 rounds to 1020, not 1023.
        {"10-bit SD full white", Form::k10To10, true, false, 940, 512, 512, 1020, 1020, 1020},
        {"10-bit HD full white", Form::k10To10, false, false, 940, 512, 512, 1022, 1022, 1022},
        {"10-bit SD studio white", Form::k10To10, true, true, 940, 512, 512, 937, 937, 937},
        {"10-bit HD studio white", Form::k10To10, false, true, 940, 512, 512, 940, 940, 940},
        {"10-bit SD studio black", Form::k10To10, true, true, 64, 512, 512, 64, 64, 64},
        {"10-bit HD full reddish", Form::k10To10, false, false, 512, 512, 640, 763, 453, 523},
        {"10-bit HD full over-range clamps", Form::k10To10, false, false, 1019, 512, 1008, 1023, 843, 1023},
        {"16-bit SD full white", Form::k10To16, true, false, 940, 512, 512, 1020, 1020, 1020},
        {"16-bit HD full over-range clamps", Form::k10To16, false, false, 1019, 512, 1008, 1023, 843, 1023},
        {"10 to 8 SD full white", Form::k10To8, true, false, 940, 512, 512, 255, 255, 255},
        {"10 to 8 HD full white", Form::k10To8, false, false, 940, 512, 512, 255, 255, 255},
        {"10 to 8 SD studio white", Form::k10To8, true, true, 940, 512, 512, 234, 234, 234},
        {"10 to 8 HD full reddish", Form::k10To8, false, false, 512, 512, 640, 191, 113, 131},
        {"10 to 8 HD studio", Form::k10To8, false, true, 512, 400, 700, 203, 111, 76},
    };
    for (const ToRGBCase & t : cases) {
        int got[3];
        RunToRGB(t, got);
        EXPECT_EQ(got[0], t.r) << t.what;
        EXPECT_EQ(got[1], t.g) << t.what;
        EXPECT_EQ(got[2], t.b) << t.what;
    }
}

TEST(KDR7Colour, RGBToYCbCrGivesTheStandardSums) {
    struct C {
        bool sd;
        uint8_t r, g, b;
        int y8, cb8, cr8, y10, cb10, cr10;
    };
    const C cases[] = {
        {true, 255, 255, 255, 235, 128, 128, 939, 512, 512},
        {true, 0, 0, 0, 16, 128, 128, 64, 512, 512},
        {true, 255, 0, 0, 81, 90, 240, 325, 360, 959},
        {true, 0, 255, 0, 145, 54, 34, 578, 215, 136},
        {true, 0, 0, 255, 41, 240, 110, 163, 959, 439},
        {true, 240, 248, 255, 228, 132, 124, 910, 529, 495},
        // HD: white's luma sum 56059 x 255 rounds to 218, so Y 234; the chroma rows sum to 90
        // and 102, so a light grey's 10-bit chroma is 513.
        {false, 255, 255, 255, 234, 128, 128, 936, 513, 513},
        {false, 0, 0, 0, 16, 128, 128, 64, 512, 512},
        {false, 255, 0, 0, 62, 103, 237, 249, 412, 948},
        {false, 0, 255, 0, 172, 44, 29, 688, 175, 117},
        {false, 0, 0, 255, 32, 237, 118, 127, 948, 472},
        {false, 160, 160, 160, 153, 128, 128, 611, 512, 512},
        {false, 200, 200, 200, 187, 128, 128, 748, 513, 513},
        {false, 240, 248, 255, 227, 132, 125, 908, 528, 498},
    };
    for (const C & c : cases) {
        const RGBAlphaPixel px[2] = {{c.b, c.g, c.r, 0}, {c.b, c.g, c.r, 0}};
        uint8_t o8[4] = {};
        uint16_t o10[4] = {};
        ConvertLineToYCbCr422(px, o8, 2, 0, c.sd);
        ConvertLineToYCbCr422(px, o10, 2, 0, c.sd);
        const int want8[4] = {c.cb8, c.y8, c.cr8, c.y8}, want10[4] = {c.cb10, c.y10, c.cr10, c.y10};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(o8[i], want8[i]) << c.sd << " " << int(c.r) << " " << int(c.g) << " " << int(c.b) << " @" << i;
            EXPECT_EQ(o10[i], want10[i]) << c.sd << " " << int(c.r) << " " << int(c.g) << " " << int(c.b) << " @" << i;
        }
    }
}

TEST(KDR7Colour, GoldenEdges) {
    const uint8_t white[4] = {128, 235, 128, 235}, black[4] = {128, 16, 128, 16};
    RGBAlphaPixel p[2];
    ConvertLinetoRGB(white, p, 2, true, false);
    EXPECT_EQ(p[0].Red, 255);
    EXPECT_EQ(p[0].Green, 255);
    EXPECT_EQ(p[0].Blue, 255);
    EXPECT_EQ(p[0].Alpha, 0);
    ConvertLinetoRGB(black, p, 2, true, false);
    EXPECT_EQ(p[1].Red, 0);
    ConvertLinetoRGB(black, p, 2, true, true);
    EXPECT_EQ(p[0].Red, 16);
    EXPECT_EQ(p[0].Green, 16);
    // Negative and over-range intermediates clamp.
    const uint8_t lowRed[4] = {128, 16, 16, 16};
    ConvertLinetoRGB(lowRed, p, 2, true, false);
    EXPECT_EQ(p[0].Red, 0);
    const uint8_t hiRed[4] = {128, 235, 240, 235};
    ConvertLinetoRGB(hiRed, p, 2, true, false);
    EXPECT_EQ(p[0].Red, 255);
    std::vector<uint16_t> c10 = {512, 1019, 1008, 1019};
    RGBAlpha16BitPixel r16[2];
    ConvertLineto16BitRGB(c10.data(), r16, 2, false, false);
    EXPECT_EQ(r16[0].Red, 0xFFC0);

    // RGB to YCbCr.
    const RGBAlphaPixel rgb[2] = {{255, 255, 255, 0}, {0, 0, 0, 0}};
    uint8_t out[4] = {};
    ConvertLineToYCbCr422(rgb, out, 2, 0, true);
    EXPECT_EQ(out[0], 128);
    EXPECT_EQ(out[1], 235);
    EXPECT_EQ(out[2], 128);
    EXPECT_EQ(out[3], 16);
    uint16_t out10[4] = {};
    ConvertLineToYCbCr422(rgb, out10, 2, 0, false);
    EXPECT_EQ(out10[1], 936);
    EXPECT_EQ(out10[3], 64);
    // The start pixel moves the output by whole pairs.
    uint8_t shifted[8] = {};
    ConvertLineToYCbCr422(rgb, shifted, 2, 3, true);
    EXPECT_EQ(shifted[0], 0);
    EXPECT_EQ(shifted[5], 235);
}

TEST(KDR7Colour, OddPixelChromaAndAlphaFromLuma) {
    // Pair 0 red chroma, pair 1 neutral: pixel 1 takes the mean, pixel 3 its own pair's.
    const uint16_t c[8] = {512, 500, 960, 600, 512, 700, 512, 800};
    RGBAlphaPixel p[4];
    ConvertLinetoRGB(c, p, 4, true, false, true);
    EXPECT_GT(p[0].Red, p[1].Red);
    EXPECT_GT(p[1].Red, p[1].Green);
    EXPECT_EQ(p[3].Red, p[3].Green);
    EXPECT_EQ(p[0].Alpha, 500 >> 2);
    EXPECT_EQ(p[1].Alpha, 500 >> 2);
    EXPECT_EQ(p[2].Alpha, 700 >> 2);
    // An odd pixel count converts exactly n pixels.
    Guarded<RGBAlphaPixel> odd(3);
    ConvertLinetoRGB(c, odd.data(), 3, true, false, false);
    EXPECT_TRUE(odd.Intact());
}

TEST(KDR7Repack, PixelFormatsFromUnpackedYCbCr) {
    // A white line of 8 pixels (6 used by most rows).
    std::vector<uint16_t> c(16);
    MakeUnPacked10BitYCbCrBuffer(c.data(), 940, 512, 512, 8);
    std::vector<uint32_t> out(12 * 2, 0);
    ConvertUnpacked10BitYCbCrToPixelFormat(c.data(), out.data(), 6, KDR7_FBF_ARGB, false, true);
    const uint8_t * b = reinterpret_cast<const uint8_t *>(out.data());
    EXPECT_EQ(b[0], 255);
    EXPECT_EQ(b[3], 940 >> 2);
    ConvertUnpacked10BitYCbCrToPixelFormat(c.data(), out.data(), 6, KDR7_FBF_RGBA, false, true);
    EXPECT_EQ(b[0], 940 >> 2);
    // The 10-bit RGB forms take the 8-bit factor set: full-range white is 1020, studio white 937.
    ConvertUnpacked10BitYCbCrToPixelFormat(c.data(), out.data(), 6, KDR7_FBF_10BIT_RGB, false, false);
    EXPECT_EQ(out[0], 1020u | (1020u << 10) | (1020u << 20));
    ConvertUnpacked10BitYCbCrToPixelFormat(c.data(), out.data(), 6, KDR7_FBF_10BIT_DPX_LE, false, false);
    EXPECT_EQ(out[0], (1020u << 22) | (1020u << 12) | (1020u << 2));
    ConvertUnpacked10BitYCbCrToPixelFormat(c.data(), out.data(), 6, KDR7_FBF_10BIT_DPX, true, false);
    EXPECT_EQ(out[0], __builtin_bswap32((937u << 22) | (937u << 12) | (937u << 2)));
    ConvertUnpacked10BitYCbCrToPixelFormat(c.data(), out.data(), 6, KDR7_FBF_24BIT_BGR, false, false);
    EXPECT_EQ(b[0], 255);
    EXPECT_EQ(b[17], 255);
    ConvertUnpacked10BitYCbCrToPixelFormat(c.data(), out.data(), 6, KDR7_FBF_8BIT_YCBCR_YUY2, false, false);
    EXPECT_EQ(b[0], 235);
    EXPECT_EQ(b[1], 128);
    ConvertUnpacked10BitYCbCrToPixelFormat(c.data(), out.data(), 8, KDR7_FBF_12BIT_RGB_PACKED, false, false);
    EXPECT_EQ(b[0], 0xFF);
    EXPECT_EQ(b[1], 0x0F);  // 0xFF0 (12 bits of 1020 << 6) then the next value's top nibble
    std::vector<uint32_t> before = out;
    ConvertUnpacked10BitYCbCrToPixelFormat(c.data(), out.data(), 6, KDR7_FBF_8BIT_DVCPRO, false, false);
    EXPECT_EQ(out, before);
    // v210 DPX: the packed words, shifted left 2 and byte-swapped.
    Guarded<uint32_t> dpx(KDR7V210WordsForPixels(6));
    ConvertUnpacked10BitYCbCrToPixelFormat(c.data(), dpx.data(), 6, KDR7_FBF_10BIT_YCBCR_DPX, false, false);
    EXPECT_EQ(dpx.data()[0], __builtin_bswap32((512u + (940u << 10) + (512u << 20)) << 2));
    EXPECT_TRUE(dpx.Intact());
}

// The matrix follows the line width: SD below 1280 pixels, HD from 1280 (Y 512, Cr 640 full range:
// SD red 181, HD red 191).
TEST(KDR7Repack, MatrixByLineWidth) {
    for (uint32_t n : {1278u, 1279u, 1280u, 1920u}) {
        std::vector<uint16_t> c(2 * size_t(n) + 2);
        MakeUnPacked10BitYCbCrBuffer(c.data(), 512, 512, 640, n);
        std::vector<uint32_t> out(size_t(n) + 1, 0);
        ConvertUnpacked10BitYCbCrToPixelFormat(c.data(), out.data(), n, KDR7_FBF_ARGB, false, false);
        const uint8_t * px = reinterpret_cast<const uint8_t *>(out.data());
        EXPECT_EQ(px[2], n < 1280 ? 181 : 191) << n;
        EXPECT_EQ(px[1], n < 1280 ? 104 : 113) << n;
    }
}

TEST(KDR7Repack, WordLayouts) {
    const uint16_t comps[2] = {512, 64};
    uint32_t w = 0;
    ConvertLineto10BitYCbCrA(comps, &w, 1);
    EXPECT_EQ(w, 0x3AC80040u);

    // DPX unpack reads a big-endian word like its byte-swapped little-endian twin.
    const uint32_t le = (1000u << 22) | (500u << 12) | (3u << 2);
    const uint32_t be = __builtin_bswap32(le);
    RGBAlpha10BitPixel a{}, b{};
    UnPack10BitDPXtoRGBAlpha10BitPixel(&a, &le, 1, false);
    UnPack10BitDPXtoRGBAlpha10BitPixel(&b, &be, 1, true);
    EXPECT_EQ(a.Red, 1000);
    EXPECT_EQ(a.Green, 500);
    EXPECT_EQ(a.Blue, 3);
    EXPECT_EQ(a.Red, b.Red);
    EXPECT_EQ(a.Green, b.Green);
    EXPECT_EQ(a.Blue, b.Blue);
    uint16_t g = 0;
    UnPack10BitDPXtoForRP215withEndianSwap(&g, &be, 1);
    EXPECT_EQ(g, 500);

    // Packed 10-bit RGB byte layout.
    RGBAlpha10BitPixel px{0x3FE, 0x001, 0x2AB, 0};
    PackRGB10BitFor10BitRGBPacked(&px, 1);
    uint32_t packed;
    std::memcpy(&packed, &px, 4);
    EXPECT_EQ(packed & 0xFF, 0x3FEu >> 2);
    EXPECT_EQ((packed >> 8) & 0xFF, 0x001u >> 2);
    EXPECT_EQ((packed >> 16) & 0xFF, 0x2ABu >> 2);
    EXPECT_EQ((packed >> 28) & 3, 0x2ABu & 3);
    EXPECT_EQ((packed >> 26) & 3, 0x001u & 3);
    EXPECT_EQ((packed >> 24) & 3, 0x3FEu & 3);

    // 8-bit ABGR sources.
    const uint8_t abgr[8] = {10, 20, 30, 0xC0, 1, 2, 3, 4};
    uint32_t words[2];
    ASSERT_TRUE(ConvertLine_8bitABGR_to_10bitABGR(abgr, words, 2));
    EXPECT_EQ(words[0], (10u << 2) | (20u << 12) | (30u << 22) | (3u << 30));
    ASSERT_TRUE(ConvertLine_8bitABGR_to_10bitRGBDPXLE(abgr, words, 2));
    EXPECT_EQ(words[0], (40u << 22) | (80u << 12) | (120u << 2));
    uint32_t bew[2];
    ASSERT_TRUE(ConvertLine_8bitABGR_to_10bitRGBDPX(abgr, bew, 2));
    EXPECT_EQ(bew[0], __builtin_bswap32(words[0]));
    uint8_t rgb24[6], bgr24[6];
    ASSERT_TRUE(ConvertLine_8bitABGR_to_24bitRGB(abgr, rgb24, 2));
    ASSERT_TRUE(ConvertLine_8bitABGR_to_24bitBGR(abgr, bgr24, 2));
    EXPECT_EQ(rgb24[0], 10);
    EXPECT_EQ(bgr24[0], 30);
    EXPECT_EQ(rgb24[5], 3);
    uint16_t rgb48[6] = {};
    ASSERT_TRUE(ConvertLine_8bitABGR_to_48bitRGB(abgr, rgb48, 2));
    EXPECT_EQ(rgb48[0], 10 << 8);
    EXPECT_EQ(rgb48[2], 30 << 8);
    EXPECT_FALSE(ConvertLine_8bitABGR_to_24bitRGB(abgr, rgb24, 0));

    uint8_t line[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ConvertARGBYCbCrToRGBA(line, 2);
    EXPECT_EQ(line[0], 4);
    EXPECT_EQ(line[3], 1);
    ConvertARGBYCbCrToABGR(line, 2);
    EXPECT_EQ(line[0], 2);
    EXPECT_EQ(line[2], 4);
    uint8_t yc[4] = {0x80, 0x10, 0x81, 0x11};
    Convert8BitYCbCrToYUY2(yc, 2);
    EXPECT_EQ(yc[0], 0x10);
    EXPECT_EQ(yc[1], 0x80);
    uint16_t yuy2[2];
    const uint8_t vuy[4] = {0x80, 0x10, 0x81, 0x11};
    ASSERT_TRUE(ConvertLine_2vuy_to_yuy2(vuy, yuy2, 2));
    EXPECT_EQ(std::memcmp(yuy2, "\x10\x80\x11\x81", 4), 0);
}

// Every four-to-three channel drop: each channel lands in its place, the fourth is
// never copied, nothing is written past three per pixel, and in place works.
TEST(KDR7Repack, AlphaDropOrders) {
    const RGBAlphaPixel px[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};  // B G R A
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(px);
    uint8_t out[7];
    std::memset(out, kGuard, sizeof out);
    ConvertARGBToRGB(bytes, out, 2);
    EXPECT_EQ(std::memcmp(out, "\x03\x02\x01\x07\x06\x05", 6), 0);
    EXPECT_EQ(out[6], kGuard);
    ConvertARGBToBGR(bytes, out, 2);
    EXPECT_EQ(std::memcmp(out, "\x01\x02\x03\x05\x06\x07", 6), 0);
    EXPECT_EQ(out[6], kGuard);

    RGBAlphaPixel line[2] = {px[0], px[1]};
    ConvertRGBALineToRGB(line, 2);
    EXPECT_EQ(std::memcmp(line, "\x03\x02\x01\x07\x06\x05", 6), 0);
    RGBAlphaPixel line2[2] = {px[0], px[1]};
    ConvertRGBALineToBGR(line2, 2);
    EXPECT_EQ(std::memcmp(line2, "\x01\x02\x03\x05\x06\x07", 6), 0);

    const RGBAlpha16BitPixel wide[2] = {{0x100, 0x200, 0x300, 0x400}, {0x500, 0x600, 0x700, 0x800}};
    uint16_t rgb[7];
    std::fill(rgb, rgb + 7, uint16_t(0xA5A5));
    Convert16BitARGBTo16BitRGB(wide, rgb, 2);
    const uint16_t want[6] = {0x300, 0x200, 0x100, 0x700, 0x600, 0x500};
    EXPECT_EQ(std::memcmp(rgb, want, sizeof want), 0);
    EXPECT_EQ(rgb[6], 0xA5A5);
}

}  // namespace
