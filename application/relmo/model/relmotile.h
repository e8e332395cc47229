#pragma once

// The end point of one channel inside the service: the bank model connects a
// tile to its engine as the sink of the tile's channel. The tile keeps a copy
// of its own tile settings (the bank model reads it when it programs the
// engine) and answers the engine's preview-window query.

#include "relmoconfig.h"
#include "streamsio.h"

#include <QMutex>
#include <QObject>

class RelmoTile : public QObject, public StreamsIo
{
    Q_OBJECT

public:
    explicit RelmoTile(QObject* parent = nullptr);
    ~RelmoTile() override;

    void setIndices(int device, int bank, int tile);
    void setConfigPointer(RelmoConfig* config);
    void handleConfigChanges();

    // A copy of this tile's settings as last stored.
    OAITile data() const;

    int deviceIndex() const { return m_device; }
    int bankIndex() const { return m_bank; }
    int tileIndex() const { return m_tile; }
    int slotIndex() const { return m_slot; }

    int Open() override;
    using StreamsLib::Open;
    int Close() override;
    int Query(StreamsData& data) override;
    int Set(StreamsData& data) override;
    int Read(StreamsData& data) override;
    int Write(StreamsData& data) override;

private:
    mutable QMutex m_lock;
    OAITile m_tileRecord;
    RelmoConfig* m_config = nullptr;
    int m_device = 0;
    int m_bank = 0;
    int m_tile = 0;
    int m_slot = 0;
};
