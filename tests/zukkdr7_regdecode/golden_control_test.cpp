// Golden texts of the global and channel control decoders and of the device,
// firmware and watchdog decoders.
#include "kdr7devicenames.h"
#include "kdr7enumstrings.h"
#include "regdecode_support.h"

using namespace regdecode;

namespace {

// Gives the library's name for a raw frame rate code. The default is the display style; pass false
// where a decoder prints enumerator names.
std::string Rate(uint32_t v, bool display = true)
{
    return KDR7FrameRateToString(static_cast<KDR7FrameRate>(v), display);
}
std::string Geometry(uint32_t v, bool display = true)
{
    return KDR7FrameGeometryToString(static_cast<KDR7FrameGeometry>(v), display);
}
// Like the two helpers above, it casts without a range check, so callers can pass any code that a
// register field may hold.
std::string Standard(uint32_t v, bool display = true)
{
    return KDR7StandardToString(static_cast<KDR7Standard>(v), display);
}

}  // namespace

TEST(GoldenControl, GlobalControl)
{
    // Lines for a zero standard, a zero reference source and link B off. Only the first row can
    // use it, because the second switches link B on.
    const std::string common = "\nStandard: " + Standard(0) + "\nReference Source: " +
                               KDR7ReferenceSourceToString(static_cast<KDR7ReferenceSource>(0), true) +
                               "\nCh 2 link B 1080p 50/60: Off";
    // Both global control rows leave the register write mode at zero and share this line.
    const std::string clocking =
        "\nRegister Clocking: " + KDR7RegisterWriteModeToString(static_cast<KDR7RegisterWriteMode>(0), true);
    // The four LED marks stand for bits 16-19 from left to right, so bit 18 gives "..*.". In the
    // second row bit 15 turns link B on. The last row joins a split rate code: the low bits hold 5
    // and bit 22 adds 8, which makes 13; geometry 3 starts at bit 3 and standard 2 at bit 7.
    ExpectGolden({
        // Only bit 18: the third LED mark, channel 1 bank 0.
        {0, 0x00040000, DEVICE_ID_NOTFOUND,
         "Frame Rate: " + Rate(0) + "\nFrame Geometry: " + Geometry(0) + common + "\nLEDs ..*." + clocking +
             "\nCh 1 RP-188 output: Disabled\nCh 2 RP-188 output: Disabled\nColor Correction: Channel: 1 Bank 0"},
        // Bit 22 is bit 3 of the frame rate; bits 28-31.
        {0, 0xF0408000, DEVICE_ID_NOTFOUND,
         "Frame Rate: " + Rate(8) + "\nFrame Geometry: " + Geometry(0) + "\nStandard: " + Standard(0) +
             "\nReference Source: " + KDR7ReferenceSourceToString(static_cast<KDR7ReferenceSource>(0), true) +
             "\nCh 2 link B 1080p 50/60: On\nLEDs ...." + clocking +
             "\nCh 1 RP-188 output: Enabled\nCh 2 RP-188 output: Enabled\nColor Correction: Channel: 2 Bank 1"},
        // The per-channel registers print the same fields in enumerator style.
        {377, 0x00400000 | (3u << 3) | (2u << 7) | 5u, DEVICE_ID_NOTFOUND,
         "Frame Rate: " + Rate(13, false) + "\nFrame Geometry: " + Geometry(3, false) + "\nStandard: " +
             Standard(2, false)},
    });
}

// The text has a fixed layout of 30 lines whatever the value, so the lines can be checked by
// index: 7-14 are the audio modes 1-8, 15-20 the RP188 outputs of channels 3-8, and 21-23 the
// Link-B modes.
TEST(GoldenControl, GlobalControl2)
{
    const std::string text = Decode(267, 0x00000000);
    const std::vector<std::string> lines = SplitLines(text);
    // Must be an ASSERT: it leaves the test on a wrong count, before the fixed indexes below could
    // run past the end of the vector.
    ASSERT_EQ(lines.size(), 30u);
    EXPECT_EQ(lines[0], "Reference source bit 4: Not Set");
    EXPECT_EQ(lines[4], "2MB Frame Support: Unsupported");
    EXPECT_EQ(lines[7], "Audio 1 Play/Capture Mode: Off");
    EXPECT_EQ(lines[15], "Ch 3 RP188 Output: Disabled");
    EXPECT_EQ(lines[21], "Ch 4 1080p50/p60 Link-B Mode: Disabled");
    EXPECT_EQ(lines[24], "Ch 1/2 2SI Mode: Disabled");
    EXPECT_EQ(lines[27], "Ch 4/5 2SI Mode: Disabled");
    EXPECT_EQ(lines[29], "2SI Min Align Delay 5-8: Disabled");

    // The same layout with all bits set, which shows the other wording of the lines.
    const std::vector<std::string> all = SplitLines(Decode(267, 0xFFFFFFFF));
    ASSERT_EQ(all.size(), 30u);
    EXPECT_EQ(all[5], "Audio Mixer: Present");
    EXPECT_EQ(all[6], "Is QELV Product: Y");
    EXPECT_EQ(all[14], "Audio 8 Play/Capture Mode: On");
    EXPECT_EQ(all[20], "Ch 8 RP188 Output: Enabled");
    EXPECT_EQ(all[23], "Ch 8 1080p50/p60 Link-B Mode: Enabled");

    // Each mask lights its own line only: channel 7 uses bit 26, channel 3 bit 28.
    const std::vector<std::string> ch7 = SplitLines(Decode(267, 1u << 26));
    // With channel 3 at index 15, channel 7 lands at 19. The two checks after it confirm that bit
    // 26 does not leak into channel 3 or the alignment delay.
    EXPECT_EQ(ch7[19], "Ch 7 RP188 Output: Enabled");
    EXPECT_EQ(ch7[15], "Ch 3 RP188 Output: Disabled");
    EXPECT_EQ(ch7[28], "2SI Min Align Delay 1-4: Disabled");
}

TEST(GoldenControl, GlobalControl3)
{
    // 0x0A7F sets bits 0-6, which turn over the seven lines, and holds 0xA from bit 8 up, printed
    // as source 10. The source line goes with an enabled frame pulse: the zero row ends without
    // it.
    ExpectGolden({
        {108, 0x00000000, DEVICE_ID_NOTFOUND,
         "Bidirectional analog audio 1-4: Transmit\nBidirectional analog audio 5-8: Transmit\n"
         "VU Meter Audio Select: AudSys1\nQuad Quad Mode FrameStores 1-2: Disabled\n"
         "Quad Quad Mode FrameStores 3-4: Disabled\nQuad Quad Squares Mode 1-4: Disabled\n"
         "Frame Pulse Enable: Disabled"},
        {108, 0x00000A7F, DEVICE_ID_NOTFOUND,
         "Bidirectional analog audio 1-4: Receive\nBidirectional analog audio 5-8: Receive\n"
         "VU Meter Audio Select: AudMixer\nQuad Quad Mode FrameStores 1-2: Enabled\n"
         "Quad Quad Mode FrameStores 3-4: Enabled\nQuad Quad Squares Mode 1-4: Enabled\n"
         "Frame Pulse Enable: Enabled\nFrame Pulse Ref Src: 10"},
    });
}

TEST(GoldenControl, ChannelControl)
{
    // Two models on opposite sides of one capability, so that the same register value can be
    // decoded with and without the size override line.
    const KDR7DeviceID resizable = Model(KDR7DeviceSoftwareCanChangeFrameBufferSize);
    const KDR7DeviceID fixedSize = Model([](KDR7DeviceID id) { return !KDR7DeviceSoftwareCanChangeFrameBufferSize(id); });
    // Full text of a channel control register in which only the format, the override line and the
    // size vary. The override line sits between the size and the RGB range.
    auto text = [](uint32_t format, bool withOverride, const char* sizeText) {
        return "Mode: Capture\nFormat: " +
               KDR7FrameBufferFormatToString(static_cast<KDR7FrameBufferFormat>(format), false) +
               "\nChannel: Disabled\nViper Squeeze: Normal\nFlip Vertical: Normal\nDRT Display: Off\n"
               "Frame Buffer Mode: Frame\nDither: No dithering\nFrame Size: " +
               sizeText + (withOverride ? "\nFrame Size Override: Enabled" : "") +
               "\nRGB Range: Black = 0\nVANC Data Shift: Normal 8 bit conversion";
    };
    // Bits 1-4 = 3 and bit 6 give format 19; bits 20-21 = 3 give 16 MB.
    const uint32_t value = 0x00000001 | (3u << 1) | (1u << 6) | 0x80 | (3u << 20) | (1u << 29);
    // Bit 29 is set in all four rows, yet the override line appears only for register 1 on a
    // resizable model. A fixed-size model drops it, and so do registers 5 and 396 even on a
    // resizable one. Clearing bits 20-21 in the last row turns 16 MB into 2 MB.
    ExpectGolden({
        {1, value, resizable, text(19, true, "16 MB")},
        {1, value, fixedSize, text(19, false, "16 MB")},
        {5, value, resizable, text(19, false, "16 MB")},
        {396, value & ~(3u << 20), resizable, text(19, false, "2 MB")},
    });
    // All ones gives the largest format code, 15 + 16 = 31. Register 257 prints no override line
    // either, although bit 29 is set and the model is resizable.
    EXPECT_EQ(Decode(257, 0xFFFFFFFF, resizable),
              "Mode: Capture\nFormat: " +
                  KDR7FrameBufferFormatToString(static_cast<KDR7FrameBufferFormat>(31), false) +
                  "\nChannel: Disabled\nViper Squeeze: Squeeze\nFlip Vertical: Upside Down\nDRT Display: On\n"
                  "Frame Buffer Mode: Field\nDither: Dither 8-bit inputs\nFrame Size: 16 MB\n"
                  "RGB Range: Black = 0x40\nVANC Data Shift: Enabled");
    // Three low bits switch three lines, and registers 165 and 166 share the wording.
    ExpectGolden({
        {165, 0x7, DEVICE_ID_NOTFOUND,
         "Input Video 2:1 Decimate: Enabled\nHDMI Rx Direct: Enabled\n3:2 Pulldown Mode: Enabled"},
        {166, 0x0, DEVICE_ID_NOTFOUND,
         "Input Video 2:1 Decimate: Disabled\nHDMI Rx Direct: Disabled\n3:2 Pulldown Mode: Disabled"},
    });
}

TEST(GoldenControl, UnattachedFrameBufferAndVideoControl)
{
    // DecodeWith names the decoder directly, which is needed here since no register leads to these
    // two. 0x000F8000 is 31 shifted up by 15, the format field; bit 29 is the on/off state and
    // leaves the format at zero.
    EXPECT_EQ(DecodeWith(KDR7RegDecoder::FBControlReg, 0, 0x000F8000), "Off\nFormat: 0x001F (31)");
    EXPECT_EQ(DecodeWith(KDR7RegDecoder::FBControlReg, 0, 0x20000000), "On\nFormat: 0x0000 (0)");
    EXPECT_EQ(DecodeWith(KDR7RegDecoder::VidControlReg, 0, 0xC0000000), "Aspect Ratio: 16x9\nDepth: Monochrome");
    EXPECT_EQ(DecodeWith(KDR7RegDecoder::VidControlReg, 0, 0), "Aspect Ratio: 4x3\nDepth: Color");
    KDR7RegDecoder kind;
    // Confirms that no register below 12000 maps to either decoder. The kind is looked at only
    // after a successful lookup, because it has no value before that.
    for (uint32_t reg = 0; reg < 12000; ++reg)
        if (CKDR7RegisterExpert::GetRegisterDecoder(reg, kind)) {
            EXPECT_TRUE(kind != KDR7RegDecoder::FBControlReg && kind != KDR7RegDecoder::VidControlReg) << reg;
        }
}

TEST(GoldenDevice, TemperatureAndVoltage)
{
    // The temperature count starts at bit 6 and counts up from absolute zero, so 0 reads -273.15
    // C. A count of 700 adds about 344.51 degrees, which gives 71.36 C. Fahrenheit is worked out
    // from the unrounded Celsius value; the rounded one would give 160.45. The voltage count
    // starts at bit 22, and 0.999 V rounds to 1.00.
    ExpectGolden({
        {119, 0, DEVICE_ID_NOTFOUND,
         "Die Temperature: -273.15 Celcius  (-459.67 Fahrenheit)\nCore Voltage:  0.00 Volts DC"},
        // t = 700: 71.36 C; v = 341: 0.999 V.
        {119, (700u << 6) | (341u << 22), DEVICE_ID_NOTFOUND,
         "Die Temperature: 71.36 Celcius  (160.46 Fahrenheit)\nCore Voltage:  1.00 Volts DC"},
    });
}

TEST(GoldenDevice, SDIDirections)
{
    // A model with fixed connectors must give the notice whatever the register holds.
    const KDR7DeviceID fixed = Model([](KDR7DeviceID id) { return !KDR7DeviceHasBiDirectionalSDI(id); });
    // Asking for at least four inputs makes sure that the first two lines, checked by index,
    // exist.
    const KDR7DeviceID bidi = Model([](KDR7DeviceID id) {
        return KDR7DeviceHasBiDirectionalSDI(id) && KDR7DeviceGetNumVideoInputs(id) >= 4;
    });
    EXPECT_EQ(Decode(256, 0xFFFFFFFF, fixed), "(Bi-directional SDI not supported)");
    // One line is printed per connector, and the larger of the input and output counts sets how
    // many.
    const unsigned n = std::max(KDR7DeviceGetNumVideoInputs(bidi), KDR7DeviceGetNumVideoOutputs(bidi));
    // Bits 28 and 24 mark SDI 1 and SDI 5 as transmitting; a clear bit means receive, as SDI 2
    // shows.
    const std::vector<std::string> lines = SplitLines(Decode(256, (1u << 28) | (1u << 24), bidi));
    ASSERT_EQ(lines.size(), n);
    EXPECT_EQ(lines[0], "SDI 1: Output/Transmit");
    EXPECT_EQ(lines[1], "SDI 2: Input/Receive");
    // Smaller models have no fifth line, so the index is guarded.
    if (n >= 5) {
        EXPECT_EQ(lines[4], "SDI 5: Output/Transmit");
    }
}

TEST(GoldenDevice, ConversionControl)
{
    // Without a converter the register reads as a bitfile ID from bit 23 up and memory test flags.
    // The flag bits 28 and 30 are set here and bit 29 is not, so only Done reads N. An unknown
    // device ID takes the same path.
    const KDR7DeviceID noUFC = Model([](KDR7DeviceID id) { return KDR7DeviceGetUFCVersion(id) == 0; });
    EXPECT_EQ(Decode(131, (0xAu << 23) | (1u << 28) | (1u << 30), noUFC),
              "Bitfile ID: 0x0A\nMemory Test: Start: Y\nMemory Test: Done: N\nMemory Test: Passed: Y");
    EXPECT_EQ(Decode(131, 0, static_cast<KDR7DeviceID>(0x12345678)),
              "Bitfile ID: 0x00\nMemory Test: Start: N\nMemory Test: Done: N\nMemory Test: Passed: N");
    // With a converter the same bits mean something else: the field at bit 23 is now the input
    // frame rate.
    const KDR7DeviceID ufc = Model([](KDR7DeviceID id) { return KDR7DeviceGetUFCVersion(id) != 0; });
    // The model table may hold no such device, and then there is nothing to compare.
    if (ufc == DEVICE_ID_NOTFOUND)
        return;
    // Gives the four main fields different codes, 1, 2, 3 and 4, so that swapped input and output
    // fields would show up in the text.
    const uint32_t value = 1u | (2u << 12) | (3u << 23) | (4u << 27) | (1u << 17) | (1u << 7);
    EXPECT_EQ(Decode(131, value, ufc),
              "Input Video Standard: " + Standard(1) + "\nInput Video Frame Rate: " + Rate(3) +
                  "\nOutput Video Standard: " + Standard(2) + "\nOutput Video Frame Rate: " + Rate(4) +
                  "\nUp Convert Mode: " + KDR7UpConvertModeToString(static_cast<KDR7UpConvertMode>(0), true) +
                  "\nDown Convert Mode: " + KDR7DownConvertModeToString(static_cast<KDR7DownConvertMode>(0), true) +
                  "\nSD Anamorphic ISO Convert Mode: " +
                  KDR7IsoConvertModeToString(static_cast<KDR7IsoConvertMode>(0), true) +
                  "\nDownCvt 2-3 Pulldown: Disabled\nVert Filter Preload: Disabled\n"
                  "Output Vid Std PsF (Deint Mode): Disabled\nUp Conv Line21 Pass|Blank Mode: 1\nUFC Clock: Disabled");
}

TEST(GoldenDevice, RelaysAndWatchdog)
{
    const KDR7DeviceID relays = Model(KDR7DeviceHasSDIRelays);
    const KDR7DeviceID none = Model([](KDR7DeviceID id) { return !KDR7DeviceHasSDIRelays(id); });
    // The notice must win over the value, even for 0x5A5AA5A5, which register 312 would otherwise
    // report as normal.
    for (uint32_t reg : {310u, 311u, 312u, 313u})
        for (uint32_t value : {0u, 0x5A5AA5A5u, 0xFFFFFFFFu})
            EXPECT_EQ(Decode(reg, value, none), "(SDI bypass relays not supported)") << reg;
    // The timeout counts ticks of 8 ns: 125000 ticks are 1,000,000 ns, so 1000 usec or 1 msec, and
    // 3 ticks are 24 ns, so 0.024 usec. Registers 312 and 313 expect different kick values; giving
    // one the other's value must be reported with the value it should hold.
    ExpectGolden({
        {310, 0x00001111, relays,
         "SDI1-SDI2 Relay Control: Thru Device\nSDI3-SDI4 Relay Control: Device Bypassed\n"
         "SDI1-SDI2 Relay Watchdog: Enabled\nSDI3-SDI4 Relay Watchdog: Disabled\n"
         "SDI1-SDI2 Relay Position: Thru Device\nSDI3-SDI4 Relay Position: Device Bypassed\n"
         "Watchdog Timer Status: Thru Device"},
        {311, 125000, relays,
         "Watchdog Timeout [8-ns ticks]: 0x0001E848 (125000)\nWatchdog Timeout [usec]: 1000\n"
         "Watchdog Timeout [msec]: 1"},
        {311, 3, relays,
         "Watchdog Timeout [8-ns ticks]: 0x00000003 (3)\nWatchdog Timeout [usec]: 0.024\n"
         "Watchdog Timeout [msec]: 2.4e-05"},
        {312, kKDR7WatchdogKick1Value, relays, "0x5A5AA5A5 (Normal)"},
        {313, kKDR7WatchdogKick2Value, relays, "0xA5A55A5A (Normal)"},
        {312, kKDR7WatchdogKick2Value, relays, "0xA5A55A5A (Not expected, should be 0x5A5AA5A5)"},
        {313, 0, relays, "0x00000000 (Not expected, should be 0xA5A55A5A)"},
    });
}

TEST(GoldenDevice, BitfileDateAndTime)
{
    // The hex digits are read as decimal ones, so 0x20230704 is 07/04/2023. If a part is out of
    // range, such as the year 2015, month 13, day 00 or hour 24, the whole raw value is printed
    // instead.
    ExpectGolden({
        {88, 0x20230704, DEVICE_ID_NOTFOUND, "Bitfile Date: 07/04/2023"},
        {88, 0x20150704, DEVICE_ID_NOTFOUND, "Bitfile Date: 0x20150704"},
        {88, 0x20231304, DEVICE_ID_NOTFOUND, "Bitfile Date: 0x20231304"},
        {88, 0x20230700, DEVICE_ID_NOTFOUND, "Bitfile Date: 0x20230700"},
        {89, 0x00235959, DEVICE_ID_NOTFOUND, "Bitfile Time: 23:59:59"},
        {89, 0x00245959, DEVICE_ID_NOTFOUND, "Bitfile Time: 0x00245959"},
    });
    // The decoder tells date from time by register number, so any valid-looking value under
    // register 90 gives no text.
    EXPECT_EQ(DecodeWith(KDR7RegDecoder::BitfileDateTime, 90, 0x20230704), "");
}

TEST(GoldenDevice, BoardIdentity)
{
    // Both registers hold a device ID. Rows count from 1. The device argument is 0 throughout,
    // which shows that the names come from the register value and not from the device being
    // decoded for.
    for (uint32_t reg : {50u, 10640u}) {
        for (unsigned row = 1; row <= kKDR7NumDeviceModels; ++row) {
            const KDR7DeviceID id = KDR7DeviceModelAtRow(row);
            const std::string name = KDR7DeviceIDToString(id, false), retail = KDR7DeviceIDToString(id, true);
            std::string expected = std::string("KDR7DeviceID: ") + KDR7DeviceIDString(id) + "\nDevice Name: '" + name + "'";
            // The retail line is printed only when it would add something to the plain name.
            if (retail != name)
                expected += "\nRetail Device Name: '" + retail + "'";
            EXPECT_EQ(Decode(reg, id, static_cast<KDR7DeviceID>(0)), expected) << reg << " " << id;
        }
    }
    // An unknown ID leaves the ID string empty, but the name lines follow the same rule.
    EXPECT_EQ(Decode(50, 0x0BADF00D), "KDR7DeviceID: \nDevice Name: '" +
                                          KDR7DeviceIDToString(static_cast<KDR7DeviceID>(0x0BADF00D), false) + "'" +
                                          (KDR7DeviceIDToString(static_cast<KDR7DeviceID>(0x0BADF00D), true) !=
                                                   KDR7DeviceIDToString(static_cast<KDR7DeviceID>(0x0BADF00D), false)
                                               ? "\nRetail Device Name: '" +
                                                     KDR7DeviceIDToString(static_cast<KDR7DeviceID>(0x0BADF00D), true) + "'"
                                               : std::string()));
}

TEST(GoldenDevice, FirmwareCountersAndFlags)
{
    // The high half counts attempts and the low half successes. Register 195 prints one byte per
    // line from the top down, or nothing at all when it is zero. In 0x113 the low digit is version
    // 3, and bits 4 and 8 switch on the two flag lines.
    ExpectGolden({
        {10643, 0x00070003, DEVICE_ID_NOTFOUND, "# attempts: 7\n# successes: 3"},
        {195, 0, DEVICE_ID_NOTFOUND, ""},
        {195, 0x01020304, DEVICE_ID_NOTFOUND,
         "Current Design ID: 0x0001\nCurrent Design Version: 0x0002\nCurrent Bitfile ID: 0x0003\n"
         "Current Bitfile Version: 0x0004"},
        {67, 0x1, DEVICE_ID_NOTFOUND, "Has CanConnect Xpt Route ROM: Y\nAudioSystems can start on VBI: N"},
        {67, 0x2, DEVICE_ID_NOTFOUND, "Has CanConnect Xpt Route ROM: N\nAudioSystems can start on VBI: Y"},
        {63, 0x113, DEVICE_ID_NOTFOUND, "CPLD Version: 3\nFailsafe Bitfile Loaded: Yes\nForce Reload: Y"},
        {63, 0x0, DEVICE_ID_NOTFOUND, "CPLD Version: 0\nFailsafe Bitfile Loaded: No\nForce Reload: N"},
    });
}
