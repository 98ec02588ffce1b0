/*
 * Answers by topic number through the source's callbacks: document bytes are fetched anew on each
 * call, while parsed formulas are kept, one slot per topic.
 */
#include "Book.h"

// m_source must stay declared before m_search and m_formulas, which are built from it. The lambdas
// hold their own copies of the loader, not a pointer to this Book.
Book::Book(Source source)
    : m_source(std::move(source))
    , m_search(
          int(m_source.titles.size()),
          [document = m_source.document](int topic) { return document(topic); },
          [document = m_source.document](int topic) {
              return ReadFormulaWords(topic, document(topic));
          },
          m_source.documentsConcurrently ? SearchIndex::Loading::Concurrent
                                         : SearchIndex::Loading::OneAtATime)
    , m_formulas(std::size_t(m_source.titles.size()))
{
}

int Book::TopicTitled(const QString &title) const
{
    for (int i = 0; i < TopicCount(); ++i) {
        if (m_source.titles.at(i).compare(title, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QByteArray Book::Document(int topic) const
{
    if (topic < 0 || topic >= TopicCount())
        return {};
    return m_source.document(topic);
}

QString Book::AboutTitle()
{
    return QStringLiteral("O programie");
}

QByteArray Book::AboutDocument() const
{
    return m_source.about ? m_source.about() : QByteArray();
}

const std::vector<Formula> &Book::Formulas(int topic)
{
    // Throws for a topic out of range, -1 included, where Document() gives empty bytes.
    std::optional<std::vector<Formula>> &formulas = m_formulas.at(std::size_t(topic));
    // A sheet without formulas fills its slot with an empty vector, so it is not read again; a
    // loader that throws leaves the slot unset.
    if (!formulas)
        formulas = ReadFormulas(topic, Document(topic));
    return *formulas;
}

std::vector<Formula> Book::AllFormulas()
{
    std::vector<Formula> all;
    for (int i = 0; i < TopicCount(); ++i) {
        const std::vector<Formula> &sheet = Formulas(i);
        all.insert(all.end(), sheet.begin(), sheet.end());
    }
    return all;
}
