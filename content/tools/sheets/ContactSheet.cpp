/*
 * Paints one sheet into an image in two passes over a shared list of items. The first pass turns
 * the title, table lines, headings and pictures into items from top to bottom; their heights then
 * fix the canvas size. The second pass walks the same list with a running y, drawing pictures
 * directly and text through a QTextDocument, and calls markGap beside the pictures that have a
 * measured gap. Both passes must reckon an item's height alike, or the drawing drifts from the
 * canvas.
 */
#include "ContactSheet.h"

#include "FormulaPicture.h"
#include "PrefixTable.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

#include <cmath>

namespace {

constexpr int Pad = 8;
const QColor Navy(0, 0, 128);

// The size is set in pixels at 96 dots an inch, so the layout does not follow the screen's
// resolution: 8 points give 10.67, rounded to 11 pixels.
QFont sheetFont(int points)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setBold(true);
    f.setPixelSize(qRound(points * 96.0 / 72.0));
    return f;
}

// Items are laid out first, then drawn, so the canvas height is known.
struct Item
{
    QString text;
    QImage picture;
    bool centred = false;
    bool bulleted = false;
    int points = 8;
    int formula = -1; // the picture's index in its sheet
};

// A bracket in the gutter from the heading line's bottom to the formula's first ink, with the
// gap in pixels beside it.
void markGap(QPainter &painter, int top, double pixels, double usual)
{
    // Red from more than the tolerance either way, too tight as well as too loose; a gap exactly
    // at the tolerance is still green.
    const bool strays = std::abs(pixels - usual) > SheetRhythm::Tolerance;
    const QColor colour = strays ? QColor(220, 0, 0) : QColor(0, 150, 70);
    const int x = Pad + ContactSheet::ViewWidth + 4;
    const int bottom = top + qRound(pixels);
    painter.save();
    painter.setPen(colour);
    painter.drawLine(x, top, x, bottom);
    painter.drawLine(x - 2, top, x, top);
    painter.drawLine(x - 2, bottom, x, bottom);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(9);
    painter.setFont(f);
    // Whole gaps print without a decimal, 7 as "7", and others with one, 6.5 as "6.5", since the
    // gutter leaves only 18 pixels for the number.
    painter.drawText(QRect(x + 2, top - 3, ContactSheet::GutterWidth - 6, 14), Qt::AlignLeft,
                     QString::number(pixels, 'f', pixels == std::floor(pixels) ? 0 : 1));
    painter.restore();
}

} // namespace

QImage ContactSheet::paint(const SheetSource &sheet, const QList<QImage> &pictures,
                           const QList<HeadingGap> &gaps, double usualGap)
{
    QList<Item> items;
    items.append({sheet.title, {}, true, false, 8});
    items.append(Item());
    // Index of the next unused picture, shared by all calls of pictureItem. Pictures must
    // therefore come in the order the loops below ask for them: a section's own formulas, then one
    // for each of its sub-sections. Once they run out, the item stays a blank text line.
    int next = 0;
    auto pictureItem = [&] {
        Item i;
        if (next < pictures.size()) {
            i.formula = next;
            const QImage &p = pictures[next++];
            // The goal size is in twips, hence the division. A picture already at that size is
            // used as it is, since smoothing would blur the pixels the sheet is meant to show.
            const QSize goal = FormulaPicture::goalSize(p.size()) / FormulaPicture::TwipsPerPixel;
            i.picture = goal == p.size()
                ? p
                : p.scaled(goal, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        return i;
    };
    if (sheet.isTable()) {
        const QStringList lines = PrefixTable::textLines(sheet.table);
        for (int l = 0; l < lines.size(); ++l)
            items.append({lines[l],
                          {},
                          false,
                          false,
                          l == 0 ? PrefixTable::HeaderPoints : PrefixTable::RowPoints});
    }
    for (int s = 0; s < sheet.sections.size(); ++s) {
        const Section &sec = sheet.sections[s];
        if (s > 0)
            items.append(Item());
        items.append({sec.heading, {}, false, false, 8});
        for (int f = 0; f < sec.formulas.size(); ++f)
            items.append(pictureItem());
        for (int b = 0; b < sec.subSections.size(); ++b) {
            // The capacitor sheet sets an empty paragraph under the heading too.
            if (b > 0 || sheet.title == QLatin1String("Elektrostatyka"))
                items.append(Item());
            items.append({sec.subSections[b].heading, {}, false, true, 8});
            items.append(pictureItem());
        }
    }

    // Starts with the top margin and must add up just what the drawing loop adds to y: a picture's
    // own height, or one line of the item's font for text, blank items included.
    int height = Pad;
    for (const Item &i : items)
        height +=
            i.picture.isNull() ? QFontMetrics(sheetFont(i.points)).height() : i.picture.height();
    QImage canvas(ViewWidth + 2 * Pad + GutterWidth, height + Pad, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setPen(QColor(0xdd, 0xdd, 0xdd));
    // The frame lies one pixel outside the contents: with Pad 8 and ViewWidth 284 its sides are at
    // x = 7 and x = 292, around the columns 8 to 291.
    painter.drawRect(Pad - 1, Pad - 1, ViewWidth + 1, height - Pad + 1); // the view's width

    int y = Pad;
    for (const Item &i : items) {
        if (!i.picture.isNull()) {
            painter.drawImage(Pad, y, i.picture);
            // A heading's first picture follows it with no blank item between, so y here is also
            // the bottom of the heading's line, where the bracket starts.
            for (const HeadingGap &g : gaps) {
                if (g.formula == i.formula)
                    markGap(painter, y, g.pixels, usualGap);
            }
            y += i.picture.height();
            continue;
        }
        const QFont font = sheetFont(i.points);
        const QFontMetrics metrics(font);
        int x = Pad;
        if (i.bulleted) {
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(x, y + metrics.ascent(), QString(QChar(0x2022)));
            x += 200 / FormulaPicture::TwipsPerPixel;
        }
        QTextDocument line;
        // QTextDocument has a margin of its own by default, which would push the text off y and
        // away from the bullet drawn at the same baseline.
        line.setDocumentMargin(0);
        line.setDefaultFont(font);
        line.setTextWidth(ViewWidth - (x - Pad));
        QTextOption option(i.centred ? Qt::AlignHCenter : Qt::AlignLeft);
        option.setTabStopDistance(PrefixTable::TabStop / FormulaPicture::TwipsPerPixel);
        line.setDefaultTextOption(option);
        QTextCursor cursor(&line);
        QTextCharFormat format;
        format.setForeground(i.centred ? Navy : QColor(Qt::black));
        // A prefix line raises its exponent: "10", the exponent, then the columns.
        const qsizetype tab = i.text.indexOf(QLatin1Char('\t'));
        if (i.points == PrefixTable::RowPoints && i.text.startsWith(QLatin1String("10")) &&
            tab > 2) {
            // For "1012", a tab and the columns, "10" goes in plain, "12" raised, and the rest
            // from the tab onwards plain again. Without a tab, or with nothing between "10" and
            // the tab, the text is inserted whole.
            cursor.insertText(i.text.left(2), format);
            QTextCharFormat raised = format;
            raised.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            cursor.insertText(i.text.mid(2, tab - 2), raised);
            cursor.insertText(i.text.mid(tab), format);
        } else {
            cursor.insertText(i.text, format);
        }
        painter.save();
        painter.translate(x, y);
        line.drawContents(&painter);
        painter.restore();
        // One line's height whatever the document came to, to agree with the sum that sized the
        // canvas.
        y += metrics.height();
    }
    return canvas;
}
