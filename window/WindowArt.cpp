/*
 * Builds the window's pictures in two stages. The constructor composes the background and the
 * topic icon as plain images, splitting the background into horizontal bands over several threads;
 * the getters later turn images into pixmaps and keep them in mutable members. The background
 * takes its undrawn and half-drawn pixels from a ground picture, which is cached for the whole
 * process under a mutex and so shared by all instances. Button pictures skip the first stage and
 * are painted on request.
 */
#include "WindowArt.h"

#include "FormScale.h"
#include "FormTable.h"
#include "art/BackgroundPainter.h"
#include "art/ButtonStripPainter.h"
#include "art/TubeIconPainter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace {

QPixmap withRatio(const QImage &image, qreal ratio)
{
    QPixmap pixmap = QPixmap::fromImage(image);
    // The ratio changes only the logical size: 600 pixels at a ratio of 2 cover 300 logical ones.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// The ground of the last picture asked for: it is the same for every zoom.
QImage groundOf(const QImage &background)
{
    static std::mutex guard;
    static qint64 key = 0;
    static QImage ground;
    const std::lock_guard<std::mutex> lock(guard);
    // The null test covers the first call, when no ground exists whatever the key. The lock is
    // held while the ground is built, so a second caller waits and then reuses it.
    if (key != background.cacheKey() || ground.isNull()) {
        ground = WindowArt::GroundFrom(background);
        key = background.cacheKey();
    }
    return ground;
}

// The dense drawing over the ground (the 1x picture, nearest neighbour), for the rows of
// `band`: drawn pixels as drawn, the drawing's soft edges over the ground, never over the key.
void drawBand(QImage &out, const QImage &ground, qreal density, const QRect &band,
              const std::vector<int> &columns)
{
    const QImage art = BackgroundPainter().paint(density, band);
    // Sampling at pixel centres can still run past the end: 3 rows at density 1.5 round to 5, and
    // row 4 gives 4.5 / 1.5 = 3, so it is held at 2.
    const int lastRow = ground.height() - 1;
    for (int y = 0; y < band.height(); ++y) {
        const int row = band.y() + y;
        const auto *from = reinterpret_cast<const QRgb *>(art.constScanLine(y));
        const auto *under = reinterpret_cast<const QRgb *>(
            ground.constScanLine(std::min(lastRow, int((row + 0.5) / density))));
        auto *to = reinterpret_cast<QRgb *>(out.scanLine(row));
        for (int x = 0; x < band.width(); ++x) {
            const QRgb a = from[x];
            const int alpha = qAlpha(a);
            if (alpha == 255) {
                to[x] = a;
                continue;
            }
            const QRgb g = under[columns[size_t(x)]];
            // The source is added unweighted, so it must be premultiplied by its alpha. Adding 127
            // rounds the division to nearest: s 100, d 200, alpha 128 gives 100 + 25527 / 255 =
            // 200.
            auto over = [alpha](int s, int d) {
                return s + (d * (255 - alpha) + 127) / 255;
            };
            to[x] =
                qRgb(over(qRed(a), qRed(g)), over(qGreen(a), qGreen(g)), over(qBlue(a), qBlue(g)));
        }
    }
}

} // namespace

WindowArt::WindowArt(const QImage &background, qreal scale, qreal ratio)
    : m_scale(scale)
    , m_ratio(ratio)
{
    const qreal density = scale * ratio;
    if (!background.isNull()) {
        const QImage ground = groundOf(background);
        const QSize dense(int(std::lround(background.width() * density)),
                          int(std::lround(background.height() * density)));
        // Starts with undefined pixels; the bands together must cover each row.
        QImage shown(dense, QImage::Format_RGB32);
        std::vector<int> columns(size_t(dense.width()));
        for (int x = 0; x < dense.width(); ++x)
            columns[size_t(x)] = std::min(ground.width() - 1, int((x + 0.5) / density));
        // The drawing is the costly part: bands of it are drawn side by side, each into its
        // own image and its own rows of the result, and joined before anything is shown.
        const int bands = std::clamp(int(std::thread::hardware_concurrency()), 1, 6);
        // Rounded up so that no row is left over. Later bands may then be empty: 10 rows in 6
        // bands make 2 each, and the last would start at row 10 with height 0.
        const int rows = (dense.height() + bands - 1) / bands;
        std::vector<std::thread> workers;
        for (int i = 1; i < bands; ++i) {
            const QRect band(0, i * rows, dense.width(), std::min(rows, dense.height() - i * rows));
            if (band.height() > 0)
                workers.emplace_back(
                    [&, band] { drawBand(shown, ground, density, band, columns); });
        }
        // The calling thread draws the first band itself, so one band needs no worker.
        drawBand(shown, ground, density, QRect(0, 0, dense.width(), std::min(rows, dense.height())),
                 columns);
        for (std::thread &worker : workers)
            worker.join();
        // Shared only after the joins: with a second reference to the pixels, scanLine in a worker
        // would detach the image while others write to it.
        m_backgroundImage = shown;
    }
    m_topicIconImage = TubeIconPainter().paint(Form::Scaled(Form::MenuIcon.width(), density));
}

QPixmap WindowArt::Background() const
{
    if (m_background.isNull() && !m_backgroundImage.isNull())
        m_background = withRatio(m_backgroundImage, m_ratio);
    return m_background;
}

QPixmap WindowArt::TopicIcon() const
{
    if (m_topicIcon.isNull())
        m_topicIcon = withRatio(m_topicIconImage, m_ratio);
    return m_topicIcon;
}

QPixmap WindowArt::Button(int index) const
{
    if (index < 0 || index >= int(m_buttons.size()))
        return {};
    // A reference to the slot, so the assignment below fills the cache.
    QPixmap &button = m_buttons[size_t(index)];
    if (button.isNull())
        button = withRatio(ButtonStripPainter().paint(index, m_scale * m_ratio), m_ratio);
    return button;
}

QImage WindowArt::GroundFrom(const QImage &background)
{
    const QImage source = background.convertToFormat(QImage::Format_RGB32);
    QImage ground = source;
    const int width = source.width();
    const int height = source.height();
    // Palette pictures are keyed by index, so the key's pixels are found on the picture itself.
    const bool indexed = background.format() == QImage::Format_Indexed8;
    // The top-left pixel defines the key, so the picture must not be empty.
    const uint key = indexed ? background.constScanLine(0)[0] : background.pixel(0, 0);
    auto isKey = [&](int x, int y) {
        return (indexed ? uint(background.constScanLine(y)[x]) : background.pixel(x, y)) == key;
    };
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(ground.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (!isKey(x, y))
                continue;
            // Side neighbours come before diagonal ones, and the first drawn one wins. Tests and
            // colours come from the unchanged pictures, not from the ground being written, so the
            // fill reaches exactly one pixel into the key area.
            for (const QPoint step : {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1),
                                      QPoint(-1, -1), QPoint(1, -1), QPoint(-1, 1), QPoint(1, 1)}) {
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
