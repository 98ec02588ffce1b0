#pragma once

#include "platform/richedit/RtfState.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

// Where the reader writes a document's body: a QTextDocument (DocumentBuilder), or only its
// text and the positions the view's document would give it (TextSink). A paragraph mark only
// closes its paragraph; the next one is opened when something is written into it, so the
// document does not end with an empty paragraph after the last mark.
class RtfSink
{
public:
    virtual ~RtfSink() = default;

    virtual void setDefaultFont(int font) = 0;
    // \deftabN, in twips.
    virtual void setDefaultTabStop(int twips) = 0;

    virtual void insertText(const QString &text, const RtfState &state) = 0;
    // `encoded`: the picture's own bytes, kept when it can be drawn again from them; a null
    // `image` leaves the drawing to them.
    virtual void insertImage(const QImage &image, QSizeF goal, const QString &kind, QSize source,
                             const PictureText &text, const QByteArray &encoded,
                             const RtfState &state) = 0;
    // Returns the placeholder's position.
    virtual int insertPlaceholder(QSizeF goal, const QString &kind, const QString &error,
                                  const PictureText &text, const RtfState &state) = 0;
    // Takes back the placeholder at `position` if nothing was written after it.
    virtual void removePlaceholder(int position) = 0;
    // A picture's place without the picture, for text-only reading.
    virtual void insertPictureMark(const RtfState &state) = 0;
    // With RtfReadOptions::pictureText: the legend of the picture whose mark came last.
    virtual void pictureText(const PictureText &) { }
    virtual void endParagraph(const RtfState &state) = 0;
    // Table cells become tab-separated text, rows paragraphs.
    virtual void endCell() = 0;
    virtual void endRow(const RtfState &state) = 0;
    virtual void finish(const RtfState &state) = 0;
    // The font or colour table changed: formats made before are stale.
    virtual void invalidateFormats() = 0;
};
