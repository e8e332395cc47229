// Text value for file paths and names: folders and separators ('/' and '\'),
// file name, directory and extension, numbered names, trimming and case.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

class StreamsPath {
public:
    StreamsPath() = default;
    StreamsPath(const StreamsPath& other) = default;
    StreamsPath(const char* text);         // NOLINT: implicit by design
    StreamsPath(const std::string& text);  // NOLINT: implicit by design
    StreamsPath& operator=(const StreamsPath& other) = default;
    virtual ~StreamsPath() = default;

    // --- setting and changing ---
    bool Set(const char* text);
    bool Set(const std::string& text);
    void Reset() { mText.clear(); }
    void Clear() { mText.clear(); }
    // printf-style; the result keeps at most 4095 characters.
    StreamsPath& Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void Prepend(const std::string& text);
    void Prepend(const char* text);
    // Joins `folder` in front, adding one separator ('\' when the folder uses
    // backslashes, else '/') unless it already ends with one. Empty: no change.
    void PrependFolder(const StreamsPath& folder);
    void PrependFolder(const char* folder);
    void PrependFolder(const std::string& folder);
    void AppendFolder(const StreamsPath& sub);
    void AppendFolder(const char* sub);
    void AppendFolder(const std::string& sub);
    StreamsPath& operator+=(const StreamsPath& other);
    void ToUpper();
    void ToLower();
    void ReplaceCharWithChar(char from, char to);
    void RemoveLeadingSpaces();
    void RemoveTrailingSpaces();
    void RemoveLeadingAndTrailingSpaces();
    bool RemoveExtension();
    bool ReplaceExtension(const StreamsPath& extension);
    bool ReplaceExtension(const char* extension);
    bool ReplaceExtension(const std::string& extension);
    // Writes `number` zero-filled to `width` digits (0..11) before the extension.
    bool AppendTrailingNumber(uint32_t number, uint32_t width, bool removeExisting);
    bool AddToTrailingNumber(uint32_t amount);
    bool SetTrailingNumber(uint32_t number);
    bool RemoveTrailingNumber(bool alsoUnderscores);
    // Appends the directory, name and extension to the outputs given (null: skipped).
    bool Split(StreamsPath* directory, StreamsPath* name, StreamsPath* extension) const;

    // --- reading ---
    bool QueryEmpty() const { return mText.empty(); }
    bool QueryNotEmpty() const { return !mText.empty(); }
    size_t Size() const { return mText.size(); }
    bool Query(std::string& out) const;
    bool Query(char* buffer, int size) const;
    // Backslashes turned into '/'.
    bool QueryLocal(std::string& out) const;
    bool QueryLocal(char* buffer, int size) const;
    const char* QueryString() const { return mText.c_str(); }
    std::string String() const { return mText; }
    // Writes the text to standard output, then a line end and a flush when asked.
    void Printf(bool newLine) const;
    bool Contains(char c) const;
    bool Contains(const std::string& text) const;
    bool Contains(const char* text) const;
    static bool FindLastDotOffset(const std::string& text, uint32_t& offset);
    bool QueryExtension(std::string& out) const;
    bool QueryExtension(char* buffer, int size) const;
    bool QueryExtension(StreamsPath& out) const;
    bool QueryExtensionIsSame(const StreamsPath& other) const;
    bool QueryExtensionIsSame(const std::string& extension) const;
    bool QueryExtensionIsSame(const char* extension) const;
    bool QueryIsExtension(const StreamsPath& extension) const;
    bool QueryIsExtension(const char* extension) const;
    bool QueryIsExtension(const std::string& extension) const;
    static bool QueryNumber(char c) { return c >= '0' && c <= '9'; }
    static bool QueryNotANumber(char c) { return !QueryNumber(c); }
    bool QueryTrailingNumber(uint32_t& sum, uint32_t& count) const;
    bool QueryFilename(std::string& out) const;
    bool QueryFilename(char* buffer, int size) const;
    bool QueryFilename(StreamsPath& out) const;
    bool QueryDirname(std::string& out) const;
    bool QueryDirname(char* buffer, int size) const;
    bool QueryDirname(StreamsPath& out) const;

    bool operator==(const StreamsPath& other) const { return mText == other.mText; }
    bool operator!=(const StreamsPath& other) const { return mText != other.mText; }
    bool operator==(const char* text) const { return text != nullptr && mText == text; }
    bool operator!=(const char* text) const { return !(*this == text); }

private:
    std::string mText;
};

std::ostream& operator<<(std::ostream& out, const StreamsPath& path);
