#pragma once

// Run-time binding of the NDI runtime. The runtime library is never linked:
// it is opened by file name on first use and used through the function table
// that its entry point returns. Without a usable runtime every wrapper answers
// with a fixed "not loaded" result, so callers need no separate error path.

#include "ndi_lib.h"
#include "ndisource.h"

#include <mutex>
#include <string>
#include <vector>

namespace zuk {

// Build parameters of the binding (SDK 5 or SDK 4 flavour).
struct NdiBuild
{
    static const char* runtimeDirVariable();  // "NDI_RUNTIME_DIR_V5" / "NDI_RUNTIME_DIR_V4"
    static const char* libraryFileName();     // "libndi.so.5" / "libndi.so.4"
    static int majorVersion();                // 5 / 4
};

class Ndi
{
public:
    Ndi(const Ndi&) = delete;
    Ndi& operator=(const Ndi&) = delete;

    static Ndi* instance();
    static const NDIlib_v4* ndi();
    static bool isValid();
    static void destroy();
    static std::string ndiVersion();

    // The library path that the binding opens (or tries to open) for the
    // current environment: $NDI_RUNTIME_DIR_V5 glued to "libndi.so.5" when the
    // variable is set; otherwise the file next to the program when present,
    // else the bare name for the system's library search. Never the working
    // directory unless the variable says so.
    static std::string libraryPath();

    static NDIlib_find_instance_t findCreate(bool showLocalSources, const std::string& groups,
                                             const std::string& extraIps);
    static void findDestroy(NDIlib_find_instance_t finder);
    static std::vector<NdiSource> sourceListGet(NDIlib_find_instance_t finder, bool showLocalSources,
                                                const std::string& groups, const std::string& extraIps);
    static bool sourceListUpdate(std::vector<NdiSource>& list, NDIlib_find_instance_t finder, bool showLocalSources,
                                 const std::string& groups, const std::string& extraIps);

    static NDIlib_recv_instance_t receiveCreate(const NdiSource& source, const std::string& receiverName,
                                                NDIlib_recv_color_format_e colorFormat,
                                                NDIlib_recv_bandwidth_e bandwidth, bool allowVideoFields);
    static void receiveDestroy(NDIlib_recv_instance_t receiver);
    static NDIlib_frame_type_e receiveCapture(NDIlib_recv_instance_t receiver, NDIlib_video_frame_v2_t* video,
                                              NDIlib_audio_frame_v2_t* audio, NDIlib_metadata_frame_t* metadata,
                                              uint32_t timeoutMs);
    static void receiveFreeVideo(NDIlib_recv_instance_t receiver, NDIlib_video_frame_v2_t* video);
    static void receiveFreeAudio(NDIlib_recv_instance_t receiver, NDIlib_audio_frame_v2_t* audio);
    static void receiveFreeMetadata(NDIlib_recv_instance_t receiver, NDIlib_metadata_frame_t* metadata);
    static bool receiveSetTally(NDIlib_recv_instance_t receiver, const NDIlib_tally_t* tally);
    static int receiveNumberOfConnections(NDIlib_recv_instance_t receiver);
    static int recvGetNoConnections(NDIlib_recv_instance_t receiver);
    static void recvGetPerformance(NDIlib_recv_instance_t receiver, NDIlib_recv_performance_t* total,
                                   NDIlib_recv_performance_t* dropped);
    static void recvGetQueue(NDIlib_recv_instance_t receiver, NDIlib_recv_queue_t* queue);

    static NDIlib_framesync_instance_t frameSyncCreate(NDIlib_recv_instance_t receiver);
    static void frameSyncDestroy(NDIlib_framesync_instance_t frameSync);
    static void frameSyncCaptureAudio(NDIlib_framesync_instance_t frameSync, NDIlib_audio_frame_v2_t* audio,
                                      int sampleRate, int channelCount, int sampleCount);
    static void frameSyncFreeAudio(NDIlib_framesync_instance_t frameSync, NDIlib_audio_frame_v2_t* audio);
    static void frameSyncCaptureVideo(NDIlib_framesync_instance_t frameSync, NDIlib_video_frame_v2_t* video,
                                      NDIlib_frame_format_type_e fieldType);
    static void frameSyncFreeVideo(NDIlib_framesync_instance_t frameSync, NDIlib_video_frame_v2_t* video);

    static NDIlib_send_instance_t sendCreate(const std::string& name, const std::string& groups, bool clockVideo,
                                             bool clockAudio);
    static void sendDestroy(NDIlib_send_instance_t sender);
    static void sendVideo(NDIlib_send_instance_t sender, const NDIlib_video_frame_v2_t* video);
    static void sendVideoAsync(NDIlib_send_instance_t sender, const NDIlib_video_frame_v2_t* video);
    static void sendAudio(NDIlib_send_instance_t sender, const NDIlib_audio_frame_interleaved_16s_t* audio);
    static void sendAudio(NDIlib_send_instance_t sender, const NDIlib_audio_frame_interleaved_32s_t* audio);
    static void sendAudio(NDIlib_send_instance_t sender, const NDIlib_audio_frame_interleaved_32f_t* audio);
    static int sendNumberOfConnections(NDIlib_send_instance_t sender, uint32_t timeoutMs);
    static bool sendGetTally(NDIlib_send_instance_t sender, NDIlib_tally_t* tally, uint32_t timeoutMs);

    static void utilAudioToInterleaved32s(const NDIlib_audio_frame_v2_t* source,
                                          NDIlib_audio_frame_interleaved_32s_t* destination);
    static void utilAudioToInterleaved32f(const NDIlib_audio_frame_v2_t* source,
                                          NDIlib_audio_frame_interleaved_32f_t* destination);
    static void utilAudioFromInterleaved32f(const NDIlib_audio_frame_interleaved_32f_t* source,
                                            NDIlib_audio_frame_v2_t* destination);
    static void utilV210toP216(const NDIlib_video_frame_v2_t* v210, NDIlib_video_frame_v2_t* p216);

    virtual ~Ndi();

private:
    Ndi();
    static void init();

    const NDIlib_v4* m_table = nullptr;
    bool m_initialised = false;

    static Ndi* s_instance;
};

extern std::once_flag ZukNdiInstanceFlag;

} // namespace zuk
