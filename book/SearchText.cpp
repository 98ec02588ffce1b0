/*
 * Brings texts and queries to forms that compare equal, while a match can still be traced to its
 * place in the source. Compose() comes first and is the only step that can change the length, so
 * it records where each character came from. Lower-casing and then folding replace one character
 * by one, so their positions are those of the composed text, and SourceRange() leads from there
 * back to the source.
 */
#include "SearchText.h"

namespace {

// A base character and the combining marks after it: the unit that composes into one
// character, and so the unit whose position is kept.
qsizetype segmentEnd(const QString &text, qsizetype from)
{
    auto codePointAt = [&](qsizetype i, qsizetype *size) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            *size = 2;
            return QChar::surrogateToUcs4(c, text[i + 1].unicode());
        }
        *size = 1;
        return char32_t(c);
    };
    qsizetype size = 0;
    // The first code point is taken whatever its class, so a text that begins with a combining
    // mark still moves on and the loop in Compose() ends.
    codePointAt(from, &size);
    qsizetype at = from + size;
    while (at < text.size() && QChar::combiningClass(codePointAt(at, &size)) != 0)
        at += size;
    return at;
}

} // namespace

ComposedText Compose(const QString &source)
{
    ComposedText composed;
    composed.text = source.normalized(QString::NormalizationForm_C);
    // Already composed, as most text is: `origin` stays empty, which SourceRange() reads as
    // positions unchanged.
    if (composed.text == source)
        return composed;
    // Composed again piece by piece, since normalizing the whole does not tell positions. "s" +
    // U+0301 + "a" gives "śa" with origin {0, 2, 3}.
    composed.text.clear();
    composed.origin.reserve(std::size_t(source.size()) + 1);
    for (qsizetype at = 0; at < source.size();) {
        const qsizetype end = segmentEnd(source, at);
        const QString part = source.mid(at, end - at).normalized(QString::NormalizationForm_C);
        composed.text += part;
        composed.origin.insert(composed.origin.end(), std::size_t(part.size()), int(at));
        at = end;
    }
    composed.origin.push_back(int(source.size()));
    return composed;
}

std::pair<int, int> ComposedText::SourceRange(int at, int length) const
{
    if (origin.empty())
        return {at, length};
    const int start = origin.at(std::size_t(at));
    // The end is looked up as the start of the next character, so combining marks are included:
    // with origin {0, 2, 3}, one character at 0 is the range {0, 2}. The source's length, kept
    // last, serves a range that reaches the end.
    return {start, origin.at(std::size_t(at + length)) - start};
}

namespace {

QChar lowered(QChar c)
{
    // Most of a sheet is ASCII, which needs no call into the Unicode tables.
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return QChar(char16_t(u + (u'a' - u'A')));
    // One character for one; QString::toLower() may lengthen a text ("İ" becomes two characters)
    // and shift the positions.
    if (u >= 0x80)
        return c.toLower();
    return c;
}

QChar folded(QChar c)
{
    // Knows the small letters only, so the text must be lower-cased first; "Ł" would pass
    // unchanged.
    switch (c.unicode()) {
    case u'ą':
        return u'a';
    case u'ć':
        return u'c';
    case u'ę':
        return u'e';
    case u'ł':
        return u'l';
    case u'ń':
        return u'n';
    case u'ó':
        return u'o';
    case u'ś':
        return u's';
    case u'ź':
    case u'ż':
        return u'z';
    default:
        return c;
    }
}

} // namespace

QString LowerKeepingLength(QString text)
{
    for (QChar &c : text)
        c = lowered(c);
    return text;
}

QString FoldPolish(QString lowered)
{
    for (QChar &c : lowered)
        c = folded(c);
    return lowered;
}

std::pair<QString, QString> LowerAndFold(const QString &text)
{
    // Left uninitialized because the loop writes every character of both strings, one to each for
    // every character of `text`.
    QString lowerCase(text.size(), Qt::Uninitialized);
    QString foldedCase(text.size(), Qt::Uninitialized);
    QChar *lowerOut = lowerCase.data();
    QChar *foldedOut = foldedCase.data();
    for (const QChar c : text) {
        const QChar lower = lowered(c);
        *lowerOut++ = lower;
        *foldedOut++ = folded(lower);
    }
    return {std::move(lowerCase), std::move(foldedCase)};
}
