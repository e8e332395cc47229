/*
 * Turns NDI records, settings and NdiSource objects into readable text. The record overloads of
 * toString chain their members through the Fields builder, while the enumeration overloads look up
 * a name and append the number. The operators at the end send the same text to std::ostream and
 * QDebug, so a change to a toString overload shows in both outputs. Null strings and pointers are
 * handled by two small helpers before they reach a stream.
 */
#include "nditext.h"

#include <sstream>

namespace zuk {

namespace {

// Streaming a null char pointer is undefined behaviour, so null is replaced here. The output
// therefore does not distinguish null from an empty string.
const char* text(const char* p)
{
    return p ? p : "";
}

// Gives a pointer as a signed decimal number, null as 0. The conversion matters for uint8_t data:
// a stream would treat such a pointer as a C string and read the pixels as text.
long long address(const void* p)
{
    return static_cast<long long>(reinterpret_cast<intptr_t>(p));
}

// Collects "name: value" pairs for one record. add returns a reference so that calls chain on a
// temporary, and str hands out a copy that outlives it.
struct Fields
{
    // A null type name leaves out the heading, and the text then starts with the space before the
    // first field.
    explicit Fields(const char* typeName)
    {
        if (typeName)
            out << typeName << " -";
    }
    template <typename V>
    Fields& add(const char* name, const V& value)
    {
        // The first field follows the heading after a space, later ones after a comma. A tally
        // with only on_program set gives "NDIlib_tally_t - on_program: 1, on_preview: 0"; bools
        // appear as 1 and 0 because boolalpha is not set.
        out << (first ? " " : ", ") << name << ": " << value;
        first = false;
        return *this;
    }
    std::string str() const { return out.str(); }

    std::ostringstream out;
    bool first = true;
};

} // namespace

std::string toString(const NdiSource& value)
{
    return "name: " + value.name() + ", url: " + value.url();
}

// Goes through NdiSource so that null pointers are already empty strings when the text is joined.
std::string toString(const NDIlib_source_t& value)
{
    return toString(NdiSource(value));
}

// The literals repeat the enumerator values of the header and must be kept in step with them by
// hand.
std::string toString(const NDIlib_recv_color_format_e& value)
{
    const char* name = nullptr;
    switch (static_cast<long long>(value)) {
    case 0: name = "NDIlib_recv_color_format_BGRX_BGRA"; break;
    case 1: name = "NDIlib_recv_color_format_UYVY_BGRA"; break;
    case 2: name = "NDIlib_recv_color_format_RGBX_RGBA"; break;
    case 3: name = "NDIlib_recv_color_format_UYVY_RGBA"; break;
    case 100: name = "NDIlib_recv_color_format_fastest"; break;
    case 101: name = "NDIlib_recv_color_format_best"; break;
    case 2147483647: name = "NDIlib_recv_color_format_max"; break;
    default: name = "unknown"; break;
    }
    std::ostringstream out;
    // The number is printed even for a value without a name, so 7 gives "unknown = 7" and 100
    // gives "NDIlib_recv_color_format_fastest = 100".
    out << name << " = " << static_cast<int>(value);
    return out.str();
}

// Same scheme as for the colour format; the signed casts keep metadata only readable as -10.
std::string toString(const NDIlib_recv_bandwidth_e& value)
{
    const char* name = nullptr;
    switch (static_cast<long long>(value)) {
    case -10: name = "NDIlib_recv_bandwidth_metadata_only"; break;
    case 10: name = "NDIlib_recv_bandwidth_audio_only"; break;
    case 0: name = "NDIlib_recv_bandwidth_lowest"; break;
    case 100: name = "NDIlib_recv_bandwidth_highest"; break;
    case 2147483647: name = "NDIlib_recv_bandwidth_max"; break;
    default: name = "unknown"; break;
    }
    std::ostringstream out;
    out << name << " = " << static_cast<int>(value);
    return out.str();
}

// Prints the address of the samples only and does not read them, so the buffer may be null or
// already released. p_metadata is read and must still be valid.
std::string toString(const NDIlib_audio_frame_v2_t& v)
{
    return Fields("NDIlib_audio_frame_v2_t")
        .add("sample_rate", v.sample_rate)
        .add("no_channels", v.no_channels)
        .add("no_samples", v.no_samples)
        .add("timecode", v.timecode)
        .add("channel_stride_in_bytes", v.channel_stride_in_bytes)
        .add("p_metadata", text(v.p_metadata))
        .add("timestamp", v.timestamp)
        .add("p_data", address(v.p_data))
        .str();
}

// The content itself is printed up to its terminating null, so p_data must be terminated or null.
std::string toString(const NDIlib_metadata_frame_t& v)
{
    return Fields("NDIlib_metadata_frame_t")
        .add("length", v.length)
        .add("timecode", v.timecode)
        .add("data", text(v.p_data))
        .str();
}

// FourCC appears as a decimal number, UYVY for instance as 1498831189; toColorSpaceString gives
// the letters instead.
std::string toString(const NDIlib_video_frame_v2_t& v)
{
    return Fields("NDIlib_video_frame_v2_t")
        .add("xres", v.xres)
        .add("yres", v.yres)
        .add("FourCC", static_cast<long long>(v.FourCC))
        .add("frame_rate_N", v.frame_rate_N)
        .add("frame_rate_D", v.frame_rate_D)
        .add("picture_aspect_ratio", v.picture_aspect_ratio)
        .add("frame_format_type", static_cast<int>(v.frame_format_type))
        .add("timecode", v.timecode)
        .add("line_stride_in_bytes", v.line_stride_in_bytes)
        .add("timestamp", v.timestamp)
        .add("p_metadata", text(v.p_metadata))
        .add("p_data", address(v.p_data))
        .str();
}

// The nested texts are inserted without brackets, so the source's own "name: ..., url: ..." runs
// on in the same comma-separated list.
std::string toString(const NDIlib_recv_create_v3_t& v)
{
    return Fields("NDIlib_recv_create_v3_t")
        .add("source_to_connect_to", toString(v.source_to_connect_to))
        .add("color_format", toString(v.color_format))
        .add("bandwidth", toString(v.bandwidth))
        .add("allow_video_fields", v.allow_video_fields)
        .add("p_ndi_recv_name", text(v.p_ndi_recv_name))
        .str();
}

std::string toString(const NDIlib_recv_performance_t& v)
{
    return Fields("NDIlib_recv_performance_t")
        .add("audio_frames", v.audio_frames)
        .add("metadata_frames", v.metadata_frames)
        .add("video_frames", v.video_frames)
        .str();
}

// Uses the same labels as the performance text, so only the leading type name tells the two apart
// in a log.
std::string toString(const NDIlib_recv_queue_t& v)
{
    return Fields("NDIlib_recv_queue_t")
        .add("audio_frames", v.audio_frames)
        .add("metadata_frames", v.metadata_frames)
        .add("video_frames", v.video_frames)
        .str();
}

std::string toString(const NDIlib_send_create_t& v)
{
    return Fields("NDIlib_send_create_t")
        .add("p_ndi_name", text(v.p_ndi_name))
        .add("p_groups", text(v.p_groups))
        .add("clock_video", v.clock_video)
        .add("clock_audio", v.clock_audio)
        .str();
}

std::string toString(const NDIlib_find_create_t& v)
{
    return Fields("NDIlib_find_create_t")
        .add("show_local_sources", v.show_local_sources)
        .add("p_groups", text(v.p_groups))
        .add("p_extra_ips", text(v.p_extra_ips))
        .str();
}

// Works for a record that has a reference_level field, which is why the float variant below builds
// its text separately.
template <typename T>
static std::string interleavedText(const char* typeName, const T& v)
{
    return Fields(typeName)
        .add("sample_rate", v.sample_rate)
        .add("no_channels", v.no_channels)
        .add("no_samples", v.no_samples)
        .add("timecode", v.timecode)
        .add("reference_level", v.reference_level)
        .add("p_data", address(v.p_data))
        .str();
}

std::string toString(const NDIlib_audio_frame_interleaved_16s_t& v)
{
    return interleavedText("NDIlib_audio_frame_interleaved_16s_t", v);
}

std::string toString(const NDIlib_audio_frame_interleaved_32s_t& v)
{
    return interleavedText("NDIlib_audio_frame_interleaved_32s_t", v);
}

std::string toString(const NDIlib_audio_frame_interleaved_32f_t& v)
{
    return Fields("NDIlib_audio_frame_interleaved_32f_t")
        .add("sample_rate", v.sample_rate)
        .add("no_channels", v.no_channels)
        .add("no_samples", v.no_samples)
        .add("timecode", v.timecode)
        .add("p_data", address(v.p_data))
        .str();
}

std::string toString(const NDIlib_tally_t& v)
{
    return Fields("NDIlib_tally_t").add("on_program", v.on_program).add("on_preview", v.on_preview).str();
}

// Returns the four letters of a listed pixel format. Other values, including the max member, give
// "unknown", so arbitrary bytes do not end up as characters in the text.
std::string toColorSpaceString(const NDIlib_FourCC_video_type_e& fourcc)
{
    switch (static_cast<uint32_t>(fourcc)) {
    case NDIlib_FourCC_video_type_UYVY:
    case NDIlib_FourCC_video_type_UYVA:
    case NDIlib_FourCC_video_type_P216:
    case NDIlib_FourCC_video_type_PA16:
    case NDIlib_FourCC_video_type_YV12:
    case NDIlib_FourCC_video_type_I420:
    case NDIlib_FourCC_video_type_NV12:
    case NDIlib_FourCC_video_type_BGRA:
    case NDIlib_FourCC_video_type_BGRX:
    case NDIlib_FourCC_video_type_RGBA:
    case NDIlib_FourCC_video_type_RGBX: {
        // Takes one byte per step, lowest first. For 0x59565955 the shifts by 0, 8, 16 and 24 give
        // 0x55, 0x59, 0x56 and 0x59, which is "UYVY".
        const uint32_t code = static_cast<uint32_t>(fourcc);
        std::string name(4, ' ');
        for (int i = 0; i < 4; ++i)
            name[i] = static_cast<char>((code >> (8 * i)) & 0xff);
        return name;
    }
    default:
        return "unknown";
    }
}

} // namespace zuk

// Expanded outside the namespace because the NDI types are global, where argument-dependent lookup
// finds their operators. noquote keeps QDebug from wrapping the text in quotation marks. Copies of
// a QDebug share one stream, so both settings also affect what the same statement prints
// afterwards.
#define ZUK_NDI_TEXT_OPERATORS(T)                                     \
    std::ostream& operator<<(std::ostream& stream, const T& value)   \
    {                                                                 \
        return stream << zuk::toString(value);                        \
    }                                                                 \
    QDebug operator<<(QDebug debug, const T& value)                   \
    {                                                                 \
        debug.noquote().nospace() << QString::fromStdString(zuk::toString(value)); \
        return debug;                                                 \
    }

// A type listed here needs a toString overload in zuk. For the two enumerations the operators also
// replace the plain integer that a stream would otherwise print.
ZUK_NDI_TEXT_OPERATORS(zuk::NdiSource)
ZUK_NDI_TEXT_OPERATORS(NDIlib_source_t)
ZUK_NDI_TEXT_OPERATORS(NDIlib_recv_color_format_e)
ZUK_NDI_TEXT_OPERATORS(NDIlib_recv_bandwidth_e)
ZUK_NDI_TEXT_OPERATORS(NDIlib_audio_frame_v2_t)
ZUK_NDI_TEXT_OPERATORS(NDIlib_metadata_frame_t)
ZUK_NDI_TEXT_OPERATORS(NDIlib_video_frame_v2_t)
ZUK_NDI_TEXT_OPERATORS(NDIlib_recv_create_v3_t)
ZUK_NDI_TEXT_OPERATORS(NDIlib_recv_performance_t)
ZUK_NDI_TEXT_OPERATORS(NDIlib_recv_queue_t)
ZUK_NDI_TEXT_OPERATORS(NDIlib_send_create_t)
ZUK_NDI_TEXT_OPERATORS(NDIlib_find_create_t)
ZUK_NDI_TEXT_OPERATORS(NDIlib_audio_frame_interleaved_16s_t)
ZUK_NDI_TEXT_OPERATORS(NDIlib_audio_frame_interleaved_32s_t)
ZUK_NDI_TEXT_OPERATORS(NDIlib_audio_frame_interleaved_32f_t)
ZUK_NDI_TEXT_OPERATORS(NDIlib_tally_t)
