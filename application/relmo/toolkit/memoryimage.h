#pragma once

#include "bytebuffer.h"

#include <QImage>
#include <QObject>

namespace zuk {

// A picture whose pixels live in a byte buffer owned by the holder: a frame is
// copied in once and then used as an ordinary QImage.
class MemBackedQImage : public QObject
{
    Q_OBJECT

public:
    explicit MemBackedQImage(QImage::Format format);
    MemBackedQImage(const MemBackedQImage& other);
    MemBackedQImage& operator=(const MemBackedQImage& other);
    ~MemBackedQImage() override;

    // Copies height x bytesPerLine bytes and wraps them as a picture of the
    // holder's format. A bytes-per-line too small for the width, or a zero
    // height or bytes-per-line, leaves a null picture.
    void fillWithData(const unsigned char* data, int width, int height, int bytesPerLine, long timecode,
                      long timestamp);

    QImage& image() { return m_image; }
    const QImage& image() const { return m_image; }
    bool isValid() const { return !m_image.isNull(); }
    qint64 timecode() const { return m_timecode; }
    qint64 timestamp() const { return m_timestamp; }
    QImage::Format format() const { return m_format; }

    void scale(int width, int height, Qt::AspectRatioMode mode);
    void clear();

private:
    void wrap(int width, int height, int bytesPerLine);

    Buffer m_buffer;
    QImage::Format m_format;
    QImage m_image;
    qint64 m_timecode = 0;
    qint64 m_timestamp = 0;
};

} // namespace zuk
