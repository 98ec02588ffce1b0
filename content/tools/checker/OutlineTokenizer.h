#pragma once

// A small RTF tokenizer of the checker's own, independent of the view's reader so that the
// checker gives a second opinion on the documents. It only cuts bytes into groups, control
// words, control symbols, hexadecimal escapes and text; what they mean is the caller's business.

#include "platform/core/Exception.h"

#include <QByteArray>

namespace ContentCheck {

WZORNIK_DECLARE_EXCEPTION(RtfSyntaxError, Exception)

struct OutlineToken
{
    enum Kind { GroupStart, GroupEnd, ControlWord, ControlSymbol, HexByte, Text, Binary, End };

    Kind kind = End;
    QByteArray word; // ControlWord: the letters
    bool hasParameter = false;
    int parameter = 0; // ControlWord: the numeric parameter
    char symbol = 0; // ControlSymbol: the character after the backslash
    unsigned char byte = 0; // HexByte: the byte written as \'hh
    QByteArray text; // Text: a run of bytes (line ends excluded); Binary: the \bin data
    qsizetype offset = 0; // where the token starts in the document
};

class OutlineTokenizer
{
public:
    explicit OutlineTokenizer(const QByteArray &document);

    // The next token; End at the end of the bytes. Throws RtfSyntaxError on a malformed escape.
    OutlineToken next();
    qsizetype position() const { return m_position; }

private:
    const QByteArray &m_data;
    qsizetype m_position = 0;
};

} // namespace ContentCheck
