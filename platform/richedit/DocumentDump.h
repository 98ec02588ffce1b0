#pragma once

#include <QString>

class QTextDocument;

// A readable account of a document as the reader built it: one line per paragraph with
// its alignment, indents (twips) and bullet, then one line per run of text or picture
// with its formats. The golden tests compare these; rtfdump prints them.
namespace DocumentDump {

QString dump(const QTextDocument &document);

// The plain text, one paragraph a line, pictures as U+FFFC.
QString text(const QTextDocument &document);

} // namespace DocumentDump
