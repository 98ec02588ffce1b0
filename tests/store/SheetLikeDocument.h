#pragma once

// A generated document shaped like a formula sheet: an RTF header, then pictures whose data
// is lower-case hex in 78-digit lines, mostly white pixels with dark and grey strokes, so that
// it packs about as well as the real sheets (a few percent). Deterministic for a given seed.

#include <QByteArray>

#include <cstdint>

inline QByteArray SheetLikeDocument(qsizetype size, std::uint32_t seed = 1)
{
    std::uint32_t state = seed * 2654435761u + 12345u;
    auto next = [&state] {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    };
    static const char *const palette[] = {"ffffff", "221e1f", "221e1f", "221e1f",
                                          "807e7f", "b3b1b2", "d9d8d8", "4d4a4b",
                                          "eeeeee", "666364", "9a9899", "c6c5c5"};
    QByteArray doc =
        "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1045{\\fonttbl{\\f0\\fnil\\fcharset238 "
        "Arial CE;}}\r\n{\\colortbl ;\\red0\\green0\\blue128;}\r\n\\viewkind4\\uc1\\pard"
        "\\qc\\cf1\\b\\f0\\fs16 Arkusz\\par\r\n";
    doc.reserve(size + 256);
    int column = 0;
    while (doc.size() < size) {
        doc += "\\par\r\nWz\\'f3r\\par\r\n{\\pict\\wmetafile8\\picw5000\\pich1200\\picwgoal2800"
               "\\pichgoal680\r\n";
        column = 0;
        const int pixels = 3000 + int(next() % 12000);
        for (int p = 0; p < pixels && doc.size() < size;) {
            // Long white runs, short strokes of a few colours.
            const bool stroke = next() % 3 == 0;
            const int run = stroke ? 1 + int(next() % 4) : 2 + int(next() % 24);
            const char *colour = stroke ? palette[1 + next() % 11] : palette[0];
            for (int r = 0; r < run; ++r, ++p)
                for (int d = 0; d < 6; ++d) {
                    doc += colour[d];
                    if (++column == 78) {
                        doc += "\r\n";
                        column = 0;
                    }
                }
        }
        doc += "\r\n}";
    }
    doc.truncate(size - 5);
    doc += "}\r\n";
    doc += '\0';
    doc.resize(size);
    return doc;
}
