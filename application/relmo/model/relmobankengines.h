#pragma once

// The calls a bank model makes on its two engines, one of each direction.
// The service uses RelmoKdr7BankEngines, which forwards every call to an
// EngineNDIToSDI and an EngineSDIToNDI of the bank; tests put a recording
// implementation in its place. Results are the engines' own codes.

#include <functional>
#include <memory>
#include <string>

class StreamsIo;

class RelmoBankEngines
{
public:
    enum class Side { NdiToSdi, SdiToNdi };

    virtual ~RelmoBankEngines() = default;

    // Both directions.
    virtual int setEngineType(Side side, int type) = 0;  // control command '/'
    virtual int open(Side side) = 0;
    virtual int close(Side side) = 0;
    virtual int tearDown(Side side) = 0;
    virtual int stopEngineThreads(Side side) = 0;
    virtual int waitForEngineThreadsShutdown(Side side) = 0;
    virtual int connectTile(Side side, int channel, StreamsIo& tile) = 0;  // connection channel + 8
    virtual int disconnectTile(Side side, int channel) = 0;
    virtual int setChannelName(Side side, int channel, const std::string& name) = 0;  // control command '.'
    // A channel that runs, or has a restart waiting, is started or stopped
    // behind its restarts (the call returns at once); a stopped one at once.
    virtual int startChannel(Side side, int channel) = 0;
    virtual int stopChannel(Side side, int channel) = 0;
    virtual int setPreviewRate(Side side, int rate) = 0;
    virtual int setNumAudioChannels(Side side, int count) = 0;
    virtual int setStatsLogging(Side side, bool on) = 0;
    virtual int setAudioRefLevel(Side side, int channel, int level) = 0;
    virtual int setTestPattern(Side side, int channel, int pattern) = 0;
    virtual int setUseTestPattern(Side side, int channel, bool use) = 0;
    virtual int setAudioMute(Side side, int channel, bool mute) = 0;
    virtual int setVideoMute(Side side, int channel, bool mute) = 0;

    // NDI to SDI only.
    virtual int setGenlockSource(int source) = 0;
    virtual int setRateType(int type) = 0;
    virtual int setBufferLevel(int level) = 0;
    virtual int setSdiPixelFormat(int channel, int format) = 0;
    virtual int setVideoConvertMode(int channel, int mode) = 0;
    virtual int setDropFrame(int channel, int drop) = 0;
    virtual int set4kTransport(int channel, int transport) = 0;
    virtual int setUseFrameSync(int channel, bool use) = 0;
    virtual int resetAudioParams(int channel) = 0;
    virtual int resetVideoParams(int channel) = 0;

    // SDI to NDI only.
    virtual int setNdiPixelFormat(int channel, int format) = 0;
    virtual int setTimecodeSrc(int channel, int source) = 0;

    // Restarts. The setters that a running channel takes through a restart
    // post it to the channel and return; the listener hears (side, channel,
    // true) when a channel's first restart is posted and (side, channel,
    // false) when it has none left, on the engine's threads. Set it before
    // the first open.
    using RestartListener = std::function<void(Side side, int channel, bool restarting)>;
    virtual void setRestartListener(RestartListener listener) { (void)listener; }
    // Until no channel of that side's engine has a restart waiting or
    // running, or at most `timeoutMs`; true when none is left.
    virtual bool waitForRestarts(Side side, int timeoutMs)
    {
        (void)side;
        (void)timeoutMs;
        return true;
    }

    using Factory = std::function<std::unique_ptr<RelmoBankEngines>(int device, int bank)>;
    // The engines of new bank models; a null factory restores the card engines.
    static void setFactory(Factory factory);
    static std::unique_ptr<RelmoBankEngines> create(int device, int bank);
};
