/*
 * Drives a RichTextView the way a window does, with streams, selections, focus changes and mouse
 * events, and checks its text, scroll position, painted pixels and signals. Positions tie the
 * tests together: an offset found in Text() is also a position in the QTextDocument, so it can
 * select text, place a cursor or give a point to click. Tests that depend on geometry, painting or
 * focus mostly use a ShownView, and Links adds a document with known links to it. The last,
 * parameterized test reads a document on another thread, offers it to the view and checks when a
 * load takes it.
 */
#include "platform/richview/RichTextView.h"

#include "SheetGenerator.h"
#include "tests/support/CaseName.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>

#include <functional>
#include <gtest/gtest.h>

namespace {

void load(RichTextView &view, const QByteArray &bytes)
{
    // QBuffer needs an array it can write to, hence the copy; it must outlive the buffer.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    view.Lines().LoadFromStream(buffer);
}

// Gives numbered paragraphs and a last one, "koniec". A space follows the number, so a search for
// "Akapit numer 250 " with its space finds that paragraph and no longer number.
QByteArray longDocument(int paragraphs)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 Arial CE;}}\\fs16 ";
    for (int i = 0; i < paragraphs; ++i)
        rtf += "Akapit numer " + QByteArray::number(i) + " z tekstem\\par ";
    return rtf + "koniec}";
}

// A view the size of the sheet view, shown on the offscreen screen.
struct ShownView
{
    RichTextView view;
    ShownView()
    {
        view.resize(284, 172);
        view.show();
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return from the function and
        // cannot be used in a constructor. A window that never appears is thus reported, and the
        // test still goes on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
};

TEST(RichTextView, LoadsFromTheStreamsPositionAndShowsTheStartAtTheTop)
{
    ShownView shown;
    RichTextView &view = shown.view;
    load(view, longDocument(200));
    // Leaves the view scrolled to its end and with a selection, so that the next load has
    // something to reset.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    view.SetSelStart(500);
    view.SetSelLength(3);

    QByteArray data = "śmieci" + longDocument(200);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The offset is in bytes: "ś" takes two in UTF-8, so the word's six letters make 7. A load
    // that read from the stream's beginning would bring the word into the text.
    buffer.seek(QByteArray("śmieci").size());
    view.Lines().LoadFromStream(buffer);
    EXPECT_TRUE(buffer.atEnd());
    EXPECT_TRUE(view.Text().startsWith(QStringLiteral("Akapit numer 0 z tekstem\n")));
    EXPECT_EQ(view.SelStart(), 0);
    EXPECT_EQ(view.SelLength(), 0);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

TEST(RichTextView, ReadsBytesThatAreNotRtfAsPlainText)
{
    RichTextView view;
    load(view, "Zwykły tekst\nw UTF-8");
    EXPECT_EQ(view.Text(), QStringLiteral("Zwykły tekst\nw UTF-8"));
    // The byte B3 before a "y" is not valid UTF-8, while in Windows-1250 it is "ł", so this text
    // shows the change of encoding. The "y" is no hexadecimal digit and so ends the escape.
    load(view, "Zwyk\xb3y w cp1250");
    EXPECT_EQ(view.Text(), QStringLiteral("Zwykły w cp1250"));
    view.Lines().Clear();
    EXPECT_EQ(view.Text(), QString());
}

TEST(RichTextView, RefusesAStreamItCannotRead)
{
    RichTextView view;
    // Never opened, so there is nothing to read from; the test accepts an exception of whatever
    // type.
    QBuffer closed;
    EXPECT_ANY_THROW(view.Lines().LoadFromStream(closed));
}

TEST(RichTextView, TextHasOneCharacterPerDocumentPosition)
{
    RichTextView view;
    SheetGenerator::Options options;
    options.pictures = 2;
    options.pictureSizes = {QSize(30, 10)};
    load(view, SheetGenerator::sheet(options));
    const QString text = view.Text();
    // characterCount() also counts the separator that ends the last paragraph: a document holding
    // "ab" has 3, its text 2.
    EXPECT_EQ(text.size(), view.document()->characterCount() - 1);
    EXPECT_EQ(text.count(QChar::ObjectReplacementCharacter), 2);

    // A position found in Text() selects exactly that text in the view.
    const QString heading = QStringLiteral("Masa Ziemi");
    const int at = int(text.indexOf(heading));
    // Above 0 the heading is found and does not stand at the very start, where a selection start
    // that was ignored would pass unnoticed.
    ASSERT_GT(at, 0);
    view.SetSelStart(at);
    view.SetSelLength(int(heading.size()));
    EXPECT_EQ(view.SelStart(), at);
    EXPECT_EQ(view.SelLength(), heading.size());
    EXPECT_EQ(view.textCursor().selectedText(), heading);

    // The search's view reads the same sheet's text without the pictures.
    RichTextView search;
    // Comes before the load because it changes how a document is read. Without pictures, positions
    // in this view differ from those in a view that shows them: one less for each picture before
    // the place.
    search.setAllowObjects(false);
    load(search, SheetGenerator::sheet(options));
    QString withoutPictures = text;
    withoutPictures.remove(QChar::ObjectReplacementCharacter);
    EXPECT_EQ(search.Text(), withoutPictures);
}

TEST(RichTextView, SelectingScrollsTheSelectionIntoView)
{
    ShownView shown;
    RichTextView &view = shown.view;
    load(view, longDocument(300));
    const int at = int(view.Text().indexOf(QStringLiteral("Akapit numer 250 ")));
    view.SetSelStart(at);
    // 16 is the length of "Akapit numer 250", without the space that ended the search.
    view.SetSelLength(16);
    EXPECT_GT(view.verticalScrollBar()->value(), 0);
    // A cursor of its own, so that asking where the selection starts does not move the view's
    // cursor. The two checks below cover both ends: this one and the view's cursor at the end of
    // the selection.
    QTextCursor start(view.document());
    start.setPosition(at);
    EXPECT_TRUE(view.viewport()->rect().contains(view.cursorRect(start)));
    EXPECT_TRUE(view.viewport()->rect().contains(view.cursorRect()));
}

// The search's view: hidden on purpose, text only.
TEST(RichTextView, AHiddenViewHoldsTheTextAndIsLaidOutWhenItScrollsOrIsShown)
{
    // The shown view is the measure for the hidden one: same size, same document, and so the same
    // text and, once shown, the same layout size.
    ShownView shown;
    load(shown.view, longDocument(300));
    RichTextView hidden;
    hidden.resize(284, 172);
    hidden.setVisible(false);
    hidden.setAllowObjects(false);
    load(hidden, longDocument(10));
    // Clearing between two loads checks that the view empties and can still be filled while it is
    // hidden.
    hidden.Lines().Clear();
    EXPECT_EQ(hidden.Text(), QString());
    load(hidden, longDocument(300));
    EXPECT_EQ(hidden.Text(), shown.view.Text());

    const int at = int(hidden.Text().indexOf(QStringLiteral("Akapit numer 250 ")));
    hidden.SetSelStart(at);
    hidden.SetSelLength(16);
    // A scroll position above 0 needs the text's height, so the view has to be laid out here
    // although it was never shown.
    EXPECT_GT(hidden.verticalScrollBar()->value(), 0);
    EXPECT_EQ(hidden.textCursor().selectedText(), QStringLiteral("Akapit numer 250"));

    // A new load undoes the scrolling and the selection from above, so the checks after show()
    // start from the top of the document.
    load(hidden, longDocument(300));
    hidden.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&hidden));
    EXPECT_EQ(hidden.document()->documentLayout()->documentSize(),
              shown.view.document()->documentLayout()->documentSize());
    EXPECT_EQ(hidden.verticalScrollBar()->value(), 0);
    EXPECT_EQ(hidden.SelStart(), 0);
}

TEST(RichTextView, ShowsTheVerticalScrollBarOnlyWhileNeededAndNeverTheHorizontal)
{
    ShownView shown;
    RichTextView &view = shown.view;
    load(view, "{\\rtf1 kr\\'f3tki}");
    // The scroll bars may change with events still in the queue, so these are handled before each
    // look at a bar.
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
    load(view, longDocument(100));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view.verticalScrollBar()->isVisible());
    // 2000 letters without a space cannot be broken between words and are far wider than the view,
    // which is the case most likely to bring up a horizontal bar.
    load(view, "{\\rtf1 " + QByteArray(2000, 'x') + "}");
    QCoreApplication::processEvents();
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
}

TEST(RichTextView, DrawsASelectionOnlyWhileFocusedWhenHidingIt)
{
    ShownView shown;
    RichTextView &view = shown.view;
    // Large letters (\fs48 is 24 points) give the highlight an area far above the 100 pixels asked
    // for below, even with the glyphs drawn over it.
    load(view, "{\\rtf1 {\\fs48 WWWWWWWW}}");
    view.SetSelStart(0);
    view.SetSelLength(8);
    // Pixels in the selection's colours, whichever the style uses with and without the focus;
    // the glyphs' own pixels vary with the platform's fonts, the highlight does not.
    const QColor active = view.palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = view.palette().color(QPalette::Inactive, QPalette::Highlight);
    // Paints the view anew at each call and counts exact matches, so blended pixels at the edges
    // of glyphs do not count.
    auto highlighted = [&] {
        const QImage image = view.grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel == active || pixel == inactive)
                    ++count;
            }
        }
        return count;
    };
    view.clearFocus();
    ASSERT_FALSE(view.hasFocus());
    // Runs before setHideSelection is ever called, so it also fixes the default: the selection is
    // hidden without the focus.
    EXPECT_EQ(highlighted(), 0);
    view.setHideSelection(false);
    EXPECT_GT(highlighted(), 100);
    view.setHideSelection(true);
    EXPECT_EQ(highlighted(), 0);
    view.setFocus();
    ASSERT_TRUE(view.hasFocus());
    EXPECT_GT(highlighted(), 100);
}

// Pixels of one colour in an image.
int pixelsOf(const QImage &image, QColor colour)
{
    // Each comparison adds 1 or 0. Smoothed edges of letters have other colours and are left out,
    // so callers ask for a minimum and not for an exact number.
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

// Pixels in which two images of one size differ.
int differingPixels(const QImage &a, const QImage &b)
{
    // A difference in size is reported but does not stop the function, so the loops run over the
    // common part and never read outside the smaller image.
    EXPECT_EQ(a.size(), b.size());
    int count = 0;
    for (int y = 0; y < qMin(a.height(), b.height()); ++y)
        for (int x = 0; x < qMin(a.width(), b.width()); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

// A sheet unfocused looks the same with a selection as without one: its pictures are not
// greyed, its navy title and its link keep their colours, and a highlight of another kind
// stays. With the focus the selection is drawn as before.
TEST(RichTextView, AnUnfocusedSheetLooksTheSameWithASelectionAsWithout)
{
    ShownView shown;
    RichTextView &view = shown.view;
    load(view,
         "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}{\\colortbl ;"
         "\\red0\\green0\\blue128;}\\qc\\cf1\\b\\fs24 Tytu\\'b3 MMMM\\par\\pard\\cf0 "
         "Kontakt: wzornik@example.org\\par " +
             SheetGenerator::pictureGroup(QSize(120, 40), 3) + "\\par}");
    const QColor navy(0, 0, 128);
    const QColor mark(255, 255, 0);
    QTextEdit::ExtraSelection found;
    // The cursor's two ends are set apart by KeepAnchor: the anchor stays before "Kontakt" while
    // the position moves on to the next word. The yellow background in between belongs to the
    // view's extra selections, not to its text cursor.
    found.cursor = QTextCursor(view.document());
    found.cursor.setPosition(int(view.Text().indexOf(QStringLiteral("Kontakt"))));
    found.cursor.movePosition(QTextCursor::NextWord, QTextCursor::KeepAnchor);
    found.format.setBackground(mark);
    view.setExtraSelections({found});
    auto grabbed = [&] {
        return view.grab().toImage();
    };

    view.clearFocus();
    ASSERT_FALSE(view.hasFocus());
    // The picture to compare with, taken with no focus and before anything is selected.
    const QImage plain = grabbed();
    ASSERT_GT(pixelsOf(plain, navy), 20); // the title is navy to begin with
    ASSERT_GT(pixelsOf(plain, mark), 20);
    view.SetSelStart(0);
    view.SetSelLength(-1);
    // The title with its paragraph end takes 11 positions and the contact line with its own 29, so
    // the picture stands at position 40. A selection longer than 40 from the start therefore
    // covers the title, the link and the picture.
    ASSERT_GT(view.SelLength(), 40);
    EXPECT_EQ(differingPixels(grabbed(), plain), 0);

    view.setFocus();
    ASSERT_TRUE(view.hasFocus());
    const QImage focused = grabbed();
    EXPECT_GT(differingPixels(focused, plain), 200);
    EXPECT_GT(pixelsOf(focused, view.palette().color(QPalette::Active, QPalette::Highlight)), 200);
    // The selection is still there; losing the focus alone must bring back the first picture,
    // pixel for pixel.
    view.clearFocus();
    EXPECT_EQ(differingPixels(grabbed(), plain), 0);
}

// A point inside the link whose text starts at `start`, in the viewport's coordinates.
QPoint pointIn(RichTextView &view, int start, int length)
{
    // Both cursors stand one position inside the text's ends, for 19 characters at start + 1 and
    // start + 18, and the point lies halfway between them. The height comes from the first cursor,
    // so the text has to stand on one line, and the view has to be laid out.
    QTextCursor a(view.document());
    a.setPosition(start + 1);
    QTextCursor b(view.document());
    b.setPosition(start + length - 1);
    return QPoint((view.cursorRect(a).center().x() + view.cursorRect(b).center().x()) / 2,
                  view.cursorRect(a).center().y());
}

// A shown view with three links and the positions where their texts start. The tests build a new
// one where a remembered mouse press must not carry over.
struct Links
{
    ShownView shown;
    int mail = 0;
    int web = 0;
    int field = 0;
    Links()
    {
        // The first two addresses are plain text that the view has to recognize, and a full stop
        // follows the second. The third link is a field whose shown text differs from its target.
        load(
            shown.view,
            "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}\\fs20 Kontakt: wzornik@example.org "
            "i www.example.org/x.\\par Strona: {\\field{\\*\\fldinst HYPERLINK "
            "\"http://example.org/\"}{\\fldrslt strona domowa}}\\par}");
        const QString text = shown.view.Text();
        mail = int(text.indexOf(QStringLiteral("wzornik@")));
        web = int(text.indexOf(QStringLiteral("www.")));
        field = int(text.indexOf(QStringLiteral("strona domowa")));
    }
    // The numbers are the lengths of the shown texts: 19 for the mail address, 17 for the web
    // address without its full stop and 13 for "strona domowa". The 8 in nowhere() covers
    // "Kontakt:", which is no link.
    QPoint mailPoint() { return pointIn(shown.view, mail, 19); }
    QPoint webPoint() { return pointIn(shown.view, web, 17); }
    QPoint fieldPoint() { return pointIn(shown.view, field, 13); }
    QPoint nowhere() { return pointIn(shown.view, 0, 8); }
};

TEST(RichTextView, MarksAddressesAsLinksAndReportsTheirTextAsShown)
{
    Links links;
    RichTextView &view = links.shown.view;
    QSignalSpy spy(&view, &RichTextView::URLClick);
    QWidget *viewport = view.viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, links.mailPoint());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, links.webPoint());
    QTest::mouseClick(viewport, Qt::RightButton, {}, links.fieldPoint());
    // An assertion, because the lines below index the three recorded signals.
    ASSERT_EQ(spy.count(), 3);
    EXPECT_EQ(spy[0][0].toString(), QStringLiteral("wzornik@example.org"));
    // The full stop that ends the sentence is not part of the link.
    EXPECT_EQ(spy[1][0].toString(), QStringLiteral("www.example.org/x"));
    // The field reports the words on the screen and not the address they lead to.
    EXPECT_EQ(spy[2][0].toString(), QStringLiteral("strona domowa"));
    EXPECT_EQ(spy[0][1].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(spy[2][1].value<Qt::MouseButton>(), Qt::RightButton);

    QTest::mouseMove(viewport, links.webPoint());
    EXPECT_EQ(viewport->cursor().shape(), Qt::PointingHandCursor);
    // Moving off the link checks that the hand does not stay once it has been set.
    QTest::mouseMove(viewport, links.nowhere());
    EXPECT_NE(viewport->cursor().shape(), Qt::PointingHandCursor);
}

TEST(RichTextView, RaisesALinkClickOnlyForPressAndReleaseOfOneButtonOnOneLink)
{
    enum Where { Mail, Web, Nowhere };
    struct Case
    {
        const char *name;
        Qt::MouseButton press;
        Where pressAt;
        Qt::MouseButton release;
        Where releaseAt;
        int clicks;
    };
    const Case cases[] = {
        {"left on one link", Qt::LeftButton, Mail, Qt::LeftButton, Mail, 1},
        {"right on one link", Qt::RightButton, Web, Qt::RightButton, Web, 1},
        {"released on another link", Qt::LeftButton, Mail, Qt::LeftButton, Web, 0},
        {"released off the link", Qt::LeftButton, Mail, Qt::LeftButton, Nowhere, 0},
        {"pressed off the link", Qt::LeftButton, Nowhere, Qt::LeftButton, Mail, 0},
        {"middle button", Qt::MiddleButton, Mail, Qt::MiddleButton, Mail, 0},
    };
    for (const Case &c : cases) {
        // New for each case, so a press whose release raised nothing cannot complete a click in
        // the next one.
        Links links;
        QSignalSpy spy(&links.shown.view, &RichTextView::URLClick);
        auto point = [&](Where w) {
            return w == Mail ? links.mailPoint() : w == Web ? links.webPoint() : links.nowhere();
        };
        QWidget *viewport = links.shown.view.viewport();
        QTest::mousePress(viewport, c.press, {}, point(c.pressAt));
        QTest::mouseRelease(viewport, c.release, {}, point(c.releaseAt));
        EXPECT_EQ(spy.count(), c.clicks) << c.name;
    }

    // A press on a link released off it, then a press off the link dragged onto it and
    // released there: the first press is forgotten at its release, so nothing opens. A
    // click on the link afterwards opens it once.
    {
        Links stale;
        QSignalSpy opened(&stale.shown.view, &RichTextView::URLClick);
        QWidget *view = stale.shown.view.viewport();
        QTest::mousePress(view, Qt::LeftButton, {}, stale.mailPoint());
        QTest::mouseRelease(view, Qt::LeftButton, {}, stale.nowhere());
        QTest::mousePress(view, Qt::LeftButton, {}, stale.nowhere());
        QTest::mouseMove(view, stale.mailPoint());
        QTest::mouseRelease(view, Qt::LeftButton, {}, stale.mailPoint());
        EXPECT_EQ(opened.count(), 0);
        // The same with the right button, and a second release on the link without a press of its
        // own: the release off the link has already ended that press.
        QTest::mousePress(view, Qt::RightButton, {}, stale.webPoint());
        QTest::mouseRelease(view, Qt::RightButton, {}, stale.nowhere());
        QTest::mouseRelease(view, Qt::RightButton, {}, stale.webPoint());
        EXPECT_EQ(opened.count(), 0);
        // Shows that the steps above left the view able to open a link, so the zeros do not come
        // from a view that stopped answering.
        QTest::mouseClick(view, Qt::LeftButton, {}, stale.mailPoint());
        EXPECT_EQ(opened.count(), 1);
    }

    // Press with one button, release with the other: nothing, and the memory is gone.
    Links links;
    QSignalSpy spy(&links.shown.view, &RichTextView::URLClick);
    QWidget *viewport = links.shown.view.viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, links.mailPoint());
    QTest::mouseRelease(viewport, Qt::RightButton, {}, links.mailPoint());
    // If the right button's release had left the press in memory, this one would complete a left
    // click on the link.
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, links.mailPoint());
    EXPECT_EQ(spy.count(), 0);

    // A double click raises it once: its second press comes as a double click.
    // Press, release, double click, release: as the system delivers a double click.
    const QPoint at = links.webPoint();
    QTest::mousePress(viewport, Qt::LeftButton, {}, at);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    QMouseEvent second(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                       Qt::LeftButton, Qt::NoModifier);
    // Sent straight to the viewport and handled before the call returns, so the event can live on
    // the stack.
    QApplication::sendEvent(viewport, &second);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, at);
    // The count was still 0 before the double click, so its two presses and two releases add one
    // signal between them.
    EXPECT_EQ(spy.count(), 1);
}

// Counts the context menus that reach the window around the view.
class MenuWindow : public QWidget
{
public:
    int menus = 0;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        // A context menu event that nobody accepts passes from a widget to its parent, so the
        // count shows what the view let through. Accepting it ends its way here.
        ++menus;
        event->accept();
    }
};

TEST(RichTextView, ARightPressOnALinkOpensNoMenuThatWouldTakeTheRelease)
{
    MenuWindow window;
    // The window owns the view as its child and deletes it, so the test must not.
    auto *view = new RichTextView(&window);
    view->resize(284, 172);
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    load(*view, "{\\rtf1 Kontakt: wzornik@example.org i dalej zwyk\\'b3y tekst}");
    const QString text = view->Text();
    // Delivers the event as a right press would, with the same point in the viewport's and in the
    // screen's coordinates.
    auto menuAt = [&](QPoint at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);
    };
    menuAt(pointIn(*view, int(text.indexOf(QStringLiteral("wzornik@"))), 19));
    EXPECT_EQ(window.menus, 0);
    // On ordinary text the event must pass on to the window, so the view holds back the menu over
    // links and not everywhere.
    menuAt(pointIn(*view, int(text.indexOf(QStringLiteral("dalej"))), 5));
    EXPECT_EQ(window.menus, 1);
}

TEST(RichTextView, DetectsNoAddressesWithDetectionOff)
{
    RichTextView view;
    // Detection is set before the load, which is when the document's addresses would be marked.
    view.setAutoURLDetect(false);
    load(view,
         "{\\rtf1 www.example.org {\\field{\\*\\fldinst HYPERLINK \"http://x.org/\"}{\\fldrslt "
         "pole}}}");
    int anchors = 0;
    for (auto it = view.document()->begin().begin(); !it.atEnd(); ++it)
        anchors += it.fragment().charFormat().isAnchor();
    EXPECT_EQ(anchors, 1); // the field's own link stays
}

TEST(RichTextView, ShowsTheAboutSheetWithItsPicturesAndLinks)
{
    QFile file(QStringLiteral(WZORNIK_SOURCE_DIR "/content/sheets/1.rtf"));
    // The sheet is content from the source tree, not made by the test, so a tree without it skips
    // the test instead of failing it.
    if (!file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "no about sheet";
    ShownView shown;
    RichTextView &view = shown.view;
    view.Lines().LoadFromStream(file);
    const QString text = view.Text();
    // One replacement character stands for each picture; the first opens the text, directly before
    // "zornik ".
    EXPECT_EQ(text.count(QChar::ObjectReplacementCharacter), 2);
    EXPECT_TRUE(
        text.startsWith(QString(QChar::ObjectReplacementCharacter) + QStringLiteral("zornik ")));
    QStringList links;
    // Goes through the document block by block and keeps the text of each anchor fragment. A link
    // whose formatting changes midway would give several entries.
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                links << it.fragment().text();
    EXPECT_TRUE(links.contains(QStringLiteral("wzornik@example.org")))
        << links.join(' ').toStdString();
    EXPECT_FALSE(links.filter(QStringLiteral("http://")).isEmpty());
}

} // namespace

// A document read ahead on another thread, as the window reads its first sheet.
struct ReadAheadCase
{
    const char *name;
    // What happens between the read and the load; the offer holds only if nothing changed.
    std::function<void(RichTextView &)> meanwhile;
    // Whether the load gets exactly the bytes that were read ahead, or the same with a space
    // added.
    bool sameBytes;
    // Whether the view ends up showing the offered document itself and not one it read anew.
    bool taken;
};

// GoogleTest finds this through the argument's type, so it has to stay in the namespace of
// ReadAheadCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const ReadAheadCase &c, std::ostream *out)
{
    *out << c.name;
}

class RichTextViewReadAhead : public testing::TestWithParam<ReadAheadCase>
{
};

TEST_P(RichTextViewReadAhead, ShowsTheDocumentReadAheadOnlyForTheSameBytesAndSettings)
{
    const QByteArray sheet = "{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 Arial;}}Wzory: "
                             "www.example.org/x\\par}";
    RichTextView view;
    // Set before readSettings() is called, so the rule is part of the settings the document is
    // read with.
    view.setLinkRule([](const QString &) { return true; });
    RichTextView::ReadAhead ahead;
    // The settings and the view's thread are captured while the lambda is made, here on the view's
    // thread, so the reader never touches the view. `ahead` and `sheet` are captured by reference,
    // which holds because the test waits for the thread before it uses them again.
    std::unique_ptr<QThread> reader(
        QThread::create([&, settings = view.readSettings(), viewThread = QThread::currentThread()] {
            ahead = RichTextView::readAhead(sheet, settings, viewThread);
        }));
    reader->start();
    reader->wait();
    // A QObject can be moved to another thread only from the one it lives in, so the reader has to
    // hand the document over before it ends. The view could not fetch it afterwards.
    ASSERT_EQ(ahead.document->thread(), QThread::currentThread());
    // Taken before the move below empties `ahead`. It turns null when the document is deleted, so
    // it shows the document's fate without owning it.
    const QPointer<QTextDocument> offered = ahead.document.get();
    view.offerReadAhead(std::move(ahead));
    GetParam().meanwhile(view);

    // The space stands after the closing brace and adds nothing to the text, so the bytes differ
    // while the check of Text() holds for both.
    const QByteArray shown = GetParam().sameBytes ? sheet : sheet + " ";
    load(view, shown);
    EXPECT_EQ(view.document() == offered.data(), GetParam().taken);
    // Not taken, it is gone, and the view reads the bytes as it stands.
    EXPECT_EQ(offered.isNull(), !GetParam().taken);
    EXPECT_EQ(view.Text(), QStringLiteral("Wzory: www.example.org/x"));
    QTextCursor link(view.document());
    // charFormat() describes the character before the cursor, so position + 1 asks about the first
    // "w" of the address.
    link.setPosition(int(view.Text().indexOf(QStringLiteral("www"))) + 1);
    EXPECT_EQ(link.charFormat().isAnchor(), view.autoURLDetect());

    // Each offer is for one load.
    load(view, sheet);
    // These bytes equal the ones read ahead, yet the document must be gone: a refused one was
    // deleted earlier, and one that was taken is replaced by this load.
    EXPECT_TRUE(offered.isNull());
}

// The settings themselves count, not their effect on this sheet: it has no pictures, yet switching
// them off refuses the offer. AnotherLinkRule likewise sets a rule that answers as the first one
// did, and is refused as a new rule.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextViewReadAhead,
    testing::Values(
        ReadAheadCase {"Unchanged", [](RichTextView &) {}, true, true},
        ReadAheadCase {"OtherBytes", [](RichTextView &) {}, false, false},
        ReadAheadCase {"NoPictures", [](RichTextView &v) { v.setAllowObjects(false); }, true,
                       false},
        ReadAheadCase {"NoLinks", [](RichTextView &v) { v.setAutoURLDetect(false); }, true, false},
        ReadAheadCase {"AnotherLinkRule",
                       [](RichTextView &v) { v.setLinkRule([](const QString &) { return true; }); },
                       true, false},
        ReadAheadCase {"Zoomed", [](RichTextView &v) { v.SetZoom(2.0); }, true, false}),
    NameCaseByItsName());
