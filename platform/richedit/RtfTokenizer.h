#pragma once

#include "platform/richedit/ReaderLimits.h"
#include "platform/richedit/RtfListener.h"

#include <cstddef>
#include <string_view>
#include <vector>

// Turns RTF bytes into control words, symbols, text runs and braces for a listener.
// It is iterative and never reads past the end. Reading stops after the brace that
// closes the outermost group; whatever follows it is ignored.
class RtfTokenizer
{
public:
    // Control words longer than `maxWordLength` letters are cut to that length.
    RtfTokenizer(std::string_view data, RtfListener &listener,
                 int maxWordLength = ReaderLimits {}.maxWordLength);

    void run();

    // Called by the listener from inside a group: the rest of that group, up to its
    // closing brace, is stepped over without being reported; the closing brace is then
    // reported as usual. Used for data the reader does not want (picture data in text-only
    // mode, unknown destinations), so it is scanned fast and never decoded.
    void skipCurrentGroup() { m_skipRequested = true; }

    // Depth of open groups when reading stopped; 0 for a balanced document.
    int openGroups() const { return m_depth; }

    // First position at or after `from` holding '{', '}' or '\\', or data.size().
    static size_t findSpecial(std::string_view data, size_t from);

    // One way of scanning for those bytes. findSpecial takes the last of scanPaths(), the
    // widest this processor runs; the tests run every one of them, whatever the processor.
    struct ScanPath
    {
        const char *name;
        size_t (*find)(const char *begin, const char *from, const char *end);
    };
    static std::vector<ScanPath> scanPaths();

    // From `from`, inside a group: the position of the brace that closes it, or data.size().
    // Nested groups, escaped bytes and \bin data are stepped over. One way a path, as above.
    struct GroupEndPath
    {
        const char *name;
        size_t (*find)(std::string_view data, size_t from);
    };
    static std::vector<GroupEndPath> groupEndPaths();

private:
    void readControl();
    void skipGroup();
    void askForBytesAhead();

    std::string_view m_data;
    RtfListener &m_listener;
    size_t m_maxWordLength;
    size_t m_pos = 0;
    int m_depth = 0;
    bool m_skipRequested = false;
    size_t m_askedUpTo = 0; // the bytes before it were asked for ahead of the scan
};
