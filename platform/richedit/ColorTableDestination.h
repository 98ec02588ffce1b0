/*
 * Builds the colour list of a document from its colour table group. Control words fill one pending
 * entry and each semicolon appends it and clears it, so a colour's index is the number of
 * semicolons before its own.
 */
#pragma once

#include "platform/richedit/RtfDestination.h"

#include <QColor>
#include <QList>

// \colortbl: "\redR\greenG\blueB;" entries; an entry without values (the first, as a
// rule) is the automatic colour and stays invalid.
class ColorTableDestination : public RtfDestination
{
public:
    explicit ColorTableDestination(QList<QColor> &colors)
        : m_colors(colors)
    {
    }

    bool wantsBytes() const override { return true; }

    void bytes(std::string_view bytes) override
    {
        for (char c : bytes) {
            if (c != ';')
                continue;
            // m_set tells \red0\green0\blue0, which is black, from an entry with no values.
            m_colors.append(m_set ? QColor(m_red, m_green, m_blue) : QColor());
            m_red = m_green = m_blue = 0;
            m_set = false;
        }
    }

    bool controlWord(const RtfKeyword &keyword, bool, int parameter) override
    {
        // Out of range values are cut: 300 becomes 255 and -5 becomes 0.
        const int value = std::clamp(parameter, 0, 255);
        switch (keyword.word) {
        case RtfWord::Red:
            m_red = value;
            break;
        case RtfWord::Green:
            m_green = value;
            break;
        case RtfWord::Blue:
            m_blue = value;
            break;
        default:
            return false;
        }
        m_set = true;
        return true;
    }

private:
    QList<QColor> &m_colors;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
    bool m_set = false;
};
