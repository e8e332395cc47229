// CRP188: one SMPTE RP 188 / ST 12 timecode value: hours, minutes, seconds
// and frames in a timecode format, its text (hh:mm:ss:ff, ";" before the
// frames for drop-frame formats), its user bits (binary groups BG1..BG8) and
// the packed three-word register form of the card's RP 188 registers.
//
// Register form (low word = ST 12 bits 0-31, high word = bits 32-63):
//   low  0-3 frame units, 4-7 BG1, 8-9 frame tens, 10 drop frame, 11 colour
//        frame, 12-15 BG2, 16-19 second units, 20-23 BG3, 24-26 second tens,
//        27 field ID (BGF0 in the 25/50 fps class), 28-31 BG4
//   high 0-3 minute units, 4-7 BG5, 8-10 minute tens, 11 BGF0 (BGF2 in the
//        25/50 class), 12-15 BG6, 16-19 hour units, 20-23 BG7, 24-25 hour tens,
//        26 BGF1, 27 BGF2 (field ID in the 25/50 class), 28-31 BG8
//   DBB  0-7 output filter, 24-31 source
// In the 48/50/60 fps formats the frame digits hold the frame number halved
// and the field-ID bit its lowest bit.
//
// A value is used by one thread at a time. Nothing throws: text too short to
// hold hh:mm:ss:ff leaves the value unchanged and reports failure.
#pragma once

#include "kdr7messages.h"
#include "kdr7types.h"

#include <cstdint>
#include <ostream>
#include <string>

struct KDR7FrameDimensions;

typedef enum _TimecodeBurnMode : uint32_t {
    BurnModeTimecode = 0,
    BurnModeUserBits = 1,
    BurnModeNumber = 2,
    BurnModeDashes = 3,
} TimecodeBurnMode;

class CRP188 {
public:
    CRP188();
    CRP188(uint32_t frameCount, TimecodeFormat format);
    CRP188(uint32_t frames, uint32_t seconds, uint32_t minutes, uint32_t hours, TimecodeFormat format);
    CRP188(const KDR7_RP188 & reg, TimecodeFormat format = TimecodeFormatUnknown);
    CRP188(const std::string & text, TimecodeFormat format);
    CRP188(const CRP188 & other);
    CRP188 & operator=(const CRP188 & other);
    virtual ~CRP188();

    // ---- setting
    // The core setter: stores a non-zero format, normalises (frames carry into
    // seconds, seconds into minutes, minutes into hours, hours wrap at 24),
    // moves a dropped frame number to the first valid one, renders the text and
    // rebuilds the register words.
    void SetRP188(uint32_t frames, uint32_t seconds, uint32_t minutes, uint32_t hours, TimecodeFormat format);
    void SetRP188(uint32_t frameCount, TimecodeFormat format);
    void SetRP188(uint32_t frames, uint32_t seconds, uint32_t minutes, uint32_t hours, KDR7FrameRate rate,
                  bool dropFrame, bool doubleRate);
    // Decodes a register form; a DBB word of 0xFFFFFFFF changes nothing but the format.
    void SetRP188(const KDR7_RP188 & reg, TimecodeFormat format = TimecodeFormatUnknown);
    // Parses "hh:mm:ss:ff" (any separators); false, value unchanged but for a
    // non-zero format, for text shorter than 9 characters.
    bool SetRP188(const std::string & text, TimecodeFormat format);

    void SetDropFrame(bool set);
    void SetColorFrame(bool set);
    void SetVaricamFrameActive(bool set, unsigned int which);
    void SetVaricamRate(KDR7FrameRate rate);
    void SetFieldID(uint32_t id);
    void SetBFGBits(bool bgf0, bool bgf1, bool bgf2);
    bool SetBinaryGroup(uint32_t index, uint32_t value);
    bool SetUserBits(uint32_t value);
    void SetSource(uint8_t source);
    void SetOutputFilter(uint8_t filter);
    // Move the value by n frames within the day; return the new frame count.
    uint32_t AddFrames(uint32_t n);
    uint32_t SubtractFrames(uint32_t n);

    // ---- reading (the bool getters return the valid flag)
    bool IsValid() const { return mValid; }
    bool GetRP188Reg(KDR7_RP188 & reg) const;
    bool GetRP188Str(std::string & text) const;
    const char * GetRP188CString() const { return mText.c_str(); }
    bool GetRP188Frms(uint32_t & frames) const;
    bool GetRP188Secs(uint32_t & seconds) const;
    bool GetRP188Mins(uint32_t & minutes) const;
    bool GetRP188Hrs(uint32_t & hours) const;
    bool GetFrameCount(uint32_t & count) const;
    uint32_t GetFieldID() const;
    uint8_t GetSource() const;
    uint8_t GetOutputFilter() const;
    bool GetRP188UserBitsStr(std::string & text);
    const char * GetRP188UserBitsCString();
    uint32_t BinaryGroup(uint32_t index);
    uint32_t UDW(uint32_t index) const;
    uint32_t VaricamFrameRate();
    // Text from the stored numbers; with fieldMark and a 48/50/60 fps format
    // the frames are halved and followed by "=" (even) or ">" (odd).
    std::string GetTimeCodeString(bool fieldMark = false) const;
    TimecodeFormat GetFormat() const { return mFormat; }

    bool operator==(const CRP188 & other) const;

    // ---- the format table
    uint32_t FramesPerSecond(TimecodeFormat format = TimecodeFormatUnknown) const;
    bool FormatIsDropFrame(TimecodeFormat format = TimecodeFormatUnknown) const;
    bool FormatIs60_50fps(TimecodeFormat format = TimecodeFormatUnknown) const;
    bool FormatIsPAL(TimecodeFormat format = TimecodeFormatUnknown) const;
    KDR7FrameRate DefaultFrameRateForTimecodeFormat(TimecodeFormat format = TimecodeFormatUnknown) const;
    uint32_t MaxFramesPerDay(TimecodeFormat format = TimecodeFormatUnknown) const;
    void ConvertTimecode(uint32_t & frameCount, TimecodeFormat format, uint32_t hours, uint32_t minutes,
                         uint32_t seconds, uint32_t frames) const;
    void ConvertFrameCount(uint32_t frameCount, TimecodeFormat format, uint32_t & hours, uint32_t & minutes,
                           uint32_t & seconds, uint32_t & frames) const;

    // ---- burn-in
    // Prepares large glyphs for one pixel format and raster (10-bit and 8-bit
    // YCbCr, ARGB, ABGR, 10-bit DPX); percent is the top line as a percentage
    // of the raster height (0: 80 %). The glyph line always lies inside the raster.
    bool InitBurnIn(KDR7FrameBufferFormat format, const KDR7FrameDimensions & size, int percent = 0);
    // Draws into a frame whose rows are rowBytes apart; true when ready and
    // the value is valid. Nothing is written past the raster of InitBurnIn or
    // past rowBytes of a row.
    bool BurnTC(char * frame, int rowBytes, TimecodeBurnMode mode = BurnModeTimecode, long number = 0,
                bool fieldMark = false);

private:
    void Reset();
    void RenderText();
    void ConvertTcStrToReg();
    static void ConvertTcStrToVal(const std::string & text, uint32_t & hours, uint32_t & minutes, uint32_t & seconds,
                                  uint32_t & frames);
    void RP188ToUserBits();
    bool IsPALClass(TimecodeFormat f) const;
    void FreeBurnIn();
    bool BurnGlyphs(char * frame, int rowBytes, const int * glyphs, int count);

    TimecodeFormat mFormat = TimecodeFormatUnknown;
    bool mValid = false;
    uint32_t mFrames = 0, mSeconds = 0, mMinutes = 0, mHours = 0;
    std::string mText;
    std::string mUserBitsText;
    uint32_t mBG[8] = {};
    uint32_t mDBB = 0, mLow = 0, mHigh = 0;

    // burn-in state
    bool mBurnReady = false;
    uint8_t * mGlyphs = nullptr;
    KDR7FrameBufferFormat mBurnFormat = KDR7_FBF_INVALID;
    uint32_t mBurnWidth = 0, mBurnHeight = 0;
    uint32_t mGlyphWidthBytes = 0, mGlyphHeight = 0;
    uint32_t mBurnLeft = 0, mBurnTop = 0;
    uint32_t mBurnRowBytes = 0;
};

std::ostream & operator<<(std::ostream & os, const CRP188 & value);

// The raw register triple as "DBB=0x........|HI=0x........|LO=0x........"
// (lower-case hex); leaves the stream decimal with '0' as fill character.
std::ostream & PrintRP188Registers(std::ostream & os, const RP188_STRUCT & value);

// Copies rows lines of width bytes from consecutive source rows to destination
// rows rowBytes apart.
void CopyDigit(const uint8_t * source, int width, int rows, char * destination, int rowBytes);
// Writes one pixel's chroma and luma into v210 words at the cursor (index mod
// 3 selects the slot; the cursor advances by a word after slots 1 and 2).
void writeV210Pixel(char ** cursor, int index, int chroma, int luma);
