// A file handle over a buffered C stream, plus static path and directory helpers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "system/zukstatus.h"

// Open flags (bits).
enum ZUKFileCreateFlags : int {
    ZUK_FILE_APPEND = 1,
    ZUK_FILE_CREATE = 2,
    ZUK_FILE_TRUNCATE = 4,
    ZUK_FILE_READ = 8,
    ZUK_FILE_WRITE = 16,
    ZUK_FILE_READWRITE = 32,
};

// Accepted by Open for compatibility; has no effect.
typedef int ZUKFileProperties;

enum ZUKFileSetFlag : int {
    ZUK_FILE_SEEK_SET = 0,
    ZUK_FILE_SEEK_CURRENT = 1,
    ZUK_FILE_SEEK_END = 2,
};

class ZUKFileIO {
public:
    ZUKFileIO() : mStream(nullptr) {}
    virtual ~ZUKFileIO();
    ZUKFileIO(const ZUKFileIO&) = delete;
    ZUKFileIO& operator=(const ZUKFileIO&) = delete;

    // Stream mode from the flags: READ "r"; else WRITE "w" (with TRUNCATE) or
    // "w+"; else READWRITE: "w+" with TRUNCATE, "a+" with APPEND ("w+" when
    // CREATE is also set), "w+" with CREATE; anything else ZUK_STATUS_BAD_PARAM.
    ZUKStatus Open(const std::string& path, int flags, ZUKFileProperties properties = 0);
    ZUKStatus Open(const std::wstring& path, int flags, ZUKFileProperties properties = 0);
    ZUKStatus Close();
    bool IsOpen() const { return mStream != nullptr; }
    // Adopts a stream opened elsewhere; closing it becomes this handle's job.
    void SetHandle(FILE* stream) { mStream = stream; }

    uint32_t Read(uint8_t* buffer, uint32_t count);
    uint32_t Read(std::string& out, uint32_t count);
    uint32_t Write(const uint8_t* buffer, uint32_t count) const;
    uint32_t Write(const std::string& data) const;
    // Flushes the stream's buffer, then syncs the file to storage.
    ZUKStatus Sync();
    ZUKStatus Truncate(int size);
    int64_t Tell() const;
    ZUKStatus Seek(int64_t offset, ZUKFileSetFlag origin) const;
    ZUKStatus FileInfo(int64_t& createTime, int64_t& modTime, int64_t& size, std::string& path) const;
    ZUKStatus FileInfo(int64_t& createTime, int64_t& modTime, int64_t& size) const;

    static bool FileExists(const std::string& path);
    static bool FileExists(const std::wstring& path);
    static ZUKStatus Delete(const std::string& path);
    static ZUKStatus Delete(const std::wstring& path);
    static ZUKStatus DoesDirectoryExist(const std::string& path);
    static ZUKStatus DoesDirectoryExist(const std::wstring& path);
    static bool DirectoryExists(const std::string& path);
    static bool DirectoryExists(const std::wstring& path);
    // Appends "<directory as given>/<name>" for each entry whose name matches
    // the shell wildcard filter, case-insensitively, in alphasort order; a
    // leading '.' must be matched explicitly. `out` is not cleared.
    static ZUKStatus ReadDirectory(const std::string& directory, const std::string& filter,
                                   std::vector<std::string>& out);
    static ZUKStatus ReadDirectory(const std::wstring& directory, const std::wstring& filter,
                                   std::vector<std::wstring>& out);
    // Success when at least one entry matches the filter.
    static ZUKStatus DoesDirectoryContain(const std::string& directory, const std::string& filter);
    static ZUKStatus DoesDirectoryContain(const std::wstring& directory, const std::wstring& filter);
    // Success when the directory holds no entry other than "." and "..".
    static ZUKStatus IsDirectoryEmpty(const std::string& directory);
    static ZUKStatus IsDirectoryEmpty(const std::wstring& directory);
    static ZUKStatus GetWorkingDirectory(std::string& out);
    static ZUKStatus GetWorkingDirectory(std::wstring& out);
    static ZUKStatus GetExecutablePath(std::string& out);
    static ZUKStatus GetExecutablePath(std::wstring& out);
    static ZUKStatus GetDirectoryName(const std::string& path, std::string& out);
    static ZUKStatus GetDirectoryName(const std::wstring& path, std::wstring& out);
    static ZUKStatus GetFileName(const std::string& path, std::string& out);
    static ZUKStatus GetFileName(const std::wstring& path, std::wstring& out);
    static ZUKStatus TempDirectory(std::string& out);
    static ZUKStatus TempDirectory(std::wstring& out);

private:
    FILE* mStream;
};
