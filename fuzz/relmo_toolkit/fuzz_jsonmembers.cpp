// The top-level member scanner on any bytes (whole, and with bytes after
// the object let through): it never reads outside the text, its ranges are
// in order and inside the text, and where Qt's parser reads the same text
// as an object with distinct keys, each range holds the very key and value
// Qt read.
#include "jsonmembers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <string>

#include "json_keys.h"
#include "system/zukstring.h"

namespace {

// Parsed as the configuration store parses a file: a raw U+FEFF in a string
// (a key's too) kept, which Qt's parser alone drops at a string's start.
QJsonDocument parsed(const QByteArray& text, QJsonParseError* error = nullptr)
{
    std::string escaped;
    if (!zuk::json_escape_byte_order_marks(text.constData(), std::size_t(text.size()), escaped))
        return QJsonDocument::fromJson(text, error);
    return QJsonDocument::fromJson(QByteArray(escaped.data(), int(escaped.size())), error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), int(size));
    // Bytes after the object let through: the object ends inside the text
    // at a closing brace, and every range lies before it.
    QVector<zuk::JsonMemberSpan> lenient;
    int end = -1;
    const bool lenientOk = zuk::scanJsonTopLevelMembers(text, &lenient, &end);
    if (!lenientOk && !lenient.isEmpty())
        __builtin_trap();
    if (lenientOk && (end <= 0 || end > text.size() || text.at(end - 1) != '}'))
        __builtin_trap();
    for (const zuk::JsonMemberSpan& span : lenient)
        if (span.valueEnd > end)
            __builtin_trap();
    QVector<zuk::JsonMemberSpan> spans;
    if (!zuk::scanJsonTopLevelMembers(text, &spans)) {
        if (!spans.isEmpty())
            __builtin_trap();
        return 0;
    }
    // A whole object is one with nothing after it.
    if (!lenientOk || lenient.size() != spans.size())
        __builtin_trap();
    int at = 0;
    for (const zuk::JsonMemberSpan& span : spans) {
        if (span.keyBegin < at || span.keyEnd <= span.keyBegin + 1 || span.valueBegin < span.keyEnd
            || span.valueEnd <= span.valueBegin || span.valueEnd > text.size())
            __builtin_trap();
        if (text.at(span.keyBegin) != '"' || text.at(span.keyEnd - 1) != '"')
            __builtin_trap();
        at = span.valueEnd;
    }
    const bool mayRepeat = zukfuzz::MayRepeatJsonKey(text.constData(), size);
    const zukfuzz::LeakCheckOff off(mayRepeat);
    QJsonParseError error {};
    const QJsonDocument document = parsed(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return 0;
    const QJsonObject top = document.object();
    QSet<QString> keys;
    for (const zuk::JsonMemberSpan& span : spans) {
        const QByteArray keyText = text.mid(span.keyBegin, span.keyEnd - span.keyBegin);
        const QJsonDocument key = parsed("[" + keyText + "]");
        if (!key.isArray() || !key.array().at(0).isString())
            __builtin_trap();
        keys.insert(key.array().at(0).toString());
    }
    if (keys.size() != spans.size())
        return 0; // a repeated key: the store does not use the ranges then
    if (keys.size() != top.size())
        __builtin_trap();
    // A key read otherwise inside the document than alone: the store does
    // not use the ranges then either.
    for (const QString& key : keys)
        if (!top.contains(key))
            return 0;
    for (const zuk::JsonMemberSpan& span : spans) {
        const QByteArray keyText = text.mid(span.keyBegin, span.keyEnd - span.keyBegin);
        const QString key = parsed("[" + keyText + "]").array().at(0).toString();
        const QByteArray valueText = text.mid(span.valueBegin, span.valueEnd - span.valueBegin);
        const QJsonDocument value = parsed("[" + valueText + "]");
        if (!value.isArray() || value.array().size() != 1 || value.array().at(0) != top.value(key))
            __builtin_trap();
    }
    return 0;
}
