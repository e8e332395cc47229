// Per-tile live slots: preview picture, audio peaks and tile status of each of
// sixteen tiles, each part under its own lock, written by the engines' preview
// threads and read by the REST handlers. Signals go out after the unlock.
#include "relmoconfig.h"

#include <QMutexLocker>

namespace {

bool slotIndexOk(int absIndex)
{
    return absIndex >= 0 && absIndex < RelmoConfig::kLiveSlots;
}

} // namespace

bool RelmoConfig::insertVideoPreview(int absIndex, const QString& data, const QString& timecode)
{
    if (!slotIndexOk(absIndex))
        return false;
    {
        PreviewSlot& slot = *m_previews[size_t(absIndex)];
        QMutexLocker locker(&slot.lock);
        slot.data = data;
        slot.timecode = timecode;
    }
    emit previewChanged(absIndex, data, timecode);
    return true;
}

bool RelmoConfig::insertVideoPreview(int device, int bank, int tile, const QString& data, const QString& timecode)
{
    return insertVideoPreview(absTileIndex(device, bank, tile), data, timecode);
}

bool RelmoConfig::videoPreviewAt(int absIndex, QString& data, QString& timecode) const
{
    if (!slotIndexOk(absIndex))
        return false;
    const PreviewSlot& slot = *m_previews[size_t(absIndex)];
    QMutexLocker locker(&slot.lock);
    data = slot.data;
    timecode = slot.timecode;
    return true;
}

bool RelmoConfig::videoPreviewAt(int device, int bank, int tile, QString& data, QString& timecode) const
{
    return videoPreviewAt(absTileIndex(device, bank, tile), data, timecode);
}

bool RelmoConfig::insert(int absIndex, const OAITileAudioPeaks& value)
{
    if (!slotIndexOk(absIndex))
        return false;
    {
        PeaksSlot& slot = *m_peaks[size_t(absIndex)];
        QMutexLocker locker(&slot.lock);
        slot.value = value;
    }
    emit peaksChanged(absIndex, value);
    return true;
}

bool RelmoConfig::insert(int device, int bank, int tile, const OAITileAudioPeaks& value)
{
    return insert(absTileIndex(device, bank, tile), value);
}

bool RelmoConfig::insert(int absIndex, const OAITileStatus& value)
{
    if (!slotIndexOk(absIndex))
        return false;
    {
        StatusSlot& slot = *m_statuses[size_t(absIndex)];
        QMutexLocker locker(&slot.lock);
        slot.value = value;
    }
    emit tileStatusChanged(absIndex, value);
    return true;
}

OAITileStatus RelmoConfig::tileStatusAt(int absIndex) const
{
    if (!slotIndexOk(absIndex))
        return OAITileStatus();
    const StatusSlot& slot = *m_statuses[size_t(absIndex)];
    QMutexLocker locker(&slot.lock);
    return slot.value;
}

QList<OAITileAudioPeaks> RelmoConfig::allPeaks() const
{
    QList<OAITileAudioPeaks> list;
    for (const auto& slot : m_peaks) {
        QMutexLocker locker(&slot->lock);
        list.append(slot->value);
    }
    return list;
}

QList<OAITileStatus> RelmoConfig::allTileStatus() const
{
    QList<OAITileStatus> list;
    for (const auto& slot : m_statuses) {
        QMutexLocker locker(&slot->lock);
        list.append(slot->value);
    }
    return list;
}
