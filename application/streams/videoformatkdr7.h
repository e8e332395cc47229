// Mapping between the framework's video and pixel formats and the KDR7 SDK's
// video formats and frame-buffer formats.
#pragma once

#include "kdr7types.h"
#include "system/zukpixelformat.h"
#include "videoformat.h"

struct ZUKVideoFormatKdr7Entry {
    int32_t format;      // ZUK_VideoFormat
    int32_t kdr7Format;  // KDR7VideoFormat
};

struct ZUKPixelFormatKdr7Entry {
    int32_t format;      // ZUK_PixelFormat
    int32_t kdr7Format;  // KDR7FrameBufferFormat
};

extern const ZUKVideoFormatKdr7Entry ZUKVideoFormatKdr7Table[127];
extern const ZUKPixelFormatKdr7Entry ZUKPixelFormatKdr7Table[31];

class ZUKVideoFormatKdr7 : public ZUKVideoFormat {
public:
    ZUKVideoFormatKdr7() = default;
    explicit ZUKVideoFormatKdr7(ZUK_VideoFormat format) : ZUKVideoFormat(format) {}
    explicit ZUKVideoFormatKdr7(KDR7VideoFormat format) { SetKdr7(format); }

    // The first row with that KDR7 format; 0 when none.
    void SetKdr7(KDR7VideoFormat format);
    KDR7VideoFormat QueryKdr7() const { return QueryKdr7(mFormat); }
    // The KDR7 format of the first row of the value; KDR7_FORMAT_UNKNOWN when none.
    static KDR7VideoFormat QueryKdr7(ZUK_VideoFormat format);
};

class ZUKPixelFormatKdr7 : public ZUKPixelFormat {
public:
    ZUKPixelFormatKdr7() = default;
    explicit ZUKPixelFormatKdr7(ZUK_PixelFormat format) : ZUKPixelFormat(format) {}
    explicit ZUKPixelFormatKdr7(KDR7FrameBufferFormat format) { SetKdr7(format); }

    // The first row with that frame-buffer format; 0 when none.
    void SetKdr7(KDR7FrameBufferFormat format);
    KDR7FrameBufferFormat QueryKdr7() const { return QueryKdr7(Query()); }
    // KDR7_FBF_INVALID when the value has no row.
    static KDR7FrameBufferFormat QueryKdr7(ZUK_PixelFormat format);
};
