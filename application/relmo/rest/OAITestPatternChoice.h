// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAITestPatternChoice : public OAITextEnum {
public:
    enum eOAITestPatternChoice : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        TestPatternBars100 = 1,  // "TestPatternBars100"
        TestPatternBars75 = 2,  // "TestPatternBars75"
        TestPatternRamp = 3,  // "TestPatternRamp"
        TestPatternMultiBurst = 4,  // "TestPatternMultiBurst"
        TestPatternLineSweep = 5,  // "TestPatternLineSweep"
        TestPatternCheckField = 6,  // "TestPatternCheckField"
        TestPatternFlatField = 7,  // "TestPatternFlatField"
        TestPatternMultiPattern = 8,  // "TestPatternMultiPattern"
        TestPatternBlack = 9,  // "TestPatternBlack"
        TestPatternWhite = 10,  // "TestPatternWhite"
        TestPatternBorder = 11,  // "TestPatternBorder"
        TestPatternLinearRamp = 12,  // "TestPatternLinearRamp"
        TestPatternSlantRamp = 13,  // "TestPatternSlantRamp"
        TestPatternZonePlate = 14,  // "TestPatternZonePlate"
    };
    static constexpr int textCount = 14;

    OAITestPatternChoice();
    explicit OAITestPatternChoice(const QString &json);
    ~OAITestPatternChoice() override;

    eOAITestPatternChoice getValue() const;
    void setValue(const eOAITestPatternChoice &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAITestPatternChoice)
