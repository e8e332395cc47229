// Timecode as an absolute frame count, with drop-frame text, BCD and RP 188 forms.
#pragma once

#include <cstdint>
#include <string>

#include "system/zuktimebase.h"

class ZUKTimeCode {
public:
    ZUKTimeCode() : mFrame(0), mFramePairs(true) {}
    explicit ZUKTimeCode(uint32_t frame) : mFrame(frame), mFramePairs(true) {}
    ZUKTimeCode(const std::string& text, const ZUKTimeBase& timeBase);
    ZUKTimeCode(const std::string& text, const ZUKTimeBase& timeBase, bool dropFrame, bool framePairs);
    ZUKTimeCode(const ZUKTimeCode&) = default;
    ZUKTimeCode& operator=(const ZUKTimeCode&) = default;
    virtual ~ZUKTimeCode() = default;

    // Frame-pair counting at rates of 47.95 fps and above (default on).
    void SetFramePairs(bool framePairs) { mFramePairs = framePairs; }
    bool QueryFramePairs() const { return mFramePairs; }

    void Set(uint32_t frame) { mFrame = frame; }
    uint32_t QueryFrame() const { return mFrame; }

    bool operator==(const ZUKTimeCode& o) const { return mFrame == o.mFrame; }
    bool operator!=(const ZUKTimeCode& o) const { return mFrame != o.mFrame; }
    bool operator<(const ZUKTimeCode& o) const { return mFrame < o.mFrame; }
    bool operator>(const ZUKTimeCode& o) const { return mFrame > o.mFrame; }
    bool operator==(int v) const { return mFrame == static_cast<uint32_t>(v); }
    bool operator!=(int v) const { return mFrame != static_cast<uint32_t>(v); }
    bool operator<(int v) const { return mFrame < static_cast<uint32_t>(v); }
    bool operator>(int v) const { return mFrame > static_cast<uint32_t>(v); }

    // += wraps at 32 bits; -= stops at 0.
    ZUKTimeCode& operator+=(const ZUKTimeCode& o) { return *this += static_cast<int>(o.mFrame); }
    ZUKTimeCode& operator+=(int v);
    ZUKTimeCode& operator-=(const ZUKTimeCode& o) { return *this -= static_cast<int>(o.mFrame); }
    ZUKTimeCode& operator-=(int v);
    ZUKTimeCode operator+(const ZUKTimeCode& o) const { ZUKTimeCode t(*this); t += o; return t; }
    ZUKTimeCode operator+(int v) const { ZUKTimeCode t(*this); t += v; return t; }
    ZUKTimeCode operator-(const ZUKTimeCode& o) const { ZUKTimeCode t(*this); t -= o; return t; }
    ZUKTimeCode operator-(int v) const { ZUKTimeCode t(*this); t -= v; return t; }

    void QueryHmsf(uint32_t& hours, uint32_t& minutes, uint32_t& seconds, uint32_t& frames,
                   const ZUKTimeBase& timeBase, bool dropFrame) const;
    void SetHmsf(uint32_t hours, uint32_t minutes, uint32_t seconds, uint32_t frames, const ZUKTimeBase& timeBase,
                 bool dropFrame);

    // "hh:mm:ss:ff", or "hh:mm:ss;ff" with drop-frame.
    void QueryString(std::string& out, const ZUKTimeBase& timeBase, bool dropFrame) const;
    // The same into a buffer of QueryStringSize() bytes (cut to 11 characters).
    void QueryString(char* out, const ZUKTimeBase& timeBase, bool dropFrame) const;
    static uint32_t QueryStringSize() { return 12; }
    static bool QueryIsDropFrame(const std::string& text);
    // Drop-frame when the text holds '.' or ';'.
    void Set(const std::string& text, const ZUKTimeBase& timeBase);
    void Set(const std::string& text, const ZUKTimeBase& timeBase, bool dropFrame);
    // Tolerant entry for typed text: bare digits fill "00:00:00:00" from the right.
    void SetWithCleanup(const std::string& text, const ZUKTimeBase& timeBase, bool dropFrame);

    // Four BCD bytes: frames (0x40 = drop-frame), seconds, minutes, hours.
    void QuerySMPTEString(char* out, const ZUKTimeBase& timeBase, bool dropFrame) const;
    static uint32_t QuerySMPTEStringSize() { return 4; }
    void SetSMPTEString(const char* bytes, const ZUKTimeBase& timeBase);

    static bool QueryIsRP188DropFrame(uint32_t dbb, uint32_t low, uint32_t high);
    void SetRP188(uint32_t dbb, uint32_t low, uint32_t high, const ZUKTimeBase& timeBase);
    // Producing RP 188 words is not supported: all three words are 0.
    void QueryRP188(uint32_t& dbb, uint32_t& low, uint32_t& high, const ZUKTimeBase& timeBase, bool dropFrame) const;
    void QueryRP188(uint32_t* dbb, uint32_t* low, uint32_t* high, const ZUKTimeBase& timeBase, bool dropFrame) const;

private:
    struct Terms {
        int64_t scale;
        int64_t duration;
        bool pairs;
        uint32_t nominal;
        uint32_t drop;
    };
    Terms TermsFor(const ZUKTimeBase& timeBase) const;

    uint32_t mFrame;
    bool mFramePairs;
};
