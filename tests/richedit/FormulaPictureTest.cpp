// Formula pictures as data: the dense picture with its fallback, the text it carries, drawing it
// at the density shown, copying it and reading it aloud.
#include "SheetGenerator.h"
#include "platform/richedit/PictureContent.h"
#include "platform/richedit/PictureProperties.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richview/RichTextView.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>

#include <cmath>
#include <gtest/gtest.h>

namespace {

const QSize FormulaPixels(60, 16);
constexpr int Seed = 7;
// "F = k·|q₁|/r²" in code page 1250 and \u, and its TeX with RTF's escapes.
const QByteArray LinearRtf = "F = k\\'b7|q\\u8321?|/r\\u178?";
const QString Linear = QStringLiteral("F = k·|q₁|/r²");
const QByteArray TexRtf = "k\\\\frac\\{|q_1|\\}\\{r^2\\}";
const QString Tex = QStringLiteral("k\\frac{|q_1|}{r^2}");

QByteArray document(const QByteArray &body)
{
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Arial CE;}}"
           "\\pard\\b\\f0\\fs16 Prawo Coulomba\\par\\b0 " +
        body + "\\par}";
}

QByteArray denseGroup()
{
    return SheetGenerator::densePictureGroup(FormulaPixels, Seed, LinearRtf, TexRtf);
}

// The dense group with its PNG's bytes spoilt after the signature and header.
QByteArray brokenDenseGroup()
{
    QByteArray group = denseGroup();
    const qsizetype data = group.indexOf("\r\n", group.indexOf("wzTeX")) + 2 + 80;
    for (qsizetype i = data; i < data + 400; ++i) {
        if (std::isxdigit(uchar(group[i])))
            group[i] = '0';
    }
    return group;
}

struct Picture
{
    int position;
    QTextCharFormat format;
};

QList<Picture> pictures(const QTextDocument &doc)
{
    QList<Picture> found;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (PictureContent::isPicture(f.charFormat())) {
                for (int i = 0; i < f.length(); ++i)
                    found.append({f.position() + i, f.charFormat()});
            }
        }
    }
    return found;
}

struct ReadCase
{
    const char *name;
    QByteArray body;
    const char *kind; // of the one picture shown
    bool placeholder;
    QString linear;
    QString tex;
};

// GoogleTest prints the case by its name, not as the bytes of the struct.
void PrintTo(const ReadCase &c, std::ostream *out)
{
    *out << c.name;
}

class DensePictureReading : public ::testing::TestWithParam<ReadCase>
{
};

// Read at once, and as the view reads (each PNG checked, decoded only when drawn): the same
// picture, the same text, the same fallback.
TEST_P(DensePictureReading, ShowsOnePictureWithItsText)
{
    const ReadCase &c = GetParam();
    for (const bool whenDrawn : {false, true}) {
        SCOPED_TRACE(whenDrawn ? "decoded when drawn" : "decoded at load");
        QTextDocument doc;
        RtfReadOptions read;
        read.decodePngWhenDrawn = whenDrawn;
        RtfReader::read(document(c.body), doc, read);
        const QList<Picture> found = pictures(doc);
        ASSERT_EQ(found.size(), 1) << "the dense picture and its fallback are one picture";
        const QTextCharFormat &format = found[0].format;
        EXPECT_EQ(format.stringProperty(PictureProperty::Kind), QString::fromLatin1(c.kind));
        EXPECT_EQ(format.isImageFormat(), !c.placeholder);
        EXPECT_EQ(PictureContent::linearText(format), c.linear);
        EXPECT_EQ(PictureContent::tex(format), c.tex);
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("Prawo Coulomba\n\uFFFC"));
    }

    // Text-only reading keeps one mark for the pair and decodes nothing.
    QTextDocument doc;
    RtfReader::read(document(c.body), doc);
    QTextDocument text;
    RtfReadOptions options;
    options.allowObjects = false;
    options.pictureMarks = true;
    RtfReader::read(document(c.body), text, options);
    EXPECT_EQ(text.toPlainText(), doc.toPlainText());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DensePictureReading,
    ::testing::Values(
        ReadCase {"DenseWithFallback", denseGroup(), "png", false, Linear, Tex},
        ReadCase {"FallbackAlone", SheetGenerator::pictureGroup(FormulaPixels, Seed), "wmf", false,
                  QString(), QString()},
        // The metafile stands in for a PNG that does not decode, and says what it would have.
        ReadCase {"BrokenDenseFallsBack", brokenDenseGroup(), "wmf", false, Linear, Tex},
        ReadCase {"BrokenDenseAloneIsAPlaceholder",
                  brokenDenseGroup().left(brokenDenseGroup().indexOf("{\\nonshppict")), "png", true,
                  Linear, Tex},
        ReadCase {"PropertiesInUnicodeOnly",
                  "{\\*\\shppict{\\pict\\pngblip\\picwgoal900\\pichgoal240{\\*\\picprop{\\sp{\\sn "
                  "wzDescription}{\\sv \\uc0\\u8730(x\\u178)}}{\\sp{\\sn other}{\\sv nie}}}" +
                      SheetGenerator::densePng(FormulaPixels, Seed).toHex() + "}}",
                  "png", false, QStringLiteral("√(x²)"), QString()}),
    [](const ::testing::TestParamInfo<ReadCase> &c) { return std::string(c.param.name); });

QImage resourceImage(const QTextDocument &doc, const QTextCharFormat &format)
{
    const QVariant v =
        doc.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
    return v.typeId() == QMetaType::QPixmap ? v.value<QPixmap>().toImage() : v.value<QImage>();
}

// Mean absolute difference of two grey pictures of one size, 0..255.
double difference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage y = b.convertToFormat(QImage::Format_Grayscale8);
    if (x.size() != y.size() || x.isNull())
        return 255;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(int(x.constScanLine(row)[col]) - int(y.constScanLine(row)[col]));
    }
    return sum / (x.width() * x.height());
}

void load(RichTextView &view, const QByteArray &bytes)
{
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    view.Lines().LoadFromStream(buffer);
}

struct ShownSheet
{
    RichTextView view;
    explicit ShownSheet(const QByteArray &body)
    {
        view.resize(284, 172);
        view.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        load(view, document(body));
    }
    Picture picture() const
    {
        const QList<Picture> found = pictures(*view.document());
        EXPECT_EQ(found.size(), 1);
        return found.value(0);
    }
    // The picture's pixels as the view paints them.
    QImage painted(QSize size)
    {
        const Picture p = picture();
        QTextCursor cursor(view.document());
        cursor.setPosition(p.position);
        const QRect caret = view.cursorRect(cursor);
        // At a device pixel ratio above 1 the grab holds that many pixels per point.
        const QImage all = view.viewport()->grab().toImage();
        const qreal dpr = all.devicePixelRatio();
        QImage best;
        double bestDifference = 256;
        // The caret's x may stand a pixel beside the picture's edge.
        const QImage expected = expectedAt(size);
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -2; dy <= 2; ++dy) {
                const QImage part = all.copy(QRect(QPoint(int(std::lround(caret.left() * dpr)) + dx,
                                                          int(std::lround(caret.top() * dpr)) + dy),
                                                   size));
                const double d = difference(part, expected);
                if (d < bestDifference) {
                    bestDifference = d;
                    best = part;
                }
            }
        }
        return best;
    }
    static QImage expectedAt(QSize size)
    {
        return QImage::fromData(SheetGenerator::densePng(FormulaPixels, Seed))
            .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
};

// The view at twice the density: the formula's pixels are the dense PNG's, brought down to
// that density, not the 96-dpi picture stretched; so too when the zoom comes after the load.
TEST(DensePictureDrawing, TwiceTheDensityIsDrawnFromTheDensePicture)
{
    for (const bool zoomBeforeLoad : {true, false}) {
        SCOPED_TRACE(zoomBeforeLoad ? "zoomed, then loaded" : "loaded, then zoomed");
        ShownSheet sheet(QByteArray {});
        if (zoomBeforeLoad)
            sheet.view.SetZoom(2);
        load(sheet.view, document(denseGroup()));
        if (!zoomBeforeLoad)
            sheet.view.SetZoom(2);
        const QTextImageFormat image = sheet.picture().format.toImageFormat();
        const qreal ratio = sheet.view.devicePixelRatioF() * 2;
        const QSize target(int(std::lround(image.width() * ratio)),
                           int(std::lround(image.height() * ratio)));
        const QImage dense = ShownSheet::expectedAt(target);
        const QImage stretched =
            QImage::fromData(SheetGenerator::densePng(FormulaPixels, Seed))
                .scaled(int(std::lround(image.width())), int(std::lround(image.height())),
                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        ASSERT_GT(difference(dense, stretched), 8) << "the fixture must tell the two apart";
        const QImage painted = sheet.painted(target);
        // Decoded when drawn, for the density drawn at.
        const QImage shown = resourceImage(*sheet.view.document(), image);
        EXPECT_EQ(shown.size(), target);
        EXPECT_LT(difference(shown, dense), 1);
        EXPECT_LT(difference(painted, dense), 3);
        EXPECT_GT(difference(painted, stretched), 6);
    }
}

// For a printer the picture is drawn from the dense bytes as far as they reach: at 600 dpi the
// PNG's own 384-dpi pixels, at 192 dpi brought down.
TEST(DensePictureDrawing, APrinterGetsTheDensePicture)
{
    QTextDocument doc;
    RtfReader::read(document(denseGroup()), doc);
    const QTextImageFormat image = pictures(doc).value(0).format.toImageFormat();
    const QImage own = QImage::fromData(SheetGenerator::densePng(FormulaPixels, Seed));
    PictureContent::drawDenseAt(doc, 600 / 96.0);
    EXPECT_EQ(resourceImage(doc, image).size(), own.size());
    EXPECT_LT(difference(resourceImage(doc, image), own), 0.01);
    PictureContent::drawDenseAt(doc, 2);
    EXPECT_EQ(resourceImage(doc, image).size(), own.size() / 2);
}

void clickPicture(ShownSheet &sheet)
{
    const Picture p = sheet.picture();
    QTextCursor cursor(sheet.view.document());
    cursor.setPosition(p.position);
    const QRect caret = sheet.view.cursorRect(cursor);
    const QTextImageFormat image = p.format.toImageFormat();
    const QPoint middle(caret.left() + int(image.width() / 2), caret.center().y());
    QTest::mouseClick(sheet.view.viewport(), Qt::LeftButton, {}, middle);
}

QStringList actionTexts(const QList<QAction *> &actions)
{
    QStringList texts;
    for (QAction *a : actions)
        texts << a->text();
    return texts;
}

TEST(FormulaCopy, AClickedFormulaCopiesAsTextPngAndHtmlAndAsLatex)
{
    ShownSheet sheet(denseGroup());
    EXPECT_EQ(actionTexts(sheet.view.EditActions()),
              QStringList({QStringLiteral("Kopiuj"), QStringLiteral("Zaznacz wszystko")}));
    clickPicture(sheet);
    const int position = sheet.picture().position;
    ASSERT_EQ(sheet.view.SelectedPicture(), position);
    EXPECT_EQ(sheet.view.SelStart(), position);
    EXPECT_EQ(sheet.view.SelLength(), 1);
    EXPECT_EQ(actionTexts(sheet.view.EditActions()),
              QStringList({QStringLiteral("Kopiuj"), QStringLiteral("Zaznacz wszystko"),
                           QStringLiteral("Kopiuj jako LaTeX")}));

    QApplication::clipboard()->clear();
    sheet.view.setFocus();
    QTest::keyClick(&sheet.view, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), Linear);
    const QByteArray png = SheetGenerator::densePng(FormulaPixels, Seed);
    EXPECT_EQ(data->data(QStringLiteral("image/png")), png);
    const QString html = data->html();
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"data:image/png;base64,") +
                              QString::fromLatin1(png.toBase64()) + QLatin1Char('"')));
    EXPECT_TRUE(html.contains(QStringLiteral("alt=\"") + Linear.toHtmlEscaped() + QLatin1Char('"')))
        << html.toStdString();

    for (QAction *action : sheet.view.EditActions()) {
        if (action->text() == QStringLiteral("Kopiuj jako LaTeX"))
            action->trigger();
    }
    EXPECT_EQ(QApplication::clipboard()->text(), Tex);
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasImage());
}

TEST(FormulaCopy, ARangeCopiesHeadingsWithTheLinearTextAndHtmlWithThePictures)
{
    ShownSheet sheet(denseGroup() + "\\par\\b Nat\\'ea\\'bfenie\\b0\\par " +
                     SheetGenerator::pictureGroup(FormulaPixels, Seed + 1));
    QApplication::clipboard()->clear();
    sheet.view.setFocus();
    QTest::keyClick(&sheet.view, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&sheet.view, Qt::Key_C, Qt::ControlModifier);
    const QMimeData *data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // A picture without a text of its own leaves nothing behind, never U+FFFC.
    EXPECT_EQ(data->text().toStdString(),
              (QStringLiteral("Prawo Coulomba\n") + Linear + QStringLiteral("\nNatężenie\n"))
                  .toStdString());
    const QString html = data->html();
    EXPECT_EQ(html.count(QStringLiteral("<img src=\"data:image/png;base64,")), 2);
    EXPECT_FALSE(html.contains(QStringLiteral("rtf-picture:")));
    EXPECT_TRUE(html.contains(QStringLiteral("Prawo Coulomba")));
}

// A screen reader hears each formula's linear text where the document holds U+FFFC, and its
// offsets stay in that text when the view's selection is asked for or set.
TEST(FormulaReadAloud, TheAccessibleTextCarriesTheLinearText)
{
    ShownSheet sheet(denseGroup() + "\\par dalej");
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&sheet.view);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().readOnly);
    QAccessibleTextInterface *text = accessible->textInterface();
    ASSERT_NE(text, nullptr);
    const QString expected =
        QStringLiteral("Prawo Coulomba\n") + Linear + QStringLiteral("\ndalej");
    EXPECT_EQ(text->characterCount(), expected.size());
    EXPECT_EQ(text->text(0, text->characterCount()), expected);

    const int after = int(QStringLiteral("Prawo Coulomba\n").size() + Linear.size());
    text->setSelection(0, after + 1, after + 6);
    EXPECT_EQ(sheet.view.textCursor().selectedText(), QStringLiteral("dalej"));
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, after + 1);
    EXPECT_EQ(end, after + 6);
    clickPicture(sheet);
    text->selection(0, &start, &end);
    EXPECT_EQ(text->text(start, end), Linear);
}

} // namespace

namespace {

// A fuzzer's find: \sp, \sn and \picprop without groups of their own replaced the destination
// they stood in while a part of it still wrote into it. What has a group is kept, the rest is
// dropped, and nothing is read after it is gone (the sanitizer builds check that).
TEST(DensePictureReading, PropertyWordsWithoutGroupsOfTheirOwn)
{
    QFile file(
        QStringLiteral(WZORNIK_SOURCE_DIR
                       "/fuzz/richedit/corpus/rtf_reader/crash-shape-property-without-group.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    for (const bool whenDrawn : {false, true}) {
        QTextDocument doc;
        RtfReadOptions options;
        options.decodePngWhenDrawn = whenDrawn;
        RtfReader::read(file.readAll(), doc, options);
        file.seek(0);
        const QList<Picture> found = pictures(doc);
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(PictureContent::tex(found[0].format), QStringLiteral("y"));
        EXPECT_EQ(PictureContent::linearText(found[0].format), QString());
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("\uFFFCtekst\nkoniec"));
    }
}

} // namespace
