#include "TranslucentOutline.h"

#include <QGuiApplication>
#include <QLabel>
#include <QWidget>

bool MaskLimitsInputOnly()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void ShowOnlyInsideOutline(QWidget &window, QLabel &background, const QRegion &outline)
{
    if (!MaskLimitsInputOnly())
        return;
    if (!window.testAttribute(Qt::WA_TranslucentBackground)) {
        if (window.testAttribute(Qt::WA_WState_Created))
            qWarning("Wzornik: the window was created before its outline; it stays opaque");
        window.setAttribute(Qt::WA_TranslucentBackground);
    }
    // A child's mask clips its painting in Qt's own drawing, whatever the display server, and
    // stays when the label is given a new pixmap: the key area is left transparent.
    background.setMask(outline.translated(-background.pos()));
}
