#include "TranslucentOutline.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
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
    const QPixmap shown = background.pixmap();
    if (shown.isNull())
        return;
    // Painted in the label's own coordinates: the clip scales with the pixmap's density, as the
    // mask does with the window's, so the two cut the same pixels.
    QPixmap cut(shown.size());
    cut.setDevicePixelRatio(shown.devicePixelRatio());
    cut.fill(Qt::transparent);
    QPainter painter(&cut);
    painter.setClipRegion(outline.translated(-background.pos()));
    painter.drawPixmap(0, 0, shown);
    painter.end();
    background.setPixmap(cut);
}
