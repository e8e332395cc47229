// Base classes of remote and plug-in devices.
//
// A plug-in library (see CreateClient/CreateServer) supplies a class derived
// from KDR7RPCClientAPI; a device access object that holds such a client sends
// its register, DMA, VireRoroveruz, message, interrupt-wait and parameter
// requests to it. KDR7RPCServerAPI is the base of a plug-in that serves
// devices. The base operations report failure so that a plug-in overrides what
// it supports.
//
// Plug-ins are shared libraries named "<name>.so" in the plug-in folder
// (by default the firmware folder without its "firmware/" part, /opt/zuk/),
// chosen by the scheme "kdr7<name>". Only names of [A-Za-z0-9_]+ are accepted,
// and only a regular file that is not writable by group or others is loaded.
#ifndef KDR7REMOTE_H
#define KDR7REMOTE_H

#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "kdr7dictionary.h"
#include "kdr7driverinterface.h"
#include "kdr7messages.h"
#include "kdr7publicinterface.h"
#include "kdr7types.h"

#define KDR7_REMOTE_EXPORT __attribute__((visibility("default")))

class KDR7_REMOTE_EXPORT KDR7RPCClientAPI {
   public:
    explicit KDR7RPCClientAPI(const KDR7Dictionary& params);

    virtual std::string HostName() const;
    virtual std::string Name() const;
    virtual std::string Description() const;
    virtual std::ostream& Print(std::ostream& os) const;
    virtual bool KDR7Connect();
    virtual bool KDR7Disconnect();
    virtual bool IsConnected() const;
    virtual const KDR7Dictionary& ConnectParams() const;
    virtual bool HasConnectParam(const std::string& key) const;
    virtual std::string ConnectParam(const std::string& key) const;
    virtual bool ConnectHasScheme() const;
    virtual bool SetConnectParams(const KDR7Dictionary& params, bool augment = false);
    virtual bool KDR7ReadRegisterRemote(uint32_t regNum, uint32_t& value, uint32_t mask, uint32_t shift);
    virtual bool KDR7WriteRegisterRemote(uint32_t regNum, uint32_t value, uint32_t mask, uint32_t shift);
    virtual bool KDR7VireRoroveruzRemote(VIREROROVERUZ_DATA& data);
    virtual bool KDR7WaitForInterruptRemote(INTERRUPT_ENUMS kind, uint32_t timeoutMs);
    virtual bool KDR7DMATransferRemote(KDR7DMAEngine engine, bool isRead, uint32_t frameNumber, KDR7Buffer& buffer,
                                       uint32_t cardOffset, uint32_t segmentCount, uint32_t hostPitch,
                                       uint32_t cardPitch, bool synchronous);
    virtual bool KDR7MessageRemote(KDR7_HEADER* message);
    virtual bool KDR7GetBoolParamRemote(uint32_t paramID, uint32_t& value);
    virtual bool KDR7GetNumericParamRemote(uint32_t paramID, uint32_t& value);
    virtual bool KDR7GetSupportedRemote(uint32_t enumsID, std::set<uint32_t>& items);
    virtual bool KDR7QueryDevices(std::vector<std::string>& names);
    virtual ~KDR7RPCClientAPI();
    virtual bool KDR7DriverGetBitFileInformationRemote(BITFILE_INFO_STRUCT& info, KDR7BitFileType which);
    virtual bool KDR7DriverGetBuildInformationRemote(BUILD_INFO_STRUCT& info);
    virtual bool KDR7DownloadTestPatternRemote(KDR7Channel channel, KDR7FrameBufferFormat format,
                                               uint16_t pattern, bool dmaEnable, uint32_t testPatternNumber);
    virtual bool KDR7ReadRegisterMultiRemote(uint32_t count, uint32_t& failedReg, KDR7RegInfo* regs);
    virtual bool KDR7GetDriverVersionRemote(uint32_t& version);
    virtual bool KDR7OpenRemote();
    virtual bool KDR7CloseRemote();

    // Loads the plug-in named by params["Scheme"] and asks it for a client.
    static KDR7RPCClientAPI* CreateClient(const KDR7Dictionary& params);

   protected:
    KDR7Dictionary mConnectParams;
};

class KDR7_REMOTE_EXPORT KDR7RPCServerAPI {
   public:
    explicit KDR7RPCServerAPI(const KDR7Dictionary& params);

    virtual std::ostream& Print(std::ostream& os) const;
    virtual const KDR7Dictionary& ConfigParams() const;
    virtual bool HasConfigParam(const std::string& key) const;
    virtual std::string ConfigParam(const std::string& key) const;
    virtual bool SetConfigParams(const KDR7Dictionary& params, bool augment = false);
    // Runs until the stop word (first word of the reserved block) is non-zero.
    virtual void RunServer();
    virtual ~KDR7RPCServerAPI();

    static KDR7RPCServerAPI* CreateServer(const KDR7Dictionary& params);
    static KDR7RPCServerAPI* CreateServer(const std::string& specification);

   protected:
    volatile uint32_t* StopWord() { return reinterpret_cast<volatile uint32_t*>(mReserved); }

    KDR7Dictionary mConfigParams;
    alignas(8) uint8_t mReserved[4096];
};

// The plug-in entry points: "CreateClient" and "CreateServer", called with a
// null pointer, the parameters and the SDK version word 0x11000000.
typedef KDR7RPCClientAPI* (*KDR7ClientFactory)(void* reserved, const KDR7Dictionary& params, uint32_t sdkVersion);
typedef KDR7RPCServerAPI* (*KDR7ServerFactory)(void* reserved, const KDR7Dictionary& params, uint32_t sdkVersion);

// The folder plug-ins are loaded from; empty restores the default (the
// firmware folder without "firmware/"). For tests and special installs.
void KDR7SetPluginFolder(const std::string& folder);
std::string KDR7GetPluginFolder();

// The parameters as "{Key=..., ...}" with every value replaced by "***", for
// logging (a query value may carry credentials).
std::string KDR7RedactedParams(const KDR7Dictionary& params);

#endif  // KDR7REMOTE_H
