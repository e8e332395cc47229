/*
 * Passes a bank model's calls on to the bank's two engines and hands back the engine's own result.
 * Calls that take a side go through a small selector that picks the engine of that direction,
 * while settings that belong to one direction go straight to the engine that has them. A
 * replaceable factory, shared by the whole process and guarded by a mutex, decides whether a new
 * bank gets these engines or another implementation. Replacing it affects later creations only.
 */
#include "relmobankengines.h"

#include "enginenditosdi.h"
#include "enginesditondi.h"
#include "streamsdatacontrol.h"
#include "streamsio.h"
#include "streamspath.h"

#include <memory>
#include <mutex>

namespace {

// The bank's two engines on the card: the tile of channel n is connection
// n + 8, control commands go through Write.
class RelmoKdr7BankEngines : public RelmoBankEngines
{
public:
    // Both engines are built whichever direction the card uses. Opening is a separate call per
    // side.
    RelmoKdr7BankEngines(int device, int bank)
        : m_ndiToSdiEngine(std::make_unique<EngineNDIToSDI>(device, bank))
        , m_sdiToNdiEngine(std::make_unique<EngineSDIToNDI>(device, bank))
        , m_ndiToSdi(*m_ndiToSdiEngine)
        , m_sdiToNdi(*m_sdiToNdiEngine)
    {
    }
    // The NDI-to-SDI engine goes first, then the SDI-to-NDI one.
    ~RelmoKdr7BankEngines() override
    {
        // Without these resets the members would be destroyed in reverse order of declaration, the
        // SDI-to-NDI engine first. From here on m_ndiToSdi and m_sdiToNdi refer to destroyed
        // objects and must not be used.
        m_ndiToSdiEngine.reset();
        m_sdiToNdiEngine.reset();
    }

    int setEngineType(Side side, int type) override
    {
        // 47 is the character code of '/'. The type travels as a long under 21; the bank model
        // passes 0, 1 or 2, from its engineType.
        StreamsDataControl control(2, 47);
        control.SetType(21, long(type));
        return engine(side).Write(control);
    }
    int open(Side side) override { return engine(side).Open(); }
    int close(Side side) override { return engine(side).Close(); }
    int tearDown(Side side) override { return engine(side).TearDown(); }
    int stopEngineThreads(Side side) override { return engine(side).StopEngineThreads(); }
    int waitForEngineThreadsShutdown(Side side) override { return engine(side).WaitForEngineThreadsShutdown(); }
    int connectTile(Side side, int channel, StreamsIo& tile) override
    {
        // Channel 2 becomes connection 10. The channel must not be negative, since the cast would
        // turn it into some other number. disconnectTile has to form the same sum, or it would
        // address a different connection.
        return engine(side).Connect(tile, unsigned(channel) + Engine::kSinkBase);
    }
    int disconnectTile(Side side, int channel) override
    {
        return engine(side).Disconnect(unsigned(channel) + Engine::kSinkBase);
    }
    int setChannelName(Side side, int channel, const std::string& name) override
    {
        // 46 is the character code of '.'. The channel and the name go in one command, so the
        // engine gets both with a single write.
        StreamsDataControl control(2, 46);
        control.SetType(13, long(channel));
        control.SetType(20, StreamsPath(name));
        return engine(side).Write(control);
    }
    int startChannel(Side side, int channel) override { return engine(side).RequestChannelStart(channel); }
    int stopChannel(Side side, int channel) override { return engine(side).RequestChannelStop(channel); }
    int setPreviewRate(Side side, int rate) override { return engine(side).SetPreviewRate(rate); }
    int setNumAudioChannels(Side side, int count) override { return engine(side).SetNumAudioChannels(count); }
    int setStatsLogging(Side side, bool on) override { return engine(side).SetStatsLogging(on); }
    int setAudioRefLevel(Side side, int channel, int level) override
    {
        return engine(side).SetAudioRefLevel(channel, level);
    }
    int setTestPattern(Side side, int channel, int pattern) override
    {
        return engine(side).SetTestPattern(channel, pattern);
    }
    int setUseTestPattern(Side side, int channel, bool use) override
    {
        return engine(side).SetUseTestPattern(channel, use);
    }
    int setAudioMute(Side side, int channel, bool mute) override { return engine(side).SetAudioMute(channel, mute); }
    int setVideoMute(Side side, int channel, bool mute) override { return engine(side).SetVideoMute(channel, mute); }

    // No side is passed from here to resetVideoParams: the calls reach the NDI-to-SDI engine even
    // when the bank runs in the other direction, so the caller has to mind the direction.
    int setGenlockSource(int source) override { return m_ndiToSdi.SetGenlockSource(source); }
    int setRateType(int type) override { return m_ndiToSdi.SetRateType(type); }
    int setBufferLevel(int level) override { return m_ndiToSdi.SetBufferLevel(level); }
    int setSdiPixelFormat(int channel, int format) override { return m_ndiToSdi.SetPixelFormat(channel, format); }
    int setVideoConvertMode(int channel, int mode) override { return m_ndiToSdi.SetVideoConvertMode(channel, mode); }
    int setDropFrame(int channel, int drop) override { return m_ndiToSdi.SetDropFrame(channel, drop); }
    int set4kTransport(int channel, int transport) override { return m_ndiToSdi.Set4kTransport(channel, transport); }
    int setUseFrameSync(int channel, bool use) override { return m_ndiToSdi.SetUseFrameSync(channel, use); }
    int resetAudioParams(int channel) override { return m_ndiToSdi.ResetAudioParams(channel); }
    int resetVideoParams(int channel) override { return m_ndiToSdi.ResetVideoParams(channel); }

    // Both engines call this SetPixelFormat, but they take different format codes from the bank
    // model, hence the two separate methods in the interface.
    int setNdiPixelFormat(int channel, int format) override { return m_sdiToNdi.SetPixelFormat(channel, format); }
    int setTimecodeSrc(int channel, int source) override { return m_sdiToNdi.SetTimecodeSrc(channel, source); }

    void setRestartListener(RestartListener listener) override
    {
        // The engines report only a channel and a flag, so each gets its own wrapper that adds the
        // side. Each wrapper holds its own copy of the listener, and an empty one is skipped
        // because calling an empty std::function throws.
        m_ndiToSdi.SetRestartListener([listener](int channel, bool on) {
            if (listener)
                listener(Side::NdiToSdi, channel, on);
        });
        m_sdiToNdi.SetRestartListener([listener](int channel, bool on) {
            if (listener)
                listener(Side::SdiToNdi, channel, on);
        });
    }
    bool waitForRestarts(Side side, int timeoutMs) override { return engine(side).WaitForPendingRestarts(timeoutMs); }

private:
    // Returns the common base, so only calls that both engines share can be made through it.
    Engine& engine(Side side)
    {
        if (side == Side::NdiToSdi)
            return m_ndiToSdi;
        return m_sdiToNdi;
    }

    // Built in this order: the NDI-to-SDI engine first.
    std::unique_ptr<EngineNDIToSDI> m_ndiToSdiEngine;
    std::unique_ptr<EngineSDIToNDI> m_sdiToNdiEngine;
    // These must stay declared after the two pointers: members are initialised in declaration
    // order, and the references are bound by dereferencing those pointers.
    EngineNDIToSDI& m_ndiToSdi;
    EngineSDIToNDI& m_sdiToNdi;
};

// Guards s_factory, which may be replaced on one thread while another creates a bank.
std::mutex s_factoryLock;
RelmoBankEngines::Factory s_factory;

} // namespace

void RelmoBankEngines::setFactory(Factory factory)
{
    std::lock_guard<std::mutex> lock(s_factoryLock);
    s_factory = std::move(factory);
}

std::unique_ptr<RelmoBankEngines> RelmoBankEngines::create(int device, int bank)
{
    Factory factory;
    {
        // Only the copy is made under the lock. The factory runs after it is released, so building
        // engines holds up nobody, and a factory that itself calls setFactory or create does not
        // deadlock on this non-recursive mutex.
        std::lock_guard<std::mutex> lock(s_factoryLock);
        factory = s_factory;
    }
    if (factory)
        return factory(device, bank);
    return std::make_unique<RelmoKdr7BankEngines>(device, bank);
}
