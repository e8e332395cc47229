// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAINdiInTimecode.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("NdiInTimecodeNonDrop"),
    QLatin1String("NdiInTimecodeDrop"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAINdiInTimecode::textCount, "one text per value");

}  // namespace

OAINdiInTimecode::OAINdiInTimecode()
    : OAITextEnum(kTexts, textCount)
{
}

OAINdiInTimecode::OAINdiInTimecode(const QString &json)
    : OAINdiInTimecode()
{
    this->fromJson(json);
}

OAINdiInTimecode::~OAINdiInTimecode() = default;

OAINdiInTimecode::eOAINdiInTimecode OAINdiInTimecode::getValue() const
{
    return static_cast<eOAINdiInTimecode>(valueNumber());
}

void OAINdiInTimecode::setValue(const eOAINdiInTimecode &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
