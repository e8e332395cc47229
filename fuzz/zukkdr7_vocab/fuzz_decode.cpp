// Decodes arbitrary bytes as a payload identifier, an RP 188 register triple,
// timecode text and a v210 line, and renders every text form and a burn-in.
#include "kdr7formatdescriptor.h"
#include "kdr7lineconvert.h"
#include "kdr7rp188.h"
#include "kdr7vpid.h"

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {
uint32_t Word(const uint8_t * p) {
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t * data, size_t size) {
    if (size < 17)
        return 0;
    // Payload identifier.
    CKDR7VPID vpid(Word(data));
    std::ostringstream os;
    os << vpid;
    vpid.PrintPretty(os);
    std::vector<std::pair<std::string, std::string>> info;
    vpid.GetInfo(info);
    (void)vpid.AsString(true);
    (void)vpid.GetVideoFormat();
    CKDR7VPID rebuilt;
    rebuilt.SetVPID(vpid.GetVideoFormat(), data[4] & 1, data[4] & 2, data[4] & 4, data[4] & 8, VPIDChannel(data[4] >> 4));

    // RP 188 register form in the format the next byte picks.
    const TimecodeFormat format = TimecodeFormat(data[16] % 10);
    KDR7_RP188 reg(Word(data + 4), Word(data + 8), Word(data + 12));
    CRP188 tc(reg, format);
    std::string text;
    tc.GetRP188Str(text);
    tc.GetRP188UserBitsStr(text);
    uint32_t count = 0;
    tc.GetFrameCount(count);
    tc.AddFrames(count);
    os << tc << tc.GetTimeCodeString(true);

    // Timecode text.
    const std::string rest(reinterpret_cast<const char *>(data + 17), size - 17);
    CRP188 parsed(rest, format);
    parsed.SubtractFrames(uint32_t(size));

    // Burn-in of the decoded value into a small 8-bit frame.
    if (tc.InitBurnIn(KDR7_FBF_8BIT_YCBCR, KDR7FrameDimensions(720, 486), data[5] % 101)) {
        // One frame for the whole process (a fresh 700 KB block per run cost more than the run).
        static std::vector<char> frame(size_t(1440) * 486);
        std::memset(frame.data(), 0, frame.size());
        tc.BurnTC(frame.data(), 1440, TimecodeBurnMode(data[6] % 5), long(int32_t(Word(data + 8))), data[7] & 1);
    }

    // v210 line of the remaining bytes.
    const uint32_t words = uint32_t((size - 17) / 4);
    if (words) {
        std::vector<uint32_t> line(words);
        std::memcpy(line.data(), data + 17, size_t(words) * 4);
        const uint32_t pixels = words * 3 / 2;
        std::vector<uint16_t> comps(size_t(2) * pixels);
        UnPack10BitYCbCrBuffer(line.data(), comps.data(), pixels);
        std::vector<uint32_t> packed(KDR7V210WordsForPixels(pixels));
        PackLine_16BitYUVto10BitYUV(comps.data(), packed.data(), pixels);
        std::vector<uint8_t> vuy(size_t(2) * pixels);
        ConvertLine_v210_to_2vuy(line.data(), vuy.data(), pixels);
    }
    return 0;
}
