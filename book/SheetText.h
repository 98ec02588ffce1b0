#pragma once

// A sheet's text as the search keeps it: read once through the reader's text-only mode, in the
// sheet view's own character positions (paragraphs end with '\n', each picture is one U+FFFC),
// with the headings the text stands under.

#include <QByteArray>
#include <QList>
#include <QString>

class QTextBlock;
#include <vector>

struct SheetHeading
{
    int position; // of the heading's first character
    QString text;
};

struct SheetText
{
    QString text; // as the view's Text() gives it
    QString lowered; // LowerKeepingLength(Compose(text).text): what a query is compared with
    QString folded; // FoldPolish(lowered)
    std::vector<int> composedOrigin; // Compose(text).origin
    QList<SheetHeading> headings; // the bold paragraphs, in order; the sheet's title first
    QList<std::pair<int, int>> superscripts; // [start, end) of each raised run, in order

    // The heading a position stands under (the last one at or before it), or -1 before the
    // first heading.
    int HeadingAt(int position) const;
    // The view's range of `length` characters at `at` of `lowered`: start and length.
    std::pair<int, int> ViewRange(int at, int length) const;
    // Where the paragraph holding `position` begins and ends ('\n' excluded).
    std::pair<int, int> ParagraphAround(int position) const;
    // The text of [from, to) as a line of plain text shows it: raised digits and signs as their
    // superscript characters ("10⁻⁶", not "10–6"), one character for one, so positions keep.
    QString Shown(int from, int to) const;
};

// A heading is a paragraph with text of its own (not white space, not a picture), all of it
// bold.
bool IsHeading(const QTextBlock &block);

// Reads a document's bytes as the view would show them, without decoding a picture and,
// for RTF, without making a document. Throws RtfError when the bytes cannot be read at all.
SheetText ReadSheetText(const QByteArray &bytes);
