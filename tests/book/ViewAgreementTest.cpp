// The search core over the committed sheets: its texts and positions are the sheet view's, so
// each occurrence's position is a position in the shown sheet. The one test of the book that
// needs the view.

#include "book/SearchIndex.h"
#include "content/tools/pack/Catalogue.h"
#include "platform/richview/RichTextView.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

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
    for (int i = 0; i < index.Count(); ++i) {
        QBuffer buffer(&bytes[std::size_t(i)]);
        buffer.open(QIODevice::ReadOnly);
        view.Lines().LoadFromStream(buffer);
        const QString shown = view.Text();
        const SheetText &text = index.Sheet(i);
        ASSERT_EQ(text.text, shown) << entries[i].name.toStdString();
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

    // Typed with a combining acute, "Ciśnienie" is still found, at the view's own characters.
    const std::vector<Occurrence> pressure = index.Find(QStringLiteral("Cis\u0301nienie"));
    ASSERT_FALSE(pressure.empty());
    for (const Occurrence &o : pressure) {
        if (o.exact)
            EXPECT_EQ(index.Sheet(o.sheet).text.mid(o.position, o.length).toLower(), "ciśnienie");
    }
}

} // namespace
