// The form resource the build embeds: a program linking wzornik_form sees it, the stores
// read it, and every item it holds is the catalogue's document packed as the content set
// requires. (Whether all eighteen documents are there is the content checker's concern.)
#include "content/form/FormResource.h"
#include "content/tools/pack/Catalogue.h"
#include "store/DaneForm.h"
#include "tests/store/FormRecords.h"
#include "tests/store/StoreTestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(EmbeddedForm, HoldsTheCataloguesDocumentsPacked)
{
    ASSERT_TRUE(QFile::exists(QStringLiteral(":/form/MenuGL.form")));
    const QByteArray form = FormResource();
    ASSERT_FALSE(form.isEmpty());

    const QDir sheets(QStringLiteral(WZORNIK_SOURCE_DIR "/content/sheets"));
    QFile catalogueFile(sheets.filePath(QStringLiteral("catalogue.txt")));
    ASSERT_TRUE(catalogueFile.open(QIODevice::ReadOnly));
    QList<CatalogueEntry> present;
    for (const CatalogueEntry &entry : ParseCatalogue(catalogueFile.readAll()))
        if (sheets.exists(entry.file))
            present.append(entry);

    TDane dane(QStringLiteral("Dane")), dane2(QStringLiteral("Dane2"));
    ReadStoresFromForm(form, {{QStringLiteral("Dane"), &dane}, {QStringLiteral("Dane2"), &dane2}});
    const QList<StoreRecord> records = parseForm(form);
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(dane.StoredItems()->Count() + dane2.StoredItems()->Count(), present.size());

    QHash<QString, int> position;
    for (const CatalogueEntry &entry : present) {
        SCOPED_TRACE(qPrintable(entry.name));
        TDane &store = entry.store == QLatin1String("Dane") ? dane : dane2;
        const int index = position[entry.store]++;
        TDaneItem *item = store.ItemByIndex(index);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Name(), entry.name);
        EXPECT_EQ(item->FileName(), entry.file);
        EXPECT_EQ(item->Compression(), clMax);
        EXPECT_EQ(item->Tag(), 0);
        QFile file(sheets.filePath(entry.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray document = file.readAll();
        EXPECT_EQ(item->FileSize(), document.size());
        const QByteArray content = contentOf(*item);
        EXPECT_TRUE(content.startsWith("\x78\xda"));
        EXPECT_EQ(content, packedContent(document, 9));
        const QList<Property> &record = records[&store == &dane ? 0 : 1].items[index];
        EXPECT_EQ(find(record, "StoredItem")->value.binary.size(), item->Size() + 4);
        EXPECT_EQ(find(record, "Size")->value.integer, item->Size());
        EXPECT_EQ(documentOf(*item), document);
    }
}

} // namespace
