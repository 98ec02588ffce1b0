#pragma once

// The book the window shows: the topics in store order with their titles and sheet documents,
// the about sheet, the search over the sheets' texts and every formula of every sheet. No
// widgets: the window, its features and the tests all read the book through here. Documents
// are asked of the source when first needed, so a book is made without unpacking anything.

#include "Formula.h"
#include "SearchIndex.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class Book
{
public:
    // Where the documents come from (StoreBook.h fills it from the form's stores). A loader may
    // throw; it is asked again next time.
    struct Source
    {
        QStringList titles; // the topics, in store order
        std::function<QByteArray(int topic)> document;
        std::function<QByteArray()> about;
        // Whether `document` may be called for different topics at once, from other threads.
        bool documentsConcurrently = false;
    };

    explicit Book(Source source);

    int TopicCount() const { return int(m_source.titles.size()); }
    QString Title(int topic) const { return m_source.titles.value(topic); }
    // The topic whose title equals `title` ignoring letter case, or -1.
    int TopicTitled(const QString &title) const;
    QByteArray Document(int topic) const;

    // The about sheet and the title it is shown under.
    static QString AboutTitle();
    QByteArray AboutDocument() const;

    SearchIndex &Search() { return m_search; }

    // The sheet's formulas in order, read when first asked for.
    const std::vector<Formula> &Formulas(int topic);
    // Every formula of every sheet, topic by topic.
    std::vector<Formula> AllFormulas();

private:
    Source m_source;
    SearchIndex m_search;
    std::vector<std::optional<std::vector<Formula>>> m_formulas;
};
