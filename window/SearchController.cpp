#include "SearchController.h"

#include "SearchResultsList.h"
#include "SheetWindow.h"
#include "book/Book.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShortcut>
#include <QToolButton>

namespace {

const QString SzukajCaption = QStringLiteral("&Szukaj");
const QString StopCaption = QStringLiteral("&Stop");
// The query box of a query that matches nothing.
const QColor NothingFoundTint(255, 214, 214);
// Longest text around a match in the results list.
constexpr int SnippetReach = 40;

} // namespace

SearchController::SearchController(const Panel &panel, SheetWindow &window, Book &book)
    : m_controls(panel)
    , m_window(window)
    , m_book(book)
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

SearchIndex &SearchController::Index()
{
    return m_book.Search();
}

void SearchController::PanelToggled()
{
    if (m_controls.panel->isHidden())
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
    SearchIndex &index = m_book.Search();
    for (int i = 0; i < index.Count(); ++i) {
        index.Sheet(i);
        if (!queryBox)
            return;
        // The query is read anew for every document: it may be edited while the search runs.
        const QString query = queryBox->text();
        const auto [position, length] = index.FirstIn(i, query);
        if (position >= 0) {
            m_window.ShowFoundSheet(i);
            // Beside the selection: the mark, and the place among the results when they are
            // those of this query.
            if (m_resultsQuery == query) {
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
    // The sheet is loaded only when another one is shown (the about sheet, say), and once.
    if (m_window.ShownTopic() != occurrence.sheet)
        m_window.ShowSheet(occurrence.sheet, true);
    m_current = index;
    m_resultsList->setCurrentRow(index);
    mark(occurrence.sheet, occurrence.position, occurrence.length);
    updateStatus();
}

void SearchController::mark(int sheet, int position, int length)
{
    // The heading and the formula under it in view, the heading near the top.
    const SheetText &text = m_book.Search().Sheet(sheet);
    const int heading = text.HeadingAt(position);
    m_window.ShowOccurrence(position, length, heading < 0 ? -1 : text.headings[heading].position);
}

void SearchController::queryEdited()
{
    const QString query = m_controls.query->text();
    m_resultsQuery = query;
    m_current = -1;
    m_rowChosen = false;
    m_results = m_book.Search().Find(query);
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
        const SheetText &text = m_book.Search().Sheet(occurrence.sheet);
        auto [from, to] = text.ParagraphAround(occurrence.position);
        from = std::max(from, occurrence.position - SnippetReach);
        to = std::min(to, occurrence.position + occurrence.length + SnippetReach);
        const QString snippet = text.text.mid(from, to - from);
        QString place = m_book.Title(occurrence.sheet);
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
    // Nothing shown for this query yet: the first of the results, which is the step-by-step
    // search's match where there is one (the same matching, exact ones first in store and
    // position order), and else the first found without diacritics. Shown once.
    if (!m_results.empty())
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
        m_window.ToggleSearchPanel();
        m_window.FocusSheet();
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
    m_resultsList->OpenAt(corner, m_window.Scale());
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
            m_window.ToggleSearchPanel();
            m_window.FocusSheet();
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
