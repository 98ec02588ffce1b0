// The checker finds each kind of fault it is there for, and passes a sheet and a form that
// follow every convention.
#include "ContentChecker.h"
#include "FormChecker.h"
#include "ReferenceFigures.h"
#include "SeedOutline.h"
#include "SheetChecker.h"
#include "SheetFixture.h"
#include "platform/streaming/LoadingScope.h"
#include "store/Dane.h"
#include "store/DaneForm.h"

#include <QBuffer>
#include <QFile>
#include <QLocale>

#include <functional>
#include <gtest/gtest.h>

using namespace ContentCheck;

namespace {

// Tests the content checkers from both sides: a sheet, a form and a report that keep the rules
// must give no faults, and copies damaged on purpose must give a particular one. The flow is the
// same throughout: a fixture builds good input, a table of cases derives damaged copies from it,
// and a loop runs SheetChecker, FormChecker or ContentChecker on each. The reported faults are
// joined into one string and searched for a piece of the expected message. Further faults in the
// same copy therefore do not fail a case, but rewording a checker's message can.
QByteArray replaced(QByteArray s, const QByteArray &from, const QByteArray &to)
{
    // QByteArray::replace leaves the bytes as they are when `from` does not occur, so after a
    // change to a fixture a case could run on an undamaged document. The expectation names the
    // text that was not found, and being non-fatal it lets the other cases be built.
    EXPECT_TRUE(s.contains(from)) << from.constData();
    return s.replace(from, to);
}

QString joined(const QStringList &faults)
{
    return faults.join(QLatin1Char('\n'));
}

} // namespace

TEST(SheetChecker, PassesASheetThatFollowsTheConventions)
{
    const SheetReport report = SheetChecker::check(SheetFixture::Name, SheetFixture::sheet());
    EXPECT_TRUE(report.faults.isEmpty()) << joined(report.faults).toStdString();
    EXPECT_EQ(report.figures.paragraphs, 4);
    EXPECT_EQ(report.figures.headings, 1);
    EXPECT_EQ(report.figures.pictures, 1);
    // "Hydrostatyka" has 12 characters and "Ciśnienie hydrostatyczne" 24, so the escape \'9c
    // counts as one character.
    EXPECT_EQ(report.figures.text, 12 + 24);
    // The picture's \picwgoal1680 is 112 pixels at 15 twips each. The case below that writes 2000
    // breaks this, as 2000 is no multiple of 15.
    EXPECT_EQ(report.figures.picturesAtFifteenTwips, 1);
    // The properties read back as written: \u for the Greek letter, \\ for a backslash.
    ASSERT_EQ(report.figures.formulaTexts.size(), 1);
    EXPECT_EQ(report.figures.formulaTexts[0].description, QStringLiteral("p = ρgh"));
    EXPECT_EQ(report.figures.formulaTexts[0].tex, QStringLiteral("p = \\rho g h"));
}

TEST(SheetChecker, FindsEachFault)
{
    const QByteArray sheet = SheetFixture::sheet();
    const QByteArray picture = SheetFixture::picture();
    // The first line end parts the picture's control words from its data. Only the data goes to
    // upper case, because RTF control words are case-sensitive and changing them too would break
    // more than the case is about.
    const qsizetype data = picture.indexOf("\r\n");
    const QByteArray upperData = picture.left(data) + picture.mid(data).toUpper();
    struct Case
    {
        const char *what;
        QByteArray document;
        const char *fault; // a word of the expected fault
    } cases[] = {
        {"LF line ends", QByteArray(sheet).replace("\r\n", "\n"), "CR LF"},
        {"an 8-bit byte", replaced(sheet, "Ci\\'9cnienie", "Ci\x9cnienie"), "7-bit"},
        {"a Unicode escape", replaced(sheet, "Ci\\'9cnienie", "Ci\\u347?nienie"), "\\u"},
        {"a letter in the character-set-0 font",
         replaced(sheet, "\\pard\\cf0 Ci", "\\pard\\cf0\\f1 Ci"), "character set"},
        {"no NUL at the end", sheet.chopped(1), "NUL"},
        {"a title that is not the name",
         replaced(sheet, "\\fs16 Hydrostatyka", "\\fs16 Hydrostatics"), "title"},
        {"another colour table", replaced(sheet, "\\blue128", "\\blue127"), "colour"},
        {"upper-case picture data", replaced(sheet, picture, upperData), "lower-case"},
        {"a scaling word", replaced(sheet, "\\wmetafile8", "\\wmetafile8\\picscalex100"),
         "exactly"},
        {"a wrong \\picw", replaced(sheet, "\\picw2962", "\\picw2963"), "do not follow"},
        {"a goal size of no rule", replaced(sheet, "\\picwgoal1680", "\\picwgoal2000"), "15 twips"},
        {"an address in the text", replaced(sheet, "hydrostatyczne", "www.example.org"), "address"},
        {"two empty paragraphs between",
         replaced(sheet, "\\par\r\n\\pard\\cf0", "\\par\r\n\\par\r\n\\pard\\cf0"), "empty"},
        {"an empty paragraph at the end",
         replaced(sheet, "\\b\\f0\\par\r\n}", "\\b\\f0\\par\r\n\\par\r\n}"), "ends with an empty"},
        {"a heading without picture", replaced(sheet, SheetFixture::formula(), "x"), "picture"},
        {"a metafile without its dense picture",
         replaced(sheet, SheetFixture::formula(), "{\\nonshppict" + SheetFixture::picture() + "}"),
         "without its dense"},
        {"a dense picture without its metafile",
         replaced(sheet, SheetFixture::formula(),
                  "{\\*\\shppict" + SheetFixture::densePicture() + "}"),
         "without its metafile"},
        {"a picture outside the two groups",
         replaced(sheet, SheetFixture::formula(),
                  SheetFixture::formula() + SheetFixture::picture()),
         "outside"},
        {"a dense picture without the TeX",
         replaced(sheet, "{\\sp{\\sn wzTeX}{\\sv p = \\\\rho g h}}", ""), "wzTeX"},
        {"an empty linear text", replaced(sheet, "{\\sv p = \\u961?gh}", "{\\sv }"), "none empty"},
        {"formatting in a property", replaced(sheet, "{\\sv p = \\u961?gh}", "{\\sv \\b p}"),
         "properties"},
        {"a dense picture at twice the metafile's pixels",
         replaced(sheet, SheetFixture::densePicture(), SheetFixture::densePicture(2)), "4 times"},
        {"a dense picture in colour",
         replaced(sheet, SheetFixture::densePicture(),
                  SheetFixture::densePicture(4, QImage::Format_RGB32)),
         "grey or palette"},
        {"a dense picture of other size words",
         replaced(sheet, "\\pngblip\\picw2962", "\\pngblip\\picw2960"), "size words"},
        {"dense picture data that is not PNG", replaced(sheet, "\r\n89504e47", "\r\n89504e48"),
         "not a PNG"},
        {"a field",
         replaced(sheet, "\\pard\\cf0 ", "\\pard\\cf0 {\\field{\\*\\fldinst x}{\\fldrslt y}}"),
         "field"},
        {"a style sheet",
         replaced(sheet, "\r\n{\\colortbl", "{\\stylesheet{Normal;}}\r\n{\\colortbl"),
         "stylesheet"},
    };
    // Each document was already built when the table was initialised, so a replacement that found
    // nothing has been reported before the first check runs.
    for (const Case &c : cases) {
        const SheetReport report = SheetChecker::check(SheetFixture::Name, c.document);
        EXPECT_TRUE(joined(report.faults).contains(QLatin1String(c.fault)))
            << c.what << ": " << joined(report.faults).toStdString();
    }
}

// The sheet format fixes what a change of typesetting must leave as it is: pictures 36 to 171
// pixels high, the prefix lines bold at 12 points, and an empty paragraph before the bulleted
// sub-headings in "Elektrostatyka" and nowhere else. Each broken in turn is found.
TEST(SheetChecker, FindsTheFixedLayoutOfTheFormatBroken)
{
    // A sheet that cannot be opened comes back empty. The replacement made on it then finds
    // nothing, so the failure shows up in replaced() as well as in the case.
    auto committed = [](const QString &name) {
        QFile f(QStringLiteral(WZORNIK_SOURCE_DIR "/content/sheets/") + name +
                QStringLiteral(".rtf"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The name travels with the document because check() compares it with the sheet's title; a
    // committed sheet checked under the fixture's name would gain a title fault.
    struct Case
    {
        const char *what;
        QString name;
        QByteArray document;
        const char *fault;
    };
    // RTF gives \fs in half-points, so \fs24 is 12 points and \fs18 is 9, while \b0 switches bold
    // off. The last two cases are opposites: one takes the empty paragraph out of
    // "Elektrostatyka", the other puts one into a different sheet, and both must lead to the same
    // message.
    const Case cases[] = {
        {"a flat formula's picture only as high as its ink", SheetFixture::Name,
         replaced(SheetFixture::sheet(), SheetFixture::picture(), SheetFixture::picture(24)),
         "outside 112-428 × 36-171"},
        {"the prefix lines regular at 9 points", QStringLiteral("Przedrostki"),
         replaced(committed(QStringLiteral("Przedrostki")), "\\fs24 ", "\\fs18\\b0 "),
         "a prefix line is not bold 12 points"},
        {"no empty paragraph before the capacitors' sub-headings", QStringLiteral("Elektrostatyka"),
         replaced(committed(QStringLiteral("Elektrostatyka")),
                  "kondensator\\'f3w\\par\r\n\\f0\\par\r\n\\pard{",
                  "kondensator\\'f3w\\par\r\n\\pard{"),
         "belongs to \"Elektrostatyka\" alone"},
        {"an empty paragraph before the resistors' sub-headings", QStringLiteral("Prąd stały"),
         replaced(committed(QStringLiteral("Prąd stały")), "opornik\\'f3w\\par\r\n\\pard{",
                  "opornik\\'f3w\\par\r\n\\par\r\n\\pard{"),
         "belongs to \"Elektrostatyka\" alone"},
    };
    for (const Case &c : cases) {
        const SheetReport report = SheetChecker::check(c.name, c.document);
        // The expected texts are read as UTF-8 because one holds "×", which is two bytes in the
        // source; read as Latin-1 it would become two characters and never match.
        EXPECT_TRUE(joined(report.faults).contains(QString::fromUtf8(c.fault)))
            << c.what << ": " << joined(report.faults).toStdString();
    }
}

namespace {

// A form of two stores as the pack step writes them, with the documents it packs.
struct FormFixture
{
    // Initialised before the constructor body, which loops over it. All names have four letters,
    // which the document sizes and the renaming case in FindsEachFault rely on.
    QList<CatalogueItem> catalogue = {
        {QStringLiteral("Dane"), QStringLiteral("Alfa"), QStringLiteral("Alfa.rtf")},
        {QStringLiteral("Dane"), QStringLiteral("Beta"), QStringLiteral("Beta.rtf")},
        {QStringLiteral("Dane2"), QStringLiteral("Info"), QStringLiteral("1.rtf")}};
    // Keyed by store and name, as in "Dane/Alfa"; the items of the checker's report use the same
    // keys.
    QHash<QString, QByteArray> documents;
    QByteArray form;

    FormFixture()
    {
        TDane dane(QStringLiteral("Dane")), dane2(QStringLiteral("Dane2"));
        for (const CatalogueItem &item : catalogue) {
            // Seven bytes of opening, the four-letter name 300 times and a closing brace make 1208
            // bytes. The buffer below reads from this variable directly, so it has to outlive the
            // load.
            QByteArray document = "{\\rtf1 " + item.name.toUtf8().repeated(300) + "}";
            documents.insert(item.store + QLatin1Char('/') + item.name, document);
            TDane &store = item.store == QLatin1String("Dane") ? dane : dane2;
            TDaneItem *added = store.StoredItems()->Add();
            // At this level the packed data starts with the zlib header 78 DA, which
            // FindsEachFault searches for to locate a stream in the form.
            added->SetCompression(clMax);
            QBuffer source(&document);
            source.open(QIODevice::ReadOnly);
            added->LoadFromStream(&source);
            added->SetName(item.name);
            // Only the file name is set inside this scope, which lasts until the end of the
            // iteration. The content has already come from the buffer, and the fixture creates no
            // file of that name on disk.
            const LoadingScope loading({&store});
            added->SetFileName(item.file);
        }
        // The pack step writes its ratio texts in Polish notation, as the checker expects.
        const QLocale saved;
        // The default locale belongs to the whole process. `saved`, being default-constructed,
        // copied the previous one, which is put back after writing so that later tests do not run
        // under Polish settings.
        QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
        form =
            WriteStoresForm({{QStringLiteral("Dane"), &dane}, {QStringLiteral("Dane2"), &dane2}});
        QLocale::setDefault(saved);
    }
};

} // namespace

TEST(FormChecker, PassesAFormAsThePackStepWritesIt)
{
    const FormFixture f;
    const FormReport report = FormChecker::check(f.form, f.catalogue, f.documents);
    EXPECT_TRUE(report.faults.isEmpty()) << joined(report.faults).toStdString();
    EXPECT_EQ(report.items.value(QStringLiteral("Dane/Alfa")).fileSize, 7 + 1200 + 1);
}

TEST(FormChecker, FindsEachFault)
{
    const FormFixture f;
    const qsizetype stream = f.form.indexOf("\x78\xda");
    // A header that is not found gives -1. Stopping here keeps the index below from pointing at
    // the wrong byte.
    ASSERT_GT(stream, 0);
    QByteArray flipped = f.form;
    // Eight bytes on from the start of the two-byte header lies inside the packed data. Flipping
    // one bit always changes the byte but no length, so the rest of the form keeps its place.
    flipped[stream + 8] = char(flipped[stream + 8] ^ 0x40);
    QByteArray changedDocument = f.documents.value(QStringLiteral("Dane/Beta"));
    // Index 7 is the "B" of the first "Beta", so this turns it into "BXta". The length stays 1208,
    // and only a comparison of content can tell the documents apart.
    changedDocument[8] = 'X';
    QHash<QString, QByteArray> changedDocuments = f.documents;
    changedDocuments.insert(QStringLiteral("Dane/Beta"), changedDocument);

    // In the renaming case \x04 is the length byte before the name, and "ALFA" is as long as
    // "Beta", so the form stays readable. The literals are split after \x04 because B and A are
    // hex digits and would be taken into the escape.
    struct Case
    {
        const char *what;
        QByteArray form;
        QHash<QString, QByteArray> documents;
        const char *fault;
    } cases[] = {
        {"a changed packed byte", flipped, f.documents, "byte for byte"},
        {"a document other than the packed one", f.form, changedDocuments, "inflate to"},
        {"names equal but for letter case",
         QByteArray(f.form).replace("\x04"
                                    "Beta",
                                    "\x04"
                                    "ALFA"),
         f.documents, "twice"},
        {"a cut-off form", f.form.left(f.form.size() / 2), f.documents, "not a readable"},
    };
    for (const Case &c : cases) {
        const FormReport report = FormChecker::check(c.form, f.catalogue, c.documents);
        EXPECT_TRUE(joined(report.faults).contains(QLatin1String(c.fault)))
            << c.what << ": " << joined(report.faults).toStdString();
    }
}

TEST(FormChecker, RatioTextHasTwoDecimalsAndAComma)
{
    // The result is the first size as a percentage of the second: 25361 / 1078363 is 2.3518 %,
    // rounded to 2,35.
    EXPECT_EQ(FormChecker::ratioText(25361, 1078363), QStringLiteral("2,35%"));
    EXPECT_EQ(FormChecker::ratioText(341, 884), QStringLiteral("38,57%"));
    EXPECT_EQ(FormChecker::ratioText(10, 10), QStringLiteral("100,00%"));
    // With a second size of zero there is nothing to divide by; the text is then a fixed "100%"
    // without decimals, unlike the "100,00%" of equal sizes.
    EXPECT_EQ(FormChecker::ratioText(0, 0), QStringLiteral("100%"));
}

namespace {

// A report as the checker makes it for a content set that matches the reference table.
ContentReport conformingReport()
{
    ContentReport report;
    const QList<ReferenceSheet> &reference = ReferenceFigures::topics();
    // The row index must equal the index in the reference table, since the shared headings list
    // their sheets by it and the cases below pick rows by number.
    for (int i = 0; i < reference.size(); ++i) {
        ContentRow row;
        const ReferenceSheet &r = reference[i];
        row.item = {QStringLiteral("Dane"), r.name, r.name + QStringLiteral(".rtf")};
        row.present = true;
        SheetFigures &f = row.sheet.figures;
        f.paragraphs = r.paragraphs;
        f.headings = r.headings;
        f.subHeadings = r.subHeadings;
        f.pictures = r.pictures;
        f.twoPictureSections = r.twoPictureSections;
        f.sections = SeedOutline::sections(r.name);
        f.prefixLines = SeedOutline::prefixLines();
        for (const SharedHeading &shared : ReferenceFigures::sharedHeadings()) {
            if (shared.sheets.contains(i))
                f.headingTexts.append(shared.heading);
        }
        // The text consists of the headings alone, so at this point a sheet holds the energy word
        // only if a heading does.
        f.plainText = f.headingTexts.join(QLatin1Char('\n'));
        report.rows.append(row);
    }
    // Longer headings hold the shared word in further sheets, up to the table's count.
    int holding = 0;
    // Each row adds 0 or 1, however often the word occurs in it. Case is ignored so that a heading
    // "Energia" counts too.
    for (ContentRow &row : report.rows)
        holding +=
            row.sheet.figures.plainText.contains(ReferenceFigures::EnergyWord, Qt::CaseInsensitive);
    for (ContentRow &row : report.rows) {
        QString &text = row.sheet.figures.plainText;
        // Rows are filled from the front, and those that already hold the word are passed over so
        // that none is counted twice.
        if (holding < ReferenceFigures::SheetsWhoseTextHoldsEnergyWord &&
            !text.contains(ReferenceFigures::EnergyWord, Qt::CaseInsensitive)) {
            // Added to the text but not to headingTexts; otherwise the check of which sheets a
            // shared heading stands in would be upset.
            text += QStringLiteral("\nEnergia kinetyczna");
            ++holding;
        }
    }
    // Appended after the filling loops, so the about item is never given the energy word. It comes
    // right after the topics, at index 17.
    ContentRow about;
    about.item = {QStringLiteral("Dane2"), QStringLiteral("Info"), QStringLiteral("1.rtf")};
    about.present = true;
    // Setting the optional report marks this row as the about item; the default one carries no
    // faults.
    about.about = AboutReport();
    report.rows.append(about);
    return report;
}

} // namespace

TEST(ContentChecker, CrossChecksFindEachFault)
{
    // The unchanged report has to be free of faults first, or the cases could find their message
    // without their change having caused it.
    EXPECT_TRUE(ContentChecker::crossChecks(conformingReport()).isEmpty())
        << joined(ContentChecker::crossChecks(conformingReport())).toStdString();
    struct Case
    {
        const char *what;
        std::function<void(ContentReport &)> change;
        const char *fault;
    } cases[] = {
        {"a picture less", [](ContentReport &r) { --r.rows[5].sheet.figures.pictures; },
         "the table has"},
        {"\"Energia\" heading one sheet more",
         [](ContentReport &r) {
             // Row 16 is the last topic. The heading is added without touching plainText, so the
             // count of texts holding the word is unaffected.
             r.rows[16].sheet.figures.headingTexts << QStringLiteral("Energia");
         },
         "heads sections in sheets"},
        {"\"Moc\" heading one sheet only",
         [](ContentReport &r) { r.rows[8].sheet.figures.headingTexts.clear(); }, "\"Moc\""},
        {"\"energia\" in one text more",
         [](ContentReport &r) { r.rows[16].sheet.figures.plainText += QStringLiteral("energia"); },
         "text of 11 sheets"},
        {"a seed section reworded",
         [](ContentReport &r) {
             // The index counts from 0 and the message from 1, so sections[0] is reported as
             // "section 1".
             r.rows[4].sheet.figures.sections[0].heading = QStringLiteral("Parcie");
         },
         "Hydrostatyka: section 1 is \"Parcie\""},
        {"a third section with two pictures",
         [](ContentReport &r) { ++r.rows[1].sheet.figures.twoPictureSections; }, "two pictures"},
        {"a topic from another file",
         [](ContentReport &r) { r.rows[4].item.file = QStringLiteral("4.rtf"); }, ".rtf"},
        {"the about item under another name",
         [](ContentReport &r) { r.rows[17].item.name = QStringLiteral("O programie"); }, "Info"},
    };
    for (const Case &c : cases) {
        // Built anew for each case because the change works in place and would otherwise carry
        // over into the next one.
        ContentReport report = conformingReport();
        c.change(report);
        EXPECT_TRUE(joined(ContentChecker::crossChecks(report)).contains(QLatin1String(c.fault)))
            << c.what << ": " << joined(ContentChecker::crossChecks(report)).toStdString();
    }
}

TEST(SheetChecker, ReportsEveryCutOffOrDamagedSheetWithoutFailing)
{
    // Each cut or damaged copy is reported as faulty; none makes the checker throw or crash.
    const QByteArray sheet = SheetFixture::sheet();
    // The length stays below the full size, so even the longest cut lacks at least the closing
    // NUL. The first one is an empty document.
    for (qsizetype length = 0; length < sheet.size(); length += 211) {
        const SheetReport report = SheetChecker::check(SheetFixture::Name, sheet.left(length));
        EXPECT_FALSE(report.faults.isEmpty()) << "cut at " << length;
    }
    for (qsizetype at = 0; at < sheet.size(); at += 307) {
        QByteArray damaged = sheet;
        // An opening brace becomes a closing one and any other byte an opening one. The byte
        // therefore always changes, and the surplus of opening over closing braces shifts by one
        // or two.
        damaged[at] = damaged[at] == '{' ? '}' : '{';
        EXPECT_FALSE(SheetChecker::check(SheetFixture::Name, damaged).faults.isEmpty())
            << "brace at " << at;
    }
}
