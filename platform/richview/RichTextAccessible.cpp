/*
 * Answers accessibility queries about a RichTextView in two ways: as one editable text and as a
 * list of formula children. Text queries go through readable(), whose offsetOf and positionOf
 * translate between document positions and the offsets a caller sees, since a formula takes one
 * position but may take many offsets. Child queries first call refreshFormulas(), which collects
 * the formulas' positions; child() then makes an interface when it is asked for. Both caches are
 * filled from const methods and keyed to the document and its revision. QAccessible owns the child
 * interfaces and only their ids are kept here, so they are released through dropFormulas().
 */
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
    // Qt asks with the names of the object's class and its base classes in turn; nullptr lets it
    // go on to the next name or factory. The widget check comes before the unchecked cast.
    if (className == QLatin1String("RichTextView") && object && object->isWidgetType())
        return new RichTextAccessible(static_cast<RichTextView *>(object));
    return nullptr;
}

// One formula of the view: a picture whose name is its linear text and whose description is
// its legend, one line a quantity.
class FormulaAccessible : public QAccessibleInterface
{
public:
    // The position is the document position of the picture's character, not an offset in the
    // readable text.
    FormulaAccessible(RichTextView *view, int position)
        : m_view(view)
        , m_position(position)
    {
    }

    // The pointer turns null when the view is destroyed, so an interface still held by a client
    // reports itself invalid instead of reaching a dead view.
    bool isValid() const override { return !m_view.isNull(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QString text(QAccessible::Text type) const override
    {
        if (!m_view)
            return {};
        QTextCursor cursor(m_view->document());
        // A cursor's charFormat is that of the character before it, so the cursor stands one past
        // the picture: 6 for a picture at 5. The minimum keeps it within the document.
        cursor.setPosition(std::min(m_position + 1, m_view->document()->characterCount() - 1));
        switch (type) {
        case QAccessible::Name:
            return PictureContent::linearText(cursor.charFormat());
        case QAccessible::Description:
            return m_view->LegendOf(m_position).join(QLatin1Char('\n'));
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override { }
    QRect rect() const override
    {
        if (!m_view)
            return {};
        // PictureRect is in viewport coordinates and null when no picture is found there; the
        // result then has no size and contains no point.
        const QRect place = m_view->PictureRect(m_position);
        return QRect(m_view->viewport()->mapToGlobal(place.topLeft()), place.size());
    }
    QAccessible::Role role() const override { return QAccessible::Graphic; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.readOnly = true;
        state.selectable = true;
        state.selected = m_view && m_view->SelectedPicture() == m_position;
        const QRect place = m_view ? m_view->PictureRect(m_position) : QRect();
        // A null place intersects nothing, so a formula that can't be located counts as invisible,
        // like one scrolled out of sight.
        state.invisible =
            !m_view || !m_view->isVisible() || !place.intersects(m_view->viewport()->rect());
        state.offscreen = state.invisible;
        return state;
    }

private:
    QPointer<RichTextView> m_view;
    int m_position;
};

} // namespace

RichTextAccessible::RichTextAccessible(RichTextView *view)
    : QAccessibleWidget(view, QAccessible::EditableText)
{
}

RichTextAccessible::~RichTextAccessible()
{
    dropFormulas();
}

// Deleting by id also destroys the interface, so pointers handed out by child() end here. An id of
// 0 marks a child that was never made.
void RichTextAccessible::dropFormulas() const
{
    for (const QAccessible::Id id : m_formulaIds) {
        if (id)
            QAccessible::deleteAccessibleInterface(id);
    }
    m_formulaIds.clear();
    m_formulaPositions.clear();
}

void RichTextAccessible::refreshFormulas() const
{
    QTextDocument *document = view()->document();
    // The document is held by a QPointer, so a new document at a deleted one's address is not
    // taken for the old one.
    if (m_formulasDocument == document && m_formulasRevision == document->revision())
        return;
    dropFormulas();
    m_formulasDocument = document;
    m_formulasRevision = document->revision();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!PictureContent::isPicture(format) || PictureContent::linearText(format).isEmpty())
                continue;
            // Neighbouring pictures of equal format share one fragment: one at position 7 with
            // length 2 gives formulas at 7 and 8.
            for (int k = 0; k < fragment.length(); ++k)
                m_formulaPositions.push_back(fragment.position() + k);
        }
    }
    // Ids run parallel to the positions, both vectors sharing an index.
    m_formulaIds.assign(m_formulaPositions.size(), 0);
}

int RichTextAccessible::childCount() const
{
    refreshFormulas();
    return int(m_formulaPositions.size());
}

QAccessibleInterface *RichTextAccessible::child(int index) const
{
    refreshFormulas();
    if (index < 0 || index >= int(m_formulaPositions.size()))
        return nullptr;
    // Registered once and then found by its id, a child keeps the same pointer until the formulas
    // are dropped.
    QAccessible::Id &id = m_formulaIds[std::size_t(index)];
    if (!id) {
        id = QAccessible::registerAccessibleInterface(
            new FormulaAccessible(view(), m_formulaPositions[std::size_t(index)]));
    }
    return QAccessible::accessibleInterface(id);
}

int RichTextAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    refreshFormulas();
    for (std::size_t i = 0; i < m_formulaIds.size(); ++i) {
        // Only children already made can match, and none is made for the comparison.
        if (m_formulaIds[i] && QAccessible::accessibleInterface(m_formulaIds[i]) == child)
            return int(i);
    }
    return -1;
}

// Takes global screen coordinates, as rect() gives them. The first formula in document order that
// holds the point wins.
QAccessibleInterface *RichTextAccessible::childAt(int x, int y) const
{
    refreshFormulas();
    for (int i = 0; i < int(m_formulaPositions.size()); ++i) {
        QAccessibleInterface *formula = child(i);
        if (formula && formula->rect().contains(x, y))
            return formula;
    }
    return nullptr;
}

void RichTextAccessible::install()
{
    // Each view's constructor calls this; the static's initialiser runs only the first time.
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
    // The character count is compared too, so a change of length rebuilds the text even under an
    // unchanged revision. The returned reference shows new content after a rebuild.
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

// The view has a single selection, so adding one replaces it.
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
    // The count includes the final paragraph separator, so the last cursor position is one less: 0
    // in an empty document.
    const int last = view()->document()->characterCount() - 1;
    QTextCursor cursor = view()->textCursor();
    cursor.setPosition(std::clamp(readable().positionOf(startOffset), 0, last));
    // The anchor stays at the start offset and the caret goes to the end offset, even when that
    // lies before it.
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
    // A negative end means the end of the text, and an end before the start gives an empty string:
    // of 10 characters, (4, -1) gives the last six and (4, 2) none.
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
    // This is the caret's rectangle at the offset, in viewport coordinates, widened to at least
    // one pixel so that it isn't empty.
    QRect rect = view()->cursorRect(cursor);
    rect.setWidth(std::max(1, rect.width()));
    return QRect(view()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int RichTextAccessible::offsetAtPoint(const QPoint &point) const
{
    const QPoint local = view()->viewport()->mapFromGlobal(point);
    // The layout is hit in document coordinates, so the scrolling is added: a point 30 below the
    // viewport's top, scrolled by 200, is tested at 230. An exact hit gives -1 off the text.
    const QPointF inDocument = local +
        QPointF(view()->horizontalScrollBar()->value(), view()->verticalScrollBar()->value());
    const int position = view()->document()->documentLayout()->hitTest(inDocument, Qt::ExactHit);
    return position < 0 ? -1 : readable().offsetOf(position);
}

void RichTextAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    QTextCursor cursor = view()->textCursor();
    const int last = view()->document()->characterCount() - 1;
    // The end is scrolled to first and the start last, so the start stays in view when the range
    // is taller than the viewport.
    cursor.setPosition(std::clamp(readable().positionOf(endIndex), 0, last));
    view()->setTextCursor(cursor);
    view()->ensureCursorVisible();
    cursor.setPosition(std::clamp(readable().positionOf(startIndex), 0, last));
    view()->setTextCursor(cursor);
    view()->ensureCursorVisible();
}

// Reports no attributes, for a run of one character: offset 5 of 20 gives 5 and 6.
QString RichTextAccessible::attributes(int offset, int *startOffset, int *endOffset) const
{
    *startOffset = std::max(0, offset);
    *endOffset = std::min(characterCount(), offset + 1);
    return {};
}
