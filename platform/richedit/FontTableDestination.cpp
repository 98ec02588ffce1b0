/*
 * Splits the raw bytes of a font table into names at the semicolons and stores them by font number
 * in the shared table. Control words choose the current font and its character set, bytes()
 * gathers the name, which may come in several pieces, and endName() decodes it with the character
 * set known by then.
 */
#include "platform/richedit/FontTableDestination.h"

#include "platform/richedit/TextDestination.h"

// The code page is held by reference, so a change made to it before a name ends still counts.
FontTableDestination::FontTableDestination(RtfFontTable &fonts, CharsetDecoder &decoder,
                                           const int &documentCodePage)
    : m_fonts(fonts)
    , m_decoder(decoder)
    , m_documentCodePage(documentCodePage)
{
}

void FontTableDestination::bytes(std::string_view bytes)
{
    for (char c : bytes) {
        if (c == ';')
            endName();
        else if (c != '\r' && c != '\n')
            m_name.append(c);
    }
}

void FontTableDestination::endName()
{
    if (m_current >= 0 && !m_name.isEmpty()) {
        RtfFont &font = m_fonts.define(m_current);
        const int codePage = CharsetDecoder::codePageForCharset(
            font.charset, QString::fromLatin1(m_name).trimmed(), m_documentCodePage);
        // The Symbol code page is for the font's text, not for its name.
        const QString name =
            m_decoder
                .decode(std::string_view(m_name.constData(), size_t(m_name.size())),
                        codePage == CharsetDecoder::SymbolCodePage ? 1252 : codePage)
                .trimmed();
        // The first name stands: in "\f1 A;B;" the B is dropped.
        if (font.name.isEmpty())
            font.name = name;
    }
    // Cleared even when no font is current, so stray text does not lead the next name.
    m_name.clear();
}

bool FontTableDestination::controlWord(const RtfKeyword &keyword, bool, int parameter)
{
    switch (keyword.word) {
    case RtfWord::Font:
        // In "\f0 A\f1 B;" the A has no semicolon: it must be stored before m_current changes, or
        // it would run into the name of font 1.
        endName();
        m_current = parameter;
        m_fonts.define(m_current);
        return true;
    case RtfWord::FontCharset:
        if (m_current >= 0)
            m_fonts.define(m_current).charset = parameter;
        return true;
    case RtfWord::FontFamily:
    case RtfWord::FontPitch:
        return true;
    default:
        return false;
    }
}

std::shared_ptr<RtfDestination> FontTableDestination::child(const RtfKeyword &keyword)
{
    if (keyword.word != RtfWord::FontAltName || m_current < 0)
        return nullptr;
    const int number = m_current;
    // The table outlives every destination; this one may not (a \fname without a group of
    // its own takes its place).
    return std::make_shared<TextDestination>(
        [&fonts = m_fonts, number](const QString &name) { fonts.define(number).altName = name; });
}

void FontTableDestination::finish(RtfState &)
{
    endName();
}
