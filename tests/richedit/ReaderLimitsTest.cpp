// The reader's limits are options: each one, lowered through the public entry points, takes
// effect where the reader meets it, and a document within every limit reads as before.
#include "platform/richedit/ReaderLimits.h"

#include "SheetGenerator.h"
#include "platform/richedit/DocumentDump.h"
#include "platform/richedit/MetafileDecoder.h"
#include "platform/richedit/PictureDecoder.h"
#include "platform/richedit/PictureError.h"
#include "platform/richedit/RtfReader.h"

#include <QTextDocument>
#include <QtEndian>

#include <functional>
#include <gtest/gtest.h>

namespace {

// A bottom-up 24-bit DIB of `width` x 1 grey pixels, as \dibitmap hex.
QByteArray dibHex(int width)
{
    QByteArray dib(40, '\0');
    qToLittleEndian<quint32>(40, dib.data());
    qToLittleEndian<qint32>(width, dib.data() + 4);
    qToLittleEndian<qint32>(1, dib.data() + 8);
    qToLittleEndian<quint16>(1, dib.data() + 12);
    qToLittleEndian<quint16>(24, dib.data() + 14);
    dib += QByteArray((width * 3 + 3) / 4 * 4, '\x80');
    return dib.toHex();
}

QByteArray picture(int width, int goalTwips)
{
    return "{\\pict\\dibitmap0\\picwgoal" + QByteArray::number(goalTwips) + "\\pichgoal" +
        QByteArray::number(goalTwips) + " " + dibHex(width) + "}";
}

struct LimitCase
{
    const char *name;
    std::function<void(ReaderLimits &)> lower;
    QByteArray document;
    QString withDefaults; // a line of the dump with today's limits
    QString withLowered; // the same place with the limit lowered
};

// GoogleTest prints the case by its name, not as the bytes of the struct.
void PrintTo(const LimitCase &c, std::ostream *out)
{
    *out << c.name;
}

class LoweredLimit : public ::testing::TestWithParam<LimitCase>
{
};

QString dumpOf(const QByteArray &rtf, const ReaderLimits &limits)
{
    QTextDocument document;
    RtfReadOptions options;
    options.limits = limits;
    RtfReader::read(rtf, document, options);
    return DocumentDump::dump(document);
}

TEST_P(LoweredLimit, TakesEffectThroughTheReadersOptions)
{
    const LimitCase &c = GetParam();
    const QString byDefault = dumpOf(c.document, ReaderLimits {});
    EXPECT_TRUE(byDefault.contains(c.withDefaults)) << byDefault.toStdString();
    EXPECT_FALSE(byDefault.contains(c.withLowered)) << byDefault.toStdString();
    ReaderLimits lowered;
    c.lower(lowered);
    const QString limited = dumpOf(c.document, lowered);
    EXPECT_TRUE(limited.contains(c.withLowered)) << limited.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    ReaderLimits, LoweredLimit,
    ::testing::Values(
        // Beyond the depth, groups share the deepest state: the bold of the inner group
        // outlives it.
        LimitCase {"GroupDepth", [](ReaderLimits &l) { l.maxGroupDepth = 3; },
                   "{\\rtf1 {{{\\b gruby}} zwykly}}", QStringLiteral("text \" zwykly\" size=12\n"),
                   QStringLiteral("text \"gruby zwykly\" size=12 bold")},
        // A cut word is no keyword: \par no longer ends the paragraph.
        LimitCase {"WordLength", [](ReaderLimits &l) { l.maxWordLength = 2; },
                   "{\\rtf1 jeden\\par dwa}", QStringLiteral("text \"jeden\""),
                   QStringLiteral("text \"jedendwa\"")},
        LimitCase {"PictureSide", [](ReaderLimits &l) { l.maxPictureSide = 3; },
                   "{\\rtf1 " + picture(4, 150) + "}", QStringLiteral("picture dib source=4x1"),
                   QStringLiteral("error=\"bitmap size 4 x 1 out of range\"")},
        LimitCase {"PicturePixels", [](ReaderLimits &l) { l.maxPicturePixels = 3; },
                   "{\\rtf1 " + picture(4, 150) + "}", QStringLiteral("picture dib source=4x1"),
                   QStringLiteral("error=\"bitmap size 4 x 1 out of range\"")},
        // The second picture no longer fits the document's budget.
        LimitCase {"DocumentPixels", [](ReaderLimits &l) { l.maxDocumentPixels = 150; },
                   "{\\rtf1 " + picture(1, 150) + picture(1, 150) + "}",
                   QStringLiteral("picture dib source=1x1 goal=10x10"),
                   QStringLiteral("error=\"the document's pictures are too large\"")},
        LimitCase {"GoalSide", [](ReaderLimits &l) { l.maxGoalSide = 9; },
                   "{\\rtf1 " + picture(1, 150) + "}", QStringLiteral("picture dib source=1x1"),
                   QStringLiteral("error=\"goal size 10 x 10 out of range\"")}),
    [](const auto &param) { return std::string(param.param.name); });

TEST(ReaderLimits, BoundTheDecodersCalledOnTheirOwn)
{
    ReaderLimits oneBitmap;
    oneBitmap.maxMetafileBitmaps = 1;
    const QByteArray wmf = SheetGenerator::metafile(QSize(4, 2), 1);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t *>(wmf.constData()),
                                         size_t(wmf.size()));
    EXPECT_EQ(MetafileDecoder(bytes, oneBitmap).bitmaps().size(), 1);
    oneBitmap.maxMetafileBitmaps = 0;
    EXPECT_TRUE(MetafileDecoder(bytes, oneBitmap).bitmaps().isEmpty());

    ReaderLimits narrow;
    narrow.maxPictureSide = 3;
    EXPECT_NO_THROW(PictureDecoder::decode(PictureKind::WindowsMetafile, bytes, QSize()));
    EXPECT_THROW(PictureDecoder::decode(PictureKind::WindowsMetafile, bytes, QSize(), narrow),
                 PictureError);
}

} // namespace
