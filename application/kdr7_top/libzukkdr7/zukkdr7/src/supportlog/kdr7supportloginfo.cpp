// The support log's information section: SDK and driver versions, the card's
// identity and firmware, the host and the health of the preference stores.
#include <cstring>

#include "kdr7card.h"
#include "kdr7devicenames.h"
#include "kdr7flashprogram.h"
#include "kdr7sdkutils.h"
#include "kdr7supportlogger.h"
#include "kdr7supportlogtext.h"
#include "persistence/zukpersistence.h"
#include "system/zuksysteminfo.h"

namespace {

// IP cards: register with the device-DNA-present flag (bit 1) and the two
// words of the DNA.
constexpr uint32_t kRegDnaStatus = 0x40020;
constexpr uint32_t kRegDnaLow = 0x40024;
constexpr uint32_t kRegDnaHigh = 0x40025;
constexpr uint32_t kDnaPresent = 2;

std::string Field(const char* text, size_t size)
{
    return std::string(text, ::strnlen(text, size));
}

std::string StoreHealth(bool shared)
{
    ZUKPersistence store("com.zuk.devicesettings", "Unknown", "00000000", shared);
    int32_t code = 0;
    std::string message;
    if (store.StorageHealthCheck(code, message))
        return "exists and is good";
    if (shared && code == -1)
        return "doesn't exist (this one is optional)";
    return "err(" + std::to_string(code) + ") '" + message + "'";
}

}  // namespace

std::string CKDR7SupportLogger::BitfileText(const std::string& name, const std::string& date, const std::string& time)
{
    size_t cut = name.find(".ncd");
    if (cut == std::string::npos)
        cut = name.find(';');
    if (cut != std::string::npos)
        return name.substr(0, cut) + ".bit " + date + " " + time;
    if (name.find(".bit") != std::string::npos && name != ".bit")
        return name + " " + date + " " + time;
    return "Not available";
}

void CKDR7SupportLogger::FetchInfoLog(std::ostringstream& os) const
{
    ZUKSystemInfoList pairs;
    const bool open = mCard.IsOpen();
    ZUKSystemInfo::append(pairs, "SDK/DRIVER INFO", "");
    ZUKSystemInfo::append(pairs, "KDR7 SDK Version", KDR7GetVersionString(true));
    ZUKSystemInfo::append(pairs, "supportlog Built", std::string(__DATE__) + " at " + __TIME__);
    if (open)
        ZUKSystemInfo::append(pairs, "Driver Version", mCard.GetDriverVersionString());
    ZUKSystemInfo::append(pairs, "Watcher Nub Protocol Version", "Built-in RPC support");

    if (open) {
        const KDR7DeviceID id = mCard.GetDeviceID();
        ZUKSystemInfo::append(pairs, "DEVICE INFO", "");
        ZUKSystemInfo::append(pairs, "Device", mCard.GetDisplayName());
        ZUKSystemInfo::append(pairs, "Device ID", kdr7supportlog::xHEX0NStr(static_cast<uint32_t>(id), 8) + " (" +
                                                      KDR7DeviceIDString(id) + ")");
        std::string serial;
        ZUKSystemInfo::append(pairs, "Serial Number",
                              mCard.GetSerialNumberString(serial) ? serial : std::string("Not programmed"));
        BITFILE_INFO_STRUCT bitfile;
        std::memset(&bitfile, 0, sizeof bitfile);
        ZUKSystemInfo::append(pairs, "Video Bitfile",
                              mCard.DriverGetBitFileInformation(bitfile, static_cast<KDR7BitFileType>(0))
                                  ? BitfileText(Field(bitfile.designNameStr, sizeof bitfile.designNameStr),
                                                Field(bitfile.dateStr, sizeof bitfile.dateStr),
                                                Field(bitfile.timeStr, sizeof bitfile.timeStr))
                                  : std::string("Not available"));
        ZUKSystemInfo::append(pairs, "PCI FPGA Version", mCard.GetPCIFPGAVersionString());
        uint32_t installedBytes = 0;
        std::string installedDate, installedTime;
        if (mCard.GetInstalledBitfileInfo(installedBytes, installedDate, installedTime)) {
            ZUKSystemInfo::append(pairs, "Installed Bitfile ByteCount", std::to_string(installedBytes));
            ZUKSystemInfo::append(pairs, "Installed Bitfile Build Date", installedDate + " " + installedTime);
        }
        if (mCard.IsIPDevice()) {
            PACKAGE_INFO_STRUCT package;
            if (mCard.GetPackageInformation(package)) {
                ZUKSystemInfo::append(pairs, "Package", kdr7supportlog::DECStr(package.packageNumber));
                ZUKSystemInfo::append(pairs, "Build", kdr7supportlog::DECStr(package.buildNumber));
                ZUKSystemInfo::append(pairs, "Build Date", package.date);
                ZUKSystemInfo::append(pairs, "Build Time", package.time);
            }
            // The MAC addresses live in the configuration flash, and the DNA
            // words are read the way the flash tools read them: through a
            // programmer with a card object of its own on the same device.
            CKDR7MivoFlashProgram flash(mCard.GetIndexNumber());
            // Quiet: the report is returned as text, so the programmer's
            // progress lines ("selected bank: ...") must not reach the
            // service's standard output in the middle of a request.
            flash.SetQuietMode();
            MacAddr first, second;
            if (flash.ReadMACAddresses(first, second)) {
                ZUKSystemInfo::append(pairs, "MAC1", first.AsString());
                ZUKSystemInfo::append(pairs, "MAC2", second.AsString());
            }
            uint32_t status = 0, low = 0, high = 0;
            mCard.ReadRegister(kRegDnaStatus, status);
            if ((status & kDnaPresent) != 0 && flash.ReadRegister(kRegDnaLow, low) &&
                flash.ReadRegister(kRegDnaHigh, high))
                ZUKSystemInfo::append(pairs, "Device DNA", kdr7supportlog::HEX0NStr(high, 8) + kdr7supportlog::HEX0NStr(low, 8));
        }
    }

    ZUKSystemInfo host(ZUK_SystemInfoMemoryUnit_Megabytes, ZUK_SystemInfoSection_All);
    ZUKSystemInfo::append(pairs, "HOST INFO", "");
    host.GetLabelValuePairs(pairs, false);

    ZUKSystemInfo::append(pairs, "User Persistence Health", StoreHealth(false));
    ZUKSystemInfo::append(pairs, "System Persistence Health", StoreHealth(true));

    os << ZUKSystemInfo::ToString(pairs, 0, 3) << "\n";
}
