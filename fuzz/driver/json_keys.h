// Shared by the fuzz entry points that hand outside text to Qt's JSON parser.
//
// Qt 5.15's QJsonDocument::fromJson leaks the earlier value of a key repeated
// in one object (see fuzz/lsan.supp). Seeing Qt's frames in an allocation
// stack takes the slow full unwinder, so instead an entry point whose library
// parses the text as it is runs the parse with leak checking off when the
// text may repeat a key; every other input stays fully checked.
#pragma once

#include <cstddef>
#include <set>
#include <string>
#include <vector>

// Weak, so that the entry points also link without LeakSanitizer.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

namespace zukfuzz {

inline bool JsonBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// False only when no object of the text holds the same key twice. Strings
// and brackets are followed as the parser reads them up to its first error;
// a key with an escape or a byte outside ASCII counts as a possible repeat
// (escapes and replaced bad UTF-8 make different bytes the same key).
inline bool MayRepeatJsonKey(const char* p, size_t n)
{
    std::vector<std::set<std::string>> objects;  // keys seen, per open bracket
    std::vector<bool> isObject;
    for (size_t i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '"') {
            size_t j = i + 1;
            bool plain = true;
            for (; j < n && p[j] != '"'; ++j) {
                if (p[j] == '\\') {
                    plain = false;
                    ++j;
                } else if (static_cast<unsigned char>(p[j]) >= 0x80 || p[j] == '\0') {
                    plain = false;
                }
            }
            size_t k = j + 1;
            while (k < n && JsonBlank(p[k]))
                ++k;
            if (k < n && p[k] == ':' && !isObject.empty() && isObject.back()) {
                if (!plain)
                    return true;
                if (!objects.back().insert(std::string(p + i + 1, j - i - 1)).second)
                    return true;
            }
            i = j;
        } else if (c == '{' || c == '[') {
            isObject.push_back(c == '{');
            objects.emplace_back();
        } else if ((c == '}' || c == ']') && !isObject.empty()) {
            isObject.pop_back();
            objects.pop_back();
        }
    }
    return false;
}

// Leak checking off for its lifetime when `off` (and LeakSanitizer is there).
class LeakCheckOff {
public:
    explicit LeakCheckOff(bool off) : mOff(off && __lsan_disable && __lsan_enable)
    {
        if (mOff)
            __lsan_disable();
    }
    ~LeakCheckOff()
    {
        if (mOff)
            __lsan_enable();
    }
    LeakCheckOff(const LeakCheckOff&) = delete;
    LeakCheckOff& operator=(const LeakCheckOff&) = delete;

private:
    bool mOff;
};

}  // namespace zukfuzz
