/*
 * Builds a document's plain text in one growing string as the reader reports text, pictures, cells
 * and rows, and notes paragraphs, raised ranges and picture legends as positions in it. Separators
 * are owed rather than written: the end of a paragraph or cell sets a flag, and a later call
 * writes the U+2029 or the tab if more follows. A paragraph's length and boldness are settled when
 * the next one starts, and for the last one in finish(), which must therefore come after all
 * content.
 */
#include "platform/richedit/TextSink.h"

namespace {

bool raisedIn(const RtfState &state)
{
    return state.chars.position == RtfCharState::Position::Super;
}

// What QTextCursor::insertText takes for a paragraph's end.
bool breaksParagraph(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xFDD0) ||
        c == QChar(0xFDD1);
}

} // namespace

void TextSink::openParagraph()
{
    if (m_paragraphClosed) {
        breakParagraph();
        m_paragraphClosed = false;
    }
}

void TextSink::breakParagraph()
{
    TextParagraph &last = m_paragraphs.back();
    last.length = int(m_text.size()) - last.position;
    last.allBold = last.allBold && !m_notAllBold;
    m_text.append(QChar::ParagraphSeparator);
    m_paragraphs.push_back({int(m_text.size()), 0, false});
    m_notAllBold = false;
}

void TextSink::appendRun(QStringView run, bool bold, bool raised)
{
    if (run.isEmpty())
        return;
    const int start = int(m_text.size());
    m_text.append(run);
    // Only whether the run has a character of its own matters: the first one decides.
    bool &seen = bold ? m_paragraphs.back().allBold : m_notAllBold; // allBold: so far
    // White space and picture marks set neither flag, so plain spaces between bold words leave the
    // paragraph all bold, and a blank paragraph never counts as bold.
    if (!seen) {
        for (const QChar c : run) {
            if (!c.isSpace() && c != QChar::ObjectReplacementCharacter) {
                seen = true;
                break;
            }
        }
    }
    if (raised) {
        // Ranges are half-open: [0, 2) followed by a raised run at 2 to 3 becomes [0, 3). A
        // paragraph separator takes a position of its own, so ranges on either side of it stay
        // apart.
        if (!m_raised.isEmpty() && m_raised.last().second == start)
            m_raised.last().second = int(m_text.size());
        else
            m_raised.append({start, int(m_text.size())});
    }
}

void TextSink::append(QStringView text, bool bold, bool raised)
{
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!breaksParagraph(text[i]))
            continue;
        appendRun(text.sliced(runStart, i - runStart), bold, raised);
        // The pair makes one break: "a\r\nb" gives the runs "a" and "b" with a single separator
        // between them.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        breakParagraph();
        runStart = i + 1;
    }
    appendRun(text.sliced(runStart), bold, raised);
}

void TextSink::insertText(const QString &text, const RtfState &state)
{
    // Returning before openParagraph() keeps hidden text from writing an owed separator or tab.
    if (text.isEmpty() || state.chars.hidden)
        return;
    openParagraph();
    const bool bold = state.chars.bold;
    const bool raised = raisedIn(state);
    if (m_cellPending) {
        appendRun(u"\t", bold, raised);
        m_cellPending = false;
    }
    // Only real pictures take U+FFFC; a document that spells it out gets the replacement
    // character, as in the document the view reads.
    if (text.contains(QChar::ObjectReplacementCharacter)) {
        QString cleaned = text;
        cleaned.replace(QChar::ObjectReplacementCharacter, QChar::ReplacementCharacter);
        append(cleaned, bold, raised);
        return;
    }
    append(text, bold, raised);
}

void TextSink::insertImage(const QImage &, QSizeF, const QString &, QSize, const PictureText &,
                           const QByteArray &, const RtfState &state)
{
    insertPictureMark(state);
}

int TextSink::insertPlaceholder(QSizeF, const QString &, const QString &, const PictureText &,
                                const RtfState &state)
{
    insertPictureMark(state);
    return int(m_text.size()) - 1;
}

void TextSink::removePlaceholder(int position)
{
    // Only the very last character can be taken back; removing an earlier one would shift every
    // position recorded after it.
    if (position < 0 || m_paragraphClosed || m_text.size() != position + 1)
        return;
    m_text.chop(1);
    if (m_lastMark >= m_text.size())
        m_lastMark = -1;
    // A range [4, 6) shrinks to [4, 5) when the mark at 5 goes; [5, 6) would be left empty and is
    // dropped.
    if (!m_raised.isEmpty() && m_raised.last().second == position + 1 &&
        --m_raised.last().second == m_raised.last().first)
        m_raised.removeLast();
}

void TextSink::insertPictureMark(const RtfState &state)
{
    openParagraph();
    appendRun(QStringView(u"\uFFFC"), state.chars.bold, raisedIn(state));
    m_lastMark = int(m_text.size()) - 1;
}

void TextSink::pictureText(const PictureText &text)
{
    // The legend belongs to the last mark, whatever text a malformed picture group let in
    // after it; a mark keeps the first legend that reaches it (a picture inside a picture).
    if (m_lastMark < 0 || (!m_pictures.empty() && m_pictures.back().position >= m_lastMark))
        return;
    m_pictures.push_back({m_lastMark, text.description, text.quantities});
}

void TextSink::endParagraph(const RtfState &)
{
    // Writes the separator still owed by the previous end, so two ends in a row leave an empty
    // paragraph between them.
    openParagraph();
    m_cellPending = false;
    m_paragraphClosed = true;
}

void TextSink::endCell()
{
    openParagraph();
    // The cell before was empty.
    if (m_cellPending)
        appendRun(u"\t", false, false);
    // The tab waits for another cell, so cells "a", "" and "c" give "a\t\tc" with none after the
    // last.
    m_cellPending = true;
}

void TextSink::endRow(const RtfState &state)
{
    m_cellPending = false;
    endParagraph(state);
}

void TextSink::finish(const RtfState &)
{
    TextParagraph &last = m_paragraphs.back();
    last.length = int(m_text.size()) - last.position;
    last.allBold = last.allBold && !m_notAllBold;
}
