// Conversions between the value types of the REST records and JSON values or
// plain text. Every record field is read and written through these.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <type_traits>

#include "OAIEnum.h"
#include "OAIHttpFileElement.h"
#include "OAIObject.h"

namespace OpenAPI {

// ---- value -> text -------------------------------------------------------
QString toStringValue(const QString &value);
QString toStringValue(const char *value);  // UTF-8; keeps literals off the bool overload
QString toStringValue(const QDateTime &value);   // ISO 8601 to the second; empty when invalid
QString toStringValue(const QByteArray &value);  // UTF-8 up to the first NUL byte
QString toStringValue(const QDate &value);
QString toStringValue(const qint32 &value);
QString toStringValue(const qint64 &value);
QString toStringValue(const bool &value);
QString toStringValue(const float &value);       // %g, 6 significant digits
QString toStringValue(const double &value);
QString toStringValue(const OAIObject &value);
QString toStringValue(const OAIEnum &value);
QString toStringValue(const OAIHttpFileElement &value);

// ---- value -> JSON -------------------------------------------------------
QJsonValue toJsonValue(const QString &value);
QJsonValue toJsonValue(const char *value);  // UTF-8; keeps literals off the bool overload
QJsonValue toJsonValue(const QDateTime &value);
QJsonValue toJsonValue(const QByteArray &value);  // Base64 with padding
QJsonValue toJsonValue(const QDate &value);
QJsonValue toJsonValue(const qint32 &value);
QJsonValue toJsonValue(const qint64 &value);
QJsonValue toJsonValue(const bool &value);
QJsonValue toJsonValue(const float &value);
QJsonValue toJsonValue(const double &value);
QJsonValue toJsonValue(const OAIObject &value);
QJsonValue toJsonValue(const OAIEnum &value);
QJsonValue toJsonValue(const OAIHttpFileElement &value);

template <typename T>
QJsonValue toJsonValue(const QList<T> &value)
{
    QJsonArray array;
    for (const T &item : value)
        array.append(toJsonValue(item));
    return array;
}

// ---- text -> value -------------------------------------------------------
// Each returns whether the text converted; see the .cpp for what the target
// holds afterwards.
bool fromStringValue(const QString &inStr, QString &value);
bool fromStringValue(const QString &inStr, QDateTime &value);
bool fromStringValue(const QString &inStr, QByteArray &value);
bool fromStringValue(const QString &inStr, QDate &value);
bool fromStringValue(const QString &inStr, qint32 &value);
bool fromStringValue(const QString &inStr, qint64 &value);
bool fromStringValue(const QString &inStr, bool &value);
bool fromStringValue(const QString &inStr, float &value);
bool fromStringValue(const QString &inStr, double &value);
bool fromStringValue(const QString &inStr, OAIObject &value);
bool fromStringValue(const QString &inStr, OAIEnum &value);
bool fromStringValue(const QString &inStr, OAIHttpFileElement &value);

// ---- JSON -> value -------------------------------------------------------
// Each returns whether the JSON value was accepted. A refused value leaves
// the target unchanged, except that a date-time, date or byte array given a
// string takes the result of the failed parse.
bool fromJsonValue(QString &value, const QJsonValue &jval);
bool fromJsonValue(QDateTime &value, const QJsonValue &jval);
bool fromJsonValue(QByteArray &value, const QJsonValue &jval);
bool fromJsonValue(QDate &value, const QJsonValue &jval);
bool fromJsonValue(qint32 &value, const QJsonValue &jval);
bool fromJsonValue(qint64 &value, const QJsonValue &jval);
bool fromJsonValue(bool &value, const QJsonValue &jval);
bool fromJsonValue(float &value, const QJsonValue &jval);
bool fromJsonValue(double &value, const QJsonValue &jval);
bool fromJsonValue(OAIObject &value, const QJsonValue &jval);
bool fromJsonValue(OAIEnum &value, const QJsonValue &jval);
bool fromJsonValue(OAIHttpFileElement &value, const QJsonValue &jval);

// A JSON array appends one item per element (also for elements that do not
// convert); the list is not cleared first. True when every element converted.
template <typename T>
bool fromJsonValue(QList<T> &value, const QJsonValue &jval)
{
    if (!jval.isArray())
        return false;
    bool ok = true;
    const QJsonArray array = jval.toArray();
    for (const QJsonValue &element : array) {
        T item{};
        ok &= fromJsonValue(item, element);
        value.push_back(item);
    }
    return ok;
}

// Reads one record field: the valid flag takes the converter's result, the
// set flag is true when the key was present with a non-null value that
// converted.
template <typename T>
void readJsonField(const QJsonObject &json, const QString &key, T &value, bool &isSet, bool &isValid)
{
    const QJsonValue jval = json.value(key);
    isValid = fromJsonValue(value, jval);
    isSet = isValid && !jval.isNull() && !jval.isUndefined();
}

// ---- why a JSON value was not taken ----------------------------------------
// Each gives what to append to a member's name to say why `jval` (present,
// not null) did not convert into a field of that type: ": reason", or the
// path into a nested record or list and its reason (".member: reason",
// "[2]: reason"); empty when it converted. `converted` is the converter's
// result, `before` the number of items a list held before the read.
QString refusalOf(const QString &value, const QJsonValue &jval, bool converted, int before);
QString refusalOf(const QDateTime &value, const QJsonValue &jval, bool converted, int before);
QString refusalOf(const QByteArray &value, const QJsonValue &jval, bool converted, int before);
QString refusalOf(const QDate &value, const QJsonValue &jval, bool converted, int before);
QString refusalOf(const qint32 &value, const QJsonValue &jval, bool converted, int before);
QString refusalOf(const qint64 &value, const QJsonValue &jval, bool converted, int before);
QString refusalOf(const bool &value, const QJsonValue &jval, bool converted, int before);
QString refusalOf(const float &value, const QJsonValue &jval, bool converted, int before);
QString refusalOf(const double &value, const QJsonValue &jval, bool converted, int before);
// A record refuses what is no object, and otherwise what its own read refused.
QString refusalOf(const OAIRecord &value, const QJsonValue &jval, bool converted, int before);
// Judged by the text itself, not by the flags an earlier read may have left.
QString refusalOf(const OAITextEnum &value, const QJsonValue &jval, bool converted, int before);
QString refusalOf(const OAIHttpFileElement &value, const QJsonValue &jval, bool converted, int before);

template <typename T>
QString refusalOf(const QList<T> &value, const QJsonValue &jval, bool converted, int before)
{
    if (!jval.isArray())
        return QStringLiteral(": not an array");
    const QJsonArray array = jval.toArray();
    for (int i = 0; i < array.size(); ++i) {
        QString why;
        if constexpr (std::is_base_of<OAIRecord, T>::value) {
            // The items read keep their own refusal: nothing to read again.
            if (before + i < value.size())
                why = refusalOf(value.at(before + i), array.at(i), true, 0);
        } else if (!converted) {
            T item{};
            const bool ok = fromJsonValue(item, array.at(i));
            why = refusalOf(item, array.at(i), ok, 0);
        }
        if (!why.isEmpty())
            return QStringLiteral("[%1]").arg(i) + why;
    }
    return converted ? QString() : QStringLiteral(": not an array of the described items");
}

template <typename T>
struct IsQList : std::false_type {};
template <typename T>
struct IsQList<QList<T>> : std::true_type {};

template <typename T>
void OAIRecord::readField(const QJsonObject &json, const QString &key, T &value, bool &isSet, bool &isValid)
{
    const QJsonValue jval = json.value(key);
    int before = 0;
    if constexpr (IsQList<T>::value)
        before = value.size();
    readJsonField(json, key, value, isSet, isValid);
    if (!m_invalidMember.isEmpty() || jval.isNull() || jval.isUndefined())
        return;
    const QString why = refusalOf(value, jval, isValid, before);
    if (!why.isEmpty())
        m_invalidMember = key + why;
}

// The record as indented JSON text.
QString indentedJson(const QJsonObject &object);

// ---- integer fields bounded to [lo, hi] ------------------------------------
// What a setter stores: the value brought into [lo, hi].
qint32 clampToRange(qint32 value, qint32 lo, qint32 hi);
// Brings a field read from JSON into [lo, hi] when it is set; true when the
// value had to change.
bool constrainToRange(qint32 &value, bool isSet, qint32 lo, qint32 hi);

}  // namespace OpenAPI
