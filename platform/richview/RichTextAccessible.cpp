#include "platform/richview/RichTextAccessible.h"

#include "platform/richview/RichTextView.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace {

QAccessibleInterface *richTextFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("RichTextView") && object && object->isWidgetType())
        return new RichTextAccessible(static_cast<RichTextView *>(object));
    return nullptr;
}

} // namespace

RichTextAccessible::RichTextAccessible(RichTextView *view)
    : QAccessibleWidget(view, QAccessible::EditableText)
{
}

void RichTextAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(richTextFactory);
        return true;
    }();
    (void)installed;
}

RichTextView *RichTextAccessible::view() const
{
    return static_cast<RichTextView *>(widget());
}

QAccessible::State RichTextAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.readOnly = view()->isReadOnly();
    state.editable = !state.readOnly;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

void *RichTextAccessible::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

const PictureContent::ReadableText &RichTextAccessible::readable() const
{
    QTextDocument *document = view()->document();
    if (m_document != document || m_revision != document->revision() ||
        m_characters != document->characterCount()) {
        m_document = document;
        m_revision = document->revision();
        m_characters = document->characterCount();
        m_readable = PictureContent::readableTextOf(*document);
    }
    return m_readable;
}

void RichTextAccessible::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    const QTextCursor cursor = view()->textCursor();
    if (selectionIndex != 0 || !cursor.hasSelection())
        return;
    *startOffset = readable().offsetOf(cursor.selectionStart());
    *endOffset = readable().offsetOf(cursor.selectionEnd());
}

int RichTextAccessible::selectionCount() const
{
    return view()->textCursor().hasSelection() ? 1 : 0;
}

void RichTextAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void RichTextAccessible::removeSelection(int selectionIndex)
{
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = view()->textCursor();
    cursor.clearSelection();
    view()->setTextCursor(cursor);
}

void RichTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    const int last = view()->document()->characterCount() - 1;
    QTextCursor cursor = view()->textCursor();
    cursor.setPosition(std::clamp(readable().positionOf(startOffset), 0, last));
    cursor.setPosition(std::clamp(readable().positionOf(endOffset), 0, last),
                       QTextCursor::KeepAnchor);
    view()->setTextCursor(cursor);
}

int RichTextAccessible::cursorPosition() const
{
    return readable().offsetOf(view()->textCursor().position());
}

void RichTextAccessible::setCursorPosition(int position)
{
    const int last = view()->document()->characterCount() - 1;
    QTextCursor cursor = view()->textCursor();
    cursor.setPosition(std::clamp(readable().positionOf(position), 0, last));
    view()->setTextCursor(cursor);
}

QString RichTextAccessible::text(int startOffset, int endOffset) const
{
    const QString &all = readable().text;
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, all.size());
    const qsizetype end =
        endOffset < 0 ? all.size() : std::clamp<qsizetype>(endOffset, start, all.size());
    return all.mid(start, end - start);
}

int RichTextAccessible::characterCount() const
{
    return int(readable().text.size());
}

QRect RichTextAccessible::characterRect(int offset) const
{
    const int position = readable().positionOf(offset);
    QTextCursor cursor(view()->document());
    cursor.setPosition(std::clamp(position, 0, view()->document()->characterCount() - 1));
    QRect rect = view()->cursorRect(cursor);
    rect.setWidth(std::max(1, rect.width()));
    return QRect(view()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int RichTextAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = view()->viewport()->mapFromGlobal(point);
    const QPointF inDocument = local +
        QPointF(view()->horizontalScrollBar()->value(), view()->verticalScrollBar()->value());
    const int position = view()->document()->documentLayout()->hitTest(inDocument, Qt::ExactHit);
    return position < 0 ? -1 : readable().offsetOf(position);
}

void RichTextAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    QTextCursor cursor = view()->textCursor();
    const int last = view()->document()->characterCount() - 1;
    cursor.setPosition(std::clamp(readable().positionOf(endIndex), 0, last));
    view()->setTextCursor(cursor);
    view()->ensureCursorVisible();
    cursor.setPosition(std::clamp(readable().positionOf(startIndex), 0, last));
    view()->setTextCursor(cursor);
    view()->ensureCursorVisible();
}

QString RichTextAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = std::max(0, offset);
    *endOffset = std::min(characterCount(), offset + 1);
    return {};
}
