// The service's own processor time per live channel-frame, against the
// engines alone. ndirelmo runs in its default simulated set-up (two cards,
// sixteen SDI-to-NDI channels, the eight inputs of the first card with a
// 1080p59.94 signal) with an ndi-tool receiver per live source, twice:
//   watched: a client asks for the previews of every tile four times a
//     second (PUT /v2/video/previews, as the web interface does);
//   unwatched: no client asks for previews.
// After RELMO_SERVICE_BENCH_STARTUP_SECONDS (default 8) everything is
// counted over RELMO_SERVICE_BENCH_SECONDS (default 10), in a build without
// sanitizers:
//   - processor time of the service's threads by group, from
//     /proc/PID/task/*/schedstat, as a share of one core: engine ("S-N ...",
//     "N-S ..."), less what the simulated cards and the stand-in runtime
//     spent inside their calls on them (their own accounting, read by a probe
//     library preloaded into the service); model and web (every other thread
//     of the service); simulated card; stand-in runtime (its "ndi-" threads
//     and its time inside its functions);
//   - the cards' register reads per live channel-frame, the service's
//     resident memory;
//   - the service's own time (engine, model and web) per live channel-frame,
//     and its ratio to the engines' own time per channel-frame in
//     bench/relmo_engine_e2e for the same eight channels (BM_SdiToNdi/8, run
//     in turn with each service run). Live channel-frames are counted from
//     the tiles' frame numbers (GET /v2/status/tiles).
// Both sides move with the machine's load, the engines' figure the most (its
// own time is a small rest after the stand-ins' in-call time is taken off),
// so RELMO_SERVICE_BENCH_ROUNDS (default 3) rounds of an engine run and a
// service run are made: every figure is the median over the rounds,
// service_to_engines the ratio of the two medians, round_ratio_min and _max
// the spread of the rounds' own ratios.
// The service listens on --address (default 127.0.0.1) and --port (default:
// one the system chooses, free when the service starts), so that the bench
// runs beside another service or another copy of itself.
// Goals: at most 1.5 watched, at most 1.1 unwatched. RELMO_SERVICE_PROGRAM and
// RELMO_SERVICE_SIM_LIBRARY run another build of the service and simulated
// card (an older one, to compare) in the same way.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::string envOr(const char* name, const char* fallback)
{
    const char* s = getenv(name);
    return s && *s ? s : fallback;
}

int envSeconds(const char* name, int fallback)
{
    const char* s = getenv(name);
    return s ? std::max(1, atoi(s)) : fallback;
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// A child process with its own environment and output file, ended (SIGTERM,
// then SIGKILL) with the object.
class Child {
public:
    Child(const std::string& program, const std::vector<std::string>& args, const std::vector<std::string>& env,
          const std::string& output)
    {
        std::vector<char*> argv{const_cast<char*>(program.c_str())};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> environment(env);
        for (char** e = environ; *e; ++e)
            environment.emplace_back(*e);  // the given entries come first and win
        std::vector<char*> envp;
        for (const std::string& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        if (posix_spawn(&mPid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0)
            mPid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { Stop(); }
    void Stop()
    {
        if (mPid <= 0)
            return;
        kill(mPid, SIGTERM);
        for (int i = 0; i < 500; ++i) {
            if (waitpid(mPid, nullptr, WNOHANG) == mPid) {
                mPid = -1;
                return;
            }
            sleepMs(20);
        }
        kill(mPid, SIGKILL);
        waitpid(mPid, nullptr, 0);
        mPid = -1;
    }
    // Waits for the end (at most `ms`); its exit status or -1.
    int Wait(int ms)
    {
        for (int i = 0; mPid > 0 && i < ms / 20; ++i) {
            int status = 0;
            if (waitpid(mPid, &status, WNOHANG) == mPid) {
                mPid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            sleepMs(20);
        }
        return -1;
    }
    pid_t Pid() const { return mPid; }

private:
    pid_t mPid = -1;
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One HTTP/1.1 request on loopback (a connection each); the status and body,
// status 0 when nothing answered.
struct Reply {
    int status = 0;
    std::string body;
};

// Where the service listens: --address and --port; port 0 lets the system
// choose one for each run.
std::string s_address = "127.0.0.1";
int s_port = 0;

Reply request(int port, const std::string& method, const std::string& path, const std::string& key,
              const std::string& body = std::string())
{
    Reply r;
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0)
        return r;
    timeval tv{5, 0};
    setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    if (inet_pton(AF_INET, s_address.c_str(), &a.sin_addr) != 1 ||
        connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(s);
        return r;
    }
    std::string text = method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nX-API-KEY: " + key +
                       "\r\n";
    if (!body.empty())
        text += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    text += "\r\n" + body;
    size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = send(s, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += size_t(n);
    }
    std::string answer;
    char buffer[65536];
    for (;;) {
        const ssize_t n = recv(s, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        answer.append(buffer, size_t(n));
    }
    close(s);
    if (answer.compare(0, 7, "HTTP/1.") == 0 && answer.size() > 9)
        r.status = atoi(answer.c_str() + 9);
    const size_t split = answer.find("\r\n\r\n");
    if (split != std::string::npos)
        r.body = answer.substr(split + 4);
    return r;
}

// The numbers that follow each "key": in a JSON text, in order.
std::vector<double> jsonNumbers(const std::string& text, const std::string& key)
{
    std::vector<double> found;
    const std::string quoted = "\"" + key + "\"";
    for (size_t at = text.find(quoted); at != std::string::npos; at = text.find(quoted, at + 1)) {
        size_t i = at + quoted.size();
        while (i < text.size() && isspace(static_cast<unsigned char>(text[i])))
            ++i;
        if (i >= text.size() || text[i] != ':')
            continue;
        ++i;
        while (i < text.size() && isspace(static_cast<unsigned char>(text[i])))
            ++i;
        char* end = nullptr;
        const double value = strtod(text.c_str() + i, &end);
        if (end != text.c_str() + i)
            found.push_back(value);
    }
    return found;
}

// The sum of the tiles' frame numbers (-1 when the service did not answer).
double tileFrames(int port, const std::string& key)
{
    const Reply r = request(port, "GET", "/v2/status/tiles", key);
    if (r.status != 200)
        return -1;
    double sum = 0;
    for (const double n : jsonNumbers(r.body, "frameNumber"))
        sum += n;
    return sum;
}

// Processor seconds of a process's threads by group.
struct Groups {
    double engine = 0, standin = 0, other = 0;
};

Groups threadGroups(pid_t pid)
{
    Groups g;
    const std::string base = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(base.c_str());
    if (!d)
        return g;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string task = base + "/" + e->d_name;
        std::string comm = readFile(task + "/comm");
        while (!comm.empty() && (comm.back() == '\n'))
            comm.pop_back();
        double runNs = 0;
        std::ifstream sched(task + "/schedstat");
        if (!(sched >> runNs))
            continue;
        const double seconds = runNs / 1e9;
        if (comm == "bench-probe")
            continue;
        if (comm.rfind("S-N ", 0) == 0 || comm.rfind("N-S ", 0) == 0)
            g.engine += seconds;
        else if (comm.rfind("ndi-", 0) == 0)
            g.standin += seconds;
        else
            g.other += seconds;
    }
    closedir(d);
    return g;
}

// The probe's last figures, by name.
std::map<std::string, double> probe(const std::string& file)
{
    std::map<std::string, double> values;
    std::istringstream in(readFile(file));
    std::string name;
    double value;
    while (in >> name >> value)
        values[name] = value;
    return values;
}

double residentMiB(pid_t pid)
{
    std::istringstream in(readFile("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return atof(line.c_str() + 6) / 1024.0;
    return 0;
}

// The service's folder and its debug-log segment, both removed at the end
// (the segment also when the folder is kept).
class ScratchDir {
public:
    ScratchDir() : mSegment("zuk-shm-debug-bench-relmo_service-" + std::to_string(getpid()))
    {
        char pattern[] = "/tmp/relmo_service_bench_XXXXXX";
        if (mkdtemp(pattern))
            mPath = pattern;
    }
    ~ScratchDir()
    {
        shm_unlink(("/" + mSegment).c_str());
        if (!mPath.empty() && getenv("RELMO_SERVICE_BENCH_KEEP") == nullptr) {
            const std::string command = "rm -rf '" + mPath + "'";
            if (system(command.c_str()) != 0)
                fprintf(stderr, "could not remove %s\n", mPath.c_str());
        }
    }
    const std::string& Path() const { return mPath; }
    const std::string& Segment() const { return mSegment; }

private:
    std::string mSegment;
    std::string mPath;
};

// The engines' own processor seconds per channel-frame for the default
// set-up's eight live channels, from one run of bench/relmo_engine_e2e.
double engineSecondsPerFrame()
{
    ScratchDir scratch;
    const std::string out = scratch.Path() + "/engine.json";
    Child bench(ENGINE_BENCH, {"--benchmark_filter=BM_SdiToNdi/8/", "--benchmark_format=json",
                               "--benchmark_out=" + out, "--benchmark_out_format=json"},
                {"ENGINE2_BENCH_SECONDS=" + std::to_string(envSeconds("RELMO_SERVICE_BENCH_SECONDS", 10))},
                scratch.Path() + "/engine.log");
    bench.Wait(600000);
    const std::string json = readFile(out);
    double pct = 0, share = 1;
    if (const std::vector<double> v = jsonNumbers(json, "engine_pct_core_per_ch"); !v.empty())
        pct = v.front();
    if (const std::vector<double> v = jsonNumbers(json, "frames_per_expected"); !v.empty())
        share = v.front();
    // A share of one core per channel, at 59.94 frames a second.
    return pct > 0 && share > 0 ? pct / 100.0 / (60000.0 / 1001.0 * share) : 0.0;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

constexpr int kLiveChannels = 8;

// A port free on the bench's address now (the system's choice), or 0.
int freePort()
{
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    socklen_t length = sizeof a;
    int port = 0;
    if (inet_pton(AF_INET, s_address.c_str(), &a.sin_addr) == 1 &&
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

// One run of the service, watched or not: its figures by name, or false
// with the reason.
bool measureService(bool watched, std::map<std::string, double>& figures, std::string& error)
{
    ScratchDir scratch;
    const std::string dir = scratch.Path();
    for (const char* sub : {"/cfg", "/log", "/ndi", "/home"})
        mkdir((dir + sub).c_str(), 0700);
    const std::string probeFile = dir + "/probe";
    const std::vector<std::string> env = {"ZUK_KDR7_SIMULATOR=default",
                                          "ZUK_KDR7_SIMULATOR_LIBRARY=" +
                                              envOr("RELMO_SERVICE_SIM_LIBRARY", SERVICE_SIM_LIBRARY),
                                          std::string("NDI_RUNTIME_DIR_V5=") + SERVICE_NDI_DIR,
                                          "NDI_STANDIN_DIR=" + dir + "/ndi",
                                          "NDI_STANDIN_HOST=BENCHSVC",
                                          "ZUK_KDR7_SIM_ACCOUNT_CPU=1",
                                          "NDI_STANDIN_ACCOUNT_CPU=1",
                                          "HOME=" + dir + "/home",
                                          "ZUK_DEBUG_SHM_NAME=" + scratch.Segment(),
                                          std::string("LD_PRELOAD=") + SERVICE_PROBE,
                                          "RELMO_SERVICE_PROBE_FILE=" + probeFile};
    // Another program may take a port of the system's choice between the
    // probe and the service's listen: the service then ends, and starts again
    // on another port.
    std::unique_ptr<Child> service;
    std::string key;
    int port = 0;
    bool up = false;
    for (int attempt = 0; attempt < 5 && !up; ++attempt) {
        port = s_port > 0 ? s_port : freePort();
        if (port <= 0) {
            error = "no free port on " + s_address;
            return false;
        }
        service.reset(new Child(envOr("RELMO_SERVICE_PROGRAM", SERVICE_PROGRAM),
                                {"-c", dir + "/cfg", "-l", dir + "/log", "-a", s_address, "-p", std::to_string(port)},
                                env, dir + "/service.out"));
        for (int i = 0; i < 600 && key.empty() && service->Wait(100) < 0 && service->Pid() > 0; ++i) {
            key = readFile(dir + "/cfg/apikey");
            while (!key.empty() && (key.back() == '\n' || key.back() == ' '))
                key.pop_back();
        }
        for (int i = 0; i < 600 && !up && !key.empty() && service->Pid() > 0; ++i) {
            up = request(port, "GET", "/v2/buildInfo", key).status == 200;
            if (!up)
                service->Wait(100);
        }
        if (s_port > 0)
            break;
    }
    if (!up || service->Pid() <= 0) {
        error = "the service did not start on " + s_address + ":" + std::to_string(port) + "; see " + dir +
                "/service.out";
        return false;
    }
    std::vector<std::unique_ptr<Child>> receivers;
    for (int i = 1; i <= kLiveChannels; ++i) {
        char name[64];
        snprintf(name, sizeof name, "BENCHSVC (HD CH %02d)", i);
        receivers.emplace_back(new Child(NDI_TOOL, {"recv", "--source", name, "--seconds", "600"},
                                         {"NDI_STANDIN_DIR=" + dir + "/ndi", "NDI_STANDIN_HOST=BENCHSVC"},
                                         "/dev/null"));
    }
    // The watching client: every tile's previews four times a second.
    std::atomic<bool> polling{true};
    std::atomic<long> polls{0};
    std::thread client([&] {
        std::string tiles = "[";
        for (int t = 0; t < 16; ++t)
            tiles += std::string(t ? ", " : "") + "{\"deviceIdx\": " + std::to_string(t / 8) +
                     ", \"bankIdx\": " + std::to_string((t / 4) % 2) + ", \"tileIdx\": " + std::to_string(t % 4) +
                     "}";
        tiles += "]";
        auto next = std::chrono::steady_clock::now();
        while (polling) {
            if (watched && request(port, "PUT", "/v2/video/previews", key, tiles).status == 200)
                ++polls;
            next += std::chrono::milliseconds(250);
            std::this_thread::sleep_until(next);
        }
    });

    sleepMs(envSeconds("RELMO_SERVICE_BENCH_STARTUP_SECONDS", 8) * 1000);
    const pid_t pid = service->Pid();
    const double frames0 = tileFrames(port, key);
    const Groups g0 = threadGroups(pid);
    auto p0 = probe(probeFile);
    const long polls0 = polls;
    const auto w0 = std::chrono::steady_clock::now();
    sleepMs(envSeconds("RELMO_SERVICE_BENCH_SECONDS", 10) * 1000);
    const Groups g1 = threadGroups(pid);
    auto p1 = probe(probeFile);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
    const double frames1 = tileFrames(port, key);
    const long pollCount = polls - polls0;
    const double rss = residentMiB(pid);
    polling = false;
    client.join();
    receivers.clear();
    service->Stop();

    if (p1["sim"] == 0 || p1["standin"] == 0) {
        error = "the probe found no simulated card or stand-in runtime accounting";
        return false;
    }
    const double sim = (p1["sim_request_ns"] - p0["sim_request_ns"]) / 1e9;
    const double inCalls = (p1["standin_calls_ns"] - p0["standin_calls_ns"] + p1["standin_conversions_ns"] -
                            p0["standin_conversions_ns"]) /
                           1e9;
    const double engineOwn = std::max(0.0, (g1.engine - g0.engine) - sim - inCalls);
    const double modelWeb = g1.other - g0.other;
    const double standin = (g1.standin - g0.standin) + inCalls;
    const double liveFrames = frames1 - frames0;
    const double serviceOwn = engineOwn + modelWeb;
    auto core = [&](double seconds) { return 100.0 * seconds / wall; };
    figures["engine_pct_core"] = core(engineOwn);
    figures["model_web_pct_core"] = core(modelWeb);
    figures["sim_pct_core"] = core(sim);
    figures["standin_pct_core"] = core(standin);
    figures["live_frames_per_s"] = liveFrames / wall;
    figures["preview_polls_per_s"] = double(pollCount) / wall;
    figures["register_reads_per_ch_frame"] =
        liveFrames > 0 ? (p1["register_reads"] - p0["register_reads"]) / liveFrames : 0.0;
    figures["rss_mib"] = rss;
    const double ownFrame = liveFrames > 0 ? serviceOwn / liveFrames : 0.0;
    figures["service_us_per_ch_frame"] = ownFrame * 1e6;
    return true;
}

// RELMO_SERVICE_BENCH_ROUNDS rounds (default 3) of an engine run and a
// service run in turn; each figure is the median over the rounds.
void BM_Service(benchmark::State& state)
{
    const bool watched = state.range(0) != 0;
    const int rounds = envSeconds("RELMO_SERVICE_BENCH_ROUNDS", 3);
    for (auto _ : state) {
        std::map<std::string, std::vector<double>> seen;
        for (int r = 0; r < rounds; ++r) {
            const double engineFrame = engineSecondsPerFrame();
            std::map<std::string, double> figures;
            std::string error;
            if (!measureService(watched, figures, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            figures["engine_alone_us_per_ch_frame"] = engineFrame * 1e6;
            figures["service_to_engines"] =
                engineFrame > 0 ? figures["service_us_per_ch_frame"] / 1e6 / engineFrame : 0.0;
            fprintf(stderr, "%s round %d: service %.1f us, engines %.1f us per channel-frame: %.2f\n",
                    watched ? "watched" : "unwatched", r + 1, figures["service_us_per_ch_frame"],
                    engineFrame * 1e6, figures["service_to_engines"]);
            for (const auto& f : figures)
                seen[f.first].push_back(f.second);
        }
        for (const auto& f : seen)
            state.counters[f.first] = median(f.second);
        // The ratio of the two medians (the engines' figure is the noisier
        // one), and the spread of the rounds' own ratios.
        const double engines = median(seen["engine_alone_us_per_ch_frame"]);
        state.counters["service_to_engines"] =
            engines > 0 ? median(seen["service_us_per_ch_frame"]) / engines : 0.0;
        const std::vector<double>& ratios = seen["service_to_engines"];
        state.counters["round_ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
        state.counters["round_ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
        state.counters["goal"] = watched ? 1.5 : 1.1;
    }
}

BENCHMARK(BM_Service)
    ->ArgName("watched")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // What the benchmark library left: --address A and --port P (or --x=v).
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        const size_t equals = arg.find('=');
        if (equals != std::string::npos) {
            value = arg.substr(equals + 1);
            arg.resize(equals);
        } else if (i + 1 < argc) {
            value = argv[++i];
        }
        in_addr parsed{};
        char* end = nullptr;
        const long port = strtol(value.c_str(), &end, 10);
        if (arg == "--address" && inet_pton(AF_INET, value.c_str(), &parsed) == 1) {
            s_address = value;
        } else if (arg == "--port" && !value.empty() && *end == '\0' && port >= 0 && port <= 65535) {
            s_port = int(port);
        } else {
            fprintf(stderr, "usage: %s [benchmark options] [--address IPv4 (default 127.0.0.1)] "
                            "[--port N (default 0: the system's choice)]\n", argv[0]);
            return 2;
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
