#pragma once

// The model of one KDR7 card: holds the card for the service (every-frame
// services in OEM mode, stream ownership under the code 'NDIQ' and the
// process id) from construction to destruction, owns the card's two bank
// models and answers the card facts of the status page. Every card access
// opens a card object of its own and closes it again, except the status
// page's once-a-second queries: they share one card object, opened at the
// first of them (opening a card by index scans every card on the machine).

#include "kdr7types.h"
#include "relmoconfig.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <mutex>

class CKDR7Card;

class RelmoBankModel;

class RelmoDeviceModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int index READ index NOTIFY indexChanged FINAL)
    Q_PROPERTY(int numBanks READ numBanks NOTIFY numBanksChanged FINAL)

public:
    // The application code under which the service holds a card's stream.
    static constexpr uint32_t kAppCode = (uint32_t('N') << 24) | (uint32_t('D') << 16) | (uint32_t('I') << 8) |
                                         uint32_t('Q');

    RelmoDeviceModel(RelmoConfig& config, int index);
    ~RelmoDeviceModel() override;

    RelmoDeviceModel(const RelmoDeviceModel&) = delete;
    RelmoDeviceModel& operator=(const RelmoDeviceModel&) = delete;

    int index() const { return m_index; }
    int numBanks() const { return m_banks.size(); }
    RelmoBankModel* bank(int index) const { return index >= 0 && index < m_banks.size() ? m_banks.at(index) : nullptr; }

    void grabControl();
    void releaseControl();

    QString getBitfileDate() const { return m_bitfileDate; }
    QString getBitfileTime() const { return m_bitfileTime; }
    QString getReferenceFormat() const;
    bool getDieTemperature(double& celsius) const;

    void signalStopBanks();
    void waitForBanks();
    void resetTileStatusParams();
    void startBankEngine(int bank);

signals:
    void indexChanged(const int& index);
    void numBanksChanged(const int& banks);

private:
    RelmoConfig& m_config;
    int m_index;
    int m_processId;
    KDR7EveryFrameTaskMode m_savedMode = KDR7EveryFrameTaskMode(255);
    // Whether the claim was made: its stream is given back at release even
    // when the card's mode could not be read before it.
    bool m_claimed = false;
    QString m_bitfileDate;
    QString m_bitfileTime;
    // The status queries' card (see above); dropped when a query fails, so
    // that the next one opens the card again.
    CKDR7Card* statusCard() const;
    mutable std::mutex m_statusCardLock;
    mutable std::unique_ptr<CKDR7Card> m_statusCard;
    QList<RelmoBankModel*> m_banks;
};
