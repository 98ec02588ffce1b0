/*
 * Holds one RTF document against a fixed layout and collects the differences as fault texts. run()
 * tests the raw bytes, has RtfOutline read them, and then checks the tables, the body and the two
 * picture objects against that outline. A syntax error ends the run, since the later steps need
 * the outline; other faults are noted and checking goes on as far as the data allows. The tables
 * come before the body, because the number of the Hyperlink style is found there and used for the
 * field.
 */
#include "AboutChecker.h"

#include "CheckBytes.h"
#include "DibImage.h"
#include "OutlineTokenizer.h"
#include "RtfOutline.h"
#include "WmfFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>

namespace ContentCheck {

namespace {

// Compared byte for byte at the start of the document, so the order of these control words counts
// as well.
const QByteArray Header = "{\\rtf1\\ansi\\ansicpg1250\\uc1\\deff0";
// Compared with the last paragraph's text and with the field's instruction and result, so one
// constant keeps the three in step.
const QString Home = QStringLiteral("http://www.example.org/wzornik/");

// Serves one document: the outline, the report and the style number gather in the members during a
// single run().
class Checker
{
public:
    explicit Checker(const QByteArray &document)
        : m_data(document)
    {
    }

    AboutReport run()
    {
        // Stops at the first byte with the high bit set, so a document in a wrong encoding gives
        // one fault and not thousands.
        for (qsizetype i = 0; i < m_data.size(); ++i) {
            if (uchar(m_data[i]) >= 0x80) {
                fault(QStringLiteral("byte %1 is not 7-bit").arg(i));
                break;
            }
        }
        if (!m_data.startsWith(Header))
            fault(QStringLiteral("does not begin with %1").arg(QString::fromLatin1(Header)));
        if (!m_data.endsWith("\\par }}"))
            fault(QStringLiteral("does not end with \\par }}"));
        try {
            m_outline = RtfOutline::read(m_data);
        } catch (const RtfSyntaxError &e) {
            // Without an outline there is nothing more to check. The report goes back with this
            // fault and its counts still at zero.
            fault(QStringLiteral("not readable as RTF: %1").arg(e.message()));
            return m_report;
        }
        // The reader notes lesser problems in the outline without throwing; they are taken over
        // here.
        for (const QString &f : m_outline.faults)
            fault(f);
        // The outline's end is where the reader stopped, so a difference means data after the
        // outermost group.
        if (m_outline.end != m_data.size())
            fault(QStringLiteral("bytes follow the closing brace"));
        // Must run before checkBody(), which needs the style number this sets.
        checkTables();
        checkBody();
        m_report.paragraphs = int(m_outline.paragraphs.size());
        m_report.objects = int(m_outline.objects.size());
        for (const OutlineParagraph &p : m_outline.paragraphs)
            m_report.text += int(p.text.size());
        return m_report;
    }

private:
    void fault(const QString &text) { m_report.faults.append(text); }

    // Returns the first colour table index with this colour, or -1 if there is none. Entries
    // without a value, such as the automatic colour, are passed over.
    int colourIndex(const QColor &colour) const
    {
        for (int i = 0; i < m_outline.colours.size(); ++i) {
            if (m_outline.colours[i] && *m_outline.colours[i] == colour)
                return i;
        }
        return -1;
    }

    // Checks what stands ahead of the text: language, fonts, colours, the required groups, the
    // page setup, the list table and the Hyperlink style. The faults are independent, so one
    // missing table does not hide another.
    void checkTables()
    {
        if (!m_outline.words.contains("deflang") || m_outline.words.contains("u"))
            fault(QStringLiteral("no \\deflang, or \\u escapes where cp1250 escapes belong"));
        const QStringList families = {QStringLiteral("Times New Roman"), QStringLiteral("Arial"),
                                      QStringLiteral("MS Sans Serif")};
        for (const QString &family : families) {
            bool found = false;
            for (const OutlineFont &f : m_outline.fonts)
                found = found || f.name == family;
            if (!found)
                fault(QStringLiteral("the font table lacks %1").arg(family));
        }
        // Each variant must carry both the character set and the matching name: 238 goes with
        // "Arial CE", and the same name under another character set does not count.
        const std::pair<int, const char *> variants[] = {
            {238, " CE"}, {204, " Cyr"}, {161, " Greek"}, {162, " Tur"}, {186, " Baltic"}};
        for (const auto &[charset, suffix] : variants) {
            bool found = false;
            for (const OutlineFont &f : m_outline.fonts)
                found = found ||
                    (f.charset == charset &&
                     f.name == QLatin1String("Arial") + QLatin1String(suffix));
            if (!found)
                fault(QStringLiteral("the font table lacks \"Arial%1\" of character set %2")
                          .arg(QLatin1String(suffix))
                          .arg(charset));
        }
        // The size is tested first, so entry 0 is read only when the table has its 17 entries.
        // Entry 0 must have no value, which marks the automatic colour.
        if (m_outline.colours.size() != 17 || m_outline.colours[0].has_value())
            fault(QStringLiteral("the colour table is not the automatic colour and 16 colours"));
        for (const char *group :
             {"stylesheet", "info", "rsidtbl", "listtable", "listoverridetable"}) {
            if (!m_outline.destinations.contains(group))
                fault(QStringLiteral("lacks the \\%1 group").arg(QLatin1String(group)));
        }
        for (const char *word : {"paperw", "paperh", "margl", "margr"}) {
            if (!m_outline.words.contains(word))
                fault(QStringLiteral("lacks the page setting \\%1").arg(QLatin1String(word)));
        }
        // Counted in the raw bytes. The backslash after \list keeps longer words such as
        // \listtable from being counted as a list.
        if (m_data.count("\\listlevel") != 9 || m_data.count("{\\list\\") != 1)
            fault(QStringLiteral("the list table is not one list of nine levels"));
        // Captures the style number after \cs and the colour index after \cf. The classes that
        // shut out braces keep the match inside one style's group, so the number cannot come from
        // a neighbouring style.
        static const QRegularExpression hyperlink(
            QStringLiteral("\\{\\\\\\*\\\\cs(\\d+) [^{}]*\\\\ul\\\\cf(\\d+) [^{}]*Hyperlink;\\}"));
        const QRegularExpressionMatch m = hyperlink.match(QString::fromLatin1(m_data));
        if (!m.hasMatch()) {
            fault(QStringLiteral(
                "the style sheet lacks the character style Hyperlink, underlined and coloured"));
        } else {
            m_hyperlinkStyle = m.captured(1).toInt();
            // The style holds an index, not a colour, so it is compared with the place of blue in
            // the table. If blue is missing, colourIndex() gives -1, which the captured digits
            // cannot equal.
            if (m.captured(2).toInt() != colourIndex(QColor(0, 0, 255)))
                fault(QStringLiteral("the Hyperlink style is not blue"));
        }
    }

    // Checks one paragraph, given by its index from 0, while messages count from 1. A null text
    // leaves the wording open and an invalid colour leaves the colour open. The size is in
    // half-points, so 24 means 12 points. Bold and italic are tested only when asked for: a
    // paragraph that is bold without need raises no fault.
    void checkText(int index, const QString &text, bool centred, bool bold, bool italic, int size,
                   const QColor &colour)
    {
        const OutlineParagraph &p = m_outline.paragraphs[index];
        const QString where = QStringLiteral("paragraph %1").arg(index + 1);
        if (!text.isNull() && p.text != text)
            fault(QStringLiteral("%1 reads \"%2\", not \"%3\"").arg(where, p.text, text));
        if (p.centred != centred)
            fault(QStringLiteral("%1 is %2")
                      .arg(where,
                           centred ? QStringLiteral("not centred") : QStringLiteral("centred")));
        // An empty paragraph has no characters whose format could be tested. checkBody() reports
        // emptiness itself where it matters.
        if (p.text.isEmpty())
            return;
        // The set must hold this size and nothing else, so a paragraph that mixes 24 and 16
        // half-points is a fault.
        if ((bold && !p.allBold) || (italic && !p.allItalic) || p.sizes != QSet<int> {size})
            fault(QStringLiteral("%1 is not %2%3%4 points")
                      .arg(where, bold ? QStringLiteral("bold ") : QString(),
                           italic ? QStringLiteral("italic ") : QString())
                      .arg(size / 2));
        if (colour.isValid() && p.colours != QSet<int> {colourIndex(colour)})
            fault(QStringLiteral("%1 is not in RGB(%2, %3, %4)")
                      .arg(where)
                      .arg(colour.red())
                      .arg(colour.green())
                      .arg(colour.blue()));
        // Looks at each font used in the paragraph; a number absent from the font table is a fault
        // as well. The name must be plain Arial, not one of its character set variants.
        for (int font : p.fonts) {
            const OutlineFont *f = m_outline.font(font);
            if (!f || f->name != QLatin1String("Arial"))
                fault(QStringLiteral("%1 is not in Arial").arg(where));
        }
    }

    // Checks the paragraphs by fixed position, then the field, then the picture objects.
    void checkBody()
    {
        const QList<OutlineParagraph> &ps = m_outline.paragraphs;
        // The checks below index paragraphs 0 to 11 directly, so another count ends the body check
        // here.
        if (ps.size() != 12) {
            fault(QStringLiteral("%1 paragraphs, not 12").arg(ps.size()));
            return;
        }
        const QColor none;
        // The letters W and f are absent from the expected text because the two picture objects
        // stand in their places.
        checkText(0, QStringLiteral("zornik izyczny"), true, true, false, 24, QColor(128, 0, 0));
        checkText(1, QStringLiteral("wersja " WZORNIK_SHORT_VERSION), true, true, true, 16,
                  QColor(255, 0, 0));
        if (!ps[2].text.startsWith(QLatin1String("Licencja: MIT")))
            fault(QStringLiteral("paragraph 3 is not the licence line \"Licencja: MIT\""));
        // These are the spacer paragraphs 4, 7 and 10. A picture or an object would leave the text
        // empty, so both are tested too.
        for (int empty : {3, 6, 9}) {
            if (!ps[empty].text.isEmpty() || ps[empty].pictures || ps[empty].objects)
                fault(QStringLiteral("paragraph %1 is not empty").arg(empty + 1));
        }
        checkText(4, QString(), false, true, true, 16, none);
        checkText(5, QString(), false, true, false, 16, QColor(0, 0, 255));
        checkText(7, QString(), false, true, true, 16, none);
        checkText(8, QString(), false, true, true, 16, QColor(0, 0, 255));
        checkText(10, QString(), false, true, true, 16, none);
        checkText(11, Home, false, false, false, 16, none);
        // These were passed to checkText() with a null text, which accepts an empty paragraph, so
        // emptiness is caught here.
        for (int label : {4, 5, 7, 10}) {
            if (ps[label].text.isEmpty())
                fault(QStringLiteral("paragraph %1 is empty").arg(label + 1));
        }
        static const QRegularExpression mail(QStringLiteral("^[a-z0-9._-]+@example\\.org$"));
        // The address may use lower-case letters, digits, dots, underscores and hyphens, and it
        // must not sit in a field.
        if (!mail.match(ps[8].text).hasMatch() || ps[8].fields)
            fault(QStringLiteral(
                "paragraph 9 is not an e-mail address under example.org as plain text"));

        // The count is tested first, so the first field is read only when it exists. Index 11 is
        // the twelfth paragraph.
        if (m_outline.fields.size() != 1 || m_outline.fields[0].paragraph != 11) {
            fault(QStringLiteral("the home page is not the one field, in paragraph 12"));
        } else {
            const OutlineField &field = m_outline.fields[0];
            if (field.instruction.trimmed() != QStringLiteral("HYPERLINK \"%1\"").arg(Home) ||
                field.result != Home)
                fault(QStringLiteral("the field is not HYPERLINK \"%1\" shown as the same address")
                          .arg(Home));
            // The words must be present in the result, and the raw bytes must show the result
            // opening with the very style number found in the style sheet. With no such style the
            // number is still -1.
            if (!field.resultWords.contains("cs") || !field.resultWords.contains("ul") ||
                !m_data.contains("{\\fldrslt{\\cs" + QByteArray::number(m_hyperlinkStyle)))
                fault(QStringLiteral("the field's result is not in the Hyperlink style"));
        }

        // Both objects must belong to the title. checkObject() indexes the outline's objects
        // directly, so it runs only when there are exactly two.
        if (m_outline.objects.size() != 2 || ps[0].objects != 2) {
            fault(QStringLiteral("the title does not hold the two picture objects"));
            return;
        }
        for (int i = 0; i < 2; ++i)
            checkObject(i);
    }

    // Decodes the bitmap inside the embedded object first and then uses it as the yardstick for
    // the two pictures in the object's result: the PNG must equal it, and the metafile's 8-bit
    // copy must come close.
    void checkObject(int index)
    {
        const OutlineObject &object = m_outline.objects[index];
        const QString where = QStringLiteral("object %1").arg(index + 1);
        auto objectFault = [&](const QString &what) {
            fault(where + QStringLiteral(": ") + what);
        };
        // Looks for a control word of the object; a negative value accepts the word with whatever
        // number it carries.
        auto hasWord = [&](const QByteArray &w, int value) {
            for (const auto &[word, v] : object.words) {
                if (word == w && (value < 0 || v == value))
                    return true;
            }
            return false;
        };
        if (!hasWord("objemb", -1) || !hasWord("objw", 719) || !hasWord("objh", 330))
            objectFault(QStringLiteral("not \\objemb\\objw719\\objh330"));
        if (object.className != QLatin1String("PBrush"))
            objectFault(QStringLiteral("class \"%1\", not PBrush").arg(object.className));

        // The OLE 1 embedded object and its Paintbrush bitmap.
        QImage native;
        // Characters that are not hex digits, such as line breaks in the data, are skipped by
        // fromHex().
        const QByteArray data = QByteArray::fromHex(object.dataHex);
        try {
            // The fields must be read in this order, as each read moves the reader on. If the data
            // ends too soon, BinaryFormatError leaves the block with the bitmap still null, and
            // the comparisons below then fail as well.
            CheckBytes in(data);
            const char *const header = "object header";
            const quint32 version = in.u32(header), format = in.u32(header);
            const quint32 classLength = in.u32(header);
            const QByteArray className = in.bytes(classLength, "class name").toByteArray();
            const quint32 topic = in.u32(header), item = in.u32(header);
            // The class name's length includes its closing zero byte, hence 7 for the six letters
            // of PBrush. Topic and item are lengths: with both at zero no text follows them, and
            // the size of the native data comes next.
            if (version != 0x0501 || format != 2 || className != QByteArray("PBrush", 7) || topic ||
                item)
                objectFault(QStringLiteral("not an OLE 1 embedded object (0501h, format 2) of "
                                           "class PBrush with empty topic and item"));
            const QByteArray bmp =
                in.bytes(in.u32("native data size"), "native data").toByteArray();
            QString error;
            const DibImage dib = DibImage::readFile(bmp, &error);
            if (!error.isEmpty() || dib.bitCount != 24 || dib.width != 48 || dib.height != 22)
                objectFault(QStringLiteral("the native data is not a 48 × 22, 24-bit BMP file %1")
                                .arg(error));
            native = dib.image;
        } catch (const BinaryFormatError &e) {
            objectFault(QStringLiteral("object data: %1").arg(e.message()));
        }

        // The pictures compared below belong to the result, so without one the check ends here.
        if (!object.hasResult) {
            objectFault(QStringLiteral("no \\result"));
            return;
        }
        const OutlinePicture *png = nullptr, *wmf = nullptr;
        // The outline lists the pictures of the whole document, so those of the other object are
        // passed over.
        for (const OutlinePicture &p : m_outline.pictures) {
            if (p.object != index)
                continue;
            if (p.container == "shppict" && p.has("pngblip"))
                png = &p;
            else if (p.container == "nonshppict" && p.value("wmetafile") == 8)
                wmf = &p;
        }
        if (!png || !wmf) {
            objectFault(QStringLiteral("the result lacks the PNG picture in \\*\\shppict or the "
                                       "metafile in \\nonshppict"));
            return;
        }
        // The letter each title picture stands for, as its alternative text: the title then
        // reads "Wzornik fizyczny" where the pictures stand.
        static const char *const letters[] = {"W", "f"};
        const std::pair<QString, QString> text(QStringLiteral("wzDescription"),
                                               QLatin1String(letters[index]));
        // Compares the whole list, so an additional property is a fault just like a missing or
        // different one.
        if (png->properties != QList<std::pair<QString, QString>> {text})
            objectFault(
                QStringLiteral("the PNG picture's only property is not wzDescription \"%1\"")
                    .arg(text.second));
        // The two pairs give the same size in different units: 719 twips × 2540 / 1440 is 1268
        // hundredths of a millimetre, and 330 twips are 582.
        for (const OutlinePicture *p : {png, wmf}) {
            if (p->value("picw") != 1268 || p->value("pich") != 582 ||
                p->value("picwgoal") != 719 || p->value("pichgoal") != 330)
                objectFault(QStringLiteral(
                    "a result picture is not \\picw1268\\pich582\\picwgoal719\\pichgoal330"));
        }

        QByteArray pngBytes = QByteArray::fromHex(png->hex);
        // The buffer reads from pngBytes and the reader from the buffer, so both must stay alive
        // until the picture is read.
        QBuffer buffer(&pngBytes);
        QImageReader reader(&buffer, "png");
        // Converting to RGB32 drops an alpha channel, so that only colours are compared. A picture
        // that cannot be read stays null and is reported below.
        const QImage shown = reader.read().convertToFormat(QImage::Format_RGB32);
        if (shown.isNull() || shown != native)
            objectFault(QStringLiteral("the PNG picture does not show the object's bitmap"));

        QString error;
        const WmfFile file = WmfFile::read(QByteArray::fromHex(wmf->hex), &error);
        int blts = 0;
        bool origin = false, extent = false;
        for (const WmfRecord &r : file.records) {
            origin = origin || r.function == WmfFile::SetWindowOrg;
            extent = extent || r.function == WmfFile::SetWindowExt;
            if (r.function != WmfFile::DibStretchBlt)
                continue;
            ++blts;
            // The bitmap follows 20 bytes of parameters: a raster operation of four bytes and
            // eight 16-bit values for the source and target rectangles.
            const DibImage copy = DibImage::read(r.parameters.mid(20), &error);
            // The copy has a palette of at most 256 colours, so it is compared with a tolerance,
            // unlike the PNG.
            if (copy.bitCount != 8 || copy.image.isNull() || !nearlyEqual(copy.image, native))
                objectFault(
                    QStringLiteral(
                        "the metafile's bitmap is not an 8-bit copy of the object's bitmap %1")
                        .arg(error));
        }
        // Window origin and extent must both be set, since they define the space the bitmap is
        // stretched into.
        if (!error.isEmpty() || blts != 1 || !origin || !extent)
            objectFault(
                QStringLiteral(
                    "the metafile is not one DIBStretchBlt with SetWindowOrg and SetWindowExt %1")
                    .arg(error));
    }

    // A palettised copy may move a colour a little when the picture has more than 256.
    static bool nearlyEqual(const QImage &a, const QImage &b)
    {
        // Sizes must agree first, because the loops read both pictures with the measures of the
        // first.
        if (a.size() != b.size())
            return false;
        for (int y = 0; y < a.height(); ++y) {
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                // The tolerance holds for each channel by itself: a difference of 24 passes and 25
                // does not. Alpha is ignored.
                if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24 ||
                    std::abs(qBlue(p) - qBlue(q)) > 24)
                    return false;
            }
        }
        return true;
    }

    // Not copied; the document must live as long as the checker, which here is one call of
    // check().
    const QByteArray &m_data;
    RtfOutline m_outline;
    AboutReport m_report;
    // Stays -1 until checkTables() finds the style.
    int m_hyperlinkStyle = -1;
};

} // namespace

// A fresh Checker for each call keeps faults and counts from carrying over between documents.
AboutReport AboutChecker::check(const QByteArray &document)
{
    return Checker(document).run();
}

} // namespace ContentCheck
