#include "system/zuksysteminfo.h"

#include <map>
#include <mutex>

#include "system/linux/zuksysteminfoimpl.h"
#include "system/zukstring.h"

namespace {

// The text kept for `tag`, or FAIL (and empty text) where there is none.
ZUKStatus FindTag(const std::map<int32_t, std::string>& texts, int32_t tag, std::string& out)
{
    out.clear();
    auto it = texts.find(tag);
    if (it == texts.end())
        return ZUK_STATUS_FAIL;
    out = it->second;
    return ZUK_STATUS_SUCCESS;
}

const char* const kLabels[ZUK_SystemInfoTag_Count] = {
    "System Model",
    "System BIOS",
    "System Name",
    "System Boot Time",
    "OS Product Name",
    "OS Version",
    "OS Build",
    "OS Kernel Version",
    "CPU Type",
    "CPU Num Cores",
    "Memory Total",
    "Memory Used",
    "Memory Free",
    "GPU Type",
    "User Home Path",
    "User Persistence Store Path",
    "System Persistence Store Path",
    "ZUK Applications Path",
    "ZUK Utilities Path",
    "ZUK Firmware Path",
};

std::mutex& EnvironmentMutex()
{
    static std::mutex* m = new std::mutex;
    return *m;
}

ZUKSystemInfoEnvironment& DefaultEnvironmentStorage()
{
    static ZUKSystemInfoEnvironment* env = new ZUKSystemInfoEnvironment;
    return *env;
}

}  // namespace

void ZUKSystemInfo::SetDefaultEnvironment(const ZUKSystemInfoEnvironment& environment)
{
    std::lock_guard<std::mutex> hold(EnvironmentMutex());
    DefaultEnvironmentStorage() = environment;
}

ZUKSystemInfoEnvironment ZUKSystemInfo::DefaultEnvironment()
{
    std::lock_guard<std::mutex> hold(EnvironmentMutex());
    return DefaultEnvironmentStorage();
}

ZUKSystemInfo::ZUKSystemInfo(ZUKSystemInfoMemoryUnit unit, ZUKSystemInfoSections sections)
    : ZUKSystemInfo(unit, sections, DefaultEnvironment())
{
}

ZUKSystemInfo::ZUKSystemInfo(ZUKSystemInfoMemoryUnit unit, ZUKSystemInfoSections sections,
                             const ZUKSystemInfoEnvironment& environment)
    : mImpl(new ZUKSystemInfoImpl(unit, environment))
{
    Rescan(sections);
}

ZUKSystemInfo::~ZUKSystemInfo()
{
    delete mImpl;
}

ZUKStatus ZUKSystemInfo::Rescan(ZUKSystemInfoSections sections)
{
    for (int t = 0; t < ZUK_SystemInfoTag_Count; ++t)
        mImpl->mLabels[t] = kLabels[t];
    // Nothing thrown by a probe leaves the scan: a host-information query must not end the
    // service (a command that cannot start is reported as a failed scan instead).
    try {
        return mImpl->Rescan(sections);
    } catch (...) {
        return ZUK_STATUS_FAIL;
    }
}

ZUKStatus ZUKSystemInfo::GetValue(ZUKSystemInfoTag tag, std::string& value) const
{
    return FindTag(mImpl->mValues, tag, value);
}

ZUKStatus ZUKSystemInfo::GetLabel(ZUKSystemInfoTag tag, std::string& label) const
{
    return FindTag(mImpl->mLabels, tag, label);
}

ZUKStatus ZUKSystemInfo::GetLabelValuePairs(ZUKSystemInfoList& pairs, bool clearFirst) const
{
    if (clearFirst)
        pairs.clear();
    for (int t = 0; t < ZUK_SystemInfoTag_Count; ++t) {
        std::string label, value;
        if (GetLabel(static_cast<ZUKSystemInfoTag>(t), label) != ZUK_STATUS_SUCCESS)
            continue;
        if (GetValue(static_cast<ZUKSystemInfoTag>(t), value) != ZUK_STATUS_SUCCESS)
            continue;
        if (!label.empty())
            pairs.emplace_back(label, value);
    }
    return pairs.empty() ? ZUK_STATUS_FAIL : ZUK_STATUS_SUCCESS;
}

ZUKStatus ZUKSystemInfo::ToString(std::string& out) const
{
    out = ToString(0, 3);
    return ZUK_STATUS_SUCCESS;
}

std::string ZUKSystemInfo::ToString(size_t maxValueWidth, size_t gutterWidth) const
{
    ZUKSystemInfoList pairs;
    pairs.emplace_back("HOST INFO", "");
    GetLabelValuePairs(pairs, false);
    return ToString(pairs, maxValueWidth, gutterWidth);
}

std::string ZUKSystemInfo::ToString(const ZUKSystemInfoList& pairs, size_t maxValueWidth, size_t gutterWidth)
{
    size_t longest = 0;
    for (const auto& p : pairs)
        longest = p.first.size() > longest ? p.first.size() : longest;
    const size_t width = longest + 1;
    const std::string gutter(gutterWidth, ' ');
    const std::string indent(gutterWidth + width, ' ');
    std::string out;
    bool first = true;
    for (const auto& p : pairs) {
        std::string label = p.first;
        if (!p.second.empty() || first) {
            label += ":";
        } else {
            out += "\n";
        }
        first = false;
        if (label.size() < width)
            label.append(width - label.size(), ' ');
        const bool multiLine = p.second.find_first_of("\r\n") != std::string::npos;
        if (!multiLine && maxValueWidth == 0) {
            out += label + gutter + p.second + "\n";
            continue;
        }
        std::vector<std::string> lines;
        if (multiLine) {
            std::string v = p.second;
            zuk::replace(v, "\r\n", "\n");
            zuk::replace(v, "\r", "\n");
            zuk::split(v, '\n', lines);
        } else {
            lines.push_back(p.second);
        }
        std::vector<std::string> pieces;
        for (const std::string& line : lines) {
            if (maxValueWidth == 0 || line.empty()) {
                pieces.push_back(line);
                continue;
            }
            for (size_t pos = 0; pos < line.size(); pos += maxValueWidth)
                pieces.push_back(line.substr(pos, maxValueWidth));
        }
        for (size_t i = 0; i < pieces.size(); ++i)
            out += (i == 0 ? label + gutter : indent) + pieces[i] + "\n";
    }
    return out;
}

ZUKSystemInfoList& ZUKSystemInfo::append(ZUKSystemInfoList& pairs, const std::string& label, const std::string& value)
{
    pairs.emplace_back(label, value);
    return pairs;
}

std::ostream& operator<<(std::ostream& os, const ZUKSystemInfo& info)
{
    return os << info.ToString(0, 3);
}

std::ostream& operator<<(std::ostream& os, const std::pair<std::string, std::string>& pair)
{
    if (pair.first.empty())
        return os;
    std::string label = pair.first;
    zuk::strip(label, zuk::WHITESPACE);
    if (zuk::ends_with(label, ':'))
        label.pop_back();
    if (label.empty())
        return os;
    zuk::replace(label, " ", "_");
    return os << label << "=" << pair.second;
}

std::ostream& operator<<(std::ostream& os, const ZUKSystemInfoList& pairs)
{
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0)
            os << ", ";
        os << pairs[i];
    }
    return os;
}
