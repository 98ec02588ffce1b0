// The text sink against the document it stands in for: for each small document, read
// text-only into a QTextDocument and into the sink, the same characters at the same
// positions, the same paragraphs, the same bold paragraphs and raised characters.

#include "platform/richedit/TextSink.h"

#include "platform/richedit/RtfError.h"
#include "platform/richedit/RtfReader.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

namespace {

// What a reader of the text sees of a reading: the paragraphs as "position+length" with a
// "b" when all their text is bold, and each character's look: '^' raised, '.' not, ' ' white
// space (whose look nobody sees).
struct Reading
{
    QString text;
    QStringList paragraphs;
    QString looks;
};

QString paragraph(int position, int length, bool allBold)
{
    return QStringLiteral("%1+%2%3").arg(position).arg(length).arg(allBold ? "b" : "");
}

QChar look(QChar c, bool raised)
{
    return c.isSpace() ? QLatin1Char(' ') : raised ? QLatin1Char('^') : QLatin1Char('.');
}

Reading fromDocument(const QTextDocument &document)
{
    Reading reading {document.toRawText(), {}, {}};
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        bool any = false, allBold = true;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment part = it.fragment();
            const bool bold = part.charFormat().fontWeight() >= QFont::Bold;
            const bool raised =
                part.charFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript;
            for (const QChar c : part.text()) {
                reading.looks += look(c, raised);
                if (c.isSpace() || c == QChar::ObjectReplacementCharacter)
                    continue;
                any = true;
                allBold = allBold && bold;
            }
        }
        if (block.next().isValid())
            reading.looks += QLatin1Char(' ');
        reading.paragraphs += paragraph(block.position(), block.length() - 1, any && allBold);
    }
    return reading;
}

Reading fromSink(const TextSink &sink)
{
    Reading reading {sink.text(), {}, {}};
    for (const TextParagraph &p : sink.paragraphs())
        reading.paragraphs += paragraph(p.position, p.length, p.allBold);
    for (qsizetype i = 0; i < sink.text().size(); ++i) {
        bool raised = false;
        for (const auto &[start, end] : sink.raised())
            raised = raised || (i >= start && i < end);
        reading.looks += look(sink.text().at(i), raised);
    }
    return reading;
}

TEST(TextSink, ReadsWhatTheDocumentReadTextOnlyHoldsAtTheSamePositions)
{
    const struct
    {
        const char *name;
        const char *rtf;
    } cases[] = {
        {"paragraphs, an empty one among them", R"({\rtf1 one\par two\par\par three})"},
        {"a heading over its formula",
         R"({\rtf1 {\b Prawo Coulomba}\par{\pict\pngblip 89504e47}\par F = k q\par})"},
        {"a bold heading with a picture beside it",
         R"({\rtf1 {\b Title} {\pict\wmetafile8 0102}\par})"},
        {"a heading partly bold", R"({\rtf1 {\b Energia} kinetyczna\par})"},
        {"line breaks", R"({\rtf1 a\line b\line\par})"},
        {"table rows with empty cells",
         R"({\rtf1\trowd a\cell\cell b\cell\row\trowd\cell\cell{\super 2}\cell\cell\row})"},
        {"paragraph ends spelled out in the text",
         R"({\rtf1 a\'0db\'0d\'0ac\'0ad\u8233 e\u-560 f\u-559 g\par})"},
        {"the object mark spelled out", R"({\rtf1 x\u-4 y\par})"},
        {"hidden text", R"({\rtf1 a{\v hidden\par}b\par})"},
        {"raised runs side by side",
         R"({\rtf1{\fonttbl{\f0 Arial;}{\f1 Symbol;}} 10{\super -6} m{\super 2}{\f1\super 3}\nosupersub x{\sub 0}\par})"},
        {"a raised picture", R"({\rtf1 a{\super{\pict\pngblip 00}}\par})"},
        {"a dense picture with its fallback",
         R"({\rtf1 {\b H}\par{\*\shppict{\pict\pngblip 00}}{\nonshppict{\pict\wmetafile8 00}}\par})"},
        {"a link's field",
         R"({\rtf1 {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt {\b link}}}\par})"},
        {"Polish letters in the code page",
         R"({\rtf1\ansi\ansicpg1250 {\b Si\'b3a ci\'ea\'bfko\'9cci\emdash}\par})"},
        {"unclosed groups", R"({\rtf1 {\b open group\par more)"},
        {"paragraph marks only", R"({\rtf1\par\par})"},
        {"nothing", R"({\rtf1})"},
    };
    for (const auto &c : cases) {
        for (const bool marks : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (marks ? ", pictures marked" : ""));
            RtfReadOptions options;
            options.allowObjects = false;
            options.pictureMarks = marks;
            QTextDocument document;
            RtfReader::read(c.rtf, document, options);
            TextSink sink;
            RtfReader::read(c.rtf, sink, options);
            const Reading expected = fromDocument(document);
            const Reading got = fromSink(sink);
            EXPECT_EQ(got.text.toStdU16String(), expected.text.toStdU16String());
            EXPECT_EQ(got.paragraphs.join(' ').toStdString(),
                      expected.paragraphs.join(' ').toStdString());
            EXPECT_EQ(got.looks.toStdString(), expected.looks.toStdString());
        }
    }
}

TEST(TextSink, AlwaysReadsTextOnlyAndRefusesWhatIsNotRtf)
{
    // Asked for the pictures, the sink still takes none: each leaves only its mark.
    RtfReadOptions options;
    options.pictureMarks = true;
    TextSink sink;
    RtfReader::read(R"({\rtf1 a{\pict\pngblip 89504e470d0a1a0a}b})", sink, options);
    EXPECT_EQ(sink.text(), QStringLiteral("a\uFFFCb"));
    TextSink other;
    EXPECT_THROW(RtfReader::read("plain text", other), RtfError);
}

} // namespace
