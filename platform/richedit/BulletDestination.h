#pragma once

#include "platform/richedit/CharsetDecoder.h"
#include "platform/richedit/RtfDestination.h"
#include "platform/richedit/RtfFontTable.h"

#include <QByteArray>

// \pn: the bullet (or number) of the paragraph it stands in. When its group closes the
// enclosing paragraph becomes a list item; the text before the number (\pntxtb) is
// decoded by the bullet's own font (\pnf), so Symbol's B7h reads as a bullet.
class BulletDestination : public RtfDestination
{
public:
    BulletDestination(const RtfFontTable &fonts, CharsetDecoder &decoder,
                      const int &documentCodePage);

    bool wantsBytes() const override { return true; }
    void bytes(std::string_view bytes) override;
    bool controlWord(const RtfKeyword &keyword, bool hasParameter, int parameter) override;
    void finish(RtfState &outer) override;

private:
    const RtfFontTable &m_fonts;
    CharsetDecoder &m_decoder;
    const int &m_documentCodePage;
    bool m_bullet = false;
    bool m_numbered = false;
    int m_font = -1;
    int m_start = 1;
    enum class Text { None, Before, After } m_text = Text::None;
    QByteArray m_before;
};
