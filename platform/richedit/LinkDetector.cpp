/*
 * Finds addresses with one regular expression, trims and filters the matches, and turns them into
 * anchors in a QTextDocument. markLinks() first takes the anchor off existing links the rule
 * refuses, then runs find() on the text of each block and formats what is not yet linked. Offsets
 * from find() count from the start of the text it was given.
 */
#include "platform/richedit/LinkDetector.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The program opens a mail link whose query sets only the subject and the body, each once.
bool mailQueryOpens(QStringView link)
{
    if (!link.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return true;
    if (link.contains(u'#'))
        return false;
    const qsizetype query = link.indexOf(u'?');
    if (query < 0)
        return true;
    bool subject = false;
    bool body = false;
    for (const QStringView field : link.mid(query + 1).split(u'&')) {
        // A field without "=" gets an empty key here and is refused below. "subject=Hi&body=x"
        // passes; "subject=a&subject=b" fails at the second field, as its flag is already set.
        const qsizetype equals = field.indexOf(u'=');
        const QStringView key = field.left(std::max<qsizetype>(equals, 0));
        const bool isSubject = key.compare(QLatin1String("subject"), Qt::CaseInsensitive) == 0;
        const bool isBody = key.compare(QLatin1String("body"), Qt::CaseInsensitive) == 0;
        bool &seen = isSubject ? subject : body;
        if (equals < 0 || (!isSubject && !isBody) || seen)
            return false;
        seen = true;
    }
    return true;
}

} // namespace

QList<LinkDetector::Link> LinkDetector::find(const QString &text)
{
    // Built once, on the first call. U+FFFC, which stands for an embedded object in a document's
    // text, ends an address, so a picture right after it is not taken in.
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:\bhttps?://|\bwww\.|\bmailto:)[^\s<>"\x{FFFC}]+)"
                       R"(|\b[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,})"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QList<Link> links;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        int length = int(match.capturedLength());
        const QStringView found = QStringView(text).mid(match.capturedStart(), length);
        // Only the end is trimmed, so the start of the match still holds: a match of 20 characters
        // ending in ")." becomes one of 18.
        while (length > 0 && QStringLiteral(".,;:!?)]}'\"").contains(found[length - 1]))
            --length;
        const QStringView link = found.left(length);
        // "www." or "http://" alone is no address; nor is what the program would not open.
        if (length > 0 && length <= MaxLength && !link.endsWith(QLatin1String("://")) &&
            link.compare(QLatin1String("www."), Qt::CaseInsensitive) != 0 && mailQueryOpens(link))
            links.append({int(match.capturedStart()), length});
    }
    return links;
}

namespace {

// A link the document brought (a HYPERLINK field) to a target that would not be opened stays
// text as the document formatted it, no link.
void unlinkRefused(QTextDocument &document, const LinkDetector::Rule &opens)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QTextCharFormat format = f.charFormat();
            if (!format.isAnchor() || opens(format.anchorHref()))
                continue;
            QTextCursor cursor(&document);
            cursor.setPosition(f.position());
            cursor.setPosition(f.position() + f.length(), QTextCursor::KeepAnchor);
            // Starts from the fragment's own format, so font and colour stay and just the link
            // properties go.
            QTextCharFormat plain = format;
            plain.setAnchor(false);
            plain.clearProperty(QTextFormat::AnchorHref);
            cursor.setCharFormat(plain);
        }
    }
}

} // namespace

void LinkDetector::markLinks(QTextDocument &document, const Rule &opens)
{
    // Done before the search, so the text of a refused link, if it reads as an address itself, can
    // still be marked below.
    if (opens)
        unlinkRefused(document, opens);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (const Link &link : find(text)) {
            QTextCursor cursor(&document);
            // Offsets in the block's text match document positions counted from the block's start.
            cursor.setPosition(block.position() + link.start);
            cursor.setPosition(block.position() + link.start + link.length,
                               QTextCursor::KeepAnchor);
            // One shared character with an existing link is enough to leave the address alone. For
            // an address at 10 to 25, a linked fragment from 20 to 30 overlaps, while one that
            // starts at 25 does not.
            bool linked = false;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (f.charFormat().isAnchor() && f.position() < cursor.selectionEnd() &&
                    f.position() + f.length() > cursor.selectionStart())
                    linked = true;
            }
            if (linked)
                continue;
            // Holds just the link properties; merging them leaves the text's font and size as they
            // were.
            QTextCharFormat format;
            format.setAnchor(true);
            QString href = text.mid(link.start, link.length);
            if (href.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
                href.prepend(QLatin1String("http://"));
            else if (!href.contains(QLatin1Char(':')) && href.contains(QLatin1Char('@')))
                href.prepend(QLatin1String("mailto:"));
            // Asked after the scheme is added, so the rule sees the same href that would be
            // stored.
            if (opens && !opens(href))
                continue;
            format.setAnchorHref(href);
            format.setForeground(QColor(0, 0, 255));
            format.setFontUnderline(true);
            cursor.mergeCharFormat(format);
        }
    }
}
