#include "memoryimage.h"

#include <cstring>

namespace zuk {

MemBackedQImage::MemBackedQImage(QImage::Format format)
    : QObject(nullptr)
    , m_format(format)
{
}

MemBackedQImage::MemBackedQImage(const MemBackedQImage& other)
    : QObject(nullptr)
    , m_format(other.m_format)
{
    *this = other;
}

MemBackedQImage& MemBackedQImage::operator=(const MemBackedQImage& other)
{
    if (this == &other)
        return *this;
    m_format = other.m_format;
    m_timecode = other.m_timecode;
    m_timestamp = other.m_timestamp;
    m_image = QImage();
    if (other.m_image.isNull()) {
        m_buffer = other.m_buffer;
        return *this;
    }
    const size_t wrapped = size_t(other.m_image.height()) * size_t(other.m_image.bytesPerLine());
    if (other.m_image.constBits() != other.m_buffer.data() || wrapped > other.m_buffer.size()) {
        // The source picture was scaled and owns its pixels: copy those.
        m_buffer.setData(other.m_image.constBits(), static_cast<unsigned long>(wrapped));
    } else {
        m_buffer = other.m_buffer;
    }
    wrap(other.m_image.width(), other.m_image.height(), other.m_image.bytesPerLine());
    return *this;
}

MemBackedQImage::~MemBackedQImage()
{
    m_image = QImage();
}

void MemBackedQImage::wrap(int width, int height, int bytesPerLine)
{
    m_image = QImage();
    if (width <= 0 || height <= 0 || bytesPerLine <= 0 || m_buffer.size() == 0)
        return;
    const int depth = QImage::toPixelFormat(m_format).bitsPerPixel();
    if (m_format == QImage::Format_Invalid || qint64(bytesPerLine) * 8 < qint64(width) * depth)
        return;
    m_image = QImage(m_buffer.data(), width, height, bytesPerLine, m_format);
}

void MemBackedQImage::fillWithData(const unsigned char* data, int width, int height, int bytesPerLine, long timecode,
                                   long timestamp)
{
    m_image = QImage();
    const size_t size = (height > 0 && bytesPerLine > 0) ? size_t(height) * size_t(bytesPerLine) : 0;
    m_buffer.setData(data, static_cast<unsigned long>(size));
    m_buffer.setSize(static_cast<unsigned long>(size));
    // safer: null data is refused (nothing copied, the picture stays null), as copying would read from null.
    if (data)
        wrap(width, height, bytesPerLine);
    m_timecode = timecode;
    m_timestamp = timestamp;
}

void MemBackedQImage::scale(int width, int height, Qt::AspectRatioMode mode)
{
    if (m_image.isNull())
        return;
    QImage scaled = m_image.scaled(width, height, mode, Qt::FastTransformation);
    scaled.detach();
    m_image = scaled;
}

void MemBackedQImage::clear()
{
    m_image = QImage();
    m_buffer.setSize(0);
}

} // namespace zuk
