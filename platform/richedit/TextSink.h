#pragma once

// A document's text without the document: the characters, paragraphs and raised runs a
// QTextDocument read text-only would hold, at the same positions, for readers that need only
// the text (the search). Making no QTextDocument is most of what a small sheet's reading
// costs.

#include "platform/richedit/RtfSink.h"

#include <QList>
#include <QString>

#include <utility>
#include <vector>

struct TextParagraph
{
    int position; // of its first character
    int length; // without the separator after it
    // It has text of its own (not white space, not a picture's mark), and all of that bold.
    bool allBold;
};

// A picture's place in the text and its legend (RtfReadOptions::pictureText).
struct TextPicture
{
    int position; // of its mark
    QString linearText;
    Quantities quantities;
};

class TextSink : public RtfSink
{
public:
    // As QTextDocument::toRawText gives it: paragraphs parted by U+2029, \line as U+2028, each
    // picture's mark U+FFFC.
    const QString &text() const { return m_text; }
    QString takeText() { return std::move(m_text); }
    // Every paragraph, in order; complete once the reader has finished.
    const std::vector<TextParagraph> &paragraphs() const { return m_paragraphs; }
    // [start, end) of each run of raised (superscript) characters, adjacent runs as one.
    const QList<std::pair<int, int>> &raised() const { return m_raised; }
    // Every marked picture with its legend, in order, when the reader was asked for them.
    const std::vector<TextPicture> &pictures() const { return m_pictures; }

    void setDefaultFont(int) override { }
    void setDefaultTabStop(int) override { }
    void insertText(const QString &text, const RtfState &state) override;
    void insertImage(const QImage &image, QSizeF goal, const QString &kind, QSize source,
                     const PictureText &text, const QByteArray &encoded,
                     const RtfState &state) override;
    int insertPlaceholder(QSizeF goal, const QString &kind, const QString &error,
                          const PictureText &text, const RtfState &state) override;
    void removePlaceholder(int position) override;
    void insertPictureMark(const RtfState &state) override;
    void pictureText(const PictureText &text) override;
    void endParagraph(const RtfState &state) override;
    void endCell() override;
    void endRow(const RtfState &state) override;
    void finish(const RtfState &state) override;
    void invalidateFormats() override { }

private:
    void openParagraph();
    void breakParagraph();
    // Appends `text` as the document's cursor would insert it: a line feed, carriage return
    // (or the pair), U+2029 or a frame's mark starts a new paragraph there.
    void append(QStringView text, bool bold, bool raised);
    void appendRun(QStringView run, bool bold, bool raised);

    QString m_text;
    std::vector<TextParagraph> m_paragraphs {{0, 0, false}};
    QList<std::pair<int, int>> m_raised;
    std::vector<TextPicture> m_pictures;
    int m_lastMark = -1; // where the last picture's mark stands, for its legend
    bool m_paragraphClosed = false;
    bool m_cellPending = false;
    bool m_notAllBold = false; // of the paragraph being written
};
