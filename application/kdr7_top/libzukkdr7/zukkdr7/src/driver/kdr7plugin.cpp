// Plug-in loading, and the open of a device by specification.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <map>
#include <mutex>
#include <sstream>

#include "kdr7devicenames.h"
#include "kdr7devicespecparser.h"
#include "kdr7driverinterface.h"
#include "kdr7remote.h"
#include "lin/kdr7linuxdriverinterface.h"
#include "system/zukatomic.h"
#include "system/zukdebug.h"
#include "system/zuksysteminfo.h"

namespace {

// Handed to both the client and the server factory as their last argument. 17 is 0x11, so the top
// byte holds the major number and the lower three bytes are zero.
const uint32_t kPluginSDKVersion = 0x11000000;  // SDK major 17 in the top byte

// Guards gPluginFolder only; gLoaded has its own lock, so a slow library load does not hold up
// folder queries.
std::mutex gFolderMutex;
std::mutex gLoadedMutex;
// Keyed by device and inode rather than by path, so two names for the same file share one entry
// and one descriptor.
std::map<std::pair<dev_t, ino_t>, int> gLoaded;  // plug-in files loaded, by identity, and their descriptors
std::string gPluginFolder;  // empty: derived from the firmware folder

void LoaderLog(int group, int severity, const std::string& text)
{
    ZUKDebug::Report(group, severity, __FILE__, __LINE__, "GetKDR7PluginFunction: " + text);
}

std::string Address16(const void* p)
{
    char b[32];
    std::snprintf(b, sizeof(b), "%016" PRIX64, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)));
    return b;
}

// Accepts ASCII letters, digits and underscore. With no slash or dot allowed, the name cannot step
// out of the plug-in folder or bring its own extension.
bool IsPluginName(const std::string& name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    return true;
}

// A device specification for the log: the query (which may carry credentials) hidden.
std::string RedactedSpec(const std::string& spec)
{
    size_t q = spec.find('?');
    return q == std::string::npos ? spec : spec.substr(0, q) + "?***";
}

// Turns the scheme into a file name, checks and loads that file, and returns the address of the
// named symbol. Every failure is logged here and gives null, so the callers return null without a
// message of their own. The address is untyped and the caller casts it.
void* GetKDR7PluginFunction(const KDR7Dictionary& params, const std::string& functionName)
{
    const int group = ZUK_DebugUnit_RPCClient;
    if (!params.count(kConnectParamScheme)) {
        LoaderLog(group, ZUK_DebugSeverity_Error, "Missing scheme -- params: " + KDR7RedactedParams(params));
        return nullptr;
    }
    const std::string scheme = params.valueForKey(kConnectParamScheme);
    // The plug-in name is what follows the four-letter prefix: "kdr7abc" gives "abc" and later
    // "abc.so". A bare "kdr7" gives an empty name, which IsPluginName refuses.
    const std::string name = scheme.compare(0, 4, "kdr7") == 0 ? scheme.substr(4) : std::string();
    // The name becomes part of a file path: only plain names are accepted.
    if (scheme.compare(0, 4, "kdr7") != 0 || !IsPluginName(name)) {
        LoaderLog(group, ZUK_DebugSeverity_Error, "Scheme '" + scheme + "' results in empty plugin name");
        return nullptr;
    }
    std::string folder = KDR7GetPluginFolder();
    if (folder.empty()) {
        LoaderLog(group, ZUK_DebugSeverity_Error, "ZUK_SystemInfoTag_Path_Firmware failed");
        return nullptr;
    }
    // Plain concatenation works because KDR7SetPluginFolder makes sure of the trailing slash, and
    // the derived folder is expected to end with one too.
    const std::string path = folder + name + ".so";
    LoaderLog(group, ZUK_DebugSeverity_Debug, "ZUK firmware path is '" + folder + "', seeking '" + name + ".so'");

    // Load only a regular file (no link) owned by root or this user that
    // neither group nor others may write; the checked file itself is loaded,
    // so it cannot be swapped between the check and the load.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    // The order matters: fstat needs a valid descriptor, and st holds nothing usable until fstat
    // has succeeded. Mode 0644 passes, while 0664 fails on the group write bit.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (st.st_mode & (S_IWGRP | S_IWOTH)) ||
        (st.st_uid != 0 && st.st_uid != ::geteuid())) {
        if (fd >= 0)
            ::close(fd);
        LoaderLog(group, ZUK_DebugSeverity_Error,
                  "Unable to open '" + path + "': " +
                      (fd < 0 ? "no such regular file"
                              : "not a regular file owned by root or this user, or writable by group or others"));
        return nullptr;
    }
    // The loader knows libraries by the name they were opened with, so every
    // plug-in file keeps its descriptor (and with it a name no other file
    // can take) for as long as it may be loaded.
    std::unique_lock<std::mutex> lock(gLoadedMutex);
    // gLoadedMutex stays held from here until the function returns, so no other thread can close
    // the descriptor or erase the entry between the lookup, dlopen and dlsym. The mutex is not
    // recursive, so code run while a plug-in loads must not request another plug-in on the same
    // thread.
    const auto key = std::make_pair(st.st_dev, st.st_ino);
    auto known = gLoaded.find(key);
    // Remembers whether this call added the entry. Only then may a failure below close the
    // descriptor and erase it; an older entry belongs to a library that is already loaded.
    const bool fresh = known == gLoaded.end();
    if (fresh)
        known = gLoaded.emplace(key, fd).first;
    else
        ::close(fd);
    // Uses the descriptor in the map, not the one just opened. A second request for the same file
    // therefore gives the loader the same name and gets the library already loaded.
    const std::string fdPath = "/proc/self/fd/" + std::to_string(known->second);
    void* handle = ::dlopen(fdPath.c_str(), RTLD_LAZY);
    if (!handle) {
        const char* e = ::dlerror();
        if (fresh) {
            ::close(known->second);
            gLoaded.erase(known);
        }
        LoaderLog(group, ZUK_DebugSeverity_Error, "Unable to open '" + path + "': " + (e ? e : ""));
        return nullptr;
    }
    LoaderLog(group, ZUK_DebugSeverity_Debug, "'" + path + "' opened");
    ::dlerror();
    // The pending loader error is cleared just before, so the text read after a null result
    // belongs to this lookup.
    void* function = ::dlsym(handle, functionName.c_str());
    if (!function) {
        // The message is fetched and logged before dlclose, because a further loader call may
        // replace the text.
        const char* e = ::dlerror();
        LoaderLog(group, ZUK_DebugSeverity_Error,
                  "'dlsym' failed for '" + functionName + "' in '" + path + "': " + (e ? e : ""));
        ::dlclose(handle);
        // For a file loaded earlier, dlclose gives back only the reference taken by this call, so
        // its entry and descriptor have to stay.
        if (fresh) {
            ::close(known->second);
            gLoaded.erase(known);
        }
        return nullptr;
    }
    LoaderLog(group, ZUK_DebugSeverity_Debug, "Calling '" + functionName + "' in '" + path + "'");
    return function;  // the library stays loaded for the rest of the process
}

}  // namespace

// Overrides the folder for later loads; libraries already loaded are unaffected. "/a/b" is stored
// as "/a/b/", and an empty string returns to the derived folder.
void KDR7SetPluginFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> g(gFolderMutex);
    gPluginFolder = folder;
    if (!gPluginFolder.empty() && gPluginFolder.back() != '/')
        gPluginFolder += '/';
}

// Returns the folder set by KDR7SetPluginFolder, or one derived from the firmware path. An empty
// result means failure, which GetKDR7PluginFunction treats as an error. The lock covers only the
// copy of the setting, not the system query.
std::string KDR7GetPluginFolder()
{
    {
        std::lock_guard<std::mutex> g(gFolderMutex);
        if (!gPluginFolder.empty())
            return gPluginFolder;
    }
    ZUKSystemInfo info(ZUK_SystemInfoMemoryUnit_Megabytes, ZUK_SystemInfoSection_Path);
    std::string firmware;
    if (info.GetValue(ZUK_SystemInfoTag_Path_Firmware, firmware) < 0)
        return std::string();
    const size_t at = firmware.find("firmware/");
    if (at == std::string::npos) {
        ZUKDebug::Report(ZUK_DebugUnit_RPCServer, ZUK_DebugSeverity_Error, __FILE__, __LINE__,
                         "GetKDR7PluginFunction: '" + firmware + "' doesn't end with 'firmware/'");
        return std::string();
    }
    // Removes the nine characters of "firmware/", so "/opt/zuk/firmware/" becomes "/opt/zuk/" and
    // the plug-ins are sought beside the firmware folder.
    firmware.erase(at, 9);
    return firmware;
}

// The caller owns the client returned; OpenRemote and CloseRemote delete it. Null means that the
// plug-in could not be loaded or that its factory made nothing.
KDR7RPCClientAPI* KDR7RPCClientAPI::CreateClient(const KDR7Dictionary& params)
{
    // The cast is unchecked, so the plug-in must export this symbol with exactly the
    // KDR7ClientFactory signature.
    auto factory = reinterpret_cast<KDR7ClientFactory>(GetKDR7PluginFunction(params, kFuncNameCreateClient));
    if (!factory)
        return nullptr;
    KDR7RPCClientAPI* client = factory(nullptr, params, kPluginSDKVersion);
    if (client)
        ZUKDebug::Report(ZUK_DebugUnit_RPCClient, ZUK_DebugSeverity_Info, __FILE__, __LINE__,
                         "CreateClient: 'CreateClient' created instance 0x" + Address16(client));
    else
        ZUKDebug::Report(ZUK_DebugUnit_RPCClient, ZUK_DebugSeverity_Error, __FILE__, __LINE__,
                         "CreateClient: 'CreateClient' failed to return KDR7RPCClientAPI instance using: " +
                             KDR7RedactedParams(params));
    return client;
}

KDR7RPCServerAPI* KDR7RPCServerAPI::CreateServer(const KDR7Dictionary& params)
{
    auto factory = reinterpret_cast<KDR7ServerFactory>(GetKDR7PluginFunction(params, kFuncNameCreateServer));
    if (!factory)
        return nullptr;
    KDR7RPCServerAPI* server = factory(nullptr, params, kPluginSDKVersion);
    if (server)
        ZUKDebug::Report(ZUK_DebugUnit_RPCServer, ZUK_DebugSeverity_Info, __FILE__, __LINE__,
                         "CreateServer: 'CreateServer' created instance 0x" + Address16(server));
    else
        ZUKDebug::Report(ZUK_DebugUnit_RPCServer, ZUK_DebugSeverity_Error, __FILE__, __LINE__,
                         "CreateServer: 'CreateServer' failed to return KDR7RPCServerAPI instance using: " +
                             KDR7RedactedParams(params));
    return server;
}

// A specification that does not parse gives null before any plug-in is looked up, and this
// function logs nothing for it.
KDR7RPCServerAPI* KDR7RPCServerAPI::CreateServer(const std::string& specification)
{
    KDR7DeviceSpecParser parser(specification);
    if (!parser.Successful())
        return nullptr;
    return CreateServer(parser.Results());
}

// ---------------------------------------------------------------- device access object

bool CKDR7DriverInterface::Open(const std::string& specification)
{
    // Must come before OpenRemote, which judges the plug-in path by mOpen: a flag still true from
    // an earlier device would make a failed connection look like success.
    Close();
    bool ok = OpenRemote(specification);
    if (ok) {
        FinishOpen();
        ZUKAtomic::Increment(const_cast<uint32_t*>(&gOpenCount));
    }
    return ok;
}

// Local schemes are resolved to a card index and passed to the index form of Open. Any other
// scheme goes to a plug-in client, which counts as open only once a board ID has been read through
// it.
bool CKDR7DriverInterface::OpenRemote(const std::string& specification)
{
    if (mRemote) {  // never dropped without its destructor
        delete mRemote;
        mRemote = nullptr;
    }
    const int group = ZUK_DebugUnit_DriverInterface;
    KDR7DeviceSpecParser parser(specification);
    if (!parser.Successful()) {
        ZUKDebug::Report(group, ZUK_DebugSeverity_Error, __FILE__, __LINE__,
                         LogPrefix("OpenRemote") + "Bad device specification '" + RedactedSpec(specification) +
                             "': " + parser.Errors().front());
        return false;
    }
    const KDR7Dictionary& results = parser.Results();
    const std::string scheme = results.valueForKey(kConnectParamScheme);
    if (scheme == kLegalSchemeKDR7Local || scheme == kLegalSchemeKDR7) {
        // A local card reached without the card class (CKDR7Card::OpenRemote does the
        // scanner's serial, model, ID and index lookups): this layer has no scanner, so
        // only an index, a compact model name or a device ID can be found here.
        int found = -1;
        // An explicit index takes precedence over a model or device ID, and then no cards are
        // probed.
        if (results.count(kConnectParamDevIndex)) {
            found = parser.DeviceIndex();
        } else if (results.count(kConnectParamDevModel) || results.count(kConnectParamDevID)) {
            const std::string model = results.valueForKey(kConnectParamDevModel);
            const uint32_t id = parser.DeviceID();
            for (uint16_t i = 0; i < 32 && found < 0; ++i) {
                CKDR7LinuxDriverInterface probe;
                if (!probe.Open(i))
                    break;  // cards are numbered without gaps
                const KDR7DeviceID dev = probe.GetDeviceID();
                // When both are given, the model decides and the ID is ignored. The model text
                // must match exactly, and with two equal cards the lower index wins because the
                // loop stops at the first match.
                if (results.count(kConnectParamDevModel) ? KDR7DeviceIDToString(dev, false) == model : dev == id)
                    found = i;
            }
        }
        // The range is checked before narrowing to 16 bits; otherwise 65536 would become card 0
        // and the "not found" value -1 would become 65535.
        if (found >= 0 && found <= 31 && Open(static_cast<uint16_t>(found)))
            return true;
        ZUKDebug::Report(group, ZUK_DebugSeverity_Error, __FILE__, __LINE__,
                         LogPrefix("OpenRemote") + "Failed to open " + RedactedSpec(specification));
        return false;
    }
    ZUKDebug::Report(group, ZUK_DebugSeverity_Debug, __FILE__, __LINE__,
                     LogPrefix("OpenRemote") + "Opening " + KDR7RedactedParams(results) + "...");
    // Has to be stored before the register read below, since the base class forwards requests to
    // the attached client.
    mRemote = KDR7RPCClientAPI::CreateClient(results);
    if (mRemote) {
        // The factory may return a client that is already connected. The result of connecting is
        // not tested here; the board ID read that follows decides.
        if (!mRemote->IsConnected())
            mRemote->KDR7Connect();
        uint32_t id = 0;
        // Zero and all ones are refused even when the read succeeds; all ones is also what a read
        // from an absent PCI device typically returns.
        if (ReadRegister(kRegBoardID, id) && id != 0 && id != 0xFFFFFFFF) {
            _boardID = static_cast<KDR7DeviceID>(id);
            mOpen = true;
        }
    }
    // Covers both a missing client and one that gave no usable board ID.
    if (!mOpen) {
        ZUKDebug::Report(group, ZUK_DebugSeverity_Error, __FILE__, __LINE__,
                         LogPrefix("OpenRemote") + "Failed to open '" + RedactedSpec(specification) + "'");
        if (mRemote) {  // a device that did not open keeps no client
            mRemote->KDR7Disconnect();
            delete mRemote;
            mRemote = nullptr;
        }
    }
    return mOpen;
}

// Returns false when no client is attached, yet still clears mOpen. With a client it returns true
// even if the disconnect fails: the failure is only logged, and the client is deleted regardless.
bool CKDR7DriverInterface::CloseRemote()
{
    if (!mRemote) {
        mOpen = false;
        return false;
    }
    const int group = ZUK_DebugUnit_DriverInterface;
    // Evaluated afresh at each use, so the later messages show the client's state after
    // disconnecting. It dereferences mRemote and must not be called once the client is deleted.
    auto text = [this]() {
        std::ostringstream os;
        mRemote->Print(os);
        return os.str();
    };
    ZUKDebug::Report(group, ZUK_DebugSeverity_Debug, __FILE__, __LINE__,
                     LogPrefix("CloseRemote") + "Closing remote: " + text());
    if (mRemote->KDR7Disconnect())
        ZUKDebug::Report(group, ZUK_DebugSeverity_Info, __FILE__, __LINE__,
                         LogPrefix("CloseRemote") + "Remote closed: " + text());
    else
        ZUKDebug::Report(group, ZUK_DebugSeverity_Error, __FILE__, __LINE__,
                         LogPrefix("CloseRemote") + "Remote close (KDR7Disconnect) failed: " + text());
    delete mRemote;
    // IsRemote tests this pointer, and a later OpenRemote would delete it again if it were left
    // set.
    mRemote = nullptr;
    mOpen = false;
    return true;
}
