/*
 * Cuts RTF bytes into tokens, one per next() call, moving a single cursor forward until it reports
 * End. The first byte after any line ends decides the branch: brace, text run or backslash, and a
 * backslash leads to a hexadecimal escape, a control symbol or a control word with its parameter.
 * Malformed input throws RtfSyntaxError with the byte offset instead of being guessed at.
 */
#include "OutlineTokenizer.h"

namespace ContentCheck {

namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Takes digits of either case and gives -1 for anything else, which next() tests before it
// combines two digits.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Control words are at most 32 letters and parameters fit a 16-bit word in valid RTF; anything
// much longer is not RTF and is refused rather than read on.
constexpr int MaxWordLength = 32;
// 2147483647 has ten digits, so ten always fit the long long that gathers them and the range test
// can wait until the end.
constexpr int MaxParameterDigits = 10;

} // namespace

// Only a reference is kept, so the array must outlive the tokenizer.
OutlineTokenizer::OutlineTokenizer(const QByteArray &document)
    : m_data(document)
{
}

OutlineToken OutlineTokenizer::next()
{
    // Line ends between tokens carry no meaning in RTF, so a text run broken over two lines comes
    // out as two Text tokens.
    const qsizetype size = m_data.size();
    while (m_position < size && (m_data[m_position] == '\r' || m_data[m_position] == '\n'))
        ++m_position;

    OutlineToken token;
    token.offset = m_position;
    // The kind is still End here, and further calls give End again.
    if (m_position >= size)
        return token;

    const char c = m_data[m_position];
    if (c == '{' || c == '}') {
        token.kind = c == '{' ? OutlineToken::GroupStart : OutlineToken::GroupEnd;
        ++m_position;
        return token;
    }
    if (c != '\\') {
        qsizetype end = m_position;
        while (end < size && m_data[end] != '{' && m_data[end] != '}' && m_data[end] != '\\' &&
               m_data[end] != '\r' && m_data[end] != '\n')
            ++end;
        token.kind = OutlineToken::Text;
        token.text = m_data.mid(m_position, end - m_position);
        m_position = end;
        return token;
    }

    // A backslash: control word, control symbol or escape.
    if (m_position + 1 >= size)
        throw RtfSyntaxError(
            QStringLiteral("a backslash ends the document at byte %1").arg(m_position));
    const char first = m_data[m_position + 1];
    if (!isLetter(first)) {
        if (first == '\'') {
            // The whole escape takes four bytes, so the second digit at m_position + 3 must lie
            // inside the document.
            if (m_position + 3 >= size)
                throw RtfSyntaxError(
                    QStringLiteral("\\' escape cut off at byte %1").arg(m_position));
            const int high = hexValue(m_data[m_position + 2]);
            const int low = hexValue(m_data[m_position + 3]);
            if (high < 0 || low < 0)
                throw RtfSyntaxError(
                    QStringLiteral("\\' escape without two hexadecimal digits at byte %1")
                        .arg(m_position));
            token.kind = OutlineToken::HexByte;
            // \'b9 gives 11 * 16 + 9 = 185.
            token.byte = static_cast<unsigned char>(high * 16 + low);
            m_position += 4;
            return token;
        }
        // A symbol is exactly one character: it has no parameter, and a space after it stays text.
        token.kind = OutlineToken::ControlSymbol;
        token.symbol = first;
        m_position += 2;
        return token;
    }

    qsizetype end = m_position + 1;
    while (end < size && isLetter(m_data[end])) {
        // At the 33rd letter the difference is 33, so 32 letters still pass.
        if (end - m_position > MaxWordLength)
            throw RtfSyntaxError(QStringLiteral("control word longer than %1 letters at byte %2")
                                     .arg(MaxWordLength)
                                     .arg(m_position));
        ++end;
    }
    token.kind = OutlineToken::ControlWord;
    token.word = m_data.mid(m_position + 1, end - m_position - 1);
    bool negative = false;
    // A minus belongs to the word only before a digit; \b-x is the word b followed by the text
    // "-x".
    if (end < size && m_data[end] == '-' && end + 1 < size && isDigit(m_data[end + 1])) {
        negative = true;
        ++end;
    }
    if (end < size && isDigit(m_data[end])) {
        long long value = 0;
        int digits = 0;
        while (end < size && isDigit(m_data[end])) {
            if (++digits > MaxParameterDigits)
                throw RtfSyntaxError(QStringLiteral("parameter of \\%1 too long at byte %2")
                                         .arg(QString::fromLatin1(token.word))
                                         .arg(m_position));
            value = value * 10 + (m_data[end] - '0');
            ++end;
        }
        if (negative)
            value = -value;
        // Tested after the sign is applied, so that -2147483648 is still accepted.
        if (value < INT32_MIN || value > INT32_MAX)
            throw RtfSyntaxError(QStringLiteral("parameter of \\%1 out of range at byte %2")
                                     .arg(QString::fromLatin1(token.word))
                                     .arg(m_position));
        token.hasParameter = true;
        token.parameter = int(value);
    }
    if (end < size && m_data[end] == ' ')
        ++end; // the delimiting space belongs to the word
    m_position = end;

    // Binary data may hold braces and backslashes, so it is cut by its count, which starts after
    // the delimiting space.
    if (token.word == "bin" && token.hasParameter) {
        if (token.parameter < 0 || token.parameter > size - m_position)
            throw RtfSyntaxError(
                QStringLiteral("\\bin%1 runs past the end of the document").arg(token.parameter));
        token.kind = OutlineToken::Binary;
        token.text = m_data.mid(m_position, token.parameter);
        m_position += token.parameter;
    }
    return token;
}

} // namespace ContentCheck
