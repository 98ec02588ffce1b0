#include "SearchController.h"

#include "FormScale.h"
#include "FormTable.h"
#include "SearchResultsList.h"
#include "platform/richedit/RichTextView.h"
#include "platform/widgets/ChangeReportingList.h"
#include "search/SearchText.h"
#include "store/Dane.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QTextBlock>
#include <QToolButton>

namespace {

const QString SzukajCaption = QStringLiteral("&Szukaj");
const QString StopCaption = QStringLiteral("&Stop");
// The query box of a query that matches nothing.
const QColor NothingFoundTint(255, 214, 214);
const QColor MarkColour(255, 230, 80);
// Room above the heading when an occurrence is scrolled into view.
constexpr int HeadingMargin = 4;
// Longest text around a match in the results list.
constexpr int SnippetReach = 40;

QByteArray itemBytes(TDane &store, int index)
{
    TDaneItem *item = store.ItemByIndex(index);
    if (!item)
        return {};
    QIODevice *stream = item->DataStream();
    // The store lends its documents as buffers: their bytes are shared, not copied.
    if (auto *buffer = qobject_cast<QBuffer *>(stream))
        return buffer->data();
    return stream->readAll();
}

} // namespace

SearchController::SearchController(const Controls &controls)
    : m_controls(controls)
    , m_index(std::make_unique<SearchIndex>(
          controls.store->StoredItems()->Count(),
          [store = controls.store](int index) { return itemBytes(*store, index); }))
{
    m_controls.button->setText(SzukajCaption);
    m_resultsList = new SearchResultsList(m_controls.window);
    m_resultsList->hide();
    connect(m_resultsList, &SearchResultsList::Chosen, this, [this](int row) { show(row); });
    connect(m_controls.query, &QLineEdit::textEdited, this, &SearchController::queryEdited);
    m_controls.query->installEventFilter(this);
    // The panel's button takes the focus by Tab: Esc there belongs to the panel too.
    m_controls.button->installEventFilter(this);
    for (const auto &[key, by] : {std::pair {QKeySequence(Qt::Key_F3), 1},
                                  std::pair {QKeySequence(Qt::SHIFT | Qt::Key_F3), -1}}) {
        auto *shortcut = new QShortcut(key, m_controls.window);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, by = by] { step(by); });
    }
}

SearchController::~SearchController()
{
    delete m_resultsList;
}

void SearchController::TogglePanel()
{
    QFrame *panel = m_controls.panel;
    // isHidden, not isVisible: the panel's own state counts, also while the window is hidden.
    panel->setVisible(panel->isHidden());
    const QRect sheet(Form::Scena.topLeft(),
                      QSize(Form::Scena.width(),
                            panel->isHidden() ? Form::Scena.height() : Form::ScenaHeightWithPanel));
    m_controls.sheet->resize(m_controls.sheet->width(),
                             Form::Scaled(sheet, Form::ScaleOf(m_controls.window)).height());
    if (panel->isHidden())
        closeResults();
}

void SearchController::Run()
{
    QToolButton *button = m_controls.button;
    // The caption is the search's only state: a click while one runs does nothing.
    if (button->text() == StopCaption)
        return;
    button->setText(StopCaption);
    // A failed search must not leave the button dead: the caption comes back, then the error
    // goes on to the caller's report.
    struct RestoreCaption
    {
        QPointer<QToolButton> button; // the window may go while the event loop runs
        ~RestoreCaption()
        {
            if (button)
                button->setText(SzukajCaption);
        }
    } restore {button};

    // Each sheet's text is read once, when the search first reaches it; no view lays it out.
    const QPointer<QLineEdit> queryBox = m_controls.query;
    for (int i = 0; i < m_index->Count(); ++i) {
        const QString text = m_index->Sheet(i).lowered;
        if (!queryBox)
            return;
        // The query is read anew for every document: it may be edited while the search runs.
        // Composed (NFC) as the index's text is, so a decomposed "ś" finds the sheets' one.
        const QString query = LowerKeepingLength(Compose(queryBox->text()).text);
        if (!query.isEmpty() && text.contains(query)) {
            RichTextView *sheet = m_controls.sheet;
            showSheet(i, false);
            const ComposedText shown = Compose(sheet->Text());
            const int at = int(LowerKeepingLength(shown.text).indexOf(query));
            if (at < 0)
                return;
            const auto [position, length] = shown.SourceRange(at, int(query.length()));
            sheet->SetSelStart(position);
            sheet->SetSelLength(length);
            // Beside the selection: the mark, and the place among the results when they are
            // those of this query.
            if (m_resultsQuery == queryBox->text()) {
                for (std::size_t k = 0; k < m_results.size(); ++k) {
                    if (m_results[k].sheet == i && m_results[k].position == position)
                        m_current = int(k);
                }
            }
            mark(i, position, length);
            updateStatus();
            return;
        }
        QCoreApplication::processEvents();
    }
}

void SearchController::showSheet(int index, bool scrollList)
{
    RichTextView *sheet = m_controls.sheet;
    sheet->Lines().Clear();
    sheet->Lines().LoadFromStream(*m_controls.store->ItemByIndex(index)->DataStream());
    // Selecting the entry reports to the window's list handler, which reloads the sheet; the
    // found text is selected only after that.
    m_controls.list->SelectEntry(index);
    // When the entry was selected already no report comes; the title is set here for that case.
    // Stepping through the results brings the entry's mark into sight; the step-by-step
    // search leaves the list where it stands. The entry does not become current either way.
    if (QListWidgetItem *entry = m_controls.list->item(index)) {
        m_controls.title->setText(entry->text());
        if (scrollList)
            m_controls.list->scrollToItem(entry);
    }
}

void SearchController::Next()
{
    step(1);
}

void SearchController::Previous()
{
    step(-1);
}

void SearchController::step(int by)
{
    if (m_resultsQuery != m_controls.query->text())
        queryEdited();
    const int count = int(m_results.size());
    if (count == 0)
        return;
    if (m_current < 0)
        show(by > 0 ? 0 : count - 1);
    else
        show(((m_current + by) % count + count) % count);
}

void SearchController::show(int index)
{
    if (index < 0 || index >= int(m_results.size()))
        return;
    const Occurrence occurrence = m_results[std::size_t(index)];
    const QListWidgetItem *entry = m_controls.list->item(occurrence.sheet);
    // The sheet is loaded again only when another one is shown (the about sheet, say).
    const bool shown = entry && entry->isSelected() && m_controls.title->text() == entry->text();
    if (!shown)
        showSheet(occurrence.sheet, true);
    RichTextView *sheet = m_controls.sheet;
    sheet->SetSelStart(occurrence.position);
    sheet->SetSelLength(occurrence.length);
    m_current = index;
    m_resultsList->setCurrentRow(index);
    mark(occurrence.sheet, occurrence.position, occurrence.length);
    updateStatus();
}

void SearchController::mark(int sheetIndex, int position, int length)
{
    RichTextView *sheet = m_controls.sheet;
    QTextDocument *document = sheet->document();
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    QTextEdit::ExtraSelection highlight;
    highlight.cursor = cursor;
    highlight.format.setBackground(MarkColour);
    sheet->setExtraSelections({highlight});

    // The heading and the formula under it in view, the heading near the top.
    const SheetText &text = m_index->Sheet(sheetIndex);
    const int heading = text.HeadingAt(position);
    if (heading < 0)
        return;
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const QTextBlock headingBlock = document->findBlock(text.headings[heading].position);
    const QRectF top = layout->blockBoundingRect(headingBlock);
    const QRectF found = layout->blockBoundingRect(document->findBlock(position));
    QScrollBar *bar = sheet->verticalScrollBar();
    int value = int(top.top()) - HeadingMargin;
    // An occurrence far below its heading still comes into view.
    const int page = sheet->viewport()->height();
    if (found.bottom() > value + page)
        value = int(found.bottom()) - page + HeadingMargin;
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}

void SearchController::queryEdited()
{
    const QString query = m_controls.query->text();
    m_resultsQuery = query;
    m_current = -1;
    m_rowChosen = false;
    m_results = m_index->Find(query);
    m_resultsList->clear();
    QPalette palette = m_controls.query->palette();
    palette.setColor(QPalette::Base, m_controls.window->palette().color(QPalette::Base));
    if (query.isEmpty()) {
        m_controls.query->setPalette(palette);
        closeResults();
        updateStatus();
        return;
    }
    for (const Occurrence &occurrence : m_results) {
        const SheetText &text = m_index->Sheet(occurrence.sheet);
        auto [from, to] = text.ParagraphAround(occurrence.position);
        from = std::max(from, occurrence.position - SnippetReach);
        to = std::min(to, occurrence.position + occurrence.length + SnippetReach);
        const QString snippet = text.text.mid(from, to - from);
        QString place = m_controls.store->ItemByIndex(occurrence.sheet)->Name();
        const int heading = text.HeadingAt(occurrence.position);
        // Under a formula's heading, unless the match is in the heading itself.
        if (heading > 0 && text.headings[heading].position < from)
            place = text.headings[heading].text + QStringLiteral(" · ") + place;
        m_resultsList->AddOccurrence(snippet, occurrence.position - from, occurrence.length, place,
                                     occurrence.exact);
    }
    if (m_results.empty()) {
        m_resultsList->ShowNothingFound();
        palette.setColor(QPalette::Base, NothingFoundTint);
    }
    m_controls.query->setPalette(palette);
    openResults();
    updateStatus();
}

void SearchController::enter()
{
    if (m_resultsQuery != m_controls.query->text())
        queryEdited();
    if (m_rowChosen && m_resultsList->isVisible() && m_resultsList->currentRow() >= 0) {
        m_rowChosen = false;
        show(m_resultsList->currentRow());
        return;
    }
    if (m_current >= 0) {
        step(1);
        return;
    }
    // Nothing shown for this query yet: the search proper, and where it finds nothing (a
    // query that matches only without diacritics) the first of the results.
    m_controls.button->click();
    if (m_current < 0 && !m_results.empty())
        show(0);
}

bool SearchController::panelButtonEvent(QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
        return false;
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        closeResults();
        TogglePanel();
        m_controls.sheet->setFocus();
    }
    return true;
}

void SearchController::updateStatus()
{
    const int count = int(m_results.size());
    m_controls.status->setText(count == 0 || m_current < 0
                                   ? QString()
                                   : QStringLiteral("%1 z %2").arg(m_current + 1).arg(count));
}

void SearchController::openResults()
{
    const QPoint corner = m_controls.panel->mapToGlobal(QPoint(0, m_controls.panel->height()));
    m_resultsList->OpenAt(corner, Form::ScaleOf(m_controls.window));
}

void SearchController::closeResults()
{
    m_resultsList->hide();
}

void SearchController::WindowMoved()
{
    if (m_resultsList->isVisible())
        openResults();
}

void SearchController::WindowHidden()
{
    closeResults();
}

bool SearchController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_controls.button)
        return panelButtonEvent(event) || QObject::eventFilter(watched, event);
    if (watched != m_controls.query)
        return QObject::eventFilter(watched, event);
    // The list belongs to typing: once the query box loses the focus it goes, so it never
    // stands over the window's title and controls while the user is elsewhere.
    if (event->type() == QEvent::FocusOut) {
        closeResults();
        return QObject::eventFilter(watched, event);
    }
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    // Esc in the query box belongs to the panel, never to the window's Close.
    if (event->type() == QEvent::ShortcutOverride) {
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
            return QObject::eventFilter(watched, event);
        event->accept();
        return true;
    }
    switch (key->key()) {
    case Qt::Key_Escape:
        if (m_resultsList->isVisible()) {
            closeResults();
        } else {
            TogglePanel();
            m_controls.sheet->setFocus();
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enter();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up: {
        if (m_resultsQuery != m_controls.query->text())
            queryEdited();
        if (m_results.empty())
            return true;
        if (m_resultsList->isHidden())
            openResults();
        const int rows = int(m_results.size());
        const int now = m_resultsList->currentRow();
        const int next = key->key() == Qt::Key_Down ? (now < 0 ? 0 : std::min(now + 1, rows - 1))
                                                    : std::max(now - 1, 0);
        m_resultsList->setCurrentRow(next);
        m_rowChosen = true;
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
