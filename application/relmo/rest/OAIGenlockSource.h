// One class per schema of openapi.yaml, field for field; keep the two in
// agreement (tests/relmo_rest checks that they are).

#pragma once

#include <QJsonValue>
#include <QMetaType>
#include <QString>

#include "OAIEnum.h"

namespace OpenAPI {

class OAIGenlockSource : public OAITextEnum {
public:
    enum eOAIGenlockSource : qint32 {
        INVALID_VALUE_OPENAPI_GENERATED = 0,
        GenlockSourceFreerun = 1,  // "GenlockSourceFreerun"
        GenlockSourceDeviceReference = 2,  // "GenlockSourceDeviceReference"
    };
    static constexpr int textCount = 2;

    OAIGenlockSource();
    explicit OAIGenlockSource(const QString &json);
    ~OAIGenlockSource() override;

    eOAIGenlockSource getValue() const;
    void setValue(const eOAIGenlockSource &value);
};

}  // namespace OpenAPI

Q_DECLARE_METATYPE(OpenAPI::OAIGenlockSource)
