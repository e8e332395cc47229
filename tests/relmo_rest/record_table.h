// One entry per record and per enumeration class of the REST data model,
// so that table-driven tests can visit every class.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QString>

#include "OAIEnum.h"
#include "OAIObject.h"

struct FieldFlags {
    const char *key;
    bool set;
    bool valid;
};

struct RecordEntry {
    const char *schema;  // schema name, "Parent_property" for inline objects
    std::function<std::unique_ptr<OpenAPI::OAIObject>()> make;
    std::function<std::unique_ptr<OpenAPI::OAIObject>(const QString &)> makeFromJson;
    std::function<std::unique_ptr<OpenAPI::OAIObject>(const OpenAPI::OAIObject &)> copy;
    // Calls every setter with a value that is not the initial one (nested
    // records and list items filled the same way).
    std::function<void(OpenAPI::OAIObject &)> fill;
    std::function<std::vector<FieldFlags>(const OpenAPI::OAIObject &)> flags;
    std::function<bool(OpenAPI::OAIObject &)> applyMinMaxConstraints;
};

struct EnumEntry {
    const char *schema;
    int count;
    std::function<std::unique_ptr<OpenAPI::OAIEnum>()> make;
    std::function<int(const OpenAPI::OAIEnum &)> value;
    std::function<void(OpenAPI::OAIEnum &, int)> setValue;
    std::function<bool(OpenAPI::OAIEnum &)> applyMinMaxConstraints;
};

const std::vector<RecordEntry> &recordTable();
const std::vector<EnumEntry> &enumTable();
