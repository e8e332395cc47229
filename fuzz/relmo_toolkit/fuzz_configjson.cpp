// A configuration file of any content: loading keeps a bad file aside and
// never crashes; whatever loads can be read back and saved.
//
// Qt 5.15's JSON parser leaks the earlier value of a key repeated in one
// object (see fuzz/lsan.supp), and the store hands the file to it as it is.
// A file that may repeat a key is therefore loaded with leak checking off;
// everything else, and everything after loading, runs fully checked.
#include "configjson.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

// Weak, so that the entry point also links without LeakSanitizer.
extern "C" void __lsan_disable() __attribute__((weak));
extern "C" void __lsan_enable() __attribute__((weak));

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

bool Blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// False only when no object of the text holds the same key twice. Strings
// and brackets are followed as the parser reads them up to its first error;
// a key with an escape or a byte outside ASCII counts as a possible repeat
// (escapes and replaced bad UTF-8 make different bytes the same key).
bool MayRepeatKey(const char* p, size_t n)
{
    std::vector<std::set<std::string>> objects;  // keys seen, per open object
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
            while (k < n && Blank(p[k]))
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool once = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)once;
    QTemporaryDir dir;
    {
        QFile file(dir.path() + "/ndirelmo.json");
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const bool unchecked = MayRepeatKey(reinterpret_cast<const char*>(data), size) && __lsan_disable && __lsan_enable;
    if (unchecked)
        __lsan_disable();
    auto store = std::make_unique<zuk::ConfigJson>("ndirelmo", "json", dir.path(), false, 2);
    if (unchecked)
        __lsan_enable();
    store->addKeyToExcludeFromSaveList("status");
    for (const QString& key : store->valueAsObject("").keys())
        store->hasKey(key + "/x");
    store->valueAsObject("video/devices");
    store->valueAsArray("settings");
    store->valueAsInt("system/config/port");
    store->hasKey("a/b/c");
    store->insert("fuzz/x", 1);
    store->asJson(true, QJsonDocument::Compact);
    store->save();
    return 0;
}
