/*
 * Keeps the state that carries an RTF body from one sink call to the next: the cursor, the break
 * and tab still owed, the list in progress and the formats made last. The calls have to come in
 * document order, with finish() last to format a paragraph that was never ended. The document
 * changes as one edit, which ends when the builder is destroyed.
 */
#pragma once

#include "platform/richedit/RtfFontTable.h"
#include "platform/richedit/RtfSink.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QTextCursor>

class QTextDocument;
class QTextList;

// Writes the body into a QTextDocument.
class DocumentBuilder : public RtfSink
{
public:
    DocumentBuilder(QTextDocument &document, const RtfFontTable &fonts,
                    const QList<QColor> &colors);
    ~DocumentBuilder() override;
    // A copy would end the document's edit block a second time.
    DocumentBuilder(const DocumentBuilder &) = delete;
    DocumentBuilder &operator=(const DocumentBuilder &) = delete;

    void setDefaultFont(int font) override { m_defaultFont = font; }
    void setDefaultTabStop(int twips) override;

    void insertText(const QString &text, const RtfState &state) override;
    void insertImage(const QImage &image, QSizeF goal, const QString &kind, QSize source,
                     const PictureText &text, const QByteArray &encoded,
                     const RtfState &state) override;
    int insertPlaceholder(QSizeF goal, const QString &kind, const QString &error,
                          const PictureText &text, const RtfState &state) override;
    void removePlaceholder(int position) override;
    void insertPictureMark(const RtfState &state) override;
    void endParagraph(const RtfState &state) override;
    void endCell() override;
    void endRow(const RtfState &state) override;
    void finish(const RtfState &state) override;

    QTextCharFormat charFormat(const RtfState &state) const;
    void invalidateFormats() override { m_formats.clear(); }

private:
    void openParagraph();
    void applyParagraph(const RtfState &state);
    QTextBlockFormat blockFormat(const RtfParaState &para);

    QTextDocument &m_document;
    QTextCursor m_cursor;
    // Both tables are read when a format is made, not copied, so they have to outlive the builder.
    const RtfFontTable &m_fonts;
    const QList<QColor> &m_colors;
    int m_defaultFont = 0;
    int m_pictures = 0;
    // Set when a paragraph has ended and its block break is still to be inserted.
    bool m_paragraphClosed = false;
    // Set when a cell has ended and its tab is still to be written.
    bool m_cellPending = false;
    // Owned by the document; null when the last paragraph had no bullet.
    QTextList *m_lastList = nullptr;

    // The formats made last: runs and paragraph marks take turns among a few of them.
    struct CachedFormat
    {
        RtfCharState chars;
        QString linkTarget;
        int defaultFont = 0;
        QTextCharFormat format;
    };
    mutable QList<CachedFormat> m_formats;

    // The last paragraph format made: most paragraphs repeat the one before.
    struct
    {
        bool valid = false;
        RtfParaState para;
        QTextBlockFormat format;
    } m_paragraph;
};
