// The view's reader and the checker's own reading agree on every committed document: the text
// the search looks through (the view in text-only mode) is, paragraph by paragraph, the text the
// checker found in the document, and each formula's linear text and TeX are what it decoded.
#include "Catalogue.h"
#include "RtfOutline.h"
#include "platform/richedit/PictureContent.h"
#include "platform/richedit/PictureProperties.h"
#include "platform/richedit/RtfReader.h"

#include <QFile>
#include <QTextBlock>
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

TEST(ViewAgreement, TheViewKeepsEachFormulasLinearTextTexAndQuantitiesAsTheCheckerReadsThem)
{
    // The sheet view shows each formula's dense picture with the properties the checker
    // decoded from the same bytes, formula by formula.
    const QString sheets = QStringLiteral(WZORNIK_SOURCE_DIR "/content/sheets/");
    QFile catalogueFile(sheets + QStringLiteral("catalogue.txt"));
    ASSERT_TRUE(catalogueFile.open(QIODevice::ReadOnly));
    int formulas = 0;
    for (const CatalogueItem &item : Catalogue::parse(catalogueFile.readAll())) {
        if (item.store != QLatin1String("Dane"))
            continue;
        QFile file(sheets + item.file);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray document = file.readAll();
        QList<QStringList> expected;
        for (const OutlinePicture &p : RtfOutline::read(document).pictures) {
            if (p.container == "shppict" && p.properties.size() >= 2)
                expected.append(
                    {p.properties[0].second, p.properties[1].second, p.properties.value(2).second});
        }

        QTextDocument view;
        RtfReader::read(document, view);
        QList<QStringList> shown;
        for (QTextBlock b = view.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (!f.isImageFormat())
                    continue;
                EXPECT_EQ(f.stringProperty(PictureProperty::Kind), QStringLiteral("png"))
                    << item.name.toStdString();
                // The quantities written back as the property writes them.
                QStringList quantities;
                for (const Quantity &q : PictureContent::quantities(f))
                    quantities.append(
                        QStringList {q.symbol, q.name, q.unit, q.constant}.join(QLatin1Char('\t')));
                shown.append({f.stringProperty(PictureProperty::Description),
                              f.stringProperty(PictureProperty::TeX),
                              quantities.join(QChar::LineSeparator)});
            }
        }
        EXPECT_EQ(shown, expected) << item.name.toStdString();
        formulas += int(shown.size());
    }
    EXPECT_EQ(formulas, 351);
}
