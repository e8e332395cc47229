// A file of the fuzz entry points' own, rewritten with each input (the
// readers under test take paths).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Writes the input to this process's scratch file; its path, or empty when it
// cannot be written.
inline std::string WriteScratchFile(const uint8_t* data, size_t size)
{
    static const std::string path = [] {
        char name[] = "/tmp/zukfuzzfwXXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0)
            return std::string();
        ::close(fd);
        return std::string(name);
    }();
    if (path.empty())
        return path;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return std::string();
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}
