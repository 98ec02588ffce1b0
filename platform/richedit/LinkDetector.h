#pragma once

#include <QList>
#include <QString>

#include <functional>

class QTextDocument;

// Finds web and mail addresses in plain text and marks them as links in a document.
namespace LinkDetector {

struct Link
{
    int start = 0;
    int length = 0;
};

// The addresses the program opens (window/LinkTarget.h): http://, https://, www., mailto: with
// at most a subject and a body, and bare e-mail addresses, none longer than MaxLength; trailing
// punctuation that ends a sentence is not part of the address.
constexpr int MaxLength = 2000;

QList<Link> find(const QString &text);

// Whether the program opens a link's target (its href, "www." and bare mail addresses given
// their scheme); an empty rule takes every address found.
using Rule = std::function<bool(const QString &href)>;

// Marks every address found in the document that `opens` takes as a link (blue, underlined)
// unless it is already a link, as a HYPERLINK field's result is; such a link to a target that
// `opens` refuses is no link any more.
void markLinks(QTextDocument &document, const Rule &opens = {});

} // namespace LinkDetector
