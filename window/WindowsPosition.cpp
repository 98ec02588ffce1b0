// The Windows position handler: the system asks before it moves the window, so the proposed
// place is snapped there, whoever moves the window (a drag, the keyboard, another program).

#include "KodMenu.h"
#include "Snapping.h"

#include <windows.h>

bool TMenuGL::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    auto *msg = static_cast<MSG *>(message);
    if (msg->message != WM_WINDOWPOSCHANGING)
        return QWidget::nativeEvent(eventType, message, result);
    WMWindowPosChanging(*reinterpret_cast<WINDOWPOS *>(msg->lParam), msg->hwnd);
    *result = 0;
    return true;
}

void TMenuGL::WMWindowPosChanging(WINDOWPOS &position, HWND window)
{
    // The window's own size, not the proposed one; the primary screen's whole size.
    RECT rect;
    if (!GetWindowRect(window, &rect))
        return;
    const QPoint target =
        SnapToScreen({position.x, position.y}, {rect.right - rect.left, rect.bottom - rect.top},
                     {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
    position.x = target.x();
    position.y = target.y();
}
