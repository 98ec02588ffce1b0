#pragma once

// Fontconfig reads its configuration and its font caches once per process, when the first
// widget asks for a font: 4-8 ms on the window's way to the screen. Made before the
// application object, a FontWarmUp has that reading done on a thread of its own while the
// application connects to the display and loads its plugins; it waits for the thread when it
// goes. Where Qt does not use fontconfig (Windows) it does nothing.

#include <thread>

class FontWarmUp
{
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

private:
    std::thread m_thread; // none where there is nothing to read ahead
};
