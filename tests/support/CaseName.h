#pragma once

// Names for the cases of parameterised suites, so that a failing case reads as what it tries
// ("Bitmaps/DibCases.DecodesPixelsInDisplayOrder/ShortColourTable") rather than as its index or
// the bytes of its parameter. GoogleTest itself stops at start-up on a name that is not made of
// letters, digits and underscores, or that two cases share.
#include <QString>

#include <cctype>
#include <string>
#include <string_view>

// A description as a test name: its words run together, each one's first letter capitalised
// ("a click on another entry" -> "AClickOnAnotherEntry", "16 bits 5-5-5" -> "16Bits555").
// Anything but an ASCII letter or digit separates words, so descriptions are kept to ASCII.
inline std::string CaseName(std::string_view description)
{
    std::string name;
    bool wordStart = true;
    for (const char c : description) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || !std::isalnum(byte)) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(byte)) : c;
        wordStart = false;
    }
    return name;
}

inline std::string CaseName(const char *description)
{
    return CaseName(std::string_view(description));
}

// A Polish description as a test name: as above, each letter without its diacritic
// ("Prąd przemienny" -> "PradPrzemienny").
inline std::string CaseName(const QString &description)
{
    QString letters = description.normalized(QString::NormalizationForm_D);
    letters.replace(QChar(u'ł'), QChar(u'l')).replace(QChar(u'Ł'), QChar(u'L'));
    std::string ascii;
    for (const QChar c : letters) {
        if (c.unicode() < 0x80)
            ascii += static_cast<char>(c.unicode());
        else if (!c.isMark())
            ascii += ' ';
    }
    return CaseName(ascii);
}

// The name generator of a suite whose case type has a `name` member that describes it.
struct NameCaseByItsName
{
    template<typename Info>
    std::string operator()(const Info &info) const
    {
        return CaseName(info.param.name);
    }
};
