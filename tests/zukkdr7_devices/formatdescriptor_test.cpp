// Raster descriptors: table entries, VANC lines, planar layouts, row and plane
// addressing, SMPTE line numbering and the text forms.
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "kdr7formatdescriptor.h"
#include "kdr7publicinterface.h"

TEST(FormatDescriptor, HD10BitWithAndWithoutVANC) {
    const KDR7FormatDescriptor off(KDR7_STANDARD_1080, KDR7_FBF_10BIT_YCBCR, KDR7_VANCMODE_OFF);
    EXPECT_TRUE(off.IsValid());
    EXPECT_EQ(off.GetRasterHeight(), 1080u);
    EXPECT_EQ(off.GetRasterWidth(), 1920u);
    EXPECT_EQ(off.GetBytesPerRow(), 5120u);
    EXPECT_EQ(off.GetFirstActiveLine(), 0u);
    EXPECT_EQ(off.GetTotalBytes(), 5529600u);
    EXPECT_EQ(off.GetFrameGeometry(), KDR7_FG_1920x1080);

    const KDR7FormatDescriptor tall(KDR7_STANDARD_1080, KDR7_FBF_10BIT_YCBCR, KDR7_VANCMODE_TALL);
    EXPECT_EQ(tall.GetRasterHeight(), 1112u);
    EXPECT_EQ(tall.GetFirstActiveLine(), 32u);
    EXPECT_EQ(tall.GetFrameGeometry(), KDR7_FG_1920x1112);
    const KDR7FormatDescriptor taller(KDR7_STANDARD_1080, KDR7_FBF_10BIT_YCBCR, KDR7_VANCMODE_TALLER);
    EXPECT_EQ(taller.GetRasterHeight(), 1114u);
    EXPECT_EQ(taller.GetFirstActiveLine(), 34u);
    EXPECT_EQ(taller.GetVisibleRasterDimensions(), KDR7FrameDimensions(1920, 1080));

    const KDR7FormatDescriptor sd(KDR7_STANDARD_525, KDR7_FBF_8BIT_YCBCR, KDR7_VANCMODE_TALLER);
    EXPECT_EQ(sd.GetRasterHeight(), 514u);
    EXPECT_EQ(sd.GetFirstActiveLine(), 28u);
    const KDR7FormatDescriptor uhd(KDR7_STANDARD_3840x2160p, KDR7_FBF_ARGB, KDR7_VANCMODE_TALL);
    EXPECT_EQ(uhd.GetRasterHeight(), 2160u);
    EXPECT_EQ(uhd.GetFirstActiveLine(), 0u);
}

TEST(FormatDescriptor, InvalidCombinations) {
    const KDR7FormatDescriptor cases[] = {
        KDR7FormatDescriptor(KDR7_STANDARD_1080, KDR7_FBF_10BIT_YCBCR, KDR7_VANCMODE_INVALID),
        KDR7FormatDescriptor(KDR7_STANDARD_1080, KDR7_FBF_INVALID, KDR7_VANCMODE_OFF),
        KDR7FormatDescriptor(KDR7_STANDARD_INVALID, KDR7_FBF_10BIT_YCBCR, KDR7_VANCMODE_OFF),
        KDR7FormatDescriptor(KDR7_STANDARD_1080, KDR7_FBF_8BIT_YCBCR_420PL3, KDR7_VANCMODE_TALL),
        KDR7FormatDescriptor(KDR7_STANDARD_1080, KDR7_FBF_10BIT_RAW_RGB, KDR7_VANCMODE_OFF),
        KDR7FormatDescriptor(KDR7_STANDARD_720, KDR7_FBF_PRORES_HDV, KDR7_VANCMODE_OFF),
        KDR7FormatDescriptor(KDR7_STANDARD_525, KDR7_FBF_8BIT_DVCPRO, KDR7_VANCMODE_OFF),
        KDR7FormatDescriptor(KDR7_FORMAT_UNKNOWN, KDR7_FBF_10BIT_YCBCR, KDR7_VANCMODE_OFF),
        KDR7FormatDescriptor(),
    };
    for (const KDR7FormatDescriptor& fd : cases) {
        EXPECT_FALSE(fd.IsValid());
        EXPECT_EQ(fd.GetTotalBytes(), 0u);
        EXPECT_EQ(fd.GetRowAddress(&fd, 0), nullptr);
        uint32_t line = 1;
        bool f2 = true;
        EXPECT_FALSE(fd.GetSMPTELineNumber(0, line, f2));
        EXPECT_EQ(line, 0u);
        std::ostringstream os;
        fd.Print(os);
        EXPECT_EQ(os.str().rfind("INVALID: ", 0), 0u) << os.str();
    }
    const KDR7FormatDescriptor raw(KDR7_STANDARD_1080p, KDR7_FBF_10BIT_RAW_RGB, KDR7_VANCMODE_OFF);
    EXPECT_TRUE(raw.IsValid());
    EXPECT_EQ(raw.GetLinePitch(), 600u);
    EXPECT_EQ(raw.GetRasterHeight(), 1080u);
}

TEST(FormatDescriptor, SubsampledRasters) {
    EXPECT_EQ(KDR7FormatDescriptor(KDR7_STANDARD_1080, KDR7_FBF_8BIT_DVCPRO).GetRasterWidth(), 1280u);
    EXPECT_EQ(KDR7FormatDescriptor(KDR7_STANDARD_720, KDR7_FBF_8BIT_DVCPRO).GetRasterWidth(), 960u);
    EXPECT_EQ(KDR7FormatDescriptor(KDR7_STANDARD_1080p, KDR7_FBF_8BIT_HDV).GetRasterWidth(), 1440u);
    EXPECT_EQ(KDR7FormatDescriptor(KDR7_STANDARD_525, KDR7_FBF_8BIT_YCBCR_422PL2).GetRasterHeight(), 480u);
    EXPECT_EQ(KDR7FormatDescriptor(KDR7_STANDARD_525, KDR7_FBF_8BIT_YCBCR).GetRasterHeight(), 486u);
    EXPECT_EQ(KDR7FormatDescriptor(KDR7_STANDARD_525, KDR7_FBF_12BIT_RGB_PACKED).GetLinePitch(), 729u);
}

struct PlanarCase {
    KDR7FrameBufferFormat format;
    uint16_t planes;
    uint32_t rows[3];
    uint32_t ratios[3];
    uint32_t total;
};

TEST(FormatDescriptor, PlanarSizesAndBoundaries) {
    const PlanarCase cases[] = {
        {KDR7_FBF_8BIT_YCBCR_420PL3, 3, {1920, 960, 960}, {1, 2, 2}, 3110400},
        {KDR7_FBF_8BIT_YCBCR_422PL3, 3, {1920, 960, 960}, {1, 1, 1}, 4147200},
        {KDR7_FBF_10BIT_YCBCR_420PL3_LE, 3, {3840, 1920, 1920}, {1, 2, 2}, 6220800},
        {KDR7_FBF_10BIT_YCBCR_422PL3_LE, 3, {3840, 1920, 1920}, {1, 1, 1}, 8294400},
        {KDR7_FBF_10BIT_YCBCR_420PL2, 2, {2400, 2400, 0}, {1, 2, 0}, 3888000},
        {KDR7_FBF_10BIT_YCBCR_422PL2, 2, {2400, 2400, 0}, {1, 1, 0}, 5184000},
        {KDR7_FBF_8BIT_YCBCR_420PL2, 2, {1920, 1920, 0}, {1, 2, 0}, 3110400},
        {KDR7_FBF_8BIT_YCBCR_422PL2, 2, {1920, 1920, 0}, {1, 1, 0}, 4147200},
    };
    for (const PlanarCase& c : cases) {
        const KDR7FormatDescriptor fd(KDR7_STANDARD_1080, c.format, KDR7_VANCMODE_OFF);
        ASSERT_TRUE(fd.IsValid()) << c.format;
        EXPECT_TRUE(fd.IsPlanar());
        ASSERT_EQ(fd.GetNumPlanes(), c.planes) << c.format;
        uint32_t start = 0;
        for (uint16_t p = 0; p < c.planes; ++p) {
            EXPECT_EQ(fd.GetBytesPerRow(p), c.rows[p]) << c.format << " plane " << p;
            EXPECT_EQ(fd.GetVerticalSampleRatio(p), c.ratios[p]) << c.format << " plane " << p;
            const uint32_t size = 1080 * c.rows[p] / c.ratios[p];
            // First and last byte of each plane map back to it; the row of the
            // plane's last row starts where the layout says.
            EXPECT_EQ(fd.ByteOffsetToPlane(start), p);
            EXPECT_EQ(fd.ByteOffsetToPlane(start + size - 1), p);
            EXPECT_EQ(fd.RasterLineToByteOffset(0, p), start);
            EXPECT_TRUE(fd.IsAtLineStart(start + c.rows[p]));
            EXPECT_FALSE(fd.IsAtLineStart(start + c.rows[p] + 1));
            EXPECT_EQ(fd.ByteOffsetToRasterLine(start + 3 * c.rows[p] + 5), 3u);
            start += size;
        }
        EXPECT_EQ(fd.GetVerticalSampleRatio(c.planes), 0u);
        EXPECT_EQ(start, c.total);
        EXPECT_EQ(fd.GetTotalBytes(), c.total) << c.format;
        EXPECT_EQ(fd.ByteOffsetToPlane(c.total), 0xFFFF);
        EXPECT_EQ(fd.ByteOffsetToRasterLine(c.total), 0xFFFFu);
        EXPECT_EQ(fd.RasterLineToByteOffset(0, c.planes), 0xFFFFFFFFu);
    }
    const KDR7FormatDescriptor three(KDR7_STANDARD_1080, KDR7_FBF_8BIT_YCBCR_420PL3);
    EXPECT_EQ(three.ByteOffsetToPlane(2073599), 0);
    EXPECT_EQ(three.ByteOffsetToPlane(2073600), 1);
    EXPECT_EQ(three.ByteOffsetToPlane(2592000), 2);
    EXPECT_EQ(three.ByteOffsetToPlane(3110400), 0xFFFF);
    EXPECT_EQ(three.PlaneToString(0), "Y");
    EXPECT_EQ(three.PlaneToString(2), "Cr");
    EXPECT_EQ(three.PlaneToString(3), "");
    EXPECT_EQ(KDR7FormatDescriptor(KDR7_STANDARD_1080, KDR7_FBF_8BIT_YCBCR_420PL2).PlaneToString(1), "CbCr");
    EXPECT_EQ(KDR7FormatDescriptor(KDR7_STANDARD_1080, KDR7_FBF_ARGB).PlaneToString(0), "ARGB");
    EXPECT_EQ(KDR7FormatDescriptor(KDR7_STANDARD_1080, KDR7_FBF_ARGB).PlaneToString(1), "");
}

TEST(FormatDescriptor, PlanarFromVideoFormatCarriesVANCLines) {
    const KDR7FormatDescriptor fd(KDR7_FORMAT_1080i_5000, KDR7_FBF_8BIT_YCBCR_420PL3, KDR7_VANCMODE_TALL);
    ASSERT_TRUE(fd.IsValid());
    EXPECT_EQ(fd.GetRasterHeight(), 1112u);
    EXPECT_EQ(fd.GetFirstActiveLine(), 32u);
    EXPECT_EQ(fd.GetBytesPerRow(1), 960u);
    EXPECT_EQ(fd.GetVideoFormat(), KDR7_FORMAT_1080i_5000);
    EXPECT_EQ(fd.GetFrameGeometry(), KDR7_FG_1920x1112);
}

TEST(FormatDescriptor, RowAddressesAndRowBuffers) {
    const KDR7FormatDescriptor fd(KDR7_STANDARD_720, KDR7_FBF_8BIT_YCBCR);  // 1280 x 720, 2560 bytes per row
    std::vector<uint8_t> frame(fd.GetTotalBytes());
    EXPECT_EQ(fd.GetRowAddress(frame.data(), 719), frame.data() + 719 * 2560);
    EXPECT_EQ(fd.GetRowAddress(frame.data(), 720), nullptr);
    EXPECT_EQ(fd.GetRowAddress(frame.data(), 0, 1), nullptr);
    EXPECT_EQ(fd.GetRowAddress(nullptr, 0), nullptr);
    EXPECT_EQ(fd.GetWriteableRowAddress(frame.data(), 1), frame.data() + 2560);

    const KDR7Buffer whole(frame.data(), frame.size());
    KDR7Buffer row(16);  // owned memory is released first
    ASSERT_TRUE(fd.GetRowBuffer(whole, row, 2));
    EXPECT_FALSE(row.IsAllocatedBySDK());
    EXPECT_EQ(row.GetHostPointer(), frame.data() + 2 * 2560);
    EXPECT_EQ(row.GetByteCount(), 2560u);
    const KDR7Buffer shortFrame(frame.data(), 2560 * 3 - 1);
    EXPECT_FALSE(fd.GetRowBuffer(shortFrame, row, 2));
    EXPECT_TRUE(fd.GetRowBuffer(shortFrame, row, 1));
    EXPECT_FALSE(fd.GetRowBuffer(KDR7Buffer(), row, 0));
}

TEST(FormatDescriptor, ChangedRows) {
    const KDR7FormatDescriptor fd(KDR7_STANDARD_1080, KDR7_FBF_8BIT_YCBCR_420PL2);  // rows 1920 bytes
    const uint32_t total = fd.GetTotalBytes();
    std::vector<uint8_t> a(total, 7), b(total, 7);
    uint32_t row = 0;
    ASSERT_TRUE(fd.GetFirstChangedRow(a.data(), b.data(), row));
    EXPECT_EQ(row, 0xFFFFFFFFu);
    EXPECT_FALSE(fd.GetFirstChangedRow(a.data(), a.data(), row));
    EXPECT_FALSE(fd.GetFirstChangedRow(nullptr, b.data(), row));

    b[fd.RasterLineToByteOffset(539, 1) + 10] = 9;  // last chroma row of the 4:2:0 plane
    ASSERT_TRUE(fd.GetFirstChangedRow(a.data(), b.data(), row));
    EXPECT_EQ(row, 539u);
    b[fd.RasterLineToByteOffset(539, 0)] = 9;
    b[fd.RasterLineToByteOffset(1079, 0) + 1919] = 9;
    std::vector<uint32_t> rows;
    ASSERT_TRUE(fd.GetChangedLines(rows, a.data(), b.data()));
    EXPECT_EQ(rows, (std::vector<uint32_t>{539, 1079, 539}));
    ASSERT_TRUE(fd.GetChangedLines(rows, a.data(), b.data(), 600));
    EXPECT_EQ(rows, (std::vector<uint32_t>{539, 539}));
    ASSERT_TRUE(fd.GetChangedLines(rows, a.data(), a.data()));
    EXPECT_TRUE(rows.empty());
}

// Every row of every numbered standard and VANC mode maps to a SMPTE line and back.
TEST(FormatDescriptor, SmpteLineRoundTripForEveryStandard) {
    for (unsigned s = 0; s <= 13; ++s) {
        for (unsigned v = 0; v <= 2; ++v) {
            const KDR7FormatDescriptor fd(KDR7Standard(s), KDR7_FBF_10BIT_YCBCR, KDR7VANCMode(v));
            ASSERT_TRUE(fd.IsValid()) << s << "/" << v;
            std::vector<bool> seen(fd.GetRasterHeight(), false);
            for (uint32_t row = 0; row < fd.GetRasterHeight(); ++row) {
                uint32_t line = 0, back = 0;
                bool field2 = false;
                ASSERT_TRUE(fd.GetSMPTELineNumber(row, line, field2)) << s << "/" << v << " row " << row;
                ASSERT_TRUE(fd.GetLineOffsetFromSMPTELine(line, back)) << s << "/" << v << " line " << line;
                ASSERT_EQ(back, row) << s << "/" << v << " line " << line;
            }
            uint32_t line = 0;
            bool field2 = false;
            EXPECT_FALSE(fd.GetSMPTELineNumber(fd.GetRasterHeight(), line, field2));
        }
    }
    // The UHD interlaced standards have no line numbering.
    for (KDR7Standard s : {KDR7_STANDARD_3840i, KDR7_STANDARD_4096i}) {
        const KDR7FormatDescriptor fd(s, KDR7_FBF_10BIT_YCBCR);
        uint32_t line = 0, row = 0;
        bool field2 = false;
        EXPECT_FALSE(fd.GetSMPTELineNumber(3, line, field2));
        EXPECT_FALSE(fd.GetLineOffsetFromSMPTELine(43, row));
    }
}

TEST(FormatDescriptor, SmpteLineSpotChecks) {
    const KDR7FormatDescriptor sd(KDR7_STANDARD_525, KDR7_FBF_8BIT_YCBCR);
    uint32_t line = 0, row = 0;
    bool field2 = false;
    ASSERT_TRUE(sd.GetSMPTELineNumber(0, line, field2));
    EXPECT_EQ(line, 283u);
    EXPECT_TRUE(field2);
    ASSERT_TRUE(sd.GetSMPTELineNumber(1, line, field2));
    EXPECT_EQ(line, 21u);
    EXPECT_FALSE(field2);
    ASSERT_TRUE(sd.GetLineOffsetFromSMPTELine(283, row));
    EXPECT_EQ(row, 0u);
    ASSERT_TRUE(sd.GetLineOffsetFromSMPTELine(21, row));
    EXPECT_EQ(row, 1u);

    const KDR7FormatDescriptor hd(KDR7_STANDARD_1080, KDR7_FBF_10BIT_YCBCR);
    EXPECT_FALSE(hd.GetLineOffsetFromSMPTELine(570, row));  // between the fields
    EXPECT_EQ(row, 0xFFFFFFFFu);
    EXPECT_FALSE(hd.GetLineOffsetFromSMPTELine(20, row));   // above the picture
    EXPECT_FALSE(hd.GetLineOffsetFromSMPTELine(1124, row)); // past the last line
    std::ostringstream a, b, c;
    hd.PrintSMPTELineNumber(a, 0, false);
    EXPECT_EQ(a.str(), "F1 L21");
    hd.PrintSMPTELineNumber(b, 0, true);
    EXPECT_EQ(b.str(), "F1L0021");
    hd.PrintSMPTELineNumber(c, 1, false);
    EXPECT_EQ(c.str(), "F2 L584");
    std::ostringstream p;
    KDR7FormatDescriptor(KDR7_STANDARD_720, KDR7_FBF_10BIT_YCBCR).PrintSMPTELineNumber(p, 10, false);
    EXPECT_EQ(p.str(), "L36");
}

TEST(FormatDescriptor, SmpteLineNumberRecord) {
    const KDR7SmpteLineNumber hd(KDR7_STANDARD_1080);
    EXPECT_EQ(hd.GetFirstActiveLine(KDR7_FIELD0), 21u);
    EXPECT_EQ(hd.GetFirstActiveLine(KDR7_FIELD1), 584u);
    EXPECT_EQ(hd.GetFirstActiveLine(KDR7_FIELD_INVALID), 0u);
    EXPECT_EQ(hd.GetLastLine(KDR7_FIELD0), 560u);
    EXPECT_EQ(hd.GetLastLine(KDR7_FIELD1), 1123u);
    EXPECT_TRUE(hd.IsField1Top());
    const KDR7SmpteLineNumber sd(KDR7_STANDARD_525);
    EXPECT_FALSE(sd.IsField1Top());
    EXPECT_EQ(sd.GetFirstActiveLine(KDR7_FIELD0), 283u);
    EXPECT_EQ(sd.GetFirstActiveLine(KDR7_FIELD1), 21u);
    EXPECT_EQ(sd.GetLastLine(KDR7_FIELD0), 525u);
    EXPECT_EQ(sd.GetLastLine(KDR7_FIELD1), 263u);
    EXPECT_FALSE(KDR7SmpteLineNumber(KDR7_STANDARD_4096i).IsValid());
    EXPECT_FALSE(KDR7SmpteLineNumber(KDR7_STANDARD_INVALID).IsValid());
}

TEST(FormatDescriptor, WriteSizesAndComparisons) {
    const KDR7FormatDescriptor fd(KDR7_STANDARD_525, KDR7_FBF_8BIT_YCBCR);  // 486 x 1440 = 699840 bytes
    EXPECT_EQ(fd.GetVideoWriteSize(0), 700416u);       // 4096 blocks
    EXPECT_EQ(fd.GetVideoWriteSize(4096), 700416u);
    EXPECT_EQ(fd.GetVideoWriteSize(0x18000), 720896u);  // 65536 blocks
    EXPECT_EQ(fd.GetVideoWriteSize(0x2000), 704512u);   // 8192 blocks
    EXPECT_EQ(KDR7FormatDescriptor().GetVideoWriteSize(0), 0u);

    const KDR7FormatDescriptor a(KDR7_STANDARD_1080, KDR7_FBF_10BIT_YCBCR);
    const KDR7FormatDescriptor b(KDR7_STANDARD_1080p, KDR7_FBF_10BIT_YCBCR_DPX);
    EXPECT_TRUE(a == b);  // same raster, row size and planes
    EXPECT_TRUE(a != KDR7FormatDescriptor(KDR7_STANDARD_1080, KDR7_FBF_10BIT_YCBCR, KDR7_VANCMODE_TALL));
    EXPECT_TRUE(KDR7FormatDescriptor(KDR7_STANDARD_2Kx1080i, KDR7_FBF_8BIT_YCBCR).Is2KFormat());
    EXPECT_TRUE(KDR7FormatDescriptor(KDR7_FORMAT_1080p_2K_2500, KDR7_FBF_8BIT_YCBCR).Is2KFormat());
    EXPECT_FALSE(KDR7FormatDescriptor(KDR7_FORMAT_1080p_2500, KDR7_FBF_8BIT_YCBCR).Is2KFormat());
}

TEST(FormatDescriptor, SegmentedTransferOfTheActivePicture) {
    const KDR7FormatDescriptor fd(KDR7_STANDARD_1080, KDR7_FBF_10BIT_YCBCR, KDR7_VANCMODE_TALL);
    KDR7SegmentedXferInfo info;
    ASSERT_TRUE(fd.GetSegmentedXferInfo(info, true));
    EXPECT_EQ(info.getSegmentCount(), 1080u);
    EXPECT_EQ(info.getSegmentLength(), 5120u);
    EXPECT_EQ(info.getSourceOffset(), 5120u * 32);
    EXPECT_EQ(info.getSourcePitch(), 5120u);
    EXPECT_EQ(info.getElementLength(), 1u);
    std::ostringstream os;
    os << info;
    EXPECT_EQ(os.str(),
              "1080 x 5120 U8 segs srcOff=0x00028000 srcSpan=0x00001400 dstSpan=0x00000000 totElm=5529600 "
              "totByt=0x00546000");
    KDR7SegmentedXferInfo dst;
    ASSERT_TRUE(fd.GetSegmentedXferInfo(dst, false));
    EXPECT_EQ(dst.getDestOffset(), 5120u * 32);
    EXPECT_EQ(dst.getSourceOffset(), 0u);
    EXPECT_FALSE(KDR7FormatDescriptor().GetSegmentedXferInfo(dst));
    EXPECT_FALSE(dst.isValid());
}

TEST(FormatDescriptor, TextForms) {
    std::ostringstream plain;
    KDR7FormatDescriptor(KDR7_STANDARD_1080, KDR7_FBF_10BIT_YCBCR).Print(plain);
    EXPECT_EQ(plain.str(), "1080 lines, 1920 px/line,5120 bytes/line, 1stAct=0");
    std::ostringstream planar;
    KDR7FormatDescriptor(KDR7_STANDARD_1080, KDR7_FBF_8BIT_YCBCR_420PL2).Print(planar);
    EXPECT_EQ(planar.str(), "1080 lines, 1920 px/line, PL0=1920 bytes/line PL1=1920 bytes/line, 1stAct=0");
    std::ostringstream detailed;
    detailed << std::hex;
    KDR7FormatDescriptor(KDR7_STANDARD_1080, KDR7_FBF_10BIT_YCBCR, KDR7_VANCMODE_TALLER).Print(detailed, true);
    EXPECT_EQ(detailed.str().rfind("1114 lines", 0), 0u) << detailed.str();
    EXPECT_NE(detailed.str().find(", bytes=0x00570800"), std::string::npos) << detailed.str();
    EXPECT_NE(detailed.str().find(" TallerVANC"), std::string::npos);
    EXPECT_NE(detailed.str().find(", KDR7_FBF_10BIT_YCBCR"), std::string::npos);
    detailed.str("");
    detailed << 255;
    EXPECT_EQ(detailed.str(), "255");  // the stream is decimal again

    std::ostringstream runs, empty, dup;
    KDR7PrintRasterLineOffsets({1, 2, 3, 7, 9, 10}, runs);
    EXPECT_EQ(runs.str(), "1-3,7,9-10");
    KDR7PrintRasterLineOffsets({}, empty);
    EXPECT_EQ(empty.str(), "");
    KDR7PrintRasterLineOffsets({5, 5, 6}, dup);
    EXPECT_EQ(dup.str(), "5-6");
    std::ostringstream dims;
    dims << KDR7FrameDimensions(1920, 1080);
    EXPECT_EQ(dims.str(), "1920Wx1080H");
}
