#include "platform/richedit/LinkDetector.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

QList<LinkDetector::Link> LinkDetector::find(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((?:\b(?:https?|ftp)://|\bwww\.|\bmailto:)[^\s<>"\x{FFFC}]+)"
                       R"(|\b[A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,})"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QList<Link> links;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        int length = int(match.capturedLength());
        const QStringView found = QStringView(text).mid(match.capturedStart(), length);
        while (length > 0 && QStringLiteral(".,;:!?)]}'\"").contains(found[length - 1]))
            --length;
        // "www." or "http://" alone is no address.
        if (length > 0 && !found.left(length).endsWith(QLatin1String("://")) &&
            found.left(length).compare(QLatin1String("www."), Qt::CaseInsensitive) != 0)
            links.append({int(match.capturedStart()), length});
    }
    return links;
}

void LinkDetector::markLinks(QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (const Link &link : find(text)) {
            QTextCursor cursor(&document);
            cursor.setPosition(block.position() + link.start);
            cursor.setPosition(block.position() + link.start + link.length,
                               QTextCursor::KeepAnchor);
            bool linked = false;
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (f.charFormat().isAnchor() && f.position() < cursor.selectionEnd() &&
                    f.position() + f.length() > cursor.selectionStart())
                    linked = true;
            }
            if (linked)
                continue;
            QTextCharFormat format;
            format.setAnchor(true);
            QString href = text.mid(link.start, link.length);
            if (href.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
                href.prepend(QLatin1String("http://"));
            else if (!href.contains(QLatin1Char(':')) && href.contains(QLatin1Char('@')))
                href.prepend(QLatin1String("mailto:"));
            format.setAnchorHref(href);
            format.setForeground(QColor(0, 0, 255));
            format.setFontUnderline(true);
            cursor.mergeCharFormat(format);
        }
    }
}
