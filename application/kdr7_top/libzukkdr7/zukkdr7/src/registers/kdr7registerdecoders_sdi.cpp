// Register value decoders: SDI output control, RP 188 input/output, SDI
// receiver errors, DMA control and the driver identity values.
#include "kdr7devicefeatures.h"
#include "kdr7registerdecoders.h"
#include "kdr7registerdecodertext.h"

using namespace kdr7regtext;

// ---------------------------------------------------------------------------
// SDI output, RP 188 and SDI errors
// ---------------------------------------------------------------------------

std::string RegisterExpert::DecodeSDIOutputControl::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    // The three-bit standard selects one of eight entries. Codes 6 and 7 have no name and are
    // shown as their number.
    static const char* const kStandards[8] = {"1080i", "720p", "480i", "576i", "1080p", "1556i", "6", "7"};
    // The audio system number is put together from three scattered bits, with bit 18 worth 4, bit
    // 28 worth 2 and bit 30 worth 1, plus 1 because the systems count from 1. With bits 18 and 30
    // set this gives 1 + 4 + 1 = 6, shown as AudSys6. The second stream uses the bit above each of
    // these.
    const uint32_t ds1 = 1 + 4 * Field(value, 18, 1) + 2 * Field(value, 28, 1) + Field(value, 30, 1);
    const uint32_t ds2 = 1 + 4 * Field(value, 19, 1) + 2 * Field(value, 29, 1) + Field(value, 31, 1);
    Lines out;
    out.Add("Video Standard: ", kStandards[Field(value, 0, 3)]);
    out.Add("2Kx1080 mode: ", Pick(value, 3, "2048x1080", "1920x1080"));
    out.Add("HBlank RGB Range: Black=", Pick(value, 7, "0x40", "0x04"));
    out.Add("12G enable: ", YesNo(value, 17));
    out.Add("6G enable: ", YesNo(value, 16));
    out.Add("3G enable: ", YesNo(value, 24));
    out.Add("3G mode: ", Pick(value, 25, "b", "a"));
    out.Add("VPID insert enable: ", YesNo(value, 26));
    out.Add("VPID overwrite enable: ", YesNo(value, 27));
    out.Add("DS 1 audio source: AudSys", Dec(ds1));
    out.Add("DS 2 audio source: AudSys", Dec(ds2));
    return out.Text();
}

std::string RegisterExpert::DecodeRP188InOutDBB::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    // Bit 17 is only looked at when bit 16 says that RP-188 was received; otherwise the text
    // starts with "No". For 0x00070000 the line reads "RP188: Selected RP-188 received +LTC".
    std::string received = "RP188: ";
    received += Bit(value, 16) ? Pick(value, 17, "Selected", "Unselected") : "No";
    received += " RP-188 received";
    if (Bit(value, 18))
        received += " +LTC";
    if (Bit(value, 19))
        received += " +VITC";
    Lines out;
    out.Add(received);
    // Bit 23 turns the bypass on, and only then does bit 22 say which SDI input it takes.
    out.Add("Bypass: ", Bit(value, 23) ? Pick(value, 22, "SDI In 2", "SDI In 1") : "Disabled");
    out.Add("Filter: ", BareHex(Field(value, 24, 8), 2));
    // The two DBB bytes are printed high byte first, so the text reads in the same order as the
    // register.
    out.Add("DBB: ", BareHex(Field(value, 8, 8), 2) + " " + BareHex(Field(value, 0, 8), 2));
    return out.Text();
}

std::string RegisterExpert::DecodeSDIErrorStatus::operator()(uint32_t, uint32_t value, KDR7DeviceID deviceID) const
{
    // Devices without SDI error checks get an empty string, so the caller receives no counts for
    // them. DecodeSDIErrorCount has the same guard.
    if (!KDR7DeviceCanDoSDIErrorChecks(deviceID))
        return std::string();
    Lines out;
    // The tally has 15 bits, so it can show at most 32767.
    out.Add("Unlock Tally: ", Dec(Field(value, 0, 15)));
    out.Add("Locked: ", YesNo(value, 16));
    out.Add("Link A VID Valid: ", YesNo(value, 20));
    out.Add("Link B VID Valid: ", YesNo(value, 21));
    out.Add("TRS Error Detected: ", YesNo(value, 24));
    return out.Text();
}

std::string RegisterExpert::DecodeSDIErrorCount::operator()(uint32_t, uint32_t value, KDR7DeviceID deviceID) const
{
    if (!KDR7DeviceCanDoSDIErrorChecks(deviceID))
        return std::string();
    Lines out;
    out.Add("Link A: ", Dec(Field(value, 0, 16)));
    out.Add("Link B: ", Dec(Field(value, 16, 16)));
    return out.Text();
}

// ---------------------------------------------------------------------------
// DMA and driver identity
// ---------------------------------------------------------------------------

std::string RegisterExpert::DecodeDMAControl::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    const uint32_t gen = Field(value, 20, 4);
    const uint32_t lanes = Field(value, 16, 4);
    Lines out;
    // The interrupt flags of engines 1 to 4 are bits 27 to 30, hence 26 + n, with the bus error
    // flag above them in bit 31. DecodeDMAIntControl reads the same positions.
    for (unsigned n = 1; n <= 4; ++n)
        out.Add("DMA " + Dec(n) + " Int Active?: ", YesNo(value, 26 + n));
    out.Add("Bus Error Int Active?: ", YesNo(value, 31));
    // The engines' go bits, which stay set while an engine runs.
    for (unsigned n = 1; n <= 4; ++n)
        out.Add("DMA " + Dec(n) + " Busy?: ", YesNo(value, n - 1));
    out.Add("Strap: ", Pick(value, 7, "Installed", "Not Installed"));
    out.Add("Firmware Rev: ", HexDec(Field(value, 8, 8), 2));
    // The number is printed even when it is out of range, with a mark after it. Generations 1 to 3
    // pass without a mark; for the lanes below, 0 to 8 pass and 9 to 15 are marked.
    out.Add("Gen: ", Dec(gen) + (gen >= 1 && gen <= 3 ? "" : " <invalid>"));
    out.Add("Lanes: ", Dec(lanes) + (lanes >= 9 ? " <invalid>" : ""));
    return out.Text();
}

std::string RegisterExpert::DecodeDMAIntControl::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    // The enable bits are at the bottom of the register, bits 0 to 3 for the engines and bit 4 for
    // bus errors, and the matching active flags are at the top, in bits 27 to 31.
    Lines out;
    for (unsigned n = 1; n <= 4; ++n)
        out.Add("DMA " + Dec(n) + " Enabled?: ", YesNo(value, n - 1));
    out.Add("Bus Error Enabled?: ", YesNo(value, 4));
    for (unsigned n = 1; n <= 4; ++n)
        out.Add("DMA " + Dec(n) + " Active?: ", YesNo(value, 26 + n));
    out.Add("Bus Error: ", YesNo(value, 31));
    return out.Text();
}

std::string RegisterExpert::DecodeDMAXferRate::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    // The three units are the same rate written in different ways, so one number fits them all: 1
    // MB/sec is 1 kB/ms and 1 B/us.
    return Dec(value) + " [MB/sec] [kB/ms] [B/us]";
}

std::string RegisterExpert::DecodeDriverVersion::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    static const char* const kTypeNames[4] = {"Release", "Beta", "Alpha", "Development"};
    static const char* const kTypeLetters[4] = {"", "b", "a", "d"};
    // The version is packed from the top as type, major, minor, point and build, and bit 29 is not
    // read. 0x44020405 holds type 1, major 16, minor 2, point 1 and build 5, which gives
    // "16.2.1b5".
    const uint32_t major = Field(value, 22, 7), minor = Field(value, 16, 6), point = Field(value, 10, 6);
    const uint32_t build = Field(value, 0, 10), type = Field(value, 30, 2);
    std::string version = Dec(major) + "." + Dec(minor) + "." + Dec(point);
    // A release, type 0, has no letter and no build number in the version text; the build number
    // still gets its own line below.
    if (type != 0)
        version += kTypeLetters[type] + Dec(build);
    Lines out;
    out.Add("Driver Version: ", version);
    out.Add("Major Version: ", Dec(major));
    out.Add("Minor Version: ", Dec(minor));
    out.Add("Point Version: ", Dec(point));
    out.Add("Build Type: ", kTypeNames[type]);
    out.Add("Build Number: ", Dec(build));
    return out.Text();
}

std::string RegisterExpert::DecodeFourCC::operator()(uint32_t, uint32_t value, KDR7DeviceID) const
{
    std::string text = "'";
    // The highest byte comes first, so 0x32767579 gives '2vuy'. The shift must be signed: the loop
    // ends when it drops to -8, and an unsigned one would wrap and never fall below zero.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const uint32_t byte = Field(value, static_cast<unsigned>(shift), 8);
        // Bytes outside the printable ASCII range become '?', which keeps control characters out
        // of the text and its length at four characters between the quotes.
        text += (byte >= 0x20 && byte <= 0x7E) ? static_cast<char>(byte) : '?';
    }
    return text + "'";
}

std::string RegisterExpert::DecodeDriverType::operator()(uint32_t, uint32_t, KDR7DeviceID) const
{
    // The register value is not looked at, so the text is the same for every input.
    return "(Normal)";
}
