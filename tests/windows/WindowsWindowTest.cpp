// The main window on the Windows platform itself: the position handler snaps what the system
// proposes, whoever moves the window, and the outline is the window's region.

#include "window/KodMenu.h"

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>
#include <windows.h>

namespace {

class WindowsWindow : public testing::Test
{
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("windows"));
        hwnd = reinterpret_cast<HWND>(window.winId());
        ASSERT_TRUE(IsWindow(hwnd)) << "the window has no native handle";
        screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        ASSERT_GT(screen.width(), window.width());
        ASSERT_GT(screen.height(), window.height());
    }

    // The position the handler leaves in a WM_WINDOWPOSCHANGING sent to the window.
    QPoint proposed(QPoint position, QSize size)
    {
        WINDOWPOS record {hwnd,
                          nullptr,
                          position.x(),
                          position.y(),
                          size.width(),
                          size.height(),
                          SWP_NOZORDER | SWP_NOACTIVATE};
        SendMessageW(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&record));
        return {record.x, record.y};
    }

    QRect windowRect() const
    {
        RECT r;
        GetWindowRect(hwnd, &r);
        return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
    }

    TMenuGL window;
    HWND hwnd = nullptr;
    QSize screen;
};

TEST_F(WindowsWindow, PositionHandlerSnapsEachProposal)
{
    const int right = screen.width() - window.width(); // x with the right edges together
    const int bottom = screen.height() - window.height(); // y with the bottom edges together
    struct Case
    {
        QPoint proposed;
        QPoint expected;
    };
    const Case cases[] = {
        {{9, 100}, {0, 100}},
        {{10, 100}, {10, 100}},
        {{-50, 100}, {0, 100}},
        {{right - 10, 100}, {right - 10, 100}},
        {{right - 9, 100}, {right, 100}},
        {{100, 9}, {100, 0}},
        {{100, 10}, {100, 10}},
        {{100, bottom - 10}, {100, bottom - 10}},
        {{100, bottom - 9}, {100, bottom}},
        {{-3, bottom + 50}, {0, bottom}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(proposed(c.proposed, window.size()), c.expected)
            << c.proposed.x() << "," << c.proposed.y();
    }
}

TEST_F(WindowsWindow, PositionHandlerUsesTheWindowsOwnSize)
{
    // A proposal of another size snaps by the window's size all the same.
    const int right = screen.width() - window.width();
    EXPECT_EQ(proposed({right - 5, 100}, {10, 10}), QPoint(right, 100));
    EXPECT_EQ(proposed({right - 5, 100}, {0, 0}), QPoint(right, 100));
}

TEST_F(WindowsWindow, MovesBySetWindowPosLandSnapped)
{
    struct Case
    {
        QPoint asked;
        QPoint expected;
    };
    const int right = screen.width() - window.width();
    for (const Case &c : {Case {{5, 120}, {0, 120}}, Case {{200, 150}, {200, 150}},
                          Case {{right - 3, 4}, {right, 0}}}) {
        SetWindowPos(hwnd, nullptr, c.asked.x(), c.asked.y(), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        EXPECT_EQ(windowRect().topLeft(), c.expected) << c.asked.x() << "," << c.asked.y();
        EXPECT_EQ(windowRect().size(), window.size());
    }
}

TEST_F(WindowsWindow, OutlineIsTheWindowRegion)
{
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(hwnd, region), ERROR) << "the window has no region";
    // Points of the picture, in window coordinates: holes of its key colour, and the machine.
    struct Case
    {
        QPoint point;
        bool inside;
    };
    for (const Case &c : {Case {{0, 0}, false}, Case {{477, 298}, false}, Case {{31, 91}, false},
                          Case {{171, 114}, false}, Case {{110, 60}, true}, Case {{300, 30}, true},
                          Case {{240, 150}, true}}) {
        EXPECT_EQ(PtInRegion(region, c.point.x(), c.point.y()) != 0, c.inside)
            << c.point.x() << "," << c.point.y();
    }
    DeleteObject(region);
}

} // namespace
