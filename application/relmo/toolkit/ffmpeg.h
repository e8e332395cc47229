// zuk::FFMPEG: the FFmpeg functions the toolkit uses, without linking FFmpeg. libavcodec, libavutil,
// libswscale and libswresample of the installed major versions are loaded at run time, each through
// its own zuk::Dynlib, from "$HOME/lib/", "/opt/zuk/lib/", the caller's extra directories and then
// (unless switched off) the system library directories. Every forwarder has the name and parameters of
// the FFmpeg function; it resolves the function on each call (answered from the loader's cache once
// found) and returns a fixed value when the function cannot be had.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/avutil.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "libraryloader.h"

namespace zuk {

// Owns the four loaded libraries for as long as it lives. The members share their names with
// FFmpeg's global functions, so an unqualified av_free inside the class means the member, whereas
// ::av_free would need FFmpeg at link time. The forwarders are not const because each lookup needs
// a modifiable loader.
class FFMPEG {
 public:
  // Loads the libraries at once. Being explicit, it keeps a plain list of directories from turning
  // into an FFMPEG object by accident.
  explicit FFMPEG(const std::vector<std::string>& extraDirectories, bool systemDirectories = true);
  // Copying is ruled out because the destructor closes the libraries, and a second owner would be
  // left with closed ones. Declaring these also suppresses moving, so the object is passed by
  // reference or pointer.
  FFMPEG(const FFMPEG&) = delete;
  FFMPEG& operator=(const FFMPEG&) = delete;
  // Virtual, so a derived class can be deleted through a pointer to FFMPEG.
  virtual ~FFMPEG();

  // True only when all four libraries are loaded; worth asking right after construction, before
  // fallbacks are mistaken for real answers.
  bool libsLoaded() const;
  // Splits the number returned by the *_version() members into its three bytes. It is static, so
  // it works without any library loaded.
  static void unpackVersion(const unsigned int& version, unsigned char& major, unsigned char& minor,
                            unsigned char& micro);
  // Library file names bound by this build ("libavcodec.so.59", ...), from the installed headers.
  static std::string avcodecFile();
  static std::string avutilFile();
  static std::string swscaleFile();
  static std::string swresampleFile();
  // The directories searched after the caller's extra directories when system directories are on.
  static std::vector<std::string> systemLibraryDirectories();

  // The four loader accessors give read-only references into this object, which become invalid
  // when it is destroyed.
  const Dynlib& avcodecLoader() const { return avcodec_; }
  const Dynlib& avutilLoader() const { return avutil_; }
  const Dynlib& swscaleLoader() const { return swscale_; }
  const Dynlib& swresampleLoader() const { return swresample_; }

  // libavcodec
  unsigned avcodec_version();
  const char* avcodec_configuration();
  const char* avcodec_license();
  void av_init_packet(AVPacket* pkt);
  void av_packet_unref(AVPacket* pkt);
  // The usual order for decoding is avcodec_find_decoder(), this call,
  // avcodec_parameters_to_context(), avcodec_open2() and finally avcodec_free_context(). The
  // parameters have to be in the context before it is opened.
  AVCodecContext* avcodec_alloc_context3(const AVCodec* codec);
  int avcodec_close(AVCodecContext* avctx);
  // Absent from libavcodec 59: these always answer -1 there.
  int avcodec_decode_audio4(AVCodecContext* avctx, AVFrame* frame, int* gotFrame, const AVPacket* avpkt);
  int avcodec_decode_video2(AVCodecContext* avctx, AVFrame* picture, int* gotPicture, const AVPacket* avpkt);
  int avcodec_decode_subtitle2(AVCodecContext* avctx, AVSubtitle* sub, int* gotSub, AVPacket* avpkt);
  // Frees what the subtitle structure refers to, not the structure itself, which stays with the
  // caller.
  void avsubtitle_free(AVSubtitle* sub);
  const AVCodec* avcodec_find_decoder(enum AVCodecID id);
  const AVCodec* avcodec_find_encoder(enum AVCodecID id);
  void avcodec_free_context(AVCodecContext** avctx);
  int avcodec_open2(AVCodecContext* avctx, const AVCodec* codec, AVDictionary** options);
  // The destination comes first here and in the next member, so the two take the context and the
  // parameters in opposite order.
  int avcodec_parameters_from_context(AVCodecParameters* par, const AVCodecContext* codec);
  int avcodec_parameters_to_context(AVCodecContext* codec, const AVCodecParameters* par);

  // libavutil
  unsigned avutil_version();
  const char* av_version_info();
  const char* avutil_configuration();
  const char* avutil_license();
  int av_dict_count(const AVDictionary* m);
  AVDictionaryEntry* av_dict_get(const AVDictionary* m, const char* key, const AVDictionaryEntry* prev, int flags);
  int av_dict_set(AVDictionary** pm, const char* key, const char* value, int flags);
  // A new frame has no data buffers yet. The caller owns it and ends it with av_frame_free(),
  // while av_frame_unref() only drops the data so that the frame can be used again.
  AVFrame* av_frame_alloc();
  void av_frame_free(AVFrame** frame);
  void av_frame_unref(AVFrame* frame);
  int av_get_bytes_per_sample(enum AVSampleFormat fmt);
  int av_get_channel_layout_nb_channels(uint64_t channelLayout);
  const char* av_get_media_type_string(enum AVMediaType type);
  const char* av_get_pix_fmt_name(enum AVPixelFormat fmt);
  const char* av_get_sample_fmt_name(enum AVSampleFormat fmt);
  // align is the line size alignment in bytes, with 1 meaning no padding. The same value must be
  // given to av_image_fill_arrays() or av_image_copy_to_buffer() for the same buffer, or the sizes
  // will not agree.
  int av_image_get_buffer_size(enum AVPixelFormat fmt, int width, int height, int align);
  int av_image_alloc(uint8_t* pointers[4], int linesizes[4], int w, int h, enum AVPixelFormat fmt, int align);
  int av_image_fill_arrays(uint8_t* dstData[4], int dstLinesize[4], const uint8_t* src, enum AVPixelFormat fmt,
                           int width, int height, int align);
  int av_image_copy_to_buffer(uint8_t* dst, int dstSize, const uint8_t* const srcData[4], const int srcLinesize[4],
                              enum AVPixelFormat fmt, int width, int height, int align);
  void av_log(void* avcl, int level, const char* fmt, ...);
  int av_log_get_level();
  void av_log_set_callback(void (*callback)(void*, int, const char*, va_list));
  // Sets the threshold for FFmpeg's default log output in the whole process, so it affects other
  // users of the same library too.
  void av_log_set_level(int level);
  void av_vlog(void* avcl, int level, const char* fmt, va_list vl);
  int av_strerror(int errnum, char* errbuf, size_t errbufSize);
  // Planar formats need one audioData pointer per channel, so the array must be long enough;
  // interleaved formats use only the first. The samples are released through av_freep() on the
  // address of audioData[0].
  int av_samples_alloc(uint8_t** audioData, int* linesize, int nbChannels, int nbSamples, enum AVSampleFormat fmt,
                       int align);
  // Meant for memory that FFmpeg allocated; memory from new or malloc must go back to its own
  // allocator.
  void av_free(void* ptr);
  void av_freep(void* ptr);
  // The getters and setters below work on FFmpeg objects whose first member points to an AVClass,
  // such as codec or resampler contexts. A negative result means the option was not read or not
  // set.
  int av_opt_get(void* obj, const char* name, int searchFlags, uint8_t** outVal);
  int av_opt_get_int(void* obj, const char* name, int searchFlags, int64_t* outVal);
  int av_opt_get_double(void* obj, const char* name, int searchFlags, double* outVal);
  int av_opt_get_q(void* obj, const char* name, int searchFlags, AVRational* outVal);
  int av_opt_get_image_size(void* obj, const char* name, int searchFlags, int* wOut, int* hOut);
  int av_opt_get_pixel_fmt(void* obj, const char* name, int searchFlags, enum AVPixelFormat* outFmt);
  int av_opt_get_sample_fmt(void* obj, const char* name, int searchFlags, enum AVSampleFormat* outFmt);
  int av_opt_get_video_rate(void* obj, const char* name, int searchFlags, AVRational* outVal);
  int av_opt_get_channel_layout(void* obj, const char* name, int searchFlags, int64_t* layout);
  int av_opt_get_dict_val(void* obj, const char* name, int searchFlags, AVDictionary** outVal);
  // Takes the value as text and lets FFmpeg parse it into the option's own type, while the typed
  // setters below skip the parsing.
  int av_opt_set(void* obj, const char* name, const char* val, int searchFlags);
  int av_opt_set_int(void* obj, const char* name, int64_t val, int searchFlags);
  int av_opt_set_double(void* obj, const char* name, double val, int searchFlags);
  int av_opt_set_q(void* obj, const char* name, AVRational val, int searchFlags);
  int av_opt_set_bin(void* obj, const char* name, const uint8_t* val, int size, int searchFlags);
  int av_opt_set_image_size(void* obj, const char* name, int w, int h, int searchFlags);
  int av_opt_set_pixel_fmt(void* obj, const char* name, enum AVPixelFormat fmt, int searchFlags);
  int av_opt_set_sample_fmt(void* obj, const char* name, enum AVSampleFormat fmt, int searchFlags);
  int av_opt_set_video_rate(void* obj, const char* name, AVRational val, int searchFlags);
  int av_opt_set_channel_layout(void* obj, const char* name, int64_t chLayout, int searchFlags);
  int av_opt_set_dict_val(void* obj, const char* name, const AVDictionary* val, int searchFlags);
  // Resolves av_strerror; returns errbuf in every case (untouched without libavutil).
  char* av_make_error_string(char* errbuf, size_t errbufSize, int errnum);
  // "NOPTS" for AV_NOPTS_VALUE, otherwise ts x tb in "%.6g"; at most 32 bytes with the terminator.
  char* av_ts_make_time_string(char* buf, int64_t ts, AVRational* tb);

  // libswscale
  unsigned swscale_version();
  const char* swscale_configuration();
  const char* swscale_license();
  int sws_isSupportedInput(enum AVPixelFormat pixFmt);
  int sws_isSupportedOutput(enum AVPixelFormat pixFmt);
  int sws_isSupportedEndiannessConversion(enum AVPixelFormat pixFmt);
  void sws_freeContext(SwsContext* swsContext);
  // Returns null on failure. The context is made for exactly these sizes and formats, belongs to
  // the caller and is released with sws_freeContext().
  SwsContext* sws_getContext(int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,
                             enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter,
                             const double* param);
  SwsContext* sws_getCachedContext(SwsContext* context, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW,
                                   int dstH, enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter,
                                   SwsFilter* dstFilter, const double* param);
  // srcSlice and dst hold one pointer per plane, and the strides are in bytes. The result is the
  // height of the output slice, or a negative value on failure.
  int sws_scale(SwsContext* c, const uint8_t* const srcSlice[], const int srcStride[], int srcSliceY, int srcSliceH,
                uint8_t* const dst[], const int dstStride[]);

  // libswresample
  SwrContext* swr_alloc();
  SwrContext* swr_alloc_set_opts(SwrContext* s, int64_t outChLayout, enum AVSampleFormat outSampleFmt,
                                 int outSampleRate, int64_t inChLayout, enum AVSampleFormat inSampleFmt,
                                 int inSampleRate, int logOffset, void* logCtx);
  // Closes the resampler but keeps the context, which can be used again after another swr_init();
  // swr_free() releases it altogether.
  void swr_close(SwrContext* s);
  int swr_convert(SwrContext* s, uint8_t** out, int outCount, const uint8_t** in, int inCount);
  void swr_free(SwrContext** s);
  int64_t swr_get_delay(SwrContext* s, int64_t base);
  // Has to be called after the options are set and before swr_convert(), and again after any
  // option changes.
  int swr_init(SwrContext* s);
  int swr_is_initialized(SwrContext* s);
  const char* swresample_configuration();
  const char* swresample_license();
  unsigned swresample_version();

 private:
  // One loader per library, so each is found, opened and closed on its own. Members are destroyed
  // in reverse order of declaration, which matches the order of the close() calls in the
  // destructor.
  Dynlib avcodec_;
  Dynlib avutil_;
  Dynlib swscale_;
  Dynlib swresample_;
};

}  // namespace zuk
