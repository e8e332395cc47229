// RP 188 timecode value, its conversions and its burn-in into frame buffers.
#include "kdr7rp188.h"

#include "kdr7formatdescriptor.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <new>

namespace {

// One row of the format table. The conversions, the register packing and the burn-in take their
// per-format behaviour from here instead of switching on the format.
struct FormatInfo {
    uint32_t fps;
    uint32_t dropped;  // frames dropped per dropping minute; 0 for non-drop formats
    bool highRate;     // 48/50/60 fps: frame digits hold the frame number halved
    bool pal;          // 25/50 fps: field ID and BGF0/BGF2 sit elsewhere
    KDR7FrameRate defaultRate;
};

// Indexed directly by the TimecodeFormat value, so the rows must stay in the order of that enum.
// Row 0 serves the unknown format with 30 fps, which keeps the divisions by fps elsewhere from
// dividing by zero.
const FormatInfo kFormats[9] = {
    {30, 0, false, false, KDR7_FRAMERATE_UNKNOWN}, {24, 0, false, false, KDR7_FRAMERATE_2400},
    {25, 0, false, true, KDR7_FRAMERATE_2500},     {30, 0, false, false, KDR7_FRAMERATE_3000},
    {30, 2, false, false, KDR7_FRAMERATE_3000},    {48, 0, true, false, KDR7_FRAMERATE_5000},
    {50, 0, true, true, KDR7_FRAMERATE_5000},      {60, 0, true, false, KDR7_FRAMERATE_6000},
    {60, 4, true, false, KDR7_FRAMERATE_6000},
};

// A value beyond the last format falls back to row 0 instead of reading past the table.
const FormatInfo & Info(TimecodeFormat f) { return f <= TimecodeFormat60DF ? kFormats[f] : kFormats[0]; }

inline void SetBit(uint32_t & word, unsigned bit, bool set) {
    if (set)
        word |= (1u << bit);
    else
        word &= ~(1u << bit);
}

// Clears the four bits before setting them, so an old digit does not mix with the new one. A value
// above 15 loses its upper bits and cannot spill into neighbouring fields.
inline void SetNibble(uint32_t & word, unsigned bit, uint32_t value) {
    word = (word & ~(0xFu << bit)) | ((value & 0xF) << bit);
}

// Reads the leading decimal digits of the two characters at pos (0 when the
// piece does not start with a digit: no blank, sign or base prefix is taken;
// a piece past the text's end is empty).
uint32_t Piece(const std::string & text, size_t pos) {
    uint32_t value = 0;
    for (size_t i = pos; i < pos + 2 && i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    return value;
}

const char kTimecodeFormat[] = "%02d:%02d:%02d:%02d";
const char kTimecodeFormatDF[] = "%02d:%02d:%02d;%02d";

std::string TimecodeText(bool dropFrame, uint32_t hours, uint32_t minutes, uint32_t seconds, uint32_t frames) {
    char buf[48];
    std::snprintf(buf, sizeof buf, dropFrame ? kTimecodeFormatDF : kTimecodeFormat, static_cast<int>(hours),
                  static_cast<int>(minutes), static_cast<int>(seconds), static_cast<int>(frames));
    return buf;
}

}  // namespace

// ===================================================================== value

CRP188::CRP188() { Reset(); }

CRP188::CRP188(uint32_t frameCount, TimecodeFormat format) {
    Reset();
    SetRP188(frameCount, format);
}

CRP188::CRP188(uint32_t frames, uint32_t seconds, uint32_t minutes, uint32_t hours, TimecodeFormat format) {
    Reset();
    SetRP188(frames, seconds, minutes, hours, format);
}

CRP188::CRP188(const KDR7_RP188 & reg, TimecodeFormat format) {
    Reset();
    SetRP188(reg, format);
}

CRP188::CRP188(const std::string & text, TimecodeFormat format) {
    Reset();
    SetRP188(text, format);
}

CRP188::CRP188(const CRP188 & other) { *this = other; }

CRP188 & CRP188::operator=(const CRP188 & other) {
    // Assigning an object to itself returns here, before its glyphs are freed, so a prepared
    // burn-in survives.
    if (this == &other)
        return *this;
    // The value is copied; the burn-in glyphs belong to each object.
    FreeBurnIn();
    mFormat = other.mFormat;
    mValid = other.mValid;
    mFrames = other.mFrames;
    mSeconds = other.mSeconds;
    mMinutes = other.mMinutes;
    mHours = other.mHours;
    mText = other.mText;
    mUserBitsText = other.mUserBitsText;
    std::memcpy(mBG, other.mBG, sizeof mBG);
    mDBB = other.mDBB;
    mLow = other.mLow;
    mHigh = other.mHigh;
    return *this;
}

CRP188::~CRP188() { FreeBurnIn(); }

void CRP188::Reset() {
    mFormat = TimecodeFormatUnknown;
    mValid = false;
    mFrames = mSeconds = mMinutes = mHours = 0;
    mText.clear();
    mUserBitsText.clear();
    std::memset(mBG, 0, sizeof mBG);
    mDBB = mLow = mHigh = 0;
    FreeBurnIn();
}

bool CRP188::IsPALClass(TimecodeFormat f) const { return Info(f == TimecodeFormatUnknown ? mFormat : f).pal; }

// Here and in the queries below, format 0 means "use the object's own format". If that is unknown
// as well, the answer is the 30 fps non-drop row.
uint32_t CRP188::FramesPerSecond(TimecodeFormat f) const { return Info(f ? f : mFormat).fps; }
bool CRP188::FormatIsDropFrame(TimecodeFormat f) const { return Info(f ? f : mFormat).dropped != 0; }
bool CRP188::FormatIs60_50fps(TimecodeFormat f) const { return Info(f ? f : mFormat).highRate; }
bool CRP188::FormatIsPAL(TimecodeFormat f) const { return Info(f ? f : mFormat).pal; }
KDR7FrameRate CRP188::DefaultFrameRateForTimecodeFormat(TimecodeFormat f) const {
    return Info(f ? f : mFormat).defaultRate;
}

uint32_t CRP188::MaxFramesPerDay(TimecodeFormat f) const {
    const FormatInfo & i = Info(f ? f : mFormat);
    // A drop-frame day has 144 ten-minute blocks, and nine minutes in each block skip i.dropped
    // numbers. At 30DF that is 144 * (18000 - 18) = 2589408 frames, against 2592000 without
    // dropping.
    if (i.dropped)
        return 144 * (600 * i.fps - 9 * i.dropped);
    return i.fps * 86400;
}

void CRP188::ConvertTimecode(uint32_t & count, TimecodeFormat format, uint32_t hours, uint32_t minutes,
                             uint32_t seconds, uint32_t frames) const {
    const FormatInfo & i = Info(format ? format : mFormat);
    const uint32_t F = i.fps, D = i.dropped;
    if (!D) {
        count = frames + (seconds + 60 * (60 * hours + minutes)) * F;
        return;
    }
    // M is the length of a dropping minute and T that of a ten-minute block, in real frames. For
    // 30DF, M = 1800 - 2 = 1798 and T = 9 * 1798 + 1800 = 17982.
    const uint32_t M = 60 * F - D, T = 9 * M + 60 * F;
    count = T * (6 * hours + minutes / 10);
    const uint32_t m = minutes % 10;
    if (m == 0) {
        count += F * seconds + frames;
        return;
    }
    // The block's first minute is full length and the m - 1 after it are short. So 00:01:00;02
    // gives 1800 + 0 + (2 - 2) = 1800, directly after 00:00:59;29, which is 1799.
    count += 60 * F + (m - 1) * M;
    if (seconds == 0) {
        // Frame numbers below D do not exist at the start of a dropping minute. They count as the
        // minute's first frame, and the test keeps the unsigned subtraction from wrapping.
        if (frames >= D)
            count += frames - D;
    } else {
        // Second 0 of a dropping minute has F - D frames and later seconds have F. At 30DF,
        // 00:01:01;00 is 1800 + 28 = 1828.
        count += (F - D) + F * (seconds - 1) + frames;
    }
}

void CRP188::ConvertFrameCount(uint32_t count, TimecodeFormat format, uint32_t & hours, uint32_t & minutes,
                               uint32_t & seconds, uint32_t & frames) const {
    const FormatInfo & i = Info(format ? format : mFormat);
    const uint32_t F = i.fps, D = i.dropped;
    if (!D) {
        // Counts past midnight wrap to the start of the day, so the hour stays below 24. The
        // drop-frame branch does the same with 144 * T.
        count %= F * 86400;
        hours = count / (F * 3600);
        uint32_t rest = count % (F * 3600);
        minutes = rest / (F * 60);
        rest %= F * 60;
        seconds = rest / F;
        frames = rest % F;
        return;
    }
    const uint32_t M = 60 * F - D, T = 9 * M + 60 * F;
    count %= 144 * T;
    hours = count / (6 * T);
    const uint32_t rest = count % (6 * T);
    uint32_t r = rest % T;
    const uint32_t tens = (rest / T) * 10;
    // The first minute of a ten-minute block drops nothing, so plain division works there. The
    // other nine are handled below in units of M.
    if (r < 60 * F) {
        minutes = tens;
        seconds = r / F;
        frames = r % F;
        return;
    }
    r -= 60 * F;
    minutes = tens + 1 + r / M;
    r %= M;
    // Inverse of the two cases in ConvertTimecode. At 30DF, count 1800 leaves r = 0 and becomes
    // second 0, frame 2; count 1828 leaves r = 28 and becomes second 1, frame 0.
    if (r < F - D) {
        seconds = 0;
        frames = r + D;
    } else {
        seconds = (r - (F - D)) / F + 1;
        frames = (r - (F - D)) % F;
    }
}

void CRP188::RenderText() { mText = TimecodeText(FormatIsDropFrame(), mHours, mMinutes, mSeconds, mFrames); }

void CRP188::ConvertTcStrToVal(const std::string & text, uint32_t & hours, uint32_t & minutes, uint32_t & seconds,
                               uint32_t & frames) {
    hours = Piece(text, 0);
    minutes = Piece(text, 3);
    seconds = Piece(text, 6);
    frames = Piece(text, 9);
}

// Builds the register words from mText, so RenderText must have run for the current time. It
// starts from zero words, which also wipes user bits, flags and the DBB word; whoever calls it
// sets those afterwards.
void CRP188::ConvertTcStrToReg() {
    mDBB = mLow = mHigh = 0;
    const FormatInfo & i = Info(mFormat);
    uint32_t hours, minutes, seconds, f;
    ConvertTcStrToVal(mText, hours, minutes, seconds, f);
    if (f > i.fps - 1)
        f = i.fps - 1;
    bool fieldBit = false;
    // The frame tens have two bits, too few for 50 or 60 fps. The frame number is halved and its
    // lowest bit goes to the field bit: at 60 fps, frame 37 is stored as 18 with the field bit
    // set.
    if (i.highRate) {
        fieldBit = (f & 1) != 0;
        f /= 2;
    }
    // Digits go in as BCD, one per byte's low nibble, which leaves the high nibbles free for user
    // bits. 12:34:56:18 at 30 fps gives mLow 0x05060108 and mHigh 0x01020304.
    mLow |= (f % 10) | ((f / 10 % 4) << 8);
    mLow |= ((seconds % 10) << 16) | ((seconds / 10 % 8) << 24);
    mHigh |= (minutes % 10) | ((minutes / 10 % 8) << 8);
    mHigh |= ((hours % 10) << 16) | ((hours / 10 % 4) << 24);
    if (i.highRate)
        SetFieldID(fieldBit ? 1 : 0);
}

void CRP188::SetRP188(uint32_t frames, uint32_t seconds, uint32_t minutes, uint32_t hours, TimecodeFormat format) {
    if (format != TimecodeFormatUnknown)
        mFormat = format;
    const FormatInfo & i = Info(mFormat);
    const uint32_t F = i.fps;
    // Excess carries upward and hours wrap at 24: at 25 fps, 30 frames become 1 second and 5
    // frames. The order matters, because each unit must have received its carry before it is
    // reduced.
    seconds += frames / F;
    frames %= F;
    minutes += seconds / 60;
    seconds %= 60;
    hours += minutes / 60;
    minutes %= 60;
    hours %= 24;
    // Moves a dropped number to the first one that exists: at 30DF, 00:01:00;00 and 00:01:00;01
    // both become 00:01:00;02. It has to come after the carries, since they can create such a
    // time.
    if (i.dropped && minutes % 10 != 0 && seconds == 0 && frames < i.dropped)
        frames = i.dropped;
    mFrames = frames;
    mSeconds = seconds;
    mMinutes = minutes;
    mHours = hours;
    // The text must be rendered first, because ConvertTcStrToReg reads the digits back from mText.
    // The flag setters below must follow it, because it clears the words they write to.
    RenderText();
    ConvertTcStrToReg();
    mValid = true;
    SetVaricamFrameActive(false, 0);
    SetVaricamFrameActive(false, 1);
    SetDropFrame(i.dropped != 0);
    SetColorFrame(false);
    SetVaricamRate(i.defaultRate);
    // For high-rate formats ConvertTcStrToReg has already put the frame's lowest bit into the
    // field bit, and clearing it here would turn odd frames into even ones.
    if (!i.highRate)
        SetFieldID(0);
    SetBFGBits(false, false, false);
}

void CRP188::SetRP188(uint32_t frameCount, TimecodeFormat format) {
    if (format != TimecodeFormatUnknown)
        mFormat = format;
    uint32_t h, m, s, f;
    ConvertFrameCount(frameCount, mFormat, h, m, s, f);
    // The conversion yields hours first but this overload takes frames first, hence the reversed
    // arguments.
    SetRP188(f, s, m, h, mFormat);
}

void CRP188::SetRP188(uint32_t frames, uint32_t seconds, uint32_t minutes, uint32_t hours, KDR7FrameRate rate,
                      bool dropFrame, bool doubleRate) {
    TimecodeFormat f;
    switch (rate) {
    case KDR7_FRAMERATE_6000:
    case KDR7_FRAMERATE_5994:
        f = dropFrame ? TimecodeFormat60DF : TimecodeFormat60;
        break;
    case KDR7_FRAMERATE_3000:
    case KDR7_FRAMERATE_2997:
        // At 25, 29.97 or 30 fps, doubleRate selects the format with twice the frame count. 29.97
        // with dropFrame and doubleRate gives TimecodeFormat60DF.
        f = doubleRate ? (dropFrame ? TimecodeFormat60DF : TimecodeFormat60)
                       : (dropFrame ? TimecodeFormat30DF : TimecodeFormat30);
        break;
    case KDR7_FRAMERATE_2500: f = doubleRate ? TimecodeFormat50 : TimecodeFormat25; break;
    case KDR7_FRAMERATE_2400: f = doubleRate ? TimecodeFormat48 : TimecodeFormat24; break;
    case KDR7_FRAMERATE_2398: f = TimecodeFormat24; break;
    case KDR7_FRAMERATE_5000: f = TimecodeFormat50; break;
    case KDR7_FRAMERATE_4800: f = TimecodeFormat48; break;
    default: f = TimecodeFormat30DF; break;
    }
    SetRP188(frames, seconds, minutes, hours, f);
}

void CRP188::SetRP188(const KDR7_RP188 & reg, TimecodeFormat format) {
    if (format != TimecodeFormatUnknown)
        mFormat = format;
    // A DBB word of all ones marks an absent timecode. The time, the text and the valid flag stay
    // as they were, though a format passed in has already been taken over.
    if (reg.fDBB == 0xFFFFFFFFu)
        return;
    const uint32_t lo = reg.fLo, hi = reg.fHi;
    const uint32_t hours = ((hi >> 24) & 3) * 10 + ((hi >> 16) & 0xF);
    const uint32_t minutes = ((hi >> 8) & 7) * 10 + (hi & 0xF);
    const uint32_t seconds = ((lo >> 24) & 7) * 10 + ((lo >> 16) & 0xF);
    uint32_t frames = ((lo >> 8) & 3) * 10 + (lo & 0xF);
    // Undoes the halving of ConvertTcStrToReg: stored frame 18 with the field bit set becomes 18 *
    // 2 + 1 = 37. The field bit is in the high word for 25/50 fps and in the low word otherwise.
    if (Info(mFormat).highRate) {
        const bool field = Info(mFormat).pal ? (hi >> 27) & 1 : (lo >> 27) & 1;
        frames = frames * 2 + (field ? 1 : 0);
    }
    // The separator follows the drop flag in the register, not mFormat. Even the largest digits
    // the masks let through fit two places, for example (3 * 10 + 15) * 2 + 1 = 91 frames, so the
    // fixed text positions hold.
    mText = TimecodeText(((lo >> 10) & 1) != 0, hours, minutes, seconds, frames);
    ConvertTcStrToVal(mText, mHours, mMinutes, mSeconds, mFrames);
    // The words are kept as received, so user bits and flags survive here, unlike in the overloads
    // that rebuild them from a time.
    mDBB = reg.fDBB;
    mLow = lo;
    mHigh = hi;
    mValid = true;
}

bool CRP188::SetRP188(const std::string & text, TimecodeFormat format) {
    if (format != TimecodeFormatUnknown)
        mFormat = format;
    // hh:mm:ss:ff: the pieces sit at 0, 3, 6 and 9. A text too short to hold
    // the frames piece comes from outside (an anc packet), so it is refused with
    // false instead of an exception, and the value is left as it was.
    if (text.size() < 9)
        return false;
    uint32_t hours, minutes, seconds, frames;
    ConvertTcStrToVal(text, hours, minutes, seconds, frames);
    SetRP188(frames, seconds, minutes, hours, mFormat);
    return true;
}

void CRP188::SetDropFrame(bool set) { SetBit(mLow, 10, set); }
void CRP188::SetColorFrame(bool set) { SetBit(mLow, 11, set); }
// Bits 5 and 4 lie in the nibble of binary group 1, so these flags share space with the user bits.
void CRP188::SetVaricamFrameActive(bool set, unsigned int which) { SetBit(mLow, which == 0 ? 5 : 4, set); }

void CRP188::SetVaricamRate(KDR7FrameRate rate) {
    uint32_t v = 0;
    switch (rate) {
    case KDR7_FRAMERATE_6000: case KDR7_FRAMERATE_5994: v = 60; break;
    case KDR7_FRAMERATE_3000: case KDR7_FRAMERATE_2997: v = 30; break;
    case KDR7_FRAMERATE_2500: v = 25; break;
    case KDR7_FRAMERATE_2400: case KDR7_FRAMERATE_2398: v = 24; break;
    case KDR7_FRAMERATE_5000: v = 50; break;
    case KDR7_FRAMERATE_4800: case KDR7_FRAMERATE_4795: v = 48; break;
    case KDR7_FRAMERATE_1500: case KDR7_FRAMERATE_1498: v = 15; break;
    default: v = 0; break;
    }
    // Stores the rate as two BCD digits in binary groups 4 and 3: 24 puts 2 in bits 28-31 and 4 in
    // bits 20-23. User bits set earlier in those groups are overwritten, and VaricamFrameRate
    // reads the digits back.
    SetNibble(mLow, 28, v / 10);
    SetNibble(mLow, 20, v % 10);
}

void CRP188::SetFieldID(uint32_t id) {
    if (IsPALClass(mFormat))
        SetBit(mHigh, 27, id != 0);
    else
        SetBit(mLow, 27, id != 0);
}

uint32_t CRP188::GetFieldID() const { return IsPALClass(mFormat) ? (mHigh >> 27) & 1 : (mLow >> 27) & 1; }

// For each format class, bgf0 and bgf2 use the positions that SetFieldID leaves free: the field
// bit is high bit 27 for 25/50 fps and low bit 27 otherwise. A field bit that is already set
// therefore survives this call.
void CRP188::SetBFGBits(bool bgf0, bool bgf1, bool bgf2) {
    SetBit(mHigh, 26, bgf1);
    if (IsPALClass(mFormat)) {
        SetBit(mLow, 27, bgf0);
        SetBit(mHigh, 11, bgf2);
    } else {
        SetBit(mHigh, 11, bgf0);
        SetBit(mHigh, 27, bgf2);
    }
}

bool CRP188::SetBinaryGroup(uint32_t index, uint32_t value) {
    if (index < 1 || index > 8)
        return false;
    mBG[index - 1] = value;
    // Groups take the high nibble of each byte. Index 1 gives bit 4 and index 4 gives bit 28 of
    // mLow; index 5 gives 36 % 32 = 4, this time in mHigh.
    SetNibble(index <= 4 ? mLow : mHigh, (8 * index - 4) % 32, value);
    return true;
}

// The lowest nibble goes to group 1. With 0x12345678, group 1 holds 8 and group 8 holds 1, and
// GetRP188UserBitsStr shows "12 34 56 78". Set user bits after the time, since setting a time
// clears them.
bool CRP188::SetUserBits(uint32_t value) {
    for (uint32_t i = 1; i <= 8; ++i)
        SetBinaryGroup(i, (value >> (4 * (i - 1))) & 0xF);
    return true;
}

// The DBB word holds the source in its top byte and the output filter in its lowest; both setters
// leave the other bits alone.
void CRP188::SetSource(uint8_t source) { mDBB = (mDBB & 0x00FFFFFFu) | (uint32_t(source) << 24); }
void CRP188::SetOutputFilter(uint8_t filter) { mDBB = (mDBB & 0xFFFFFF00u) | filter; }
uint8_t CRP188::GetSource() const { return uint8_t(mDBB >> 24); }
uint8_t CRP188::GetOutputFilter() const { return uint8_t(mDBB); }

uint32_t CRP188::AddFrames(uint32_t n) {
    uint32_t count = 0;
    GetFrameCount(count);
    const uint64_t perDay = MaxFramesPerDay();
    // The sum is formed in 64 bits, so a large n cannot overflow before the wrap at midnight. At
    // 30 fps, 2591999 plus 1 gives 0. The time is then set afresh, which clears user bits and the
    // DBB word.
    count = uint32_t((uint64_t(count) + n) % perDay);
    SetRP188(count, mFormat);
    return count;
}

uint32_t CRP188::SubtractFrames(uint32_t n) {
    uint32_t count = 0;
    GetFrameCount(count);
    const uint64_t perDay = MaxFramesPerDay();
    // Reducing n to less than a day first keeps count + perDay - back above zero in unsigned
    // arithmetic. At 30 fps, 0 minus 1 gives 2591999.
    const uint64_t back = n % perDay;
    count = uint32_t((uint64_t(count) + perDay - back) % perDay);
    SetRP188(count, mFormat);
    return count;
}

// The words are written out whether or not the value is valid, so callers have to look at the
// result. The getters below behave the same way.
bool CRP188::GetRP188Reg(KDR7_RP188 & reg) const {
    reg.fDBB = mDBB;
    reg.fLo = mLow;
    reg.fHi = mHigh;
    return mValid;
}

bool CRP188::GetRP188Str(std::string & text) const {
    text = mText;
    return mValid;
}

bool CRP188::GetRP188Frms(uint32_t & v) const { v = mFrames; return mValid; }
bool CRP188::GetRP188Secs(uint32_t & v) const { v = mSeconds; return mValid; }
bool CRP188::GetRP188Mins(uint32_t & v) const { v = mMinutes; return mValid; }
bool CRP188::GetRP188Hrs(uint32_t & v) const { v = mHours; return mValid; }

bool CRP188::GetFrameCount(uint32_t & count) const {
    ConvertTimecode(count, mFormat, mHours, mMinutes, mSeconds, mFrames);
    return mValid;
}

// Reloads mBG from the register words, which are the authority: changes made by SetVaricamRate or
// a register load show up after this call. The text runs from group 8 down to group 1.
void CRP188::RP188ToUserBits() {
    for (int i = 0; i < 4; ++i) {
        mBG[i] = (mLow >> (4 + 8 * i)) & 0xF;
        mBG[i + 4] = (mHigh >> (4 + 8 * i)) & 0xF;
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X%X %X%X %X%X %X%X", mBG[7] & 0xF, mBG[6] & 0xF, mBG[5] & 0xF, mBG[4] & 0xF,
                  mBG[3] & 0xF, mBG[2] & 0xF, mBG[1] & 0xF, mBG[0] & 0xF);
    mUserBitsText = buf;
}

bool CRP188::GetRP188UserBitsStr(std::string & text) {
    RP188ToUserBits();
    text = mUserBitsText;
    return mValid;
}

const char * CRP188::GetRP188UserBitsCString() {
    RP188ToUserBits();
    // The pointer leads into this object's string and stops being usable once the text is rebuilt
    // or the object goes away.
    return mUserBitsText.c_str();
}

uint32_t CRP188::BinaryGroup(uint32_t index) {
    RP188ToUserBits();
    return (index >= 1 && index <= 8) ? mBG[index - 1] : 0;
}

// Numbers the nibbles of both words from 1 to 16, low word first. Odd indexes yield time digits
// with their flag bits, even ones the binary groups: index 1 is the frame units, index 2 is group
// 1.
uint32_t CRP188::UDW(uint32_t index) const {
    if (index >= 1 && index <= 8)
        return (mLow >> (4 * (index - 1))) & 0xF;
    if (index >= 9 && index <= 16)
        return (mHigh >> (4 * (index - 9))) & 0xF;
    return 0;
}

uint32_t CRP188::VaricamFrameRate() {
    RP188ToUserBits();
    return mBG[2] + 10 * mBG[3];
}

std::string CRP188::GetTimeCodeString(bool fieldMark) const {
    // With a field mark, high-rate frames are shown as frame pairs plus a sign: at 60 fps, frame
    // 36 ends in "18=" and frame 37 in "18>". Other formats print the frame number unchanged.
    const bool halve = fieldMark && FormatIs60_50fps();
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02u:%02u:%02u%c%02u", mHours, mMinutes, mSeconds, FormatIsDropFrame() ? ';' : ':',
                  halve ? mFrames / 2 : mFrames);
    std::string s = buf;
    if (halve)
        s += (mFrames & 1) ? ">" : "=";
    return s;
}

bool CRP188::operator==(const CRP188 & o) const {
    // Compares the clock digits, not the format or the register words. The same hh:mm:ss:ff at 25
    // and at 30 fps is equal, although the frame counts differ.
    return o.mValid && mFrames == o.mFrames && mSeconds == o.mSeconds && mMinutes == o.mMinutes && mHours == o.mHours;
}

std::ostream & operator<<(std::ostream & os, const CRP188 & value) { return os << value.GetRP188CString(); }

std::ostream & PrintRP188Registers(std::ostream & os, const RP188_STRUCT & value) {
    os << std::hex << std::nouppercase << std::setfill('0') << "DBB=0x" << std::setw(8) << value.fDBB << "|HI=0x"
       << std::setw(8) << value.fHi << "|LO=0x" << std::setw(8) << value.fLo << std::dec;
    return os;
}

// ================================================================== burn-in

namespace {

constexpr int kGlyphCols = 24;
constexpr int kGlyphRows = 18;
constexpr int kNumGlyphs = 15;
// Glyphs 0 to 9 are the digits themselves, so a digit's value serves as its index. The named
// glyphs follow, and kNumGlyphs has to cover the last of them.
constexpr int kColon = 10, kSemicolon = 11, kDash = 12, kBlank = 13, kStar = 14;

using Font = uint8_t[kNumGlyphs][kGlyphRows][kGlyphCols];

// 5 x 7 strokes of the digits, one string per row, scaled 4 x 2 into
// columns 2-21 and rows 2-15 of the glyph box.
const char * const kDigitStrokes[10][7] = {
    {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."},
    {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."},
    {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"},
    {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."},
    {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."},
    {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."},
    {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."},
    {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."},
    {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."},
    {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."},
};
const char * const kStarStrokes[5] = {"#.#.#", ".###.", "#####", ".###.", "#.#.#"};

void Scale(uint8_t (&g)[kGlyphRows][kGlyphCols], const char * const * rows, int count) {
    // Strokes begin at row 2 and column 2. Seven rows of five cells end at row 15 and column 21,
    // which leaves a two-cell margin for the two shading steps.
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < 5; ++c)
            if (rows[r][c] == '#')
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 4; ++dx)
                        g[2 + 2 * r + dy][2 + 4 * c + dx] = 3;
}

// Shades the outside of the strokes: level 2 next to level 3, level 1 next to 2.
void Shade(uint8_t (&g)[kGlyphRows][kGlyphCols]) {
    // Works outward in two passes: empty cells touching a 3, diagonals included, become 2, then
    // empty cells touching a 2 become 1. The order matters, because the second pass builds on the
    // first.
    for (int level = 3; level >= 2; --level) {
        uint8_t next[kGlyphRows][kGlyphCols];
        std::memcpy(next, g, sizeof next);
        for (int r = 0; r < kGlyphRows; ++r)
            for (int c = 0; c < kGlyphCols; ++c) {
                if (g[r][c] != 0)
                    continue;
                for (int dy = -1; dy <= 1 && !next[r][c]; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int y = r + dy, x = c + dx;
                        if (y >= 0 && y < kGlyphRows && x >= 0 && x < kGlyphCols && g[y][x] == level) {
                            next[r][c] = uint8_t(level - 1);
                            break;
                        }
                    }
            }
        std::memcpy(g, next, sizeof next);
    }
}

// A two-row bar of the profile 1, 2, 3 ... 3, 2, 1 over columns first..last.
void Bar(uint8_t (&g)[kGlyphRows][kGlyphCols], int row, int first, int last) {
    for (int dy = 0; dy < 2; ++dy)
        for (int c = first; c <= last; ++c) {
            // The distance to the nearer end sets the level. Columns 9 to 14 have distances 0, 1,
            // 2, 2, 1, 0 and so get 1, 2, 3, 3, 2, 1.
            const int edge = std::min(c - first, last - c);
            g[row + dy][c] = uint8_t(edge >= 2 ? 3 : edge + 1);
        }
}

const Font & TheFont() {
    // Built once, on first use; C++ guarantees that concurrent first calls wait for it to finish.
    // The array inside the lambda is static too, so the pointer outlives the lambda.
    static const Font * font = [] {
        static Font f = {};
        for (int d = 0; d < 10; ++d) {
            Scale(f[d], kDigitStrokes[d], 7);
            Shade(f[d]);
        }
        Bar(f[kColon], 4, 9, 14);
        Bar(f[kColon], 12, 9, 14);
        // The semicolon is a colon with a tail drawn in rows 14 and 15, under the lower bar.
        // kBlank is not drawn at all and stays at level 0.
        std::memcpy(f[kSemicolon], f[kColon], sizeof f[kColon]);
        f[kSemicolon][14][11] = 2;
        f[kSemicolon][14][12] = 3;
        f[kSemicolon][14][13] = 2;
        f[kSemicolon][15][10] = 2;
        f[kSemicolon][15][11] = 3;
        f[kSemicolon][15][12] = 1;
        Bar(f[kDash], 8, 4, 19);
        Scale(f[kStar], kStarStrokes, 5);
        Shade(f[kStar]);
        return &f;
    }();
    return *font;
}

// Counting bytes per six pixels keeps 10-bit YCbCr in whole numbers, as one pixel takes 16/6
// bytes. Zero means the format cannot be drawn, and InitBurnIn refuses it.
uint32_t BytesPerPixelTimes6(KDR7FrameBufferFormat f) {
    switch (f) {
    case KDR7_FBF_10BIT_YCBCR: return 16;  // 16 bytes per 6 pixels
    case KDR7_FBF_8BIT_YCBCR: return 12;
    case KDR7_FBF_ARGB:
    case KDR7_FBF_ABGR:
    case KDR7_FBF_10BIT_DPX: return 24;
    default: return 0;
    }
}

}  // namespace

void CopyDigit(const uint8_t * source, int width, int rows, char * destination, int rowBytes) {
    if (!source || !destination || width <= 0 || rows <= 0)
        return;
    for (int r = 0; r < rows; ++r)
        std::memcpy(destination + ptrdiff_t(r) * rowBytes, source + ptrdiff_t(r) * width, size_t(width));
}

void writeV210Pixel(char ** cursor, int index, int chroma, int luma) {
    uint32_t w0, w1;
    std::memcpy(&w0, *cursor, 4);
    // Three pixels fill two 32-bit words, 8 bytes. The first stays in its word, the second
    // straddles two words and the third finishes the second word, so the cursor moves after the
    // last two. Calls must use consecutive indexes, starting from a multiple of 3 with the cursor
    // on that group's first word.
    switch (index % 3) {
    case 0:
        w0 = (w0 & ~0x000FFFFFu) | (uint32_t(chroma) & 0x3FF) | ((uint32_t(luma) & 0x3FF) << 10);
        std::memcpy(*cursor, &w0, 4);
        break;
    case 1:
        std::memcpy(&w1, *cursor + 4, 4);
        // Each write masks out just its own ten bits, so the samples already stored by the
        // previous pixel in the shared word are kept.
        w0 = (w0 & ~0x3FF00000u) | ((uint32_t(chroma) & 0x3FF) << 20);
        w1 = (w1 & ~0x3FFu) | (uint32_t(luma) & 0x3FF);
        std::memcpy(*cursor, &w0, 4);
        std::memcpy(*cursor + 4, &w1, 4);
        *cursor += 4;
        break;
    default:
        w0 = (w0 & ~0x3FFFFC00u) | ((uint32_t(chroma) & 0x3FF) << 10) | ((uint32_t(luma) & 0x3FF) << 20);
        std::memcpy(*cursor, &w0, 4);
        *cursor += 4;
        break;
    }
}

void CRP188::FreeBurnIn() {
    delete[] mGlyphs;
    mGlyphs = nullptr;
    mBurnReady = false;
}

bool CRP188::InitBurnIn(KDR7FrameBufferFormat format, const KDR7FrameDimensions & size, int percent) {
    const uint32_t W = size.GetWidth(), H = size.GetHeight();
    // The glyphs depend on format and raster size, so an unchanged pair costs nothing on later
    // calls. Reset and assignment free them, after which the next call builds them again.
    if (mBurnReady && mGlyphs && format == mBurnFormat && W == mBurnWidth && H == mBurnHeight)
        return true;
    const uint32_t bpp6 = BytesPerPixelTimes6(format);
    // Refused before FreeBurnIn, so glyphs prepared by an earlier call stay usable.
    if (bpp6 == 0 || W == 0 || H == 0)
        return false;

    uint32_t glyphHeight, repeat, cell;
    // The glyph box has 18 rows, so repeats of 6, 4 and 2 give heights of 108, 72 and 36 lines.
    // cell is the horizontal counterpart: 24 columns become 72 pixels on a 1920-wide raster and 48
    // at 1440 or less.
    if (H > 900) {
        glyphHeight = 108;
        repeat = 6;
        cell = W <= 1440 ? 2 : 3;
    } else if (H > 650) {
        glyphHeight = 72;
        repeat = 4;
        cell = 2;
    } else {
        glyphHeight = 36;
        repeat = 2;
        cell = 1;
    }
    const uint32_t glyphPixels = kGlyphCols * cell;
    // Widths of 24, 48 or 72 pixels are multiples of 6, so the division is exact. In 10-bit YCbCr,
    // 72 pixels make 72 * 16 / 6 = 192 bytes, whole 16-byte groups.
    const uint32_t glyphBytes = glyphPixels * bpp6 / 6;

    FreeBurnIn();
    mGlyphs = new (std::nothrow) uint8_t[size_t(kNumGlyphs) * glyphBytes * glyphHeight];
    if (!mGlyphs)
        return false;
    std::memset(mGlyphs, 0, size_t(kNumGlyphs) * glyphBytes * glyphHeight);

    const Font & font = TheFont();
    for (int g = 0; g < kNumGlyphs; ++g) {
        uint8_t * glyph = mGlyphs + size_t(g) * glyphBytes * glyphHeight;
        for (uint32_t line = 0; line < glyphHeight; ++line) {
            const uint8_t * levels = font[g][line / repeat];
            char * out = reinterpret_cast<char *>(glyph + size_t(line) * glyphBytes);
            char * cursor = out;
            for (uint32_t px = 0; px < glyphPixels; ++px) {
                const uint32_t level = levels[px / cell];
                // Maps the four levels evenly onto 10-bit video range: 64 is black, then 356, 648,
                // and 940 is white. Divided by 4 for 8-bit samples, the ends are 16 and 235.
                const uint32_t Y = 292 * level + 64;
                switch (format) {
                case KDR7_FBF_10BIT_YCBCR:
                    writeV210Pixel(&cursor, int(px), 512, int(Y));
                    break;
                case KDR7_FBF_8BIT_YCBCR:
                    out[2 * px] = char(128);
                    out[2 * px + 1] = char(Y / 4);
                    break;
                case KDR7_FBF_ARGB:
                case KDR7_FBF_ABGR: {
                    // Grey in both byte orders, opaque: white glyphs stay
                    // white whichever end of the pixel holds the alpha byte.
                    const char g8 = char(85 * level);
                    out[4 * px] = g8;
                    out[4 * px + 1] = g8;
                    out[4 * px + 2] = g8;
                    out[4 * px + 3] = char(0xFF);
                    break;
                }
                default: {  // 10-bit DPX, big-endian
                    // The same grey fills three 10-bit fields above two spare low bits. The swap
                    // turns a little-endian host's word into the big-endian byte order of this
                    // format.
                    const uint32_t w = __builtin_bswap32((Y << 22) | (Y << 12) | (Y << 2));
                    std::memcpy(out + 4 * px, &w, 4);
                    break;
                }
                }
            }
        }
    }

    const uint64_t rowBytes = uint64_t(W) * bpp6 / 6;
    // Centres a line of 11 glyphs, the length of hh:mm:ss:ff. At 1920 pixels of 10-bit YCbCr this
    // is (5120 - 11 * 192) / 2 = 1504 bytes. The arithmetic is signed because a narrow raster
    // gives a negative margin, which is set to 0 below.
    int64_t left = (int64_t(rowBytes) - 11 * int64_t(glyphBytes)) / 2;
    // In this format glyphs must start on a 16-byte group of six pixels, or their samples would
    // land in the wrong bit fields.
    if (format == KDR7_FBF_10BIT_YCBCR)
        left &= ~int64_t(15);
    if (left < 0)
        left = 0;
    if (percent < 0)
        percent = 0;
    uint64_t top = percent == 0 ? uint64_t(8) * H / 10 : uint64_t(percent) * H / 100;
    // Keep the glyph line inside the raster, so a percent near 100 never
    // draws past the caller's last line.
    if (top + glyphHeight > H)
        top = H > glyphHeight ? H - glyphHeight : 0;

    // Recorded after the glyphs are complete, with mBurnReady last, so an early return above does
    // not leave a half-built set marked as ready.
    mBurnFormat = format;
    mBurnWidth = W;
    mBurnHeight = H;
    mGlyphWidthBytes = glyphBytes;
    mGlyphHeight = glyphHeight;
    mBurnLeft = uint32_t(left);
    mBurnTop = uint32_t(top);
    mBurnRowBytes = uint32_t(rowBytes);
    mBurnReady = true;
    return true;
}

bool CRP188::BurnGlyphs(char * frame, int rowBytes, const int * glyphs, int count) {
    // Clips to the narrower of the prepared raster and the caller's row. The frame must still hold
    // rowBytes times mBurnTop + rows bytes, because the buffer's length is not passed in.
    const uint32_t usable = std::min<uint64_t>(mBurnRowBytes, uint32_t(rowBytes));
    const uint32_t rows = std::min(mGlyphHeight, mBurnHeight - mBurnTop);
    uint32_t x = mBurnLeft;
    char * base = frame + size_t(rowBytes) * mBurnTop;
    for (int i = 0; i < count && x < usable; ++i, x += mGlyphWidthBytes) {
        int g = glyphs[i];
        if (g < 0)
            g = 0;
        if (g >= kNumGlyphs)
            g = kBlank;
        // The last glyph may be cut at the right edge. The loop condition x < usable keeps this
        // subtraction from wrapping.
        const uint32_t width = std::min(mGlyphWidthBytes, usable - x);
        const uint8_t * src = mGlyphs + size_t(g) * mGlyphWidthBytes * mGlyphHeight;
        for (uint32_t r = 0; r < rows; ++r)
            std::memcpy(base + size_t(r) * rowBytes + x, src + size_t(r) * mGlyphWidthBytes, width);
    }
    return true;
}

bool CRP188::BurnTC(char * frame, int rowBytes, TimecodeBurnMode mode, long number, bool fieldMark) {
    // InitBurnIn has to succeed first; without glyphs nothing is drawn.
    if (!mBurnReady || !mGlyphs || !frame || rowBytes <= 0)
        return false;
    // Twelve places suit the longest line, a timecode of 11 glyphs plus a field mark. The other
    // modes use 11. A longer layout needs a larger array.
    int g[12];
    int n = 0;
    const int lastSep = FormatIsDropFrame() ? kSemicolon : kColon;
    auto two = [&](uint32_t v) {
        g[n++] = int(v / 10);
        g[n++] = int(v % 10);
    };
    switch (mode) {
    case BurnModeTimecode: {
        const bool halve = fieldMark && FormatIs60_50fps();
        two(mHours);
        g[n++] = kColon;
        two(mMinutes);
        g[n++] = kColon;
        two(mSeconds);
        g[n++] = lastSep;
        two(halve ? mFrames / 2 : mFrames);
        if (halve)
            g[n++] = (mFrames & 1) ? kStar : kBlank;
        break;
    }
    case BurnModeUserBits:
        RP188ToUserBits();
        g[n++] = int(mBG[7]);
        g[n++] = int(mBG[6]);
        g[n++] = kColon;
        g[n++] = int(mBG[5]);
        g[n++] = int(mBG[4]);
        g[n++] = kColon;
        g[n++] = int(mBG[3]);
        g[n++] = int(mBG[2]);
        g[n++] = lastSep;
        g[n++] = int(mBG[1]);
        g[n++] = int(mBG[0]);
        break;
    case BurnModeDashes:
        for (int i = 0; i < 11; ++i)
            g[n++] = (i == 2 || i == 5 || i == 8) ? kColon : kDash;
        break;
    default: {  // BurnModeNumber
        // This particular number is a request to show the timecode's own frame count. Other
        // numbers are drawn as given.
        const bool useCount = number == 0x80000000L;
        unsigned long magnitude;
        bool negative = false;
        if (useCount) {
            uint32_t count = 0;
            GetFrameCount(count);
            magnitude = count;
        } else {
            negative = number < 0;
            // Negating in unsigned arithmetic also works for the most negative long, whose
            // positive counterpart does not fit in a long.
            magnitude = negative ? 0ul - static_cast<unsigned long>(number) : static_cast<unsigned long>(number);
        }
        // Both layouts add up to 11 places, 2 + 7 + 2 or 1 + 9 + 1, so they sit centred like a
        // timecode. Seven digits cover the largest frame count of a day, 5183999 at 60 fps.
        const int signPlaces = useCount ? 2 : 1, digits = useCount ? 7 : 9, blanks = useCount ? 2 : 1;
        for (int i = 0; i < signPlaces; ++i)
            g[n++] = (i == signPlaces - 1 && negative) ? kDash : kBlank;
        unsigned long mod = 1;
        for (int i = 0; i < digits; ++i)
            mod *= 10;
        // Keeps the lowest digits that fit. They are filled in from the right with leading zeros,
        // so -42 is drawn as a dash followed by 000000042.
        unsigned long v = magnitude % mod;
        for (int i = digits - 1; i >= 0; --i) {
            g[n + i] = int(v % 10);
            v /= 10;
        }
        n += digits;
        for (int i = 0; i < blanks; ++i)
            g[n++] = kBlank;
        break;
    }
    }
    BurnGlyphs(frame, rowBytes, g, n);
    // The line is drawn even when the value is not valid, so false here can also mean that
    // something was drawn from an invalid time.
    return mValid;
}
