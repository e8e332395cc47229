// Seven descriptive texts of a clip (name, author, copyright, comment, tape,
// take, scene), addressed by StreamsMetadataString, each with a fixed title.
#pragma once

#include <string>
#include <vector>

enum StreamsMetadataString : int {
    StreamsMetadataName = 0,
    StreamsMetadataAuthor = 1,
    StreamsMetadataCopyright = 2,
    StreamsMetadataComment = 3,
    StreamsMetadataTape = 4,
    StreamsMetadataTake = 5,
    StreamsMetadataScene = 6,
    StreamsMetadataCount = 7,
};

extern const char* const metadataTitleList[StreamsMetadataCount];

class StreamsMetadata {
public:
    StreamsMetadata();
    StreamsMetadata(const StreamsMetadata&) = default;
    StreamsMetadata& operator=(const StreamsMetadata&) = default;
    virtual ~StreamsMetadata() = default;

    int QuerySize() const { return StreamsMetadataCount; }
    static bool QueryValidType(StreamsMetadataString index) { return index >= 0 && index < StreamsMetadataCount; }

    // False (nothing changed) for an invalid index.
    bool Set(const char* text, StreamsMetadataString index);
    bool Set(const std::string& text, StreamsMetadataString index);
    // Query forms: false and the output untouched for an invalid index. The
    // buffer form copies at most `size` bytes, zero-padding a shorter text; a
    // text of `size` bytes or more fills the buffer without a terminator.
    bool Query(std::string& text, StreamsMetadataString index) const;
    bool Query(char* buffer, int size, StreamsMetadataString index) const;
    bool QueryTitle(std::string& text, StreamsMetadataString index) const;
    bool QueryTitle(char* buffer, int size, StreamsMetadataString index) const;
    bool QueryExists(StreamsMetadataString index) const;
    void Reset();

    bool operator==(const StreamsMetadata& other) const { return mText == other.mText; }
    bool operator!=(const StreamsMetadata& other) const { return !(*this == other); }

private:
    std::vector<std::string> mText;
};
