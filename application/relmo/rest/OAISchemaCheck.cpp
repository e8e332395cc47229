#include "OAISchemaCheck.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

#include "OAIApiDescription.h"

namespace OpenAPI {

namespace {

const QJsonObject &schemas()
{
    static const QJsonObject all = [] {
        initApiDescriptionResource();
        QFile file(QStringLiteral(":/relmo_rest/openapi-schemas.json"));
        if (!file.open(QIODevice::ReadOnly))
            return QJsonObject();
        return QJsonDocument::fromJson(file.readAll()).object();
    }();
    return all;
}

QJsonObject resolve(QJsonObject schema)
{
    for (int depth = 0; depth < 8; ++depth) {
        if (schema.contains(QStringLiteral("$ref"))) {
            const QString ref = schema.value(QStringLiteral("$ref")).toString();
            schema = schemas().value(ref.section(QLatin1Char('/'), -1)).toObject();
        } else if (schema.contains(QStringLiteral("allOf"))) {
            schema = schema.value(QStringLiteral("allOf")).toArray().first().toObject();
        } else {
            break;
        }
    }
    return schema;
}

// A number within the schema's minimum and maximum, and one of its enum
// values where it lists them.
bool inRange(const QJsonObject &schema, double value)
{
    const QJsonValue minimum = schema.value(QStringLiteral("minimum"));
    const QJsonValue maximum = schema.value(QStringLiteral("maximum"));
    if (minimum.isDouble() && value < minimum.toDouble())
        return false;
    if (maximum.isDouble() && value > maximum.toDouble())
        return false;
    const QJsonValue choices = schema.value(QStringLiteral("enum"));
    if (choices.isArray()) {
        for (const QJsonValue &choice : choices.toArray())
            if (choice.isDouble() && choice.toDouble() == value)
                return true;
        return false;
    }
    return true;
}

// The length of a text in characters (code points), as JSON Schema counts
// maxLength: a character beyond U+FFFF is one, not its two UTF-16 units.
// -1 for a text holding a lone surrogate, which is no character at all.
int characterCount(const QString &text)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i, ++count) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return -1;
    }
    return count;
}

int textLimit(const QJsonObject &schema)
{
    const QJsonValue maxLength = schema.value(QStringLiteral("maxLength"));
    return maxLength.isDouble() ? maxLength.toInt() : kMaxTextLength;
}

bool hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u <= 0x9f))
            return true;
    }
    return false;
}

// The description's patterns are ECMA-262 expressions; QRegularExpression
// speaks PCRE. The two differ, for the forms the description uses, in the
// escape of a UTF-16 unit (\uD800 is \x{D800} here) and in "$", which
// PCRE also matches before a final line feed (\z here). Lone surrogates are
// refused before any pattern is tried, and a text here is whole code points:
// the parts of a pattern that only keep lone surrogates out (a surrogate
// range in a class, the alternative of a high and a low surrogate that a
// matcher without Unicode mode needs for a pair) are left out, as PCRE
// takes no surrogate in a pattern.
QString pcreOf(QString pattern)
{
    pattern.remove(QStringLiteral("|[\\uD800-\\uDBFF][\\uDC00-\\uDFFF]"));
    pattern.remove(QStringLiteral("\\uD800-\\uDFFF"));
    QString out;
    bool inClass = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\\') && i + 1 < pattern.size()) {
            if (pattern.at(i + 1) == QLatin1Char('u') && i + 5 < pattern.size()) {
                out += QStringLiteral("\\x{") + pattern.mid(i + 2, 4) + QLatin1Char('}');
                i += 5;
            } else {
                out += c;
                out += pattern.at(++i);
            }
            continue;
        }
        if (c == QLatin1Char('['))
            inClass = true;
        else if (c == QLatin1Char(']'))
            inClass = false;
        out += !inClass && c == QLatin1Char('$') ? QStringLiteral("\\z") : QString(c);
    }
    return out;
}

// Whether the text has the form of the schema's pattern (true without one).
// Each pattern is compiled once.
bool matchesPattern(const QJsonObject &schema, const QString &text)
{
    const QJsonValue pattern = schema.value(QStringLiteral("pattern"));
    if (!pattern.isString())
        return true;
    static QMutex lock;
    static QHash<QString, QRegularExpression> compiled;
    QRegularExpression expression;
    {
        QMutexLocker locker(&lock);
        auto it = compiled.find(pattern.toString());
        if (it == compiled.end()) {
            QRegularExpression fresh(pcreOf(pattern.toString()));
            fresh.optimize();
            it = compiled.insert(pattern.toString(), fresh);
        }
        expression = it.value();
    }
    // A pattern that does not compile takes nothing: the description is at fault, not the text.
    return expression.isValid() && expression.match(text).hasMatch();
}

// Why a text does not fit, empty when it does: a lone surrogate, more
// characters than the schema's maxLength (kMaxTextLength where it gives
// none), a control character, or a form other than the schema's pattern.
QString textRefusal(const QJsonObject &schema, const QString &text)
{
    // A member whose rules have words of their own ("x-refusal": the NTP
    // servers' "NTP server is not a host name or address") is refused in them.
    const QJsonValue words = schema.value(QStringLiteral("x-refusal"));
    if (words.isString()) {
        QJsonObject plain = schema;
        plain.remove(QStringLiteral("x-refusal"));
        return textRefusal(plain, text).isEmpty() ? QString() : words.toString();
    }
    const int count = characterCount(text);
    if (count < 0)
        return QStringLiteral("holds a lone surrogate");
    const int limit = textLimit(schema);
    if (count > limit || hasControlCharacter(text))
        return QStringLiteral("longer than %1 characters or holds a control character").arg(limit);
    if (!matchesPattern(schema, text))
        return QStringLiteral("not of the form its pattern gives");
    return QString();
}

QString choicesText(const QJsonArray &choices)
{
    QStringList texts;
    for (const QJsonValue &choice : choices)
        texts.append(choice.isDouble() ? QString::number(choice.toDouble()) : choice.toString());
    if (texts.size() <= 1)
        return texts.join(QString());
    const QString last = texts.takeLast();
    return texts.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

// Why a number does not fit: the values or the range it must keep to.
QString rangeRefusal(const QJsonObject &schema)
{
    const QJsonValue choices = schema.value(QStringLiteral("enum"));
    if (choices.isArray())
        return QStringLiteral("must be ") + choicesText(choices.toArray());
    const QJsonValue minimum = schema.value(QStringLiteral("minimum"));
    const QJsonValue maximum = schema.value(QStringLiteral("maximum"));
    if (minimum.isDouble() && maximum.isDouble())
        return QStringLiteral("must lie between %1 and %2").arg(minimum.toDouble()).arg(maximum.toDouble());
    if (minimum.isDouble())
        return QStringLiteral("must be at least %1").arg(minimum.toDouble());
    return QStringLiteral("must be at most %1").arg(maximum.toDouble());
}

bool fits(const QJsonObject &rawSchema, const QJsonValue &value, const QString &path, QString *where, QString *why)
{
    if (value.isUndefined())
        return true;
    // No schema is nullable: a member sent as null is refused, not taken as
    // absent, so that a body is never applied without one of its members.
    if (value.isNull()) {
        if (where && where->isEmpty())
            *where = path.isEmpty() ? QStringLiteral("(body)") : path;
        if (why && why->isEmpty())
            *why = QStringLiteral("null where a value belongs");
        return false;
    }
    const QJsonObject schema = resolve(rawSchema);
    const QString type = schema.value(QStringLiteral("type")).toString();
    bool ok = true;
    QString reason;
    if (type == QLatin1String("object")) {
        ok = value.isObject();
        reason = QStringLiteral("not an object");
        if (ok) {
            const QJsonObject props = schema.value(QStringLiteral("properties")).toObject();
            const QJsonObject object = value.toObject();
            for (auto it = object.begin(); it != object.end(); ++it) {
                if (props.contains(it.key())
                    && !fits(props.value(it.key()).toObject(), it.value(), path + QLatin1Char('.') + it.key(), where, why))
                    return false;
            }
        }
    } else if (type == QLatin1String("array")) {
        ok = value.isArray();
        reason = QStringLiteral("not an array");
        // Kept: an array longer than the description allows is refused like any value out of its bounds.
        const QJsonValue maxItems = schema.value(QStringLiteral("maxItems"));
        if (ok && maxItems.isDouble() && value.toArray().size() > maxItems.toInt()) {
            ok = false;
            reason = QStringLiteral("more than %1 items").arg(maxItems.toInt());
        }
        if (ok) {
            const QJsonObject items = schema.value(QStringLiteral("items")).toObject();
            const QJsonArray array = value.toArray();
            for (int i = 0; i < array.size(); ++i) {
                // An array element may not be null either: fits() refuses it.
                if (!fits(items, array.at(i), path + QStringLiteral("[%1]").arg(i), where, why))
                    return false;
            }
        }
    } else if (type == QLatin1String("string")) {
        ok = value.isString();
        reason = QStringLiteral("not a string");
        if (ok) {
            reason = textRefusal(schema, value.toString());
            ok = reason.isEmpty();
        }
    } else if (type == QLatin1String("boolean")) {
        ok = value.isBool();
        reason = QStringLiteral("not true or false");
    } else if (type == QLatin1String("number") || type == QLatin1String("integer")) {
        const bool whole = type == QLatin1String("integer");
        ok = value.isDouble() && std::isfinite(value.toDouble()) &&
             (!whole || value.toDouble() == std::floor(value.toDouble()));
        reason = whole ? QStringLiteral("not a whole number") : QStringLiteral("not a number");
        if (ok && !inRange(schema, value.toDouble())) {
            ok = false;
            reason = rangeRefusal(schema);
        }
    }
    if (!ok && where && where->isEmpty())
        *where = path.isEmpty() ? QStringLiteral("(body)") : path;
    if (!ok && why && why->isEmpty())
        *why = reason;
    return ok;
}

// The part of `value` that jsonFittedToSchema keeps; `keep` false when the
// value goes as a whole. Texts are judged by fits() itself, so that a stored
// text is taken by the same rule as a sent one.
QJsonValue fitted(const QJsonObject &rawSchema, const QJsonValue &value, const QString &path, bool cutLists,
                  QStringList *removed, bool &keep)
{
    keep = true;
    const auto note = [&](const QString &reason) {
        if (removed)
            removed->append((path.startsWith(QLatin1Char('.')) ? path.mid(1) : path) + QStringLiteral(": ") + reason);
    };
    if (value.isNull()) {
        keep = false;
        note(QStringLiteral("null where a value belongs"));
        return QJsonValue();
    }
    const QJsonObject schema = resolve(rawSchema);
    const QString type = schema.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("object") && value.isObject()) {
        const QJsonObject props = schema.value(QStringLiteral("properties")).toObject();
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end();) {
            bool keepMember = true;
            if (props.contains(it.key())) {
                const QJsonValue member = fitted(props.value(it.key()).toObject(), it.value(),
                                                 path + QLatin1Char('.') + it.key(), cutLists, removed, keepMember);
                if (keepMember)
                    it.value() = member;
            }
            it = keepMember ? it + 1 : object.erase(it);
        }
        return object;
    }
    if (type == QLatin1String("array") && value.isArray()) {
        const QJsonObject items = schema.value(QStringLiteral("items")).toObject();
        const bool records = resolve(items).value(QStringLiteral("type")).toString() == QLatin1String("object");
        const QJsonArray array = value.toArray();
        QJsonArray kept;
        for (int i = 0; i < array.size(); ++i) {
            const QString at = path + QStringLiteral("[%1]").arg(i);
            if (records && !array.at(i).isObject()) {
                if (removed)
                    removed->append((at.startsWith(QLatin1Char('.')) ? at.mid(1) : at)
                                    + QStringLiteral(": not an object, replaced by an empty one"));
                kept.append(QJsonObject());
                continue;
            }
            bool keepItem = true;
            const QJsonValue item = fitted(items, array.at(i), at, cutLists, removed, keepItem);
            if (keepItem)
                kept.append(item);
        }
        const QJsonValue maxItems = schema.value(QStringLiteral("maxItems"));
        if (cutLists && maxItems.isDouble() && kept.size() > maxItems.toInt()) {
            note(QStringLiteral("%1 items, cut to %2").arg(kept.size()).arg(maxItems.toInt()));
            while (kept.size() > maxItems.toInt())
                kept.removeLast();
        }
        return kept;
    }
    QString where;
    QString why;
    if (type == QLatin1String("string") && value.isString() && !fits(rawSchema, value, QString(), &where, &why)) {
        keep = false;
        note(why);
        return QJsonValue();
    }
    return value;
}

}  // namespace

QString jsonSchemaChoices(const QString &schemaName, const QString &where)
{
    QJsonObject schema = schemas().value(schemaName).toObject();
    if (schema.isEmpty() || where.isEmpty() || where == QLatin1String("(body)"))
        return QString();
    // The path as fits() writes it: ".member", "[index]" steps.
    QString rest = where;
    while (!rest.isEmpty()) {
        schema = resolve(schema);
        if (rest.startsWith(QLatin1Char('['))) {
            const int end = rest.indexOf(QLatin1Char(']'));
            if (end < 0)
                return QString();
            schema = schema.value(QStringLiteral("items")).toObject();
            rest = rest.mid(end + 1);
        } else if (rest.startsWith(QLatin1Char('.'))) {
            int end = 1;
            while (end < rest.size() && rest.at(end) != QLatin1Char('.') && rest.at(end) != QLatin1Char('['))
                ++end;
            schema = schema.value(QStringLiteral("properties")).toObject().value(rest.mid(1, end - 1)).toObject();
            rest = rest.mid(end);
        } else {
            return QString();
        }
        if (schema.isEmpty())
            return QString();
    }
    schema = resolve(schema);
    const QJsonArray choices = schema.value(QStringLiteral("enum")).toArray();
    QStringList texts;
    for (const QJsonValue &choice : choices) {
        if (!choice.isDouble())
            return QString();
        texts.append(QString::number(choice.toDouble()));
    }
    if (texts.isEmpty())
        return QString();
    if (texts.size() == 1)
        return texts.first();
    const QString last = texts.takeLast();
    return texts.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

bool jsonFitsSchema(const QString &schemaName, const QJsonValue &value, QString *where)
{
    const QJsonObject schema = schemas().value(schemaName).toObject();
    if (schema.isEmpty())
        return false;
    if (value.isNull() || value.isUndefined()) {
        if (where)
            *where = QStringLiteral("(body)");
        return false;
    }
    return fits(schema, value, QString(), where, nullptr);
}

QString jsonSchemaRefusal(const QString &schemaName, const QJsonValue &value)
{
    const QJsonObject schema = schemas().value(schemaName).toObject();
    if (schema.isEmpty())
        return QStringLiteral("(body): no schema %1").arg(schemaName);
    if (value.isNull() || value.isUndefined())
        return QStringLiteral("(body): not an object");
    QString where;
    QString why;
    if (fits(schema, value, QString(), &where, &why))
        return QString();
    return (where.startsWith(QLatin1Char('.')) ? where.mid(1) : where) + QStringLiteral(": ") + why;
}

QJsonValue jsonFittedToSchema(const QString &schemaName, const QJsonValue &value, bool cutLists, QStringList *removed)
{
    const QJsonObject schema = schemas().value(schemaName).toObject();
    if (schema.isEmpty())
        return value;
    bool keep = true;
    const QJsonValue result = fitted(schema, value, QString(), cutLists, removed, keep);
    return keep ? result : QJsonValue();
}

}  // namespace OpenAPI
