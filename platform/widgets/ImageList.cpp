#include "ImageList.h"

ImageList::ImageList(QSize imageSize, QColor background)
    : m_imageSize(imageSize)
    , m_background(background)
{
}

void ImageList::SetStrip(const QImage &colour, const QImage &mask, int count)
{
    m_colour = colour.convertToFormat(QImage::Format_ARGB32);
    m_mask = mask;
    m_count = count;
}

QRect ImageList::cell(int index) const
{
    const int columns = m_imageSize.width() > 0 ? m_colour.width() / m_imageSize.width() : 0;
    if (index < 0 || index >= m_count || columns <= 0)
        return {};
    const QRect rect(
        QPoint((index % columns) * m_imageSize.width(), (index / columns) * m_imageSize.height()),
        m_imageSize);
    return m_colour.rect().contains(rect) ? rect : QRect();
}

QImage ImageList::GetBitmap(int index) const
{
    return draw(index, m_background.isValid() ? m_background.rgb() : qRgba(0, 0, 0, 0));
}

QImage ImageList::draw(int index, QRgb background) const
{
    const QRect source = cell(index);
    if (source.isNull())
        return {};
    QImage image(m_imageSize, QImage::Format_ARGB32);
    const bool masked = !m_mask.isNull() && m_mask.rect().contains(source);
    for (int y = 0; y < m_imageSize.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const auto *from = reinterpret_cast<const QRgb *>(m_colour.constScanLine(source.y() + y));
        for (int x = 0; x < m_imageSize.width(); ++x) {
            // By colour, not index: a reader may renumber a two-colour palette.
            const bool transparent =
                masked && qGray(m_mask.pixel(source.x() + x, source.y() + y)) >= 128;
            line[x] = transparent ? background : (from[source.x() + x] | 0xff000000u);
        }
    }
    return image;
}

QPixmap ImageList::Icon(int index) const
{
    const QImage image = draw(index, qRgba(0, 0, 0, 0));
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}
