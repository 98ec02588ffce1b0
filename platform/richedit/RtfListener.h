#pragma once

#include <string_view>

// What the tokenizer reports, in document order. It knows nothing of what the words mean.
class RtfListener
{
public:
    virtual ~RtfListener() = default;

    virtual void groupStart() = 0;
    virtual void groupEnd() = 0;
    // A control word such as \fs16; `hasParameter` tells \b from \b0.
    virtual void controlWord(std::string_view word, bool hasParameter, int parameter) = 0;
    // A control symbol: a backslash and one non-letter (\~, \*, \{ ...), except \' and \bin.
    virtual void controlSymbol(char symbol) = 0;
    // A run of plain bytes; may hold CR and LF, which RTF ignores.
    virtual void text(std::string_view bytes) = 0;
    // One \'hh escape.
    virtual void hexByte(unsigned char byte) = 0;
    // The data of \binN.
    virtual void binary(std::string_view bytes) = 0;
};
