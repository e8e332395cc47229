// A configuration file of any content: loading keeps a bad file aside and
// never crashes; whatever loads can be read back and saved.
#include "configjson.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

static void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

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
    zuk::ConfigJson store("ndirelmo", "json", dir.path(), false, 2);
    store.addKeyToExcludeFromSaveList("status");
    for (const QString& key : store.valueAsObject("").keys())
        store.hasKey(key + "/x");
    store.valueAsObject("video/devices");
    store.valueAsArray("settings");
    store.valueAsInt("system/config/port");
    store.hasKey("a/b/c");
    store.insert("fuzz/x", 1);
    store.asJson(true, QJsonDocument::Compact);
    store.save();
    return 0;
}
