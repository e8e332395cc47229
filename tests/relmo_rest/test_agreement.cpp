// The API description and the record classes must agree: every schema has
// its class and every class its schema; every property of a schema is read
// and written by its class with the documented type, bounds and enumeration
// texts; and a fully filled record writes exactly the documented properties.
// The schemas come from openapi-schemas.json, the JSON twin of
// application/relmo/rest/openapi.yaml (the node check keeps the two equal).

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <map>

#include "OAIApiDescription.h"
#include "record_table.h"

using namespace OpenAPI;

namespace {

// Gives an empty object both when the file cannot be opened and when its text is not a JSON
// object, so a failed load shows as zero schemas, which the size check in the first test reports.
QJsonObject loadSchemas()
{
    QFile file(QStringLiteral(RELMO_REST_SCHEMAS_JSON));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    return QJsonDocument::fromJson(file.readAll()).object();
}

const QJsonObject &schemas()
{
    // Read from disk once per process, on first use. The reference stays good for the whole run,
    // so the tests may walk it in nested loops without reloading.
    static const QJsonObject s = loadSchemas();
    return s;
}

const RecordEntry *findRecord(const QString &name)
{
    // The result points into the shared table and is not owned by the caller. If two entries had
    // the same schema name, the first would win.
    for (const RecordEntry &e : recordTable())
        if (name == QLatin1String(e.schema))
            return &e;
    return nullptr;
}

const EnumEntry *findEnum(const QString &name)
{
    for (const EnumEntry &e : enumTable())
        if (name == QLatin1String(e.schema))
            return &e;
    return nullptr;
}

// Both conditions count: a string without a list of values is free text, and a bare "$ref" is
// neither enumeration nor object, because it has no "type" until resolve() has followed it.
bool isEnumSchema(const QJsonObject &s) { return s.value("type").toString() == "string" && s.contains("enum"); }
bool isObjectSchema(const QJsonObject &s) { return s.value("type").toString() == "object"; }

// Takes a direct "$ref" or one wrapped in a single-entry "allOf", the form that lets other
// keywords stand beside a reference. "#/components/schemas/Tile" gives "Tile"; anything else, an
// "allOf" of two entries included, gives an empty string.
QString refName(const QJsonObject &s)
{
    QString ref = s.value("$ref").toString();
    if (ref.isEmpty() && s.value("allOf").toArray().size() == 1)
        ref = s.value("allOf").toArray().at(0).toObject().value("$ref").toString();
    const QString prefix = QStringLiteral("#/components/schemas/");
    return ref.startsWith(prefix) ? ref.mid(prefix.size()) : QString();
}

// A property schema with its reference resolved, and the name of the record
// class that reads it when it is an object.
struct Prop {
    QJsonObject schema;
    QString recordName;  // for objects: schema name or Parent_property
    bool closedText = false;  // a text member whose schema lists its values (no enumeration class)
    bool emptyWritten = false;  // a list a client empties: written as [] once set
};

// Order matters: a reference is followed first, so only schemas written in place reach the later
// branches and get a name built from owner and key.
Prop resolve(const QString &owner, const QString &key, const QJsonObject &propSchema)
{
    const QString ref = refName(propSchema);
    if (!ref.isEmpty()) {
        // Keywords beside the reference are dropped; only the target counts. An enumeration or
        // integer target has no record class, hence the empty name.
        const QJsonObject target = schemas().value(ref).toObject();
        return {target, isObjectSchema(target) ? ref : QString()};
    }
    if (isObjectSchema(propSchema))
        return {propSchema, owner + "_" + key};
    if (isObjectSchema(propSchema.value("items").toObject()))
        return {propSchema, owner + "_" + key};  // array of an inline object
    // An enumeration that gets here was written in place rather than referenced, so no class knows
    // its texts and it is handled as closed text. The two lists are recognised by key alone,
    // whoever owns them.
    return {propSchema, QString(), isEnumSchema(propSchema), key == "discoveryServers" || key == "updateMsg"};
}

// Reads {key: in} into a fresh record and returns what the record writes.
QJsonObject readWrite(const RecordEntry &rec, const QString &key, const QJsonValue &in)
{
    // A new record for each value, so nothing set by an earlier case can show up in the output of
    // this one.
    auto r = rec.make();
    r->fromJsonObject(QJsonObject{{key, in}});
    return r->asJsonObject();
}

struct Case {
    QJsonValue in;
    QJsonValue out;  // undefined: the value must be refused (nothing written)
};

// Accepted and refused values for a property, and one sample (in, out) pair
// used when the property is nested in an array or object.
std::vector<Case> casesFor(const Prop &p, Case *sample);

// Runs casesFor() for its sample alone and drops the cases. The two call each other down through
// objects and lists, so the schemas must not contain themselves, or the recursion would not end.
Case sampleFor(const Prop &p)
{
    Case sample;
    casesFor(p, &sample);
    return sample;
}

// The branches go from special to general: date-time before plain text and int64 before other
// integers, since each pair shares a type. The sample must not be null; each known type fills it
// with a value that is accepted, so a nested property always has something to write.
std::vector<Case> casesFor(const Prop &p, Case *sample)
{
    const QJsonObject &s = p.schema;
    const QString type = s.value("type").toString();
    // Undefined rather than null, because null is itself a JSON value and could be mistaken for an
    // expected output.
    const QJsonValue refused(QJsonValue::Undefined);
    std::vector<Case> cases;
    // Closed texts skip this branch and are tested as free text further down: their record member
    // takes a text that is not in the list.
    if (isEnumSchema(s) && !p.closedText) {
        const QJsonArray texts = s.value("enum").toArray();
        for (const QJsonValue &t : texts) {
            cases.push_back({t, t});
            // Matching ignores case but the answer uses the documented spelling: for a text
            // "Auto", both "auto" and "AUTO" come back as "Auto".
            cases.push_back({t.toString().toLower(), t});
            cases.push_back({t.toString().toUpper(), t});
            // Texts are not trimmed, so a leading space is enough to have the value refused.
            cases.push_back({" " + t.toString(), refused});
        }
        // Texts of every other enumeration are not taken by this one.
        for (const QString &other : schemas().keys()) {
            const QJsonObject o = schemas().value(other).toObject();
            if (!isEnumSchema(o))
                continue;
            // A text that both enumerations list is left out, since this one rightly accepts it.
            for (const QJsonValue &t : o.value("enum").toArray())
                if (!texts.contains(t))
                    cases.push_back({t, refused});
        }
        cases.push_back({QJsonValue(1), refused});
        cases.push_back({QJsonValue(true), refused});
        *sample = {texts.last(), texts.last()};
    } else if (isObjectSchema(s)) {
        const RecordEntry *nested = findRecord(p.recordName);
        // EXPECT, because an ASSERT cannot be used in a function that returns a value. The pointer
        // is only compared, never followed, so the run goes on when the class is absent.
        EXPECT_NE(nested, nullptr) << "no class for object " << p.recordName.toStdString();
        const QJsonObject props = s.value("properties").toObject();
        QJsonObject in, out;
        for (const QString &k : props.keys()) {
            // The owner passed down is this object's own class name, so an object nested in place
            // is looked up as that name, an underscore and the key.
            const Case c = sampleFor(resolve(p.recordName, k, props.value(k).toObject()));
            in.insert(k, c.in);
            out.insert(k, c.out);
        }
        cases.push_back({in, out});
        cases.push_back({QJsonObject(), refused});  // valid, but nothing set: not written
        cases.push_back({QJsonValue(5), refused});
        cases.push_back({QJsonValue("x"), refused});
        cases.push_back({QJsonArray(), refused});
        *sample = {in, out};
    } else if (type == "array") {
        const QJsonObject items = s.value("items").toObject();
        // Items written in place as objects already have their class name from resolve(). Other
        // items are resolved here, which also follows a reference; owner and key can be empty
        // because they only serve to name objects in place.
        const Case item = isObjectSchema(items) ? sampleFor(Prop{items, p.recordName})
                                                : sampleFor(resolve(QString(), QString(), items));
        // Two equal items, so that a list which merged duplicates or kept only one item would
        // fail.
        cases.push_back({QJsonArray{item.in, item.in}, QJsonArray{item.out, item.out}});
        // An empty list is not written, but for the lists a client empties.
        cases.push_back({QJsonArray(), p.emptyWritten ? QJsonValue(QJsonArray()) : refused});
        cases.push_back({QJsonValue("x"), refused});
        cases.push_back({QJsonObject(), refused});
        *sample = {QJsonArray{item.in}, QJsonArray{item.out}};
    } else if (type == "string"
               && (s.value("format").toString() == "date-time" || s.value("pattern").toString().contains("-02-29)T"))) {
        // A date-time: by its format, or by a pattern of one (the status's timestamp, whose offset may be left out).
        cases.push_back({"2024-05-01T10:00:00Z", "2024-05-01T10:00:00Z"});
        // The status's timestamp is answered in UTC with Z (the same instant); the others keep their offset.
        const bool inUtc = s.value("pattern").toString().contains("-02-29)T");
        // The fraction .250 is lost in both forms. 10:00 at +02:00 is 08:00 in UTC, hence the two
        // expected texts.
        cases.push_back({"2024-05-01T10:00:00.250+02:00", inUtc ? "2024-05-01T08:00:00Z" : "2024-05-01T10:00:00+02:00"});
        cases.push_back({"yesterday", refused});
        cases.push_back({QJsonValue(5), refused});
        *sample = {"2024-05-01T10:00:00Z", "2024-05-01T10:00:00Z"};
    } else if (type == "string") {
        // Date-time is the one text format with cases here; a new format needs its own branch
        // before this one.
        EXPECT_FALSE(s.contains("format")) << "unexpected format";
        cases.push_back({"some text", "some text"});
        cases.push_back({QJsonValue(5), "5"});
        // Numbers are accepted as text but written with six significant digits, so 1234567 becomes
        // 1.23457e+06 and the last digits are gone.
        cases.push_back({QJsonValue(1234567), "1.23457e+06"});
        cases.push_back({QJsonValue(false), "false"});
        cases.push_back({QJsonObject(), refused});
        cases.push_back({QJsonArray(), refused});
        *sample = {"abc", "abc"};
    } else if (type == "integer" && s.value("format").toString() == "int64") {
        // Above 2147483647, so a field of only 32 bits could not hold it.
        cases.push_back({QJsonValue(5000000000.0), QJsonValue(5000000000.0)});
        cases.push_back({QJsonValue(-7), QJsonValue(-7)});
        // Unlike the 32-bit fields, these also accept digits as text. The value is 2^53 + 1, the
        // first whole number a double cannot represent, so it is passed as text and not as a JSON
        // number literal.
        cases.push_back({QJsonValue("9007199254740993"), QJsonValue(qint64(9007199254740993LL))});
        cases.push_back({QJsonValue("abc"), refused});
        cases.push_back({QJsonObject(), refused});
        *sample = {QJsonValue(12), QJsonValue(12)};
    } else if (type == "integer") {
        EXPECT_TRUE(!s.contains("format") || s.value("format").toString() == "int32") << "unexpected format";
        const bool bounded = s.contains("minimum") && s.contains("maximum");
        // Clamping is tested only with both bounds present; a lone bound would send the property
        // to the unbounded cases, so it is reported here.
        EXPECT_EQ(s.contains("minimum"), s.contains("maximum")) << "half-bounded integer";
        if (bounded) {
            const int lo = s.value("minimum").toInt();
            const int hi = s.value("maximum").toInt();
            cases.push_back({lo, lo});
            cases.push_back({hi, hi});
            // Values outside the bounds are moved to the nearest one, not refused: with bounds 1
            // and 16, 0 gives 1 and 17 gives 16. The bounds must lie strictly inside the int
            // range, or this step by one would overflow.
            cases.push_back({lo - 1, lo});
            cases.push_back({hi + 1, hi});
            // The ends of the 32-bit range are still clamped; refusal starts one step further out.
            cases.push_back({-2147483648.0, lo});
            cases.push_back({2147483647.0, hi});
            *sample = {hi, hi};
        } else {
            // With no bounds the whole 32-bit range passes unchanged.
            cases.push_back({-2147483648.0, -2147483648.0});
            cases.push_back({2147483647.0, 2147483647.0});
            *sample = {7, 7};
        }
        // Never taken by a 32-bit integer field.
        cases.push_back({2147483648.0, refused});
        cases.push_back({-2147483649.0, refused});
        // A fraction is refused, neither rounded nor cut off.
        cases.push_back({2.5, refused});
        cases.push_back({"1", refused});
        cases.push_back({true, refused});
    } else if (type == "number") {
        cases.push_back({2.5, 2.5});
        cases.push_back({-1e300, -1e300});
        cases.push_back({"2.5", refused});
        cases.push_back({true, refused});
        *sample = {2.5, 2.5};
    } else if (type == "boolean") {
        cases.push_back({true, true});
        cases.push_back({false, false});
        // No conversion either way: the text "true" and the number 1 are both refused.
        cases.push_back({"true", refused});
        cases.push_back({1, refused});
        *sample = {true, true};
    } else {
        // A type without a branch fails the test and returns no cases; the sample then keeps its
        // initial null values.
        ADD_FAILURE() << "unknown property type " << type.toStdString();
    }
    return cases;
}

TEST(ApiAgreement, TwinAndEmbeddedDocumentAreThere)
{
    // The 50 are the 26 records, 21 enumerations and 3 integers counted in the next test. ASSERT,
    // since the rest means little if the schemas were not read.
    ASSERT_EQ(schemas().size(), 50) << "cannot read " << RELMO_REST_SCHEMAS_JSON;
    QFile yaml(QStringLiteral(RELMO_REST_OPENAPI_YAML));
    ASSERT_TRUE(yaml.open(QIODevice::ReadOnly));
    // Compared byte for byte, so a change of line endings alone is a difference.
    EXPECT_EQ(apiDescription(), yaml.readAll()) << "resource differs from openapi.yaml";
    EXPECT_EQ(apiDescriptionResourcePath(), QStringLiteral(":/www/api/openapi.yaml"));
}

TEST(ApiAgreement, EverySchemaHasItsClassAndEveryClassItsSchema)
{
    QSet<QString> objectNames;  // schema records plus inline objects
    int records = 0, enums = 0, integers = 0;
    for (const QString &name : schemas().keys()) {
        const QJsonObject s = schemas().value(name).toObject();
        if (isObjectSchema(s)) {
            ++records;
            objectNames.insert(name);
            const QJsonObject props = s.value("properties").toObject();
            for (const QString &k : props.keys()) {
                const QJsonObject p = props.value(k).toObject();
                // Looks at the property as written: one that only refers to a named schema has no
                // "type" here and adds no extra name. This covers both an object in place and a
                // list of such objects.
                if (isObjectSchema(p) || isObjectSchema(p.value("items").toObject()))
                    objectNames.insert(name + "_" + k);
            }
        } else if (isEnumSchema(s)) {
            ++enums;
            EXPECT_NE(findEnum(name), nullptr) << "no class for enumeration " << name.toStdString();
        } else {
            // What is neither object nor enumeration must be one of the three named index
            // integers, which have no class of their own.
            ++integers;
            EXPECT_EQ(s.value("type").toString(), "integer") << name.toStdString();
            EXPECT_TRUE(name == "DeviceIdx" || name == "BankIdx" || name == "TileIdx") << name.toStdString();
        }
    }
    EXPECT_EQ(records, 26);
    EXPECT_EQ(enums, 21);
    EXPECT_EQ(integers, 3);
    // The 26 named records plus two objects written in place.
    EXPECT_EQ(objectNames.size(), 28);
    for (const QString &n : objectNames)
        EXPECT_NE(findRecord(n), nullptr) << "no class for " << n.toStdString();
    for (const RecordEntry &e : recordTable())
        EXPECT_TRUE(objectNames.contains(e.schema)) << "class without schema: " << e.schema;
    // An unknown name yields an empty schema, which is no enumeration, so the check fails as
    // wanted.
    for (const EnumEntry &e : enumTable())
        EXPECT_TRUE(isEnumSchema(schemas().value(e.schema).toObject())) << "class without schema: " << e.schema;
    // The lookups above would not notice an entry listed twice; the sizes do.
    EXPECT_EQ(recordTable().size(), 28u);
    EXPECT_EQ(enumTable().size(), 21u);
}

TEST(ApiAgreement, EnumerationTextsBothWays)
{
    for (const EnumEntry &e : enumTable()) {
        SCOPED_TRACE(e.schema);
        const QJsonObject s = schemas().value(e.schema).toObject();
        const QJsonArray texts = s.value("enum").toArray();
        // ASSERT, because the count is used below to pick values just outside the range.
        ASSERT_EQ(texts.size(), e.count);
        // An enumeration without a default fails too, as an undefined value is not in the list.
        EXPECT_TRUE(texts.contains(s.value("default"))) << "default is not one of the texts";
        for (int i = 0; i < texts.size(); ++i) {
            const QString text = texts.at(i).toString();
            auto fromText = e.make();
            fromText->fromJson(text);
            // Values start at 1 in the order of the description: the first text is 1, the second
            // 2. Reordering the texts there therefore breaks this check.
            EXPECT_EQ(e.value(*fromText), i + 1) << text.toStdString();
            EXPECT_TRUE(fromText->isSet());
            EXPECT_TRUE(fromText->isValid());
            EXPECT_EQ(fromText->asJson(), text);
            EXPECT_EQ(fromText->asJsonValue(), QJsonValue(text));

            auto fromValue = e.make();
            e.setValue(*fromValue, i + 1);
            EXPECT_EQ(fromValue->asJson(), text);
            EXPECT_TRUE(fromValue->isSet());
            // Only reading from JSON makes an enumeration valid; setting a value marks it as set
            // and no more.
            EXPECT_FALSE(fromValue->isValid());
        }
        // For an enumeration of three texts these are 0, 4 and -1. The setter keeps such a number
        // as given and the object counts as set, but its text is empty.
        for (int outside : {0, e.count + 1, -1}) {
            auto en = e.make();
            e.setValue(*en, outside);
            EXPECT_EQ(en->asJson(), QString());
            EXPECT_EQ(en->asJsonValue(), QJsonValue(QString()));
            EXPECT_EQ(e.value(*en), outside);
            EXPECT_TRUE(en->isSet());
        }
    }
}

TEST(ApiAgreement, EveryPropertyReadsAndWritesAsDocumented)
{
    for (const RecordEntry &rec : recordTable()) {
        const QString name = rec.schema;
        // Find the schema: a named one, or an inline object of a parent.
        QJsonObject schema = schemas().value(name).toObject();
        if (schema.isEmpty()) {
            // Splits at the first underscore, so a schema name must not contain one, while a
            // property name may.
            const int us = name.indexOf('_');
            const QJsonObject parentProp =
                schemas().value(name.left(us)).toObject().value("properties").toObject().value(name.mid(us + 1)).toObject();
            // The class stands either for the property itself or for the items of its list.
            schema = isObjectSchema(parentProp) ? parentProp : parentProp.value("items").toObject();
        }
        ASSERT_TRUE(isObjectSchema(schema)) << name.toStdString();
        const QJsonObject props = schema.value("properties").toObject();
        for (const QString &key : props.keys()) {
            SCOPED_TRACE((name + "." + key).toStdString());
            const Prop p = resolve(name, key, props.value(key).toObject());
            Case sample;
            // Each case is tried alone. The sample is filled because casesFor() needs somewhere to
            // put it, but it is not used here.
            for (const Case &c : casesFor(p, &sample)) {
                const QJsonObject out = readWrite(rec, key, c.in);
                // The whole output is compared, so a record that also wrote some other member
                // would fail. A refused value must leave the output empty, without even a null
                // under the key.
                const QJsonObject expected = c.out.isUndefined() ? QJsonObject() : QJsonObject{{key, c.out}};
                EXPECT_EQ(out, expected) << "in: " << QJsonDocument(QJsonObject{{key, c.in}}).toJson().toStdString()
                                         << "out: " << QJsonDocument(out).toJson().toStdString();
            }
        }
    }
}

TEST(ApiAgreement, FilledRecordWritesExactlyTheDocumentedProperties)
{
    for (const RecordEntry &rec : recordTable()) {
        SCOPED_TRACE(rec.schema);
        QJsonObject schema = schemas().value(rec.schema).toObject();
        QStringList documented;
        if (schema.isEmpty()) {
            const QString name = rec.schema;
            const int us = name.indexOf('_');
            const QJsonObject parentProp =
                schemas().value(name.left(us)).toObject().value("properties").toObject().value(name.mid(us + 1)).toObject();
            schema = isObjectSchema(parentProp) ? parentProp : parentProp.value("items").toObject();
        }
        // QJsonObject returns its keys sorted, so this list and the written one can be compared
        // directly.
        documented = schema.value("properties").toObject().keys();
        auto r = rec.make();
        rec.fill(*r);
        QStringList written = r->asJsonObject().keys();
        EXPECT_EQ(written, documented);
        std::vector<FieldFlags> flags = rec.flags(*r);
        QStringList flagged;
        for (const FieldFlags &f : flags)
            flagged << f.key;
        // The flags come in the order of the record's own list and need sorting before the
        // comparison. Only their keys are checked here, not whether they are set or valid.
        flagged.sort();
        EXPECT_EQ(flagged, documented);
    }
}

}  // namespace

// Every rule the body check keeps is in the description, so that a client
// made from it never sends a value refused for a rule it cannot see: texts
// carry the control-character pattern (or list their values), integers their
// bounds or 32/64-bit format, lists their maxItems; members the service sets
// itself are readOnly.
TEST(ApiAgreement, TheBodyRulesAreDescribed)
{
    // The first alternative takes one unit that is neither a control character nor a surrogate;
    // the second takes a high and a low surrogate together. D83D DE00 thus passes as a pair, while
    // D83D alone matches neither. The star lets an empty text through.
    const QString controlPattern =
        QStringLiteral("^([^\\u0000-\\u001F\\u007F-\\u009F\\uD800-\\uDFFF]|[\\uD800-\\uDBFF][\\uDC00-\\uDFFF])*$");
    // Each name must be a key of the schemas: an unknown one gives an empty schema with no type,
    // for which the visit checks nothing.
    const char *const bodies[] = {"Tile", "Bank", "VideoDevice", "Settings", "NdiConfig", "NetConfig", "NetParams",
                                  "NetStatus", "SystemConfig", "SystemStatus", "SystemDiscover", "FavoriteSource",
                                  "TimeConfig", "Debug", "SystemPassword", "TileCoordinate"};
    // A std::function, because the lambda has to call itself. The path grows on the way down, with
    // ".name" for a member and "[]" for a list item, and serves both the messages and the
    // exceptions below.
    std::function<void(const QString &, const QJsonObject &)> visit = [&](const QString &where, const QJsonObject &raw) {
        QJsonObject s = raw;
        // The first "allOf" entry replaces the wrapper, so keywords beside it are no longer seen
        // from here on.
        if (s.contains("allOf"))
            s = s.value("allOf").toArray().at(0).toObject();
        const QString ref = refName(s);
        if (!ref.isEmpty())
            s = schemas().value(ref).toObject();
        const QString type = s.value("type").toString();
        if (type == "object") {
            const QJsonObject props = s.value("properties").toObject();
            // The readOnly mark is read from the property before its reference is followed, since
            // it can stand beside the reference. Marked members and all below them are skipped.
            for (const QString &k : props.keys())
                if (!props.value(k).toObject().value("readOnly").toBool())
                    visit(where + "." + k, props.value(k).toObject());
        } else if (type == "array") {
            EXPECT_TRUE(s.contains("maxItems")) << where.toStdString() << ": a list without maxItems";
            visit(where + "[]", s.value("items").toObject());
        } else if (type == "string") {
            EXPECT_TRUE(s.contains("enum") || s.contains("pattern"))
                << where.toStdString() << ": a text without its control-character rule";
            // Texts with a format and these four paths are held to the check above only: they need
            // some pattern or list of values, but not the general one.
            if (!s.contains("enum") && s.value("format").toString().isEmpty() && where != "TimeConfig.ntpAddress1"
                && where != "TimeConfig.ntpAddress2" && where != "TimeConfig.dateTime"
                && where != "SystemStatus.reconfiguringTimestamp") {
                EXPECT_EQ(s.value("pattern").toString(), controlPattern) << where.toStdString();
                // JSON Schema has no keyword for lone surrogates: the text says it, beside the pattern.
                EXPECT_TRUE(s.value("description").toString().contains("lone surrogates are refused"))
                    << where.toStdString();
            }
        } else if (type == "integer") {
            // A format is enough without bounds, because it already tells a client the 32-bit or
            // 64-bit range.
            EXPECT_TRUE((s.contains("minimum") && s.contains("maximum")) || s.contains("format") || s.contains("enum"))
                << where.toStdString() << ": an integer without its bounds";
        }
    };
    for (const char *body : bodies)
        visit(QString::fromLatin1(body), schemas().value(QString::fromLatin1(body)).toObject());

    // Set by the service, answered by GET, ignored in a write.
    const struct {
        const char *schema;
        const char *member;
    } readOnly[] = {{"Tile", "defaultHdDescription"}, {"Tile", "defaultVpkDescription"}, {"Tile", "default4kDescription"},
                    {"Settings", "loggingDir"},        {"SystemStatus", "configSave"},     {"TimeConfig", "hostTimeZone"}};
    // Looks only at the property as written in its parent; a mark inside a referenced schema would
    // not count. A member that is absent reads as false and fails.
    for (const auto &r : readOnly)
        EXPECT_TRUE(schemas().value(r.schema).toObject().value("properties").toObject().value(r.member).toObject()
                        .value("readOnly").toBool())
            << r.schema << "." << r.member;
}
