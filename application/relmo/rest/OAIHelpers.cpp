/*
 * Converts the values of the REST classes between C++ types, plain text and JSON, with an overload
 * for each type. Values go out through toStringValue() and toJsonValue(), and come in through
 * fromStringValue() and fromJsonValue(), whose bool result tells whether the input was taken.
 * After a JSON read, refusalOf() gets the value, the input and that result, and gives a short
 * reason, or the empty text if there is nothing to report. Objects, enumerations and files are
 * passed on to their own methods. The functions share no state, but whether a refused input leaves
 * the old value in place differs from type to type.
 */
#include "OAIHelpers.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QTime>
#include <QVariant>

#include <cfloat>
#include <cmath>
#include <limits>

namespace OpenAPI {

namespace {

// Six significant digits, with an exponent when that is shorter: 2.5 gives "2.5" and 1234567 gives
// "1.23457e+06". toJsonValue() does not go through here and keeps the full number.
QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}

// Optional sign followed by decimal digits, nothing else.
bool isDecimalInteger(const QString &text)
{
    int i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    // Catches both the empty text and a lone sign, since neither has a digit left to check.
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i) {
        // Compares with 0 to 9 directly because QChar::isDigit() would also accept the digits of
        // other scripts.
        if (text[i] < QLatin1Char('0') || text[i] > QLatin1Char('9'))
            return false;
    }
    return true;
}

}  // namespace

// ---- value -> text -------------------------------------------------------

QString toStringValue(const QString &value) { return value; }
QString toStringValue(const char *value) { return QString::fromUtf8(value); }
// A local time is written as UTC: without its offset the text would be no
// RFC 3339 date-time, and a strict client could read none of the record.
QString toStringValue(const QDateTime &value)
{
    if (!value.isValid())
        return QString();
    // A time in UTC or with a fixed offset keeps its own form. Qt::ISODate writes whole seconds,
    // so milliseconds do not appear.
    return (value.timeSpec() == Qt::LocalTime ? value.toUTC() : value).toString(Qt::ISODate);
}
QString toStringValue(const QByteArray &value)
{
    // The text ends at the first NUL byte: the five bytes a, b, NUL, c, d give "ab". toJsonValue()
    // encodes the whole array instead.
    const int nul = value.indexOf('\0');
    return QString::fromUtf8(nul >= 0 ? value.left(nul) : value);
}
QString toStringValue(const QDate &value) { return value.toString(Qt::ISODate); }
QString toStringValue(const qint32 &value) { return QString::number(value); }
QString toStringValue(const qint64 &value) { return QString::number(value); }
QString toStringValue(const bool &value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
QString toStringValue(const float &value) { return numberText(static_cast<double>(value)); }
QString toStringValue(const double &value) { return numberText(value); }
QString toStringValue(const OAIObject &value) { return value.asJson(); }
QString toStringValue(const OAIEnum &value) { return value.asJson(); }
QString toStringValue(const OAIHttpFileElement &value) { return value.asJson(); }

// ---- value -> JSON -------------------------------------------------------

QJsonValue toJsonValue(const QString &value) { return QJsonValue(value); }
QJsonValue toJsonValue(const char *value) { return QJsonValue(QString::fromUtf8(value)); }
QJsonValue toJsonValue(const QDateTime &value) { return QJsonValue(toStringValue(value)); }
QJsonValue toJsonValue(const QByteArray &value) { return QJsonValue(QString::fromLatin1(value.toBase64())); }
QJsonValue toJsonValue(const QDate &value) { return QJsonValue(value.toString(Qt::ISODate)); }
QJsonValue toJsonValue(const qint32 &value) { return QJsonValue(value); }
QJsonValue toJsonValue(const qint64 &value) { return QJsonValue(value); }
QJsonValue toJsonValue(const bool &value) { return QJsonValue(value); }
QJsonValue toJsonValue(const float &value) { return QJsonValue(static_cast<double>(value)); }
QJsonValue toJsonValue(const double &value) { return QJsonValue(value); }
QJsonValue toJsonValue(const OAIObject &value) { return value.asJsonObject(); }
QJsonValue toJsonValue(const OAIEnum &value) { return value.asJsonValue(); }
QJsonValue toJsonValue(const OAIHttpFileElement &value) { return value.asJsonValue(); }

// ---- text -> value -------------------------------------------------------

bool fromStringValue(const QString &inStr, QString &value)
{
    // value is emptied before the copy, so inStr must not be the same object. Empty input returns
    // false but still leaves value empty.
    value.clear();
    value.append(inStr);
    return !inStr.isEmpty();
}

bool fromStringValue(const QString &inStr, QDateTime &value)
{
    if (inStr.isEmpty())
        return false;
    const QDateTime parsed = QDateTime::fromString(inStr, Qt::ISODate);
    if (!parsed.isValid())
        return false;
    value.setDate(parsed.date());
    value.setTime(parsed.time());
    return true;
}

bool fromStringValue(const QString &inStr, QByteArray &value)
{
    if (inStr.isEmpty())
        return false;
    value.clear();
    // Takes the text as it stands, in UTF-8, without Base64 decoding; fromJsonValue() is the one
    // that decodes.
    value.append(inStr.toUtf8());
    return !value.isEmpty();
}

bool fromStringValue(const QString &inStr, QDate &value)
{
    if (inStr.isEmpty())
        return false;
    // Parsed into a local first, so that text which is no date leaves value unchanged.
    const QDate parsed = QDate::fromString(inStr, Qt::ISODate);
    if (!parsed.isValid())
        return false;
    value.setDate(parsed.year(), parsed.month(), parsed.day());
    return true;
}

bool fromStringValue(const QString &inStr, qint32 &value)
{
    // Path indexes come through here: only an optional sign and decimal
    // digits inside the 32-bit range count; anything else gives 0 and false.
    bool ok = false;
    // The digit check comes first because toInt() alone would tolerate surrounding spaces. "+7"
    // gives 7; "2147483648" passes the check but overflows, so ok stays false and value becomes 0.
    const qint32 parsed = isDecimalInteger(inStr) ? inStr.toInt(&ok, 10) : 0;
    value = ok ? parsed : 0;
    return ok;
}

bool fromStringValue(const QString &inStr, qint64 &value)
{
    // The same strict decimal rule as for 32-bit integers.
    bool ok = false;
    const qint64 parsed = isDecimalInteger(inStr) ? inStr.toLongLong(&ok, 10) : 0;
    value = ok ? parsed : 0;
    return ok;
}

bool fromStringValue(const QString &inStr, bool &value)
{
    // value is written even when the text is refused: "yes" stores true and returns false. Callers
    // have to go by the result, not by value.
    value = QVariant(inStr).toBool();
    return inStr == QLatin1String("true") || inStr == QLatin1String("false");
}

bool fromStringValue(const QString &inStr, float &value)
{
    bool ok = false;
    // Text beyond the float range, such as "1e39", clears ok, so value becomes 0 and not infinity.
    const float parsed = inStr.toFloat(&ok);
    value = ok ? parsed : 0.0f;
    return ok;
}

bool fromStringValue(const QString &inStr, double &value)
{
    bool ok = false;
    const double parsed = inStr.toDouble(&ok);
    value = ok ? parsed : 0.0;
    return ok;
}

bool fromStringValue(const QString &inStr, OAIObject &value)
{
    // Checked before the read so that unparsable text does not reach value. True means that the
    // text parsed, not that its fields were valid.
    if (!OAIObject::isParsableJson(inStr))
        return false;
    value.fromJson(inStr);
    return true;
}

bool fromStringValue(const QString &inStr, OAIEnum &value)
{
    // True only says that the text was handed over. An OAITextEnum ignores unknown text and keeps
    // its value and flags.
    value.fromJson(inStr);
    return true;
}

bool fromStringValue(const QString &inStr, OAIHttpFileElement &value)
{
    return value.fromStringValue(inStr);
}

// ---- JSON -> value -------------------------------------------------------

bool fromJsonValue(QString &value, const QJsonValue &jval)
{
    // Booleans and numbers are taken as text too: true gives "true" and 2.5 gives "2.5". Null,
    // arrays and objects are refused and leave value unchanged.
    switch (jval.type()) {
    case QJsonValue::String:
        value = jval.toString();
        return true;
    case QJsonValue::Bool:
        value = jval.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        return true;
    case QJsonValue::Double:
        value = numberText(jval.toDouble());
        return true;
    default:
        return false;
    }
}

bool fromJsonValue(QDateTime &value, const QJsonValue &jval)
{
    if (!jval.isString())
        return false;
    // Assigned before the check, so a string that is no date-time leaves value invalid, not at its
    // old content.
    value = QDateTime::fromString(jval.toString(), Qt::ISODate);
    return value.isValid();
}

bool fromJsonValue(QByteArray &value, const QJsonValue &jval)
{
    if (!jval.isString())
        return false;
    // fromBase64() skips characters outside its alphabet, so false means that nothing was decoded,
    // which includes the empty string.
    value = QByteArray::fromBase64(jval.toString().toUtf8());
    return !value.isEmpty();
}

bool fromJsonValue(QDate &value, const QJsonValue &jval)
{
    if (!jval.isString())
        return false;
    value = QDate::fromString(jval.toString(), Qt::ISODate);
    return value.isValid();
}

bool fromJsonValue(qint32 &value, const QJsonValue &jval)
{
    // Only a JSON number with a whole value inside the 32-bit range counts.
    // Strings, booleans, fractions and out-of-range numbers are refused, so
    // that "3" or 2.5 can never silently address index 0.
    if (!jval.isDouble())
        return false;
    const double d = jval.toDouble();
    // Written as a negated "inside the range" so that NaN, which fails every comparison, is
    // refused as well. 2147483647 passes, 2147483648 does not. The cast below is defined only for
    // values inside the range.
    if (!(d >= static_cast<double>(std::numeric_limits<qint32>::min()) &&
          d <= static_cast<double>(std::numeric_limits<qint32>::max())) ||
        std::trunc(d) != d)
        return false;
    value = static_cast<qint32>(d);
    return true;
}

bool fromJsonValue(qint64 &value, const QJsonValue &jval)
{
    switch (jval.type()) {
    case QJsonValue::Double: {
        // Rounded to the nearest whole number; a number beyond the 64-bit
        // range has no 64-bit value and is refused.
        const double d = jval.toDouble();
        // The upper bound is exclusive because 2^63 itself does not fit in a qint64, while -2^63
        // does. The largest qint64 has no exact double, so the bound cannot be written with <=
        // instead.
        if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
            return false;
        value = qRound64(d);
        return true;
    }
    case QJsonValue::String: {
        // Counters beyond 2^53 travel as decimal text; other text is refused
        // rather than taken as a valid 0, so a garbled counter never passes
        // for a reading.
        qint64 parsed = 0;
        // Read into a local because fromStringValue() stores 0 on failure: "12a" is refused and
        // value keeps its old number. Spaces around the digits are allowed here, so " 42 " gives
        // 42.
        if (!fromStringValue(jval.toString().trimmed(), parsed))
            return false;
        value = parsed;
        return true;
    }
    case QJsonValue::Bool:
        // Taken as 1 or 0 here, whereas the 32-bit overload refuses booleans.
        value = jval.toBool() ? 1 : 0;
        return true;
    default:
        return false;
    }
}

bool fromJsonValue(bool &value, const QJsonValue &jval)
{
    if (!jval.isBool())
        return false;
    value = jval.toBool();
    return true;
}

bool fromJsonValue(float &value, const QJsonValue &jval)
{
    if (!jval.isDouble())
        return false;
    const double d = jval.toDouble();
    if (!(std::fabs(d) <= static_cast<double>(FLT_MAX)))
        return false;  // would not fit a float: narrowing it is undefined
    value = static_cast<float>(d);
    return true;
}

bool fromJsonValue(double &value, const QJsonValue &jval)
{
    if (!jval.isDouble())
        return false;
    value = jval.toDouble();
    return true;
}

bool fromJsonValue(OAIObject &value, const QJsonValue &jval)
{
    if (!jval.isObject())
        return false;
    // The object is read into value before its validity is known, so value may have changed even
    // when the result is false.
    value.fromJsonObject(jval.toObject());
    return value.isValid();
}

bool fromJsonValue(OAIEnum &value, const QJsonValue &jval)
{
    value.fromJsonValue(jval);
    // For an OAITextEnum this is the flag as it stands after the read. Unknown text does not clear
    // it, so an enumeration that was valid before still gives true.
    return value.isValid();
}

bool fromJsonValue(OAIHttpFileElement &value, const QJsonValue &jval)
{
    return value.fromJsonValue(jval);
}

// ---- why a JSON value was not taken ----------------------------------------

static QString unless(bool converted, const char *reason)
{
    // The empty text means that the value was taken. The leading ": " lets the reason follow a
    // member name directly, as in "name: not a string".
    return converted ? QString() : QStringLiteral(": ") + QLatin1String(reason);
}

QString refusalOf(const QString &, const QJsonValue &, bool converted, int)
{
    // Reached with false only for null, arrays and objects, since fromJsonValue() turns booleans
    // and numbers into text.
    return unless(converted, "not a string");
}

QString refusalOf(const QDateTime &value, const QJsonValue &jval, bool converted, int)
{
    // A date-time is written back in whole seconds: a fraction would be
    // dropped and another instant kept, so a body that has one is refused.
    if (converted && value.time().msec() != 0)
        return QStringLiteral(": fractions of a second are not kept");
    return unless(converted, jval.isString() ? "not a date-time such as 2026-01-31T12:00:00Z" : "not a string");
}

QString refusalOf(const QByteArray &, const QJsonValue &, bool converted, int)
{
    return unless(converted, "not Base64 text");
}

QString refusalOf(const QDate &, const QJsonValue &jval, bool converted, int)
{
    return unless(converted, jval.isString() ? "not a date such as 2026-01-31" : "not a string");
}

QString refusalOf(const qint32 &, const QJsonValue &, bool converted, int)
{
    return unless(converted, "not a whole number within 32 bits");
}

QString refusalOf(const qint64 &, const QJsonValue &, bool converted, int)
{
    return unless(converted, "not a whole number within 64 bits");
}

QString refusalOf(const bool &, const QJsonValue &, bool converted, int)
{
    return unless(converted, "not true or false");
}

QString refusalOf(const float &, const QJsonValue &, bool converted, int)
{
    return unless(converted, "not a number");
}

QString refusalOf(const double &, const QJsonValue &, bool converted, int)
{
    return unless(converted, "not a number");
}

QString refusalOf(const OAIRecord &value, const QJsonValue &jval, bool, int)
{
    if (!jval.isObject())
        return QStringLiteral(": not an object");
    // The conversion result is ignored: the record counts as taken when its invalidMember() is
    // empty. Otherwise that text follows after a dot, which makes a path into the nested record.
    return value.invalidMember().isEmpty() ? QString() : QLatin1Char('.') + value.invalidMember();
}

QString refusalOf(const OAITextEnum &value, const QJsonValue &jval, bool, int)
{
    // Asks knows() about the input itself and not the conversion result, which can be true for
    // unknown text if the enumeration held a valid value before.
    return value.knows(jval) ? QString() : QStringLiteral(": not one of ") + value.choices();
}

QString refusalOf(const OAIHttpFileElement &, const QJsonValue &, bool converted, int)
{
    return unless(converted, "not a file");
}

QString indentedJson(const QJsonObject &object)
{
    // toJson() returns UTF-8 bytes, hence fromUtf8().
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

qint32 clampToRange(qint32 value, qint32 lo, qint32 hi)
{
    // lo must not exceed hi. The upper check runs last, so with lo 10 and hi 3 every value would
    // end up as 3.
    if (value < lo)
        value = lo;
    if (value > hi)
        value = hi;
    return value;
}

// Returns true only if value was changed. With the range 1 to 4, a set 9 becomes 4 and gives true;
// a set 3 or an unset value stays as it is and gives false.
bool constrainToRange(qint32 &value, bool isSet, qint32 lo, qint32 hi)
{
    if (!isSet || (value >= lo && value <= hi))
        return false;
    value = clampToRange(value, lo, hi);
    return true;
}

}  // namespace OpenAPI
