#include "SearchResultsList.h"

#include "FormScale.h"
#include "FormTable.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace {

const QString NothingFoundText = QStringLiteral("Nie znaleziono");
const QString FoldedMark = QStringLiteral(" (bez polskich znaków)");

// One line: the snippet with the match on a highlight, then the place in grey.
class OccurrenceDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        if (!index.data(SearchResultsList::SnippetRole).isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem base = option;
        initStyleOption(&base, index);
        base.text.clear();
        QStyle *style = base.widget ? base.widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &base, painter, base.widget);

        const QString snippet = index.data(SearchResultsList::SnippetRole).toString();
        const int start = index.data(SearchResultsList::MatchStartRole).toInt();
        const int length = index.data(SearchResultsList::MatchLengthRole).toInt();
        const bool exact = index.data(SearchResultsList::ExactRole).toBool();
        QString place = index.data(SearchResultsList::PlaceRole).toString();
        if (!exact)
            place += FoldedMark;

        const bool selected = option.state & QStyle::State_Selected;
        const QPalette &palette = option.palette;
        const QColor text = palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        const QFontMetrics metrics(option.font);
        QRect area = option.rect.adjusted(4, 0, -4, 0);
        const int baseline =
            area.top() + (area.height() + metrics.ascent() - metrics.descent()) / 2;
        int x = area.left();
        const auto draw = [&](const QString &part, const QColor &colour) {
            painter->setPen(colour);
            painter->drawText(QPoint(x, baseline), part);
            x += metrics.horizontalAdvance(part);
        };
        painter->save();
        painter->setClipRect(area);
        painter->setFont(option.font);
        draw(snippet.left(start), text);
        const QString match = snippet.mid(start, length);
        const QRect mark(x, area.top() + 2, metrics.horizontalAdvance(match), area.height() - 4);
        painter->fillRect(mark, exact ? QColor(255, 230, 80) : QColor(255, 200, 150));
        draw(match, Qt::black);
        draw(snippet.mid(start + length), text);
        draw(QStringLiteral("  ·  ") + place,
             selected ? text : palette.color(QPalette::PlaceholderText));
        painter->restore();
    }
};

} // namespace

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
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setItemDelegate(new OccurrenceDelegate(this));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { Q_EMIT Chosen(row(item)); });
}

void SearchResultsList::AddOccurrence(const QString &snippet, int matchStart, int matchLength,
                                      const QString &place, bool exact)
{
    auto *item = new QListWidgetItem(this);
    // The plain text is what screen readers and copies get.
    item->setText(snippet + QStringLiteral(" · ") + place + (exact ? QString() : FoldedMark));
    item->setData(SnippetRole, snippet);
    item->setData(MatchStartRole, matchStart);
    item->setData(MatchLengthRole, matchLength);
    item->setData(PlaceRole, place);
    item->setData(ExactRole, exact);
    item->setSizeHint(QSize(0, Form::SearchResultRow));
}

void SearchResultsList::ShowNothingFound()
{
    clear();
    auto *item = new QListWidgetItem(NothingFoundText, this);
    item->setFlags(Qt::ItemIsEnabled);
    item->setSizeHint(QSize(0, Form::SearchResultRow));
}

bool SearchResultsList::NothingFound() const
{
    return count() == 1 && !item(0)->data(SnippetRole).isValid();
}

void SearchResultsList::OpenAt(QPoint global, qreal scale)
{
    const int row = Form::Scaled(Form::SearchResultRow, scale);
    for (int i = 0; i < count(); ++i)
        item(i)->setSizeHint(QSize(0, row));
    const int rows = std::max(1, count());
    const QSize most = Form::Scaled(Form::SearchResults, scale);
    setGeometry(QRect(global, QSize(most.width(), std::min(most.height(), rows * row + 2))));
    if (isHidden())
        show();
    raise();
}
