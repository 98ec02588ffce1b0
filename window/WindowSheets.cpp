#include "KodMenu.h"

// What the window's features ask of it (SheetWindow.h): a sheet shown once, the search's match
// shown as a choice in the list would show it, and an occurrence selected and marked.

#include "book/Book.h"
#include "platform/richview/RichTextView.h"
#include "platform/widgets/ChangeReportingList.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

namespace {

const QColor MarkColour(255, 230, 80);
// Room above the heading when an occurrence is scrolled into view.
constexpr int HeadingMargin = 4;

} // namespace

void TMenuGL::ShowSheet(int topic, bool bringEntryIntoView)
{
    QListWidgetItem *entry = Menu->item(topic);
    if (!entry)
        return;
    // The entry is selected while its reports are not listened to, so the sheet is loaded
    // once, here.
    disconnect(Menu, &ChangeReportingList::Change, this, &TMenuGL::MenuChange);
    Menu->SelectEntry(topic);
    connect(Menu, &ChangeReportingList::Change, this, &TMenuGL::MenuChange);
    MenuChange(entry);
    if (bringEntryIntoView)
        Menu->scrollToItem(entry);
}

void TMenuGL::ShowFoundSheet(int topic)
{
    QByteArray document = m_book->Document(topic);
    QBuffer stream(&document);
    stream.open(QIODevice::ReadOnly);
    Scena->Lines().Clear();
    Scena->Lines().LoadFromStream(stream);
    // Selecting the entry reports to MenuChange, which loads the sheet again; the found text is
    // selected only after that.
    Menu->SelectEntry(topic);
    // When the entry was selected already no report comes; the title is set here for that case.
    if (QListWidgetItem *entry = Menu->item(topic))
        Tytul->setText(entry->text());
}

int TMenuGL::ShownTopic() const
{
    for (int i = 0; i < Menu->count(); ++i) {
        const QListWidgetItem *entry = Menu->item(i);
        if (entry->isSelected())
            return Tytul->text() == entry->text() ? i : -1;
    }
    return -1;
}

void TMenuGL::ShowOccurrence(int position, int length, int heading)
{
    Scena->SetSelStart(position);
    Scena->SetSelLength(length);

    QTextDocument *document = Scena->document();
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.setPosition(position + length, QTextCursor::KeepAnchor);
    QTextEdit::ExtraSelection highlight;
    highlight.cursor = cursor;
    highlight.format.setBackground(MarkColour);
    Scena->setExtraSelections({highlight});

    // The heading and the formula under it in view, the heading near the top.
    if (heading < 0)
        return;
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    const QRectF top = layout->blockBoundingRect(document->findBlock(heading));
    const QRectF found = layout->blockBoundingRect(document->findBlock(position));
    QScrollBar *bar = Scena->verticalScrollBar();
    int value = int(top.top()) - HeadingMargin;
    // An occurrence far below its heading still comes into view.
    const int page = Scena->viewport()->height();
    if (found.bottom() > value + page)
        value = int(found.bottom()) - page + HeadingMargin;
    bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
}

void TMenuGL::ClearMark()
{
    Scena->setExtraSelections({});
}

void TMenuGL::BringTopicIntoView(int topic)
{
    if (QListWidgetItem *entry = Menu->item(topic))
        Menu->scrollToItem(entry);
}

void TMenuGL::FocusSheet()
{
    Scena->setFocus();
}
