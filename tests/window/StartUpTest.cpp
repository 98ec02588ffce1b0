// The window as the program makes it: from the built-in form resource and the pictures.

#include "content/tools/pack/Catalogue.h"
#include "platform/richview/RichTextView.h"
#include "platform/widgets/ChangeReportingList.h"
#include "platform/widgets/PictureControl.h"
#include "store/Dane.h"
#include "window/FormTable.h"
#include "window/KodMenu.h"
#include "window/OutlineRegion.h"
#include "window/Przycisk.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace {

// The names come from the catalogue in the source tree, not from the built form, so a window
// compared with them is checked against a second source. The path is glued together as literals,
// so WZORNIK_SOURCE_DIR must be defined as a string literal.
QStringList catalogueNames()
{
    QStringList names;
    for (const CatalogueEntry &entry : StoreEntries(
             ReadCatalogue(QStringLiteral(WZORNIK_SOURCE_DIR "/content/sheets/catalogue.txt")),
             QStringLiteral("Dane")))
        names.append(entry.name);
    return names;
}

// The first sheet is shown from the document its unpacking thread read, not read again.
TEST(StartUp, ShowsTheFirstSheetFromTheDocumentReadAhead)
{
    // Static, because a message handler is a plain function pointer: the lambda below can capture
    // nothing, yet may use a static local. Being static, it also outlives the test, hence the
    // clear() for a repeated run.
    static QStringList reports;
    reports.clear();
    // The rule and the handler must both be in place before the window is made, since the report
    // is expected during its construction.
    QLoggingCategory::setFilterRules(QStringLiteral("wzornik.view.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &context, const QString &text) {
            // The category can be null, so it is tested before it is compared. Messages of other
            // categories are dropped, not passed on to the previous handler.
            if (context.category &&
                QLatin1String(context.category) == QLatin1String("wzornik.view"))
                reports.append(text);
        });
    {
        // The inner block ends the window's life before the handler is put back, so what it
        // reports while being destroyed is collected too.
        TMenuGL window;
        EXPECT_FALSE(window.Scena->Text().isEmpty());
    }
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
#ifdef Q_OS_WIN
    // Only unpacked ahead there (FirstSheetAhead.cpp).
    EXPECT_TRUE(reports.isEmpty());
#else
    // Joining the reports makes one comparison check their number as well: a second report would
    // add a "|" and its text, and none would leave nothing to match.
    EXPECT_EQ(reports.join(QLatin1Char('|')).toStdString(), "document read ahead: taken");
#endif
}

TEST(StartUp, ShowsTheFirstTopicInAWindowOfThePicturesSize)
{
    TMenuGL window;
    // The global pointer must name this window as soon as the constructor returns.
    EXPECT_EQ(MenuGL, &window);
    EXPECT_EQ(window.windowTitle(), "Wzornik");
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(window.size(), QSize(478, 299));
    EXPECT_EQ(window.TkTytul->text(), "Wzornik");
    EXPECT_EQ(window.TkTytul2->text(), "Wzornik");
    ASSERT_GT(window.Menu->count(), 0);
    EXPECT_TRUE(window.Menu->item(0)->isSelected());
    EXPECT_EQ(window.Tytul->text(), window.Menu->item(0)->text());
    EXPECT_FALSE(window.Scena->Text().trimmed().isEmpty());
    EXPECT_EQ(window.Scena->SelStart(), 0);
    EXPECT_EQ(window.Scena->verticalScrollBar()->value(), 0);

    // isVisibleTo() asks whether the panel would show if the window were shown. This window is not
    // shown, so isVisible() would be false for the panel whatever its own state.
    EXPECT_FALSE(window.PanelSzukaj->isVisibleTo(&window));
    EXPECT_EQ(window.Scena->geometry(), Form::Scena);
    EXPECT_FALSE(window.RESzukaj->isVisibleTo(&window));
    // The ampersand makes S the button's mnemonic; the keyboard tests press Alt+S for it.
    EXPECT_EQ(window.PkSzukajWzoru->text(), "&Szukaj");
}

// The icon's sizes are decoded once the window has been shown and painted, not on the way to it:
// the shown window has them, and so has the application for its dialogs.
TEST(StartUp, TheShownWindowHasTheProgramsIconInItsSizes)
{
    TMenuGL window;
    window.ShowCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto hasSizes = [](const QIcon &icon) {
        const QList<QSize> sizes = icon.availableSizes();
        return sizes.contains(QSize(32, 32)) && sizes.contains(QSize(48, 48)) &&
            sizes.contains(QSize(256, 256));
    };
    // QTRY_VERIFY runs the event loop while it polls, which lets the late decoding happen; a
    // single check here could come too early.
    QTRY_VERIFY(hasSizes(window.windowIcon()));
    EXPECT_TRUE(hasSizes(QApplication::windowIcon()));
    EXPECT_EQ(window.windowIcon().pixmap(QSize(48, 48)).size(), QSize(48, 48));
}

TEST(StartUp, ListsTheTopicsInStoreOrderWithTheTopicIcon)
{
    TMenuGL window;
    const QStringList expected = catalogueNames();
    // The fixed count keeps a catalogue read as empty or cut short from matching a list that is
    // just as short. It has to follow when a topic is added or removed.
    ASSERT_EQ(expected.size(), 17);
    QStringList captions;
    for (int i = 0; i < window.Menu->count(); ++i) {
        captions.append(window.Menu->item(i)->text());
        EXPECT_FALSE(window.Menu->item(i)->icon().isNull()) << i;
    }
    // Comparing whole lists checks the number of entries, their captions and their order at once.
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(window.Menu->item(0)->text(), "Elektrostatyka");
    EXPECT_EQ(window.Menu->selectedItems().size(), 1);
}

TEST(StartUp, FillingTheListLoadsNoSheet)
{
    TMenuGL window;
    // Only the first topic has been unpacked: the others keep their packed, shorter content.
    const TDaneItem *first = window.Dane->ItemByIndex(0);
    EXPECT_EQ(first->Size(), first->FileSize());
    for (int i = 1; i < window.Menu->count(); ++i) {
        const TDaneItem *item = window.Dane->ItemByIndex(i);
        // This needs packing to make the topic smaller. A topic so short that it does not shrink
        // would fail here although nothing had unpacked it. It also takes list row i and store
        // item i to be the same topic.
        EXPECT_LT(item->Size(), item->FileSize()) << item->Name().toStdString();
    }
}

TEST(StartUp, PlacesTheButtonsInTheSocketsWithTheirHints)
{
    // Each hint names the command and its key.
    const std::map<std::string, QString> hints {{"Zamknij", "Zamknij (Esc)"},
                                                {"Pomoc", "Pomoc (F1)"},
                                                {"Drukuj", "Drukuj (Ctrl+P)"},
                                                {"Szukaj", "Szukaj (Ctrl+F)"}};
    TMenuGL window;
    // The form table's buttons, in its order, are the window's four button fields.
    const TPrzycisk *buttons[] = {window.PkZamknij, window.PkPomoc, window.PkDrukuj,
                                  window.PkSzukaj};
    // The loop below uses one index for both arrays, so a difference in length has to stop the
    // test before it reads past the shorter one.
    ASSERT_EQ(std::size(buttons), std::size(Form::Buttons));
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const Form::Button &e = Form::Buttons[i];
        const TPrzycisk *button = buttons[i];
        ASSERT_NE(button, nullptr) << e.hint;
        // The table holds just the left edge of a button; the top and the size are shared by the
        // whole row.
        EXPECT_EQ(button->geometry(), QRect(QPoint(e.left, Form::ButtonTop), Form::ButtonImage))
            << e.hint;
        EXPECT_EQ(button->Tag(), e.imageBase) << e.hint;
        EXPECT_EQ(button->ShownImage(), e.imageBase) << e.hint;
        // at() throws for a hint missing from the map, so a button added to the form without an
        // entry above fails the test.
        EXPECT_EQ(button->toolTip(), hints.at(e.hint));
        EXPECT_EQ(button->accessibleName(), e.hint);
        // For the hint "Szukaj" this gives "PkSzukaj", the form of name by which the tab order
        // tests recognise the focused button.
        EXPECT_EQ(button->objectName(), QStringLiteral("Pk") + e.hint);
    }
}

TEST(StartUp, ButtonCornersShowTheBackgroundNotFuchsia)
{
    TMenuGL window;
    // grab() paints the window without showing it. Both images are converted to RGB32, whose
    // pixels read with full alpha as qRgb() gives them, so the numbers can be compared directly.
    const QImage shown = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage background = window.Tlo->Picture().convertToFormat(QImage::Format_RGB32);
    for (const TPrzycisk *button :
         {window.PkZamknij, window.PkPomoc, window.PkDrukuj, window.PkSzukaj}) {
        // One point indexes both images, which holds while the background is drawn unscaled from
        // the window's origin.
        const QPoint corner = button->geometry().topLeft();
        EXPECT_NE(shown.pixel(corner), qRgb(255, 0, 255));
        EXPECT_EQ(shown.pixel(corner), background.pixel(corner));
        // Without this check a button that was not drawn at all would pass, since its corner would
        // show the background too.
        EXPECT_NE(shown.pixel(button->geometry().center()),
                  background.pixel(button->geometry().center()));
    }
}

TEST(StartUp, SearchButtonTogglesThePanelAndTheViewsHeight)
{
    TMenuGL window;
    window.PkSzukajClick();
    EXPECT_TRUE(window.PanelSzukaj->isVisibleTo(&window));
    // Opening the panel shortens the view from below: its top left corner and its width stay as
    // they were.
    EXPECT_EQ(window.Scena->geometry(),
              QRect(Form::Scena.topLeft(), QSize(Form::Scena.width(), Form::ScenaHeightWithPanel)));
    EXPECT_EQ(window.PanelSzukaj->geometry(), Form::PanelSzukaj);
    window.PkSzukajClick();
    EXPECT_FALSE(window.PanelSzukaj->isVisibleTo(&window));
    EXPECT_EQ(window.Scena->geometry(), Form::Scena);
}

TEST(StartUp, ErrorInTheFormEndsConstruction)
{
    EXPECT_ANY_THROW(TMenuGL(QByteArray("TPF0 not a form")));
    // When a constructor throws, the destructor of that object does not run, so clearing the
    // pointer cannot be left to the window's destructor.
    EXPECT_EQ(MenuGL, nullptr);
}

// The outline of the committed background picture -------------------------------------------

class CommittedOutline : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running. The tests rely on the indexed format:
    // one byte per pixel lets constScanLine(y)[x] be read as the pixel's palette index.
    void SetUp() override
    {
        ASSERT_EQ(picture.format(), QImage::Format_Indexed8);
        ASSERT_EQ(picture.size(), QSize(478, 299));
    }

    // Sizes of the 4-connected areas of pixels for which `inside` holds; with `touching`,
    // only of those that touch (or do not touch) the picture's edge.
    std::vector<int> areas(const std::function<bool(int, int)> &inside, bool borderAreas) const
    {
        const int w = picture.width();
        const int h = picture.height();
        // One flag per pixel, row after row: pixel (x, y) is at y * w + x.
        std::vector<char> seen(size_t(w * h), 0);
        std::vector<int> sizes;
        for (int y0 = 0; y0 < h; ++y0) {
            for (int x0 = 0; x0 < w; ++x0) {
                if (seen[size_t(y0 * w + x0)] || !inside(x0, y0))
                    continue;
                int size = 0;
                bool border = false;
                std::deque<QPoint> queue {{x0, y0}};
                // A pixel is marked when it is queued, not when it is taken out. Otherwise two
                // neighbours could queue it twice and it would be counted twice in the size.
                seen[size_t(y0 * w + x0)] = 1;
                while (!queue.empty()) {
                    const QPoint p = queue.front();
                    queue.pop_front();
                    ++size;
                    // One pixel on the edge is enough to make the whole area a border area, so
                    // this can be decided only after the queue has run empty.
                    border |= p.x() == 0 || p.y() == 0 || p.x() == w - 1 || p.y() == h - 1;
                    // Diagonal neighbours are left out, so two areas that meet just at a corner
                    // count as two.
                    for (const QPoint d :
                         {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                        const QPoint q = p + d;
                        if (q.x() < 0 || q.y() < 0 || q.x() >= w || q.y() >= h)
                            continue;
                        if (seen[size_t(q.y() * w + q.x())] || !inside(q.x(), q.y()))
                            continue;
                        seen[size_t(q.y() * w + q.x())] = 1;
                        queue.push_back(q);
                    }
                }
                if (border == borderAreas)
                    sizes.push_back(size);
            }
        }
        std::sort(sizes.begin(), sizes.end());
        return sizes;
    }

    QImage picture {QStringLiteral(":/pictures/Tlo.bmp")};
};

TEST_F(CommittedOutline, CutsEveryKeyPixelRunByRun)
{
    // The top left pixel defines the key, so it has to lie outside the drawn shape. Palette
    // indices are compared, not colours.
    const uchar key = picture.constScanLine(0)[0];
    const auto isKey = [&](int x, int y) {
        return picture.constScanLine(y)[x] == key;
    };
    int runs = 0;
    int mostInARow = 0;
    int row = -1;
    int inRow = 0;
    // A run is the half-open range from a to b in row y. Runs on rows 5, 5 and 6 would make inRow
    // 1, 2 and 1, and mostInARow 2; this needs the runs of a row to be reported together.
    ForEachKeyRun(picture, [&](int a, int b, int y) {
        ++runs;
        inRow = y == row ? inRow + 1 : 1;
        row = y;
        mostInARow = std::max(mostInARow, inRow);
        // Each run is maximal: key pixels only, with no key pixel just before or after it.
        for (int x = a; x < b; ++x)
            ASSERT_TRUE(isKey(x, y));
        // A failed ASSERT returns from the lambda alone, so it does not end the test. The bounds
        // are tested first to keep isKey() inside the row.
        ASSERT_TRUE(a == 0 || !isKey(a - 1, y));
        ASSERT_TRUE(b == picture.width() || !isKey(b, y));
    });
    int starts = 0;
    qint64 drawn = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // A run starts at a key pixel with no key pixel to its left: a row of key, key, drawn,
            // key has two starts. This count is made without ForEachKeyRun, so a skipped run shows
            // as a difference.
            starts += isKey(x, y) && (x == 0 || !isKey(x - 1, y));
            drawn += !isKey(x, y);
        }
    }
    EXPECT_EQ(runs, starts);
    EXPECT_LE(mostInARow, 8);

    const QRegion region = OutlineRegion(picture);
    // The rectangles of a QRegion do not overlap, so their areas add up to the number of pixels in
    // it.
    qint64 area = 0;
    for (const QRect &rect : region)
        area += qint64(rect.width()) * rect.height();
    EXPECT_EQ(area, drawn);
    // The two bottom rows and the two outer columns on each side are key throughout.
    EXPECT_EQ(region.boundingRect(), QRect(QPoint(2, 0), QPoint(475, 296)));
    RecordProperty("runs", runs);
    RecordProperty("pixels_in_window", int(area));

    TMenuGL window;
    EXPECT_EQ(window.mask(), region);
}

TEST_F(CommittedOutline, HasFourHolesAndTwoPieces)
{
    const uchar key = picture.constScanLine(0)[0];
    const QRegion region = OutlineRegion(picture);
    const auto isKey = [&](int x, int y) {
        return picture.constScanLine(y)[x] == key;
    };
    // Key areas that do not reach the picture's edge are the holes; the margin reaches it and is
    // left out by the second argument.
    EXPECT_EQ(areas(isKey, false).size(), 4u) << "enclosed key areas";
    // Holes are cut out of the window like the margin.
    const auto inWindow = [&](int x, int y) {
        return region.contains(QPoint(x, y));
    };
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(inWindow(x, y), !isKey(x, y)) << x << "," << y;
    // The region reaches the top row, so a piece may touch the picture's edge or not. Both kinds
    // are collected, as together they are the pieces of the window.
    std::vector<int> pieces = areas(inWindow, true);
    const std::vector<int> inner = areas(inWindow, false);
    pieces.insert(pieces.end(), inner.begin(), inner.end());
    EXPECT_EQ(pieces.size(), 2u) << "the machine with the left panel, and the right panel";
}

} // namespace
