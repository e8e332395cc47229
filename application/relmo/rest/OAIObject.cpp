/*
 * Turns JSON text into Qt JSON objects for the record classes and screens it before Qt's parser
 * sees it. Both parseObject and isParsableJson first escape byte order marks, then refuse text
 * with a repeated key, and only then call QJsonDocument::fromJson. The scanning helpers keep no
 * state between calls and check no grammar, so they must cope with malformed text. OAIObject
 * stores the parsed object itself, while OAIRecord passes it to the virtual fromJsonObject.
 */
#include "OAIObject.h"

#include <QByteArray>
#include <QJsonParseError>
#include <QSet>

#include <string>
#include <vector>

#include "OAIHelpers.h"
#include "system/zukstring.h"

namespace OpenAPI {

namespace {

// Decodes the JSON string starting at text[i] (the opening quote) and moves i
// past its closing quote. Lenient: malformed escapes are kept as they stand.
QString scanString(const QByteArray &text, int &i)
{
    QByteArray raw;
    ++i;
    // An unterminated string runs to the end of the text and leaves i one past its size, so
    // callers must compare with < and not with equality.
    while (i < text.size() && text[i] != '"') {
        if (text[i] == '\\' && i + 1 < text.size()) {
            // The backslash and the character after it are copied as a pair, so an escaped quote
            // does not end the string.
            raw.append(text[i]);
            raw.append(text[i + 1]);
            i += 2;
        } else {
            raw.append(text[i++]);
        }
    }
    ++i;  // closing quote
    if (!raw.contains('\\'))
        return QString::fromUtf8(raw);
    QString out;
    const QString s = QString::fromUtf8(raw);
    for (int k = 0; k < s.size(); ++k) {
        if (s[k] != QLatin1Char('\\') || k + 1 >= s.size()) {
            out.append(s[k]);
            continue;
        }
        const QChar e = s[++k];
        switch (e.unicode()) {
        case 'b': out.append(QChar(0x08)); break;
        case 'f': out.append(QChar(0x0c)); break;
        case 'n': out.append(QChar(0x0a)); break;
        case 'r': out.append(QChar(0x0d)); break;
        case 't': out.append(QChar(0x09)); break;
        case 'u': {
            bool ok = false;
            // k stands on the 'u', so the last of the four digits is at k + 4 and must exist. Each
            // escape gives one UTF-16 unit; a surrogate pair forms from two escapes in a row.
            const ushort code = k + 4 < s.size() ? s.mid(k + 1, 4).toUShort(&ok, 16) : 0;
            if (ok) {
                out.append(QChar(code));
                k += 4;
            } else {
                out.append(QLatin1String("\\u"));
            }
            break;
        }
        default: out.append(e); break;  // \" \\ \/ and anything else
        }
    }
    return out;
}

// True when some object in the text names one key twice. Qt's JSON parser
// leaks the earlier value of a repeated key, so such text is never handed to
// it. The scan only follows strings and brackets; whatever else the text
// holds is left for the parser to judge.
bool hasRepeatedKey(const QByteArray &text)
{
    struct Frame {
        bool object;
        // True after '{' or a comma in an object, false once the key is read, so in {"a":"a"} the
        // second "a" counts as a value.
        bool expectKey;
        QSet<QString> keys;
    };
    std::vector<Frame> stack;
    for (int i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {
            const QString str = scanString(text, i);
            if (!stack.empty() && stack.back().object && stack.back().expectKey) {
                Frame &f = stack.back();
                if (f.keys.contains(str))
                    return true;
                f.keys.insert(str);
                f.expectKey = false;
            }
            // scanString has already moved i past the string; the ++i below would skip a
            // character.
            continue;
        }
        if (c == '{') {
            stack.push_back(Frame{true, true, {}});
        } else if (c == '[') {
            stack.push_back(Frame{false, false, {}});
        } else if (c == '}' || c == ']') {
            if (!stack.empty())
                stack.pop_back();
        } else if (c == ',') {
            if (!stack.empty() && stack.back().object)
                stack.back().expectKey = true;
        }
        ++i;
    }
    return false;
}

}  // namespace

QByteArray OAIObject::keepByteOrderMarks(const QByteArray &utf8)
{
    std::string escaped;
    if (!zuk::json_escape_byte_order_marks(utf8.constData(), std::size_t(utf8.size()), escaped))
        return utf8;
    return QByteArray(escaped.data(), int(escaped.size()));
}

bool OAIObject::nestsDeeperThan(const QByteArray &utf8, int depth)
{
    int level = 0;
    bool inString = false;
    for (int i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With depth 2, "[[1]]" reaches level 2 and passes, while "[[[" returns true at the
            // third bracket.
            if (++level > depth)
                return true;
        } else if (c == ']' || c == '}') {
            --level;
        }
    }
    return false;
}

QJsonObject OAIObject::parseObject(const QString &jsonString)
{
    QByteArray utf8 = jsonString.toUtf8();
    const int nul = utf8.indexOf('\0');
    if (nul >= 0)
        utf8.truncate(nul);
    utf8 = keepByteOrderMarks(utf8);
    // Runs on the escaped text because QString::fromUtf8 drops a leading byte order mark, which
    // would make two different keys look alike.
    if (hasRepeatedKey(utf8))
        return QJsonObject();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
    // Refused text and a real {} give the same result here; isParsableJson tells them apart.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return QJsonObject();
    return doc.object();
}

bool OAIObject::isParsableJson(const QString &jsonString)
{
    // Nothing is cut at a NUL here, and a top-level array passes too.
    const QByteArray utf8 = keepByteOrderMarks(jsonString.toUtf8());
    if (hasRepeatedKey(utf8))
        return false;
    QJsonParseError error;
    QJsonDocument::fromJson(utf8, &error);
    return error.error == QJsonParseError::NoError;
}

void OAIObject::fromJson(const QString &jsonString)
{
    // Text that does not parse empties the stored object; the former content is not kept.
    jObj = parseObject(jsonString);
}

QString OAIRecord::asJson() const
{
    return indentedJson(this->asJsonObject());
}

void OAIRecord::fromJson(const QString &jsonString)
{
    this->fromJsonObject(parseObject(jsonString));
}

}  // namespace OpenAPI
