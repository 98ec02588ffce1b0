#pragma once

// A document's bytes into a QTextDocument, as the view shows them: RTF when the bytes are RTF,
// else plain text. The view and the search read through here, so both see the same text.

#include "platform/richedit/RtfReader.h"

#include <QByteArray>

class QTextDocument;

// Replaces the document's content. Throws RtfError when the bytes cannot be read at all.
void ReadDocument(const QByteArray &bytes, QTextDocument &document,
                  const RtfReadOptions &options = {});
