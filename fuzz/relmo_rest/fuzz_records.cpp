// Fuzz entry point: reads REST records from arbitrary bytes.
// Byte 0 picks the record class, the rest is the JSON text of a request body
// or of a stored configuration entry. Reading must never crash, and a record
// must read back what it writes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include "OAIBankMode.h"
#include "OAIHelpers.h"
#include "OAIRateType.h"
#include "OAIBuildInfo.h"
#include "OAIBank.h"
#include "OAINdiConfig.h"
#include "OAISettings.h"
#include "OAISettings_audio.h"
#include "OAISource.h"
#include "OAIStatus.h"
#include "OAIStatus_networkUsage.h"
#include "OAIStatusInfo.h"
#include "OAITile.h"
#include "OAITileAudioPeaks.h"
#include "OAITileCoordinate.h"
#include "OAITileStatus.h"
#include "OAITilePreviewCoordinate.h"
#include "OAIVideoDevice.h"
#include "OAINetDevice.h"
#include "OAINetConfig.h"
#include "OAINetParams.h"
#include "OAINetStatus.h"
#include "OAISystemConfig.h"
#include "OAISystemStatus.h"
#include "OAISystemDiscover.h"
#include "OAISystemPassword.h"
#include "OAISystemPasswordResponse.h"
#include "OAISupportLog.h"
#include "OAIFavoriteSource.h"
#include "OAITimeConfig.h"
#include "OAIDebug.h"

using namespace OpenAPI;

namespace {

using Factory = std::unique_ptr<OAIObject> (*)(const QString &);

#define RECORD(Cls) [](const QString &json) { return std::unique_ptr<OAIObject>(new Cls(json)); }

const Factory kRecords[] = {
    RECORD(OAIBuildInfo),
    RECORD(OAIBank),
    RECORD(OAINdiConfig),
    RECORD(OAISettings),
    RECORD(OAISettings_audio),
    RECORD(OAISource),
    RECORD(OAIStatus),
    RECORD(OAIStatus_networkUsage),
    RECORD(OAIStatusInfo),
    RECORD(OAITile),
    RECORD(OAITileAudioPeaks),
    RECORD(OAITileCoordinate),
    RECORD(OAITileStatus),
    RECORD(OAITilePreviewCoordinate),
    RECORD(OAIVideoDevice),
    RECORD(OAINetDevice),
    RECORD(OAINetConfig),
    RECORD(OAINetParams),
    RECORD(OAINetStatus),
    RECORD(OAISystemConfig),
    RECORD(OAISystemStatus),
    RECORD(OAISystemDiscover),
    RECORD(OAISystemPassword),
    RECORD(OAISystemPasswordResponse),
    RECORD(OAISupportLog),
    RECORD(OAIFavoriteSource),
    RECORD(OAITimeConfig),
    RECORD(OAIDebug),
};

constexpr size_t kRecordCount = sizeof(kRecords) / sizeof(kRecords[0]);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const Factory make = kRecords[data[0] % kRecordCount];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), int(size - 1));

    // Read, write, read again: once a record has written its content, reading
    // that text back writes the same object. (The first write may still
    // normalise: text from numbers, clamped indexes, whole-second times, and
    // 64-bit counters beyond 2^53 rounded to what a JSON number holds.)
    std::unique_ptr<OAIObject> first = make(text);
    std::unique_ptr<OAIObject> second = make(first->asJson());
    std::unique_ptr<OAIObject> third = make(second->asJson());
    if (third->asJsonObject() != second->asJsonObject())
        std::abort();

    // Reading again into the same record appends lists and must not crash.
    first->fromJson(text);
    (void)first->asJson();
    (void)first->isSet();

    // The same text through the other readers.
    qint32 i32 = 0;
    qint64 i64 = 0;
    double d = 0;
    bool b = false;
    QDateTime dt;
    QByteArray bytes;
    (void)fromStringValue(text, i32);
    (void)fromStringValue(text, i64);
    (void)fromStringValue(text, d);
    (void)fromStringValue(text, b);
    (void)fromStringValue(text, dt);
    (void)fromStringValue(text, bytes);
    (void)fromStringValue(text, *second);
    OAIBankMode mode;
    OAIRateType rate;
    mode.fromJson(text);
    rate.fromJson(text);
    (void)mode.asJson();
    (void)rate.asJson();

    const QJsonValue root = OAIObject::parseObject(text).value(QStringLiteral("v"));
    QList<qint32> ints;
    QList<QString> texts;
    QList<QDateTime> times;
    (void)fromJsonValue(ints, root);
    (void)fromJsonValue(texts, root);
    (void)fromJsonValue(times, root);
    (void)fromJsonValue(i64, root);
    (void)toJsonValue(texts);
    return 0;
}
