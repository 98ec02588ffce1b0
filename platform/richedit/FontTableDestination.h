#pragma once

#include "platform/richedit/CharsetDecoder.h"
#include "platform/richedit/RtfDestination.h"
#include "platform/richedit/RtfFontTable.h"

#include <QByteArray>

// \fonttbl: entries "\fN ... \fcharsetC Name;", with or without a group each. A name's
// bytes are decoded by the entry's own character set.
class FontTableDestination : public RtfDestination
{
public:
    FontTableDestination(RtfFontTable &fonts, CharsetDecoder &decoder, const int &documentCodePage);

    bool wantsBytes() const override { return true; }
    void bytes(std::string_view bytes) override;
    bool controlWord(const RtfKeyword &keyword, bool hasParameter, int parameter) override;
    std::shared_ptr<RtfDestination> child(const RtfKeyword &keyword) override;
    void finish(RtfState &outer) override;

private:
    void endName();

    RtfFontTable &m_fonts;
    CharsetDecoder &m_decoder;
    const int &m_documentCodePage;
    int m_current = -1;
    QByteArray m_name;
};
