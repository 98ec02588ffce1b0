#include "PictureControl.h"

#include <QBitmap>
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
    QPixmap pixmap = QPixmap::fromImage(m_picture);
    if (m_transparent) {
        const QRgb key = m_picture.pixel(0, m_picture.height() - 1);
        pixmap.setMask(QBitmap::fromImage(m_picture.createMaskFromColor(key, Qt::MaskOutColor)));
    }
    setPixmap(pixmap);
}
