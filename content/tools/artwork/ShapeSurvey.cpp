/*
 * Goes over an indexed picture by rows to count key pixels and the runs of key and opaque pixels,
 * then floods it into connected areas, once for the opaque pieces and once for the enclosed key
 * areas. The constructor does the whole measurement, so the accessors and report() only read
 * finished figures.
 */
#include "ShapeSurvey.h"

#include <QString>

#include <vector>

// The picture is held by reference and report() reads its size again, so it must outlive the
// survey.
ShapeSurvey::ShapeSurvey(const QImage &indexed, int key)
    : m_image(indexed)
    , m_key(key)
{
    for (int y = 0; y < m_image.height(); ++y) {
        const uchar *row = m_image.constScanLine(y);
        int keyRuns = 0, opaqueRuns = 0;
        for (int x = 0; x < m_image.width(); ++x) {
            // Reads one byte per pixel, so the picture must be in an 8-bit indexed format.
            const bool k = row[x] == m_key;
            m_keyPixels += k;
            // A run starts at the left edge or where the state differs from the left neighbour. A
            // row of key, key, opaque, opaque, key gives two key runs and one opaque run.
            if (x == 0 || k != (row[x - 1] == m_key))
                ++(k ? keyRuns : opaqueRuns);
        }
        m_keyRuns += keyRuns;
        m_maxKeyRuns = std::max(m_maxKeyRuns, keyRuns);
        m_maxOpaqueRuns = std::max(m_maxOpaqueRuns, opaqueRuns);
    }
    m_pieces = components(false, false);
    m_holes = components(true, true);
}

QList<ShapeSurvey::Area> ShapeSurvey::components(bool keyed, bool enclosedOnly) const
{
    const int w = m_image.width();
    const int h = m_image.height();
    std::vector<char> seen(size_t(w) * size_t(h), 0);
    QList<Area> out;
    for (int y0 = 0; y0 < h; ++y0) {
        for (int x0 = 0; x0 < w; ++x0) {
            if (seen[size_t(y0) * w + x0] || (m_image.pixelIndex(x0, y0) == m_key) != keyed)
                continue;
            Area area;
            bool touchesEdge = false;
            // An explicit stack replaces recursion, so a large area cannot exhaust the call stack.
            std::vector<QPoint> stack {QPoint(x0, y0)};
            seen[size_t(y0) * w + x0] = 1;
            while (!stack.empty()) {
                const QPoint pt = stack.back();
                stack.pop_back();
                ++area.pixels;
                area.bounds |= QRect(pt, QSize(1, 1));
                touchesEdge |= pt.x() == 0 || pt.y() == 0 || pt.x() == w - 1 || pt.y() == h - 1;
                // Only the four direct neighbours join an area; pixels that touch at a corner
                // alone count as separate areas.
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = pt + d;
                    if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h)
                        continue;
                    char &s = seen[size_t(n.y()) * w + n.x()];
                    if (!s && (m_image.pixelIndex(n.x(), n.y()) == m_key) == keyed) {
                        // Marked when pushed, not when popped, so a pixel reached from two sides
                        // is counted once.
                        s = 1;
                        stack.push_back(n);
                    }
                }
            }
            // A key area that reaches the border belongs to the outside of the shape, not to its
            // holes.
            if (!enclosedOnly || !touchesEdge)
                out.append(area);
        }
    }
    return out;
}

QString ShapeSurvey::report() const
{
    const int total = m_image.width() * m_image.height();
    QString s = QString("key pixels %1 of %2 (%3 %)\n")
                    .arg(m_keyPixels)
                    .arg(total)
                    .arg(100.0 * m_keyPixels / total, 0, 'f', 2);
    auto describe = [](const Area &a) {
        return QString("%1 pixels, rows %2-%3 x columns %4-%5\n")
            .arg(a.pixels)
            .arg(a.bounds.top())
            .arg(a.bounds.bottom())
            .arg(a.bounds.left())
            .arg(a.bounds.right());
    };
    for (const Area &a : m_pieces)
        s += "piece: " + describe(a);
    for (const Area &a : m_holes)
        s += "hole: " + describe(a);
    s += QString("key runs %1 (at most %2 in a row), opaque runs at most %3 in a row\n")
             .arg(m_keyRuns)
             .arg(m_maxKeyRuns)
             .arg(m_maxOpaqueRuns);
    return s;
}
