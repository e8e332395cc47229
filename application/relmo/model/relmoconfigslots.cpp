// Per-tile live slots: preview picture, audio peaks and tile status of each of
// sixteen tiles, each part under its own std::mutex, written by the engines' preview
// threads and read by the REST handlers. Signals go out after the unlock.
#include "relmoconfig.h"
#include "system/zukmemory.h"

#include <QBuffer>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {

bool slotIndexOk(int absIndex)
{
    return absIndex >= 0 && absIndex < RelmoConfig::kLiveSlots;
}

// Replaces the record of one slot under its lock.
template <typename Slots, typename Value>
void storeInSlot(Slots& list, int absIndex, const Value& value)
{
    auto& slot = *list[size_t(absIndex)];
    std::lock_guard<std::mutex> locker(slot.lock);
    slot.value = value;
}

// Copies of every slot's record in slot order, each taken under its own lock.
template <typename Value, typename Slots>
QList<Value> copyAllSlots(const Slots& list)
{
    QList<Value> copies;
    for (const auto& slot : list) {
        std::lock_guard<std::mutex> locker(slot->lock);
        copies.append(slot->value);
    }
    return copies;
}

} // namespace

bool RelmoConfig::insertVideoPreview(int absIndex, const QString& data, const QString& timecode)
{
    if (!slotIndexOk(absIndex))
        return false;
    {
        PreviewSlot& slot = *m_previews[size_t(absIndex)];
        std::lock_guard<std::mutex> locker(slot.lock);
        slot.data = data;
        slot.timecode = timecode;
        slot.picture.reset();
        ++slot.serial;
    }
    emit previewChanged(absIndex, data, timecode);
    return true;
}

bool RelmoConfig::insertVideoPreview(int device, int bank, int tile, const QString& data, const QString& timecode)
{
    return insertVideoPreview(absTileIndex(device, bank, tile), data, timecode);
}

bool RelmoConfig::insertVideoPicture(int absIndex, const QImage& picture, const QString& timecode, int quality)
{
    if (picture.isNull())
        return false;
    const QImage rgb = picture.format() == QImage::Format_RGB888 ? picture
                                                                  : picture.convertToFormat(QImage::Format_RGB888);
    return insertVideoPicture(absIndex, rgb.constBits(), rgb.width(), rgb.height(), int(rgb.bytesPerLine()), timecode,
                              quality);
}

// No previewChanged here: the data URL exists only once a reader asks for it
// (and the signal has no receiver in the service).
bool RelmoConfig::insertVideoPicture(int absIndex, const unsigned char* rgb, int width, int height, int rowBytes,
                                     const QString& timecode, int quality)
{
    if (!slotIndexOk(absIndex) || !rgb || width <= 0 || height <= 0 || rowBytes < width * 3)
        return false;
    PreviewSlot& slot = *m_previews[size_t(absIndex)];
    std::shared_ptr<PreviewSlot::HeldPicture> held;
    {
        std::lock_guard<std::mutex> locker(slot.lock);
        held = std::move(slot.spare);
    }
    // Nobody else can reach the spare now: it is filled outside the lock.
    if (!held)
        held = std::make_shared<PreviewSlot::HeldPicture>();
    QImage& image = held->image;
    if (image.width() != width || image.height() != height || image.format() != QImage::Format_RGB888) {
        image = QImage(width, height, QImage::Format_RGB888);
        if (image.isNull())
            return false;
    }
    // A stored picture is read a few times a second at most, by another
    // thread: its bytes go straight to memory instead of first fetching every
    // line they overwrite into this thread's cache.
    unsigned char* to = image.bits();
    const size_t toStride = size_t(image.bytesPerLine());
    const size_t lineBytes = size_t(width) * 3;
    if (toStride == lineBytes && size_t(rowBytes) == lineBytes)
        ZUKMemory::StoreStreaming(to, rgb, lineBytes * size_t(height));
    else
        for (int y = 0; y < height; ++y)
            ZUKMemory::StoreStreaming(to + size_t(y) * toStride, rgb + size_t(y) * size_t(rowBytes), lineBytes);
    ZUKMemory::StreamFence();

    std::lock_guard<std::mutex> locker(slot.lock);
    // The picture it replaces is kept as the spare when no reader has it.
    if (slot.picture && slot.picture->readers == 0 && !slot.spare)
        slot.spare = std::move(slot.picture);
    slot.picture = std::move(held);
    slot.pictureTimecode = timecode;
    slot.quality = quality;
    ++slot.serial;
    return true;
}

QString RelmoConfig::jpegDataUrl(const QImage& picture, int quality)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPEG", quality))
        return QString();
    return QStringLiteral("data:image/jpeg;base64, ") + QString::fromLatin1(jpeg.toBase64());
}

bool RelmoConfig::videoPreviewAt(int absIndex, QString& data, QString& timecode) const
{
    if (!slotIndexOk(absIndex))
        return false;
    PreviewSlot& slot = *m_previews[size_t(absIndex)];
    std::unique_lock<std::mutex> locker(slot.lock);
    if (slot.picture) {
        // Encoded outside the lock, so that the engine's preview thread
        // never waits for it; kept unless a newer preview came meanwhile. A
        // picture that cannot be encoded leaves the slot's last preview.
        const std::shared_ptr<PreviewSlot::HeldPicture> picture = slot.picture;
        ++picture->readers;
        const QString pictureTimecode = slot.pictureTimecode;
        const int quality = slot.quality;
        const uint64_t serial = slot.serial;
        locker.unlock();
        const QString url = jpegDataUrl(picture->image, quality);
        locker.lock();
        --picture->readers;
        const bool stillNewest = slot.serial == serial;
        if (stillNewest)
            slot.picture.reset();
        // The last reader of a picture the slot no longer waits with hands
        // it back to the writer.
        if (picture->readers == 0 && slot.picture != picture && !slot.spare)
            slot.spare = picture;
        if (stillNewest) {
            if (!url.isEmpty()) {
                slot.data = url;
                slot.timecode = pictureTimecode;
            }
        } else if (slot.picture && !url.isEmpty()) {
            // A newer picture waits: this one is answered, not kept.
            data = url;
            timecode = pictureTimecode;
            return true;
        }
    }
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
    storeInSlot(m_peaks, absIndex, value);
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
    storeInSlot(m_statuses, absIndex, value);
    emit tileStatusChanged(absIndex, value);
    return true;
}

void RelmoConfig::mergeSlotFlags(int absIndex, OAITileStatus& status) const
{
    if (tileRestarting(absIndex))
        status.setRestarting(true);
    if (tileAudioChannels(absIndex) > 0)
        status.setAudioChannels(tileAudioChannels(absIndex));
}

OAITileStatus RelmoConfig::tileStatusAt(int absIndex) const
{
    if (!slotIndexOk(absIndex))
        return OAITileStatus();
    OAITileStatus status;
    {
        const StatusSlot& slot = *m_statuses[size_t(absIndex)];
        std::lock_guard<std::mutex> locker(slot.lock);
        status = slot.value;
    }
    // Not the record unchanged: the restart flag and channel count are kept
    // per slot beside it (the engines set them, not the tile that writes the
    // record), so a reader sees a restarting tile and its channels out.
    mergeSlotFlags(absIndex, status);
    return status;
}

void RelmoConfig::setTileAudioChannels(int absIndex, int channels)
{
    if (slotIndexOk(absIndex))
        m_tileAudioChannels[size_t(absIndex)].store(std::max(channels, 0), std::memory_order_relaxed);
}

int RelmoConfig::tileAudioChannels(int absIndex) const
{
    return slotIndexOk(absIndex) ? m_tileAudioChannels[size_t(absIndex)].load(std::memory_order_relaxed) : 0;
}

void RelmoConfig::setTileRestarting(int absIndex, bool restarting)
{
    if (slotIndexOk(absIndex))
        m_tileRestarting[size_t(absIndex)].store(restarting);
}

bool RelmoConfig::tileRestarting(int absIndex) const
{
    return slotIndexOk(absIndex) && m_tileRestarting[size_t(absIndex)].load();
}

QList<OAITileAudioPeaks> RelmoConfig::allPeaks() const
{
    return copyAllSlots<OAITileAudioPeaks>(m_peaks);
}

QList<OAITileStatus> RelmoConfig::allTileStatus() const
{
    QList<OAITileStatus> statuses = copyAllSlots<OAITileStatus>(m_statuses);
    // Each copy gains its slot's restart flag and channel count, as tileStatusAt.
    for (int i = 0; i < statuses.size(); ++i)
        mergeSlotFlags(i, statuses[i]);
    return statuses;
}

int64_t RelmoConfig::steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void RelmoConfig::markPreviewWatchedAt(int absIndex, int64_t nowMs)
{
    if (slotIndexOk(absIndex))
        m_previewWatchedMs[size_t(absIndex)].store(nowMs == 0 ? 1 : nowMs, std::memory_order_relaxed);
}

bool RelmoConfig::previewWatchedAt(int absIndex, int64_t nowMs) const
{
    if (!slotIndexOk(absIndex))
        return false;
    const int64_t asked = m_previewWatchedMs[size_t(absIndex)].load(std::memory_order_relaxed);
    return asked != 0 && nowMs - asked < kPreviewWatchMs;
}

void RelmoConfig::markPreviewWatched(int absIndex)
{
    markPreviewWatchedAt(absIndex, steadyMs());
}

void RelmoConfig::markPreviewWatched(int device, int bank, int tile)
{
    // Coordinates from outside: one out of range would name another tile.
    if (device < 0 || bank < 0 || bank >= numBanksPerDevice() || tile < 0 || tile >= numTilesPerBank())
        return;
    markPreviewWatched(absTileIndex(device, bank, tile));
}

bool RelmoConfig::previewWatched(int absIndex) const
{
    return previewWatchedAt(absIndex, steadyMs());
}
