#include "ndi.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sys/stat.h>

namespace zuk {

Ndi* Ndi::s_instance = nullptr;
std::once_flag ZukNdiInstanceFlag;

namespace {

const char* kReinstallMessage = "Please re-install the NewTek NDI Runtimes from  to use this application.";

const char* orNull(const std::string& text)
{
    return text.empty() ? nullptr : text.c_str();
}

std::string programDirectory()
{
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return std::string();
    buffer[n] = '\0';
    std::string path(buffer);
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return path.substr(0, slash + 1);
}

bool isRegularFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

const char* NdiBuild::runtimeDirVariable()
{
#if ZUK_NDI_SDK_MAJOR >= 5
    return "NDI_RUNTIME_DIR_V5";
#else
    return "NDI_RUNTIME_DIR_V4";
#endif
}

const char* NdiBuild::libraryFileName()
{
#if ZUK_NDI_SDK_MAJOR >= 5
    return "libndi.so.5";
#else
    return "libndi.so.4";
#endif
}

int NdiBuild::majorVersion()
{
    return ZUK_NDI_SDK_MAJOR;
}

std::string Ndi::libraryPath()
{
    if (const char* dir = std::getenv(NdiBuild::runtimeDirVariable()))
        return std::string(dir) + NdiBuild::libraryFileName();
    // Never the working directory: a library left in whatever directory the
    // service was started from would run inside it. Next to the program,
    // else the system's library search (a bare file name).
    const std::string own = programDirectory();
    if (!own.empty() && isRegularFile(own + NdiBuild::libraryFileName()))
        return own + NdiBuild::libraryFileName();
    return NdiBuild::libraryFileName();
}

Ndi::Ndi()
{
    const std::string path = libraryPath();
    void* library = ::dlopen(path.c_str(), RTLD_LAZY);
    if (!library) {
        std::printf("%s", kReinstallMessage);
        return;
    }
    using LoadFunction = const NDIlib_v4* (*)(void);
    auto load = reinterpret_cast<LoadFunction>(::dlsym(library, "NDIlib_v4_load"));
    if (!load) {
        ::dlclose(library);
        std::printf("%s", kReinstallMessage);
        return;
    }
    m_table = load();
    if (!m_table)
        return; // the library stays open; not loaded
    m_initialised = m_table->initialize();
}

Ndi::~Ndi()
{
    if (m_table)
        m_table->destroy();
}

void Ndi::init()
{
    // The three texts stand on one line, without line ends; flushed so that
    // they are out before anything the loading runtime prints.
    std::cout << "Ndi::init - start" << std::flush;
    s_instance = new Ndi();
    std::fflush(stdout);
    std::cout << "Ndi::init - end" << std::flush;
}

Ndi* Ndi::instance()
{
    std::call_once(ZukNdiInstanceFlag, &Ndi::init);
    return s_instance;
}

const NDIlib_v4* Ndi::ndi()
{
    Ndi* self = instance();
    return self ? self->m_table : nullptr;
}

bool Ndi::isValid()
{
    Ndi* self = instance();
    return self && self->m_table && self->m_initialised;
}

void Ndi::destroy()
{
    Ndi* self = instance();
    if (!self)
        return;
    s_instance = nullptr;
    delete self;
}

std::string Ndi::ndiVersion()
{
    if (!isValid())
        return "library not loaded";
    const char* text = ndi()->version();
    return text ? std::string(text) : std::string();
}

NDIlib_find_instance_t Ndi::findCreate(bool showLocalSources, const std::string& groups, const std::string& extraIps)
{
    if (!isValid())
        return nullptr;
    NDIlib_find_create_t create;
    create.show_local_sources = showLocalSources;
    create.p_groups = orNull(groups);
    create.p_extra_ips = orNull(extraIps);
    return ndi()->find_create_v2(&create);
}

void Ndi::findDestroy(NDIlib_find_instance_t finder)
{
    if (isValid())
        ndi()->find_destroy(finder);
}

std::vector<NdiSource> Ndi::sourceListGet(NDIlib_find_instance_t finder, bool, const std::string&, const std::string&)
{
    std::vector<NdiSource> list;
    if (!finder || !isValid())
        return list;
    uint32_t count = 0;
    const NDIlib_source_t* sources = ndi()->find_get_current_sources(finder, &count);
    if (!sources)
        return list;
    list.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        list.emplace_back(sources[i]);
    return list;
}

bool Ndi::sourceListUpdate(std::vector<NdiSource>& list, NDIlib_find_instance_t finder, bool showLocalSources,
                           const std::string& groups, const std::string& extraIps)
{
    const std::vector<NdiSource> fetched = sourceListGet(finder, showLocalSources, groups, extraIps);
    bool changed = false;
    for (const NdiSource& source : fetched) {
        auto it = list.begin();
        for (; it != list.end(); ++it) {
            if (it->name() == source.name())
                break;
        }
        if (it == list.end()) {
            list.push_back(source);
            changed = true;
        } else if (it->url() != source.url()) {
            it->setUrl(source.url());
            changed = true;
        }
    }
    return changed;
}

NDIlib_recv_instance_t Ndi::receiveCreate(const NdiSource& source, const std::string& receiverName,
                                          NDIlib_recv_color_format_e colorFormat, NDIlib_recv_bandwidth_e bandwidth,
                                          bool allowVideoFields)
{
    if (!isValid())
        return nullptr;
    NDIlib_recv_create_v3_t create;
    create.source_to_connect_to.p_ndi_name = orNull(source.name());
    create.source_to_connect_to.p_url_address = orNull(source.url());
    create.color_format = colorFormat;
    create.bandwidth = bandwidth;
    create.allow_video_fields = allowVideoFields;
    create.p_ndi_recv_name = orNull(receiverName);
    return ndi()->recv_create_v3(&create);
}

void Ndi::receiveDestroy(NDIlib_recv_instance_t receiver)
{
    if (isValid())
        ndi()->recv_destroy(receiver);
}

NDIlib_frame_type_e Ndi::receiveCapture(NDIlib_recv_instance_t receiver, NDIlib_video_frame_v2_t* video,
                                        NDIlib_audio_frame_v2_t* audio, NDIlib_metadata_frame_t* metadata,
                                        uint32_t timeoutMs)
{
    if (!isValid())
        return NDIlib_frame_type_error;
    return ndi()->recv_capture_v2(receiver, video, audio, metadata, timeoutMs);
}

void Ndi::receiveFreeVideo(NDIlib_recv_instance_t receiver, NDIlib_video_frame_v2_t* video)
{
    if (isValid())
        ndi()->recv_free_video_v2(receiver, video);
}

void Ndi::receiveFreeAudio(NDIlib_recv_instance_t receiver, NDIlib_audio_frame_v2_t* audio)
{
    if (isValid())
        ndi()->recv_free_audio_v2(receiver, audio);
}

void Ndi::receiveFreeMetadata(NDIlib_recv_instance_t receiver, NDIlib_metadata_frame_t* metadata)
{
    if (isValid())
        ndi()->recv_free_metadata(receiver, metadata);
}

bool Ndi::receiveSetTally(NDIlib_recv_instance_t receiver, const NDIlib_tally_t* tally)
{
    if (!isValid())
        return false;
    return ndi()->recv_set_tally(receiver, tally);
}

int Ndi::receiveNumberOfConnections(NDIlib_recv_instance_t receiver)
{
    if (!isValid())
        return 0;
    return ndi()->recv_get_no_connections(receiver);
}

int Ndi::recvGetNoConnections(NDIlib_recv_instance_t receiver)
{
    if (!isValid())
        return 0;
    return ndi()->recv_get_no_connections(receiver);
}

void Ndi::recvGetPerformance(NDIlib_recv_instance_t receiver, NDIlib_recv_performance_t* total,
                             NDIlib_recv_performance_t* dropped)
{
    if (isValid())
        ndi()->recv_get_performance(receiver, total, dropped);
}

void Ndi::recvGetQueue(NDIlib_recv_instance_t receiver, NDIlib_recv_queue_t* queue)
{
    if (isValid())
        ndi()->recv_get_queue(receiver, queue);
}

NDIlib_framesync_instance_t Ndi::frameSyncCreate(NDIlib_recv_instance_t receiver)
{
    if (!isValid())
        return nullptr;
    return ndi()->framesync_create(receiver);
}

void Ndi::frameSyncDestroy(NDIlib_framesync_instance_t frameSync)
{
    if (isValid())
        ndi()->framesync_destroy(frameSync);
}

void Ndi::frameSyncCaptureAudio(NDIlib_framesync_instance_t frameSync, NDIlib_audio_frame_v2_t* audio, int sampleRate,
                                int channelCount, int sampleCount)
{
    if (isValid())
        ndi()->framesync_capture_audio(frameSync, audio, sampleRate, channelCount, sampleCount);
}

void Ndi::frameSyncFreeAudio(NDIlib_framesync_instance_t frameSync, NDIlib_audio_frame_v2_t* audio)
{
    if (isValid())
        ndi()->framesync_free_audio(frameSync, audio);
}

void Ndi::frameSyncCaptureVideo(NDIlib_framesync_instance_t frameSync, NDIlib_video_frame_v2_t* video,
                                NDIlib_frame_format_type_e fieldType)
{
    if (isValid())
        ndi()->framesync_capture_video(frameSync, video, fieldType);
}

void Ndi::frameSyncFreeVideo(NDIlib_framesync_instance_t frameSync, NDIlib_video_frame_v2_t* video)
{
    if (isValid())
        ndi()->framesync_free_video(frameSync, video);
}

NDIlib_send_instance_t Ndi::sendCreate(const std::string& name, const std::string& groups, bool clockVideo,
                                       bool clockAudio)
{
    if (!isValid())
        return nullptr;
    NDIlib_send_create_t create;
    create.p_ndi_name = name.c_str(); // also when empty
    create.p_groups = orNull(groups);
    create.clock_video = clockVideo;
    create.clock_audio = clockAudio;
    return ndi()->send_create(&create);
}

void Ndi::sendDestroy(NDIlib_send_instance_t sender)
{
    if (isValid())
        ndi()->send_destroy(sender);
}

void Ndi::sendVideo(NDIlib_send_instance_t sender, const NDIlib_video_frame_v2_t* video)
{
    if (isValid())
        ndi()->send_send_video_v2(sender, video);
}

void Ndi::sendVideoAsync(NDIlib_send_instance_t sender, const NDIlib_video_frame_v2_t* video)
{
    if (isValid())
        ndi()->send_send_video_async_v2(sender, video);
}

void Ndi::sendAudio(NDIlib_send_instance_t sender, const NDIlib_audio_frame_interleaved_16s_t* audio)
{
    if (isValid())
        ndi()->util_send_send_audio_interleaved_16s(sender, audio);
}

void Ndi::sendAudio(NDIlib_send_instance_t sender, const NDIlib_audio_frame_interleaved_32s_t* audio)
{
    if (isValid())
        ndi()->util_send_send_audio_interleaved_32s(sender, audio);
}

void Ndi::sendAudio(NDIlib_send_instance_t sender, const NDIlib_audio_frame_interleaved_32f_t* audio)
{
    if (isValid())
        ndi()->util_send_send_audio_interleaved_32f(sender, audio);
}

int Ndi::sendNumberOfConnections(NDIlib_send_instance_t sender, uint32_t timeoutMs)
{
    if (!isValid())
        return 0;
    return ndi()->send_get_no_connections(sender, timeoutMs);
}

bool Ndi::sendGetTally(NDIlib_send_instance_t sender, NDIlib_tally_t* tally, uint32_t timeoutMs)
{
    if (!isValid())
        return false;
    return ndi()->send_get_tally(sender, tally, timeoutMs);
}

void Ndi::utilAudioToInterleaved32s(const NDIlib_audio_frame_v2_t* source,
                                    NDIlib_audio_frame_interleaved_32s_t* destination)
{
    if (isValid())
        ndi()->util_audio_to_interleaved_32s_v2(source, destination);
}

void Ndi::utilAudioToInterleaved32f(const NDIlib_audio_frame_v2_t* source,
                                    NDIlib_audio_frame_interleaved_32f_t* destination)
{
    if (isValid())
        ndi()->util_audio_to_interleaved_32f_v2(source, destination);
}

void Ndi::utilAudioFromInterleaved32f(const NDIlib_audio_frame_interleaved_32f_t* source,
                                      NDIlib_audio_frame_v2_t* destination)
{
    if (isValid())
        ndi()->util_audio_from_interleaved_32f_v2(source, destination);
}

void Ndi::utilV210toP216(const NDIlib_video_frame_v2_t* v210, NDIlib_video_frame_v2_t* p216)
{
    if (isValid())
        ndi()->util_V210_to_P216(v210, p216);
}

} // namespace zuk
