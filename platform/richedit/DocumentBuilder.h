#pragma once

#include "platform/richedit/RtfFontTable.h"
#include "platform/richedit/RtfState.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QTextCursor>

class QTextDocument;
class QTextList;

// Writes the body into a QTextDocument. A paragraph mark only closes its paragraph; the
// next paragraph is opened when something is written into it, so the document does not
// end with an empty paragraph after the last mark.
class DocumentBuilder
{
public:
    DocumentBuilder(QTextDocument &document, const RtfFontTable &fonts,
                    const QList<QColor> &colors);
    ~DocumentBuilder();
    DocumentBuilder(const DocumentBuilder &) = delete;
    DocumentBuilder &operator=(const DocumentBuilder &) = delete;

    void setDefaultFont(int font) { m_defaultFont = font; }

    void insertText(const QString &text, const RtfState &state);
    // `encoded`: the picture's own bytes, kept when it can be drawn again from them; a null
    // `image` leaves the drawing to them.
    void insertImage(const QImage &image, QSizeF goal, const QString &kind, QSize source,
                     const PictureText &text, const QByteArray &encoded, const RtfState &state);
    // Returns the placeholder's position.
    int insertPlaceholder(QSizeF goal, const QString &kind, const QString &error,
                          const PictureText &text, const RtfState &state);
    // Takes back the placeholder at `position` if nothing was written after it.
    void removePlaceholder(int position);
    // A picture's place without the picture, for text-only reading.
    void insertPictureMark(const RtfState &state);
    void endParagraph(const RtfState &state);
    // Table cells become tab-separated text, rows paragraphs.
    void endCell();
    void endRow(const RtfState &state);
    void finish(const RtfState &state);

    QTextCharFormat charFormat(const RtfState &state) const;
    // The font or colour table changed: formats made before are stale.
    void invalidateFormats() { m_formats.clear(); }

private:
    void openParagraph();
    void applyParagraph(const RtfState &state);
    QTextBlockFormat blockFormat(const RtfParaState &para);

    QTextDocument &m_document;
    QTextCursor m_cursor;
    const RtfFontTable &m_fonts;
    const QList<QColor> &m_colors;
    int m_defaultFont = 0;
    int m_pictures = 0;
    bool m_paragraphClosed = false;
    bool m_cellPending = false;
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
