#include "PictureControl.h"

#include <QPixmap>

PictureControl::PictureControl(QWidget *parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void PictureControl::SetPicture(const QImage &picture)
{
    m_picture = picture;
    if (!picture.isNull())
        resize(picture.size());
    updatePixmap();
}

void PictureControl::SetTransparent(bool transparent)
{
    m_transparent = transparent;
    updatePixmap();
}

void PictureControl::updatePixmap()
{
    if (m_picture.isNull()) {
        setPixmap(QPixmap());
        return;
    }
    if (!m_transparent) {
        setPixmap(QPixmap::fromImage(m_picture));
        return;
    }
    QImage shown = m_picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = shown.pixel(0, shown.height() - 1);
    for (int y = 0; y < shown.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(shown.scanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            if (line[x] == key)
                line[x] = qRgba(0, 0, 0, 0);
        }
    }
    setPixmap(QPixmap::fromImage(shown));
}
