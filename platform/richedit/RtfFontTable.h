#pragma once

#include <QHash>
#include <QString>

// The fonts of \fonttbl by number: name, alternative name and character set.
struct RtfFont
{
    QString name;
    QString altName;
    int charset = 1; // DEFAULT_CHARSET: the document's code page
};

class RtfFontTable
{
public:
    RtfFont &define(int number) { return m_fonts[number]; }
    // The font of that number, or nullptr when the table lacks it.
    const RtfFont *find(int number) const
    {
        const auto it = m_fonts.constFind(number);
        return it == m_fonts.constEnd() ? nullptr : &*it;
    }
    const QHash<int, RtfFont> &fonts() const { return m_fonts; }

private:
    QHash<int, RtfFont> m_fonts;
};
