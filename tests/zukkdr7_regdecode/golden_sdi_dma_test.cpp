// Golden texts of the SDI output, RP 188 and SDI error decoders, and of the
// DMA and driver identity decoders.
#include "regdecode_support.h"

using namespace regdecode;

TEST(GoldenSDI, OutputControl)
{
    // Assembles the whole text, so a row states only what differs. The enable and VPID parts bring
    // their own leading newlines.
    auto text = [](const char* standard, const char* mode, const char* black, const char* enables,
                   const char* threeGMode, const char* vpid, unsigned ds1, unsigned ds2) {
        return std::string("Video Standard: ") + standard + "\n2Kx1080 mode: " + mode +
               "\nHBlank RGB Range: Black=" + black + enables + "\n3G mode: " + threeGMode + vpid +
               "\nDS 1 audio source: AudSys" + std::to_string(ds1) + "\nDS 2 audio source: AudSys" +
               std::to_string(ds2);
    };
    const char* noEnables = "\n12G enable: N\n6G enable: N\n3G enable: N";
    const char* noVpid = "\nVPID insert enable: N\nVPID overwrite enable: N";
    // The audio system numbers are split over two places. Bits 28 and 30 form the low part for DS
    // 1 and bits 29 and 31 the one for DS 2; bits 18 and 19 add 4. So 0x50000000 gives DS 1 the
    // code 3, AudSys4, 0x00040000 gives it code 4, AudSys5, and 0xF00C0000 gives both code 7,
    // AudSys8. In 0x0F03008E the low three bits hold standard 6, which has no name and prints as a
    // number, while bit 3 selects 2048x1080.
    ExpectGolden({
        {129, 0x00000000, DEVICE_ID_NOTFOUND, text("1080i", "1920x1080", "0x04", noEnables, "a", noVpid, 1, 1)},
        {130, 0xF00C0000, DEVICE_ID_NOTFOUND, text("1080i", "1920x1080", "0x04", noEnables, "a", noVpid, 8, 8)},
        {169, 0x50000000, DEVICE_ID_NOTFOUND, text("1080i", "1920x1080", "0x04", noEnables, "a", noVpid, 4, 1)},
        {170, 0xA0000000, DEVICE_ID_NOTFOUND, text("1080i", "1920x1080", "0x04", noEnables, "a", noVpid, 1, 4)},
        {337, 0x00040000, DEVICE_ID_NOTFOUND, text("1080i", "1920x1080", "0x04", noEnables, "a", noVpid, 5, 1)},
        {477, 0x0F03008E, DEVICE_ID_NOTFOUND,
         text("6", "2048x1080", "0x40", "\n12G enable: Y\n6G enable: Y\n3G enable: Y", "b",
              "\nVPID insert enable: Y\nVPID overwrite enable: Y", 1, 1)},
    });
    EXPECT_EQ(SplitLines(Decode(475, 7))[0], "Video Standard: 7");
}

TEST(GoldenSDI, RP188InputOutput)
{
    // The top byte is the filter and the two low bytes are the DBB pair, high byte first:
    // 0xFFCF1234 gives FF and 12 34. The byte between them holds the status flags. The last row
    // shows that +LTC can appear even when nothing was received.
    ExpectGolden({
        {29, 0x00000000, DEVICE_ID_NOTFOUND, "RP188: No RP-188 received\nBypass: Disabled\nFilter: 00\nDBB: 00 00"},
        {436, 0xFFCF1234, DEVICE_ID_NOTFOUND,
         "RP188: Selected RP-188 received +LTC +VITC\nBypass: SDI In 2\nFilter: FF\nDBB: 12 34"},
        {64, 0x02810A0B, DEVICE_ID_NOTFOUND, "RP188: Unselected RP-188 received\nBypass: SDI In 1\nFilter: 02\nDBB: 0A 0B"},
        {268, 0x00060000, DEVICE_ID_NOTFOUND, "RP188: No RP-188 received +LTC\nBypass: Disabled\nFilter: 00\nDBB: 00 00"},
    });
}

TEST(GoldenSDI, ReceiverErrors)
{
    const KDR7DeviceID checks = Model(KDR7DeviceCanDoSDIErrorChecks);
    const KDR7DeviceID none = Model([](KDR7DeviceID id) { return !KDR7DeviceCanDoSDIErrorChecks(id); });
    // Without the error check capability both registers must stay empty for any of these values.
    for (uint32_t value : {0u, 0x00017FFFu, 0xFFFFFFFFu}) {
        EXPECT_EQ(Decode(2048, value, none), "");
        EXPECT_EQ(Decode(2049, value, none), "");
    }
    // The tally is 15 bits wide: 0x00017FFF gives 32767 with the lock bit 16 set, and all ones
    // still gives 32767. The error counts keep link A in the low half and link B in the high half.
    // Offsets of 56 and 8 reach other registers with the same layouts.
    ExpectGolden({
        {2048, 0x00017FFF, checks,
         "Unlock Tally: 32767\nLocked: Y\nLink A VID Valid: N\nLink B VID Valid: N\nTRS Error Detected: N"},
        {2048 + 56, 0xFFFFFFFF, checks,
         "Unlock Tally: 32767\nLocked: Y\nLink A VID Valid: Y\nLink B VID Valid: Y\nTRS Error Detected: Y"},
        {2049, 0x00030002, checks, "Link A: 2\nLink B: 3"},
        {2049 + 8, 0xFFFF0000, checks, "Link A: 0\nLink B: 65535"},
    });
}

TEST(GoldenDMA, ControlAndInterrupts)
{
    // intActive and busy take one character per DMA engine, so "NNNY" means that only engine 4 is
    // active. Both strings must hold at least four characters, as the loops index them directly.
    auto control = [](const char* intActive, const char* busError, const char* busy, const char* strap,
                      const char* firmware, const char* gen, const char* lanes) {
        std::string text;
        for (int n = 1; n <= 4; ++n)
            text += "DMA " + std::to_string(n) + " Int Active?: " + intActive[n - 1] + "\n";
        text += std::string("Bus Error Int Active?: ") + busError + "\n";
        for (int n = 1; n <= 4; ++n)
            text += "DMA " + std::to_string(n) + " Busy?: " + busy[n - 1] + "\n";
        return text + "Strap: " + strap + "\nFirmware Rev: " + firmware + "\nGen: " + gen + "\nLanes: " + lanes;
    };
    // Firmware is the second byte, so 0xAB prints as 171. Lanes start at bit 16 and the generation
    // at bit 20; 0 and 4 are marked invalid as generations, and 15 as a lane count, but 0 lanes is
    // not marked. In the third row 0xA sets busy bits 1 and 3, engines 2 and 4. In register 49,
    // 0x78000005 enables engines 1 and 3 and shows all four active through bits 27-30.
    ExpectGolden({
        {48, 0x00000080, DEVICE_ID_NOTFOUND,
         control("NNNN", "N", "NNNN", "Installed", "0x00 (0)", "0 <invalid>", "0")},
        {48, 0x0000AB00 | (3u << 20) | (8u << 16), DEVICE_ID_NOTFOUND,
         control("NNNN", "N", "NNNN", "Not Installed", "0xAB (171)", "3", "8")},
        {48, 0xC040000A | (15u << 16), DEVICE_ID_NOTFOUND,
         control("NNNY", "Y", "NYNY", "Not Installed", "0x00 (0)", "4 <invalid>", "15 <invalid>")},
        {49, 0x80000010, DEVICE_ID_NOTFOUND,
         "DMA 1 Enabled?: N\nDMA 2 Enabled?: N\nDMA 3 Enabled?: N\nDMA 4 Enabled?: N\nBus Error Enabled?: Y\n"
         "DMA 1 Active?: N\nDMA 2 Active?: N\nDMA 3 Active?: N\nDMA 4 Active?: N\nBus Error: Y"},
        {49, 0x78000005, DEVICE_ID_NOTFOUND,
         "DMA 1 Enabled?: Y\nDMA 2 Enabled?: N\nDMA 3 Enabled?: Y\nDMA 4 Enabled?: N\nBus Error Enabled?: N\n"
         "DMA 1 Active?: Y\nDMA 2 Active?: Y\nDMA 3 Active?: Y\nDMA 4 Active?: Y\nBus Error: N"},
        {10608, 1234, DEVICE_ID_NOTFOUND, "1234 [MB/sec] [kB/ms] [B/us]"},
        {10623, 0xFFFFFFFF, DEVICE_ID_NOTFOUND, "4294967295 [MB/sec] [kB/ms] [B/us]"},
    });
}

TEST(GoldenDriver, VersionFourCCAndType)
{
    // Build type sits in bits 30-31, major from bit 22, minor from 16, point from 10 and the build
    // number in the low ten bits. 0x4089440C splits into beta, 2, 9, 17 and 12. Bit 29 is not part
    // of the major number, so 0x20000000 still reads 0.0.0. A release leaves the build number out
    // of the dotted version. Character codes print from 0x20 to 0x7E, and others become question
    // marks; the split literal keeps two of them and a quote from forming a trigraph.
    ExpectGolden({
        {10000, 0x4089440C, DEVICE_ID_NOTFOUND,
         "Driver Version: 2.9.17b12\nMajor Version: 2\nMinor Version: 9\nPoint Version: 17\nBuild Type: Beta\n"
         "Build Number: 12"},
        {10000, 0x20000000, DEVICE_ID_NOTFOUND,
         "Driver Version: 0.0.0\nMajor Version: 0\nMinor Version: 0\nPoint Version: 0\nBuild Type: Release\n"
         "Build Number: 0"},
        {10000, (16u << 22) | (2u << 16) | (5u << 10) | 7u, DEVICE_ID_NOTFOUND,
         "Driver Version: 16.2.5\nMajor Version: 16\nMinor Version: 2\nPoint Version: 5\nBuild Type: Release\n"
         "Build Number: 7"},
        {10000, 0x80000001, DEVICE_ID_NOTFOUND,
         "Driver Version: 0.0.0a1\nMajor Version: 0\nMinor Version: 0\nPoint Version: 0\nBuild Type: Alpha\n"
         "Build Number: 1"},
        {10185, 0x41424344, DEVICE_ID_NOTFOUND, "'ABCD'"},
        {10185, 0x00FF4142, DEVICE_ID_NOTFOUND, "'??AB'"},
        {10185, 0x207E7F1F, DEVICE_ID_NOTFOUND, "' ~?" "?'"},
        {10010, 0, DEVICE_ID_NOTFOUND, "(Normal)"},
        {10010, 0xFFFFFFFF, DEVICE_ID_NOTFOUND, "(Normal)"},
    });
}
