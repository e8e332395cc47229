// Diagnostic text forms of the NDI records and the source list merge.
#include "nditext.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(NdiText, RecordsAndEnumerations)
{
    NDIlib_tally_t tally;
    tally.on_program = true;
    EXPECT_EQ(zuk::toString(tally), "NDIlib_tally_t - on_program: 1, on_preview: 0");
    EXPECT_EQ(zuk::toString(NDIlib_recv_bandwidth_e(-10)), "NDIlib_recv_bandwidth_metadata_only = -10");
    EXPECT_EQ(zuk::toString(NDIlib_recv_bandwidth_e(5)), "unknown = 5");
    EXPECT_EQ(zuk::toString(NDIlib_recv_color_format_e(100)), "NDIlib_recv_color_format_fastest = 100");
    NDIlib_source_t empty;
    EXPECT_EQ(zuk::toString(empty), "name: , url: ");
    NDIlib_recv_create_v3_t create;
    create.source_to_connect_to.p_ndi_name = "HOST (A)";
    create.color_format = NDIlib_recv_color_format_UYVY_BGRA;
    const std::string text = zuk::toString(create);
    EXPECT_EQ(text.rfind("NDIlib_recv_create_v3_t - source_to_connect_to: name: HOST (A), url: , color_format: "
                         "NDIlib_recv_color_format_UYVY_BGRA = 1, bandwidth: NDIlib_recv_bandwidth_highest = 100, "
                         "allow_video_fields: 1, p_ndi_recv_name: ",
                         0),
              0u)
        << text;
    EXPECT_EQ(text.substr(text.size() - 17), "p_ndi_recv_name: ");
    NDIlib_metadata_frame_t meta;
    meta.length = 3;
    meta.timecode = 9;
    char data[] = "<a>";
    meta.p_data = data;
    EXPECT_EQ(zuk::toString(meta), "NDIlib_metadata_frame_t - length: 3, timecode: 9, data: <a>");
    NDIlib_video_frame_v2_t video;
    video.xres = 1920;
    video.picture_aspect_ratio = 1.7777778f;
    EXPECT_EQ(zuk::toString(video).rfind("NDIlib_video_frame_v2_t - xres: 1920, yres: 0, FourCC: 1498831189, "
                                         "frame_rate_N: 30000, frame_rate_D: 1001, picture_aspect_ratio: 1.77778",
                                         0),
              0u);
    std::ostringstream stream;
    stream << tally;
    EXPECT_EQ(stream.str(), zuk::toString(tally));
    QString debug;
    QDebug(&debug) << zuk::NdiSource("n", "u");
    EXPECT_EQ(debug, QString("name: n, url: u"));
}

TEST(NdiText, ColourSpaceNames)
{
    EXPECT_EQ(zuk::toColorSpaceString(NDIlib_FourCC_video_type_UYVY), "UYVY");
    EXPECT_EQ(zuk::toColorSpaceString(NDIlib_FourCC_video_type_PA16), "PA16");
    EXPECT_EQ(zuk::toColorSpaceString(NDIlib_FourCC_video_type_NV12), "NV12");
    EXPECT_EQ(zuk::toColorSpaceString(NDIlib_FourCC_video_type_e(ZUK_NDI_FOURCC('V', '2', '1', '0'))), "unknown");
}

TEST(NdiSource, SettersAndRuntimeRecords)
{
    NDIlib_source_t record;
    record.p_ndi_name = "HOST (A)";
    const zuk::NdiSource source(record);
    EXPECT_EQ(source.name(), "HOST (A)");
    EXPECT_EQ(source.url(), "");
    zuk::NdiSource copy = source;
    copy.setUrl("unix:1-1");
    EXPECT_EQ(copy.url(), "unix:1-1");
    EXPECT_EQ(copy.toString(), "name: HOST (A), url: unix:1-1");
}

} // namespace
