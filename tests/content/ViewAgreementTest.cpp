// The view's reader and the checker's own reading agree on every committed document: the text
// the search looks through (the view in text-only mode) is, paragraph by paragraph, the text the
// checker found in the document.
#include "Catalogue.h"
#include "RtfOutline.h"
#include "platform/richedit/RtfReader.h"

#include <QFile>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace ContentCheck;

TEST(ViewAgreement, TextOnlyViewShowsTheParagraphsTheCheckerReads)
{
    const QString sheets = QStringLiteral(WZORNIK_SOURCE_DIR "/content/sheets/");
    QFile catalogueFile(sheets + QStringLiteral("catalogue.txt"));
    ASSERT_TRUE(catalogueFile.open(QIODevice::ReadOnly));
    for (const CatalogueItem &item : Catalogue::parse(catalogueFile.readAll())) {
        QFile file(sheets + item.file);
        if (!file.open(QIODevice::ReadOnly))
            continue; // a missing document is the conformance test's failure
        const QByteArray document = file.readAll();

        QStringList expected;
        for (const OutlineParagraph &p : RtfOutline::read(document).paragraphs)
            expected.append(p.text);

        QTextDocument view;
        RtfReadOptions textOnly;
        textOnly.allowObjects = false;
        RtfReader::read(document, view, textOnly);
        // The raw text, as the search reads it: plain text would turn no-break spaces into
        // spaces.
        QString raw = view.toRawText();
        raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        QStringList shown = raw.split(QLatin1Char('\n'));
        // The block after the last paragraph mark is empty in the view.
        if (shown.size() == expected.size() + 1 && shown.last().isEmpty())
            shown.removeLast();
        EXPECT_EQ(shown, expected) << item.name.toStdString();
    }
}
