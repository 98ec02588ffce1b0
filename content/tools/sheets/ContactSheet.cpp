#include "ContactSheet.h"

#include "FormulaPicture.h"
#include "PrefixTable.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

namespace {

constexpr int Pad = 8;
const QColor Navy(0, 0, 128);

QFont sheetFont(int points)
{
    QFont f(QStringLiteral("Arial"));
    f.setStyleHint(QFont::SansSerif);
    f.setBold(true);
    f.setPixelSize(points * 96 / 72);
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
};

} // namespace

QImage ContactSheet::paint(const SheetSource &sheet, const QList<QImage> &pictures)
{
    QList<Item> items;
    items.append({sheet.title, {}, true, false, 8});
    items.append(Item());
    int next = 0;
    auto pictureItem = [&] {
        Item i;
        if (next < pictures.size()) {
            const QImage &p = pictures[next++];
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
            items.append({lines[l], {}, false, false, l == 0 ? 8 : 12});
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

    int height = Pad;
    for (const Item &i : items)
        height +=
            i.picture.isNull() ? QFontMetrics(sheetFont(i.points)).height() : i.picture.height();
    QImage canvas(ViewWidth + 2 * Pad, height + Pad, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setPen(QColor(0xdd, 0xdd, 0xdd));
    painter.drawRect(Pad - 1, Pad - 1, ViewWidth + 1, height - Pad + 1); // the view's width

    int y = Pad;
    for (const Item &i : items) {
        if (!i.picture.isNull()) {
            painter.drawImage(Pad, y, i.picture);
            y += i.picture.height();
            continue;
        }
        const QFont font = sheetFont(i.points);
        const QFontMetrics metrics(font);
        painter.setFont(font);
        painter.setPen(i.centred ? Navy : QColor(Qt::black));
        QString text = i.text;
        int x = Pad;
        if (i.bulleted) {
            painter.drawText(x, y + metrics.ascent(), QString(QChar(0x2022)));
            x += 200 / FormulaPicture::TwipsPerPixel;
        }
        const QRect box(x, y, ViewWidth, metrics.height());
        const int tabPixels = PrefixTable::TabStop / FormulaPicture::TwipsPerPixel;
        QTextOption option(i.centred ? Qt::AlignHCenter : Qt::AlignLeft);
        option.setTabStopDistance(tabPixels);
        painter.drawText(QRectF(box), text, option);
        y += metrics.height();
    }
    return canvas;
}
