// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#include "OAIFourKTransport.h"

namespace OpenAPI {

namespace {

const QLatin1String kTexts[] = {
    QLatin1String("FourKTransportSquares"),
    QLatin1String("FourKTransport2si"),
};
static_assert(sizeof(kTexts) / sizeof(kTexts[0]) == OAIFourKTransport::textCount, "one text per value");

}  // namespace

OAIFourKTransport::OAIFourKTransport()
    : OAITextEnum(kTexts, textCount)
{
}

OAIFourKTransport::OAIFourKTransport(const QString &json)
    : OAIFourKTransport()
{
    this->fromJson(json);
}

OAIFourKTransport::~OAIFourKTransport() = default;

OAIFourKTransport::eOAIFourKTransport OAIFourKTransport::getValue() const
{
    return static_cast<eOAIFourKTransport>(valueNumber());
}

void OAIFourKTransport::setValue(const eOAIFourKTransport &value)
{
    setValueNumber(value);
}

}  // namespace OpenAPI
