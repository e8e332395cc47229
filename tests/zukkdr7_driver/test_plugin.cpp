// A small remote-device plug-in for the loader tests. Its behaviour is chosen
// by the "Host" parameter: "null" makes the factory return nothing, "refuse"
// refuses the connection, "faildisconnect" fails the disconnect, "stopped"
// gives a server whose stop word is already set.
#include <map>

#include "kdr7remote.h"

// Two exported factories check their arguments and build a client or a server from the parameter
// dictionary, whose "Host" value then steers how that object behaves. The client plays a remote
// card out of memory: registers live in a map, and the connection flag set by opening decides
// whether register access and interrupt waits succeed. Its destructor raises a counter owned by
// the test program, which lets a test see that the client was really deleted. Building with
// KDR7_TEST_PLUGIN_NO_ENTRY gives a library without the factories.
extern "C" int gTestPluginClientsDestroyed;  // lives in the test program

namespace {

class TestClient : public KDR7RPCClientAPI {
   public:
    explicit TestClient(const KDR7Dictionary& params) : KDR7RPCClientAPI(params), mHost(params.valueForKey("Host")) {}
    ~TestClient() override { ++gTestPluginClientsDestroyed; }
    std::string Name() const override { return "testplug:" + mHost; }
    bool IsConnected() const override { return mConnected; }
    bool KDR7OpenRemote() override
    {
        mConnected = mHost != "refuse";
        return mConnected;
    }
    bool KDR7CloseRemote() override
    {
        // The flag is cleared and the base class closed for "faildisconnect" too; only the
        // returned result differs.
        mConnected = false;
        KDR7RPCClientAPI::KDR7CloseRemote();
        return mHost != "faildisconnect";
    }
    bool KDR7ReadRegisterRemote(uint32_t reg, uint32_t& value, uint32_t mask, uint32_t shift) override
    {
        if (!mConnected)
            return false;
        // Register 50 gives the fixed model number whatever was written to it. Any other register
        // not yet written reads as 0, because indexing the map creates it.
        uint32_t full = reg == 50 ? 0x10538200u : mRegs[reg];
        value = (full & mask) >> shift;
        return true;
    }
    bool KDR7WriteRegisterRemote(uint32_t reg, uint32_t value, uint32_t mask, uint32_t shift) override
    {
        // Bits outside the mask survive: writing 2 with mask 0xF0 and shift 4 over 0x0F leaves
        // 0x2F.
        mRegs[reg] = (mRegs[reg] & ~mask) | ((value << shift) & mask);
        return mConnected;
    }
    bool KDR7WaitForInterruptRemote(INTERRUPT_ENUMS, uint32_t) override { return mConnected; }
    bool KDR7GetNumericParamRemote(uint32_t id, uint32_t& value) override
    {
        value = id == 2005 ? 99 : 0;
        return id == 2005;
    }
    bool KDR7VireRoroveruzRemote(VIREROROVERUZ_DATA&) override { return ++mCommands > 0; }
    bool KDR7DMATransferRemote(KDR7DMAEngine, bool, uint32_t frame, KDR7Buffer& buffer, uint32_t, uint32_t,
                               uint32_t, uint32_t, bool) override
    {
        // No data is moved; the frame and byte count are only noted.
        mLastFrame = frame;
        mLastBytes = buffer.GetByteCount();
        return true;
    }

    int mCommands = 0;
    uint32_t mLastFrame = 0, mLastBytes = 0;

   private:
    std::string mHost;
    bool mConnected = false;
    std::map<uint32_t, uint32_t> mRegs;
};

class TestServer : public KDR7RPCServerAPI {
   public:
    explicit TestServer(const KDR7Dictionary& params) : KDR7RPCServerAPI(params)
    {
        // The word is set during construction, so the server is already told to stop before anyone
        // can run it.
        if (params.valueForKey("Host") == "stopped")
            *StopWord() = 1;
    }
};

}  // namespace

#ifndef KDR7_TEST_PLUGIN_NO_ENTRY
// C linkage keeps the name unmangled for lookup by string, and default visibility keeps it
// exported even from a library built with hidden symbols.
extern "C" __attribute__((visibility("default"))) KDR7RPCClientAPI* CreateClient(void* reserved,
                                                                                 const KDR7Dictionary& params,
                                                                                 uint32_t sdkVersion)
{
    if (reserved || sdkVersion != 0x11000000 || params.valueForKey("Host") == "null")
        return nullptr;
    // The caller receives a heap object and has to delete it.
    return new TestClient(params);
}

extern "C" __attribute__((visibility("default"))) KDR7RPCServerAPI* CreateServer(void* reserved,
                                                                                 const KDR7Dictionary& params,
                                                                                 uint32_t sdkVersion)
{
    if (reserved || sdkVersion != 0x11000000 || params.valueForKey("Host") == "null")
        return nullptr;
    return new TestServer(params);
}
#endif
