#include "system/zuktimecode.h"

#include <algorithm>
#include <cstring>

#include "system/zukstring.h"

ZUKTimeCode::ZUKTimeCode(const std::string& text, const ZUKTimeBase& timeBase) : mFrame(0), mFramePairs(true)
{
    Set(text, timeBase);
}

ZUKTimeCode::ZUKTimeCode(const std::string& text, const ZUKTimeBase& timeBase, bool dropFrame, bool framePairs)
    : mFrame(0), mFramePairs(framePairs)
{
    Set(text, timeBase, dropFrame);
}

ZUKTimeCode& ZUKTimeCode::operator+=(int v)
{
    mFrame += static_cast<uint32_t>(v);
    return *this;
}

ZUKTimeCode& ZUKTimeCode::operator-=(int v)
{
    const uint32_t amount = static_cast<uint32_t>(v);
    mFrame = amount > mFrame ? 0 : mFrame - amount;
    return *this;
}

ZUKTimeCode::Terms ZUKTimeCode::TermsFor(const ZUKTimeBase& timeBase) const
{
    Terms t{};
    t.scale = timeBase.GetFrameTimeScale();
    t.duration = timeBase.GetFrameDuration();
    t.pairs = mFramePairs && timeBase.GetZUKFrameRate() >= ZUK_FrameRate_4795;
    if (t.pairs)
        t.scale /= 2;
    // Safer: only a positive rate below 2^32 frames a second gives terms; a negative or huge
    // one would be converted to an unsigned count out of its range, which is undefined.
    const double fps =
        t.duration > 0 && t.scale > 0 ? static_cast<double>(t.scale) / static_cast<double>(t.duration) : 0.0;
    if (fps > 0.0 && fps < 4294967295.0) {
        t.nominal = static_cast<uint32_t>(fps + 0.5);
        t.drop = static_cast<uint32_t>(fps * 0.066666 + 0.5);
    }
    return t;
}

void ZUKTimeCode::QueryHmsf(uint32_t& hours, uint32_t& minutes, uint32_t& seconds, uint32_t& frames,
                            const ZUKTimeBase& timeBase, bool dropFrame) const
{
    hours = minutes = seconds = frames = 0;
    const Terms t = TermsFor(timeBase);
    // Safer: negative rates and a nominal rate of 0 (a rate below half a frame a second) read as
    // zero fields too, as the arithmetic below would divide by zero.
    if (t.scale <= 0 || t.duration <= 0 || t.duration > t.scale || t.nominal == 0)
        return;
    uint64_t count = t.pairs ? mFrame / 2 : mFrame;
    const uint64_t nominal = t.nominal;
    if (!dropFrame) {
        uint64_t c = count % (nominal * 86400);
        hours = static_cast<uint32_t>(c / (nominal * 3600));
        c %= nominal * 3600;
        minutes = static_cast<uint32_t>(c / (nominal * 60));
        c %= nominal * 60;
        seconds = static_cast<uint32_t>(c / nominal);
        frames = static_cast<uint32_t>(c % nominal);
        return;
    }
    const uint64_t drop = t.drop;
    const uint64_t perMinute = nominal * 60;
    const uint64_t dropMinute = perMinute - drop;
    const uint64_t perTen = 9 * dropMinute + perMinute;
    const uint64_t perHour = 6 * perTen;
    uint64_t c = count % (144 * perTen);
    hours = static_cast<uint32_t>(c / perHour);
    c %= perHour;
    const uint64_t tens = c / perTen;
    uint64_t r = c % perTen;
    uint64_t mins;
    if (r < perMinute) {
        mins = tens * 10;
    } else {
        mins = tens * 10 + (r - perMinute) / dropMinute + 1;
        r = (r - perMinute) % dropMinute;
    }
    minutes = static_cast<uint32_t>(mins);
    if (mins % 10 == 0) {
        seconds = static_cast<uint32_t>(r / nominal);
        frames = static_cast<uint32_t>(r % nominal);
    } else if (r < nominal - drop) {
        seconds = 0;
        frames = static_cast<uint32_t>(r + drop);
    } else {
        seconds = static_cast<uint32_t>((r - (nominal - drop)) / nominal + 1);
        frames = static_cast<uint32_t>((r - (nominal - drop)) % nominal);
    }
}

void ZUKTimeCode::SetHmsf(uint32_t hours, uint32_t minutes, uint32_t seconds, uint32_t frames,
                          const ZUKTimeBase& timeBase, bool dropFrame)
{
    const Terms t = TermsFor(timeBase);
    // Safer: a negative rate sets 0 like a zero one, as reading such a rate gives zero fields.
    if (t.scale <= 0 || t.duration <= 0) {
        mFrame = 0;
        return;
    }
    const int64_t total = static_cast<int64_t>(hours) * 3600 + static_cast<int64_t>(minutes) * 60 + seconds;
    int64_t count;
    if (dropFrame) {
        if (seconds == 0 && minutes % 10 != 0 && frames <= 1)
            frames = 2;
        const int64_t m = static_cast<int64_t>(hours) * 60 + minutes;
        count = total * t.nominal + frames - static_cast<int64_t>(t.drop) * (m - m / 10);
    } else {
        count = total * t.nominal + frames;
    }
    if (t.pairs)
        count *= 2;
    mFrame = static_cast<uint32_t>(count);
}

namespace {

// A field as "%02u" writes it: at least two digits.
char* PutField(char* at, uint32_t value)
{
    char digits[10];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value != 0);
    if (n < 2)
        digits[n++] = '0';
    while (n > 0)
        *at++ = digits[--n];
    return at;
}

// "hh:mm:ss:ff" (';' before the frames with drop-frame) into `text`, which
// holds any four fields; its length. Formatted by hand: the preview threads
// write a timecode for every picture, and the printf family costs more than
// the rest of the job.
size_t FormatTimeCode(char (&text)[48], uint32_t h, uint32_t m, uint32_t s, uint32_t f, bool dropFrame)
{
    char* at = PutField(text, h);
    *at++ = ':';
    at = PutField(at, m);
    *at++ = ':';
    at = PutField(at, s);
    *at++ = dropFrame ? ';' : ':';
    at = PutField(at, f);
    return size_t(at - text);
}

} // namespace

void ZUKTimeCode::QueryString(std::string& out, const ZUKTimeBase& timeBase, bool dropFrame) const
{
    uint32_t h, m, s, f;
    QueryHmsf(h, m, s, f, timeBase, dropFrame);
    char text[48];
    out.assign(text, FormatTimeCode(text, h, m, s, f, dropFrame));
}

void ZUKTimeCode::QueryString(char* out, const ZUKTimeBase& timeBase, bool dropFrame) const
{
    if (!out)  // safer: a null buffer is not written through
        return;
    uint32_t h, m, s, f;
    QueryHmsf(h, m, s, f, timeBase, dropFrame);
    char text[48];
    const size_t length = FormatTimeCode(text, h, m, s, f, dropFrame);
    const size_t kept = std::min<size_t>(length, QueryStringSize() - 1);
    std::memcpy(out, text, kept);
    out[kept] = '\0';
}

bool ZUKTimeCode::QueryIsDropFrame(const std::string& text)
{
    return text.find(';') != std::string::npos;
}

void ZUKTimeCode::Set(const std::string& text, const ZUKTimeBase& timeBase)
{
    const bool dropFrame = text.find('.') != std::string::npos || text.find(';') != std::string::npos;
    Set(text, timeBase, dropFrame);
}

void ZUKTimeCode::Set(const std::string& text, const ZUKTimeBase& timeBase, bool dropFrame)
{
    uint32_t fields[4] = {0, 0, 0, 0};  // frames, seconds, minutes, hours
    int index = 0;
    uint32_t place = 1;
    for (auto it = text.rbegin(); it != text.rend(); ++it) {
        const char c = *it;
        if (c >= '0' && c <= '9') {
            fields[index] += static_cast<uint32_t>(c - '0') * place;
            place *= 10;
        } else {
            if (++index > 3)
                break;
            place = 1;
        }
    }
    SetHmsf(fields[3], fields[2], fields[1], fields[0], timeBase, dropFrame);
}

void ZUKTimeCode::SetWithCleanup(const std::string& text, const ZUKTimeBase& timeBase, bool dropFrame)
{
    if (text.empty())
        return;
    if (text.find(';') == std::string::npos && text.find(':') == std::string::npos) {
        std::string tmpl = dropFrame ? "00:00:00;00" : "00:00:00:00";
        static const int positions[8] = {10, 9, 7, 6, 4, 3, 1, 0};
        int next = 0;
        for (auto it = text.rbegin(); it != text.rend() && next < 8; ++it) {
            if (*it >= '0' && *it <= '9')
                tmpl[positions[next++]] = *it;
        }
        Set(tmpl, timeBase);
        return;
    }
    std::string copy = text;
    zuk::strip(copy, zuk::WHITESPACE);
    if (copy.size() > 11)
        copy.resize(11);
    Set(copy, timeBase);
}

void ZUKTimeCode::QuerySMPTEString(char* out, const ZUKTimeBase& timeBase, bool dropFrame) const
{
    if (!out)  // safer: a null buffer is not written through
        return;
    uint32_t h, m, s, f;
    QueryHmsf(h, m, s, f, timeBase, dropFrame);
    auto bcd = [](uint32_t v) { return static_cast<uint8_t>(((v / 10) << 4) | (v % 10)); };
    uint8_t b0 = bcd(f);
    if (dropFrame)
        b0 |= 0x40;
    out[0] = static_cast<char>(b0);
    out[1] = static_cast<char>(bcd(s));
    out[2] = static_cast<char>(bcd(m));
    out[3] = static_cast<char>(bcd(h));
}

void ZUKTimeCode::SetSMPTEString(const char* bytes, const ZUKTimeBase& timeBase)
{
    if (!bytes)  // safer: a null text is not read through and changes nothing
        return;
    const uint8_t b0 = static_cast<uint8_t>(bytes[0]);
    const uint8_t b1 = static_cast<uint8_t>(bytes[1]);
    const uint8_t b2 = static_cast<uint8_t>(bytes[2]);
    const uint8_t b3 = static_cast<uint8_t>(bytes[3]);
    const uint32_t frames = (b0 & 0x0F) + 10u * ((b0 >> 4) & 0x3);
    const uint32_t seconds = (b1 & 0x0F) + 10u * ((b1 >> 4) & 0x7);
    const uint32_t minutes = (b2 & 0x0F) + 10u * ((b2 >> 4) & 0x7);
    const uint32_t hours = (b3 & 0x0F) + 10u * ((b3 >> 4) & 0x3);
    SetHmsf(hours, minutes, seconds, frames, timeBase, (b0 & 0x40) != 0);
}

bool ZUKTimeCode::QueryIsRP188DropFrame(uint32_t, uint32_t low, uint32_t)
{
    return (low >> 10) & 1;
}

void ZUKTimeCode::SetRP188(uint32_t, uint32_t low, uint32_t high, const ZUKTimeBase& timeBase)
{
    const uint32_t hours = ((high >> 16) & 0xF) + 10 * ((high >> 24) & 0x3);
    const uint32_t minutes = (high & 0xF) + 10 * ((high >> 8) & 0x7);
    const uint32_t seconds = ((low >> 16) & 0xF) + 10 * ((low >> 24) & 0x7);
    uint32_t frames = (low & 0xF) + 10 * ((low >> 8) & 0x3);
    // Without pair counting, the RP 188 frame number at 50, 59.94 and 60
    // frames per second counts pairs; the field mark (bit 27 of the high word
    // at 50, of the low word at 59.94 and 60) picks the frame of the pair.
    // At every other rate, and when counting pairs, the number is the frame
    // number as it stands (SetHmsf doubles it when counting pairs).
    if (!mFramePairs) {
        if (timeBase.IsCloseTo(50, 1))
            frames = 2 * frames + ((high >> 27) & 1);
        else if (timeBase.IsCloseTo(60, 1) || timeBase.IsCloseTo(60000, 1001))
            frames = 2 * frames + ((low >> 27) & 1);
    }
    SetHmsf(hours, minutes, seconds, frames, timeBase, ((low >> 10) & 1) != 0);
}

void ZUKTimeCode::QueryRP188(uint32_t& dbb, uint32_t& low, uint32_t& high, const ZUKTimeBase&, bool) const
{
    dbb = low = high = 0;
}

void ZUKTimeCode::QueryRP188(uint32_t* dbb, uint32_t* low, uint32_t* high, const ZUKTimeBase&, bool) const
{
    if (dbb)
        *dbb = 0;
    if (low)
        *low = 0;
    if (high)
        *high = 0;
}
