/*
 * Gives access to FFmpeg through function pointers looked up by name, so the program needs
 * FFmpeg's headers to build but not its libraries to link. The constructor builds one directory
 * list, then for each of four loaders registers the candidate paths and function names and opens
 * the library. After that each call goes from a member function to a pointer lookup in the
 * matching loader and on to the FFmpeg function with the same arguments. When the lookup gives
 * null, the member returns a fixed fallback or does nothing, so callers test results rather than
 * catch errors. The loaders are the only state, and pointers into the libraries must not outlive
 * them.
 */
#include "ffmpeg.h"

#include <cstdio>

extern "C" {
#include <libavcodec/version.h>
#include <libavutil/version.h>
#include <libswresample/version.h>
#include <libswscale/version.h>
}

namespace zuk {

namespace {

// Calls the named function of `lib` with the arguments unchanged, or returns `missing`.
template <class R, class... A>
R forward(Dynlib& lib, const char* name, R missing, A... args) {
  // The lookup runs before the cast, and a null result leaves through `missing`, so a null
  // function pointer is never called.
  void* p = lib.getFuncPtr(name);
  if (!p) return missing;
  // The function's type is rebuilt from R and the deduced argument types, and no compiler check
  // compares it with the real prototype. Each forwarder must therefore declare its parameters
  // exactly as FFmpeg does: an int passed where the library expects int64_t would still compile,
  // but the call would be undefined. Arguments are taken by value, so array parameters arrive as
  // plain pointers. R is deduced from `missing` unless it is written out, so a fallback of -1
  // means a function returning int.
  return reinterpret_cast<R (*)(A...)>(p)(args...);
}

// Counterpart of forward() for functions without a result. The caller gets no sign that the
// function was missing, so output parameters and pointers simply keep the values they had before
// the call.
template <class... A>
void forwardVoid(Dynlib& lib, const char* name, A... args) {
  void* p = lib.getFuncPtr(name);
  if (p) reinterpret_cast<void (*)(A...)>(p)(args...);
}

// Names handed to the libavcodec loader before it opens the library. They must match the C symbols
// letter for letter, and the forwarders below look functions up with the same strings, so a new
// forwarder needs its name both here and in its own body.
const char* const kAvcodecFunctions[] = {
    "avcodec_version",       "avcodec_configuration",  "avcodec_license",
    "av_init_packet",        "av_packet_unref",        "avcodec_alloc_context3",
    "avcodec_close",         "avcodec_decode_audio4",  "avcodec_decode_video2",
    "avcodec_decode_subtitle2", "avsubtitle_free",     "avcodec_find_decoder",
    "avcodec_find_encoder",  "avcodec_free_context",   "avcodec_open2",
    "avcodec_parameters_from_context", "avcodec_parameters_to_context"};

// Every libavutil forwarder's function except av_log, av_make_error_string and av_ts_make_time_string
// (which use av_vlog, av_strerror and nothing).
const char* const kAvutilFunctions[] = {
    "avutil_version",        "av_version_info",        "avutil_configuration",   "avutil_license",
    "av_dict_count",         "av_dict_get",            "av_dict_set",            "av_frame_alloc",
    "av_frame_free",         "av_frame_unref",         "av_get_bytes_per_sample",
    "av_get_channel_layout_nb_channels",               "av_get_media_type_string",
    "av_get_pix_fmt_name",   "av_get_sample_fmt_name", "av_image_get_buffer_size", "av_image_alloc",
    "av_image_fill_arrays",  "av_image_copy_to_buffer", "av_log_get_level",       "av_log_set_callback",
    "av_log_set_level",      "av_vlog",                "av_strerror",            "av_samples_alloc",
    "av_free",               "av_freep",               "av_opt_get",             "av_opt_get_int",
    "av_opt_get_double",     "av_opt_get_q",           "av_opt_get_image_size",  "av_opt_get_pixel_fmt",
    "av_opt_get_sample_fmt", "av_opt_get_video_rate",  "av_opt_get_channel_layout", "av_opt_get_dict_val",
    "av_opt_set",            "av_opt_set_int",         "av_opt_set_double",      "av_opt_set_q",
    "av_opt_set_bin",        "av_opt_set_image_size",  "av_opt_set_pixel_fmt",   "av_opt_set_sample_fmt",
    "av_opt_set_video_rate", "av_opt_set_channel_layout", "av_opt_set_dict_val"};

// One entry for each libswscale forwarder, including the three that only report version,
// configuration and license.
const char* const kSwscaleFunctions[] = {
    "swscale_version",  "swscale_configuration", "swscale_license",
    "sws_isSupportedInput", "sws_isSupportedOutput", "sws_isSupportedEndiannessConversion",
    "sws_freeContext",  "sws_getContext",        "sws_getCachedContext", "sws_scale"};

// One entry for each libswresample forwarder. The library's own information functions start with
// swresample_, while those working on a context start with swr_.
const char* const kSwresampleFunctions[] = {
    "swr_alloc",        "swr_alloc_set_opts", "swr_close", "swr_convert",
    "swr_free",         "swr_get_delay",      "swr_init",  "swr_is_initialized",
    "swresample_configuration", "swresample_license", "swresample_version"};

// Joins a prefix ending in ".so." with the major version, for example "libavcodec.so." and 59 to
// "libavcodec.so.59". The longest prefix used here has 17 characters, so the result fits the
// 64-byte buffer with room to spare.
std::string soName(const char* prefix, int major) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s%d", prefix, major);
  // The return type is std::string, so the characters are copied out before the local buffer
  // disappears.
  return buf;
}

// N is deduced from the array passed in, so the loop over the names follows the table's length
// without a separate count that could get out of step.
template <size_t N>
void loadLibrary(Dynlib& lib, const std::vector<std::string>& dirs, const std::string& file,
                 const char* const (&functions)[N]) {
  // Directory and file name are joined without a separator, so each directory must already end in
  // a slash: "/usr/lib/" and "libavutil.so.57" give "/usr/lib/libavutil.so.57".
  for (const std::string& d : dirs) lib.addLibPath(d + file);
  for (const char* f : functions) lib.addFunc(f);
  // Opening comes last because the paths and names have to be registered first. No result is
  // checked here; a library that could not be opened shows up later through libsLoaded() and
  // through the fallbacks.
  lib.open();
}

}  // namespace

// The major versions are those of the headers this build was compiled with:
// structure layouts and enumeration values change between majors, so a
// library of another major would be handed data it reads differently.
std::string FFMPEG::avcodecFile() { return soName("libavcodec.so.", LIBAVCODEC_VERSION_MAJOR); }
// Only the major number enters the name, so a minor or micro update of the installed library is
// still found without rebuilding.
std::string FFMPEG::avutilFile() { return soName("libavutil.so.", LIBAVUTIL_VERSION_MAJOR); }
std::string FFMPEG::swscaleFile() { return soName("libswscale.so.", LIBSWSCALE_VERSION_MAJOR); }
std::string FFMPEG::swresampleFile() { return soName("libswresample.so.", LIBSWRESAMPLE_VERSION_MAJOR); }

// Each entry ends in a slash because loadLibrary() appends the file name directly. The order
// matters, since the constructor adds the entries to the search list as they stand.
std::vector<std::string> FFMPEG::systemLibraryDirectories() {
  return {"/usr/lib/x86_64-linux-gnu/", "/usr/local/lib/", "/usr/lib/"};
}

// Builds a single list used for all four libraries: the two fixed directories, then the caller's
// in the given order, then the system ones if wanted. "$HOME" is passed on as text and is not
// expanded here. Each library goes through the list on its own, so the four need not come from the
// same directory. A missing library is not reported from here, so callers should ask libsLoaded()
// before relying on results.
FFMPEG::FFMPEG(const std::vector<std::string>& extraDirectories, bool systemDirectories) {
  // The working directory is not searched: a library planted in whatever
  // directory the service was started from would run inside it.
  std::vector<std::string> dirs = {"$HOME/lib/", "/opt/zuk/lib/"};
  // Each entry is copied because it may be changed: "/srv/av" becomes "/srv/av/", while "/srv/av/"
  // stays as it is. The empty() test comes first because back() on an empty string is undefined,
  // and because adding a slash to an empty entry would turn it into the root directory.
  for (std::string d : extraDirectories) {
    if (!d.empty() && d.back() != '/') d += '/';
    dirs.push_back(d);
  }
  if (systemDirectories)
    for (const std::string& d : systemLibraryDirectories()) dirs.push_back(d);
  loadLibrary(avcodec_, dirs, avcodecFile(), kAvcodecFunctions);
  loadLibrary(avutil_, dirs, avutilFile(), kAvutilFunctions);
  loadLibrary(swscale_, dirs, swscaleFile(), kSwscaleFunctions);
  loadLibrary(swresample_, dirs, swresampleFile(), kSwresampleFunctions);
}

// Closes the libraries in the reverse of the order in which the constructor opened them. Contexts,
// frames and other FFmpeg objects have to be freed before this point, since their free functions
// live in these libraries. Strings such as the license text and codec descriptors also point into
// library memory and must not be used afterwards.
FFMPEG::~FFMPEG() {
  swresample_.close();
  swscale_.close();
  avutil_.close();
  avcodec_.close();
}

// One absent library makes the answer false, yet the forwarders do not consult this method, so
// those of the libraries that did load keep working.
bool FFMPEG::libsLoaded() const {
  return avcodec_.libLoaded() && avutil_.libLoaded() && swscale_.libLoaded() && swresample_.libLoaded();
}

// FFmpeg packs a version as major, minor and micro in successive bytes. For example 3876196 is
// 0x3B2564, which splits into 0x3B, 0x25 and 0x64, that is 59.37.100. The fallback 0 of the
// version forwarders comes out as 0.0.0, which callers can take as "not loaded".
void FFMPEG::unpackVersion(const unsigned int& version, unsigned char& major, unsigned char& minor,
                           unsigned char& micro) {
  major = static_cast<unsigned char>((version >> 16) & 0xFF);
  minor = static_cast<unsigned char>((version >> 8) & 0xFF);
  micro = static_cast<unsigned char>(version & 0xFF);
}

// ---- libavcodec ----
unsigned FFMPEG::avcodec_version() { return forward<unsigned>(avcodec_, "avcodec_version", 0u); }
// The return type is written out here and in the other pointer forwarders because nullptr alone
// would make R deduce as std::nullptr_t. Callers must check for null before printing the text.
const char* FFMPEG::avcodec_configuration() {
  return forward<const char*>(avcodec_, "avcodec_configuration", nullptr);
}
const char* FFMPEG::avcodec_license() { return forward<const char*>(avcodec_, "avcodec_license", nullptr); }
void FFMPEG::av_init_packet(AVPacket* pkt) { forwardVoid(avcodec_, "av_init_packet", pkt); }
void FFMPEG::av_packet_unref(AVPacket* pkt) { forwardVoid(avcodec_, "av_packet_unref", pkt); }
// Null means either that the function is missing or that the allocation failed. A context obtained
// here belongs to the caller and goes back through avcodec_free_context().
AVCodecContext* FFMPEG::avcodec_alloc_context3(const AVCodec* codec) {
  return forward<AVCodecContext*>(avcodec_, "avcodec_alloc_context3", nullptr, codec);
}
// The fallback -1 is negative like FFmpeg's own error codes, so the usual "< 0" test covers a
// missing function too. On Linux it equals AVERROR(EPERM), so its error text speaks of a
// permission problem rather than of a missing library.
int FFMPEG::avcodec_close(AVCodecContext* avctx) { return forward(avcodec_, "avcodec_close", -1, avctx); }
int FFMPEG::avcodec_decode_audio4(AVCodecContext* avctx, AVFrame* frame, int* gotFrame, const AVPacket* avpkt) {
  return forward(avcodec_, "avcodec_decode_audio4", -1, avctx, frame, gotFrame, avpkt);
}
int FFMPEG::avcodec_decode_video2(AVCodecContext* avctx, AVFrame* picture, int* gotPicture, const AVPacket* avpkt) {
  return forward(avcodec_, "avcodec_decode_video2", -1, avctx, picture, gotPicture, avpkt);
}
int FFMPEG::avcodec_decode_subtitle2(AVCodecContext* avctx, AVSubtitle* sub, int* gotSub, AVPacket* avpkt) {
  return forward(avcodec_, "avcodec_decode_subtitle2", -1, avctx, sub, gotSub, avpkt);
}
void FFMPEG::avsubtitle_free(AVSubtitle* sub) { forwardVoid(avcodec_, "avsubtitle_free", sub); }
// Null stands both for an unknown codec and for a missing library. The descriptor found belongs to
// libavcodec and is not freed by the caller.
const AVCodec* FFMPEG::avcodec_find_decoder(enum AVCodecID id) {
  return forward<const AVCodec*>(avcodec_, "avcodec_find_decoder", nullptr, id);
}
const AVCodec* FFMPEG::avcodec_find_encoder(enum AVCodecID id) {
  return forward<const AVCodec*>(avcodec_, "avcodec_find_encoder", nullptr, id);
}
// Takes the address of the caller's pointer, because FFmpeg sets it to null after freeing. If the
// function is missing, the pointer keeps its value.
void FFMPEG::avcodec_free_context(AVCodecContext** avctx) { forwardVoid(avcodec_, "avcodec_free_context", avctx); }
// When options are given, FFmpeg replaces the dictionary with one holding the entries it did not
// recognise, so the caller still owns what is left there after the call.
int FFMPEG::avcodec_open2(AVCodecContext* avctx, const AVCodec* codec, AVDictionary** options) {
  return forward(avcodec_, "avcodec_open2", -1, avctx, codec, options);
}
int FFMPEG::avcodec_parameters_from_context(AVCodecParameters* par, const AVCodecContext* codec) {
  return forward(avcodec_, "avcodec_parameters_from_context", -1, par, codec);
}
int FFMPEG::avcodec_parameters_to_context(AVCodecContext* codec, const AVCodecParameters* par) {
  return forward(avcodec_, "avcodec_parameters_to_context", -1, codec, par);
}

// ---- libavutil ----
unsigned FFMPEG::avutil_version() { return forward<unsigned>(avutil_, "avutil_version", 0u); }
const char* FFMPEG::av_version_info() { return forward<const char*>(avutil_, "av_version_info", nullptr); }
const char* FFMPEG::avutil_configuration() { return forward<const char*>(avutil_, "avutil_configuration", nullptr); }
const char* FFMPEG::avutil_license() { return forward<const char*>(avutil_, "avutil_license", nullptr); }
// The fallback 0 reads as an empty dictionary, so a caller looping over entries does nothing.
int FFMPEG::av_dict_count(const AVDictionary* m) { return forward(avutil_, "av_dict_count", 0, m); }
// Null also marks the end of an iteration in which the previous entry is passed as prev, so such a
// loop stops at once when libavutil is absent.
AVDictionaryEntry* FFMPEG::av_dict_get(const AVDictionary* m, const char* key, const AVDictionaryEntry* prev,
                                       int flags) {
  return forward<AVDictionaryEntry*>(avutil_, "av_dict_get", nullptr, m, key, prev, flags);
}
// The dictionary is passed by address because FFmpeg creates it when *pm is null and may reset it
// when the last entry goes.
int FFMPEG::av_dict_set(AVDictionary** pm, const char* key, const char* value, int flags) {
  return forward(avutil_, "av_dict_set", -1, pm, key, value, flags);
}
AVFrame* FFMPEG::av_frame_alloc() { return forward<AVFrame*>(avutil_, "av_frame_alloc", nullptr); }
void FFMPEG::av_frame_free(AVFrame** frame) { forwardVoid(avutil_, "av_frame_free", frame); }
void FFMPEG::av_frame_unref(AVFrame* frame) { forwardVoid(avutil_, "av_frame_unref", frame); }
// FFmpeg itself returns 0 for an unknown format, so the fallback needs no extra case, but callers
// must test for 0 before dividing by the result.
int FFMPEG::av_get_bytes_per_sample(enum AVSampleFormat fmt) {
  return forward(avutil_, "av_get_bytes_per_sample", 0, fmt);
}
int FFMPEG::av_get_channel_layout_nb_channels(uint64_t channelLayout) {
  return forward(avutil_, "av_get_channel_layout_nb_channels", 0, channelLayout);
}
const char* FFMPEG::av_get_media_type_string(enum AVMediaType type) {
  return forward<const char*>(avutil_, "av_get_media_type_string", nullptr, type);
}
const char* FFMPEG::av_get_pix_fmt_name(enum AVPixelFormat fmt) {
  return forward<const char*>(avutil_, "av_get_pix_fmt_name", nullptr, fmt);
}
const char* FFMPEG::av_get_sample_fmt_name(enum AVSampleFormat fmt) {
  return forward<const char*>(avutil_, "av_get_sample_fmt_name", nullptr, fmt);
}
// The result must be tested before it is used as an allocation size, because a negative value
// converted to size_t becomes enormous.
int FFMPEG::av_image_get_buffer_size(enum AVPixelFormat fmt, int width, int height, int align) {
  return forward(avutil_, "av_image_get_buffer_size", -1, fmt, width, height, align);
}
// The array parameters are really pointers, so the library writes straight into the caller's four
// plane pointers and line sizes. The planes share one allocation, released through av_freep() on
// the address of pointers[0].
int FFMPEG::av_image_alloc(uint8_t* pointers[4], int linesizes[4], int w, int h, enum AVPixelFormat fmt, int align) {
  return forward(avutil_, "av_image_alloc", -1, pointers, linesizes, w, h, fmt, align);
}
// Copies no pixels: the plane pointers are set to places inside src, so that buffer has to live as
// long as they are used.
int FFMPEG::av_image_fill_arrays(uint8_t* dstData[4], int dstLinesize[4], const uint8_t* src,
                                 enum AVPixelFormat fmt, int width, int height, int align) {
  return forward(avutil_, "av_image_fill_arrays", -1, dstData, dstLinesize, src, fmt, width, height, align);
}
int FFMPEG::av_image_copy_to_buffer(uint8_t* dst, int dstSize, const uint8_t* const srcData[4],
                                    const int srcLinesize[4], enum AVPixelFormat fmt, int width, int height,
                                    int align) {
  return forward(avutil_, "av_image_copy_to_buffer", -1, dst, dstSize, srcData, srcLinesize, fmt, width, height,
                 align);
}
// A C variadic argument list cannot be passed on to another variadic function, so the arguments
// are gathered in a va_list and given to av_vlog, which writes the message.
void FFMPEG::av_log(void* avcl, int level, const char* fmt, ...) {
  void* p = avutil_.getFuncPtr("av_vlog");
  // Leaves before va_start, so there is no started list that would still need va_end.
  if (!p) return;
  va_list vl;
  va_start(vl, fmt);
  reinterpret_cast<void (*)(void*, int, const char*, va_list)>(p)(avcl, level, fmt, vl);
  va_end(vl);
}
// The fallback -8 equals AV_LOG_QUIET, so without libavutil the log looks switched off.
int FFMPEG::av_log_get_level() { return forward(avutil_, "av_log_get_level", -8); }
// The callback applies to the whole process, not just to this object. FFmpeg may call it from its
// own threads, so it has to cope with that and stay valid while it is installed.
void FFMPEG::av_log_set_callback(void (*callback)(void*, int, const char*, va_list)) {
  forwardVoid(avutil_, "av_log_set_callback", callback);
}
void FFMPEG::av_log_set_level(int level) { forwardVoid(avutil_, "av_log_set_level", level); }
// The cast names va_list explicitly instead of deducing it, since on x86-64 it is an array type
// that turns into a pointer when passed. The list is used up by the call; the caller still has to
// end it with va_end.
void FFMPEG::av_vlog(void* avcl, int level, const char* fmt, va_list vl) {
  void* p = avutil_.getFuncPtr("av_vlog");
  if (p) reinterpret_cast<void (*)(void*, int, const char*, va_list)>(p)(avcl, level, fmt, vl);
}
// With the fallback -1 nothing is written to errbuf, so callers should put a terminator there
// beforehand if they print it regardless.
int FFMPEG::av_strerror(int errnum, char* errbuf, size_t errbufSize) {
  return forward(avutil_, "av_strerror", -1, errnum, errbuf, errbufSize);
}
int FFMPEG::av_samples_alloc(uint8_t** audioData, int* linesize, int nbChannels, int nbSamples,
                             enum AVSampleFormat fmt, int align) {
  return forward(avutil_, "av_samples_alloc", -1, audioData, linesize, nbChannels, nbSamples, fmt, align);
}
void FFMPEG::av_free(void* ptr) { forwardVoid(avutil_, "av_free", ptr); }
// ptr is the address of a pointer, passed as void* so that it fits pointers of every type. FFmpeg
// frees what that pointer refers to and sets it to null; passing the pointer itself would compile
// but free the wrong thing.
void FFMPEG::av_freep(void* ptr) { forwardVoid(avutil_, "av_freep", ptr); }
// The value arrives as a newly allocated string that the caller releases with av_free(). As with
// the typed getters below, a missing function gives -1 and leaves the output untouched.
int FFMPEG::av_opt_get(void* obj, const char* name, int searchFlags, uint8_t** outVal) {
  return forward(avutil_, "av_opt_get", -1, obj, name, searchFlags, outVal);
}
int FFMPEG::av_opt_get_int(void* obj, const char* name, int searchFlags, int64_t* outVal) {
  return forward(avutil_, "av_opt_get_int", -1, obj, name, searchFlags, outVal);
}
int FFMPEG::av_opt_get_double(void* obj, const char* name, int searchFlags, double* outVal) {
  return forward(avutil_, "av_opt_get_double", -1, obj, name, searchFlags, outVal);
}
int FFMPEG::av_opt_get_q(void* obj, const char* name, int searchFlags, AVRational* outVal) {
  return forward(avutil_, "av_opt_get_q", -1, obj, name, searchFlags, outVal);
}
int FFMPEG::av_opt_get_image_size(void* obj, const char* name, int searchFlags, int* wOut, int* hOut) {
  return forward(avutil_, "av_opt_get_image_size", -1, obj, name, searchFlags, wOut, hOut);
}
int FFMPEG::av_opt_get_pixel_fmt(void* obj, const char* name, int searchFlags, enum AVPixelFormat* outFmt) {
  return forward(avutil_, "av_opt_get_pixel_fmt", -1, obj, name, searchFlags, outFmt);
}
int FFMPEG::av_opt_get_sample_fmt(void* obj, const char* name, int searchFlags, enum AVSampleFormat* outFmt) {
  return forward(avutil_, "av_opt_get_sample_fmt", -1, obj, name, searchFlags, outFmt);
}
int FFMPEG::av_opt_get_video_rate(void* obj, const char* name, int searchFlags, AVRational* outVal) {
  return forward(avutil_, "av_opt_get_video_rate", -1, obj, name, searchFlags, outVal);
}
int FFMPEG::av_opt_get_channel_layout(void* obj, const char* name, int searchFlags, int64_t* layout) {
  return forward(avutil_, "av_opt_get_channel_layout", -1, obj, name, searchFlags, layout);
}
int FFMPEG::av_opt_get_dict_val(void* obj, const char* name, int searchFlags, AVDictionary** outVal) {
  return forward(avutil_, "av_opt_get_dict_val", -1, obj, name, searchFlags, outVal);
}
int FFMPEG::av_opt_set(void* obj, const char* name, const char* val, int searchFlags) {
  return forward(avutil_, "av_opt_set", -1, obj, name, val, searchFlags);
}
int FFMPEG::av_opt_set_int(void* obj, const char* name, int64_t val, int searchFlags) {
  return forward(avutil_, "av_opt_set_int", -1, obj, name, val, searchFlags);
}
int FFMPEG::av_opt_set_double(void* obj, const char* name, double val, int searchFlags) {
  return forward(avutil_, "av_opt_set_double", -1, obj, name, val, searchFlags);
}
// The fraction is passed by value as a struct, so the call depends on the AVRational layout from
// the headers matching the library.
int FFMPEG::av_opt_set_q(void* obj, const char* name, AVRational val, int searchFlags) {
  return forward(avutil_, "av_opt_set_q", -1, obj, name, val, searchFlags);
}
int FFMPEG::av_opt_set_bin(void* obj, const char* name, const uint8_t* val, int size, int searchFlags) {
  return forward(avutil_, "av_opt_set_bin", -1, obj, name, val, size, searchFlags);
}
int FFMPEG::av_opt_set_image_size(void* obj, const char* name, int w, int h, int searchFlags) {
  return forward(avutil_, "av_opt_set_image_size", -1, obj, name, w, h, searchFlags);
}
int FFMPEG::av_opt_set_pixel_fmt(void* obj, const char* name, enum AVPixelFormat fmt, int searchFlags) {
  return forward(avutil_, "av_opt_set_pixel_fmt", -1, obj, name, fmt, searchFlags);
}
int FFMPEG::av_opt_set_sample_fmt(void* obj, const char* name, enum AVSampleFormat fmt, int searchFlags) {
  return forward(avutil_, "av_opt_set_sample_fmt", -1, obj, name, fmt, searchFlags);
}
int FFMPEG::av_opt_set_video_rate(void* obj, const char* name, AVRational val, int searchFlags) {
  return forward(avutil_, "av_opt_set_video_rate", -1, obj, name, val, searchFlags);
}
int FFMPEG::av_opt_set_channel_layout(void* obj, const char* name, int64_t chLayout, int searchFlags) {
  return forward(avutil_, "av_opt_set_channel_layout", -1, obj, name, chLayout, searchFlags);
}
// FFmpeg copies the dictionary, so the caller keeps ownership of val.
int FFMPEG::av_opt_set_dict_val(void* obj, const char* name, const AVDictionary* val, int searchFlags) {
  return forward(avutil_, "av_opt_set_dict_val", -1, obj, name, val, searchFlags);
}
// FFmpeg defines this helper inline in a header, so there is no symbol to load and it is rebuilt
// on av_strerror. The status is dropped because av_strerror writes a generic text for unknown
// codes as well, and returning errbuf lets the call stand directly as a printf argument.
char* FFMPEG::av_make_error_string(char* errbuf, size_t errbufSize, int errnum) {
  void* p = avutil_.getFuncPtr("av_strerror");
  if (p) reinterpret_cast<int (*)(int, char*, size_t)>(p)(errnum, errbuf, errbufSize);
  return errbuf;
}
// Calls no library function, so it works without libavutil. buf must hold at least 32 bytes. With
// ts 135000 and tb 1/90000 the result is "1.5"; num is converted to double first because the
// integer division 1/90000 would give 0.
char* FFMPEG::av_ts_make_time_string(char* buf, int64_t ts, AVRational* tb) {
  // The marker is tested first, as it is an ordinary int64_t value that would otherwise print as a
  // huge negative time. In this case tb is not read.
  if (ts == AV_NOPTS_VALUE)
    std::snprintf(buf, 32, "NOPTS");
  else
    std::snprintf(buf, 32, "%.6g", static_cast<double>(ts) * (static_cast<double>(tb->num) / tb->den));
  return buf;
}

// ---- libswscale ----
unsigned FFMPEG::swscale_version() { return forward<unsigned>(swscale_, "swscale_version", 0u); }
const char* FFMPEG::swscale_configuration() {
  return forward<const char*>(swscale_, "swscale_configuration", nullptr);
}
const char* FFMPEG::swscale_license() { return forward<const char*>(swscale_, "swscale_license", nullptr); }
// 0 means "not supported", so without libswscale each format is reported as unusable.
int FFMPEG::sws_isSupportedInput(enum AVPixelFormat pixFmt) {
  return forward(swscale_, "sws_isSupportedInput", 0, pixFmt);
}
int FFMPEG::sws_isSupportedOutput(enum AVPixelFormat pixFmt) {
  return forward(swscale_, "sws_isSupportedOutput", 0, pixFmt);
}
int FFMPEG::sws_isSupportedEndiannessConversion(enum AVPixelFormat pixFmt) {
  return forward(swscale_, "sws_isSupportedEndiannessConversion", 0, pixFmt);
}
void FFMPEG::sws_freeContext(SwsContext* swsContext) { forwardVoid(swscale_, "sws_freeContext", swsContext); }
SwsContext* FFMPEG::sws_getContext(int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,
                                   enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter,
                                   SwsFilter* dstFilter, const double* param) {
  return forward<SwsContext*>(swscale_, "sws_getContext", nullptr, srcW, srcH, srcFormat, dstW, dstH, dstFormat,
                              flags, srcFilter, dstFilter, param);
}
// FFmpeg returns the same context when the parameters still fit; otherwise it frees it and makes a
// new one. The caller must therefore go on with the returned pointer and forget the one passed in.
SwsContext* FFMPEG::sws_getCachedContext(SwsContext* context, int srcW, int srcH, enum AVPixelFormat srcFormat,
                                         int dstW, int dstH, enum AVPixelFormat dstFormat, int flags,
                                         SwsFilter* srcFilter, SwsFilter* dstFilter, const double* param) {
  return forward<SwsContext*>(swscale_, "sws_getCachedContext", nullptr, context, srcW, srcH, srcFormat, dstW, dstH,
                              dstFormat, flags, srcFilter, dstFilter, param);
}
int FFMPEG::sws_scale(SwsContext* c, const uint8_t* const srcSlice[], const int srcStride[], int srcSliceY,
                      int srcSliceH, uint8_t* const dst[], const int dstStride[]) {
  return forward(swscale_, "sws_scale", -1, c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride);
}

// ---- libswresample ----
SwrContext* FFMPEG::swr_alloc() { return forward<SwrContext*>(swresample_, "swr_alloc", nullptr); }
// Output settings come before input settings, and both groups have the same types, so swapping
// them compiles and converts the wrong way. A null s asks for a new context, and swr_init() must
// follow before converting.
SwrContext* FFMPEG::swr_alloc_set_opts(SwrContext* s, int64_t outChLayout, enum AVSampleFormat outSampleFmt,
                                       int outSampleRate, int64_t inChLayout, enum AVSampleFormat inSampleFmt,
                                       int inSampleRate, int logOffset, void* logCtx) {
  return forward<SwrContext*>(swresample_, "swr_alloc_set_opts", nullptr, s, outChLayout, outSampleFmt,
                              outSampleRate, inChLayout, inSampleFmt, inSampleRate, logOffset, logCtx);
}
void FFMPEG::swr_close(SwrContext* s) { forwardVoid(swresample_, "swr_close", s); }
// Both counts are samples per channel, not bytes or totals over all channels. FFmpeg takes a null
// `in` with count 0 as a request to flush the samples it has buffered.
int FFMPEG::swr_convert(SwrContext* s, uint8_t** out, int outCount, const uint8_t** in, int inCount) {
  return forward(swresample_, "swr_convert", -1, s, out, outCount, in, inCount);
}
void FFMPEG::swr_free(SwrContext** s) { forwardVoid(swresample_, "swr_free", s); }
// R is written out because the literal fallback is an int; deducing from it would cut the 64-bit
// result to 32 bits. The delay is measured in units of 1/base second, so a base of 1000 gives
// milliseconds.
int64_t FFMPEG::swr_get_delay(SwrContext* s, int64_t base) {
  return forward<int64_t>(swresample_, "swr_get_delay", 1, s, base);
}
int FFMPEG::swr_init(SwrContext* s) { return forward(swresample_, "swr_init", -1, s); }
int FFMPEG::swr_is_initialized(SwrContext* s) { return forward(swresample_, "swr_is_initialized", 0, s); }
const char* FFMPEG::swresample_configuration() {
  return forward<const char*>(swresample_, "swresample_configuration", nullptr);
}
const char* FFMPEG::swresample_license() {
  return forward<const char*>(swresample_, "swresample_license", nullptr);
}
unsigned FFMPEG::swresample_version() { return forward<unsigned>(swresample_, "swresample_version", 0u); }

}  // namespace zuk
