// Routing of the simulated cards: an SDI output carries the picture of the
// frame store its crosspoint-select byte leads to. Colour-space converters and
// 425 muxes pass the picture through; any other source (or black) gives black.
#include "kdr7devicefeatures.h"
#include "kdr7registerexpert.h"
#include "kdr7signalrouter.h"
#include "kdr7simroutingapi.h"
#include "kdr7simtestapi.h"
#include "kdr7types.h"

#define KDR7SIM_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" KDR7SimTestAPI* ZukKdr7SimTestAPI();

namespace {

// Output crosspoints of frame store n (1-8): YUV, RGB, DS2 YUV, DS2 RGB.
const uint32_t kFrameStoreOutputs[4][8] = {
    {8, 15, 36, 37, 81, 82, 83, 84},
    {136, 143, 164, 165, 209, 210, 211, 212},
    {112, 113, 114, 115, 116, 117, 118, 119},
    {240, 241, 242, 243, 244, 245, 246, 247},
};
// Colour-space converter n: video YUV, video RGB, key YUV outputs.
const uint32_t kCSCOutputs[3][8] = {
    {5, 16, 58, 60, 44, 89, 91, 93},
    {133, 144, 186, 188, 172, 217, 219, 221},
    {14, 17, 59, 61, 45, 90, 92, 94},
};
const uint32_t kCSCInputs[2][8] = {{17, 19, 21, 23, 25, 27, 29, 31}, {18, 20, 22, 24, 26, 28, 30, 32}};
// 425 mux n: A YUV, A RGB, B YUV, B RGB outputs; A and B inputs.
const uint32_t kMuxOutputs[4][4] = {
    {104, 106, 108, 110},
    {232, 234, 236, 238},
    {105, 107, 109, 111},
    {233, 235, 237, 239},
};
const uint32_t kMuxInputs[2][4] = {{109, 111, 113, 115}, {110, 112, 114, 116}};
const uint32_t kSDIOutputInputs[8] = {45, 47, 49, 51, 53, 55, 57, 59};

bool SelectedOutput(KDR7SimTestAPI* sim, unsigned card, uint32_t input, uint32_t& output)
{
    uint32_t reg = 0, index = 0, value = 0;
    if (!CKDR7RegisterExpert::GetCrosspointSelectGroupRegisterInfo(static_cast<KDR7InputCrosspointID>(input), reg,
                                                                   index) ||
        index > 3 || !sim->PeekRegister(card, reg, value))
        return false;
    output = (value >> (8 * index)) & 0xFF;
    return true;
}

}  // namespace

KDR7SIM_EXPORT int ZukKdr7SimSdiOutputSource(unsigned card, unsigned output)
{
    KDR7SimTestAPI* sim = ZukKdr7SimTestAPI();
    if (!sim || card >= sim->NumCards() || output < 1 || output > 8)
        return -1;
    uint32_t input = kSDIOutputInputs[output - 1];
    // Each hop goes one widget upstream; a route that loops ends in black.
    for (int hop = 0; hop < 16; ++hop) {
        uint32_t source = 0;
        if (!SelectedOutput(sim, card, input, source) || source == 0)
            return 0;
        for (const auto& row : kFrameStoreOutputs)
            for (unsigned n = 0; n < 8; ++n)
                if (row[n] == source)
                    return int(n + 1);
        uint32_t next = 0;
        for (unsigned form = 0; form < 3; ++form)
            for (unsigned n = 0; n < 8; ++n)
                if (kCSCOutputs[form][n] == source)
                    next = kCSCInputs[form == 2 ? 1 : 0][n];  // the key output follows the key input
        for (unsigned form = 0; form < 4; ++form)
            for (unsigned n = 0; n < 4; ++n)
                if (kMuxOutputs[form][n] == source)
                    next = kMuxInputs[form / 2][n];
        if (next == 0)
            return 0;
        input = next;
    }
    return 0;
}

KDR7SIM_EXPORT int ZukKdr7SimSetRouteROM(unsigned card, int on)
{
    KDR7SimTestAPI* sim = ZukKdr7SimTestAPI();
    if (!sim || card >= sim->NumCards())
        return -1;
    uint32_t flags = 0, board = 0;
    if (!sim->PeekRegister(card, kKDR7RegCanConnectROM, flags) || !sim->PeekRegister(card, 50, board))
        return -1;
    const KDR7DeviceID model = static_cast<KDR7DeviceID>(board);
    // Outputs the model's widgets drive; bit b of group k stands for output
    // 32k + b and its RGB twin 32k + b + 128.
    uint32_t groups[4] = {0, 0, 0, 0};
    if (on) {
        for (uint32_t output = 1; output < 255; ++output) {
            KDR7WidgetID widget = KDR7_WgtUndefined;
            if (CKDR7SignalRouter::GetWidgetForOutput(static_cast<KDR7OutputCrosspointID>(output), widget, model))
                groups[(output & 0x7F) / 32] |= 1u << (output % 32);
        }
    }
    for (uint32_t reg = kKDR7RouteROMFirstRegister; reg <= kKDR7RouteROMLastRegister; ++reg) {
        const uint32_t input = ((reg - kKDR7RouteROMFirstRegister) >> 2) + 1;
        const uint32_t value = on && input <= kKDR7LastInputCrosspoint ? groups[reg & 3] : 0;
        if (!sim->PokeRegister(card, reg, value))
            return -1;
    }
    return sim->PokeRegister(card, kKDR7RegCanConnectROM, on ? (flags | 1u) : (flags & ~1u)) ? 0 : -1;
}
