// The analog CEA-608 line-21 waveform in one 720-pixel 8-bit 4:2:2 line (Cb Y Cr Y, '2vuy'):
// the encoder builds the line of a byte pair (clock run-in, start bits, 16 data bits; the
// chroma of every pixel 0x80); the class-level decoder finds the clock and reads the pair.
#ifndef ZUKCC_KDR7LINE21CAPTIONER_H
#define ZUKCC_KDR7LINE21CAPTIONER_H

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kdr7captionlogconfig.h"

class CKDR7Line21Captioner : public CKDR7CaptionLogConfig {
 public:
  static constexpr uint32_t kPixelsPerLine = 720;
  static constexpr uint32_t kBytesPerLine = 2 * kPixelsPerLine;
  static constexpr size_t kNotFound = 0x7FFFFFFFFFFFFFFFull;

  CKDR7Line21Captioner();
  ~CKDR7Line21Captioner() override;

  // Writes both bytes (exactly as given: the caller supplies parity) into the line and returns
  // its 1,440 bytes, valid until the next encode.
  virtual uint8_t* EncodeLine(uint8_t char1, uint8_t char2);
  // Lays out the fixed part of the line (blanking, clock run-in, start bits).
  virtual void InitEncodeBuffer();
  // Writes the 213 pixels of one byte from `out`; returns the pointer behind them.
  virtual uint8_t* EncodeCharacter(uint8_t* out, uint8_t ch);

  // The luma byte of the pixel at which data bit 0 is sampled, or null when the line carries
  // no valid clock run-in and start bits. `line` must hold a whole 720-pixel line.
  static const uint8_t* FindFirstDataBit_NTSC(const void* line);
  // The same on a byte vector: the byte index, or kNotFound (also for a vector shorter than a line).
  static size_t FindFirstDataBit_NTSC(const std::vector<uint8_t>& line);
  // False with both bytes 0xFF when no caption waveform is found.
  static bool DecodeLine(const void* line, uint8_t& char1, uint8_t& char2);
  static bool DecodeLine(const std::vector<uint8_t>& line, std::vector<uint8_t>& bytes);

 private:
  uint8_t mLine[kBytesPerLine];
  bool mEncodeBufferReady;
  uint32_t mLineStartOffset;
  uint32_t mDataStartIndex;
};

#endif  // ZUKCC_KDR7LINE21CAPTIONER_H
