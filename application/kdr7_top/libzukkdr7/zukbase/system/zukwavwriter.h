// RIFF/WAVE file writer with an optional broadcast-extension ("bext") chunk.
#pragma once

#include <cstdint>
#include <string>

#include "system/zukfileio.h"

struct ZUKWavWriterAudioFormat {
    int32_t channelCount;
    int32_t sampleRate;
    int32_t sampleSize;  // bits per sample
};

struct ZUKWavWriterVideoFormat {
    int32_t timeScale;
    int32_t frameDuration;
};

typedef int32_t ZUKWavWriterChunkFlag;
enum : int32_t {
    ZUK_WavWriterChunk_None = 0,
    ZUK_WavWriterChunk_Default = 1,
    ZUK_WavWriterChunk_BroadcastExtension = 2,
};

class ZUKWavWriter {
public:
    ZUKWavWriter(const std::string& fileName, const ZUKWavWriterAudioFormat& audio,
                 const ZUKWavWriterVideoFormat& video, const std::string& startTimecode = "00:00:00:00",
                 ZUKWavWriterChunkFlag flags = ZUK_WavWriterChunk_Default, bool useFloat = false);
    // Closes an open file without patching the sizes.
    virtual ~ZUKWavWriter() = default;
    ZUKWavWriter(const ZUKWavWriter&) = delete;
    ZUKWavWriter& operator=(const ZUKWavWriter&) = delete;

    // Creates (or empties) the file and writes the header.
    bool open();
    // Appends sample bytes unchanged; returns the count written.
    uint32_t write(const char* data, uint32_t length);
    // Patches the RIFF and data sizes and closes the file.
    void close();

    uint32_t headerSize() const { return mHeaderSize; }

protected:
    ZUKStatus Open(const std::string& path, int flags, int properties);
    ZUKStatus Close();
    uint32_t writeRawData(const char* data, uint32_t length);
    uint32_t writeRaw_uint8_t(uint8_t value, uint32_t count);
    uint32_t writeRaw_uint16_t(uint16_t value, uint32_t count);
    uint32_t writeRaw_uint32_t(uint32_t value, uint32_t count);
    bool writeHeader();

private:
    ZUKFileIO mFile;
    std::string mFileName;
    ZUKWavWriterAudioFormat mAudio;
    ZUKWavWriterVideoFormat mVideo;
    std::string mStartTimecode;
    ZUKWavWriterChunkFlag mFlags;
    bool mLittleEndian;
    uint32_t mHeaderSize;
    bool mUseFloat;
};
