#include "SheetText.h"

#include "SearchText.h"
#include "platform/richedit/DocumentReading.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

bool IsHeading(const QTextBlock &block)
{
    bool any = false;
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextFragment part = fragment.fragment();
        const QString text = part.text();
        if (text.trimmed().isEmpty() || text == QString(QChar::ObjectReplacementCharacter))
            continue;
        if (part.charFormat().fontWeight() < QFont::Bold)
            return false;
        any = true;
    }
    return any;
}

int SheetText::HeadingAt(int position) const
{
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
    const int start =
        position <= 0 ? 0 : int(text.lastIndexOf(QLatin1Char('\n'), position - 1)) + 1;
    int end = int(text.indexOf(QLatin1Char('\n'), position));
    if (end < 0)
        end = int(text.size());
    return {start, end};
}

QString SheetText::Shown(int from, int to) const
{
    static const QString plain = QStringLiteral("0123456789+-–−n");
    static const QString raised = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹⁺⁻⁻⁻ⁿ");
    from = std::clamp(from, 0, int(text.size()));
    to = std::clamp(to, from, int(text.size()));
    QString shown = text.mid(from, to - from);
    for (const auto &[start, end] : superscripts) {
        if (end <= from || start >= to)
            continue;
        for (int at = std::max(start, from); at < std::min(end, to); ++at) {
            const qsizetype which = plain.indexOf(text.at(at));
            if (which >= 0)
                shown[at - from] = raised.at(which);
        }
    }
    return shown;
}

SheetText ReadSheetText(const QByteArray &bytes)
{
    QTextDocument document;
    document.setUndoRedoEnabled(false);
    RtfReadOptions options;
    options.allowObjects = false;
    options.pictureMarks = true;
    ReadDocument(bytes, document, options);

    SheetText sheet;
    sheet.text = document.toRawText();
    for (QChar &c : sheet.text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            c = QLatin1Char('\n');
    }
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (IsHeading(block))
            sheet.headings.append({block.position(), block.text().trimmed()});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment part = it.fragment();
            if (part.charFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript)
                sheet.superscripts.append({part.position(), part.position() + part.length()});
        }
    }
    ComposedText composed = Compose(sheet.text);
    sheet.lowered = LowerKeepingLength(std::move(composed.text));
    sheet.composedOrigin = std::move(composed.origin);
    sheet.folded = FoldPolish(sheet.lowered);
    return sheet;
}
