/*
 * Shows a picture in a label, rebuilding the pixmap from the kept image whenever the picture or
 * its transparency changes.
 */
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
    // A null picture leaves the control's size as it was.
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
    const QImage picture = m_picture.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = picture.pixel(0, picture.height() - 1);
    QPixmap shown = QPixmap::fromImage(picture);
    // Pixels of the key colour vanish wherever they are, inside the picture as well as around it.
    shown.setMask(QBitmap::fromImage(picture.createMaskFromColor(key, Qt::MaskInColor)));
    setPixmap(shown);
}
