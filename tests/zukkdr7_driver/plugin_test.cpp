// Plug-in loading and devices opened by specification through a plug-in,
// with a small test plug-in copied into a temporary plug-in folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "kdr7remote.h"
#include "lin/kdr7linuxdriverinterface.h"
#include "system/zukdebugcapture.h"

extern "C" {
// C linkage keeps the name unmangled and default visibility keeps it open to export, so a shared
// object loaded at run time can bind to this very variable. The tests read it as the number of
// plug-in clients deleted so far.
__attribute__((visibility("default"))) int gTestPluginClientsDestroyed = 0;
}

namespace {

// The mode is set by chmod once the bytes are written, because the mode of a file created by a
// stream depends on the umask. The loader refuses files that group or others can write, so 0644
// has to be exact.
void Copy(const std::string& from, const std::string& to, mode_t mode)
{
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary | std::ios::trunc);
    out << in.rdbuf();
    out.close();
    ::chmod(to.c_str(), mode);
}

// Each test gets its own plug-in folder, but the folder setting and the destroy counter live
// outside the fixture. Both are therefore set again for each test.
class PluginTest : public ::testing::Test {
   protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the template has to be a writable
        // array and not a pointer to a literal.
        char tmpl[] = "/tmp/kdr7plugin.XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        folder = tmpl;
        // The file stem is the scheme without its "kdr7" prefix: "kdr7testplug" loads testplug.so
        // and "kdr7nosym" loads nosym.so, a library without the 'CreateClient' entry.
        Copy(KDR7_TEST_PLUGIN, folder + "/testplug.so", 0644);
        Copy(KDR7_TEST_PLUGIN_NOSYM, folder + "/nosym.so", 0644);
        KDR7SetPluginFolder(folder);
        gTestPluginClientsDestroyed = 0;
    }
    void TearDown() override
    {
        KDR7SetPluginFolder("");
        // Each name gets both calls since unlink removes files and links while rmdir removes
        // dir.so; the call that does not fit just fails. The final rmdir needs an empty folder, so
        // a test that adds another file must list its name here.
        for (const char* f : {"testplug.so", "nosym.so", "writable.so", "linked.so", "dir.so"}) {
            ::unlink((folder + "/" + f).c_str());
            ::rmdir((folder + "/" + f).c_str());
        }
        ::rmdir(folder.c_str());
    }
    static KDR7Dictionary Params(const std::string& scheme, const std::string& host = "example")
    {
        KDR7Dictionary d;
        // An empty scheme leaves the key out of the dictionary altogether, which is how the loader
        // table reaches its "Missing scheme" row.
        if (!scheme.empty())
            d[kConnectParamScheme] = scheme;
        d[kConnectParamHost] = host;
        // The word "secret" is the marker that the tests search for in the captured log.
        d[kConnectParamQuery] = "?token=secret";
        return d;
    }
    std::string folder;
};

TEST_F(PluginTest, DeviceOpenedBySpecificationForwardsToThePluginClient)
{
    // The capture is declared outside the inner block so that it outlives the card. The search for
    // "secret" at the end then also covers what closing and destruction log.
    ZUKDebugCapture capture;
    {
        CKDR7LinuxDriverInterface card;
        ASSERT_TRUE(card.Open(std::string("kdr7testplug://example:99/dev?token=secret")));
        EXPECT_TRUE(card.IsOpen());
        EXPECT_TRUE(card.IsRemote());
        EXPECT_EQ(card.GetDeviceID(), 0x10538200u);
        EXPECT_EQ(card.GetHostName(), "testplug:example");
        EXPECT_EQ(card.GetDeviceHandle(), -1);  // no device node involved
        // The value is shifted into the mask: 0x5 << 4 = 0x50, which lies within 0xF0. The read
        // below uses the default mask and shift and so sees 0x50.
        EXPECT_TRUE(card.WriteRegister(7, 0x5, 0xF0, 4));
        uint32_t v = 0;
        EXPECT_TRUE(card.ReadRegister(7, v));
        EXPECT_EQ(v, 0x50u);
        EXPECT_FALSE(card.ReadRegister(7, v, 0xF0, 32));  // shift checked before forwarding
        EXPECT_TRUE(card.WaitForInterrupt(eOutput1, 68));
        EXPECT_EQ(card.GetNumSupported(2005), 99u);
        uint32_t host[8];
        // Only the plain transfer form is carried to the client. The forms with offsets and with a
        // driver buffer return false, even though the offsets passed here are 0.
        EXPECT_TRUE(card.DmaTransfer(KDR7_DMA1, true, 4, host, 0, sizeof(host)));
        EXPECT_FALSE(card.DmaReadWithOffsets(KDR7_DMA1, 4, host, 0, 0, sizeof(host)));
        EXPECT_FALSE(card.DmaWriteFrameDriverBuffer(KDR7_DMA1, 4, 0x1000, 16, 0));
        // Segmented and peer-to-peer transfers have no remote path.
        EXPECT_FALSE(card.DmaTransfer(KDR7_DMA1, true, 4, host, 0, 8, 4, 8, 16, true));
        // The record starts at zero because a target preparation that does start sets p2pSize to
        // 32. A size still 0 afterwards shows that the refusal came first.
        VIREROROVERUZ_P2P_STRUCT record = {};
        VIREROROVERUZ_P2P_STRUCT* p2p = &record;
        EXPECT_FALSE(card.DmaTransfer(KDR7_DMA1, KDR7_CHANNEL1, true, 1, 2, 3, 4, 5, 6, p2p));
        EXPECT_EQ(record.p2pSize, 0u);  // a target preparation never started
        EXPECT_FALSE(card.RestoreHardwareProcampRegisters());
        // Only the commands a remote device carries reach the client.
        VIREROROVERUZ_DATA start(VIREROROVERUZ_COMMAND_START, KDR7CROSSPOINT_CHANNEL1);
        EXPECT_TRUE(card.VireRoroveruz(start));
        for (auto code : {VIREROROVERUZ_COMMAND_GET_FRAMESTAMP, VIREROROVERUZ_COMMAND_PREROLL,
                          VIREROROVERUZ_COMMAND_TRANSFER}) {
            VIREROROVERUZ_DATA d(code, KDR7CROSSPOINT_CHANNEL1);
            EXPECT_FALSE(card.VireRoroveruz(d));
        }
        EXPECT_TRUE(capture.Contains("'CreateClient' created instance 0x"));
        EXPECT_TRUE(card.Close());
        EXPECT_FALSE(card.IsRemote());
        EXPECT_FALSE(card.IsOpen());
        // The count is read while the card is still in scope, so it is Close that deleted the
        // client and not the card's destructor.
        EXPECT_EQ(gTestPluginClientsDestroyed, 1);
        EXPECT_TRUE(capture.Contains("Closing remote: Connected to 'testplug:example'"));
        EXPECT_TRUE(capture.Contains("Remote closed: Disconnected"));
    }
    // Connection parameters never reach the log with their values.
    for (const std::string& t : capture.Texts())
        EXPECT_EQ(t.find("secret"), std::string::npos) << t;
}

// An open can fail at three stages: no client is created, a created client refuses to connect, or
// the specification does not parse. The host names "null", "refuse" and "faildisconnect" choose
// how the test plug-in behaves.
TEST_F(PluginTest, FailedOpensLeaveNoClient)
{
    ZUKDebugCapture capture;
    CKDR7LinuxDriverInterface card;
    EXPECT_FALSE(card.Open(std::string("kdr7testplug://null:1/")));
    EXPECT_TRUE(capture.Contains("'CreateClient' failed to return KDR7RPCClientAPI instance using: "));
    EXPECT_FALSE(card.IsOpen());
    EXPECT_FALSE(card.IsRemote());

    EXPECT_FALSE(card.Open(std::string("kdr7testplug://refuse:1/")));
    EXPECT_FALSE(card.IsRemote());
    // The "null" attempt made no client to delete, so the count of 1 belongs to the refused one,
    // which existed and had to be deleted.
    EXPECT_EQ(gTestPluginClientsDestroyed, 1);
    EXPECT_TRUE(capture.Contains("Failed to open 'kdr7testplug://refuse:1/'"));

    EXPECT_FALSE(card.Open(std::string("kdr7testplug://host:")));
    EXPECT_TRUE(capture.Contains("Bad device specification 'kdr7testplug://host:': Bad host address or port number"));

    // A failed disconnect still deletes the client and closes the device.
    ASSERT_TRUE(card.Open(std::string("kdr7testplug://faildisconnect:1/")));
    // The result tells whether a client was held, not whether the disconnect went well: true here
    // in spite of the logged failure, false on the second call.
    EXPECT_TRUE(card.CloseRemote());
    EXPECT_FALSE(card.IsRemote());
    EXPECT_TRUE(capture.Contains("Remote close (KDR7Disconnect) failed: "));
    EXPECT_FALSE(card.CloseRemote());  // nothing held: false
}

TEST_F(PluginTest, LoaderRefusesBadNamesUnsafeFilesAndMissingEntries)
{
    ::symlink((folder + "/testplug.so").c_str(), (folder + "/linked.so").c_str());
    // This is the same library as testplug.so, so the group write bit set next is the sole reason
    // for its refusal. Taking the bit away at the end of the test makes it load.
    Copy(KDR7_TEST_PLUGIN, folder + "/writable.so", 0644);
    ::chmod((folder + "/writable.so").c_str(), 0664);
    ::mkdir((folder + "/dir.so").c_str(), 0755);
    struct Row {
        std::string scheme;
        const char* text;
    };
    const Row rows[] = {
        {"", "Missing scheme -- params: "},
        {"abc", "Scheme 'abc' results in empty plugin name"},
        {"kdr7", "Scheme 'kdr7' results in empty plugin name"},
        {"kdr7../testplug", "results in empty plugin name"},
        {"kdr7a/b", "results in empty plugin name"},
        {"kdr7a.b", "results in empty plugin name"},
        {"kdr7nothere", "Unable to open '"},
        {"kdr7writable", "writable by group or others"},
        {"kdr7linked", "Unable to open '"},
        {"kdr7dir", "not a regular file"},
        {"kdr7nosym", "'dlsym' failed for 'CreateClient' in '"},
    };
    // A plug-in already loaded never answers for another file.
    delete KDR7RPCClientAPI::CreateClient(Params("kdr7testplug"));
    for (const Row& r : rows) {
        // A new capture for each row means that the expected text must come from that row's own
        // attempt.
        ZUKDebugCapture capture;
        EXPECT_EQ(KDR7RPCClientAPI::CreateClient(Params(r.scheme)), nullptr) << r.scheme;
        EXPECT_TRUE(capture.Contains(r.text)) << r.scheme << " -> " << (capture.Texts().empty() ? "" : capture.Texts().back());
        for (const std::string& t : capture.Texts())
            EXPECT_EQ(t.find("secret"), std::string::npos) << t;
    }
    // The same file, once safe, loads.
    ::chmod((folder + "/writable.so").c_str(), 0644);
    KDR7RPCClientAPI* client = KDR7RPCClientAPI::CreateClient(Params("kdr7writable"));
    ASSERT_NE(client, nullptr);
    delete client;
}

TEST_F(PluginTest, ServersFromSpecificationsRunUntilStopped)
{
    ZUKDebugCapture capture;
    KDR7RPCServerAPI* server = KDR7RPCServerAPI::CreateServer(std::string("kdr7testplug://stopped:5/"));
    ASSERT_NE(server, nullptr);
    // The call runs on the test's own thread, so the checks after it are reached only because the
    // server returns.
    server->RunServer();  // stop word already set: returns at once
    EXPECT_TRUE(capture.Contains("RunServer: Started"));
    EXPECT_TRUE(capture.Contains("RunServer: Terminated"));
    EXPECT_EQ(server->ConfigParam("Host"), "stopped");
    EXPECT_TRUE(server->SetConfigParams(KDR7Dictionary(), false));
    EXPECT_TRUE(capture.Contains("No config params"));
    delete server;
    // Clearing here limits the count of 0 below to what the parse error itself logs.
    capture.Clear();
    EXPECT_EQ(KDR7RPCServerAPI::CreateServer(std::string("kdr7testplug://host:")), nullptr);
    EXPECT_EQ(capture.Count(), 0u);  // a parse error loads nothing
    EXPECT_EQ(KDR7RPCServerAPI::CreateServer(std::string("")), nullptr);
    EXPECT_TRUE(capture.Contains("Missing scheme"));
}

// The base client is used directly, with no plug-in behind it. Its operations fail, and its
// parameter dictionary can still be merged, replaced and cleared.
TEST(RemoteClientBase, DefaultsAndParameterChanges)
{
    ZUKDebugCapture capture;
    KDR7Dictionary params;
    params["Host"] = "a";
    params["Port"] = "1";
    KDR7RPCClientAPI client(params);
    EXPECT_FALSE(client.IsConnected());
    std::ostringstream os;
    client.Print(os);
    EXPECT_EQ(os.str(), "Disconnected");
    EXPECT_EQ(client.HostName(), "a");
    EXPECT_FALSE(client.KDR7Connect());
    // Failing calls treat the output differently: the register read leaves 5 in place, the bool
    // parameter sets 0 and the driver version sets 0xFFFFFFFF. Callers must go by the return
    // value.
    uint32_t v = 5;
    EXPECT_FALSE(client.KDR7ReadRegisterRemote(1, v, 0xFFFFFFFF, 0));
    EXPECT_EQ(v, 5u);
    EXPECT_FALSE(client.KDR7GetBoolParamRemote(3, v));
    EXPECT_EQ(v, 0u);
    EXPECT_FALSE(client.KDR7GetDriverVersionRemote(v));
    EXPECT_EQ(v, 0xFFFFFFFFu);

    KDR7Dictionary more;
    more["Port"] = "2";
    more["Query"] = "?x";
    // With true the new parameters are merged in: Port changes from 1 to 2 (one updated), Query is
    // new (one added) and Host stays. The log gives counts but not the value "?x".
    EXPECT_TRUE(client.SetConnectParams(more, true));
    EXPECT_EQ(client.ConnectParam("Host"), "a");
    EXPECT_EQ(client.ConnectParam("Port"), "2");
    EXPECT_EQ(client.ConnectParam("Query"), "?x");
    EXPECT_TRUE(capture.Contains("1 connect param(s) updated, 1 added: "));
    EXPECT_FALSE(capture.Contains("?x"));

    // With false the old set is replaced. After the merge it held Host, Port and Query, hence
    // three removed.
    EXPECT_TRUE(client.SetConnectParams(KDR7Dictionary(), false));
    EXPECT_TRUE(capture.Contains("3 connect param(s) removed, replaced with "));
    EXPECT_TRUE(capture.Contains("No connect params"));
    // The dictionary is filled again first, so that finding it empty after KDR7Disconnect shows
    // that the disconnect cleared it.
    client.SetConnectParams(params, false);
    EXPECT_TRUE(client.KDR7Disconnect());
    EXPECT_TRUE(client.ConnectParams().empty());

    CKDR7LinuxDriverInterface local;
    EXPECT_FALSE(local.CloseRemote());
    EXPECT_FALSE(local.IsOpen());
    EXPECT_EQ(CKDR7DriverInterface::GetLegalSchemeNames(),
              (std::vector<std::string>{"kdr7nub", "kdr7", "kdr7local"}));
}

}  // namespace
