/*
 * Empties a RichTextView or passes it a stream's remaining bytes, leaving the reading of them to
 * the view's loadDocument.
 */
#include "platform/richview/RichTextLines.h"

#include "platform/richedit/RtfError.h"
#include "platform/richview/RichTextView.h"

#include <QBuffer>

void RichTextLines::Clear()
{
    m_view.clearDocument();
}

void RichTextLines::LoadFromStream(QIODevice &stream)
{
    if (!stream.isReadable())
        throw RtfError(QStringLiteral("Nie można odczytać dokumentu."));
    // The store lends its documents as buffers: their bytes are shared, not copied.
    if (auto *buffer = qobject_cast<QBuffer *>(&stream)) {
        const qint64 from = buffer->pos();
        const QByteArray &bytes = buffer->data();
        // Leaves the buffer at its end, as readAll would. From position 0 the shared bytes go on
        // uncut, so loadDocument can match a document read ahead by address alone.
        buffer->seek(buffer->size());
        m_view.loadDocument(from == 0 ? bytes : bytes.mid(from));
        return;
    }
    m_view.loadDocument(stream.readAll());
}
