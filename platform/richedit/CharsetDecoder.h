#pragma once

#include <QString>

#include <string_view>

// Turns the bytes of a run into Unicode by the code page of the run's font.
class CharsetDecoder
{
public:
    // The Symbol font's own encoding; Windows calls it CP_SYMBOL.
    static constexpr int SymbolCodePage = 42;

    // The code page of an RTF \fcharset value; DEFAULT_CHARSET (1) and unknown values
    // take the document's code page. A Symbol-charset font other than Symbol itself
    // keeps cp1252, since only Symbol's layout is known.
    static int codePageForCharset(int charset, const QString &fontName, int documentCodePage);

    QString decode(std::string_view bytes, int codePage);
    // The same into `text`, which keeps its storage when it owns enough: the reader decodes each
    // run of text into one buffer instead of a new string each.
    void decodeInto(std::string_view bytes, int codePage, QString &text);
};
