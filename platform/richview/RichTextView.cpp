#include "platform/richview/RichTextView.h"

#include "platform/richedit/DocumentReading.h"
#include "platform/richedit/LinkDetector.h"
#include "platform/richedit/PictureContent.h"
#include "platform/richedit/PicturePlaceholder.h"
#include "platform/richedit/PictureProperties.h"
#include "platform/richedit/RtfError.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richview/DocumentPrinter.h"
#include "platform/richview/FormulaLegend.h"
#include "platform/richview/RichTextAccessible.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QIODevice>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <utility>

// Off unless asked for (QT_LOGGING_RULES="wzornik.view.debug=true"): whether a document read
// ahead was taken or dropped.
Q_LOGGING_CATEGORY(viewLog, "wzornik.view", QtWarningMsg)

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

// A device that only answers how many dots an inch it has: the document's layout turns point
// sizes into pixels and sizes pictures by it, so at 96 x zoom everything grows with the zoom
// while the view paints on its own viewport.
class ZoomDevice final : public QPaintDevice
{
public:
    explicit ZoomDevice(qreal zoom)
        : m_dpi(int(std::lround(96 * zoom)))
    {
    }

    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmWidth:
        case PdmHeight:
            return 4096;
        case PdmWidthMM:
        case PdmHeightMM:
            return int(4096 * 25.4 / m_dpi);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int m_dpi;
};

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
    RichTextAccessible::install();

    // The keys work while the view has the focus; the window's context menu shows them.
    m_copyAction = new QAction(QStringLiteral("Kopiuj"), this);
    m_copyAction->setShortcut(QKeySequence::Copy);
    connect(m_copyAction, &QAction::triggered, this, &QTextEdit::copy);
    m_selectAllAction = new QAction(QStringLiteral("Zaznacz wszystko"), this);
    m_selectAllAction->setShortcut(QKeySequence::SelectAll);
    connect(m_selectAllAction, &QAction::triggered, this, &QTextEdit::selectAll);
    m_copyLatexAction = new QAction(QStringLiteral("Kopiuj jako LaTeX"), this);
    connect(m_copyLatexAction, &QAction::triggered, this, &RichTextView::CopyAsLatex);
    m_legendAction = new QAction(QStringLiteral("Objaśnienia"), this);
    m_legendAction->setShortcut(Qt::Key_F2);
    connect(m_legendAction, &QAction::triggered, this, [this] { ShowLegend(FormulaToExplain()); });
    for (QAction *action : {m_copyAction, m_selectAllAction, m_copyLatexAction, m_legendAction}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        addAction(action);
    }
}

FormulaLegend *RichTextView::Legend() const
{
    // Made when first shown or asked for: most views never show one.
    if (!m_legend) {
        m_legend = new FormulaLegend(const_cast<RichTextView *>(this));
        m_legend->hide();
    }
    return m_legend;
}

RichTextView::~RichTextView()
{
    // A window of its own: it goes with the view, not after it.
    delete m_legend;
}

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

void RichTextView::setLinkRule(LinkDetector::Rule opens)
{
    static std::atomic<quint64> serials {0};
    m_linkRule = std::move(opens);
    m_linkRuleSerial = ++serials;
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
    paintDocument(event);
    // The focus frame is thicker than the view's own frame: its inner part lies on the
    // viewport's edge.
    const int inner = focusFrameWidth() - std::max(0, frameWidth());
    if (showsFocusFrame() && inner > 0) {
        QPainter painter(viewport());
        QPen pen(palette().color(QPalette::Active, QPalette::Highlight), inner);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const qreal inset = inner / 2.0;
        painter.drawRect(QRectF(viewport()->rect()).adjusted(inset, inset, -inset, -inset));
    }
}

void RichTextView::scrollContentsBy(int dx, int dy)
{
    // A legend stays beside its formula or goes: a scroll takes the formula away.
    HideLegend();
    QTextEdit::scrollContentsBy(dx, dy);
    // The pixels scrolled would carry the frame's inner part along.
    if (showsFocusFrame())
        viewport()->update();
}

int RichTextView::focusFrameWidth() const
{
    // Two pixels at least, and growing with the zoom: a one-pixel line is easily missed.
    return std::max({2, frameWidth(), int(std::lround(2 * m_zoom))});
}

void RichTextView::paintDocument(QPaintEvent *event)
{
    if (!m_hideSelection || hasFocus() || !textCursor().hasSelection()) {
        QTextEdit::paintEvent(event);
        drawPictureMarks();
        return;
    }
    {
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
    drawPictureMarks();
}

void RichTextView::drawPictureMarks()
{
    // A formula's picture covers the background a highlight gives it: a highlight of exactly
    // one picture is drawn as a frame around it, in the highlight's colour.
    QPainter painter(viewport());
    for (const ExtraSelection &extra : extraSelections()) {
        const QTextCursor &cursor = extra.cursor;
        if (cursor.selectionEnd() - cursor.selectionStart() != 1 ||
            extra.format.background().style() == Qt::NoBrush)
            continue;
        const QRect place = PictureRect(cursor.selectionStart());
        if (place.isNull())
            continue;
        const int width = std::max(2, int(std::lround(2 * m_zoom)));
        QPen pen(extra.format.background().color(), width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const qreal inset = width / 2.0;
        painter.drawRect(QRectF(place).adjusted(inset, inset, -inset, -inset));
    }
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
    // Highlights belong to the document they were made on.
    setExtraSelections({});
    m_loadedPictures.clear();
    applyZoom(*next);
    setDocument(next);
    if (previous && previous->parent() == this)
        delete previous;
    showStart();
}

void RichTextView::showStart()
{
    m_keyboardLink = -1;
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
    applyZoom(*current);
    setDocument(current);
    setTextCursor(cursor);
}

void RichTextView::clearDocument()
{
    // A document of our own is emptied where it is: the view need not take up a new one,
    // and the next load replaces it anyway.
    HideLegend();
    QTextDocument *current = document();
    if (current->parent() != this) {
        installDocument(new QTextDocument(this));
        return;
    }
    setExtraSelections({});
    current->clear();
    showStart();
}

bool RichTextView::ReadSettings::operator==(const ReadSettings &other) const
{
    return allowObjects == other.allowObjects && devicePixelRatio == other.devicePixelRatio &&
        detectLinks == other.detectLinks && linkRuleSerial == other.linkRuleSerial;
}

RichTextView::ReadSettings RichTextView::readSettings() const
{
    // Pictures are made for the density they are shown at.
    return {m_allowObjects, devicePixelRatioF() * m_zoom, m_autoURLDetect, m_linkRule,
            m_linkRuleSerial};
}

std::unique_ptr<QTextDocument> RichTextView::readDocument(const QByteArray &bytes,
                                                          const ReadSettings &settings)
{
    auto next = std::make_unique<QTextDocument>();
    next->setUndoRedoEnabled(false);
    RtfReadOptions options;
    options.allowObjects = settings.allowObjects;
    options.devicePixelRatio = settings.devicePixelRatio;
    // A PNG is decoded when it comes into view.
    options.decodePngWhenDrawn = true;
    ReadDocument(bytes, *next, options);
    if (settings.detectLinks)
        LinkDetector::markLinks(*next, settings.linkRule);
    return next;
}

RichTextView::ReadAhead RichTextView::readAhead(const QByteArray &bytes, ReadSettings settings,
                                                QThread *viewThread)
{
    std::unique_ptr<QTextDocument> document = readDocument(bytes, settings);
    document->moveToThread(viewThread);
    return {bytes, std::move(settings), std::move(document)};
}

void RichTextView::offerReadAhead(ReadAhead ahead)
{
    m_readAhead = std::move(ahead);
}

void RichTextView::loadDocument(const QByteArray &bytes)
{
    ReadAhead ahead = std::exchange(m_readAhead, {});
    const ReadSettings settings = readSettings();
    const bool sameBytes = ahead.bytes.size() == bytes.size() &&
        (ahead.bytes.constData() == bytes.constData() || ahead.bytes == bytes);
    const bool taken = ahead.document && sameBytes && ahead.settings == settings;
    if (ahead.document)
        qCDebug(viewLog, taken ? "document read ahead: taken" : "document read ahead: dropped");
    std::unique_ptr<QTextDocument> next =
        taken ? std::move(ahead.document) : readDocument(bytes, settings);
    next->setParent(this);
    HideLegend();
    installDocument(next.release());
}

void RichTextView::SetZoom(qreal zoom)
{
    if (zoom <= 0 || zoom == m_zoom)
        return;
    HideLegend();
    m_zoom = zoom;
    m_zoomDevice = zoom == 1.0 ? nullptr : std::make_unique<ZoomDevice>(zoom);
    QTextDocument *current = document();
    // Pictures shown now were made for the old zoom; they are scaled smoothly from the ones
    // loaded, at the new density.
    const qreal ratio = devicePixelRatioF() * zoom;
    for (QTextBlock block = current->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QTextImageFormat image = format.toImageFormat();
            const QUrl name(image.name());
            // A picture with bytes of its own is drawn from them when it is next painted, at
            // the new density (DensePictureHandler), never stretched from the old one.
            if (image.hasProperty(PictureProperty::EncodedName))
                continue;
            auto loaded = m_loadedPictures.find(image.name());
            if (loaded == m_loadedPictures.end()) {
                const QVariant resource = current->resource(QTextDocument::ImageResource, name);
                QImage picture = resource.typeId() == QMetaType::QPixmap
                    ? resource.value<QPixmap>().toImage()
                    : resource.value<QImage>();
                if (picture.isNull())
                    continue;
                loaded = m_loadedPictures.insert(image.name(), picture);
            }
            const QSize target(std::max(1, int(std::lround(image.width() * ratio))),
                               std::max(1, int(std::lround(image.height() * ratio))));
            QImage shown = loaded->size() == target
                ? *loaded
                : loaded->scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            shown.setDevicePixelRatio(ratio);
            current->addResource(QTextDocument::ImageResource, name, shown);
        }
    }
    if (!hasDeferredLayout(*current))
        applyZoom(*current);
    current->markContentsDirty(0, current->characterCount());
    viewport()->update();
}

void RichTextView::applyZoom(QTextDocument &next)
{
    if (hasDeferredLayout(next))
        return;
    next.documentLayout()->setPaintDevice(m_zoomDevice.get());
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
        throw NoPrinterError(QStringLiteral("Brak domyślnej drukarki."));
    QPrinter printer(info, QPrinter::HighResolution);
    Print(title, printer);
}

void RichTextView::Print(const QString &title, QPrinter &printer)
{
    printer.setDocName(title);
    // The pictures with bytes of their own go to the printer at its density, as far as the
    // bytes reach, not as the screen shows them.
    std::unique_ptr<QTextDocument> dense(document()->clone());
    PictureContent::drawDenseAt(*dense, printer.resolution() / 96.0);
    DocumentPrinter::print(*dense, printer);
}

void RichTextView::PrintFitToPageWidth(const QString &title, QPrinter &printer)
{
    printer.setDocName(title);
    // The view lays its lines out at 96 dpi times its zoom, between its document margins.
    const double lineWidth = viewport()->width() - 2 * document()->documentMargin();
    const double lineWidthInches = std::max(1.0, lineWidth) / (96.0 * m_zoom);
    std::unique_ptr<QTextDocument> dense(document()->clone());
    PictureContent::drawDenseAt(*dense, printer.resolution() / 96.0);
    DocumentPrinter::printFitToPageWidth(*dense, printer, lineWidthInches);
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
        m_keyboardLink = -1;
        // A press off a link replaces an earlier one on a link too.
        m_pressedLink = linkAt(event->position().toPoint());
        m_pressedButton = m_pressedLink.start >= 0 ? button : Qt::NoButton;
    }
    m_pressPoint = event->position().toPoint();
    HideLegend();
    QTextEdit::mousePressEvent(event);
    // A right click on a formula makes it the one the menu's "Kopiuj" and "Objaśnienia" mean.
    if (button == Qt::RightButton) {
        const int picture = pictureAt(m_pressPoint);
        if (picture >= 0) {
            QTextCursor cursor(document());
            cursor.setPosition(picture);
            cursor.setPosition(picture + 1, QTextCursor::KeepAnchor);
            setTextCursor(cursor);
        }
    }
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
    // A click on a formula selects it, to be copied.
    const QPoint point = event->position().toPoint();
    if (button == Qt::LeftButton && (point - m_pressPoint).manhattanLength() < 4) {
        const int picture = pictureAt(point);
        if (picture >= 0) {
            QTextCursor cursor(document());
            cursor.setPosition(picture);
            cursor.setPosition(picture + 1, QTextCursor::KeepAnchor);
            setTextCursor(cursor);
        }
    }
}

int RichTextView::pictureAt(const QPoint &viewportPosition) const
{
    const QPointF point =
        viewportPosition + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int near = document()->documentLayout()->hitTest(point, Qt::FuzzyHit);
    if (near < 0)
        return -1;
    // The hit is the position before or after the picture, by which half was clicked.
    for (int position : {near, near - 1}) {
        if (position < 0)
            continue;
        const QTextBlock block = document()->findBlock(position);
        const QTextLayout *layout = block.layout();
        if (!block.isValid() || !layout)
            continue;
        QTextCursor cursor(document());
        cursor.setPosition(position);
        if (cursor.atBlockEnd())
            continue;
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        if (cursor.selectedText() != QString(QChar::ObjectReplacementCharacter) ||
            !PictureContent::isPicture(cursor.charFormat()))
            continue;
        const int inBlock = position - block.position();
        const QTextLine line = layout->lineForTextPosition(inBlock);
        if (!line.isValid())
            continue;
        const QPointF origin = layout->position();
        const qreal left = origin.x() + line.cursorToX(inBlock);
        const qreal right = origin.x() + line.cursorToX(inBlock + 1);
        const QRectF box(QPointF(std::min(left, right), origin.y() + line.y()),
                         QPointF(std::max(left, right), origin.y() + line.y() + line.height()));
        if (box.contains(point))
            return position;
    }
    return -1;
}

QRect RichTextView::PictureRect(int picture) const
{
    if (picture < 0 || picture >= document()->characterCount() - 1)
        return {};
    QTextCursor cursor(document());
    cursor.setPosition(picture);
    cursor.setPosition(picture + 1, QTextCursor::KeepAnchor);
    if (cursor.selectedText() != QString(QChar::ObjectReplacementCharacter) ||
        !PictureContent::isPicture(cursor.charFormat()))
        return {};
    const QTextBlock block = document()->findBlock(picture);
    const QTextLayout *layout = block.layout();
    if (!layout)
        return {};
    const int inBlock = picture - block.position();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return {};
    const QPointF origin = document()->documentLayout()->blockBoundingRect(block).topLeft();
    const qreal left = origin.x() + line.cursorToX(inBlock);
    const qreal right = origin.x() + line.cursorToX(inBlock + 1);
    const QRectF box(QPointF(std::min(left, right), origin.y() + line.y()),
                     QPointF(std::max(left, right), origin.y() + line.y() + line.height()));
    return box.translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value())
        .toAlignedRect();
}

QStringList RichTextView::LegendOf(int picture) const
{
    if (picture < 0 || picture >= document()->characterCount() - 1)
        return {};
    QTextCursor cursor(document());
    cursor.setPosition(picture + 1);
    if (!PictureContent::isPicture(cursor.charFormat()))
        return {};
    return QuantityList::legendLines(PictureContent::quantities(cursor.charFormat()));
}

int RichTextView::FormulaToExplain() const
{
    const int selected = SelectedPicture();
    if (selected >= 0)
        return LegendOf(selected).isEmpty() ? -1 : selected;
    // The first formula with a legend wholly or partly in sight.
    const QRect sight = viewport()->rect();
    const QPointF topLeft(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const int first = std::max(0, document()->documentLayout()->hitTest(topLeft, Qt::FuzzyHit) - 1);
    for (QTextBlock block = document()->findBlock(first); block.isValid(); block = block.next()) {
        const QRectF box = document()->documentLayout()->blockBoundingRect(block);
        if (box.top() - topLeft.y() > sight.bottom())
            break;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!PictureContent::isPicture(fragment.charFormat()))
                continue;
            for (int k = 0; k < fragment.length(); ++k) {
                const int position = fragment.position() + k;
                if (PictureRect(position).intersects(sight) && !LegendOf(position).isEmpty())
                    return position;
            }
        }
    }
    return -1;
}

bool RichTextView::ShowLegend(int picture)
{
    const QStringList lines = LegendOf(picture);
    const QRect place = PictureRect(picture);
    if (lines.isEmpty() || place.isNull()) {
        HideLegend();
        return false;
    }
    m_legendPicture = picture;
    m_legendByHover = false;
    const QRect global(viewport()->mapToGlobal(place.topLeft()), place.size());
    Legend()->ShowBeside(
        lines, global.intersected(QRect(viewport()->mapToGlobal(QPoint(0, 0)), viewport()->size())),
        font());
    return true;
}

void RichTextView::HideLegend()
{
    m_legendPicture = -1;
    m_legendByHover = false;
    if (m_legend)
        m_legend->hide();
}

int RichTextView::LegendShown() const
{
    return m_legend && m_legend->isVisible() ? m_legendPicture : -1;
}

bool RichTextView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        const int picture = pictureAt(static_cast<QHelpEvent *>(event)->pos());
        // Shown already (by F2 or an earlier rest), it stays as it was shown.
        if (picture >= 0 && picture == LegendShown()) {
            event->accept();
            return true;
        }
        if (picture >= 0 && ShowLegend(picture)) {
            m_legendByHover = true;
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::Leave:
        if (m_legendByHover)
            HideLegend();
        break;
    default:
        break;
    }
    return QTextEdit::viewportEvent(event);
}

void RichTextView::hideEvent(QHideEvent *event)
{
    HideLegend();
    QTextEdit::hideEvent(event);
}

int RichTextView::SelectedPicture() const
{
    const QTextCursor cursor = textCursor();
    if (cursor.selectionEnd() - cursor.selectionStart() != 1)
        return -1;
    QTextCursor one(document());
    one.setPosition(cursor.selectionStart());
    one.setPosition(cursor.selectionEnd(), QTextCursor::KeepAnchor);
    // The format of the character before the cursor's position: the picture's.
    if (one.selectedText() != QString(QChar::ObjectReplacementCharacter) ||
        !PictureContent::isPicture(one.charFormat()))
        return -1;
    return cursor.selectionStart();
}

QList<QAction *> RichTextView::EditActions() const
{
    m_copyAction->setEnabled(textCursor().hasSelection());
    QList<QAction *> actions {m_copyAction, m_selectAllAction};
    const int picture = SelectedPicture();
    if (picture >= 0) {
        QTextCursor cursor(document());
        cursor.setPosition(picture + 1);
        if (!PictureContent::tex(cursor.charFormat()).isEmpty())
            actions.append(m_copyLatexAction);
        if (!LegendOf(picture).isEmpty())
            actions.append(m_legendAction);
    }
    return actions;
}

void RichTextView::CopyAsLatex()
{
    const int picture = SelectedPicture();
    if (picture < 0)
        return;
    QTextCursor cursor(document());
    cursor.setPosition(picture + 1);
    const QString tex = PictureContent::tex(cursor.charFormat());
    if (!tex.isEmpty())
        QApplication::clipboard()->setText(tex);
}

namespace {

QString htmlEscaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The picture as PNG bytes: its own when it came as PNG, else the image shown, encoded.
QByteArray pngOf(const QTextDocument &document, const QTextCharFormat &format)
{
    const QByteArray own = PictureContent::encodedBytes(document, format);
    if (own.startsWith("\x89PNG"))
        return own;
    QImage image;
    if (!own.isEmpty())
        image = QImage::fromData(own);
    if (image.isNull() && format.isImageFormat()) {
        const QVariant resource =
            document.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
        image = resource.typeId() == QMetaType::QPixmap ? resource.value<QPixmap>().toImage()
                                                        : resource.value<QImage>();
    }
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QString imageTag(const QTextDocument &document, const QTextCharFormat &format)
{
    const QByteArray png = pngOf(document, format);
    if (png.isEmpty())
        return htmlEscaped(PictureContent::linearText(format));
    const QTextImageFormat image = format.toImageFormat();
    return QStringLiteral("<img src=\"data:image/png;base64,%1\" alt=\"%2\" width=\"%3\" "
                          "height=\"%4\" />")
        .arg(QString::fromLatin1(png.toBase64()), htmlEscaped(PictureContent::linearText(format)),
             QString::number(std::lround(image.width())),
             QString::number(std::lround(image.height())));
}

} // namespace

QMimeData *RichTextView::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto *mime = new QMimeData;
    if (!cursor.hasSelection())
        return mime;
    const QTextDocument &doc = *document();
    const int picture = SelectedPicture();
    if (picture >= 0) {
        QTextCursor at(document());
        at.setPosition(picture + 1);
        const QTextCharFormat format = at.charFormat();
        mime->setText(PictureContent::linearText(format));
        const QByteArray png = pngOf(doc, format);
        if (!png.isEmpty())
            mime->setData(QStringLiteral("image/png"), png);
        // The legend under the picture, as a small table; the plain text stays the formula's.
        const QStringList legend = QuantityList::legendLines(PictureContent::quantities(format));
        QString html = QStringLiteral("<p>") + imageTag(doc, format) + QStringLiteral("</p>");
        if (!legend.isEmpty())
            html += QStringLiteral("<div style=\"font-size: small\">") +
                FormulaLegend::Html(legend) + QStringLiteral("</div>");
        mime->setHtml(html);
        return mime;
    }
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    mime->setText(PictureContent::readableText(doc, start, end));
    // Qt's HTML of the range names each picture by the document's own resource: the tags are
    // replaced by ones that carry the picture and its text.
    QString html = QTextDocumentFragment(cursor).toHtml();
    QTextCursor scan(document());
    for (int position = start; position < end; ++position) {
        scan.setPosition(position + 1);
        const QTextCharFormat format = scan.charFormat();
        if (!format.isImageFormat())
            continue;
        const QString name = format.toImageFormat().name();
        static const QString tagPattern = QStringLiteral(R"(<img src="%1"[^>]*>)");
        const QRegularExpression tag(tagPattern.arg(QRegularExpression::escape(name)));
        html.replace(tag, imageTag(doc, format));
    }
    mime->setHtml(html);
    return mime;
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
    if (m_legendByHover && pictureAt(event->position().toPoint()) != m_legendPicture)
        HideLegend();
    QTextEdit::mouseMoveEvent(event);
}

QList<RichTextView::LinkRange> RichTextView::links() const
{
    // As linkAt: neighbouring fragments that share a target are one link.
    QList<LinkRange> found;
    QString href;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const int end = fragment.position() + fragment.length();
            if (!format.isAnchor()) {
                href.clear();
                continue;
            }
            if (!found.isEmpty() && found.last().end == fragment.position() &&
                format.anchorHref() == href)
                found.last().end = end;
            else
                found.append({fragment.position(), end});
            href = format.anchorHref();
        }
        href.clear();
    }
    return found;
}

void RichTextView::selectKeyboardLink(int index, const QList<LinkRange> &all)
{
    m_keyboardLink = index;
    QTextCursor cursor = textCursor();
    if (index < 0) {
        cursor.clearSelection();
    } else {
        // The link is shown selected: the selection is drawn while the view has the focus.
        cursor.setPosition(all[index].start);
        cursor.setPosition(all[index].end, QTextCursor::KeepAnchor);
    }
    setTextCursor(cursor);
    ensureCursorVisible();
}

RichTextView::LinkRange RichTextView::keyboardLink() const
{
    if (m_keyboardLink < 0)
        return {};
    const QList<LinkRange> all = links();
    if (m_keyboardLink >= all.size())
        return {};
    const LinkRange link = all[m_keyboardLink];
    const QTextCursor cursor = textCursor();
    // Moved off by the keys or the mouse, the selection no longer names the link.
    if (cursor.selectionStart() != link.start || cursor.selectionEnd() != link.end)
        return {};
    return link;
}

bool RichTextView::focusNextPrevChild(bool next)
{
    // The view itself comes before its first link: Tab goes into the view, then from link to
    // link, then on; Shift+Tab goes the same way back.
    if (hasFocus()) {
        const QList<LinkRange> all = links();
        const int now = keyboardLink().start >= 0 ? m_keyboardLink : -1;
        const int target = now + (next ? 1 : -1);
        if (target < int(all.size()) && (target >= 0 || (target == -1 && now == 0))) {
            selectKeyboardLink(target, all);
            return true;
        }
    }
    return QTextEdit::focusNextPrevChild(next);
}

void RichTextView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && LegendShown() >= 0) {
        event->accept();
        HideLegend();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const LinkRange link = keyboardLink();
    if (enter && link.start >= 0 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // The same report as a click on the link, so it takes the same way to the system.
        event->accept();
        QTextCursor cursor(document());
        cursor.setPosition(link.start);
        cursor.setPosition(link.end, QTextCursor::KeepAnchor);
        Q_EMIT URLClick(cursor.selectedText(), Qt::LeftButton);
        return;
    }
    // A key used in the view, an arrow or Page Down, shows where the focus is as Tab would.
    window()->setAttribute(Qt::WA_KeyboardFocusChange);
    QTextEdit::keyPressEvent(event);
    if (showsFocusFrame() != m_focusFrameDrawn)
        update();
}

bool RichTextView::showsFocusFrame() const
{
    return hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

bool RichTextView::event(QEvent *event)
{
    // Esc closes a legend before it may close anything else.
    if (event->type() == QEvent::ShortcutOverride && LegendShown() >= 0) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    const bool handled = QTextEdit::event(event);
    if (event->type() == QEvent::Paint)
        m_focusFrameDrawn = showsFocusFrame();
    if (event->type() == QEvent::Paint && m_focusFrameDrawn) {
        // Over the frame around the viewport, so the text beneath is not covered.
        QPainter painter(this);
        const int width = std::max(1, std::min(frameWidth(), focusFrameWidth()));
        QPen pen(palette().color(QPalette::Active, QPalette::Highlight), width);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const qreal inset = width / 2.0;
        painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
    }
    return handled;
}

void RichTextView::focusInEvent(QFocusEvent *event)
{
    QTextEdit::focusInEvent(event);
    // Tabbed into, the view stands before its first link, or, from behind, on its last one.
    if (event->reason() == Qt::TabFocusReason) {
        const QTextCursor cursor = textCursor();
        for (const LinkRange &link : links()) {
            if (cursor.selectionStart() == link.start && cursor.selectionEnd() == link.end)
                selectKeyboardLink(-1, {});
        }
        m_keyboardLink = -1;
    } else if (event->reason() == Qt::BacktabFocusReason) {
        const QList<LinkRange> all = links();
        if (!all.isEmpty())
            selectKeyboardLink(int(all.size()) - 1, all);
    }
    update();
}

void RichTextView::focusOutEvent(QFocusEvent *event)
{
    // The keyboard's legend belongs to the view's focus (a menu opened over it keeps it).
    if (!m_legendByHover && event->reason() != Qt::PopupFocusReason)
        HideLegend();
    QTextEdit::focusOutEvent(event);
    update();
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
