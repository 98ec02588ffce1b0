#pragma once

// The form's look at a scale, shared by the window's creation and its zoom.

#include "FormScale.h"
#include "FormTable.h"

#include <QFont>
#include <QProxyStyle>
#include <QString>

#include <algorithm>

namespace FormLook {

// Font heights are given as character heights in pixels at 96 dpi, times the window's scale.
inline QFont formFont(int pixels = Form::TextPixels, bool bold = false, qreal scale = 1.0)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(std::max(1, Form::Scaled(pixels, scale)));
    font.setBold(bold);
    return font;
}

// The list's thin scroll bar, as wide as the window's scale makes it.
inline QString menuScrollBarStyle(qreal scale)
{
    return QStringLiteral(
               "QScrollBar:vertical { border: none; background: #e0e0e0; width: %1px; margin: 0; }"
               "QScrollBar::handle:vertical { background: #a0a0a0; min-height: %2px; }"
               "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
               "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; "
               "}")
        .arg(Form::Scaled(Form::ScrollBarWidth, scale))
        .arg(Form::Scaled(16, scale));
}

// The sheet's scroll bar in the style of the system, arrows and all, as wide as the list's at the
// window's scale: Qt's own width would stay the same at every zoom step.
class ScrollBarWidthStyle : public QProxyStyle
{
public:
    void SetWidth(int width) { m_width = width; }

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override
    {
        if (metric == PM_ScrollBarExtent)
            return m_width;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int m_width = Form::ScrollBarWidth;
};

// A font of the system's (the menus', the tooltips') at the window's scale, from the size it
// had before the window scaled it.
QFont ScaledSystemFont(const char *className, qreal scale);

} // namespace FormLook
