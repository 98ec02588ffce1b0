/*
 * Reads a sheet's bytes into its text, headings and raised runs, and answers questions about
 * positions in it. RTF goes through a text sink and anything else through a temporary
 * QTextDocument; both ways give positions in the view's characters. The composed, lower-cased and
 * folded copies are then made from the finished text, with the map that ViewRange() uses to lead
 * back from a match in them.
 */
#include "SheetText.h"

#include "SearchText.h"
#include "platform/richedit/DocumentReading.h"
#include "platform/richedit/TextSink.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <tuple>

bool IsHeading(const QTextBlock &block)
{
    // Character by character, as TextSink judges a paragraph, so the two agree however the
    // document splits its text into fragments.
    bool any = false;
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextFragment part = fragment.fragment();
        // Bold or heavier counts; a demi-bold run makes the paragraph no heading.
        const bool bold = part.charFormat().fontWeight() >= QFont::Bold;
        for (const QChar c : part.text()) {
            if (c.isSpace() || c == QChar::ObjectReplacementCharacter)
                continue;
            if (!bold)
                return false;
            any = true;
        }
    }
    // False for a paragraph that is empty or holds only spaces and pictures.
    return any;
}

int SheetText::HeadingAt(int position) const
{
    // Finds the first heading beyond the position and steps back one, so the headings must be in
    // ascending order. With headings at 0 and 40, position 39 gives 0 and position 40 gives 1.
    const auto after =
        std::upper_bound(headings.begin(), headings.end(), position,
                         [](int at, const SheetHeading &heading) { return at < heading.position; });
    return int(after - headings.begin()) - 1;
}

std::pair<int, int> SheetText::ViewRange(int at, int length) const
{
    if (composedOrigin.empty())
        return {at, length};
    const int start = composedOrigin.at(std::size_t(at));
    return {start, composedOrigin.at(std::size_t(at + length)) - start};
}

std::pair<int, int> SheetText::ParagraphAround(int position) const
{
    // The search starts before the position, so a '\n' belongs to the paragraph it ends: in
    // "ab\ncd" position 2 gives {0, 2} and position 3 gives {3, 5}. Zero is handled apart because
    // lastIndexOf() takes -1 as the last character.
    const int start =
        position <= 0 ? 0 : int(text.lastIndexOf(QLatin1Char('\n'), position - 1)) + 1;
    int end = int(text.indexOf(QLatin1Char('\n'), position));
    if (end < 0)
        end = int(text.size());
    return {start, end};
}

QString SheetText::Shown(int from, int to) const
{
    // Paired by place, so both strings must keep the same length; the hyphen, the en dash and the
    // minus sign all become the raised minus.
    static const QString plain = QStringLiteral("0123456789+-–−n");
    static const QString raised = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻⁻⁻ⁿ");
    from = std::clamp(from, 0, int(text.size()));
    to = std::clamp(to, from, int(text.size()));
    QString shown = text.mid(from, to - from);
    for (const auto &[start, end] : superscripts) {
        if (end <= from || start >= to)
            continue;
        // Only the part of the run inside [from, to) is changed: for a run [2, 6) and a range from
        // 4 to 10, text positions 4 and 5 become characters 0 and 1 of `shown`. Characters without
        // a raised form stay as they are.
        for (int at = std::max(start, from); at < std::min(end, to); ++at) {
            const qsizetype which = plain.indexOf(text.at(at));
            if (which >= 0)
                shown[at - from] = raised.at(which);
        }
    }
    return shown;
}

namespace {

// Paragraph and line separators as the view's plain text has them.
void useLineFeeds(QString &text)
{
    // One character for one, so headings and raised runs taken from the document's positions still
    // fit.
    for (QChar &c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
}

// What is not RTF is read as the view reads it, into a document.
void readFromDocument(const QByteArray &bytes, const RtfReadOptions &options, SheetText &sheet)
{
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    ReadDocument(bytes, document, options);
    sheet.text = document.toRawText();
    useLineFeeds(sheet.text);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (IsHeading(block))
            sheet.headings.append({block.position(), block.text().trimmed()});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment part = it.fragment();
            // A run split into several fragments gives several adjoining ranges, which Shown()
            // handles one by one.
            if (part.charFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript)
                sheet.superscripts.append({part.position(), part.position() + part.length()});
        }
    }
}

} // namespace

SheetText ReadSheetText(const QByteArray &bytes)
{
    RtfReadOptions options;
    options.allowObjects = false;
    options.pictureMarks = true;
    SheetText sheet;
    if (RtfReader::isRtf(bytes)) {
        // No document is made: the text sink keeps the text at the view's positions.
        TextSink sink;
        RtfReader::read(bytes, sink, options);
        // The headings are cut out while the sink still has its text, so this comes before
        // takeText().
        for (const TextParagraph &paragraph : sink.paragraphs()) {
            if (paragraph.allBold)
                sheet.headings.append(
                    {paragraph.position,
                     sink.text().mid(paragraph.position, paragraph.length).trimmed()});
        }
        sheet.superscripts = sink.raised();
        sheet.text = sink.takeText();
        useLineFeeds(sheet.text);
    } else {
        readFromDocument(bytes, options, sheet);
    }
    // Made after the line feeds are in place, so the searched copies have the same paragraph ends
    // as `text`.
    ComposedText composed = Compose(sheet.text);
    std::tie(sheet.lowered, sheet.folded) = LowerAndFold(composed.text);
    sheet.composedOrigin = std::move(composed.origin);
    return sheet;
}
