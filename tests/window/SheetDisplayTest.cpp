// Choosing topics and the about sheet, over small fixture stores.

#include "ModalCatcher.h"
#include "WindowTestSupport.h"
#include "platform/richview/RichTextView.h"
#include "platform/widgets/ChangeReportingList.h"

#include <QLabel>
#include <QResource>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

TEST(SheetDisplay, ShowsTheChosenTopicFromItsTopEveryTime)
{
    const auto window = FixtureWindow();
    EXPECT_EQ(window->Tytul->text(), "Elektrostatyka");
    EXPECT_TRUE(window->Scena->Text().startsWith("Elektrostatyka\nPrawo Coulomba"));
    for (int round = 0; round < 10; ++round) {
        for (int row : {1, 3, 1}) {
            window->Menu->setCurrentRow(row);
            ASSERT_EQ(window->Tytul->text(), FixtureTopics()[row].name) << round;
            ASSERT_TRUE(window->Scena->Text().startsWith(FixtureTopics()[row].name)) << round;
            ASSERT_EQ(window->Scena->SelStart(), 0);
            ASSERT_EQ(window->Scena->SelLength(), 0);
        }
    }
}

TEST(SheetDisplay, AboutSheetLeavesTheListAlone)
{
    const auto window = FixtureWindow();
    window->Menu->setCurrentRow(1);
    window->PkPomocClick();
    EXPECT_EQ(window->Tytul->text(), "O programie");
    EXPECT_TRUE(window->Scena->Text().startsWith("Wzornik Fizyczny"));
    EXPECT_TRUE(window->Menu->item(1)->isSelected());

    // The entry still selected: no state changes, so its sheet does not come back.
    window->Menu->setCurrentRow(1);
    EXPECT_EQ(window->Tytul->text(), "O programie");
    window->Menu->setCurrentRow(2);
    EXPECT_EQ(window->Tytul->text(), "Optyka");
    EXPECT_TRUE(window->Scena->Text().contains("Prawo załamania"));
}

TEST(SheetDisplay, CaptionsFindTheirItemWhateverTheLetterCase)
{
    const auto window = FixtureWindow();
    window->Menu->item(2)->setText(QStringLiteral("OPTYKA"));
    window->Menu->setCurrentRow(2);
    EXPECT_EQ(window->Tytul->text(), "OPTYKA");
    EXPECT_TRUE(window->Scena->Text().contains("Prawo załamania"));
}

TEST(SheetDisplay, CaptionThatNamesNoItemShowsAnEmptySheetSilently)
{
    const auto window = FixtureWindow();
    ModalCatcher boxes;
    window->Menu->item(3)->setText(QStringLiteral("Nieznany temat"));
    window->Menu->setCurrentRow(3);
    EXPECT_EQ(window->Tytul->text(), "Nieznany temat");
    EXPECT_TRUE(window->Scena->Text().isEmpty());
    EXPECT_EQ(boxes.count, 0);
    // Nothing is stuck: the next choice shows its sheet.
    window->Menu->setCurrentRow(1);
    EXPECT_TRUE(window->Scena->Text().startsWith("Fale"));
}

TEST(SheetDisplay, TopicThatCannotBeUnpackedShowsItsTitleAndAnEmptySheet)
{
    const QByteArray form = FixtureFormWithDamagedTopic(FixtureTopics(), 2);
    ASSERT_FALSE(form.isEmpty());
    TMenuGL window(form);
    ModalCatcher boxes;
    window.Menu->setCurrentRow(2);
    EXPECT_EQ(window.Tytul->text(), "Optyka");
    EXPECT_TRUE(window.Scena->Text().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.count, 0);
}

// The first topic is unpacked while the window is made, beside it: when that fails, the window
// still opens on it with its title and an empty sheet, and shows it so again when chosen anew.
TEST(SheetDisplay, AFirstTopicThatCannotBeUnpackedStillOpensTheWindow)
{
    const QByteArray form = FixtureFormWithDamagedTopic(FixtureTopics(), 0);
    ASSERT_FALSE(form.isEmpty());
    ModalCatcher boxes;
    TMenuGL window(form);
    const QString first = window.Menu->item(0)->text();
    EXPECT_EQ(window.Tytul->text(), first);
    EXPECT_TRUE(window.Scena->Text().isEmpty());
    window.Menu->setCurrentRow(1);
    EXPECT_FALSE(window.Scena->Text().isEmpty());
    window.Menu->setCurrentRow(0);
    EXPECT_EQ(window.Tytul->text(), first);
    EXPECT_TRUE(window.Scena->Text().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.count, 0);
}

// The built-in form is read where the program holds it, not copied: a resource built
// compressed would be unpacked into a copy of 4 MB at every start.
TEST(SheetDisplay, TheBuiltInFormIsReadWhereItLies)
{
    const QResource resource(QStringLiteral(":/form/MenuGL.form"));
    ASSERT_TRUE(resource.isValid());
    EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression);
    EXPECT_EQ(TMenuGL::EmbeddedForm().constData(), reinterpret_cast<const char *>(resource.data()));
    // Its items refer to it; any other form's bytes may go, and are copied.
    EXPECT_EQ(TMenuGL::BytesOfForm(TMenuGL::EmbeddedForm()), FormBytes::Lasting);
    const QByteArray copy(TMenuGL::EmbeddedForm().constData(), TMenuGL::EmbeddedForm().size());
    EXPECT_EQ(TMenuGL::BytesOfForm(copy), FormBytes::Copied);
}

} // namespace
