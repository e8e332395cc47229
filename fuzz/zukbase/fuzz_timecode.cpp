// Timecode text typed by users, BCD bytes and RP 188 words from cards.
#include <cstdint>
#include <cstring>
#include <string>

#include "system/zuktimebase.h"
#include "system/zuktimecode.h"

// Sets timecodes from the input in three forms (text, four BCD bytes, three RP 188 words) and
// formats them again, for each time base with and without drop frame. Short inputs skip the binary
// forms they cannot fill.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Besides real frame rates, 0/0 and 1/1000 probe the arithmetic with a zero scale and less
    // than one frame a second.
    static const ZUKTimeBase bases[] = {ZUKTimeBase(30000, 1001), ZUKTimeBase(60000, 1001), ZUKTimeBase(25, 1),
                                        ZUKTimeBase(24000, 1001), ZUKTimeBase(0, 0), ZUKTimeBase(1, 1000)};
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const ZUKTimeBase& tb : bases) {
        for (bool drop : {false, true}) {
            ZUKTimeCode tc(text, tb);
            tc.SetWithCleanup(text, tb, drop);
            std::string out;
            tc.QueryString(out, tb, drop);
            char buf[12];
            tc.QueryString(buf, tb, drop);
            // Eleven characters, as in "01:02:03:04", plus the terminator fill buf exactly.
            if (std::strlen(buf) > 11)
                __builtin_trap();
            char bcd[4];
            tc.QuerySMPTEString(bcd, tb, drop);
            ZUKTimeCode back;
            back.SetSMPTEString(bcd, tb);
            if (size >= 4) {
                back.SetSMPTEString(reinterpret_cast<const char*>(data), tb);
                back.QueryString(out, tb, drop);
            }
            if (size >= 12) {
                uint32_t w[3];
                std::memcpy(w, data, sizeof w);
                ZUKTimeCode rp;
                rp.SetFramePairs(drop);
                rp.SetRP188(w[0], w[1], w[2], tb);
                // Drop frame comes from the words here, while the loop's drop only sets frame
                // pairs.
                rp.QueryString(out, tb, ZUKTimeCode::QueryIsRP188DropFrame(w[0], w[1], w[2]));
            }
        }
    }
    return 0;
}
