#include "relmodevicemodel.h"

#include "kdr7card.h"
#include "kdr7devicescanner.h"
#include "relmobankmodel.h"
#include "system/zukprocess.h"
#include "videoformatkdr7.h"

#include <QDebug>

#include <string>

namespace {

bool openCard(int index, CKDR7Card& card)
{
    return index >= 0 && CKDR7DeviceScanner::GetDeviceAtIndex(uint32_t(index), card) && card.IsOpen();
}

} // namespace

RelmoDeviceModel::RelmoDeviceModel(RelmoConfig& config, int index)
    : QObject(nullptr)
    , m_config(config)
    , m_index(index)
    , m_processId(int(ZUKProcess::GetPid()))
{
    CKDR7Card card;
    if (openCard(index, card)) {
        grabControl();
        m_banks.append(new RelmoBankModel(config, index, 0, 4));
        m_banks.append(new RelmoBankModel(config, index, 1, 4));
    } else {  // logged: a card that vanished since the scan would otherwise go unnoticed
        qWarning() << "RelmoDeviceModel: no card at index" << index;
    }
    // The installed firmware's build date and time, read from the header in
    // the card's flash; they stay empty when the card or header is unreadable.
    uint32_t programBytes = 0;
    std::string date, time;
    if (card.GetInstalledBitfileInfo(programBytes, date, time)) {
        m_bitfileDate = QString::fromStdString(date);
        m_bitfileTime = QString::fromStdString(time);
    }
    card.Close();
}

RelmoDeviceModel::~RelmoDeviceModel()
{
    while (!m_banks.isEmpty())
        delete m_banks.takeFirst();
    releaseControl();
}

void RelmoDeviceModel::grabControl()
{
    CKDR7Card card;
    if (!openCard(m_index, card))
        return;
    KDR7EveryFrameTaskMode mode = KDR7EveryFrameTaskMode(255);
    if (card.GetEveryFrameServices(mode))
        m_savedMode = mode;
    card.SetEveryFrameServices(KDR7_OEM_TASKS);
    m_claimed = true;
    // The service runs on without the stream, but the operator is told why a channel may not run.
    if (!card.AcquireStreamForApplication(kAppCode, m_processId))
        qWarning() << "RelmoDeviceModel: card" << m_index << "stream is owned by another application";
}

void RelmoDeviceModel::releaseControl()
{
    CKDR7Card card;
    if (!m_claimed || !openCard(m_index, card))
        return;
    card.ReleaseStreamForApplication(kAppCode, m_processId);
    // A mode that could not be read before the claim is not written back.
    if (m_savedMode != KDR7EveryFrameTaskMode(255))
        card.SetEveryFrameServices(m_savedMode);
    m_claimed = false;
    // Said in the log: a shutdown then shows each card handed back with its old mode.
    qInfo() << "RelmoDeviceModel: card" << m_index << "released";
}

CKDR7Card* RelmoDeviceModel::statusCard() const
{
    if (!m_statusCard) {
        auto card = std::make_unique<CKDR7Card>();
        if (!openCard(m_index, *card))
            return nullptr;
        m_statusCard = std::move(card);
    }
    return m_statusCard.get();
}

QString RelmoDeviceModel::getReferenceFormat() const
{
    const QString unknown = QStringLiteral("unknown");
    std::lock_guard<std::mutex> hold(m_statusCardLock);
    CKDR7Card* card = statusCard();
    if (card == nullptr)
        return unknown;
    const ZUKVideoFormatKdr7 format(card->GetReferenceVideoFormat());
    const QString name = QString::fromUtf8(format.QueryDisplayName());
    return name == QLatin1String("????@????") ? unknown : name;
}

bool RelmoDeviceModel::getDieTemperature(double& celsius) const
{
    celsius = 0;
    std::lock_guard<std::mutex> hold(m_statusCardLock);
    CKDR7Card* card = statusCard();
    if (card == nullptr)
        return false;
    if (card->GetDieTemperature(celsius, KDR7DieTempScale_Celsius))
        return true;
    m_statusCard.reset();
    return false;
}

void RelmoDeviceModel::signalStopBanks()
{
    for (RelmoBankModel* bank : m_banks)
        bank->signalStopBankEngine();
}

void RelmoDeviceModel::waitForBanks()
{
    for (RelmoBankModel* bank : m_banks)
        bank->waitForBankEngineStop();
}

void RelmoDeviceModel::resetTileStatusParams()
{
    for (RelmoBankModel* bank : m_banks)
        bank->resetTileStatusParams();
}

void RelmoDeviceModel::startBankEngine(int bank)
{
    if (bank < 0 || bank >= m_banks.size())
        return;
    m_banks.at(bank)->startBankEngine();
}
