/*
 * Writes a QTextDocument out as lines that describe it, or as its plain text alone. dump() walks
 * the blocks, gives each a paragraph line and then one line per fragment, which fragmentLine()
 * words as a picture, a placeholder or text by looking at the character format. Paragraph lengths
 * are turned back into twips. Indents and spacing of zero and formats that are not set are left
 * out of the lines.
 */
#include "platform/richedit/DocumentDump.h"

#include "platform/richedit/PictureContent.h"
#include "platform/richedit/PicturePlaceholder.h"
#include "platform/richedit/PictureProperties.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <cmath>

namespace {

// Undoes the builder's division by 15: 48 pixels print as 720. Rounding hides the small errors of
// floating point, so a twip count comes back whole.
QString twips(qreal pixels)
{
    return QString::number(std::lround(pixels * 15));
}

QString number(qreal value)
{
    return QString::number(value, 'g', 6);
}

// Escapes quotes, backslashes and control characters, so that a fragment stays on one line and its
// closing quote can be told from one in the text.
QString quoted(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        switch (c.unicode()) {
        case '"':
            out += QStringLiteral("\\\"");
            break;
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        // The line separator, Qt's character for a line break inside a paragraph.
        case 0x2028:
            out += QStringLiteral("\\n");
            break;
        default:
            if (c.unicode() < 0x20 || c.unicode() == 0xFFFC || c.unicode() == 0x00A0 ||
                (c.unicode() >= 0x2000 && c.unicode() <= 0x200F))
                out += QStringLiteral("\\u{%1}").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

QString alignment(Qt::Alignment a)
{
    if (a & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (a & Qt::AlignRight)
        return QStringLiteral("right");
    if (a & Qt::AlignJustify)
        return QStringLiteral("justify");
    return QStringLiteral("left");
}

QString size(QSizeF s)
{
    return number(s.width()) + QLatin1Char('x') + number(s.height());
}

// Lists just what the format sets or turns on, so a run without any of it gives an empty string,
// which the callers use to leave the part out.
QString charFormat(const QTextCharFormat &f)
{
    QStringList parts;
    const QStringList families = f.fontFamilies().toStringList();
    if (!families.isEmpty())
        parts << QStringLiteral("font=") + quoted(families.join(QLatin1Char(',')));
    if (f.hasProperty(QTextFormat::FontPointSize))
        parts << QStringLiteral("size=") + number(f.fontPointSize());
    if (f.fontWeight() >= QFont::Bold)
        parts << QStringLiteral("bold");
    if (f.fontItalic())
        parts << QStringLiteral("italic");
    if (f.fontUnderline())
        parts << QStringLiteral("underline");
    if (f.fontStrikeOut())
        parts << QStringLiteral("strike");
    if (f.hasProperty(QTextFormat::ForegroundBrush))
        parts << QStringLiteral("color=") + f.foreground().color().name();
    if (f.hasProperty(QTextFormat::BackgroundBrush))
        parts << QStringLiteral("background=") + f.background().color().name();
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        parts << QStringLiteral("super");
    else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
        parts << QStringLiteral("sub");
    if (f.isAnchor())
        parts << QStringLiteral("link=") + quoted(f.anchorHref());
    return parts.join(QLatin1Char(' '));
}

// The alternative text and TeX a picture carries, as " alt=... tex=...".
QString pictureText(const QTextCharFormat &f)
{
    QString out;
    if (f.hasProperty(PictureProperty::Description))
        out += QStringLiteral(" alt=") + quoted(f.stringProperty(PictureProperty::Description));
    if (f.hasProperty(PictureProperty::TeX))
        out += QStringLiteral(" tex=") + quoted(f.stringProperty(PictureProperty::TeX));
    // The four fields keep their places even when empty: symbol m, name mass, unit kg and no
    // constant print as "m|mass|kg|".
    for (const Quantity &q : PictureContent::quantities(f))
        out += QStringLiteral(" quantity=") +
            quoted(QStringList {q.symbol, q.name, q.unit, q.constant}.join(QLatin1Char('|')));
    return out;
}

QString fragmentLine(const QTextFragment &fragment)
{
    const QTextCharFormat f = fragment.charFormat();
    if (f.isImageFormat()) {
        const QTextImageFormat image = f.toImageFormat();
        const QString kind = f.stringProperty(PictureProperty::Kind);
        return QStringLiteral("  picture %1 source=%2 goal=%3")
                   .arg(kind.isEmpty() ? QStringLiteral("image") : kind,
                        size(f.property(PictureProperty::SourceSize).toSize()),
                        size(QSizeF(image.width(), image.height()))) +
            pictureText(f);
    }
    if (f.objectType() == PicturePlaceholder::ObjectType) {
        return QStringLiteral("  placeholder %1 goal=%2 error=%3")
                   .arg(f.stringProperty(PictureProperty::Kind),
                        size(QSizeF(f.doubleProperty(PictureProperty::Width),
                                    f.doubleProperty(PictureProperty::Height))),
                        quoted(f.stringProperty(PictureProperty::Error))) +
            pictureText(f);
    }
    const QString format = charFormat(f);
    return QStringLiteral("  text ") + quoted(fragment.text()) +
        (format.isEmpty() ? QString() : QLatin1Char(' ') + format);
}

} // namespace

QString DocumentDump::dump(const QTextDocument &document)
{
    QString out;
    out += QStringLiteral("document tabs=%1\n")
               .arg(twips(document.defaultTextOption().tabStopDistance()));
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat b = block.blockFormat();
        QString line = QStringLiteral("paragraph ") + alignment(b.alignment());
        if (b.leftMargin() != 0)
            line += QStringLiteral(" li=") + twips(b.leftMargin());
        if (b.textIndent() != 0)
            line += QStringLiteral(" fi=") + twips(b.textIndent());
        if (b.rightMargin() != 0)
            line += QStringLiteral(" ri=") + twips(b.rightMargin());
        if (b.topMargin() != 0)
            line += QStringLiteral(" sb=") + twips(b.topMargin());
        if (b.bottomMargin() != 0)
            line += QStringLiteral(" sa=") + twips(b.bottomMargin());
        for (const QTextOption::Tab &tab : b.tabPositions())
            line += QStringLiteral(" tab=") + twips(tab.position);
        if (const QTextList *list = block.textList()) {
            const QTextListFormat lf = list->format();
            line += lf.style() == QTextListFormat::ListDecimal ? QStringLiteral(" list=number")
                                                               : QStringLiteral(" list=bullet");
            line +=
                QStringLiteral(" marker=") + quoted(lf.stringProperty(PictureProperty::BulletText));
        }
        // An empty paragraph has no fragment to show a format, so the mark's is printed; with text
        // in the block it is left out.
        const QString mark = charFormat(block.charFormat());
        if (block.text().isEmpty() && !mark.isEmpty())
            line += QStringLiteral(" mark: ") + mark;
        out += line + QLatin1Char('\n');
        // Neighbouring pieces of text with the same format come as one fragment, so the lines
        // follow changes of format, not the calls that inserted the text.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().isValid())
                out += fragmentLine(it.fragment()) + QLatin1Char('\n');
        }
    }
    return out;
}

// Each paragraph ends with a line feed, the last included; a document always has at least one
// block, so an empty one gives a single line feed.
QString DocumentDump::text(const QTextDocument &document)
{
    QString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        out += block.text() + QLatin1Char('\n');
    return out;
}
