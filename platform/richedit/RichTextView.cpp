#include "platform/richedit/RichTextView.h"

#include "platform/richedit/DocumentPrinter.h"
#include "platform/richedit/LinkDetector.h"
#include "platform/richedit/PicturePlaceholder.h"
#include "platform/richedit/RtfError.h"
#include "platform/richedit/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QIODevice>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>

#include <utility>

namespace {

// Stands in for the document's layout while the view is hidden: it lays out nothing.
class DeferredLayout final : public QAbstractTextDocumentLayout
{
public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;

    void draw(QPainter *, const PaintContext &) override { }
    int hitTest(const QPointF &, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame *) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock &) const override { return {}; }

protected:
    void documentChanged(int, int, int) override { }
};

bool hasDeferredLayout(const QTextDocument &document)
{
    return dynamic_cast<const DeferredLayout *>(document.documentLayout()) != nullptr;
}

} // namespace

RichTextView::RichTextView(QWidget *parent)
    : QTextEdit(parent)
    , m_lines(*this)
{
    setLineWrapMode(QTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setReadOnly(true);
    viewport()->setMouseTracking(true);
    document()->setDocumentMargin(1);
}

RichTextView::~RichTextView() = default;

void RichTextView::setColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Base, color);
    setPalette(p);
}

void RichTextView::setSelectionBar(bool on)
{
    setViewportMargins(on ? 8 : 0, 0, 0, 0);
}

void RichTextView::setUndoLimit(int limit)
{
    m_undoLimit = limit;
    document()->setUndoRedoEnabled(limit > 0);
}

void RichTextView::setAutoURLDetect(bool on)
{
    m_autoURLDetect = on;
}

void RichTextView::setAllowObjects(bool on)
{
    m_allowObjects = on;
}

void RichTextView::setHideSelection(bool on)
{
    m_hideSelection = on;
    viewport()->update();
}

void RichTextView::paintEvent(QPaintEvent *event)
{
    if (!m_hideSelection || hasFocus() || !textCursor().hasSelection()) {
        QTextEdit::paintEvent(event);
        return;
    }
    // Unfocused, the document is drawn as if nothing were selected. Qt would still lay the
    // selection over it in the inactive colours, which greys the pictures and recolours the
    // text; highlights of other kinds (extra selections) stay.
    QPainter painter(viewport());
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const QRect area = event->rect().translated(offset);
    painter.translate(-offset);
    painter.setClipRect(area, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.clip = area;
    for (const ExtraSelection &extra : extraSelections())
        context.selections.append({extra.cursor, extra.format});
    document()->documentLayout()->draw(&painter, context);
}

void RichTextView::installDocument(QTextDocument *next)
{
    next->setDocumentMargin(1);
    if (isHidden() && testAttribute(Qt::WA_WState_ExplicitShowHide))
        next->setDocumentLayout(new DeferredLayout(next));
    else
        PicturePlaceholder::registerWith(*next);
    next->setUndoRedoEnabled(m_undoLimit > 0);
    // The view deletes the document it made itself; ours it leaves to us.
    const QPointer<QTextDocument> previous = document();
    setDocument(next);
    if (previous && previous->parent() == this)
        delete previous;
    showStart();
}

void RichTextView::showStart()
{
    m_pressedLink = LinkRange();
    m_pressedButton = Qt::NoButton;
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
}

void RichTextView::layOutDeferredDocument()
{
    QTextDocument *current = document();
    if (!hasDeferredLayout(*current))
        return;
    const QTextCursor cursor = textCursor();
    // The view takes up a document's layout only when it is given the document: it holds a
    // stand-in while the real layout replaces the deferred one.
    QTextDocument standIn;
    setDocument(&standIn);
    current->setDocumentLayout(nullptr);
    PicturePlaceholder::registerWith(*current);
    setDocument(current);
    setTextCursor(cursor);
}

void RichTextView::clearDocument()
{
    // A document of our own is emptied where it is: the view need not take up a new one,
    // and the next load replaces it anyway.
    QTextDocument *current = document();
    if (current->parent() != this) {
        installDocument(new QTextDocument(this));
        return;
    }
    current->clear();
    showStart();
}

void RichTextView::loadDocument(const QByteArray &bytes)
{
    auto *next = new QTextDocument(this);
    next->setUndoRedoEnabled(false);
    try {
        if (RtfReader::isRtf(bytes)) {
            RtfReadOptions options;
            options.allowObjects = m_allowObjects;
            options.devicePixelRatio = devicePixelRatioF();
            RtfReader::read(bytes, *next, options);
        } else {
            // Not RTF: plain text, UTF-8 when it is valid, else the sheets' code page.
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QString text = utf8.decode(bytes);
            if (utf8.hasError())
                text = QStringDecoder("windows-1250").decode(bytes);
            next->setPlainText(text);
        }
    } catch (...) {
        delete next;
        throw;
    }
    if (m_autoURLDetect)
        LinkDetector::markLinks(*next);
    installDocument(next);
}

QString RichTextView::Text() const
{
    QString text = document()->toRawText();
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    return text;
}

int RichTextView::SelStart() const
{
    return textCursor().selectionStart();
}

void RichTextView::SetSelStart(int position)
{
    layOutDeferredDocument();
    QTextCursor cursor = textCursor();
    cursor.setPosition(std::clamp(position, 0, document()->characterCount() - 1));
    setTextCursor(cursor);
}

int RichTextView::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void RichTextView::SetSelLength(int length)
{
    layOutDeferredDocument();
    const int last = document()->characterCount() - 1;
    const int start = SelStart();
    const int end = length < 0 ? last : std::clamp(start + length, start, last);
    QTextCursor cursor = textCursor();
    // The start is shown first, then the end, so a selection that fits is wholly in view.
    cursor.setPosition(end);
    setTextCursor(cursor);
    ensureCursorVisible();
    cursor.setPosition(end);
    cursor.setPosition(start, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
    // Keep the caret at the end, as a selection made from SelStart forward has it.
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void RichTextView::Print(const QString &title)
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw PrintError(QStringLiteral("Brak domyślnej drukarki."));
    QPrinter printer(info, QPrinter::HighResolution);
    Print(title, printer);
}

void RichTextView::Print(const QString &title, QPrinter &printer)
{
    printer.setDocName(title);
    DocumentPrinter::print(*document(), printer);
}

RichTextView::LinkRange RichTextView::linkAt(const QPoint &viewportPosition) const
{
    const QPointF point =
        viewportPosition + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int position = document()->documentLayout()->hitTest(point, Qt::ExactHit);
    if (position < 0)
        return {};
    const QTextBlock block = document()->findBlock(position);
    // The link is the run of neighbouring fragments that share its target.
    QList<QTextFragment> fragments;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        fragments.append(it.fragment());
    for (qsizetype i = 0; i < fragments.size(); ++i) {
        const QTextFragment &f = fragments[i];
        if (position < f.position() || position >= f.position() + f.length())
            continue;
        const QTextCharFormat format = f.charFormat();
        if (!format.isAnchor())
            return {};
        const QString href = format.anchorHref();
        auto same = [&](const QTextFragment &other) {
            return other.charFormat().isAnchor() && other.charFormat().anchorHref() == href;
        };
        qsizetype first = i, last = i;
        while (first > 0 && same(fragments[first - 1]))
            --first;
        while (last + 1 < fragments.size() && same(fragments[last + 1]))
            ++last;
        return {fragments[first].position(), fragments[last].position() + fragments[last].length()};
    }
    return {};
}

void RichTextView::mousePressEvent(QMouseEvent *event)
{
    const Qt::MouseButton button = event->button();
    if (button == Qt::LeftButton || button == Qt::RightButton) {
        // A press off a link replaces an earlier one on a link too.
        m_pressedLink = linkAt(event->position().toPoint());
        m_pressedButton = m_pressedLink.start >= 0 ? button : Qt::NoButton;
    }
    QTextEdit::mousePressEvent(event);
}

void RichTextView::mouseReleaseEvent(QMouseEvent *event)
{
    // Every release ends the click, wherever it happens: a press remembered from an earlier
    // click must not decide a later one.
    const LinkRange pressed = std::exchange(m_pressedLink, LinkRange());
    const Qt::MouseButton pressedButton = std::exchange(m_pressedButton, Qt::NoButton);
    const Qt::MouseButton button = event->button();
    if (pressed.start >= 0 && button == pressedButton) {
        const LinkRange link = linkAt(event->position().toPoint());
        if (link == pressed) {
            QTextCursor cursor(document());
            cursor.setPosition(link.start);
            cursor.setPosition(link.end, QTextCursor::KeepAnchor);
            Q_EMIT URLClick(cursor.selectedText(), button);
        }
    }
    QTextEdit::mouseReleaseEvent(event);
}

void RichTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is not remembered as a press on a link.
    QTextEdit::mouseDoubleClickEvent(event);
}

void RichTextView::mouseMoveEvent(QMouseEvent *event)
{
    const bool overLink = linkAt(event->position().toPoint()).start >= 0;
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
    QTextEdit::mouseMoveEvent(event);
}

void RichTextView::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
}

void RichTextView::focusOutEvent(QFocusEvent *event)
{
    QTextEdit::focusOutEvent(event);
}

void RichTextView::showEvent(QShowEvent *event)
{
    layOutDeferredDocument();
    QTextEdit::showEvent(event);
}

void RichTextView::contextMenuEvent(QContextMenuEvent *event)
{
    // A right click on a link opens the link: no menu may take the release from it. The
    // view has no menu of its own otherwise; the window's serves it.
    if (event->reason() == QContextMenuEvent::Mouse &&
        linkAt(viewport()->mapFromGlobal(event->globalPos())).start >= 0) {
        event->accept();
        return;
    }
    event->ignore();
}
