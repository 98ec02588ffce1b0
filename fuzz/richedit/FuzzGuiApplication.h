#pragma once

#include "platform/richedit/FontSubstitutes.h"

#include <QGuiApplication>

// Fonts and images need a GUI application; the fuzzers make one, offscreen, on first use.
inline void ensureGuiApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto *created = new QGuiApplication(argc, argv);
        InstallFontSubstitutes();
        return created;
    }();
    (void)app;
}
