#pragma once

#include <QList>
#include <QString>

class QTextDocument;

// Finds web and mail addresses in plain text and marks them as links in a document.
namespace LinkDetector {

struct Link
{
    int start = 0;
    int length = 0;
};

// http://, https://, ftp://, www., mailto: addresses and bare e-mail addresses; trailing
// punctuation that ends a sentence is not part of the address.
QList<Link> find(const QString &text);

// Marks every address found in the document as a link (blue, underlined) unless it is
// already a link, as a HYPERLINK field's result is.
void markLinks(QTextDocument &document);

} // namespace LinkDetector
