// What the simulated cards play out, for readers in other processes: with
// ZUK_KDR7_SIM_PLAYOUT_DIR naming a folder of the user, the simulator keeps
// every output's picture and looks there ten times a second for requests.
// A request is a file "<number>.want" holding "card output links" (links 1,
// 2 or 4, as KDR7SimTestAPI::OutputPicture); the answer is "<number>.frame"
// (written under another name and renamed into place), a line
// "KDR7SIM-UYVY width height frames division key" followed by the picture
// as 8-bit Cb Y Cr Y rows, or a file of that name holding only the line
// "KDR7SIM-NONE" when nothing was kept. The request is removed once
// answered. kdr7sim-playout is such a reader.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "kdr7simcard.h"
#include "kdr7simplayoutfile.h"

namespace {

// "<digits>.want" with at most 18 digits; the number as text.
bool RequestName(const char* name, std::string& number)
{
    const size_t n = std::strlen(name);
    if (n < 6 || n > 23 || std::strcmp(name + n - 5, ".want") != 0)
        return false;
    for (size_t i = 0; i + 5 < n; ++i)
        if (name[i] < '0' || name[i] > '9')
            return false;
    number.assign(name, n - 5);
    return true;
}

void Answer(const std::string& dir, const std::string& number)
{
    const std::string want = dir + "/" + number + ".want";
    char text[64] = {0};
    FILE* f = std::fopen(want.c_str(), "r");
    if (!f)
        return;
    const size_t got = std::fread(text, 1, sizeof(text) - 1, f);
    std::fclose(f);
    text[got] = '\0';
    std::vector<uint8_t> uyvy;
    KDR7SimOutputPicture info;
    kdr7sim::PlayoutRequest r;
    KDR7SimCard* c = kdr7sim::ParsePlayoutRequest(text, got, r) ? KDR7SimCardAt(r.card) : nullptr;
    const bool ok = c && c->OutputPicture(r.output, r.links, info, uyvy);
    const std::string part = dir + "/" + number + ".frame.part", frame = dir + "/" + number + ".frame";
    FILE* o = std::fopen(part.c_str(), "wb");
    if (!o)
        return;
    bool written;
    if (ok)
        written = std::fprintf(o, "KDR7SIM-UYVY %u %u %llu %u %u\n", info.width, info.height,
                               (unsigned long long)info.frames, info.division, info.key ? 1u : 0u) > 0 &&
                  std::fwrite(uyvy.data(), 1, uyvy.size(), o) == uyvy.size();
    else
        written = std::fprintf(o, "KDR7SIM-NONE\n") > 0;
    written = std::fclose(o) == 0 && written;
    if (written && std::rename(part.c_str(), frame.c_str()) == 0)
        std::remove(want.c_str());
    else
        std::remove(part.c_str());
}

// Only a folder of this user that others cannot write into is served (it
// may be made after the simulator started).
bool Usable(const std::string& dir)
{
    struct stat st;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && !(st.st_mode & 022);
}

void Serve(std::string dir)
{
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!Usable(dir))
            continue;
        DIR* d = ::opendir(dir.c_str());
        if (!d)
            continue;
        std::vector<std::string> numbers;
        while (struct dirent* e = ::readdir(d)) {
            std::string number;
            if (RequestName(e->d_name, number))
                numbers.push_back(number);
        }
        ::closedir(d);
        for (const std::string& number : numbers)
            Answer(dir, number);
    }
}

}  // namespace

void KDR7SimStartPlayoutService()
{
    const char* dir = std::getenv("ZUK_KDR7_SIM_PLAYOUT_DIR");
    if (dir && *dir)
        std::thread(Serve, std::string(dir)).detach();
}
