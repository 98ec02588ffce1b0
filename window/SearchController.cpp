#include "SearchController.h"

#include "FormTable.h"
#include "SearchText.h"
#include "platform/richedit/RichTextView.h"
#include "platform/widgets/ChangeReportingList.h"
#include "store/Dane.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

namespace {

const QString SzukajCaption = QStringLiteral("&Szukaj");
const QString StopCaption = QStringLiteral("&Stop");

} // namespace

SearchController::SearchController(const Controls &controls)
    : m_controls(controls)
{
    m_controls.button->setText(SzukajCaption);
}

void SearchController::TogglePanel()
{
    QFrame *panel = m_controls.panel;
    // isHidden, not isVisible: the panel's own state counts, also while the window is hidden.
    panel->setVisible(panel->isHidden());
    m_controls.sheet->resize(m_controls.sheet->width(),
                             panel->isHidden() ? Form::Scena.height() : Form::ScenaHeightWithPanel);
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

    TDane *store = m_controls.store;
    RichTextView *reader = m_controls.reader;
    const int count = store->StoredItems()->Count();
    for (int i = 0; i < count; ++i) {
        reader->Lines().Clear();
        TDaneItem *item = store->ItemByIndex(i);
        if (item)
            reader->Lines().LoadFromStream(*item->DataStream());
        const QString text = LowerKeepingLength(reader->Text());
        // The query is read anew for every document: it may be edited while the search runs.
        const QString query = LowerKeepingLength(m_controls.query->text());
        if (item && !query.isEmpty() && text.contains(query)) {
            showMatch(i, query);
            return;
        }
        QCoreApplication::processEvents();
    }
}

void SearchController::showMatch(int index, const QString &query)
{
    RichTextView *sheet = m_controls.sheet;
    sheet->Lines().Clear();
    sheet->Lines().LoadFromStream(*m_controls.store->ItemByIndex(index)->DataStream());
    // Selecting the entry reports to the window's list handler, which reloads the sheet; the
    // found text is selected only after that.
    m_controls.list->SelectEntry(index);
    // When the entry was selected already no report comes; the title is set here for that case.
    if (QListWidgetItem *entry = m_controls.list->item(index))
        m_controls.title->setText(entry->text());
    const int position = int(LowerKeepingLength(sheet->Text()).indexOf(query));
    if (position < 0)
        return;
    sheet->SetSelStart(position);
    sheet->SetSelLength(int(query.length()));
}
