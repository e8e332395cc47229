// The support logger's file operations: the frame-memory dump and the names
// of log files.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <random>
#include <ostream>
#include <vector>

#include "kdr7card.h"
#include "kdr7devicefeatures.h"
#include "kdr7devicescanner.h"
#include "kdr7publicinterface.h"
#include "kdr7sdkutils.h"
#include "kdr7supportlogger.h"
#include "system/zuksysteminfo.h"

const char CKDR7SupportLogger::kDumpGapMarker[17] = "KDR7-UNREADABLE\n";

namespace {

// Writes all bytes, going on after short writes and interruptions.
bool WriteAll(int fd, const uint8_t* bytes, size_t count)
{
    while (count > 0) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

// Creates a new, private (0600) file in the directory of `target` under a
// random hidden name, never following a symbolic link; -1 when none could be
// made.
int CreateTempBeside(const std::string& target, std::string& tempName)
{
    const size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    std::random_device random;
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string suffix;
        for (int i = 0; i < 12; ++i)
            suffix += kDigits[random() % (sizeof kDigits - 1)];
        tempName = directory + "." + base + "." + suffix + ".tmp";
        const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// Makes a rename in the directory of `path` durable.
void SyncDirectoryOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

void PrintFrames(std::ostream& os, const char* what, const std::vector<uint32_t>& frames, uint32_t megabytes)
{
    os << "## ERROR: " << what << frames.size() << " " << megabytes << "MB frame(s): ";
    KDR7PrintULWordVector(frames, os);
    os << "\n";
}

}  // namespace

bool CKDR7SupportLogger::DumpDeviceSDRAM(CKDR7Card& card, const std::string& fileName, std::ostream& messages)
{
    if (!card.IsOpen() || fileName.empty())
        return false;
    const KDR7DeviceID id = card.GetDeviceID();
    const uint64_t memory = KDR7DeviceGetActiveMemorySize(id);
    KDR7Framesize size = KDR7_FRAMESIZE_INVALID;
    card.GetFrameBufferSize(KDR7_CHANNEL1, size);
    const uint32_t frameBytes = KDR7FramesizeToByteCount(size);
    // Without a frame size there is no frame to read (and the memory cannot be
    // divided into frames): refused with a line rather than a file of nothing.
    if (size == KDR7_FRAMESIZE_INVALID || frameBytes == 0) {
        messages << "## ERROR: device '" << CKDR7DeviceScanner::GetDeviceRefName(card)
                 << "' reports no valid frame size; nothing dumped\n";
        return false;
    }
    const uint32_t megabytes = frameBytes / 1048576;

    // The dump goes to a new private file beside the target, which then
    // replaces whatever the target was; a symbolic link there is replaced,
    // never followed.
    std::string tempName;
    const int fd = CreateTempBeside(fileName, tempName);
    if (fd < 0) {
        messages << "## ERROR: Unable to open '" << fileName << "' for writing\n";
        return false;
    }

    KDR7Buffer buffer(frameBytes);
    // A frame that fails to read is written as a gap of its size, so the
    // frames after it keep their offsets instead of moving up.
    std::vector<uint8_t> gap(frameBytes);
    for (size_t i = 0; i < gap.size(); ++i)
        gap[i] = static_cast<uint8_t>(kDumpGapMarker[i % (sizeof kDumpGapMarker - 1)]);

    std::vector<uint32_t> written, readFailures, writeFailures;
    const uint64_t frames = memory / frameBytes;
    for (uint64_t n = 0; n < frames; ++n) {
        const uint32_t frame = static_cast<uint32_t>(n);
        const bool read = card.DMAReadFrame(frame, static_cast<uint32_t*>(buffer.GetHostPointer()), frameBytes,
                                            KDR7_CHANNEL1);
        if (!read)
            readFailures.push_back(frame);
        const uint8_t* bytes = read ? static_cast<const uint8_t*>(buffer.GetHostPointer()) : gap.data();
        if (!WriteAll(fd, bytes, frameBytes))
            writeFailures.push_back(frame);
        else if (read)
            written.push_back(frame);
    }
    // The data reaches the disk before the name does.
    std::string closeError;
    if (::fsync(fd) != 0)
        closeError = std::strerror(errno);
    if (::close(fd) != 0 && closeError.empty())
        closeError = std::strerror(errno);
    const bool closed = closeError.empty();
    std::string renameError;
    if (closed && ::rename(tempName.c_str(), fileName.c_str()) != 0)
        renameError = std::strerror(errno);
    const bool renamed = closed && renameError.empty();
    if (renamed)
        SyncDirectoryOf(fileName);
    else
        ::unlink(tempName.c_str());

    if (!readFailures.empty())
        PrintFrames(messages, "DMARead failed for ", readFailures, megabytes);
    if (!writeFailures.empty())
        PrintFrames(messages, "Write failures for ", writeFailures, megabytes);
    if (!closed) {
        messages << "## ERROR: closing '" << fileName << "' failed: " << closeError << "\n";
        return false;
    }
    if (!renamed) {
        messages << "## ERROR: Unable to replace '" << fileName << "': " << renameError << "\n";
        return false;
    }
    messages << "## NOTE: " << written.size() << " x " << megabytes << "MB frames from device '"
             << CKDR7DeviceScanner::GetDeviceRefName(card) << "' written to '" << fileName << "'\n";
    // An incomplete dump is not reported as success.
    return readFailures.empty() && writeFailures.empty();
}

std::string CKDR7SupportLogger::FileNameSafe(const std::string& text)
{
    std::string safe;
    for (char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_')
            safe += c;
    return safe;
}

std::string CKDR7SupportLogger::InventLogFilePathAndName(CKDR7Card& card, const std::string& prefix,
                                                         const std::string& extension)
{
    ZUKSystemInfo info(ZUK_SystemInfoMemoryUnit_Megabytes, ZUK_SystemInfoSection_Path);
    std::string home;
    info.GetValue(ZUK_SystemInfoTag_Path_UserHome, home);
    std::string path;
    if (!home.empty())
        path = home + "/";
    // The card's reference text becomes part of a path: only file-name
    // characters of it are kept, so it can add no directory.
    return path + prefix + "_" + FileNameSafe(CKDR7DeviceScanner::GetDeviceRefName(card)) + "_" +
           std::to_string(static_cast<long long>(std::time(nullptr))) + "." + extension;
}
