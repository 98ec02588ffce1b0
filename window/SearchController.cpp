#include "SearchController.h"

#include "SearchResultsList.h"
#include "SheetWindow.h"
#include "book/Book.h"
#include "book/SearchText.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QShortcut>
#include <QToolButton>

namespace {

const QString SzukajCaption = QStringLiteral("&Szukaj");
const QString StopCaption = QStringLiteral("&Stop");
// The query box of a query that matches nothing.
const QColor NothingFoundTint(255, 214, 214);
// Longest text around a match in the results list.
constexpr int SnippetReach = 40;
const QString FormulasSection = QStringLiteral("Wielkości we wzorach");
const QString FoldedSection = QStringLiteral("Bez polskich znaków");

// A snippet as the list shows it: a table row's cells parted by a middle dot, not by tabs.
QString tidied(const QString &text)
{
    static const QRegularExpression cells(QStringLiteral("[ ]*\\t[\\t ]*"));
    QString out = text;
    out.replace(cells, QStringLiteral(" · "));
    return out;
}

} // namespace

SearchController::SearchController(const Panel &panel, SheetWindow &window, Book &book)
    : m_controls(panel)
    , m_window(window)
    , m_book(book)
{
    m_controls.button->setText(SzukajCaption);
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

SearchResultsList *SearchController::ResultsList()
{
    // Made when first needed: the window's first paint has no use for it.
    if (!m_resultsList) {
        m_resultsList = new SearchResultsList(m_controls.window);
        m_resultsList->hide();
        connect(m_resultsList, &SearchResultsList::Chosen, this,
                [this](int result) { show(result); });
    }
    return m_resultsList;
}

bool SearchController::resultsShown() const
{
    return m_resultsList && m_resultsList->isVisible();
}

SearchIndex &SearchController::Index()
{
    return m_book.Search();
}

void SearchController::PanelToggled()
{
    // A closed panel leaves no mark behind in the sheet.
    if (m_controls.panel->isHidden()) {
        closeResults();
        m_window.ClearMark();
    }
}

bool SearchController::IsFormulaResult(int index) const
{
    return index >= 0 && index < int(m_formulaOf.size()) && m_formulaOf[std::size_t(index)] >= 0;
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
            m_window.BringTopicIntoView(i);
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
    // Nothing found: no mark of an earlier query stays.
    if (m_controls.window)
        m_window.ClearMark();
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
    // The list may have been scrolled since: the topic shown comes into sight every time.
    m_window.BringTopicIntoView(occurrence.sheet);
    m_current = index;
    if (m_resultsList)
        m_resultsList->setCurrentRow(m_resultsList->RowOf(index));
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
    SearchIndex &index = m_book.Search();
    const std::vector<Occurrence> found = index.Find(query);
    m_formulaMatches = index.FindFormulas(query);
    // The exact occurrences, the formulas found exactly, then everything found only without
    // the diacritics in the same order.
    m_results.clear();
    m_formulaOf.clear();
    const auto addFormulas = [&](bool exact) {
        for (std::size_t k = 0; k < m_formulaMatches.size(); ++k) {
            const FormulaMatch &match = m_formulaMatches[k];
            if (match.exact != exact)
                continue;
            m_results.push_back({match.sheet, match.position, 1, match.exact});
            m_formulaOf.push_back(int(k));
        }
    };
    const auto addText = [&](bool exact) {
        for (const Occurrence &occurrence : found) {
            if (occurrence.exact != exact)
                continue;
            m_results.push_back(occurrence);
            m_formulaOf.push_back(-1);
        }
    };
    addText(true);
    addFormulas(true);
    addText(false);
    addFormulas(false);

    QPalette palette = m_controls.query->palette();
    palette.setColor(QPalette::Base, m_controls.window->palette().color(QPalette::Base));
    if (query.isEmpty()) {
        m_controls.query->setPalette(palette);
        closeResults();
        updateStatus();
        return;
    }
    fillResults();
    if (m_results.empty()) {
        ResultsList()->ShowNothingFound();
        palette.setColor(QPalette::Base, NothingFoundTint);
        m_window.ClearMark();
    }
    m_controls.query->setPalette(palette);
    openResults();
    // A new query's list starts at its top, whatever the last one was scrolled to.
    ResultsList()->setCurrentRow(-1);
    ResultsList()->scrollToTop();
    updateStatus();
}

void SearchController::fillResults()
{
    ResultsList()->clear();
    SearchIndex &index = m_book.Search();
    bool formulasHeaded = false;
    bool foldedHeaded = false;
    for (std::size_t k = 0; k < m_results.size();) {
        const Occurrence &first = m_results[k];
        const int formula = m_formulaOf[k];
        if (!first.exact && !foldedHeaded) {
            ResultsList()->AddSection(FoldedSection);
            foldedHeaded = true;
        } else if (first.exact && formula >= 0 && !formulasHeaded) {
            ResultsList()->AddSection(FormulasSection);
            formulasHeaded = true;
        }
        if (formula >= 0) {
            // A formula's row: the legend's line that holds the query, or its linear text.
            const FormulaMatch &match = m_formulaMatches[std::size_t(formula)];
            const FormulaWords &words = index.Formulas(match.sheet)[std::size_t(match.formula)];
            QString snippet = words.linearText;
            int start = 0;
            int length = 0;
            if (match.quantity >= 0) {
                const Quantity &quantity = words.quantities[match.quantity];
                snippet = QuantityList::legendLine(quantity);
                const QString &names = match.exact ? words.loweredNames[match.quantity]
                                                   : words.foldedNames[match.quantity];
                const QString lowered = LowerKeepingLength(m_resultsQuery.trimmed());
                const qsizetype at = names.indexOf(match.exact ? lowered : FoldPolish(lowered));
                start = int(quantity.symbol.size() + 3 + std::max<qsizetype>(at, 0));
                length = at >= 0 ? int(lowered.size()) : 0;
            }
            // The heading first: it names the formula, and a long legend line is cut after it.
            if (!words.heading.isEmpty()) {
                const QString lead = words.heading + QStringLiteral(": ");
                snippet.prepend(lead);
                start += int(lead.size());
            }
            const QString place = m_book.Title(match.sheet);
            ResultsList()->AddRow(snippet, start, length, place, match.exact, 1, int(k));
            ++k;
            continue;
        }
        // A text row: every occurrence under one heading of one sheet, found alike.
        const SheetText &text = index.Sheet(first.sheet);
        const int heading = text.HeadingAt(first.position);
        std::size_t end = k + 1;
        while (end < m_results.size() && m_formulaOf[end] < 0 &&
               m_results[end].sheet == first.sheet && m_results[end].exact == first.exact &&
               text.HeadingAt(m_results[end].position) == heading)
            ++end;
        auto [from, to] = text.ParagraphAround(first.position);
        from = std::max(from, first.position - SnippetReach);
        to = std::min(to, first.position + first.length + SnippetReach);
        // The cells of a table row parted by dots; no gap at either end.
        QString before = tidied(text.Shown(from, first.position));
        while (!before.isEmpty() && before.front().isSpace())
            before.remove(0, 1);
        const QString match = text.Shown(first.position, first.position + first.length);
        const int afterStart = first.position + first.length;
        QString after = tidied(text.Shown(afterStart, to));
        while (!after.isEmpty() && after.back().isSpace())
            after.chop(1);
        QString place = m_book.Title(first.sheet);
        // Under a formula's heading, unless the match is in the heading itself.
        if (heading > 0 && text.headings[heading].position < from)
            place = text.headings[heading].text + QStringLiteral(" · ") + place;
        ResultsList()->AddRow(before + match + after, int(before.size()), first.length, place,
                              first.exact, int(end - k), int(k));
        k = end;
    }
}

void SearchController::enter()
{
    if (m_resultsQuery != m_controls.query->text())
        queryEdited();
    if (m_rowChosen && resultsShown() &&
        m_resultsList->FirstResultOf(m_resultsList->currentRow()) >= 0) {
        m_rowChosen = false;
        show(m_resultsList->FirstResultOf(m_resultsList->currentRow()));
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
    // The panel and the title under it stay in sight.
    const auto global = [](const QWidget *widget) {
        return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    };
    QRect avoid = global(m_controls.panel);
    if (m_controls.title && m_controls.title->isVisible())
        avoid = avoid.united(global(m_controls.title));
    // Left-aligned with the panel, whatever the title's width.
    avoid.setLeft(global(m_controls.panel).left());
    ResultsList()->OpenBeside(avoid, m_window.Scale());
}

void SearchController::chooseRow(int by)
{
    SearchResultsList &list = *ResultsList();
    const int rows = list.count();
    const int now = list.currentRow();
    int next;
    if (now < 0)
        next = list.ChoosableFrom(by > 0 ? 0 : rows - 1, by > 0 ? 1 : -1);
    else
        next = list.ChoosableFrom(std::clamp(now + by, 0, rows - 1), by);
    if (list.FirstResultOf(next) < 0)
        next = now;
    if (next >= 0)
        list.setCurrentRow(next);
}

void SearchController::closeResults()
{
    if (m_resultsList)
        m_resultsList->hide();
}

void SearchController::WindowMoved()
{
    if (resultsShown())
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
        if (resultsShown()) {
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
        if (!resultsShown())
            openResults();
        chooseRow(key->key() == Qt::Key_Down ? 1 : -1);
        m_rowChosen = true;
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
