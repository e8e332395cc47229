/*
 * Declares text forms for NDI frames, settings, statistics and sources, for use in logs and
 * streams. An overloaded toString() gives the text of a value, and a macro declares a std::ostream
 * and a QDebug operator for the same types. Two of those types are enums, which would otherwise
 * stream as plain numbers.
 */
#pragma once

// Diagnostic text forms of the NDI records the service handles.

#include "ndi_lib.h"
#include "ndisource.h"

#include <QDebug>

#include <ostream>
#include <string>

namespace zuk {

// Adding a type here takes a matching line in the macro list below, or the type has a text but
// cannot be streamed.
std::string toString(const NdiSource& value);
std::string toString(const NDIlib_source_t& value);
std::string toString(const NDIlib_recv_color_format_e& value);
std::string toString(const NDIlib_recv_bandwidth_e& value);
std::string toString(const NDIlib_audio_frame_v2_t& value);
std::string toString(const NDIlib_metadata_frame_t& value);
std::string toString(const NDIlib_video_frame_v2_t& value);
std::string toString(const NDIlib_recv_create_v3_t& value);
std::string toString(const NDIlib_recv_performance_t& value);
std::string toString(const NDIlib_recv_queue_t& value);
std::string toString(const NDIlib_send_create_t& value);
std::string toString(const NDIlib_find_create_t& value);
std::string toString(const NDIlib_audio_frame_interleaved_16s_t& value);
std::string toString(const NDIlib_audio_frame_interleaved_32s_t& value);
std::string toString(const NDIlib_audio_frame_interleaved_32f_t& value);
std::string toString(const NDIlib_tally_t& value);

// Four-letter name of a video FourCC, "unknown" for codes outside the list.
std::string toColorSpaceString(const NDIlib_FourCC_video_type_e& fourcc);

} // namespace zuk

// Expands to two complete declarations, each with its own semicolon, so a use of the macro needs
// none after it.
#define ZUK_NDI_TEXT_OPERATORS(T)                                   \
    std::ostream& operator<<(std::ostream& stream, const T& value); \
    QDebug operator<<(QDebug debug, const T& value);

// Expanded outside namespace zuk, so the operators for the NDI library's global types are found by
// argument-dependent lookup from other namespaces.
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

#undef ZUK_NDI_TEXT_OPERATORS
