#pragma once

// The about sheet ("Info", file 1.rtf): RTF as a full word processor writes it, with the
// tables, style sheet, information group, revision identifiers, page settings and list
// definitions such a document carries, and a body of twelve paragraphs. Non-ASCII letters are
// written as \'hh escapes of code page 1250 in a font of character set 238.

#include <QByteArray>

namespace AboutWriter {

class AboutDocument
{
public:
    static QByteArray write();
};

} // namespace AboutWriter
