// Golden texts of the payload-identifier and crosspoint decoders.
#include "kdr7enumstrings.h"
#include "kdr7signalrouter.h"
#include "kdr7vpid.h"
#include "regdecode_support.h"

using namespace regdecode;

namespace {

// The VPID text by the printing rule, from the payload's own information list.
std::string ExpectedVPIDText(uint32_t word)
{
    // Works on the same label and value pairs as the payload class supplies, so the tests check
    // the layout and not the meaning of the payload bits.
    std::vector<std::pair<std::string, std::string>> info;
    CKDR7VPID(word).GetInfo(info);
    std::string text;
    for (size_t i = 0; i < info.size(); ++i) {
        const std::string& label = info[i].first;
        if (!label.empty()) {
            // The label's last character decides the separator: "Rate" becomes "Rate: x", "Rate:"
            // becomes "Rate: x" and "Rate " becomes "Rate x".
            const char last = label.back();
            text += label + (last == ' ' ? "" : last == ':' ? " " : ": ") + info[i].second;
        }
        // Outside the label check on purpose: an entry without a label drops its value but still
        // leaves an empty line. The last entry gets no newline.
        if (i + 1 < info.size())
            text += "\n";
    }
    return text;
}

}  // namespace

TEST(GoldenRouting, PayloadIdentifiers)
{
    const std::string output = Decode(234, 0x8985CA01);
    // Register 188 holds the bytes in reverse order, so 0x01CA8589 must decode like 0x8985CA01 in
    // register 234.
    EXPECT_EQ(Decode(188, 0x01CA8589), output);
    EXPECT_EQ(output, ExpectedVPIDText(0x8985CA01));
    EXPECT_NE(output.find("0x8985CA01"), std::string::npos) << output;
    EXPECT_NE(output.back(), '\n');
    for (uint32_t word : {0u, 0x89C80A01u, 0xFFFFFFFFu})
        EXPECT_EQ(Decode(433, word), ExpectedVPIDText(word));
}

TEST(GoldenRouting, CrosspointSelectGroups)
{
    // One byte selects the source of one input: 8 in byte 0 feeds the frame buffer, 1 in byte 1
    // feeds the frame sync. Zero bytes print nothing.
    EXPECT_EQ(Decode(137, 0x00000108),
              "KDR7_XptFrameBuffer1Input <== KDR7_XptFrameBuffer1YUV\nKDR7_XptFrameSync1Input <== KDR7_XptSDIIn1");
    // Group 7 holds no input crosspoint in byte 1 and byte 3.
    EXPECT_EQ(Decode(163, 0x01010101),
              "KDR7_XptWaterMarker2Input <== " + KDR7OutputCrosspointIDToString(static_cast<KDR7OutputCrosspointID>(1)) +
                  "\nKDR7_XptDualLinkOut2Input <== " +
                  KDR7OutputCrosspointIDToString(static_cast<KDR7OutputCrosspointID>(1)));
    for (uint32_t reg : {136u, 137u, 164u, 402u, 509u})
        EXPECT_EQ(Decode(reg, 0), "") << reg;

    // An output the model has no widget for is marked.
    bool marked = false;
    // Searches for the first named output that a model lacks a widget for. Codes stop at 255
    // because a selection is one byte, and the flag ends both loops after one check.
    for (unsigned row = 1; row <= kKDR7NumDeviceModels && !marked; ++row) {
        const KDR7DeviceID model = KDR7DeviceModelAtRow(row);
        for (uint32_t out = 1; out < 256 && !marked; ++out) {
            const KDR7OutputCrosspointID xpt = static_cast<KDR7OutputCrosspointID>(out);
            KDR7WidgetID widget;
            if (KDR7OutputCrosspointIDToString(xpt, false).empty() ||
                CKDR7SignalRouter::GetWidgetForOutput(xpt, widget, model))
                continue;
            EXPECT_EQ(Decode(137, out, model), "KDR7_XptFrameBuffer1Input <== " +
                                                    KDR7OutputCrosspointIDToString(xpt, false) + " (unimpl)");
            marked = true;
        }
    }
    // Fails if the search found no such pair, since the check above would then never have run.
    EXPECT_TRUE(marked);
}

TEST(GoldenRouting, RouteROM)
{
    // A zero word lists nothing. Registers 3071 and 4096 lie just outside the route ROM, so even
    // all ones gives no text.
    EXPECT_EQ(Decode(3072, 0), "");
    EXPECT_EQ(DecodeWith(KDR7RegDecoder::XptValidReg, 3071, 0xFFFFFFFF), "");
    EXPECT_EQ(DecodeWith(KDR7RegDecoder::XptValidReg, 4096, 0xFFFFFFFF), "");

    // Input 1 from outputs 1 to 31 of the first word: the decoder lists what
    // the router reports, quoted, in ascending order.
    for (uint32_t reg : {3072u, 3073u, 3100u, 4095u}) {
        // Sets bits 1, 3 and 8, so several outputs are listed.
        const uint32_t value = 0x0000010Au;
        KDR7InputCrosspointID input;
        KDR7OutputXptIDSet outputs;
        ASSERT_TRUE(CKDR7SignalRouter::GetRouteROMInfoFromReg(reg, value, input, outputs, false));
        std::string expected;
        for (KDR7OutputCrosspointID out : outputs) {
            const std::string name = KDR7OutputCrosspointIDToString(out, true);
            char hex[8];
            std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(out));
            // The first entry brings the heading and later ones a comma. An output without a name
            // appears as hex and decimal, for example 0x1A(26).
            expected += (expected.empty() ? "Valid Xpts: " : ", ") +
                        (name.empty() ? std::string(hex) + "(" + std::to_string(out) + ")" : "'" + name + "'");
        }
        const uint32_t in = static_cast<uint32_t>(input);
        // Inputs outside 1 to 132 must decode to nothing, although the router reported outputs for
        // them.
        EXPECT_EQ(Decode(reg, value), in >= 1 && in <= 132 ? expected : "") << reg;
    }
    const std::string first = Decode(3072, 0x0000000A);
    // rfind from position 0 is a starts-with test; the quote shows that the first output has a
    // name.
    EXPECT_EQ(first.rfind("Valid Xpts: '", 0), 0u) << first;
}
