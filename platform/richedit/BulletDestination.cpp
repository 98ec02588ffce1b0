/*
 * Collects what a bullet group says about its paragraph and hands it over when the group closes.
 * Control words set flags and numbers, and the text that precedes the number gathers as raw bytes.
 * Nothing reaches the paragraph before finish(), which picks the code page, decodes the bytes and
 * fills the outer state.
 */
#include "platform/richedit/BulletDestination.h"

#include "platform/richedit/RtfState.h"

// All three are kept as references and must outlive this object; finish() sees the font table and
// code page as they stand then.
BulletDestination::BulletDestination(const RtfFontTable &fonts, CharsetDecoder &decoder,
                                     const int &documentCodePage)
    : m_fonts(fonts)
    , m_decoder(decoder)
    , m_documentCodePage(documentCodePage)
{
}

void BulletDestination::bytes(std::string_view bytes)
{
    // Text counts only after \pntxtb; what comes before it or after \pntxta is dropped.
    if (m_text != Text::Before)
        return;
    for (char c : bytes) {
        if (c != '\r' && c != '\n')
            m_before.append(c);
    }
}

bool BulletDestination::controlWord(const RtfKeyword &keyword, bool, int parameter)
{
    switch (keyword.word) {
    case RtfWord::BulletLevelBullet:
        m_bullet = true;
        return true;
    case RtfWord::BulletLevelBody:
        m_numbered = true;
        return true;
    case RtfWord::BulletLevelContinue:
        return true;
    case RtfWord::BulletFont:
        m_font = parameter;
        return true;
    case RtfWord::BulletStart:
        m_start = parameter;
        return true;
    case RtfWord::BulletIndent:
        return true; // the paragraph's own \fi and \li place the text
    case RtfWord::BulletTextBefore:
        m_text = Text::Before;
        return true;
    case RtfWord::BulletTextAfter:
        m_text = Text::After;
        return true;
    default:
        return false;
    }
}

void BulletDestination::finish(RtfState &outer)
{
    if (!m_bullet && !m_numbered)
        return; // \pnlvlcont and the like: the paragraph continues a list item
    const RtfFont *font = m_fonts.find(m_font);
    const int codePage = font
        ? CharsetDecoder::codePageForCharset(font->charset, font->name, m_documentCodePage)
        : m_documentCodePage;
    // If both kinds were given, the bullet wins and the paragraph is not numbered.
    outer.para.bullet = true;
    outer.para.numbered = m_numbered && !m_bullet;
    outer.para.bulletStart = m_start;
    outer.para.bulletFont = m_font;
    outer.para.bulletText =
        m_decoder.decode(std::string_view(m_before.constData(), size_t(m_before.size())), codePage);
}
