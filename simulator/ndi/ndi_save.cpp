// ndi-save: saves one picture of an NDI source as a picture file, for
// operators and tests that look at what a source sends. It loads the NDI
// runtime as ndi-tool does ($NDI_RUNTIME_DIR_V5 + "libndi.so.5", else the
// library next to this program).
//
//   ndi-save --source NAME --out FILE [--skip N] [--wait S] [--colour 1|100]
//
// It skips N pictures (default 0) and writes the next one: a binary PPM (P6,
// RGB) for pictures without alpha, a PAM (P7, RGB_ALPHA) for those with it
// (BGRA, RGBA, UYVA, PA16). YCbCr pictures (UYVY, UYVA, P216, PA16) are
// turned into RGB as BT.709 studio range; 16-bit samples keep their top
// eight bits. A field is saved as it came (half height). Exit status 0 when
// a picture was saved, 1 when none came within --wait seconds (default 10)
// or the file could not be written, 2 for bad arguments.
#include "standin.h"
#include "tool_runtime.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const NDIlib_v4* g_ndi = nullptr;

bool load()
{
    g_ndi = ndi_tools::loadRuntime();
    return g_ndi != nullptr;
}

uint8_t clamp8(double v)
{
    return uint8_t(std::min(255.0, std::max(0.0, v + 0.5)));
}

// BT.709 studio-range Y'CbCr (8-bit values) to full-range R'G'B'.
void rgbOf(int y, int cb, int cr, uint8_t* out)
{
    const double l = (y - 16) * 255.0 / 219.0, b = (cb - 128) * 255.0 / 224.0, r = (cr - 128) * 255.0 / 224.0;
    out[0] = clamp8(l + 1.5748 * r);
    out[1] = clamp8(l - 0.1873 * b - 0.4681 * r);
    out[2] = clamp8(l + 1.8556 * b);
}

// The picture as 8-bit RGBA; false for a layout it does not know or a
// frame whose stride cannot hold its rows.
bool toRgba(const NDIlib_video_frame_v2_t& v, std::vector<uint8_t>& rgba, bool& alpha)
{
    const int w = v.xres, h = v.yres, stride = v.line_stride_in_bytes;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384 || !v.p_data)
        return false;
    rgba.assign(size_t(w) * size_t(h) * 4, 255);
    const uint8_t* p = v.p_data;
    auto at = [&](int x, int y) { return rgba.data() + (size_t(y) * size_t(w) + size_t(x)) * 4; };
    switch (v.FourCC) {
    case NDIlib_FourCC_video_type_UYVY:
    case NDIlib_FourCC_video_type_UYVA: {
        if (stride < w * 2)
            return false;
        alpha = v.FourCC == NDIlib_FourCC_video_type_UYVA;
        const uint8_t* a = p + size_t(stride) * size_t(h);  // the alpha plane, w bytes a row
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* pair = p + size_t(y) * size_t(stride) + size_t(x / 2) * 4;
                rgbOf(pair[1 + 2 * (x % 2)], pair[0], pair[2], at(x, y));
                if (alpha)
                    at(x, y)[3] = a[size_t(y) * size_t(w) + size_t(x)];
            }
        return true;
    }
    case NDIlib_FourCC_video_type_P216:
    case NDIlib_FourCC_video_type_PA16: {
        if (stride < w * 2)
            return false;
        alpha = v.FourCC == NDIlib_FourCC_video_type_PA16;
        const uint8_t* chroma = p + size_t(stride) * size_t(h);
        const uint8_t* a = chroma + size_t(stride) * size_t(h);
        auto sample = [](const uint8_t* s) { return int(s[1]); };  // little-endian 16-bit: the top byte
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* c = chroma + size_t(y) * size_t(stride) + size_t(x / 2) * 4;
                rgbOf(sample(p + size_t(y) * size_t(stride) + size_t(x) * 2), sample(c), sample(c + 2), at(x, y));
                if (alpha)
                    at(x, y)[3] = uint8_t(sample(a + size_t(y) * size_t(stride) + size_t(x) * 2));
            }
        return true;
    }
    case NDIlib_FourCC_video_type_BGRA:
    case NDIlib_FourCC_video_type_BGRX:
    case NDIlib_FourCC_video_type_RGBA:
    case NDIlib_FourCC_video_type_RGBX: {
        if (stride < w * 4)
            return false;
        const bool bgr = v.FourCC == NDIlib_FourCC_video_type_BGRA || v.FourCC == NDIlib_FourCC_video_type_BGRX;
        alpha = v.FourCC == NDIlib_FourCC_video_type_BGRA || v.FourCC == NDIlib_FourCC_video_type_RGBA;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const uint8_t* s = p + size_t(y) * size_t(stride) + size_t(x) * 4;
                uint8_t* o = at(x, y);
                o[0] = bgr ? s[2] : s[0];
                o[1] = s[1];
                o[2] = bgr ? s[0] : s[2];
                o[3] = alpha ? s[3] : 255;
            }
        return true;
    }
    default:
        return false;
    }
}

// Written to a temporary name beside `path` and renamed, so that a reader
// never sees half a picture.
bool writePicture(const std::string& path, int w, int h, const std::vector<uint8_t>& rgba, bool alpha)
{
    const std::string temporary = path + ".part";
    FILE* f = std::fopen(temporary.c_str(), "wb");
    if (!f)
        return false;
    bool ok;
    if (alpha) {
        ok = std::fprintf(f, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n", w, h) > 0 &&
             std::fwrite(rgba.data(), 1, rgba.size(), f) == rgba.size();
    } else {
        std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
        for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3)
            std::memcpy(&rgb[j], &rgba[i], 3);
        ok = std::fprintf(f, "P6\n%d %d\n255\n", w, h) > 0 && std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
    }
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

int usage()
{
    std::fprintf(stderr, "usage: ndi-save --source NAME --out FILE [--skip N] [--wait S] [--colour 1|100]\n");
    return 2;
}

int save(int argc, char** argv)
{
    std::string source, out;
    long skip = 0;
    double wait = 10;
    int colour = 100;
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (i + 1 >= argc)
            return usage();
        const char* value = argv[++i];
        if (key == "--source")
            source = value;
        else if (key == "--out")
            out = value;
        else if (key == "--skip")
            skip = std::strtol(value, nullptr, 10);
        else if (key == "--wait")
            wait = std::atof(value);
        else if (key == "--colour")
            colour = std::atoi(value);
        else
            return usage();
    }
    if (source.empty() || out.empty() || skip < 0 || !(wait > 0))
        return usage();
    if (!load())
        return 1;
    NDIlib_recv_create_v3_t create;
    create.source_to_connect_to.p_ndi_name = source.c_str();
    create.source_to_connect_to.p_url_address = nullptr;
    create.color_format = NDIlib_recv_color_format_e(colour);
    create.bandwidth = NDIlib_recv_bandwidth_highest;
    create.allow_video_fields = true;
    create.p_ndi_recv_name = "ndi-save";
    NDIlib_recv_instance_t receiver = g_ndi->recv_create_v3(&create);
    if (!receiver) {
        std::fprintf(stderr, "cannot create the receiver\n");
        g_ndi->destroy();
        return 1;
    }
    int status = 1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wait);
    while (std::chrono::steady_clock::now() < end) {
        NDIlib_video_frame_v2_t v;
        NDIlib_audio_frame_v2_t a;
        const int type = g_ndi->recv_capture_v2(receiver, &v, &a, nullptr, 100);
        if (type == NDIlib_frame_type_audio)
            g_ndi->recv_free_audio_v2(receiver, &a);
        if (type != NDIlib_frame_type_video)
            continue;
        if (skip > 0) {
            --skip;
            g_ndi->recv_free_video_v2(receiver, &v);
            continue;
        }
        std::vector<uint8_t> rgba;
        bool alpha = false;
        const bool known = toRgba(v, rgba, alpha);
        const int w = v.xres, h = v.yres;
        const uint32_t fourcc = uint32_t(v.FourCC);
        g_ndi->recv_free_video_v2(receiver, &v);
        if (!known) {
            std::fprintf(stderr, "cannot save a %c%c%c%c picture\n", char(fourcc), char(fourcc >> 8),
                         char(fourcc >> 16), char(fourcc >> 24));
        } else if (!writePicture(out, w, h, rgba, alpha)) {
            std::fprintf(stderr, "cannot write %s\n", out.c_str());
        } else {
            std::printf("saved %dx%d %s to %s\n", w, h, alpha ? "RGBA" : "RGB", out.c_str());
            status = 0;
        }
        break;
    }
    if (status != 0 && std::chrono::steady_clock::now() >= end)
        std::fprintf(stderr, "no picture from %s within %g s\n", source.c_str(), wait);
    g_ndi->recv_destroy(receiver);
    g_ndi->destroy();
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    return save(argc, argv);
}
