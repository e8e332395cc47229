// A login file of any content: the first byte picks the file (password,
// initial-password, apikey, device-key), the rest is its content. Checking never
// crashes; a file taken as valid is well-formed, and a damaged one is kept
// aside whole and leaves its place free.
#include "relmowebserverloginfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool once = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)once;
    if (size < 1)
        return 0;
    using Kind = RelmoLoginFiles::Kind;
    const Kind kinds[] = {Kind::Password, Kind::InitialPassword, Kind::ApiKey, Kind::DeviceKey};
    const Kind kind = kinds[data[0] % 4];
    const QByteArray content(reinterpret_cast<const char *>(data + 1), int(size - 1));
    QTemporaryDir dir;
    const RelmoLoginFiles files(dir.path());
    {
        QFile file(files.path(kind));
        if (!file.open(QIODevice::WriteOnly))
            return 0;
        file.write(content);
    }
    QByteArray text;
    const RelmoLoginFiles::State state = files.check(kind, &text);
    if (state == RelmoLoginFiles::State::Missing)
        __builtin_trap();
    if (state == RelmoLoginFiles::State::Valid) {
        if (!RelmoLoginFiles::wellFormed(kind, text) || !content.contains(text))
            __builtin_trap();
        return 0;
    }
    QString error;
    if (!files.keepAside(kind, QStringLiteral("is damaged"), &error))
        __builtin_trap();
    if (files.check(kind) != RelmoLoginFiles::State::Missing)
        __builtin_trap();
    const QStringList kept = QDir(dir.path()).entryList({RelmoLoginFiles::fileName(kind) + ".damaged-*"});
    if (kept.size() != 1)
        __builtin_trap();
    QFile aside(dir.filePath(kept.first()));
    if (!aside.open(QIODevice::ReadOnly) || aside.readAll() != content)
        __builtin_trap();
    return 0;
}
