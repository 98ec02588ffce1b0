/*
 * Passes clearing and loading on to the view; an unreadable stream raises RtfError before the
 * shown document is touched.
 */
#include "platform/richedit/RichTextLines.h"

#include "platform/richedit/RichTextView.h"
#include "platform/richedit/RtfError.h"

#include <QIODevice>

void RichTextLines::Clear()
{
    m_view.clearDocument();
}

void RichTextLines::LoadFromStream(QIODevice &stream)
{
    if (!stream.isReadable())
        throw RtfError(QStringLiteral("Nie można odczytać dokumentu."));
    m_view.loadDocument(stream.readAll());
}
