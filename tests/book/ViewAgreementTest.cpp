// The search core over the committed sheets: its texts and positions are the sheet view's, so
// each occurrence's position is a position in the shown sheet. The one test of the book that
// needs the view.

#include "book/Formula.h"
#include "book/SearchIndex.h"
#include "content/tools/pack/Catalogue.h"
#include "platform/richview/RichTextView.h"

#include <QBuffer>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// The view's document's headings, and its raised characters (white space aside, whose rise
// nobody sees), as "position heading" lines and a string of positions.
QStringList headingsOf(const QTextDocument &document)
{
    QStringList out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (IsHeading(block))
            out += QStringLiteral("%1 %2").arg(block.position()).arg(block.text().trimmed());
    }
    return out;
}

QStringList headingsOf(const SheetText &text)
{
    QStringList out;
    for (const SheetHeading &heading : text.headings)
        out += QStringLiteral("%1 %2").arg(heading.position).arg(heading.text);
    return out;
}

QString raisedOf(const QTextDocument &document)
{
    QString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment part = it.fragment();
            if (part.charFormat().verticalAlignment() != QTextCharFormat::AlignSuperScript)
                continue;
            for (int i = 0; i < part.length(); ++i) {
                if (!part.text().at(i).isSpace())
                    out += QStringLiteral("%1 ").arg(part.position() + i);
            }
        }
    }
    return out;
}

QString raisedOf(const SheetText &text)
{
    QString out;
    for (const auto &[start, end] : text.superscripts) {
        for (int at = start; at < end; ++at) {
            if (!text.text.at(at).isSpace())
                out += QStringLiteral("%1 ").arg(at);
        }
    }
    return out;
}

// Every committed sheet: the core's text is the view's text, so each occurrence's position is
// a position in the shown sheet.
TEST(CommittedSheets, TextsAndPositionsAreThoseOfTheSheetView)
{
    const QString folder = QStringLiteral(WZORNIK_SOURCE_DIR "/content/sheets/");
    const QList<CatalogueEntry> entries = StoreEntries(
        ReadCatalogue(folder + QStringLiteral("catalogue.txt")), QStringLiteral("Dane"));
    ASSERT_EQ(entries.size(), 17);
    std::vector<QByteArray> bytes;
    for (const CatalogueEntry &entry : entries) {
        QFile file(folder + entry.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry.file.toStdString();
        bytes.push_back(file.readAll());
    }
    SearchIndex index(int(bytes.size()), [&bytes](int i) { return bytes.at(std::size_t(i)); });
    RichTextView view;
    int checked = 0;
    qsizetype raised = 0;
    for (int i = 0; i < index.Count(); ++i) {
        QBuffer buffer(&bytes[std::size_t(i)]);
        buffer.open(QIODevice::ReadOnly);
        view.Lines().LoadFromStream(buffer);
        const QString shown = view.Text();
        const SheetText &text = index.Sheet(i);
        ASSERT_EQ(text.text, shown) << entries[i].name.toStdString();
        // Read without a document, the headings and the raised characters stand where the
        // shown sheet's document has them.
        EXPECT_EQ(headingsOf(text).join('\n').toStdString(),
                  headingsOf(*view.document()).join('\n').toStdString())
            << entries[i].name.toStdString();
        EXPECT_EQ(raisedOf(text).toStdString(), raisedOf(*view.document()).toStdString())
            << entries[i].name.toStdString();
        raised += raisedOf(text).size();
        ASSERT_FALSE(text.headings.isEmpty());
        EXPECT_EQ(text.headings.first().text, entries[i].name);
        for (const SheetHeading &heading : text.headings) {
            for (const Occurrence &o : index.Find(heading.text)) {
                if (o.sheet != i || !o.exact)
                    continue;
                EXPECT_EQ(shown.mid(o.position, o.length).toLower(), heading.text.toLower());
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 126);
    EXPECT_GT(raised, 0);

    // Typed with a combining acute, "Ciśnienie" is still found, at the view's own characters.
    const std::vector<Occurrence> pressure = index.Find(QStringLiteral("Cis\u0301nienie"));
    ASSERT_FALSE(pressure.empty());
    for (const Occurrence &o : pressure) {
        if (o.exact)
            EXPECT_EQ(index.Sheet(o.sheet).text.mid(o.position, o.length).toLower(), "ciśnienie");
    }
}

// Every committed sheet: what the search keeps of each formula, read text-only, is the book's
// formula from the full read, though the sheets' computable forms are never read for it.
TEST(CommittedSheets, TheSearchsFormulasAreTheBooksFormulas)
{
    const QString folder = QStringLiteral(WZORNIK_SOURCE_DIR "/content/sheets/");
    int formulas = 0;
    int computable = 0;
    for (const CatalogueEntry &entry : ReadCatalogue(folder + QStringLiteral("catalogue.txt"))) {
        QFile file(folder + entry.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry.file.toStdString();
        const QByteArray bytes = file.readAll();
        const std::vector<Formula> full = ReadFormulas(0, bytes);
        const std::vector<Formula> words = ReadFormulaWords(0, bytes);
        ASSERT_EQ(words.size(), full.size()) << entry.file.toStdString();
        for (std::size_t i = 0; i < full.size(); ++i) {
            SCOPED_TRACE(full[i].linearText.toStdString());
            EXPECT_EQ(words[i].position, full[i].position);
            EXPECT_EQ(words[i].heading, full[i].heading);
            EXPECT_EQ(words[i].linearText, full[i].linearText);
            EXPECT_EQ(words[i].quantities, full[i].quantities);
            EXPECT_TRUE(words[i].computableText.isEmpty());
            computable += full[i].hasComputable() ? 1 : 0;
        }
        formulas += int(full.size());
    }
    EXPECT_GT(formulas, 300);
    EXPECT_GT(computable, 100);
}

} // namespace
