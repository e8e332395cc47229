// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAISdiInTimecodeSource.h"

namespace OpenAPI {

namespace {

// Order matters here: each text sits one place below its enum value, because 0 is kept for the
// invalid value. SdiInTimecodeSourceLTC is 3 and stands at index 2.
const QLatin1String kTexts[] = {
    QLatin1String("SdiInTimecodeSourceNone"),
    QLatin1String("SdiInTimecodeSourceAuto"),
    QLatin1String("SdiInTimecodeSourceLTC"),
    QLatin1String("SdiInTimecodeSourceVITC1"),
    QLatin1String("SdiInTimecodeSourceVITC2"),
    QLatin1String("SdiInTimecodeSourceUTC"),
    QLatin1String("SdiInTimecodeSourceTOD"),
    QLatin1String("SdiInTimecodeSourceFRAME"),
};
// Stops the build when a text is added or dropped without changing textCount. It compares counts,
// so two swapped texts still compile.
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAISdiInTimecodeSource::textCount, "one text per value");

}  // namespace

OAISdiInTimecodeSource::OAISdiInTimecodeSource()
    : OAITextEnum(kTexts, textCount)
{
}

OAISdiInTimecodeSource::OAISdiInTimecodeSource(const QString &json)
    : OAISdiInTimecodeSource()
{
    this->fromJson(json);
}

OAISdiInTimecodeSource::~OAISdiInTimecodeSource() = default;

OAISdiInTimecodeSource::eOAISdiInTimecodeSource OAISdiInTimecodeSource::getValue() const
{
    // A number does not turn into an enum by itself, so the cast is needed; it checks no range.
    return static_cast<eOAISdiInTimecodeSource>(valueNumber());
}

void OAISdiInTimecodeSource::setValue(const eOAISdiInTimecodeSource &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
