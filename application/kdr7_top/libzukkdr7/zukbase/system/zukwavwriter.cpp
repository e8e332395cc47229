#include "system/zukwavwriter.h"

#include <ctime>
#include <vector>

#include "system/zuktimebase.h"
#include "system/zuktimecode.h"

namespace {
constexpr uint32_t kPlainHeader = 44;
constexpr uint32_t kBextHeader = 654;
constexpr uint32_t kBextSize = 602;
}  // namespace

ZUKWavWriter::ZUKWavWriter(const std::string& fileName, const ZUKWavWriterAudioFormat& audio,
                           const ZUKWavWriterVideoFormat& video, const std::string& startTimecode,
                           ZUKWavWriterChunkFlag flags, bool useFloat)
    : mFileName(fileName),
      mAudio(audio),
      mVideo(video),
      mStartTimecode(startTimecode),
      mFlags(flags),
      mLittleEndian(true),
      mHeaderSize((flags & ZUK_WavWriterChunk_BroadcastExtension) ? kBextHeader : kPlainHeader),
      mUseFloat(useFloat)
{
}

ZUKStatus ZUKWavWriter::Open(const std::string& path, int flags, int properties)
{
    return mFile.Open(path, flags, properties);
}

ZUKStatus ZUKWavWriter::Close()
{
    return mFile.Close();
}

bool ZUKWavWriter::open()
{
    if (Open(mFileName, ZUK_FILE_WRITE | ZUK_FILE_APPEND, 1) != ZUK_STATUS_SUCCESS)
        return false;
    return writeHeader();
}

uint32_t ZUKWavWriter::write(const char* data, uint32_t length)
{
    return writeRawData(data, length);
}

void ZUKWavWriter::close()
{
    if (!mFile.IsOpen())  // safer: no sizes are patched into a file that is not open
        return;
    const int64_t length = mFile.Tell();
    mLittleEndian = true;
    mFile.Seek(4, ZUK_FILE_SEEK_SET);
    writeRaw_uint32_t(static_cast<uint32_t>(length - 8), 1);
    mFile.Seek(mHeaderSize - 4, ZUK_FILE_SEEK_SET);
    writeRaw_uint32_t(static_cast<uint32_t>(length - mHeaderSize), 1);
    Close();
}

uint32_t ZUKWavWriter::writeRawData(const char* data, uint32_t length)
{
    return mFile.Write(reinterpret_cast<const uint8_t*>(data), length);
}

uint32_t ZUKWavWriter::writeRaw_uint8_t(uint8_t value, uint32_t count)
{
    uint32_t total = 0;
    for (uint32_t i = 0; i < count; ++i)
        total += mFile.Write(&value, 1);
    return total;
}

uint32_t ZUKWavWriter::writeRaw_uint16_t(uint16_t value, uint32_t count)
{
    uint8_t bytes[2];
    if (mLittleEndian) {
        bytes[0] = static_cast<uint8_t>(value);
        bytes[1] = static_cast<uint8_t>(value >> 8);
    } else {
        bytes[0] = static_cast<uint8_t>(value >> 8);
        bytes[1] = static_cast<uint8_t>(value);
    }
    uint32_t total = 0;
    for (uint32_t i = 0; i < count; ++i)
        total += mFile.Write(bytes, 2);
    return total;
}

uint32_t ZUKWavWriter::writeRaw_uint32_t(uint32_t value, uint32_t count)
{
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i)
        bytes[mLittleEndian ? i : 3 - i] = static_cast<uint8_t>(value >> (8 * i));
    uint32_t total = 0;
    for (uint32_t i = 0; i < count; ++i)
        total += mFile.Write(bytes, 4);
    return total;
}

bool ZUKWavWriter::writeHeader()
{
    mLittleEndian = true;
    writeRawData("RIFF", 4);
    writeRaw_uint32_t(0, 1);
    writeRawData("WAVE", 4);

    if (mFlags & ZUK_WavWriterChunk_BroadcastExtension) {
        int64_t scale = mVideo.timeScale;
        int64_t duration = mVideo.frameDuration;
        if (scale == 24000 && duration == 1001)
            duration = 1000;  // 23.976 timecode counts like 24
        ZUKTimeBase timeBase(scale, duration);
        timeBase.SetAudioRate(mAudio.sampleRate);
        const ZUKTimeCode start(mStartTimecode, timeBase);
        const uint64_t reference = static_cast<uint64_t>(timeBase.FramesToSamples(start.QueryFrame()));

        const time_t now = std::time(nullptr);
        struct tm local{};
        localtime_r(&now, &local);
        char date[11] = {};
        char clock[9] = {};
        std::strftime(date, sizeof date, "%Y:%m:%d", &local);
        std::strftime(clock, sizeof clock, "%H:%M:%S", &local);

        writeRawData("bext", 4);
        writeRaw_uint32_t(kBextSize, 1);
        writeRaw_uint8_t(0, 256);  // description
        writeRaw_uint8_t(0, 32);   // originator
        writeRaw_uint8_t(0, 32);   // originator reference
        writeRawData(date, 10);
        writeRawData(clock, 8);
        writeRaw_uint32_t(static_cast<uint32_t>(reference), 1);
        writeRaw_uint32_t(static_cast<uint32_t>(reference >> 32), 1);
        writeRaw_uint16_t(1, 1);   // version
        writeRaw_uint8_t(0, 64);   // UMID
        writeRaw_uint8_t(0, 190);  // reserved
    }

    const uint32_t blockAlign = static_cast<uint32_t>(mAudio.channelCount) * static_cast<uint32_t>(mAudio.sampleSize) / 8;
    writeRawData("fmt ", 4);
    writeRaw_uint32_t(16, 1);
    writeRaw_uint16_t(mUseFloat ? 3 : 1, 1);
    writeRaw_uint16_t(static_cast<uint16_t>(mAudio.channelCount), 1);
    writeRaw_uint32_t(static_cast<uint32_t>(mAudio.sampleRate), 1);
    writeRaw_uint32_t(static_cast<uint32_t>(mAudio.sampleRate) * static_cast<uint32_t>(mAudio.channelCount) *
                          static_cast<uint32_t>(mAudio.sampleSize) / 8,
                      1);
    writeRaw_uint16_t(static_cast<uint16_t>(blockAlign), 1);
    writeRaw_uint16_t(static_cast<uint16_t>(mAudio.sampleSize), 1);
    writeRawData("data", 4);
    writeRaw_uint32_t(0, 1);
    // Sounder than true regardless: a header that did not reach the file whole fails the open.
    return mFile.Tell() == static_cast<int64_t>(mHeaderSize);
}
