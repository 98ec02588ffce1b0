#pragma once

// A control that shows one picture at its own size and keeps the picture as it was given, so
// its pixel values (palette indexes included) can still be read after it is shown.

#include <QImage>
#include <QLabel>

class PictureControl : public QLabel
{
    Q_OBJECT

public:
    explicit PictureControl(QWidget *parent = nullptr);

    // Shows `picture` and takes its size. A null picture leaves the control empty.
    void SetPicture(const QImage &picture);
    const QImage &Picture() const { return m_picture; }

    // With `transparent`, the pixels of the picture's bottom-left colour are not drawn, so what
    // lies below shows through.
    void SetTransparent(bool transparent);

private:
    void updatePixmap();

    QImage m_picture;
    bool m_transparent = false;
};
