// Preview path of the engines: the tile of channel ch (connection ch + 8) is
// asked for its preview window, the frame's picture is converted and scaled
// in one pass into a pooled preview frame, and picture, audio and status are
// written to the tile.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine.h"
#include "enginedatavideoimage.h"
#include "enginestatus.h"
#include "enginewindow.h"
#include "fourcc.h"
#include "image.h"
#include "imageconvert.h"
#include "streamsdatablip.h"
#include "streamsdatawindow.h"
#include "system/zuktimelog.h"
#include "zukconv.h"

namespace {

// Keys carried from the full-size picture into the preview picture.
constexpr int kCarriedKeys[] = {EngineDataVideoImage::kFrameCount, EngineDataVideoImage::kTimecode,
                                EngineDataVideoImage::kTimeBase,   EngineDataVideoImage::kFrameTime,
                                EngineDataVideoImage::kDropFrame,  EngineDataVideoImage::kBitsPerComponent,
                                EngineDataVideoImage::kVideoFormat, EngineDataVideoImage::kReserved19};

// A preview picture is progressive and carries the full-size picture's
// times and format.
void CarryFrameTimes(StreamsData& from, StreamsData& to)
{
    to.SetType(EngineDataVideoImage::kScan, 0L);
    for (int key : kCarriedKeys)
        to.CopyType(&from, key);
}

// The preview converted with the conversion library, which converts only the
// source rows its scaler reads (a fraction of the frame for a tile-sized
// window) instead of the whole frame and then scaling. A picture of two
// fields shows one of them, as libswscale does: the field is read as a
// picture of half the rows at twice the row pitch, from row 1 for pictures
// taller than 719 rows, with the colour matrix of the whole picture's height.
// `work` holds the converted rows of a field; it grows to the largest picture
// once and is reused.
bool ScaleFirst(zuk::ImageConvert& convert, std::vector<unsigned char>& work, unsigned char* pixels, int width,
                int height, int rowBytes, unsigned code, int scan, zuk::Image& target)
{
    if (scan != zuk::Image::FirstFieldOnly && scan != zuk::Image::SecondFieldOnly) {
        zuk::Image in(width, height, rowBytes, code, zuk::Image::Progressive, pixels);
        return convert.convert(in, target, false);
    }
    const int rows = height / 2;
    const unsigned s = zuk::sanitizeFourcc(code);
    const unsigned t = zuk::sanitizeFourcc(target.fourcc());
    const zuk::PackedRowRoutine routine = zuk::sseConvertFunction(s, t, height > 625);
    const int pixel = zuk::bytesPerPixelForFourcc(t);
    if (rows < 1 || routine == nullptr || routine == zuk::C_SAME_to_SAME || (pixel != 3 && pixel != 4) ||
        target.buffer() == nullptr || target.bytesPerRow() < target.width() * pixel ||
        rowBytes < int(StreamsFourcc(code).QueryBufferSize(unsigned(width))))
        return false;
    if (scan == zuk::Image::FirstFieldOnly && height > 719)
        pixels += rowBytes;
    const size_t workRow = size_t(width) * size_t(pixel);
    if (work.size() < workRow * size_t(rows))
        work.resize(workRow * size_t(rows));
    const ZUKCONV_ScaleRoutine scaler =
        pixel == 3 ? ZUKCONV_Scale_BGR_to_BGR_NearestPixel : ZUKCONV_Scale_BGRA_to_BGRA_NearestPixel;
    ZUKCONV_Frame_ConvertAndScale(routine, scaler, target.buffer(), target.bytesPerRow(), target.width(),
                                  target.height(), pixels, rowBytes * 2, width, rows, work.data(), int(workRow));
    return true;
}

}  // namespace

int Engine::DisplayFrame(int ch, StreamsDataFrame& frame, StreamsDataFrame& preview)
{
    ZUKTimeLog clock("GUI", 46);
    EngineChannel& c = mChannel[ch];
    StreamsLib* sink = QueryConnect(kSinkBase + unsigned(ch));
    if (sink == nullptr)
        return 0;

    StreamsDataWindow window;
    sink->Query(window);
    const long width = window.QueryInt64(kWinWidth);
    const long height = window.QueryInt64(kWinHeight);
    const unsigned code = unsigned(window.QueryInt64(kWinCode));
    const bool enabled = window.QueryBool(kWinEnabled);
    const bool unwatched = window.QueryBool(kWinUnwatched);
    c.previewUnwatched = enabled && unwatched;
    if (!enabled)
        return 16;

    if (unwatched) {
        // Nobody watches: no conversion; the preview picture goes out with
        // no size, carrying only the frame's times.
        StreamsData* from = frame.QueryDataByType(kEngineDataVideoImageId, 0);
        StreamsData* to = preview.QueryDataByType(kEngineDataVideoImageId, 0);
        if (from == nullptr || to == nullptr)
            return 1;
        to->SetType(EngineDataVideoImage::kWidth, 0L);
        to->SetType(EngineDataVideoImage::kHeight, 0L);
        CarryFrameTimes(*from, *to);
    } else {
        const int converted = ConvertScaleFrames(ch, frame, preview, code, int(width), int(height));
        if (converted != 0)
            return converted;
    }

    StreamsData* image = preview.QueryDataByType(kEngineDataVideoImageId, 0);
    StreamsData* audio = frame.QueryDataByType(kStreamsDataBlipId, 0);
    StreamsData* status = frame.QueryDataByType(kEngineStatusId, 0);
    int answer = 0;
    if (image && ThreadState(ch) == ZUK_ThreadState_Run) {
        StreamsDataFrame write;
        write.AddData(image, true);
        if (audio)
            write.AddData(audio, true);
        if (status)
            write.AddData(status, true);
        answer = sink->Write(write);
    }

    c.previewSum += clock.GetDelta();
    if (++c.previewCount >= 500) {
        clock.PrintValue(c.previewSum / c.previewCount, c.name);
        c.previewCount = 0;
        c.previewSum = 0;
    }
    return answer;
}

int Engine::ConvertScaleFrames(int ch, StreamsDataFrame& source, StreamsDataFrame& target, unsigned int code,
                               int width, int height)
{
    if (width <= 0 || height <= 0)
        return 1;
    StreamsData* from = source.QueryDataByType(kEngineDataVideoImageId, 0);
    StreamsData* to = target.QueryDataByType(kEngineDataVideoImageId, 0);
    if (from == nullptr || to == nullptr)
        return 1;
    auto* pixels = static_cast<unsigned char*>(from->QueryPointer(EngineDataVideoImage::kAddress));
    const int sw = int(from->QueryInt64(EngineDataVideoImage::kWidth));
    const int sh = int(from->QueryInt64(EngineDataVideoImage::kHeight));
    const int srow = int(from->QueryInt64(EngineDataVideoImage::kRowBytes));
    const unsigned scode = unsigned(from->QueryInt64(EngineDataVideoImage::kFourcc));
    long scan = from->QueryInt64(EngineDataVideoImage::kScan);
    if (scan > 3)
        scan = 3;
    if (sw <= 0 || sh <= 0 || pixels == nullptr)
        return 1;

    const unsigned rowBytes = StreamsFourcc(code).QueryBufferSize(unsigned(width));
    to->SetType(EngineDataVideoImage::kWidth, long(width));
    to->SetType(EngineDataVideoImage::kHeight, long(height));
    to->SetType(EngineDataVideoImage::kRowBytes, long(rowBytes));
    to->SetType(EngineDataVideoImage::kFourcc, long(code));
    if (to->SetType(EngineDataVideoImage::kSize, long(height) * long(rowBytes)) != STREAMS_STATUS_SUCCESS)
        return 1;
    auto* out = static_cast<unsigned char*>(to->QueryPointer(EngineDataVideoImage::kAddress));
    if (out == nullptr || rowBytes == 0)
        return 1;

    zuk::Image target_image(width, height, int(rowBytes), code, zuk::Image::Progressive, out);
    if (!ScaleFirst(mChannel[ch].previewConvert, mChannel[ch].previewWork, pixels, sw, sh, srow, scode, int(scan), target_image)) {
        // Layouts the conversion library has no row routine for (BGRA
        // pictures of the key channel) go through libswscale.
        zuk::Image in(sw, sh, srow, scode, zuk::Image::Interlace(scan), pixels);
        if (!mChannel[ch].previewConvert.convert(in, target_image, true))
            return 1;
    }

    CarryFrameTimes(*from, *to);
    return 0;
}

int Engine::AudioOnlyFrame(int ch, StreamsDataFrame& frame)
{
    ZUKTimeLog clock("GUA", 46);
    StreamsLib* sink = QueryConnect(kSinkBase + unsigned(ch));
    if (sink == nullptr)
        return 0;
    StreamsDataFrame write;
    if (StreamsData* audio = frame.QueryDataByType(kStreamsDataBlipId, 0))
        write.AddData(audio, true);
    int answer = 10;
    if (ThreadState(ch) == ZUK_ThreadState_Run)
        answer = sink->Write(write);
    clock.PrintDelta(mChannel[ch].name);
    return answer;
}

int Engine::ScaleVideo(int ch, NDIlib_FourCC_video_type_e code, unsigned char* source, unsigned int sourceRowBytes,
                       int sourceHeight, int sourceWidth, unsigned char* target, unsigned int targetRowBytes,
                       int targetHeight, int targetWidth)
{
    if (source == nullptr || target == nullptr || sourceHeight <= 0 || sourceWidth <= 0 || targetHeight <= 0 ||
        targetWidth <= 0 || sourceRowBytes == 0 || targetRowBytes == 0 || code != NDIlib_FourCC_video_type_UYVY)
        return 1;
    const unsigned k2vuy = zuk::fourcc("2vuy");
    zuk::Image in(sourceWidth, sourceHeight, int(sourceRowBytes), k2vuy, zuk::Image::Progressive, source);
    zuk::Image out(targetWidth, targetHeight, int(targetRowBytes), k2vuy, zuk::Image::Progressive, target);
    return mChannel[ch].scaleConvert.convert(in, out, true) ? 0 : 1;
}

void Engine::RunPreviewThread(int ch, int priority, Semaphore ready, int waitMs, int64_t gapUs)
{
    EngineChannel& c = mChannel[ch];
    int64_t last = NowUs() - 1000000;
    RunChannelThread(ch, "DoGUIThread", priority, c.pausedPreview, c.finishedPreview, [&] {
        // Until the next picture is due the thread waits, and the frames
        // that arrive meanwhile are handled together when it wakes (each
        // frame's audio still reaches the tile, in order): one wake-up per
        // picture instead of one per frame. A change of the thread state
        // ends the wait at once. Nobody watching, no picture is made and
        // what the tile is given needs no picture's pace: the thread wakes a
        // third as often, each wake-up costing more than the work it serves.
        const int64_t gap = c.previewUnwatched ? std::max(gapUs, kUnwatchedPreviewGapUs) : gapUs;
        const uint64_t seen = c.stateSignal.Generation();
        const int64_t early = last + gap - NowUs();
        if (early > 0) {
            c.stateSignal.WaitPast(seen, std::chrono::microseconds(std::min<int64_t>(early, gap)));
            if (ThreadState(ch) != ZUK_ThreadState_Run)
                return;
        }
        if (!c.semaphore[ready].tryAcquire(1, waitMs)) {
            WaitAfterTimeOut(ch, seen, 0);
            return;
        }
        // The releases of the frames this pass takes as well.
        if (const int more = c.semaphore[ready].available(); more > 0)
            c.semaphore[ready].tryAcquire(more);
        // Of the frames waiting, one is written with its times and status
        // when the last was long enough ago: the first while someone watches
        // (its picture is shown), the newest while nobody does (the tile
        // keeps the freshest status); every other frame gives the tile its
        // audio alone, in order.
        AcrFrame* taken[AcrFrameQueue::kCapacity];
        int count = 0;
        while (count < AcrFrameQueue::kCapacity && (taken[count] = c.sent.popFront()) != nullptr)
            ++count;
        const int shown = count == 0 || NowUs() - last < gap ? -1 : c.previewUnwatched ? count - 1 : 0;
        for (int i = 0; i < count; ++i) {
            AcrFrame* f = taken[i];
            if (i == shown) {
                last = NowUs();
                // The preview target is taken per picture so that a flush
                // that refills the pool never finds it held. It goes back to
                // the front: every picture is made in the same target, whose
                // pixels are still in the cache from the last one.
                AcrFrame* target = c.previewPool.popFront();
                if (target) {
                    DisplayFrame(ch, *f->slot->frame, *target->slot->frame);
                    c.previewPool.pushFront(target);
                }
            } else {
                AudioOnlyFrame(ch, *f->slot->frame);
            }
            c.ready.pushBack(f);
        }
    });
}
