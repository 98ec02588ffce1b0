#include "WindowArt.h"

#include "FormScale.h"
#include "FormTable.h"

#include "BackgroundPainter.h"
#include "ButtonStripPainter.h"
#include "TubeIconPainter.h"

#include <QPainter>

#include <cmath>

namespace {

QPixmap withRatio(const QImage &image, qreal ratio)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

WindowArt::WindowArt(const QImage &background, qreal scale, qreal ratio)
    : m_scale(scale)
    , m_ratio(ratio)
{
    const qreal density = scale * ratio;
    if (!background.isNull()) {
        const QSize dense(int(std::lround(background.width() * density)),
                          int(std::lround(background.height() * density)));
        QImage shown = GroundFrom(background).scaled(dense, Qt::IgnoreAspectRatio,
                                                     Qt::FastTransformation);
        QPainter painter(&shown);
        painter.drawImage(0, 0, BackgroundPainter().paint(density));
        painter.end();
        m_background = withRatio(shown, ratio);
    }
    m_strip = ButtonStripPainter().paint(density);
    m_cell = ButtonStripPainter::cellAt(density);
    m_topicIcon = withRatio(
        TubeIconPainter().paint(Form::Scaled(Form::MenuIcon.width(), density)), ratio);
}

QPixmap WindowArt::Button(int index) const
{
    if (index < 0 || index >= ButtonStripPainter::Count)
        return {};
    const int columns = ButtonStripPainter::Columns;
    return withRatio(
        m_strip.copy((index % columns) * m_cell, (index / columns) * m_cell, m_cell, m_cell),
        m_ratio);
}

QImage WindowArt::GroundFrom(const QImage &background)
{
    const QImage source = background.convertToFormat(QImage::Format_RGB32);
    QImage ground = source;
    const int width = source.width();
    const int height = source.height();
    // Palette pictures are keyed by index, so the key's pixels are found on the picture itself.
    const bool indexed = background.format() == QImage::Format_Indexed8;
    const uint key = indexed ? background.constScanLine(0)[0] : background.pixel(0, 0);
    auto isKey = [&](int x, int y) {
        return (indexed ? background.constScanLine(y)[x] : background.pixel(x, y)) == key;
    };
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(ground.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (!isKey(x, y))
                continue;
            for (const QPoint step : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1),
                                      QPoint(-1, -1), QPoint(1, -1), QPoint(-1, 1),
                                      QPoint(1, 1)}) {
                const int nx = x + step.x();
                const int ny = y + step.y();
                if (nx >= 0 && ny >= 0 && nx < width && ny < height && !isKey(nx, ny)) {
                    line[x] = source.pixel(nx, ny);
                    break;
                }
            }
        }
    }
    return ground;
}
