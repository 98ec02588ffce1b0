// wzornik-artwork CONTENT_DIR
//
// Draws the window's pictures and the program's icons and writes them into CONTENT_DIR
// (pictures/, icons/ and pictures/renderings/). The same program always writes the same
// bytes. It prints what the background's outline measures.

#include "BmpWriter.h"
#include "CoverageCut.h"
#include "IcoWriter.h"
#include "IconSet.h"
#include "IndexedBackground.h"
#include "Renderings.h"
#include "ShapeSurvey.h"
#include "art/BackgroundPainter.h"
#include "art/ButtonStripPainter.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <stdexcept>

namespace {

// Creates the folder first, because opening a file does not create the folders above it. An
// existing file is overwritten, and a failure is thrown for main() to report.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // A write that fails or stores fewer bytes than given counts as an error too.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Works like writeFile(), but lets QImage encode the picture; save() reports failure by returning
// false.
void writePng(const QString &path, const QImage &image)
{
    QDir().mkpath(QFileInfo(path).path());
    if (!image.save(path, "PNG"))
        throw std::runtime_error("cannot write " + path.toStdString());
}

// Returns the colour strip and hands back the matching mask through the second parameter, so both
// are built from the same icon.
QImage topicIconStrip(const IconSet::Hard &icon, QByteArray &mask)
{
    // Room for four images; only the first is used. The empty cells are transparent.
    QImage strip(128, 32, QImage::Format_ARGB32);
    // This is opaque black, as qRgb() sets full alpha. What is transparent is told by the mask
    // alone.
    strip.fill(qRgb(0, 0, 0));
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            strip.setPixel(x, y, icon.colour.pixel(x, y) | 0xff000000);
    }
    // The test for x comes first, so the icon's mask is not read beyond its 32 columns.
    mask = BmpWriter::mask(
        128, 32, [&icon](int x, int y) { return x >= 32 || icon.mask.pixelIndex(x, y) != 0; });
    return strip;
}

} // namespace

// Returns 2 for wrong arguments, 1 when drawing or writing fails, and 0 on success.
int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CONTENT_DIR\n", argv[0]);
        return 2;
    }
    const QString content = QString::fromLocal8Bit(argv[1]);
    if (!QFileInfo(content).isDir()) {
        std::fprintf(stderr, "%s: not a folder: %s\n", argv[0], argv[1]);
        return 2;
    }
    const QString pictures = content + "/pictures/";
    const QString icons = content + "/icons/";
    const QString renderings = pictures + "renderings/";
    QTextStream out(stdout);
    try {
        // The background.
        const QImage drawing = BackgroundPainter().paint();
        // The drawing is solidified before it is turned into palette indices. The indexed result
        // then feeds the bitmap, the survey and the renderings, so they all show the same outline.
        const QImage background = IndexedBackground::make(
            CoverageCut::solidify(drawing),
            {BackgroundPainter::sheetInterior(), BackgroundPainter::listInterior()});
        writeFile(pictures + "Tlo.bmp", BmpWriter::indexed8(background));
        // The survey refers to the background without copying it, which works here because both
        // live until the end of the try block.
        const ShapeSurvey survey(background, IndexedBackground::KeyIndex);
        out << "Tlo.bmp\n" << survey.report();

        // The topic icon and the application icon.
        const IconSet::Hard icon32 = IconSet::hard(32);
        const IconSet::Hard icon48 = IconSet::hard(48);
        QByteArray topicMask;
        // This call fills topicMask, so it must come before the mask is written.
        writeFile(pictures + "Ikony.bmp", BmpWriter::rgb32(topicIconStrip(icon32, topicMask)));
        writeFile(pictures + "Ikony-mask.bmp", topicMask);
        writeFile(icons + "wzornik.ico",
                  IcoWriter::write({{icon32.indexed, icon32.mask}, {icon48.indexed, icon48.mask}}));
        // The totals are the pixel counts of the two sizes: 32 × 32 = 1024 and 48 × 48 = 2304.
        out << "icon: " << icon32.transparent << " of 1024 and " << icon48.transparent
            << " of 2304 pixels transparent\n";
        QList<QImage> themeIcons;
        for (int size : {16, 24, 32, 48, 64, 128, 256}) {
            // Size 32 reuses the hard icon's colours from above; the other sizes are drawn soft.
            const QImage image = size == 32 ? icon32.colour : IconSet::soft(size);
            writePng(icons + QString("hicolor/%1x%1/apps/wzornik.png").arg(size), image);
            themeIcons.append(image);
        }

        // The button strip with its mask.
        const ButtonStripPainter buttons;
        const QImage strip = buttons.paint();
        writeFile(pictures + "Przyciski.bmp", BmpWriter::rgb32(strip));
        // The strip is a grid of 22-pixel cells, four across and four down. The remainder gives
        // the place inside a cell: x = 50 is column 6 of the third cell. Rows from 66 on, the
        // fourth line of cells, are masked out whole.
        writeFile(pictures + "Przyciski-mask.bmp", BmpWriter::mask(88, 88, [](int x, int y) {
                      return y >= 66 || !ButtonStripPainter::inDisc(x % 22, y % 22);
                  }));
        for (int b = 0; b < 4; ++b)
            out << "button " << b << ": " << buttons.solidGlyphPixels(b)
                << " glyph pixels the hover image keeps\n";

        // For people.
        writePng(
            renderings + "background-4x.png",
            Renderings::enlarge(Renderings::onDesktop(background, IndexedBackground::KeyIndex), 4));
        writePng(renderings + "background.png",
                 Renderings::onDesktop(background, IndexedBackground::KeyIndex));
        writePng(renderings + "buttons-4x.png", Renderings::enlarge(strip, 4));
        writePng(
            renderings + "buttons-in-sockets-4x.png",
            Renderings::enlarge(
                Renderings::buttonsInSockets(background, IndexedBackground::KeyIndex, strip), 4));
        writePng(renderings + "icons.png", Renderings::iconSheet(themeIcons));
        QList<QImage> enlarged;
        for (const QImage &i : {icon32.colour, icon48.colour})
            enlarged.append(Renderings::enlarge(i, 4));
        writePng(renderings + "icons-4x.png", Renderings::iconSheet(enlarged));
    } catch (const std::exception &e) {
        // Files written before the failure stay on disk, so the folder may then hold a mix of new
        // and old pictures.
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
