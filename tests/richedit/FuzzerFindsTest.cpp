// Every input a fuzzer found that once crashed the reader, by name: each is read fully and
// text-only and then laid out, dumped and searched for links as the sheet view does, and
// must give the document stated here. The files stay in the fuzz corpora as well.
#include "platform/richedit/DocumentDump.h"
#include "platform/richedit/LinkDetector.h"
#include "platform/richedit/PicturePlaceholder.h"
#include "platform/richedit/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

struct FuzzerFind
{
    const char *name;
    const char *file; // in fuzz/richedit/corpus/rtf_reader
    QString text; // the document's text, read either way
    QString dumpLine; // a line the full reading's dump must hold
};

// GoogleTest prints the case by its name, not as the bytes of the struct.
void PrintTo(const FuzzerFind &c, std::ostream *out)
{
    *out << c.name;
}

class FuzzerFindCase : public ::testing::TestWithParam<FuzzerFind>
{
};

QByteArray corpusFile(const char *name)
{
    QFile file(QStringLiteral(WZORNIK_SOURCE_DIR "/fuzz/richedit/corpus/rtf_reader/") +
               QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    const QByteArray bytes = file.readAll();
    // The fuzzer makes RTF of any bytes in the same way.
    return bytes.startsWith("{\\rtf") ? bytes : "{\\rtf1 " + bytes;
}

// What the sheet view does with a document once it is read.
QString useAsTheViewDoes(QTextDocument &document)
{
    PicturePlaceholder::registerWith(document);
    LinkDetector::markLinks(document);
    document.setTextWidth(280);
    (void)document.documentLayout()->documentSize();
    return DocumentDump::dump(document);
}

TEST_P(FuzzerFindCase, ReadsToTheDocumentItHolds)
{
    const FuzzerFind &find = GetParam();
    const QByteArray bytes = corpusFile(find.file);
    ASSERT_FALSE(bytes.isEmpty());

    QTextDocument full;
    RtfReader::read(bytes, full);
    const QString dump = useAsTheViewDoes(full);
    EXPECT_TRUE(dump.contains(find.dumpLine)) << dump.toStdString();
    EXPECT_EQ(DocumentDump::text(full).toStdString(), find.text.toStdString());

    QTextDocument textOnly;
    RtfReadOptions options;
    options.allowObjects = false;
    RtfReader::read(bytes, textOnly, options);
    (void)useAsTheViewDoes(textOnly);
    EXPECT_EQ(DocumentDump::text(textOnly).toStdString(), find.text.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    RtfReader, FuzzerFindCase,
    ::testing::Values(
        // \u-4 spells out U+FFFC, the code only pictures may take: it took the place of a
        // picture that was not there. It reads as the replacement character.
        FuzzerFind {"SpelledOutObjectMarker", "crash-u-minus-4-object-marker.rtf",
                    QString(4, QChar(0)) + QStringLiteral("9999999999 gh") +
                        QChar(QChar::ReplacementCharacter) + QStringLiteral("9g") +
                        QString(20, QChar(0xFF)) + QStringLiteral("-5 hc999999 l\n"),
                    QStringLiteral("text \"h") + QChar(QChar::ReplacementCharacter) +
                        QStringLiteral("9g\" size=1\n")},
        // A \fname without a group of its own replaced the font table's destination and
        // outlived it.
        FuzzerFind {"AlternativeFontNameReplacesTheTable", "fname-replaces-font-table.rtf",
                    QStringLiteral("tekst\n"), QStringLiteral("text \"tekst\" size=12\n")}),
    [](const auto &param) { return std::string(param.param.name); });

} // namespace
