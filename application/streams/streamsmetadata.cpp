#include "streamsmetadata.h"

#include <algorithm>
#include <cstring>

const char* const metadataTitleList[StreamsMetadataCount] = {"Name", "Author", "Copyright", "Comment",
                                                             "Tape", "Take",   "Scene"};

namespace {
bool CopyOut(const std::string& text, char* buffer, int size)
{
    if (buffer == nullptr || size < 0)  // safer: no copy into null or with a negative length
        return false;
    // The text's bytes, an embedded zero byte included, then zero padding.
    const size_t n = std::min(text.size(), size_t(size));
    std::memcpy(buffer, text.data(), n);
    std::memset(buffer + n, 0, size_t(size) - n);
    return true;
}
}  // namespace

StreamsMetadata::StreamsMetadata() : mText(StreamsMetadataCount) {}

bool StreamsMetadata::Set(const char* text, StreamsMetadataString index)
{
    if (!QueryValidType(index))
        return false;
    mText[size_t(index)] = text ? text : "";  // safer: a null text stores an empty one
    return true;
}

bool StreamsMetadata::Set(const std::string& text, StreamsMetadataString index)
{
    if (!QueryValidType(index))
        return false;
    mText[size_t(index)] = text;
    return true;
}

bool StreamsMetadata::Query(std::string& text, StreamsMetadataString index) const
{
    if (!QueryValidType(index))
        return false;
    text = mText[size_t(index)];
    return true;
}

bool StreamsMetadata::Query(char* buffer, int size, StreamsMetadataString index) const
{
    if (!QueryValidType(index))
        return false;
    return CopyOut(mText[size_t(index)], buffer, size);
}

bool StreamsMetadata::QueryTitle(std::string& text, StreamsMetadataString index) const
{
    if (!QueryValidType(index))
        return false;
    text = metadataTitleList[index];
    return true;
}

bool StreamsMetadata::QueryTitle(char* buffer, int size, StreamsMetadataString index) const
{
    if (!QueryValidType(index))
        return false;
    return CopyOut(metadataTitleList[index], buffer, size);
}

bool StreamsMetadata::QueryExists(StreamsMetadataString index) const
{
    return QueryValidType(index) && !mText[size_t(index)].empty();
}

void StreamsMetadata::Reset()
{
    for (std::string& t : mText)
        t.clear();
}
