#pragma once

// Checks the about sheet: a word processor's RTF with its tables and skipped groups, and a body
// of twelve paragraphs (the title of two embedded tube pictures, the version, the licence line,
// author, contact address and the home page as a HYPERLINK field).

#include <QByteArray>
#include <QStringList>

namespace ContentCheck {

struct AboutReport
{
    int paragraphs = 0, objects = 0, text = 0;
    QStringList faults;
};

class AboutChecker
{
public:
    static AboutReport check(const QByteArray &document);
};

} // namespace ContentCheck
