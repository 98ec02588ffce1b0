#pragma once

#include <QImage>
#include <QList>
#include <QRect>

// Measures the outline an 8-bit picture gives a window keyed on one palette index: how many
// pixels are cut, the separate opaque pieces, the enclosed holes and the row runs.
class ShapeSurvey
{
public:
    struct Area
    {
        int pixels = 0;
        QRect bounds;
    };

    ShapeSurvey(const QImage &indexed, int key);

    int keyPixels() const { return m_keyPixels; }
    const QList<Area> &pieces() const { return m_pieces; }
    const QList<Area> &holes() const { return m_holes; }
    int keyRuns() const { return m_keyRuns; }
    int maxKeyRunsInRow() const { return m_maxKeyRuns; }
    int maxOpaqueRunsInRow() const { return m_maxOpaqueRuns; }
    QString report() const;

private:
    QList<Area> components(bool keyed, bool enclosedOnly) const;

    const QImage &m_image;
    int m_key;
    int m_keyPixels = 0;
    int m_keyRuns = 0;
    int m_maxKeyRuns = 0;
    int m_maxOpaqueRuns = 0;
    QList<Area> m_pieces;
    QList<Area> m_holes;
};
