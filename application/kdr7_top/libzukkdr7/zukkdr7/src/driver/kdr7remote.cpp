#include "kdr7remote.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sstream>

#include "system/zukdebug.h"
#include "system/zuktime.h"

namespace {

std::string ClientPrefix(const void* object, const char* operation)
{
    char b[64];
    std::snprintf(b, sizeof(b), "0x%016" PRIX64 "::", static_cast<uint64_t>(reinterpret_cast<uintptr_t>(object)));
    return std::string(b) + operation + ": ";
}

}  // namespace

std::string KDR7RedactedParams(const KDR7Dictionary& params)
{
    KDR7Dictionary redacted;
    for (const auto& kv : params)
        redacted[kv.first] = kv.second.empty() ? std::string() : std::string("***");
    std::ostringstream os;
    redacted.Print(os, true);
    return os.str();
}

// ---------------------------------------------------------------- client

KDR7RPCClientAPI::KDR7RPCClientAPI(const KDR7Dictionary& params) : mConnectParams(params) { ZUKDebug::Open(false); }

KDR7RPCClientAPI::~KDR7RPCClientAPI() {}

std::string KDR7RPCClientAPI::HostName() const { return ConnectParam(kConnectParamHost); }
std::string KDR7RPCClientAPI::Name() const { return std::string(); }
std::string KDR7RPCClientAPI::Description() const { return std::string(); }

std::ostream& KDR7RPCClientAPI::Print(std::ostream& os) const
{
    if (!IsConnected())
        return os << "Disconnected";
    os << "Connected";
    const std::string name = Name();
    if (!name.empty())
        os << " to '" << name << "'";
    return os;
}

bool KDR7RPCClientAPI::KDR7Connect()
{
    if (IsConnected())
        KDR7Disconnect();
    return KDR7OpenRemote();
}

bool KDR7RPCClientAPI::KDR7Disconnect() { return KDR7CloseRemote(); }
bool KDR7RPCClientAPI::IsConnected() const { return false; }
const KDR7Dictionary& KDR7RPCClientAPI::ConnectParams() const { return mConnectParams; }
bool KDR7RPCClientAPI::HasConnectParam(const std::string& key) const { return mConnectParams.count(key) != 0; }
std::string KDR7RPCClientAPI::ConnectParam(const std::string& key) const { return mConnectParams.valueForKey(key); }
bool KDR7RPCClientAPI::ConnectHasScheme() const { return HasConnectParam(kConnectParamScheme); }

bool KDR7RPCClientAPI::SetConnectParams(const KDR7Dictionary& params, bool augment)
{
    const int group = ZUK_DebugUnit_RPCClient;
    if (IsConnected()) {
        ZUKDebug::Report(group, ZUK_DebugSeverity_Error, __FILE__, __LINE__,
                         ClientPrefix(this, "SetConnectParams") + "Cannot set connect params while connected");
        return false;
    }
    // Values are never logged: a query value may carry credentials.
    if (augment) {
        size_t updated = mConnectParams.UpdateFrom(params);
        size_t added = mConnectParams.AddFrom(params);
        ZUKDebug::Report(group, ZUK_DebugSeverity_Debug, __FILE__, __LINE__,
                         ClientPrefix(this, "SetConnectParams") + std::to_string(updated) +
                             " connect param(s) updated, " + std::to_string(added) + " added: " +
                             KDR7RedactedParams(mConnectParams));
    } else {
        size_t before = mConnectParams.size();
        mConnectParams = params;
        ZUKDebug::Report(group, ZUK_DebugSeverity_Debug, __FILE__, __LINE__,
                         ClientPrefix(this, "SetConnectParams") + std::to_string(before) +
                             " connect param(s) removed, replaced with " + KDR7RedactedParams(params));
    }
    if (mConnectParams.empty())
        ZUKDebug::Report(group, ZUK_DebugSeverity_Warning, __FILE__, __LINE__,
                         ClientPrefix(this, "SetConnectParams") + "No connect params");
    return true;
}

bool KDR7RPCClientAPI::KDR7ReadRegisterRemote(uint32_t, uint32_t&, uint32_t, uint32_t) { return false; }
bool KDR7RPCClientAPI::KDR7WriteRegisterRemote(uint32_t, uint32_t, uint32_t, uint32_t) { return false; }
bool KDR7RPCClientAPI::KDR7VireRoroveruzRemote(VIREROROVERUZ_DATA&) { return false; }
bool KDR7RPCClientAPI::KDR7WaitForInterruptRemote(INTERRUPT_ENUMS, uint32_t) { return false; }
bool KDR7RPCClientAPI::KDR7DMATransferRemote(KDR7DMAEngine, bool, uint32_t, KDR7Buffer&, uint32_t, uint32_t, uint32_t,
                                             uint32_t, bool)
{
    return false;
}
bool KDR7RPCClientAPI::KDR7MessageRemote(KDR7_HEADER*) { return false; }
bool KDR7RPCClientAPI::KDR7GetBoolParamRemote(uint32_t, uint32_t& value)
{
    value = 0;
    return false;
}
bool KDR7RPCClientAPI::KDR7GetNumericParamRemote(uint32_t, uint32_t& value)
{
    value = 0;
    return false;
}
bool KDR7RPCClientAPI::KDR7GetSupportedRemote(uint32_t, std::set<uint32_t>& items)
{
    items.clear();
    return false;
}
bool KDR7RPCClientAPI::KDR7QueryDevices(std::vector<std::string>& names)
{
    names.clear();
    return true;
}
bool KDR7RPCClientAPI::KDR7DriverGetBitFileInformationRemote(BITFILE_INFO_STRUCT& info, KDR7BitFileType)
{
    std::memset(&info, 0, sizeof(info));
    return false;
}
bool KDR7RPCClientAPI::KDR7DriverGetBuildInformationRemote(BUILD_INFO_STRUCT& info)
{
    std::memset(&info, 0, sizeof(info));
    return false;
}
bool KDR7RPCClientAPI::KDR7DownloadTestPatternRemote(KDR7Channel, KDR7FrameBufferFormat, uint16_t, bool, uint32_t)
{
    return false;
}
bool KDR7RPCClientAPI::KDR7ReadRegisterMultiRemote(uint32_t, uint32_t&, KDR7RegInfo*) { return false; }
bool KDR7RPCClientAPI::KDR7GetDriverVersionRemote(uint32_t& version)
{
    version = 0xFFFFFFFF;
    return false;
}
bool KDR7RPCClientAPI::KDR7OpenRemote() { return false; }
bool KDR7RPCClientAPI::KDR7CloseRemote()
{
    mConnectParams.clear();
    return true;
}

// ---------------------------------------------------------------- server

KDR7RPCServerAPI::KDR7RPCServerAPI(const KDR7Dictionary& params) : mConfigParams(params)
{
    std::memset(mReserved, 0, sizeof(mReserved));
    ZUKDebug::Open(false);
}

KDR7RPCServerAPI::~KDR7RPCServerAPI() {}

std::ostream& KDR7RPCServerAPI::Print(std::ostream& os) const
{
    return os << KDR7RedactedParams(mConfigParams);
}

const KDR7Dictionary& KDR7RPCServerAPI::ConfigParams() const { return mConfigParams; }
bool KDR7RPCServerAPI::HasConfigParam(const std::string& key) const { return mConfigParams.count(key) != 0; }
std::string KDR7RPCServerAPI::ConfigParam(const std::string& key) const { return mConfigParams.valueForKey(key); }

bool KDR7RPCServerAPI::SetConfigParams(const KDR7Dictionary& params, bool augment)
{
    const int group = ZUK_DebugUnit_RPCServer;
    if (augment) {
        size_t updated = mConfigParams.UpdateFrom(params);
        size_t added = mConfigParams.AddFrom(params);
        ZUKDebug::Report(group, ZUK_DebugSeverity_Debug, __FILE__, __LINE__,
                         std::string("SetConfigParams: ") + std::to_string(updated) + " config param(s) updated, " +
                             std::to_string(added) + " added: " + KDR7RedactedParams(mConfigParams));
    } else {
        size_t before = mConfigParams.size();
        mConfigParams = params;
        ZUKDebug::Report(group, ZUK_DebugSeverity_Debug, __FILE__, __LINE__,
                         std::string("SetConfigParams: ") + std::to_string(before) +
                             " config param(s) removed, replaced with " + KDR7RedactedParams(params));
    }
    if (mConfigParams.empty())
        ZUKDebug::Report(group, ZUK_DebugSeverity_Warning, __FILE__, __LINE__, "SetConfigParams: No config params");
    return true;
}

void KDR7RPCServerAPI::RunServer()
{
    const int group = ZUK_DebugUnit_RPCServer;
    ZUKDebug::Report(group, ZUK_DebugSeverity_Debug, __FILE__, __LINE__, "RunServer: Started");
    while (__atomic_load_n(StopWord(), __ATOMIC_ACQUIRE) == 0)
        ZUKTime::Sleep(500);
    ZUKDebug::Report(group, ZUK_DebugSeverity_Debug, __FILE__, __LINE__, "RunServer: Terminated");
}
