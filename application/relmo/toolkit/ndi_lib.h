// NDI runtime declarations used by the toolkit's NDI binding and by the
// stand-in runtime in simulator/ndi.
//
// This is the one header through which the service sees the NDI runtime's C
// interface: the frame and creation records, the enumerations and the function
// table `NDIlib_v4` that the runtime's entry point `NDIlib_v4_load` returns.
// The binding only ever uses the table by member name, so a build against a
// vendor SDK replaces this file's declarations with the SDK's own header
// (CMake option ZUK_NDI_SDK_DIR, which defines ZUK_NDI_USE_SDK_HEADER).
//
// The declarations below are the project's own. The member order of the table
// and the field order of the records are shared by the binding and the
// stand-in runtime only: they are not binary compatible with a vendor runtime,
// and a vendor runtime must always be used through the vendor's header.
//
// ZUK_NDI_SDK_MAJOR selects the build flavour: 5 (default) uses typed handles,
// 4 uses untyped handles. Both flavours share one table layout.
#pragma once

#ifndef ZUK_NDI_SDK_MAJOR
// Applies only when the build has not set the macro already, so a value given on the compiler
// command line wins. The handle block tests it with >= 5, so any larger number also selects typed
// handles.
#define ZUK_NDI_SDK_MAJOR 5
#endif

#if defined(ZUK_NDI_USE_SDK_HEADER)

#include <Processing.NDI.Lib.h>

#else

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
// In C++ this becomes a default member initialiser, so a freshly declared record starts with
// usable values. C has no such initialisers and the macro expands to nothing there, which leaves a
// C caller to set each field itself. It is undefined again at the end of the header.
#define ZUK_NDI_DEFAULT(v) = v
#else
#define ZUK_NDI_DEFAULT(v)
#endif

// Both sentinels are the same number, INT64_MAX, so the meaning depends on the field: this one
// belongs in timecode, the next one in timestamp. In C++ the records start with this timecode,
// while their timestamp starts at 0 and not at the undefined sentinel.
#define NDIlib_send_timecode_synthesize INT64_MAX
#define NDIlib_recv_timestamp_undefined INT64_MAX

// Result of recv_capture_v2: it tells the caller which of the passed records was filled and so
// which free function must follow. The 0x7fffffff member here and in the enumerations below makes
// the type at least 32 bits wide, which the record layouts checked further down rely on.
typedef enum NDIlib_frame_type_e {
    NDIlib_frame_type_none = 0,
    NDIlib_frame_type_video = 1,
    NDIlib_frame_type_audio = 2,
    NDIlib_frame_type_metadata = 3,
    NDIlib_frame_type_error = 4,
    NDIlib_frame_type_status_change = 100,
    NDIlib_frame_type_max = 0x7fffffff
} NDIlib_frame_type_e;

// Four-character codes, first letter in the lowest byte.
#define ZUK_NDI_FOURCC(a, b, c, d) \
    ((uint32_t)(uint8_t)(a) | ((uint32_t)(uint8_t)(b) << 8) | ((uint32_t)(uint8_t)(c) << 16) | ((uint32_t)(uint8_t)(d) << 24))

// Each value spells its own name in ASCII, lowest byte first. UYVY is 0x55 'U', 0x59 'Y', 0x56
// 'V', 0x59 'Y', which reads 0x59565955 as a number. toColorSpaceString turns the number back into
// letters on that basis, so a new code must keep the byte order.
typedef enum NDIlib_FourCC_video_type_e {
    NDIlib_FourCC_video_type_UYVY = 0x59565955,
    NDIlib_FourCC_video_type_UYVA = 0x41565955,
    NDIlib_FourCC_video_type_P216 = 0x36313250,
    NDIlib_FourCC_video_type_PA16 = 0x36314150,
    NDIlib_FourCC_video_type_YV12 = 0x32315659,
    NDIlib_FourCC_video_type_I420 = 0x30323449,
    NDIlib_FourCC_video_type_NV12 = 0x3231564E,
    NDIlib_FourCC_video_type_BGRA = 0x41524742,
    NDIlib_FourCC_video_type_BGRX = 0x58524742,
    NDIlib_FourCC_video_type_RGBA = 0x41424752,
    NDIlib_FourCC_video_type_RGBX = 0x58424752,
    NDIlib_FourCC_video_type_max = 0x7fffffff
} NDIlib_FourCC_video_type_e;

// Zero means interleaved, so a zero-filled record in C describes interleaved video, whereas the
// C++ default of the video record is progressive.
typedef enum NDIlib_frame_format_type_e {
    NDIlib_frame_format_type_interleaved = 0,
    NDIlib_frame_format_type_progressive = 1,
    NDIlib_frame_format_type_field_0 = 2,
    NDIlib_frame_format_type_field_1 = 3,
    NDIlib_frame_format_type_max = 0x7fffffff
} NDIlib_frame_format_type_e;

// The two parts of a name are the layouts delivered without and with an alpha channel. The
// toString overload for this type repeats these numbers as literals, so a changed or added value
// has to be carried over there.
typedef enum NDIlib_recv_color_format_e {
    NDIlib_recv_color_format_BGRX_BGRA = 0,
    NDIlib_recv_color_format_UYVY_BGRA = 1,
    NDIlib_recv_color_format_RGBX_RGBA = 2,
    NDIlib_recv_color_format_UYVY_RGBA = 3,
    NDIlib_recv_color_format_fastest = 100,
    NDIlib_recv_color_format_best = 101,
    NDIlib_recv_color_format_max = 0x7fffffff
} NDIlib_recv_color_format_e;

// The numbers do not rank the modes by data rate: audio only is 10 and lies above lowest, which is
// 0. Compare for equality, not with < or >. A zero-filled creation record in C asks for lowest,
// the C++ default for highest.
typedef enum NDIlib_recv_bandwidth_e {
    NDIlib_recv_bandwidth_metadata_only = -10,
    NDIlib_recv_bandwidth_audio_only = 10,
    NDIlib_recv_bandwidth_lowest = 0,
    NDIlib_recv_bandwidth_highest = 100,
    NDIlib_recv_bandwidth_max = 0x7fffffff
} NDIlib_recv_bandwidth_e;

// Opaque handles: typed in the SDK 5 flavour, untyped in the SDK 4 flavour.
#if ZUK_NDI_SDK_MAJOR >= 5
struct NDIlib_find_instance_type;
// These structs are declared but not defined here, so callers can only pass the pointers around.
// Because they are distinct types, handing a sender to a receiver function fails to compile.
struct NDIlib_recv_instance_type;
struct NDIlib_send_instance_type;
struct NDIlib_framesync_instance_type;
typedef struct NDIlib_find_instance_type* NDIlib_find_instance_t;
typedef struct NDIlib_recv_instance_type* NDIlib_recv_instance_t;
typedef struct NDIlib_send_instance_type* NDIlib_send_instance_t;
typedef struct NDIlib_framesync_instance_type* NDIlib_framesync_instance_t;
#else
// All four names are the same type in this flavour, so mixed-up handles compile without complaint,
// and functions overloaded on the handle type would clash. Code meant for both flavours cannot
// depend on the distinction.
typedef void* NDIlib_find_instance_t;
typedef void* NDIlib_recv_instance_t;
typedef void* NDIlib_send_instance_t;
typedef void* NDIlib_framesync_instance_t;
#endif

// Holds two borrowed C strings, either of which may be null. Code that keeps a source beyond the
// life of those strings has to copy them, as the NdiSource constructor does.
typedef struct NDIlib_source_t {
    const char* p_ndi_name ZUK_NDI_DEFAULT(NULL);
    const char* p_url_address ZUK_NDI_DEFAULT(NULL);
} NDIlib_source_t;

// Describes a picture but does not own it: copying the record copies the pointers only, so two
// copies share the same pixels and metadata text. A captured frame has to go back through the free
// function that matches its capture call.
typedef struct NDIlib_video_frame_v2_t {
    int xres ZUK_NDI_DEFAULT(0);
    int yres ZUK_NDI_DEFAULT(0);
    NDIlib_FourCC_video_type_e FourCC ZUK_NDI_DEFAULT(NDIlib_FourCC_video_type_UYVY);
    // The rate is a fraction, so that broadcast rates stay exact: the default 30000 / 1001 is
    // about 29.97 frames per second.
    int frame_rate_N ZUK_NDI_DEFAULT(30000);
    int frame_rate_D ZUK_NDI_DEFAULT(1001);
    float picture_aspect_ratio ZUK_NDI_DEFAULT(0.0f);
    NDIlib_frame_format_type_e frame_format_type ZUK_NDI_DEFAULT(NDIlib_frame_format_type_progressive);
    int64_t timecode ZUK_NDI_DEFAULT(NDIlib_send_timecode_synthesize);
    // Distance in bytes from one row to the next. UYVY takes two bytes per pixel, so a tightly
    // packed row of 1920 pixels has a stride of 3840.
    int line_stride_in_bytes ZUK_NDI_DEFAULT(0);
    int64_t timestamp ZUK_NDI_DEFAULT(0);
    const char* p_metadata ZUK_NDI_DEFAULT(NULL);
    uint8_t* p_data ZUK_NDI_DEFAULT(NULL);
} NDIlib_video_frame_v2_t;

// Planar 32-bit float audio: channel c starts at p_data + c * channel_stride_in_bytes.
typedef struct NDIlib_audio_frame_v2_t {
    int sample_rate ZUK_NDI_DEFAULT(48000);
    int no_channels ZUK_NDI_DEFAULT(2);
    int no_samples ZUK_NDI_DEFAULT(0);
    int64_t timecode ZUK_NDI_DEFAULT(NDIlib_send_timecode_synthesize);
    // Counted in bytes although p_data is a float pointer, so the offset must be applied to a byte
    // pointer. With 1600 samples per channel packed tightly the stride is 1600 * 4 = 6400.
    int channel_stride_in_bytes ZUK_NDI_DEFAULT(0);
    const char* p_metadata ZUK_NDI_DEFAULT(NULL);
    int64_t timestamp ZUK_NDI_DEFAULT(0);
    float* p_data ZUK_NDI_DEFAULT(NULL);
} NDIlib_audio_frame_v2_t;

// Samples of all channels alternate in one block, so no stride is needed: sample s of channel c is
// at index s * no_channels + c. With two channels, sample 3 of channel 1 is element 7.
typedef struct NDIlib_audio_frame_interleaved_16s_t {
    int sample_rate ZUK_NDI_DEFAULT(48000);
    int no_channels ZUK_NDI_DEFAULT(2);
    int no_samples ZUK_NDI_DEFAULT(0);
    int64_t timecode ZUK_NDI_DEFAULT(NDIlib_send_timecode_synthesize);
    int reference_level ZUK_NDI_DEFAULT(0); // dB
    int16_t* p_data ZUK_NDI_DEFAULT(NULL);
} NDIlib_audio_frame_interleaved_16s_t;

// Same fields as the 16-bit record with wider samples; the text code formats both through one
// template that relies on the equal field names.
typedef struct NDIlib_audio_frame_interleaved_32s_t {
    int sample_rate ZUK_NDI_DEFAULT(48000);
    int no_channels ZUK_NDI_DEFAULT(2);
    int no_samples ZUK_NDI_DEFAULT(0);
    int64_t timecode ZUK_NDI_DEFAULT(NDIlib_send_timecode_synthesize);
    int reference_level ZUK_NDI_DEFAULT(0); // dB
    int32_t* p_data ZUK_NDI_DEFAULT(NULL);
} NDIlib_audio_frame_interleaved_32s_t;

// Unlike the two integer records this one has no reference_level, so code shared between the
// interleaved types cannot assume that field.
typedef struct NDIlib_audio_frame_interleaved_32f_t {
    int sample_rate ZUK_NDI_DEFAULT(48000);
    int no_channels ZUK_NDI_DEFAULT(2);
    int no_samples ZUK_NDI_DEFAULT(0);
    int64_t timecode ZUK_NDI_DEFAULT(NDIlib_send_timecode_synthesize);
    float* p_data ZUK_NDI_DEFAULT(NULL);
} NDIlib_audio_frame_interleaved_32f_t;

// The text form of this record reads p_data up to its terminating null and does not use length as
// a limit.
typedef struct NDIlib_metadata_frame_t {
    int length ZUK_NDI_DEFAULT(0);
    int64_t timecode ZUK_NDI_DEFAULT(NDIlib_send_timecode_synthesize);
    char* p_data ZUK_NDI_DEFAULT(NULL);
} NDIlib_metadata_frame_t;

// The C++ default includes local sources; a zero-filled record in C excludes them.
typedef struct NDIlib_find_create_t {
    bool show_local_sources ZUK_NDI_DEFAULT(true);
    const char* p_groups ZUK_NDI_DEFAULT(NULL);
    const char* p_extra_ips ZUK_NDI_DEFAULT(NULL);
} NDIlib_find_create_t;

// The source is embedded by value, but its two pointers still refer to the caller's strings. Those
// and the receiver name must stay alive at least until recv_create_v3 returns.
typedef struct NDIlib_recv_create_v3_t {
    NDIlib_source_t source_to_connect_to;
    NDIlib_recv_color_format_e color_format ZUK_NDI_DEFAULT(NDIlib_recv_color_format_UYVY_BGRA);
    NDIlib_recv_bandwidth_e bandwidth ZUK_NDI_DEFAULT(NDIlib_recv_bandwidth_highest);
    bool allow_video_fields ZUK_NDI_DEFAULT(true);
    const char* p_ndi_recv_name ZUK_NDI_DEFAULT(NULL);
} NDIlib_recv_create_v3_t;

// Both clock flags start as true in C++ and are false in a zero-filled C record, so C callers
// should set them explicitly.
typedef struct NDIlib_send_create_t {
    const char* p_ndi_name ZUK_NDI_DEFAULT(NULL);
    const char* p_groups ZUK_NDI_DEFAULT(NULL);
    bool clock_video ZUK_NDI_DEFAULT(true);
    bool clock_audio ZUK_NDI_DEFAULT(true);
} NDIlib_send_create_t;

// The flags are independent: both may be true at once.
typedef struct NDIlib_tally_t {
    bool on_program ZUK_NDI_DEFAULT(false);
    bool on_preview ZUK_NDI_DEFAULT(false);
} NDIlib_tally_t;

// Used twice per query, once for the totals and once for the dropped frames.
typedef struct NDIlib_recv_performance_t {
    int64_t audio_frames ZUK_NDI_DEFAULT(0);
    int64_t metadata_frames ZUK_NDI_DEFAULT(0);
    int64_t video_frames ZUK_NDI_DEFAULT(0);
} NDIlib_recv_performance_t;

// Same field names as the performance record but int instead of int64_t, so one cannot be cast to
// the other.
typedef struct NDIlib_recv_queue_t {
    int audio_frames ZUK_NDI_DEFAULT(0);
    int metadata_frames ZUK_NDI_DEFAULT(0);
    int video_frames ZUK_NDI_DEFAULT(0);
} NDIlib_recv_queue_t;

// The runtime's function table. Every member is filled by the runtime.
typedef struct NDIlib_v4 {
    // Has to succeed before the rest of the table is used; false means that the runtime cannot run
    // on this machine.
    bool (*initialize)(void);
    void (*destroy)(void);
    const char* (*version)(void);

    NDIlib_find_instance_t (*find_create_v2)(const NDIlib_find_create_t* p_create_settings);
    void (*find_destroy)(NDIlib_find_instance_t p_instance);
    // Returns an array owned by the finder and writes its length to p_no_sources. Copy the entries
    // that are to be kept, since a later call or find_destroy may invalidate them.
    const NDIlib_source_t* (*find_get_current_sources)(NDIlib_find_instance_t p_instance, uint32_t* p_no_sources);

    NDIlib_recv_instance_t (*recv_create_v3)(const NDIlib_recv_create_v3_t* p_create_settings);
    void (*recv_destroy)(NDIlib_recv_instance_t p_instance);
    // Fills at most one of the three records per call and names it in the result. Waits up to
    // timeout_in_ms for something to arrive.
    NDIlib_frame_type_e (*recv_capture_v2)(NDIlib_recv_instance_t p_instance, NDIlib_video_frame_v2_t* p_video_data,
                                           NDIlib_audio_frame_v2_t* p_audio_data, NDIlib_metadata_frame_t* p_metadata,
                                           uint32_t timeout_in_ms);
    // The free functions need the same receiver that delivered the frame.
    void (*recv_free_video_v2)(NDIlib_recv_instance_t p_instance, const NDIlib_video_frame_v2_t* p_video_data);
    void (*recv_free_audio_v2)(NDIlib_recv_instance_t p_instance, const NDIlib_audio_frame_v2_t* p_audio_data);
    void (*recv_free_metadata)(NDIlib_recv_instance_t p_instance, const NDIlib_metadata_frame_t* p_metadata);
    bool (*recv_set_tally)(NDIlib_recv_instance_t p_instance, const NDIlib_tally_t* p_tally);
    int (*recv_get_no_connections)(NDIlib_recv_instance_t p_instance);
    void (*recv_get_performance)(NDIlib_recv_instance_t p_instance, NDIlib_recv_performance_t* p_total,
                                 NDIlib_recv_performance_t* p_dropped);
    void (*recv_get_queue)(NDIlib_recv_instance_t p_instance, NDIlib_recv_queue_t* p_total);

    // The frame synchroniser draws on the receiver, so destroy it before the receiver.
    NDIlib_framesync_instance_t (*framesync_create)(NDIlib_recv_instance_t p_receiver);
    void (*framesync_destroy)(NDIlib_framesync_instance_t p_instance);
    // The caller chooses rate, channel count and sample count here, and the result carries no
    // frame type, unlike recv_capture_v2.
    void (*framesync_capture_audio)(NDIlib_framesync_instance_t p_instance, NDIlib_audio_frame_v2_t* p_audio_data,
                                    int sample_rate, int no_channels, int no_samples);
    void (*framesync_free_audio)(NDIlib_framesync_instance_t p_instance, NDIlib_audio_frame_v2_t* p_audio_data);
    void (*framesync_capture_video)(NDIlib_framesync_instance_t p_instance, NDIlib_video_frame_v2_t* p_video_data,
                                    NDIlib_frame_format_type_e field_type);
    void (*framesync_free_video)(NDIlib_framesync_instance_t p_instance, NDIlib_video_frame_v2_t* p_video_data);

    NDIlib_send_instance_t (*send_create)(const NDIlib_send_create_t* p_create_settings);
    void (*send_destroy)(NDIlib_send_instance_t p_instance);
    void (*send_send_video_v2)(NDIlib_send_instance_t p_instance, const NDIlib_video_frame_v2_t* p_video_data);
    // Returns before the picture has been consumed, so the pixel buffer must stay valid and
    // unchanged until a later send call on this sender or its destruction.
    void (*send_send_video_async_v2)(NDIlib_send_instance_t p_instance, const NDIlib_video_frame_v2_t* p_video_data);
    void (*util_send_send_audio_interleaved_16s)(NDIlib_send_instance_t p_instance,
                                                 const NDIlib_audio_frame_interleaved_16s_t* p_audio_data);
    void (*util_send_send_audio_interleaved_32s)(NDIlib_send_instance_t p_instance,
                                                 const NDIlib_audio_frame_interleaved_32s_t* p_audio_data);
    void (*util_send_send_audio_interleaved_32f)(NDIlib_send_instance_t p_instance,
                                                 const NDIlib_audio_frame_interleaved_32f_t* p_audio_data);
    int (*send_get_no_connections)(NDIlib_send_instance_t p_instance, uint32_t timeout_in_ms);
    bool (*send_get_tally)(NDIlib_send_instance_t p_instance, NDIlib_tally_t* p_tally, uint32_t timeout_in_ms);

    // The caller provides the destination buffer. Two channels of 1600 samples need 3200 values,
    // which is 12800 bytes.
    void (*util_audio_to_interleaved_32s_v2)(const NDIlib_audio_frame_v2_t* p_src,
                                             NDIlib_audio_frame_interleaved_32s_t* p_dst);
    void (*util_audio_to_interleaved_32f_v2)(const NDIlib_audio_frame_v2_t* p_src,
                                             NDIlib_audio_frame_interleaved_32f_t* p_dst);
    void (*util_audio_from_interleaved_32f_v2)(const NDIlib_audio_frame_interleaved_32f_t* p_src,
                                               NDIlib_audio_frame_v2_t* p_dst);
    // P216 is 16-bit 4:2:2 with a luma plane followed by an equally large chroma plane: 1920 x
    // 1080 needs 3840 * 1080 * 2 = 8294400 bytes.
    void (*util_V210_to_P216)(const NDIlib_video_frame_v2_t* p_src_v210, NDIlib_video_frame_v2_t* p_dst_p216);
} NDIlib_v4;

// Number of members of NDIlib_v4; every one is a function pointer.
#define ZUK_NDI_TABLE_MEMBERS 35

#ifdef __cplusplus
#include <cstddef>
// Adding or removing a member breaks the build until ZUK_NDI_TABLE_MEMBERS is adjusted. With
// 8-byte pointers the table takes 35 * 8 = 280 bytes.
static_assert(sizeof(NDIlib_v4) == ZUK_NDI_TABLE_MEMBERS * sizeof(void*), "NDIlib_v4 holds function pointers only");
// The numbers assume 8-byte pointers. Seven 4-byte fields end at 28, four bytes of padding bring
// timecode to 32, and p_data at 64 closes the record at 72.
static_assert(sizeof(NDIlib_video_frame_v2_t) == 72, "video frame layout");
static_assert(offsetof(NDIlib_video_frame_v2_t, timecode) == 32, "video frame layout");
static_assert(offsetof(NDIlib_video_frame_v2_t, line_stride_in_bytes) == 40, "video frame layout");
static_assert(offsetof(NDIlib_video_frame_v2_t, p_data) == 64, "video frame layout");
// Three ints end at 12 and are padded to 16 for timecode; the pointer at 48 ends the record at 56.
static_assert(sizeof(NDIlib_audio_frame_v2_t) == 56, "audio frame layout");
static_assert(offsetof(NDIlib_audio_frame_v2_t, p_data) == 48, "audio frame layout");
static_assert(sizeof(NDIlib_audio_frame_interleaved_32s_t) == 40, "interleaved audio layout");
static_assert(offsetof(NDIlib_audio_frame_interleaved_32s_t, reference_level) == 24, "interleaved audio layout");
// 16 bytes of source, two 4-byte enumerations, one bool padded to 8 and a pointer add up to 40.
static_assert(sizeof(NDIlib_recv_create_v3_t) == 40, "receiver creation layout");
static_assert(sizeof(NDIlib_tally_t) == 2, "tally layout");
#endif

// The runtime's single exported entry point.
#ifdef __cplusplus
extern "C" {
#endif
// Type for the entry point's address when it is looked up by name at run time. C linkage keeps the
// exported name unmangled, so that such a lookup can find it.
typedef const NDIlib_v4* (*NDIlib_v4_load_fn)(void);
const NDIlib_v4* NDIlib_v4_load(void);
#ifdef __cplusplus
}
#endif

#undef ZUK_NDI_DEFAULT

#endif // ZUK_NDI_USE_SDK_HEADER
