// Choice of the card video format for an NDI source (NDI to SDI): the KDR7
// format closest to the picture's raster, rate and scan, the framework format
// it maps to, the output format under the engine's rate type and the
// 1000/1001 conversion mode. `EngineFormatChoice` keeps the answer for the
// source's current picture description and computes it again only when that
// description changes, not for every picture.
#pragma once

#include <cstdint>

#include "kdr7types.h"
#include "ndi_lib.h"
#include "system/zukpixelformat.h"
#include "videoformat.h"

// Rate types of the NDI-to-SDI engine.
enum EngineRateType : int32_t { kRateNtscInteger = 0, kRateNtscFractional = 1, kRatePal = 2 };

namespace EngineFormat {

// Level-B formats the output never uses.
bool IsExcluded(KDR7VideoFormat format);
// Formats 1-30, 32-37 and 110-121.
bool IsHDAndSDGroup(KDR7VideoFormat format);

KDR7VideoFormat GetExactVideoFormat(KDR7FrameRate rate, unsigned short height, unsigned short width,
                                    bool interlaced, bool hdGroup);
KDR7VideoFormat GetClosestVideoFormat(KDR7FrameRate rate, unsigned short height, unsigned short width,
                                      bool interlaced, bool hdGroup);
// Card format of a picture: "UYVY", "UYVA" and "BGRA" only; fields count
// twice their height; the 4K engine type searches outside the HD/SD group.
KDR7VideoFormat Kdr7VideoFormatFromNdiFrame(const NDIlib_video_frame_v2_t& frame, int32_t engineType);

bool IsFractionalFormat(ZUK_VideoFormat format);
bool IsPALFormat(ZUK_VideoFormat format);
ZUK_VideoFormat ClosestNonFractional(ZUK_VideoFormat format);
ZUK_VideoFormat ClosestFractional(ZUK_VideoFormat format);
// Output format of a source format under a rate type; 0 when it cannot go out.
ZUK_VideoFormat SDIVideoFormat(ZUK_VideoFormat source, int32_t rateType);
// 0 none, 1 fractional to integer (every 1001st frame twice), 2 integer to
// fractional (every 1001st frame dropped).
int GetFracConvertMode(ZUK_VideoFormat source, int32_t rateType);
// The output format set up when the source has none under the rate type.
ZUK_VideoFormat DefaultOutputFormat(int32_t rateType);
// Card pixel format of a picture: 8-bit ARGB in the video-plus-key engine type
// and for "BGRA", 8-bit YCbCr for "UYVY", 10-bit YCbCr for "P216", else 0.
ZUK_PixelFormat SourcePixelFormat(NDIlib_FourCC_video_type_e code, int32_t engineType);

} // namespace EngineFormat

// The formats of one source, recomputed when its picture description
// (four-character code, raster, rate, scan) or the engine's type or rate type
// changes.
class EngineFormatChoice {
public:
    struct Result {
        KDR7VideoFormat card = KDR7_FORMAT_UNKNOWN;
        ZUK_VideoFormat source = ZUK_VideoFormat_Unknown;
        ZUK_VideoFormat output = ZUK_VideoFormat_Unknown;
        ZUK_PixelFormat pixel = ZUK_PixelFormat_Unknown;
        int fracMode = 0;
        // A picture of a playable pixel code whose raster no card format of
        // the channel's mode holds (a UHD picture on an HD channel): the
        // format it would have on a 4K channel, unknown when none.
        bool outsideMode = false;
        ZUK_VideoFormat outsideFormat = ZUK_VideoFormat_Unknown;
    };

    // Answers the formats of this picture; true when they were computed anew.
    bool update(const NDIlib_video_frame_v2_t& frame, int32_t engineType, int32_t rateType);
    const Result& result() const { return mResult; }
    // How many times the search ran (for tests and figures).
    int64_t computations() const { return mComputations; }
    void reset();

private:
    bool mValid = false;
    uint32_t mFourcc = 0;
    int mWidth = 0;
    int mHeight = 0;
    int mRateN = 0;
    int mRateD = 0;
    int mType = -1;
    int32_t mEngineType = -1;
    int32_t mRateType = -1;
    Result mResult;
    int64_t mComputations = 0;
};
