#include "relmotile.h"

#include "streamsdatawindow.h"

#include <QMutexLocker>

namespace {

enum WindowKey : int { kWinHandle = 2, kWinWidth = 3, kWinHeight = 4, kWinZero1 = 5, kWinZero2 = 6, kWinCode = 7,
                       kWinEnabled = 8 };

// "rgb ": 24-bit RGB, first character in the most significant byte.
constexpr long kRgbCode = (long('r') << 24) | (long('g') << 16) | (long('b') << 8) | long(' ');

} // namespace

RelmoTile::RelmoTile(QObject* parent)
    : QObject(parent)
{
    SetId("RelmoTile");
}

RelmoTile::~RelmoTile() = default;

void RelmoTile::setIndices(int device, int bank, int tile)
{
    m_device = device;
    m_bank = bank;
    m_tile = tile;
}

void RelmoTile::setConfigPointer(RelmoConfig* config)
{
    m_config = config;
    handleConfigChanges();
}

void RelmoTile::handleConfigChanges()
{
    if (!m_config)
        return;
    m_slot = m_config->absIndexForTile(m_device, m_bank, m_tile);
    {
        QMutexLocker locker(&m_lock);
        m_tileRecord = m_config->tileAt(m_device, m_bank, m_tile);
    }
    connect(m_config, &RelmoConfig::tileChanged, this,
            [this](int device, int bank, int tile, const OAITile& value) {
                if (device != m_device || bank != m_bank || tile != m_tile)
                    return;
                QMutexLocker locker(&m_lock);
                m_tileRecord = value;
            },
            Qt::DirectConnection);
}

OAITile RelmoTile::data() const
{
    QMutexLocker locker(&m_lock);
    return m_tileRecord;
}

int RelmoTile::Open()
{
    return StreamsIo::Open();
}

int RelmoTile::Close()
{
    return StreamsIo::Close();
}

int RelmoTile::Query(StreamsData& data)
{
    if (!data.IsSameId("StreamsDataWindow"))
        return StreamsIo::Query(data);
    // Previews are not drawn yet: the engine hands the tile audio-only
    // frames and spends nothing on scaling.
    StreamsDataWindow window;
    window.SetType(kWinHandle, long(reinterpret_cast<intptr_t>(this)));
    window.SetType(kWinWidth, 256L);
    window.SetType(kWinHeight, 144L);
    window.SetType(kWinZero1, 0L);
    window.SetType(kWinZero2, 0L);
    window.SetType(kWinCode, kRgbCode);
    window.SetType(kWinEnabled, 0L);
    data.Set(window);
    return 0;
}

int RelmoTile::Set(StreamsData& data)
{
    if (data.IsSameId("StreamsDataWindow"))
        return 0;
    return StreamsIo::Set(data);
}

int RelmoTile::Read(StreamsData& data)
{
    return StreamsIo::Read(data);
}

int RelmoTile::Write(StreamsData&)
{
    return 0;
}
