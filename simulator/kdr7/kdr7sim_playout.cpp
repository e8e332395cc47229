// kdr7sim-playout: saves what an SDI output of a simulated card plays out
// now as a picture file, from another process than the one running the
// simulated cards (the service, a test). That process runs with
// ZUK_KDR7_SIM_PLAYOUT_DIR naming a folder of the user closed to others
// (kdr7simplayout.cpp); the reader asks there and waits for the answer.
//
//   kdr7sim-playout --dir DIR --output N [--card C] [--links 1|2|4] --out FILE [--wait S]
//
// --links 4 takes outputs N to N + 3 as the four links of one 4K signal, put
// together as the card divides it (square division or two-sample
// interleave); --links 2 outputs N and N + 1 with their two data streams
// each (two-sample interleave at 30 frames a second or less). The picture is written as a binary PPM (P6), BT.709 studio
// range turned into RGB. Exit status 0 when saved, 1 when nothing was kept
// for the output or no answer came within --wait seconds (default 10), 2 for
// bad arguments.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "kdr7simplayoutfile.h"

namespace {

int usage()
{
    std::fprintf(stderr,
                 "usage: kdr7sim-playout --dir DIR --output N [--card C] [--links 1|2|4] --out FILE [--wait S]\n");
    return 2;
}

uint8_t clamp8(double v)
{
    return uint8_t(std::min(255.0, std::max(0.0, v + 0.5)));
}

bool writePpm(const std::string& path, unsigned w, unsigned h, const std::vector<uint8_t>& uyvy)
{
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (size_t p = 0; p < size_t(w) * h; ++p) {
        const uint8_t* pair = uyvy.data() + (p / 2) * 4;
        const double l = (pair[1 + 2 * (p % 2)] - 16) * 255.0 / 219.0, b = (pair[0] - 128) * 255.0 / 224.0,
                     r = (pair[2] - 128) * 255.0 / 224.0;
        rgb[3 * p] = clamp8(l + 1.5748 * r);
        rgb[3 * p + 1] = clamp8(l - 0.1873 * b - 0.4681 * r);
        rgb[3 * p + 2] = clamp8(l + 1.8556 * b);
    }
    const std::string part = path + ".part";
    FILE* f = std::fopen(part.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fprintf(f, "P6\n%u %u\n255\n", w, h) > 0 && std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(part.c_str(), path.c_str()) != 0) {
        std::remove(part.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string dir, out;
    unsigned card = 0, output = 0, links = 1;
    double wait = 10;
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (i + 1 >= argc)
            return usage();
        const char* value = argv[++i];
        if (key == "--dir")
            dir = value;
        else if (key == "--out")
            out = value;
        else if (key == "--card")
            card = unsigned(std::strtoul(value, nullptr, 10));
        else if (key == "--output")
            output = unsigned(std::strtoul(value, nullptr, 10));
        else if (key == "--links")
            links = unsigned(std::strtoul(value, nullptr, 10));
        else if (key == "--wait")
            wait = std::atof(value);
        else
            return usage();
    }
    if (dir.empty() || out.empty() || output < 1 || output > 8 || (links != 1 && links != 2 && links != 4) ||
        card > 31 || !(wait > 0))
        return usage();
    const std::string number = std::to_string(::getpid());
    const std::string want = dir + "/" + number + ".want", frame = dir + "/" + number + ".frame";
    {
        const std::string part = dir + "/" + number + ".part";
        FILE* f = std::fopen(part.c_str(), "w");
        if (!f || std::fprintf(f, "%u %u %u\n", card, output, links) <= 0 || std::fclose(f) != 0 ||
            std::rename(part.c_str(), want.c_str()) != 0) {
            std::fprintf(stderr, "cannot ask in %s\n", dir.c_str());
            std::remove(part.c_str());
            return 1;
        }
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait);
    FILE* f = nullptr;
    while (!(f = std::fopen(frame.c_str(), "rb")) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (!f) {
        std::remove(want.c_str());
        std::fprintf(stderr, "no answer in %s within %g s (is ZUK_KDR7_SIM_PLAYOUT_DIR set there?)\n", dir.c_str(),
                     wait);
        return 1;
    }
    char head[128] = {0};
    kdr7sim::PlayoutHeader header;
    const bool named = std::fgets(head, sizeof(head), f) &&
                       kdr7sim::ParsePlayoutHeader(head, std::strlen(head), header) && header.kept;
    const unsigned w = header.width, h = header.height, division = header.division, key = header.key;
    const unsigned long long frames = header.frames;
    std::vector<uint8_t> uyvy(named ? size_t(w) * h * 2 : 0);
    const bool whole = named && std::fread(uyvy.data(), 1, uyvy.size(), f) == uyvy.size();
    std::fclose(f);
    std::remove(frame.c_str());
    if (!whole) {
        std::fprintf(stderr, "nothing was kept for card %u output %u\n", card, output);
        return 1;
    }
    if (!writePpm(out, w, h, uyvy)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    static const char* kDivisions[3] = {"one picture", "square division", "two-sample interleave"};
    std::printf("saved %ux%u (%s%s, %llu frames on air) to %s\n", w, h, kDivisions[division > 2 ? 0 : division],
                key ? ", key" : "", frames, out.c_str());
    return 0;
}
