#include "FontWarmUp.h"

#ifdef WZORNIK_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>

// FcInit is safe beside the first font Qt asks for on the main thread: whichever
// configuration is made first is the process's, and a second one made meanwhile is dropped.
FontWarmUp::FontWarmUp()
    : m_thread([] { FcInit(); })
{
}

#else

FontWarmUp::FontWarmUp() = default;

#endif

FontWarmUp::~FontWarmUp()
{
    if (m_thread.joinable())
        m_thread.join();
}
