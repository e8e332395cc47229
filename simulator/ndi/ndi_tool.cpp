// ndi-tool: lists, sends and receives NDI sources through the NDI runtime
// (the stand-in or any runtime with the same declarations), loaded at run
// time like the service does: $NDI_RUNTIME_DIR_V5 + "libndi.so.5", else the
// library next to this program.
//
//   ndi-tool list [--watch] [--seconds S] [--groups G]
//   ndi-tool send --name NAME [--fourcc UYVY|UYVA|BGRA|P216|PA16] [--size WxH]
//                 [--rate N/D] [--scan progressive|fields] [--channels C]
//                 [--level DB] [--clock] [--seconds S | --frames N] [--groups G]
//                 [--timecode synth|count] [--av-offset-ms MS] [--jump-at FRAME --jump-ms MS]
//                 [--frame-log FILE]
//   ndi-tool recv --source NAME [--url URL] [--name RECEIVER] [--colour 1|100]
//                 [--framesync] [--tally program|preview] [--seconds S]
//                 [--expect-frames N] [--wait S] [--frame-log FILE]
//   ndi-tool probe [--rounds N]
//
// The sender's picture carries its frame number as 32 luma blocks (16/235)
// on the top lines; the receiver reads them back and reports missing frames.
// Pictures without those marks (any other sender's) leave missing frames
// "not counted".
// Without --clock the sender is not paced: frames go out as fast as the
// receivers take them. The receiver gives up when no connection is made
// within --wait seconds (default 10).
// Audio channel c carries a tone of 250 Hz x (c + 1) at -20 dBFS.
#include "standin.h"
#include "tool_runtime.h"

#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs one command per process against the function table g_ndi, which load fills before a command
// starts and main shuts down after it returns. Options keep their values as text until a command
// reads them. send draws a numbered picture into one buffer, hands it to the runtime and follows
// it with as much sound; recv reads number, flash, click and levels back to count gaps and measure
// the offset between picture and sound. The loops of list, send and recv end when a signal sets
// g_stop, so they still release what they created.
const NDIlib_v4* g_ndi = nullptr;
std::atomic<bool> g_stop {false};

// Does no more than store the flag, since little else is allowed inside a signal handler; a loop
// then ends at its next test and its command cleans up as on a normal end.
void onSignal(int)
{
    g_stop = true;
}

// Must succeed before a command runs: the commands use the table without testing it again.
bool load()
{
    g_ndi = ndi_tools::loadRuntime();
    return g_ndi != nullptr;
}

// The parsed command line, names held without their leading dashes. A flag is stored as "1", so
// has() answers for flags and valued options alike.
struct Options
{
    std::map<std::string, std::string> values;
    bool has(const std::string& key) const { return values.count(key) != 0; }
    std::string get(const std::string& key, const std::string& fallback = std::string()) const
    {
        auto it = values.find(key);
        return it == values.end() ? fallback : it->second;
    }
    // Text that is no number gives 0 from atof, not the fallback; the fallback stands for an
    // option that was not given.
    double number(const std::string& key, double fallback) const
    {
        return has(key) ? std::atof(get(key).c_str()) : fallback;
    }
};

// Walks the arguments from index first, taking one for a flag and two for other options. Names are
// stored without a check against a list, and a repeated option keeps its last value.
bool parseOptions(int argc, char** argv, int first, Options& options)
{
    static const char* flags[] = {"--watch", "--clock", "--framesync"};
    for (int i = first; i < argc; ++i) {
        std::string key = argv[i];
        if (key.compare(0, 2, "--") != 0) {
            std::fprintf(stderr, "unexpected argument: %s\n", argv[i]);
            return false;
        }
        bool flag = false;
        for (const char* f : flags)
            flag = flag || key == f;
        if (flag) {
            options.values[key.substr(2)] = "1";
            continue;
        }
        if (i + 1 >= argc) {
            std::fprintf(stderr, "missing value for %s\n", argv[i]);
            return false;
        }
        // The value is taken whatever it starts with, so negative numbers work: --jump-ms -500
        // stores "-500" under jump-ms.
        options.values[key.substr(2)] = argv[++i];
    }
    return true;
}

uint32_t fourccFromText(const std::string& text)
{
    if (text.size() != 4)
        return 0;
    return ZUK_NDI_FOURCC(text[0], text[1], text[2], text[3]);
}

// --frame-log FILE: one line per video frame, "timecode timestamp wall" in
// 100 ns units (wall: the system clock when the frame was handed to the
// runtime or came out of it), for latency figures. Null without the option.
FILE* openFrameLog(const Options& options)
{
    if (!options.has("frame-log"))
        return nullptr;
    // A file that cannot be opened gives null after the message, and null makes logFrame do
    // nothing, so the command runs on without a log.
    FILE* f = std::fopen(options.get("frame-log").c_str(), "w");
    if (!f)
        std::fprintf(stderr, "cannot write %s\n", options.get("frame-log").c_str());
    return f;
}

int64_t wallNow100ns()
{
    // Nanoseconds divided by 100 give the unit of NDI time stamps, so the columns of the log can
    // be subtracted from each other.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
               .count() / 100;
}

void logFrame(FILE* f, int64_t timecode, int64_t timestamp, int64_t wall)
{
    if (!f)
        return;
    std::fprintf(f, "%lld %lld %lld\n", (long long)timecode, (long long)timestamp, (long long)wall);
    // Flushed line by line, so that a log can be followed while the command runs and keeps its
    // lines if the process is killed.
    std::fflush(f);
}

// The lowest byte is the first letter: 0x59565955 reads 55 59 56 59, which is UYVY.
std::string fourccText(uint32_t code)
{
    std::string text(4, ' ');
    for (int i = 0; i < 4; ++i)
        text[size_t(i)] = char((code >> (8 * i)) & 0xff);
    return text;
}

// ---- list ---------------------------------------------------------------------

int list(const Options& options)
{
    NDIlib_find_create_t create;
    const std::string groups = options.get("groups");
    // create holds just a pointer, so the text has to live in a variable until the finder is made.
    // Null asks for the default groups.
    create.p_groups = groups.empty() ? nullptr : groups.c_str();
    NDIlib_find_instance_t finder = g_ndi->find_create_v2(&create);
    // With --watch, 1e9 seconds stands for no limit and still fits a 64-bit count of nanoseconds
    // (1e18). Without it the loop leaves after one pass, whatever the time.
    const double seconds = options.number("seconds", options.has("watch") ? 1e9 : 0);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(int64_t(seconds * 1000));
    do {
        uint32_t count = 0;
        // The list belongs to the finder and holds until the next call, so it is printed at once.
        const NDIlib_source_t* sources = g_ndi->find_get_current_sources(finder, &count);
        if (options.has("watch"))
            std::printf("--- %u source(s)\n", count);
        for (uint32_t i = 0; i < count; ++i)
            std::printf("%s\t%s\n", sources[i].p_ndi_name, sources[i].p_url_address ? sources[i].p_url_address : "");
        std::fflush(stdout);
        if (!options.has("watch"))
            break;
        std::this_thread::sleep_for(std::chrono::seconds(1));
    } while (!g_stop && std::chrono::steady_clock::now() < end);
    g_ndi->find_destroy(finder);
    return 0;
}

// ---- send ---------------------------------------------------------------------

struct Picture
{
    // Decides how data is laid out: paint derives the places of the chroma and alpha planes from
    // this code, yres and stride.
    uint32_t fourcc;
    int xres, yres, stride;
    std::vector<uint8_t> data;
};

// Stores the low byte first whatever the host's byte order, as the 16-bit formats want it.
void put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v & 0xff);
    p[1] = uint8_t(v >> 8);
}

// Fills line `row` of the picture with luma y (0..255), chroma 128, alpha a,
// for pixels [x0, x1).
void paint(Picture& pic, int row, int x0, int x1, uint8_t y, uint8_t alpha = 255)
{
    const size_t s = size_t(pic.stride);
    uint8_t* line = pic.data.data() + size_t(row) * s;
    switch (pic.fourcc) {
    case NDIlib_FourCC_video_type_UYVY:
    case NDIlib_FourCC_video_type_UYVA:
        for (int x = x0; x < x1; ++x) {
            // 128 is neutral for Cb and Cr alike, so a span may begin or end on an odd column
            // without tinting the pair it cuts.
            line[2 * x] = 128;
            line[2 * x + 1] = y;
        }
        if (pic.fourcc == NDIlib_FourCC_video_type_UYVA) {
            // The alpha plane lies behind the yres colour lines with one byte a pixel, so its rows
            // are xres long, not stride.
            uint8_t* a = pic.data.data() + size_t(pic.yres) * s + size_t(row) * size_t(pic.xres);
            std::memset(a + x0, alpha, size_t(x1 - x0));
        }
        break;
    case NDIlib_FourCC_video_type_P216:
    case NDIlib_FourCC_video_type_PA16: {
        // Chroma starts yres lines in and has as many rows as luma, since P216 halves chroma
        // across the line but not down the picture.
        uint8_t* uv = pic.data.data() + size_t(pic.yres) * s + size_t(row) * s;
        for (int x = x0; x < x1; ++x) {
            // The 8-bit value goes into the top byte: 235 becomes 0xEB00, and lumaAt finds 235
            // again in the second byte.
            put16(line + 2 * x, uint16_t(y << 8));
            put16(uv + 2 * x, uint16_t(128 << 8));
        }
        if (pic.fourcc == NDIlib_FourCC_video_type_PA16) {
            // Alpha comes third, behind two planes of yres lines each, with 16-bit samples in rows
            // of stride bytes.
            uint8_t* a = pic.data.data() + 2 * size_t(pic.yres) * s + size_t(row) * s;
            for (int x = x0; x < x1; ++x)
                put16(a + 2 * x, uint16_t(alpha << 8));
        }
        break;
    }
    default: { // BGRA-like: grey
        // Stretches studio range to full range in whole numbers: 16 gives 0, 235 gives 255 and 64
        // gives 55. lumaAt turns these back into 16, 235 and 63, well within its readers'
        // tolerance.
        const uint8_t g = uint8_t(std::max(0, std::min(255, (int(y) - 16) * 255 / 219)));
        for (int x = x0; x < x1; ++x) {
            line[4 * x] = line[4 * x + 1] = line[4 * x + 2] = g;
            line[4 * x + 3] = alpha;
        }
    }
    }
}

void drawFrame(Picture& pic, uint64_t frame, bool flash)
{
    // Moves eight pixels a frame and starts again before the bar would leave the picture: at 1920
    // wide the range is 1856, so frame 231 stands at 1848 and frame 232 at 0. In a picture of 64
    // pixels or fewer it stays at 0.
    const int bar = int((frame * 8) % uint64_t(std::max(1, pic.xres - 64)));
    const uint8_t background = flash ? 235 : 64;
    const int painted = std::min(pic.yres, 5);
    for (int row = 0; row < painted; ++row) {
        paint(pic, row, 0, pic.xres, background, 200);
        paint(pic, row, bar, std::min(pic.xres, bar + 64), 180, 255);
    }
    // The other lines repeat the last painted one, plane by plane.
    for (const ndistandin::Plane& plane : ndistandin::videoPlanes(pic.fourcc, pic.xres, pic.yres, pic.stride)) {
        // One loop serves luma, chroma and alpha because paint has filled the model line in each
        // plane the format has.
        const uint8_t* model = pic.data.data() + plane.offset + size_t(painted - 1) * plane.stride;
        for (size_t row = size_t(painted); row < plane.rows; ++row)
            std::memcpy(pic.data.data() + plane.offset + row * plane.stride, model, plane.rowBytes);
    }
    // Frame number, 32 blocks, most significant bit first, on lines 0-3.
    const int block = std::max(1, pic.xres / 32);
    for (int row = 0; row < std::min(4, pic.yres); ++row)
        for (int bit = 0; bit < 32; ++bit)
            paint(pic, row, bit * block, std::min(pic.xres, (bit + 1) * block),
                  ((frame >> (31 - bit)) & 1) ? 235 : 16);
}

// Gives 2 for options it cannot use, 1 when the runtime makes no sender, and 0 otherwise, also
// after a signal. Each turn of the loop sends a picture and then the sound that lasts as long,
// which keeps the two in step on one thread.
int send(const Options& options)
{
    const std::string name = options.get("name");
    if (name.empty()) {
        std::fprintf(stderr, "send needs --name\n");
        return 2;
    }
    Picture pic;
    pic.fourcc = fourccFromText(options.get("fourcc", "UYVY"));
    // Both numbers must parse, and a size of 0 from packedVideoSize ends the command here, before
    // the buffer is sized from it.
    if (std::sscanf(options.get("size", "1920x1080").c_str(), "%dx%d", &pic.xres, &pic.yres) != 2
        || !ndistandin::packedVideoSize(pic.fourcc, pic.xres, pic.yres)) {
        std::fprintf(stderr, "unsupported --fourcc/--size\n");
        return 2;
    }
    int rateN = 60000, rateD = 1001;
    std::sscanf(options.get("rate", "60000/1001").c_str(), "%d/%d", &rateN, &rateD);
    if (rateN <= 0 || rateD <= 0)
        return 2;
    const bool fields = options.get("scan") == "fields";
    // Held to the range 1 to 16, as the count sizes the phase table and the sample buffer: 0
    // becomes 1 and 40 becomes 16.
    const int channels = std::max(1, std::min(16, int(options.number("channels", 2))));
    const int level = int(options.number("level", 0));
    pic.stride = ndistandin::packedStride(pic.fourcc, pic.xres);
    pic.data.resize(ndistandin::packedVideoSize(pic.fourcc, pic.xres, pic.yres) + size_t(pic.stride) * 4);

    NDIlib_send_create_t create;
    create.p_ndi_name = name.c_str();
    const std::string groups = options.get("groups");
    create.p_groups = groups.empty() ? nullptr : groups.c_str();
    // With --clock the video call waits for the frame's turn, and the sound sent after it on the
    // same thread follows at that pace, so the sound needs no clock of its own.
    create.clock_video = options.has("clock");
    create.clock_audio = false;
    NDIlib_send_instance_t sender = g_ndi->send_create(&create);
    if (!sender) {
        std::fprintf(stderr, "cannot create the sender\n");
        return 1;
    }
    const double fps = double(rateN) / rateD;
    // --frames wins over --seconds, which is turned into a count with the fraction cut off: 10 s
    // at 60000/1001 gives 599. The run thus ends by frames sent, not by elapsed time.
    const uint64_t frames = options.has("frames") ? uint64_t(options.number("frames", 0))
                                                  : uint64_t(options.number("seconds", 1e9) * fps);
    std::vector<int32_t> audio;
    std::vector<double> phase(size_t(channels), 0.0);
    // Peak value of a -20 dBFS tone: 10 to the power -1, or 0.1.
    const double amplitude = std::pow(10.0, -20.0 / 20.0);
    const bool countTimecode = options.get("timecode", "synth") == "count";
    FILE* frameLog = openFrameLog(options);
    const int64_t jumpAt = int64_t(options.number("jump-at", -1));
    // Milliseconds to units of 100 ns: 500 becomes 5,000,000.
    const int64_t jump = int64_t(options.number("jump-ms", 0) * 10000.0);
    // The click follows the flash by this many samples (negative: it leads).
    const int64_t clickDelay = int64_t(std::lround(options.number("av-offset-ms", 0) * 48.0));
    // Counted over the whole run, not within a block, so a delayed click can fall into a later
    // frame: at 59.94 and +40 ms, the click of frame 0 is sample 1920, which is sample 319 of
    // frame 2. One click is pending at a time; the next flash replaces it.
    int64_t clickAt = -1; // absolute sample index of the next click
    int64_t timestampOffset = 0;
    auto last = std::chrono::steady_clock::now();
    uint64_t sentSinceReport = 0;
    for (uint64_t frame = 0; frame < frames && !g_stop; ++frame) {
        // Uses the rate rounded to a whole number: at 59.94 that is each 60th frame, beginning
        // with frame 0.
        const bool flash = (frame % uint64_t(std::lround(fps))) == 0;
        drawFrame(pic, frame, flash);
        NDIlib_video_frame_v2_t v;
        v.xres = pic.xres;
        v.FourCC = NDIlib_FourCC_video_type_e(pic.fourcc);
        v.frame_rate_N = rateN;
        v.frame_rate_D = rateD;
        v.picture_aspect_ratio = float(pic.xres) / float(pic.yres);
        // Multiplies before it divides, from the frame number each time, so rounding does not add
        // up: frame 60 at 60000/1001 gives 10,010,000, which is 1.001 s.
        v.timecode = countTimecode ? int64_t(frame) * 10000000LL * rateD / rateN : NDIlib_send_timecode_synthesize;
        // The equality holds for one frame, so the jump is added once and later frames keep it.
        if (jumpAt >= 0 && int64_t(frame) == jumpAt)
            timestampOffset += jump;
        if (timestampOffset != 0) // explicit stamps only when asked to jump
            v.timestamp = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                                  .count() / 100 + timestampOffset;
        // Both fields lie in the one picture: field 0 takes the even lines, field 1 starts a line
        // down, and the doubled stride steps over the other's lines. 1080 lines give 540 a field.
        // Formats other than UYVY go out progressive even with --scan fields.
        if (fields && pic.fourcc == NDIlib_FourCC_video_type_UYVY) {
            v.yres = pic.yres / 2;
            v.line_stride_in_bytes = 2 * pic.stride;
            v.frame_format_type = NDIlib_frame_format_type_field_0;
            v.p_data = pic.data.data();
            g_ndi->send_send_video_v2(sender, &v);
            v.frame_format_type = NDIlib_frame_format_type_field_1;
            v.p_data = pic.data.data() + pic.stride;
            g_ndi->send_send_video_v2(sender, &v);
        } else {
            v.yres = pic.yres;
            v.line_stride_in_bytes = pic.stride;
            v.frame_format_type = NDIlib_frame_format_type_progressive;
            v.p_data = pic.data.data();
            // Read before the call because the call may block while the runtime paces or delivers
            // the picture, which would count as latency on the sender's side.
            const int64_t wall = frameLog ? wallNow100ns() : 0;
            // This is the synchronous call: when it returns, the buffer is free again and the next
            // drawFrame may paint over it.
            g_ndi->send_send_video_v2(sender, &v);
            logFrame(frameLog, v.timecode, v.timestamp, wall);
        }
        // One frame's worth of 48 kHz samples (800/801 at 59.94).
        const int64_t before = int64_t(frame) * 48000 * rateD / rateN;
        // The block is the difference of two running totals, so no sample is lost or doubled:
        // frame 0 gets 800, frame 1 gets 801, and five frames come to exactly 4004.
        const int64_t after = int64_t(frame + 1) * 48000 * rateD / rateN;
        const int samples = int(after - before);
        if (flash)
            clickAt = before + clickDelay;
        audio.assign(size_t(samples) * size_t(channels), 0);
        // Full scale of 32-bit samples lowered by level dB, so 20 leaves a tenth; the same figure
        // goes out as reference_level. At level 0 the click's 0.9 becomes 1,932,735,283, still
        // inside the sample range.
        const double scale = 2147483648.0 * std::pow(10.0, -level / 20.0);
        for (int c = 0; c < channels; ++c) {
            // Phase advance per sample: channel 0 completes a turn in 192 samples, channel 1 in
            // 96.
            const double step = 2 * M_PI * 250.0 * (c + 1) / 48000.0;
            for (int s = 0; s < samples; ++s) {
                double value = amplitude * std::sin(phase[size_t(c)]);
                const int64_t sample = before + s;
                // The click lasts 48 samples, or 1 ms, on each channel. It replaces the tone
                // instead of adding to it, so the peak stays at 0.9, while the phase runs on
                // beneath and the tone resumes where it would have been.
                if (clickAt >= 0 && sample >= clickAt && sample < clickAt + 48)
                    value = 0.9; // click on the flash
                audio[size_t(s) * size_t(channels) + size_t(c)] = int32_t(std::lrint(value * scale));
                phase[size_t(c)] += step;
            }
            // The phase carries over to the next block so that the tone does not break there;
            // folding it into one turn keeps the sine's argument small and exact over a long run.
            phase[size_t(c)] = std::fmod(phase[size_t(c)], 2 * M_PI);
        }
        NDIlib_audio_frame_interleaved_32s_t a;
        a.sample_rate = 48000;
        a.no_channels = channels;
        a.no_samples = samples;
        a.reference_level = level;
        a.p_data = audio.data();
        g_ndi->util_send_send_audio_interleaved_32s(sender, &a);
        ++sentSinceReport;
        const auto now = std::chrono::steady_clock::now();
        // Reports go by the clock because an unpaced run may send far more frames a second than
        // its rate says.
        if (now - last >= std::chrono::seconds(1)) {
            NDIlib_tally_t tally;
            // The time-out of 0 makes this a poll, so asking for the tally does not hold up the
            // next frame.
            g_ndi->send_get_tally(sender, &tally, 0);
            const double elapsed = std::chrono::duration<double>(now - last).count();
            std::printf("sent %.2f fps, frame %llu, connections %d, program %d, preview %d\n",
                        double(sentSinceReport) / elapsed, (unsigned long long)frame,
                        g_ndi->send_get_no_connections(sender, 0), tally.on_program, tally.on_preview);
            std::fflush(stdout);
            last = now;
            sentSinceReport = 0;
        }
    }
    g_ndi->send_destroy(sender);
    if (frameLog)
        std::fclose(frameLog);
    return 0;
}

// ---- recv ---------------------------------------------------------------------

// 8-bit luma of the sample at column x of a row, for the codes ndi-tool sends.
int lumaAt(const NDIlib_video_frame_v2_t& v, int row, int x)
{
    // A negative stride cast to size_t would become a huge offset, so it counts as 0 here;
    // readFrameNumber turns such pictures away beforehand.
    const uint8_t* line = v.p_data + size_t(row) * size_t(v.line_stride_in_bytes > 0 ? v.line_stride_in_bytes : 0);
    switch (uint32_t(v.FourCC)) {
    // UYVY has its luma in the odd bytes, and a little-endian 16-bit luma has its top byte there
    // too, so one index serves these four layouts.
    case NDIlib_FourCC_video_type_UYVY:
    case NDIlib_FourCC_video_type_UYVA:
    case NDIlib_FourCC_video_type_P216:
    case NDIlib_FourCC_video_type_PA16: return line[2 * x + 1];
    // Green stands for the grey that paint wrote and is brought back to studio range: 255 gives
    // 235 and 0 gives 16.
    default: return line[4 * x + 1] * 219 / 255 + 16;
    }
}

// The frame number an ndi-tool sender put on the picture's first four lines,
// or -1 when the picture carries no such marks (any other sender's picture):
// every block reads near black (16) or white (235), alike on lines 0 and 3,
// and line 4, the sender's background and bar, is not the same pattern
// again (pictures whose top lines are all black or carry marks of their own
// over many lines are not an ndi-tool sender's).
int64_t readFrameNumber(const NDIlib_video_frame_v2_t& v)
{
    // Each of the 32 blocks needs at least one pixel, and rows up to index 4 are read below.
    if (!v.p_data || v.xres < 32 || v.yres < 5 || v.line_stride_in_bytes <= 0)
        return -1;
    const int block = v.xres / 32;
    // Leaves 24 steps of room for lossy coding: up to 40 is a 0, from 211 on a 1, and a value
    // between them means the picture is unmarked.
    const auto bitOf = [](int luma) { return luma <= 16 + 24 ? 0 : luma >= 235 - 24 ? 1 : -1; };
    uint64_t value = 0;
    int unlikeBelow = 0;
    for (int bit = 0; bit < 32; ++bit) {
        // Reads the middle of the block, away from edges that coding may blur: at 1920 wide, block
        // 29 is read at 29 x 60 + 30 = 1770.
        const int x = bit * block + block / 2;
        const int luma = lumaAt(v, 0, x);
        const int top = bitOf(luma);
        if (top < 0 || top != bitOf(lumaAt(v, 3, x)))
            return -1;
        if (std::abs(lumaAt(v, 4, x) - luma) > 24)
            ++unlikeBelow;
        value = (value << 1) | uint64_t(top);
    }
    // Half of the blocks have to differ. The value is at most 2^32 - 1, so as a 64-bit number it
    // cannot be mistaken for -1.
    return unlikeBelow >= 16 ? int64_t(value) : -1;
}

uint32_t crc32(const uint8_t* data, size_t length)
{
    static uint32_t table[256];
    // The table is filled inside the initialiser of a static, which the language runs once, on the
    // first call, even if several threads arrive together.
    static bool ready = [] {
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        return true;
    }();
    (void)ready;
    // Inverted at the start and at the end, as the common CRC-32 is, so the printed figure can be
    // compared with other programs' results over the same bytes.
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// A flash frame: the background is white at two points away from the bar.
bool isFlash(const NDIlib_video_frame_v2_t& v)
{
    if (!v.p_data || v.yres < 8)
        return false;
    const size_t row = size_t(v.yres / 2) * size_t(v.line_stride_in_bytes);
    int bright = 0;
    // At 1920 wide these are columns 480 and 1440 of the middle line, too far apart for the
    // 64-pixel bar to cover both. The bar would fail the test anyway: its luma of 180 is below the
    // limit of 200, while the flash has 235.
    for (int x : {v.xres / 4, 3 * v.xres / 4}) {
        int luma = 0;
        switch (uint32_t(v.FourCC)) {
        case NDIlib_FourCC_video_type_UYVY:
        case NDIlib_FourCC_video_type_UYVA: luma = v.p_data[row + size_t(2 * x + 1)]; break;
        default: luma = v.p_data[row + size_t(4 * x + 1)] * 219 / 255 + 16; break;
        }
        bright += luma > 200 ? 1 : 0;
    }
    return bright == 2;
}

// Reads either straight from the receiver or through a synchroniser; both ways share countFrame
// and the report, but levels, time-stamp steps, the click and the frame log belong to the direct
// way. The result is 2 without a source, 1 without a receiver, a connection or the expected
// frames, else 0.
int recv(const Options& options)
{
    const std::string source = options.get("source"), url = options.get("url"),
                      name = options.get("name", "ndi-tool");
    if (source.empty() && url.empty()) {
        std::fprintf(stderr, "recv needs --source or --url\n");
        return 2;
    }
    NDIlib_recv_create_v3_t create;
    // Whichever of name and address was not given goes in as null rather than as an empty text,
    // leaving the other to find the source.
    create.source_to_connect_to.p_ndi_name = source.empty() ? nullptr : source.c_str();
    create.source_to_connect_to.p_url_address = url.empty() ? nullptr : url.c_str();
    create.color_format = NDIlib_recv_color_format_e(int(options.number("colour", 100)));
    create.bandwidth = NDIlib_recv_bandwidth_highest;
    create.allow_video_fields = true;
    create.p_ndi_recv_name = name.c_str();
    NDIlib_recv_instance_t receiver = g_ndi->recv_create_v3(&create);
    if (!receiver) {
        std::fprintf(stderr, "cannot create the receiver\n");
        return 1;
    }
    if (options.has("tally")) {
        NDIlib_tally_t tally;
        tally.on_program = options.get("tally") == "program";
        tally.on_preview = options.get("tally") == "preview";
        g_ndi->recv_set_tally(receiver, &tally);
    }
    // A non-null fs also selects the way of reading in the loop. It works on the receiver, which
    // therefore has to outlive it.
    NDIlib_framesync_instance_t fs = options.has("framesync") ? g_ndi->framesync_create(receiver) : nullptr;
    const double seconds = options.number("seconds", 1e9);
    // -1 means no target: the loop then runs until the time is up or a signal comes, and the exit
    // status ignores gaps.
    const int64_t expected = int64_t(options.number("expect-frames", -1));
    FILE* frameLog = openFrameLog(options);
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    uint64_t frames = 0, framesSinceReport = 0, missing = 0, audioBlocks = 0, repeated = 0;
    const double wait = options.number("wait", 10);
    bool everConnected = false;
    int64_t lastNumber = -1;
    // Kept for the figures in the report. Their sample pointers are dead once the frame is freed;
    // lastVideo.p_data is tested for null, as the sign that a picture has come, but not read
    // through.
    NDIlib_video_frame_v2_t lastVideo;
    NDIlib_audio_frame_v2_t lastAudio;
    std::vector<double> power;
    uint64_t powerSamples = 0;
    int64_t flashStamp = -1, clickStamp = -1, previousStamp = -1;
    // Stays not-a-number until a flash and a click have been paired, and the report leaves the
    // offset out until then.
    double avOffsetMs = NAN;
    uint32_t lastCrc = 0;
    uint64_t timestampSteps = 0;
    // Pictures without an ndi-tool sender's frame-number marks: missing
    // frames cannot be counted then, and the reports say so.
    uint64_t unmarked = 0;
    // One unmarked picture turns the figure into text for the rest of the run, since unmarked
    // never goes down.
    const auto missingText = [&] {
        return unmarked ? std::string("not counted") : std::to_string((unsigned long long)missing);
    };
    // A new frame: a jump in the frame numbers counts the ones in between as missing.
    auto countFrame = [&](const NDIlib_video_frame_v2_t& v) {
        // Going from 10 to 14 adds 3. A number that goes back adds nothing, so a restarted sender
        // is not a gap. An unmarked picture sets lastNumber to -1, and the next marked one starts
        // the sequence afresh.
        const int64_t number = readFrameNumber(v);
        if (number < 0)
            ++unmarked;
        else if (lastNumber >= 0 && number > lastNumber + 1)
            missing += uint64_t(number - lastNumber - 1);
        lastNumber = number;
        ++frames;
        ++framesSinceReport;
    };
    while (!g_stop && std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
        NDIlib_video_frame_v2_t v;
        NDIlib_audio_frame_v2_t a;
        int type = NDIlib_frame_type_none;
        if (fs) {
            // The synchroniser hands out a picture on every call, repeating
            // the last one: only a new frame number counts, a jump is a skip.
            g_ndi->framesync_capture_video(fs, &v, NDIlib_frame_format_type_progressive);
            // p_data stays null until the synchroniser has a picture to give, and such turns count
            // as nothing received.
            type = v.p_data ? NDIlib_frame_type_video : NDIlib_frame_type_none;
            if (v.p_data) {
                const int64_t number = readFrameNumber(v);
                // Marked pictures are compared by number, unmarked ones by checksum with the
                // picture before, so lastCrc may be renewed only after this test. The first
                // unmarked picture counts as new because lastVideo.p_data is still null.
                if (number >= 0 ? number == lastNumber
                                : lastVideo.p_data && crc32(v.p_data, size_t(v.line_stride_in_bytes) * size_t(v.yres)) == lastCrc)
                    ++repeated;
                else
                    countFrame(v);
                lastCrc = crc32(v.p_data, size_t(v.line_stride_in_bytes) * size_t(v.yres));
                lastVideo = v;
            }
            g_ndi->framesync_free_video(fs, &v);
            g_ndi->framesync_capture_audio(fs, &a, 48000, 2, 800);
            lastAudio = a;
            g_ndi->framesync_free_audio(fs, &a);
            // The synchroniser answers at once, so this sleep sets the pace: 16.683 ms is one
            // frame at 59.94, close to the 16.667 ms that 800 samples last.
            std::this_thread::sleep_for(std::chrono::microseconds(16683));
        } else {
            // Waits 100 ms at most, so the stop flag, the time limit and the connection test get
            // their turn when nothing arrives.
            type = g_ndi->recv_capture_v2(receiver, &v, &a, nullptr, 100);
            if (type == NDIlib_frame_type_video) {
                logFrame(frameLog, v.timecode, v.timestamp, wallNow100ns());
                // Two fields make one frame, and field 0 is counted for the pair.
                if (v.frame_format_type != NDIlib_frame_format_type_field_1)
                    countFrame(v);
                // Covers stride x yres bytes, so the separate chroma or alpha planes of other
                // formats are left out. It reads the picture and has to come before the free
                // below.
                lastCrc = crc32(v.p_data, size_t(v.line_stride_in_bytes) * size_t(v.yres));
                if (isFlash(v) && v.timestamp != flashStamp) {
                    flashStamp = v.timestamp;
                    // Flash and click can arrive in either order, so each looks for the other. The
                    // limit of 5,000,000 is half a second, which keeps a flash from pairing with
                    // the click of the next one. A difference of 400,000 gives 40.0 ms, positive
                    // when the sound is late.
                    if (clickStamp >= 0 && std::llabs(clickStamp - flashStamp) < 5000000)
                        avOffsetMs = double(clickStamp - flashStamp) / 10000.0;
                }
                if (previousStamp >= 0 && (v.timestamp < previousStamp || v.timestamp - previousStamp > 2560000))
                    ++timestampSteps; // a step back, or more than 256 ms forward
                previousStamp = v.timestamp;
                lastVideo = v;
                g_ndi->recv_free_video_v2(receiver, &v);
            } else if (type == NDIlib_frame_type_audio) {
                ++audioBlocks;
                // A new channel count starts all sums again, because the one powerSamples divides
                // each channel's sum.
                if (power.size() != size_t(a.no_channels))
                    power.assign(size_t(a.no_channels), 0.0), powerSamples = 0;
                // The samples are planar, channel c beginning c strides in; the stride comes in
                // bytes and is needed in floats.
                const int stride = a.channel_stride_in_bytes / int(sizeof(float));
                for (int c = 0; c < a.no_channels; ++c)
                    for (int s = 0; s < a.no_samples; ++s) {
                        const double x = a.p_data[size_t(c) * size_t(stride) + size_t(s)];
                        power[size_t(c)] += x * x;
                    }
                powerSamples += uint64_t(a.no_samples);
                for (int s = 0; s < a.no_samples && a.no_channels > 0; ++s) {
                    // Looks at channel 0, whose plane comes first. 0.8 lies between the tone's
                    // peak of 0.1 and the click's 0.9.
                    if (a.p_data[s] > 0.8f) {
                        // Moves from the block's stamp to the sample's: sample 480 at 48 kHz adds
                        // 100,000, or 10 ms. A rate of 0 is taken as 1 to avoid dividing by zero.
                        const int64_t stamp = a.timestamp + int64_t(s) * 10000000LL / std::max(1, a.sample_rate);
                        // A click can run over into the next block, so a loud sample within half a
                        // second of the last stamp belongs to the same click.
                        if (clickStamp < 0 || stamp - clickStamp > 5000000) {
                            clickStamp = stamp;
                            if (flashStamp >= 0 && std::llabs(clickStamp - flashStamp) < 5000000)
                                avOffsetMs = double(clickStamp - flashStamp) / 10000.0;
                        }
                        break;
                    }
                }
                lastAudio = a;
                g_ndi->recv_free_audio_v2(receiver, &a);
            }
        }
        const auto now = std::chrono::steady_clock::now();
        // Stays true once set, so a connection lost later does not bring the --wait time-out back.
        everConnected = everConnected || g_ndi->recv_get_no_connections(receiver) > 0;
        if (!everConnected) {
            if (now - start >= std::chrono::duration<double>(wait)) {
                std::fprintf(stderr, "no connection to %s within %g s\n", source.empty() ? url.c_str() : source.c_str(),
                             wait);
                if (fs)
                    g_ndi->framesync_destroy(fs);
                g_ndi->recv_destroy(receiver);
                if (frameLog)
                    std::fclose(frameLog);
                return 1;
            }
            // Shares last with the report below: waiting lines also come once a second, and the
            // report keeps silent in the same turn.
            if (now - last >= std::chrono::seconds(1)) {
                std::printf("waiting for %s\n", source.empty() ? url.c_str() : source.c_str());
                std::fflush(stdout);
                last = now;
            }
            if (fs)
                continue; // nothing but silence and no picture to report
        }
        if (now - last >= std::chrono::seconds(1)) {
            const double elapsed = std::chrono::duration<double>(now - last).count();
            std::printf("recv %.2f fps, %dx%d %s type %d %d/%d, frames %llu, missing %s, connections %d, audio %d Hz "
                        "%d ch %d samples",
                        double(framesSinceReport) / elapsed, lastVideo.xres, lastVideo.yres,
                        fourccText(uint32_t(lastVideo.FourCC)).c_str(), int(lastVideo.frame_format_type),
                        lastVideo.frame_rate_N, lastVideo.frame_rate_D, (unsigned long long)frames,
                        missingText().c_str(), g_ndi->recv_get_no_connections(receiver), lastAudio.sample_rate,
                        lastAudio.no_channels, lastAudio.no_samples);
            // Twice the mean square makes a sine read as its peak: amplitude 0.1 has a mean square
            // of 0.005, doubled 0.01, which is -20 dB. The floor of 1e-12 shows silence as -120
            // instead of minus infinity.
            for (size_t c = 0; c < power.size() && powerSamples; ++c)
                std::printf(c == 0 ? ", levels %.1f" : " %.1f",
                            10 * std::log10(std::max(1e-12, 2 * power[c] / double(powerSamples))));
            std::printf(" dBFS, timecode %lld, crc %08x, timestamp steps %llu", (long long)lastVideo.timecode, lastCrc,
                        (unsigned long long)timestampSteps);
            if (!std::isnan(avOffsetMs))
                std::printf(", A/V offset %.1f ms", avOffsetMs);
            std::printf("\n");
            std::fflush(stdout);
            // Levels and rate describe one report's interval and start again here; frames, missing
            // and timestampSteps run on to the end.
            std::fill(power.begin(), power.end(), 0.0);
            powerSamples = 0;
            framesSinceReport = 0;
            last = now;
        }
        // A turn counts one frame at most, so the loop stops exactly at a target above 0.
        if (expected >= 0 && int64_t(frames) >= expected)
            break;
    }
    std::printf("total frames %llu, missing %s, audio blocks %llu", (unsigned long long)frames,
                missingText().c_str(), (unsigned long long)audioBlocks);
    if (fs)
        std::printf(", repeated %llu", (unsigned long long)repeated);
    std::printf("\n");
    // The synchroniser goes first because it still uses the receiver.
    if (fs)
        g_ndi->framesync_destroy(fs);
    g_ndi->recv_destroy(receiver);
    if (frameLog)
        std::fclose(frameLog);
    // A synchroniser skips frames by design when the capture loop runs
    // slower than the source; there only the count of new frames decides.
    if (expected >= 0)
        return (int64_t(frames) >= expected && (missing == 0 || fs)) ? 0 : 1;
    return 0;
}

// ---- probe ----------------------------------------------------------------------

// What the service's source-metadata task does: for each source, a short-lived
// receiver, one video and one audio frame, and the receiver destroyed again.
int probe(const Options& options)
{
    // 0 or a negative number still gives one round. The stop flag is looked at between rounds, not
    // between sources.
    const int rounds = std::max(1, int(options.number("rounds", 1)));
    NDIlib_find_create_t create;
    NDIlib_find_instance_t finder = g_ndi->find_create_v2(&create);
    for (int round = 0; round < rounds && !g_stop; ++round) {
        uint32_t count = 0;
        const NDIlib_source_t* listed = g_ndi->find_get_current_sources(finder, &count);
        // Copied because the finder's list holds only until its next call, and because the
        // receivers are given pointers into these strings.
        std::vector<std::pair<std::string, std::string>> sources;
        for (uint32_t i = 0; i < count; ++i)
            sources.emplace_back(listed[i].p_ndi_name ? listed[i].p_ndi_name : "",
                                 listed[i].p_url_address ? listed[i].p_url_address : "");
        for (const auto& source : sources) {
            NDIlib_recv_create_v3_t rc;
            rc.source_to_connect_to.p_ndi_name = source.first.c_str();
            rc.source_to_connect_to.p_url_address = source.second.empty() ? nullptr : source.second.c_str();
            rc.color_format = NDIlib_recv_color_format_UYVY_BGRA;
            rc.bandwidth = NDIlib_recv_bandwidth_highest;
            rc.allow_video_fields = true;
            rc.p_ndi_recv_name = nullptr;
            NDIlib_recv_instance_t r = g_ndi->recv_create_v3(&rc);
            bool online = false, gotVideo = false, gotAudio = false;
            NDIlib_video_frame_v2_t v;
            NDIlib_audio_frame_v2_t a;
            std::string video = "-", audio = "-";
            // A source gets 2.2 s; a capture begun just before the end can add its own 300 ms.
            const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2200);
            while (std::chrono::steady_clock::now() < end && !(gotVideo && gotAudio)) {
                // Kept once true, so a source that connects but sends nothing still shows as
                // online, with "-" for picture and sound.
                online = online || g_ndi->recv_get_no_connections(r) > 0;
                const int type = g_ndi->recv_capture_v2(r, &v, &a, nullptr, 300);
                if (type == NDIlib_frame_type_video) {
                    gotVideo = true;
                    // Built before the frame is freed; while sound is still awaited, a later
                    // picture replaces the text.
                    video = std::to_string(v.xres) + "x" + std::to_string(v.yres) + " " +
                            fourccText(uint32_t(v.FourCC)) + " type " + std::to_string(int(v.frame_format_type)) +
                            " " + std::to_string(v.frame_rate_N) + "/" + std::to_string(v.frame_rate_D);
                    g_ndi->recv_free_video_v2(r, &v);
                } else if (type == NDIlib_frame_type_audio) {
                    gotAudio = true;
                    audio = std::to_string(a.sample_rate) + " Hz " + std::to_string(a.no_channels) + " ch";
                    g_ndi->recv_free_audio_v2(r, &a);
                }
            }
            g_ndi->recv_destroy(r);
            std::printf("%s\t%s\t%s\tvideo %s\taudio %s\n", source.first.c_str(), source.second.c_str(),
                        online ? "online" : "offline", video.c_str(), audio.c_str());
            std::fflush(stdout);
        }
    }
    g_ndi->find_destroy(finder);
    return 0;
}

// One line per form: help2man makes the manual page's synopsis from them.
const char kUsage[] =
    "Usage: ndi-tool list [--watch] [--seconds S] [--groups G]\n"
    "  or:  ndi-tool send --name NAME [OPTION]...\n"
    "  or:  ndi-tool recv --source NAME [OPTION]...\n"
    "  or:  ndi-tool probe [--rounds N]\n"
    "  or:  ndi-tool --help\n";

// The full help (--help, on standard output, also the source of the manual
// page); a wrong command line gets only the usage, on standard error.
const char kHelp[] =
    "\n"
    "Lists, sends and receives NDI sources through the NDI runtime found in\n"
    "NDI_RUNTIME_DIR_V5 (else the library next to this program), as the service\n"
    "loads it. The stand-in runtime meets its peers in NDI_STANDIN_DIR.\n"
    "\n"
    "Commands:\n"
    "  list      print the sources found; --watch goes on printing changes\n"
    "  send      send a test source: a picture with its frame number in luma\n"
    "            blocks, a moving bar and a flash once a second, and a tone of\n"
    "            250 Hz x (c + 1) on audio channel c\n"
    "  recv      receive a source and print once a second its rate, format,\n"
    "            missing frames, audio levels and timecode\n"
    "  probe     run the service's source-metadata loop once per source\n"
    "\n"
    "Options of send:\n"
    "  --fourcc UYVY|UYVA|BGRA|P216|PA16   picture format (UYVY)\n"
    "  --size WxH                          picture size (1920x1080)\n"
    "  --rate N/D                          frame rate (60000/1001)\n"
    "  --scan progressive|fields           UYVY as two fields a frame\n"
    "  --channels C                        audio channels, 1 to 16 (2)\n"
    "  --level DB                          the tone this many dB lower (0)\n"
    "  --clock                             pace the frames to --rate (else as\n"
    "                                      fast as the receivers take them)\n"
    "  --seconds S, --frames N             stop after S seconds or N frames\n"
    "  --groups G                          the NDI groups to send to\n"
    "  --timecode synth|count              timecode the runtime's or the frame\n"
    "                                      count's (synth)\n"
    "  --av-offset-ms MS                   the click this late after the flash\n"
    "  --jump-at FRAME --jump-ms MS        time stamps jump by MS at FRAME\n"
    "  --frame-log FILE                    one line per video frame: timecode,\n"
    "                                      time stamp and the system clock, in\n"
    "                                      100 ns units\n"
    "\n"
    "Options of recv:\n"
    "  --url URL               connect to this address of the source\n"
    "  --name RECEIVER         the receiver's name (ndi-tool)\n"
    "  --colour 1|100          colour format asked for: 1 UYVY or BGRA, 100 the\n"
    "                          fastest (100)\n"
    "  --framesync             read through a frame synchroniser\n"
    "  --tally program|preview send this tally\n"
    "  --seconds S             stop after S seconds\n"
    "  --expect-frames N       stop after N frames; the exit status says\n"
    "                          whether they came without a gap\n"
    "  --wait S                give up after S seconds without a connection (10)\n"
    "  --frame-log FILE        as for send\n"
    "\n"
    "Exit status: 0 on success; 1 when the runtime cannot be loaded, a sender or\n"
    "receiver cannot be made, or recv gets no connection or not the frames of\n"
    "--expect-frames; 2 for a wrong command line.\n";

// Hands back 2 so that callers can return it straight away as the exit status.
int usage()
{
    std::fputs(kUsage, stderr);
    return 2;
}

int help()
{
    std::fputs(kUsage, stdout);
    std::fputs(kHelp, stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
        return usage();
    // Tested before the options and the runtime, so help works where no NDI library is installed.
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
        return help();
    Options options;
    // Parsed before the load, so that bad options end the program without touching the runtime.
    if (!parseOptions(argc, argv, 2, options))
        return usage();
    ::signal(SIGINT, onSignal);
    ::signal(SIGTERM, onSignal);
    if (!load())
        return 1;
    const std::string command = argv[1];
    // An unknown command is noticed after the load, so it too passes through destroy below and
    // ends with 2.
    int status = 2;
    if (command == "list")
        status = list(options);
    else if (command == "send")
        status = send(options);
    else if (command == "recv")
        status = recv(options);
    else if (command == "probe")
        status = probe(options);
    else
        status = usage();
    // The commands have released their finders, senders and receivers by now, which must happen
    // before the library is shut down.
    g_ndi->destroy();
    return status;
}
