/*
 * Fills, paints and places a floating list of search results in which one row can stand for
 * several consecutive results. AddRow stores the parts of a row under the item's data roles; the
 * delegate paints from those roles, and FirstResultOf and RowOf use them to translate between rows
 * and result indexes. Section rows and the "nothing found" row carry no result index, so clicks
 * and ChoosableFrom pass over them. Rows are added first and OpenBeside is called afterwards,
 * because it sets the row heights and the list's height from the rows present. A click on a
 * result's row leaves through the Chosen signal.
 */
#include "SearchResultsList.h"

#include "FormLook.h"
#include "FormScale.h"
#include "FormTable.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace {

const QString NothingFoundText = QStringLiteral("Nie znaleziono");
const QColor ExactMark(255, 230, 80);
const QColor FoldedMarkColour(255, 200, 150);

// WCAG 2's relative luminance and contrast ratio.
double luminance(const QColor &colour)
{
    // Undoes the sRGB curve of one channel, given as 0 to 1, since the weights below hold for
    // linear light only.
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
        0.0722 * linear(colour.blueF());
}

// The order of the arguments does not matter: the lighter colour goes on top, so the ratio runs
// from 1 for equal luminances to 1.05 / 0.05 = 21 for black against white.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The text colour for a row drawn on `background`: the palette's own where it reads at 4.5:1,
// else black or white, whichever reads better (Wine's white on its light blue reads at 3:1).
QColor readableOn(const QColor &background, const QColor &preferred)
{
    if (contrast(background, preferred) >= 4.5)
        return preferred;
    // One of the two is sure to reach 4.5:1: even at the luminance where both read equally well,
    // about 0.18, each gives about 4.58.
    return contrast(background, Qt::black) >= contrast(background, Qt::white) ? QColor(Qt::black)
                                                                              : QColor(Qt::white);
}

// Tells the three kinds of row apart: a result has a snippet, a section has none but holds true
// under Qt::UserRole, and the "nothing found" row has neither.
bool isSection(const QModelIndex &index)
{
    return !index.data(SearchResultsList::SnippetRole).isValid() &&
        !(index.flags() & Qt::ItemIsSelectable) && index.data(Qt::UserRole).toBool();
}

// One line: the snippet with the match on a highlight, then the place in grey, the count at
// the right edge. A section's row is its title, small and bold, on a tint.
class OccurrenceDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        if (isSection(index)) {
            paintSection(painter, option, index);
            return;
        }
        // The "nothing found" row has no parts to lay out, so the standard delegate draws its
        // text.
        if (!index.data(SearchResultsList::SnippetRole).isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        // With the text emptied the style draws the row's background only; the text follows below
        // in pieces of different colours.
        base.text.clear();
        // The selection is drawn here in the palette's Highlight, under the HighlightedText the
        // row is written in: a style's own selection (the Windows style's pale blue) would leave
        // that text unreadable.
        base.state &= ~QStyle::State_Selected;
        QStyle *style = base.widget ? base.widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &base, painter, base.widget);
        // Asks `option`, not `base`, whose selected flag has just been cleared.
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));

        const QString snippet = index.data(SearchResultsList::SnippetRole).toString();
        const int start = index.data(SearchResultsList::MatchStartRole).toInt();
        const int length = index.data(SearchResultsList::MatchLengthRole).toInt();
        const bool exact = index.data(SearchResultsList::ExactRole).toBool();
        const int count = index.data(SearchResultsList::CountRole).toInt();
        const QString place = index.data(SearchResultsList::PlaceRole).toString();

        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &palette = option.palette;
        const QColor text = selected ? readableOn(palette.color(QPalette::Highlight),
                                                  palette.color(QPalette::HighlightedText))
                                     : palette.color(QPalette::Text);
        const QColor grey = selected ? text : palette.color(QPalette::PlaceholderText);
        const QFontMetrics metrics(option.font);
        const int pad = std::max(2, metrics.height() / 4);
        QRect area = option.rect.adjusted(pad, 0, -pad, 0);
        // Centres the font's ascent and descent in the row. With a height of 24, ascent 12 and
        // descent 4 the baseline lies 16 below the top, leaving 4 free above and below the text.
        const int baseline =
            area.top() + (area.height() + metrics.ascent() - metrics.descent()) / 2;
        painter->save();
        painter->setFont(option.font);
        // The count keeps its place at the right; the texts are cut before it.
        if (count > 1) {
            const QString times = QStringLiteral("%1×").arg(count);
            const int width = metrics.horizontalAdvance(times);
            painter->setPen(grey);
            painter->drawText(QPoint(area.right() - width, baseline), times);
            // Narrows the area by the count and a gap; the clip set below uses the narrowed area,
            // so a long snippet or place stops short of the count.
            area.setRight(area.right() - width - pad);
        }
        int x = area.left();
        // Each call moves x on by the width of its part, so the parts must be drawn in reading
        // order.
        const auto draw = [&](const QString &part, const QColor &colour) {
            painter->setPen(colour);
            painter->drawText(QPoint(x, baseline), part);
            x += metrics.horizontalAdvance(part);
        };
        painter->setClipRect(area);
        draw(snippet.left(start), text);
        const QString match = snippet.mid(start, length);
        // Has to be worked out before the match is drawn, while x still stands at its start.
        const QRect mark(x, area.top() + 2, metrics.horizontalAdvance(match), area.height() - 4);
        painter->fillRect(mark, exact ? ExactMark : FoldedMarkColour);
        // Black whether or not the row is selected, since the match lies on its own pale mark and
        // not on the row's background.
        draw(match, Qt::black);
        draw(snippet.mid(start + length), text);
        draw(QStringLiteral("  ·  ") + place, grey);
        painter->restore();
    }

private:
    static void paintSection(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
    {
        painter->save();
        const QPalette &palette = option.palette;
        painter->fillRect(option.rect, palette.color(QPalette::AlternateBase));
        QFont font = option.font;
        font.setBold(true);
        // A QFont has its size in points or in pixels and reports -1 for the other, so just one of
        // the two branches shrinks it.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * 0.9);
        if (font.pixelSize() > 0)
            font.setPixelSize(std::max(1, font.pixelSize() * 9 / 10));
        painter->setFont(font);
        painter->setPen(palette.color(QPalette::PlaceholderText));
        const QFontMetrics metrics(font);
        const int pad = std::max(2, metrics.height() / 4);
        painter->drawText(option.rect.adjusted(pad, 0, -pad, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};

} // namespace

QString OccurrencesText(int count)
{
    // 1 alone takes the singular. Counts ending in 2 to 4 take the second form, except those
    // ending in 12 to 14: 22 gives "wystąpienia", while 12 and 112 (tens = 12) give "wystąpień",
    // as do 5 and 21.
    const int tens = count % 100;
    const int ones = count % 10;
    const char *word = count == 1                              ? "wystąpienie"
        : (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14)) ? "wystąpienia"
                                                               : "wystąpień";
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(word));
}

SearchResultsList::SearchResultsList(QWidget *owner)
    : QListWidget(owner)
{
    // A window of its own that never takes the focus: the query box keeps the keys.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The window's font, at the window's scale, though this is a window of its own.
    setAttribute(Qt::WA_WindowPropagation);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("WynikiSzukania"));
    setAccessibleName(QStringLiteral("Wyniki wyszukiwania"));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Lets the view measure one row and use its size for the rest, so every kind of row must be
    // given the same height.
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new OccurrenceDelegate(this));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    m_scrollBars = new FormLook::ScrollBarWidthStyle;
    // QWidget::setStyle does not take ownership of the style; as its parent, the list deletes it.
    m_scrollBars->setParent(this);
    verticalScrollBar()->setStyle(m_scrollBars);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int result = FirstResultOf(row(item));
        if (result >= 0)
            Q_EMIT Chosen(result);
    });
}

void SearchResultsList::AddRow(const QString &snippet, int matchStart, int matchLength,
                               const QString &place, bool exact, int count, int firstResult)
{
    // Giving the list as parent appends the item and hands it over to the list.
    auto *item = new QListWidgetItem(this);
    // The plain text is what screen readers and copies get.
    QString text = snippet + QStringLiteral(" · ") + place;
    if (count > 1)
        text += QStringLiteral(" (%1)").arg(OccurrencesText(count));
    item->setText(text);
    item->setData(SnippetRole, snippet);
    item->setData(MatchStartRole, matchStart);
    item->setData(MatchLengthRole, matchLength);
    item->setData(PlaceRole, place);
    item->setData(ExactRole, exact);
    item->setData(CountRole, count);
    item->setData(FirstResultRole, firstResult);
    // The unscaled height, which holds until OpenBeside replaces it with the scaled one.
    item->setSizeHint(QSize(0, Form::SearchResultRow));
}

void SearchResultsList::AddSection(const QString &title)
{
    auto *item = new QListWidgetItem(title, this);
    // Leaves out Qt::ItemIsSelectable, which isSection also relies on.
    item->setFlags(Qt::ItemIsEnabled);
    item->setData(Qt::UserRole, true);
    item->setSizeHint(QSize(0, Form::SearchResultRow));
}

void SearchResultsList::ShowNothingFound()
{
    // NothingFound recognises this state by its being the single row, so earlier rows must go
    // first.
    clear();
    auto *item = new QListWidgetItem(NothingFoundText, this);
    item->setFlags(Qt::ItemIsEnabled);
    item->setSizeHint(QSize(0, Form::SearchResultRow));
}

bool SearchResultsList::NothingFound() const
{
    return count() == 1 && !item(0)->data(SnippetRole).isValid() &&
        !item(0)->data(Qt::UserRole).toBool();
}

int SearchResultsList::FirstResultOf(int row) const
{
    // item() gives null for a row outside the list, so such a row yields -1 as well.
    const QListWidgetItem *entry = item(row);
    if (!entry || !entry->data(FirstResultRole).isValid())
        return -1;
    return entry->data(FirstResultRole).toInt();
}

int SearchResultsList::RowOf(int result) const
{
    for (int row = 0; row < count(); ++row) {
        const int first = FirstResultOf(row);
        // A row covers the results from `first` up to, but not including, first + count: with
        // first 4 and count 3 it answers for 4, 5 and 6. This needs the results of one row to be
        // consecutive.
        if (first >= 0 && result >= first && result < first + item(row)->data(CountRole).toInt())
            return row;
    }
    return -1;
}

int SearchResultsList::ChoosableFrom(int row, int by) const
{
    // The search begins with `row` itself, so a caller moving on passes the row after the current
    // one. When nothing is found `row` comes back unchanged, even if it is a section or outside
    // the list; FirstResultOf tells whether it can be used.
    for (int at = row; at >= 0 && at < count(); at += by) {
        if (FirstResultOf(at) >= 0)
            return at;
    }
    return row;
}

void SearchResultsList::OpenBeside(const QRect &avoid, qreal scale)
{
    const int row = Form::Scaled(Form::SearchResultRow, scale);
    // The bar asks its style for its width when it is given the style again, and the view lays
    // it out anew on a layout request.
    m_scrollBars->SetWidth(Form::Scaled(Form::ScrollBarWidth, scale));
    verticalScrollBar()->setStyle(m_scrollBars);
    // Sent rather than posted, so the new layout is done before the list is sized and shown.
    QEvent layout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(this, &layout);
    for (int i = 0; i < count(); ++i)
        item(i)->setSizeHint(QSize(0, row));
    // An empty list still gets the height of one row.
    const int rows = std::max(1, count());
    const QSize most = Form::Scaled(Form::SearchResults, scale);
    QSize size(most.width(), std::min(most.height(), rows * row + 2 * frameWidth()));

    const QScreen *screen = QGuiApplication::screenAt(avoid.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(avoid.topLeft(), size * 4);
    // QRect's bottom() is the last row of pixels inside it, hence the + 1 to reach the edge; the
    // same holds for right() below.
    const int below = room.bottom() + 1 - (avoid.bottom() + 1);
    const int above = avoid.top() - room.top();
    // Below when it fits, else above when that fits, else on the roomier side, shortened.
    int top;
    if (size.height() <= below) {
        top = avoid.bottom() + 1;
    } else if (size.height() <= above) {
        top = avoid.top() - size.height();
    } else if (below >= above) {
        // With 200 free below, 150 above and a list 400 high, it opens below at a height of 200
        // and scrolls. The height never drops under one row.
        size.setHeight(std::max(row, below));
        top = avoid.bottom() + 1;
    } else {
        size.setHeight(std::max(row, above));
        top = avoid.top() - size.height();
    }
    // Must come before the clamp, whose upper limit would otherwise fall below its lower one on a
    // screen narrower than the list.
    size.setWidth(std::min(size.width(), room.width()));
    const int left = std::clamp(avoid.left(), room.left(), room.right() + 1 - size.width());
    setGeometry(QRect(QPoint(left, top), size));
    if (isHidden())
        show();
    raise();
}
