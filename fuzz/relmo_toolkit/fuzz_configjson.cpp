// A configuration file of any content: loading keeps a bad file aside and
// never crashes; whatever loads can be read back and saved. Values the
// store does not keep as loaded are listed, and the original is copied aside
// before the first save; another version's members are written back as
// the file held them, byte for byte.
//
// The store hands the file to Qt's JSON parser as it is: a file that may
// repeat a key is loaded with leak checking off (fuzz/driver/json_keys.h);
// everything else, and everything after loading, runs fully checked.
#include "configjson.h"
#include "jsonmembers.h"
#include "system/zukstring.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "json_keys.h"

namespace {
void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Parsed as the store parses a file: a raw U+FEFF in a string (a key's too) kept.
QJsonDocument parsed(const QByteArray& text)
{
    std::string escaped;
    if (!zuk::json_escape_byte_order_marks(text.constData(), std::size_t(text.size()), escaped))
        return QJsonDocument::fromJson(text);
    return QJsonDocument::fromJson(QByteArray(escaped.data(), int(escaped.size())));
}

// The top-level members' value texts by key, but `skip`'s.
QMap<QString, QByteArray> valueTexts(const QByteArray& text, const QString& skip)
{
    QMap<QString, QByteArray> texts;
    QVector<zuk::JsonMemberSpan> spans;
    if (!zuk::scanJsonTopLevelMembers(text, &spans))
        __builtin_trap();
    for (const zuk::JsonMemberSpan& span : spans) {
        const QByteArray keyText = text.mid(span.keyBegin, span.keyEnd - span.keyBegin);
        const QString key = parsed("[" + keyText + "]").array().at(0).toString();
        if (key != skip)
            texts.insert(key, text.mid(span.valueBegin, span.valueEnd - span.valueBegin));
    }
    return texts;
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
    std::unique_ptr<zuk::ConfigJson> store;
    {
        const zukfuzz::LeakCheckOff off(zukfuzz::MayRepeatJsonKey(reinterpret_cast<const char*>(data), size));
        store = std::make_unique<zuk::ConfigJson>("ndirelmo", "json", dir.path(), false, 2);
    }
    store->addKeyToExcludeFromSaveList("status");
    for (const QString& key : store->valueAsObject("").keys())
        store->hasKey(key + "/x");
    store->valueAsObject("video/devices");
    store->valueAsArray("settings");
    store->valueAsInt("system/config/port");
    store->hasKey("a/b/c");
    store->insert("fuzz/x", 1);
    store->insert("settings/systemLocation", "fuzz");
    const QStringList foreign = store->foreignMembers();
    store->noteUnreadFields(zuk::ConfigJson::changedPaths(store->loadedRecord(), store->record()));
    store->asJson(true, QJsonDocument::Compact);
    store->save();
    if (!store->unreadFields().isEmpty() && store->keptAsidePath().isEmpty()) {
        // The copy holds the original bytes, and the saved file every
        // member of another version.
        QFile copy(store->unreadCopyPath());
        if (!copy.open(QIODevice::ReadOnly) || copy.readAll() != QByteArray(reinterpret_cast<const char*>(data), int(size)))
            __builtin_trap();
    }
    if (!foreign.isEmpty()) {
        QFile saved(dir.path() + "/ndirelmo.json");
        if (!saved.open(QIODevice::ReadOnly))
            __builtin_trap();
        const QByteArray bytes = saved.readAll();
        QJsonObject root;
        {
            // Foreign members go back as written: a key they repeat, too.
            const zukfuzz::LeakCheckOff off(zukfuzz::MayRepeatJsonKey(bytes.constData(), size_t(bytes.size())));
            root = parsed(bytes).object();
        }
        for (const QString& key : foreign)
            if (!root.contains(key))
                __builtin_trap();
        // Kept as written: each foreign member's text is the original's; and
        // where some are not, every one not counted as unread still is.
        const QByteArray original(reinterpret_cast<const char*>(data), int(size));
        if (store->foreignMembersKeptAsWritten()) {
            if (valueTexts(bytes, "v2") != valueTexts(original, "v2"))
                __builtin_trap();
        } else if (zuk::scanJsonTopLevelMembers(original, nullptr)) {
            const QMap<QString, QByteArray> written = valueTexts(bytes, "v2");
            const QMap<QString, QByteArray> was = valueTexts(original, "v2");
            for (const QString& key : foreign)
                if (!store->unreadFields().contains(key) && written.value(key) != was.value(key))
                    __builtin_trap();
        }
    }
    return 0;
}
