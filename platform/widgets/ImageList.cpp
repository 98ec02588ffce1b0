/*
 * Cuts single images out of a strip by number and applies the mask to them. GetBitmap paints what
 * Icon returns over the background, and both rely on cell to turn away numbers that have no image.
 */
#include "ImageList.h"

#include <QBitmap>
#include <QPainter>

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
    // A strip 64 wide with 16 by 16 cells has 4 columns, so index 5 lies at (16, 16). A zero width
    // gives no columns instead of a division by zero.
    const int columns = m_imageSize.width() > 0 ? m_colour.width() / m_imageSize.width() : 0;
    if (index < 0 || index >= m_count || columns <= 0)
        return {};
    const QRect rect(
        QPoint((index % columns) * m_imageSize.width(), (index / columns) * m_imageSize.height()),
        m_imageSize);
    // A cell that reaches past the strip counts as missing, even when its index is below the
    // count.
    return m_colour.rect().contains(rect) ? rect : QRect();
}

QImage ImageList::GetBitmap(int index) const
{
    const QPixmap icon = Icon(index);
    if (icon.isNull())
        return {};
    QImage image(m_imageSize, QImage::Format_ARGB32);
    image.fill(m_background.isValid() ? m_background.rgb() : qRgba(0, 0, 0, 0));
    QPainter painter(&image);
    painter.drawPixmap(0, 0, icon);
    return image;
}

QPixmap ImageList::Icon(int index) const
{
    const QRect source = cell(index);
    if (source.isNull())
        return {};
    // The strip's own alpha is not its transparency: the mask alone says which pixels show.
    QPixmap icon = QPixmap::fromImage(m_colour.copy(source).convertToFormat(QImage::Format_RGB32));
    // A bitmap takes white as transparent, whichever index the reader gave it.
    if (!m_mask.isNull() && m_mask.rect().contains(source))
        icon.setMask(QBitmap::fromImage(m_mask.copy(source), Qt::ThresholdDither));
    return icon;
}
