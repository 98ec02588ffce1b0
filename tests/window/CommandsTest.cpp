// Printing, links, the context menu and the keys of the window.

#include "HostTool.h"
#include "ModalCatcher.h"
#include "UrlRecorder.h"
#include "WindowTestSupport.h"
#include "platform/richview/RichTextView.h"
#include "platform/widgets/ChangeReportingList.h"
#include "platform/widgets/PictureControl.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <gtest/gtest.h>

namespace {

// Members are built in the order they are declared and destroyed in reverse, so the recorder is
// there before the window and outlives it.
class Links : public testing::Test
{
protected:
    UrlRecorder recorder;
    std::unique_ptr<TMenuGL> window = FixtureWindow();
};

TEST_F(Links, BothViewsHandWebAndMailAddressesOnWithEitherButton)
{
    Q_EMIT window->Scena->URLClick(QStringLiteral("www.example.org"), Qt::LeftButton);
    Q_EMIT window->Scena->URLClick(QStringLiteral("https://example.org/a"), Qt::RightButton);
    Q_EMIT window->RESzukaj->URLClick(QStringLiteral("autor@example.org"), Qt::LeftButton);
    EXPECT_EQ(recorder.opened,
              (QList<QUrl> {QUrl(QStringLiteral("http://www.example.org")),
                            QUrl(QStringLiteral("https://example.org/a")),
                            QUrl(QStringLiteral("mailto:autor@example.org"))}));
}

// A local file, a path, a bare program name and an empty text are neither web nor mail addresses.
// Besides opening nothing, they must leave the sheet's text as it was.
TEST_F(Links, AnythingElseIsNotOpened)
{
    const QString shown = window->Scena->Text();
    for (const char *text : {"file:///etc/passwd", "/bin/sh", "calc.exe", ""})
        window->ScenaURLClick(QString::fromLatin1(text), Qt::LeftButton);
    EXPECT_TRUE(recorder.opened.isEmpty());
    EXPECT_EQ(window->Scena->Text(), shown);
}

TEST(Printing, FailureIsReportedWithTheErrorsMessage)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer exists; printing is tested end to end";
    // The box is expected to carry this name as its title. It is set for the whole process, so
    // each test that compares the title sets it for itself.
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Wzornik"));
    const auto window = FixtureWindow();
    // Has to exist before the click, because the box comes up and is answered while PkDrukujClick
    // is still running.
    ModalCatcher boxes;
    window->PkDrukujClick();
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(boxes.title, "Wzornik");
    EXPECT_FALSE(boxes.text.isEmpty());
}

// Answers the dialogs of the printing choices as they come, each through `answer`, and keeps
// what each was: its class name and title.
class DialogAnswers : public QObject
{
public:
    // Must be created before the call that opens the dialogs. That call blocks in the dialog's own
    // event loop, which still runs the timer, so `answer` is called from inside it.
    explicit DialogAnswers(std::function<void(QWidget *)> answer)
        : m_answer(std::move(answer))
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *dialog = QApplication::activeModalWidget();
            // The timer goes on ticking while a dialog is up; comparing with m_last keeps it from
            // being answered and listed twice.
            if (!dialog || dialog == m_last)
                return;
            // Set before the answer is given, since an answer may itself run the event loop and
            // let the timer in again.
            m_last = dialog;
            seen.append(QString::fromLatin1(dialog->metaObject()->className()));
            m_answer(dialog);
        });
        m_timer.start();
    }

    QStringList seen;

private:
    std::function<void(QWidget *)> m_answer;
    // Becomes null when the dialog is destroyed, so a later dialog that happens to get the same
    // address still counts as new.
    QPointer<QWidget> m_last;
    QTimer m_timer;
};

// The "-" makes pdftotext write to its standard output instead of to a file beside the PDF.
QString pdfText(const QString &path)
{
    return RunHostTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
}

// Saves into `path` in the file dialog and keeps the name it first suggested.
void saveAs(QWidget *dialog, const QString &path, QString *suggested)
{
    auto *files = qobject_cast<QFileDialog *>(dialog);
    // The ASSERT macros need a function returning void, which is why the suggested name comes back
    // through a pointer. Callers that don't need it pass null.
    ASSERT_NE(files, nullptr) << dialog->metaObject()->className();
    EXPECT_EQ(files->windowTitle(), "Zapisz jako PDF");
    // Read before the path is typed, while the dialog still holds its own suggestion.
    if (suggested && !files->selectedFiles().isEmpty())
        *suggested = files->selectedFiles().constFirst();
    // Typed into the name box, as a user types it: selectFile changes the dialog's folder only
    // once its file model has loaded the new one, so a quick accept could save in the folder it
    // opened in.
    auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    name->setText(path);
    // accept() is public in QDialog but protected in QFileDialog, hence the call through the base
    // class.
    static_cast<QDialog *>(files)->accept();
}

TEST(PrintingChoices, SaveAsPdfWritesTheSheetShownUnderTheNameChosen)
{
    QTemporaryDir folder;
    const auto window = FixtureWindow();
    window->show();
    window->Menu->setCurrentRow(1); // "Fale"
    ASSERT_EQ(window->Tytul->text(), "Fale");
    // Given without a suffix on purpose: "arkusz" has to be saved as "arkusz.pdf".
    const QString path = folder.filePath(QStringLiteral("arkusz"));
    QString suggested;
    DialogAnswers answers([&](QWidget *dialog) { saveAs(dialog, path, &suggested); });
    window->SaveAsPdf();
    EXPECT_EQ(answers.seen, QStringList {"QFileDialog"});
    // The dialog suggests the topic's name, and the file takes the PDF suffix.
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("/Fale.pdf"))) << suggested.toStdString();
    ASSERT_TRUE(QFile::exists(path + QStringLiteral(".pdf")));
    // One text must be in the PDF and another must be missing, so a file with the wrong sheet, or
    // with more than the sheet shown, fails.
    const QString text = pdfText(path + QStringLiteral(".pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("Źródło fali"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Elektrostatyka")));
}

TEST(PrintingChoices, ACancelledSaveWritesNothing)
{
    QTemporaryDir folder;
    const auto window = FixtureWindow();
    window->show();
    ModalCatcher errors;
    DialogAnswers answers([](QWidget *dialog) {
        if (auto *files = qobject_cast<QFileDialog *>(dialog))
            files->reject();
    });
    window->SaveAsPdf();
    EXPECT_EQ(answers.seen, QStringList {"QFileDialog"});
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST(PrintingChoices, APdfThatCannotBeWrittenIsReportedWithItsName)
{
    QTemporaryDir scratch;
    const QString folder = scratch.filePath(QStringLiteral("teczka"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/arkusz.pdf");
    const auto window = FixtureWindow();
    window->show();
    QString reported;
    // Called twice: first for the file dialog, then for the box with the error. accept() only ends
    // the dialog's event loop; the save goes on once this function has returned, so the folder is
    // already gone when the file is to be written.
    DialogAnswers answers([&](QWidget *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
            reported = box->text();
            // The box is modal too, and SaveAsPdf would not return until it is closed.
            box->done(QMessageBox::Ok);
        } else {
            saveAs(dialog, path, nullptr);
            // The folder goes between the choice and the writing.
            QDir(folder).removeRecursively();
        }
    });
    window->SaveAsPdf();
    EXPECT_EQ(answers.seen, (QStringList {"QFileDialog", "QMessageBox"}));
    EXPECT_EQ(reported,
              QStringLiteral("Nie udało się zapisać pliku PDF %1: folder %2 nie istnieje.")
                  .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder)))
        << reported.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(PrintingChoices, WithoutAPrinterTheErrorBoxOffersAPdfInstead)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a default printer exists; printing is tested end to end";
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Wzornik"));
    struct Case
    {
        const char *button;
        // The dialogs expected, in order. Cancelling must end with the box, so a file dialog after
        // it would fail the case.
        QStringList dialogs;
        bool saved;
    };
    const Case cases[] = {
        {"Zapisz jako PDF…", {"QMessageBox", "QFileDialog"}, true},
        {"Anuluj", {"QMessageBox"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("arkusz.pdf"));
        const auto window = FixtureWindow();
        window->show();
        QString title, text;
        QStringList buttons;
        DialogAnswers answers([&](QWidget *dialog) {
            auto *box = qobject_cast<QMessageBox *>(dialog);
            // Whatever is not a message box has to be the file dialog that follows from the first
            // button; saveAs checks that it is.
            if (!box) {
                saveAs(dialog, path, nullptr);
                return;
            }
            title = box->windowTitle();
            text = box->text();
            for (QAbstractButton *button : box->buttons())
                buttons.append(button->text());
            // A second loop, so that all the texts are collected before a click closes the box.
            for (QAbstractButton *button : box->buttons())
                if (button->text() == QString::fromUtf8(c.button))
                    button->click();
        });
        window->PkDrukujClick();
        EXPECT_EQ(answers.seen, c.dialogs);
        EXPECT_EQ(title, "Wzornik");
        EXPECT_EQ(text, "Brak domyślnej drukarki.");
        EXPECT_TRUE(buttons.contains("Zapisz jako PDF…")) << buttons.join(", ").toStdString();
        EXPECT_EQ(QFile::exists(path), c.saved);
        if (c.saved)
            EXPECT_TRUE(pdfText(path).contains(QStringLiteral("Prawo Coulomba")));
    }
}

TEST(PrintingChoices, ThePrintDialogOffersTheFitToThePageWidthChecked)
{
    const auto window = FixtureWindow();
    window->show();
    // Both stay false if the dialog has no such check box, so a missing one fails the test as a
    // wrong text or state would.
    bool offered = false, checked = false;
    QString title;
    DialogAnswers answers([&](QWidget *dialog) {
        title = dialog->windowTitle();
        if (auto *fit = dialog->findChild<QCheckBox *>(QStringLiteral("fitToPageWidth"))) {
            // Worded as on the window's menu.
            offered = fit->text() == QStringLiteral("Dopasuj wydruk do szerokości strony");
            checked = fit->isChecked();
        }
        // Rejected, so that nothing is printed. QWidget has no reject(), hence the cast.
        static_cast<QDialog *>(dialog)->reject();
    });
    window->PrintWithDialog();
    EXPECT_EQ(answers.seen, QStringList {"QPrintDialog"});
    EXPECT_EQ(title, "Drukuj");
    EXPECT_TRUE(offered);
    EXPECT_TRUE(checked);
}

// The print dialog's output to a file goes through the same checked path as a save: a file
// written whole, with no temporary file beside it, or a box naming the file and the reason.
TEST(PrintingChoices, ThePrintDialogsFileIsWrittenWholeOrNotAtAll)
{
    struct Case
    {
        const char *what;
        bool folderGoes; // removed between the dialog and the writing
    };
    for (const Case c : {Case {"written", false}, Case {"the folder gone", true}}) {
        SCOPED_TRACE(c.what);
        QTemporaryDir scratch;
        const QString folder = scratch.filePath(QStringLiteral("teczka"));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/wydruk.pdf");
        const auto window = FixtureWindow();
        window->show();
        QString reported;
        // Tells whether the file entry was really found and chosen. Without it, a dialog built
        // differently would show only as a missing PDF.
        bool toFile = false;
        DialogAnswers answers([&](QWidget *dialog) {
            if (auto *box = qobject_cast<QMessageBox *>(dialog)) {
                reported = box->text();
                box->done(QMessageBox::Ok);
                return;
            }
            // Qt's own dialog: its last printer entry is the PDF file, then the file's name.
            auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
            // Both are looked up by the object names Qt gives them inside its dialog, so they may
            // be null; the answer then skips the file and the ASSERT after the call stops the
            // test.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            if (printers && name) {
                printers->setCurrentIndex(printers->count() - 1);
                name->setText(path);
                toFile = true;
            }
            // As with the save, the writing starts only after this answer returns, so a folder
            // removed right below is missing by then.
            static_cast<QDialog *>(dialog)->accept();
            if (c.folderGoes)
                QDir(folder).removeRecursively();
        });
        window->PrintWithDialog();
        ASSERT_TRUE(toFile) << "no file entry in the print dialog";
        if (c.folderGoes) {
            EXPECT_EQ(answers.seen, (QStringList {"QPrintDialog", "QMessageBox"}));
            EXPECT_EQ(reported,
                      QStringLiteral("Nie udało się zapisać pliku PDF %1: folder %2 nie istnieje.")
                          .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(folder)));
            // The folder must not be created anew for the file's sake.
            EXPECT_FALSE(QFile::exists(folder));
        } else {
            EXPECT_EQ(answers.seen, QStringList {"QPrintDialog"});
            EXPECT_TRUE(pdfText(path).contains(QStringLiteral("Prawo Coulomba")));
            // Hidden entries are listed too, so a temporary file left under a name with a leading
            // dot would also show up beside "wydruk.pdf".
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                      QStringList {"wydruk.pdf"});
        }
    }
}

TEST(PrintingChoices, TheMenusFitChoiceIsWhatThePrintDialogStartsWith)
{
    const auto window = FixtureWindow();
    window->show();
    QAction *fitChoice = nullptr;
    // The action is found by its text, the same wording the print dialog's check box carries.
    for (QAction *action : window->actions()) {
        if (action->text() == QStringLiteral("Dopasuj wydruk do szerokości strony"))
            fitChoice = action;
    }
    ASSERT_NE(fitChoice, nullptr);
    ASSERT_TRUE(fitChoice->isCheckable());
    EXPECT_TRUE(fitChoice->isChecked());
    fitChoice->setChecked(false);
    // Starts as the opposite of what is expected, so only a dialog that was really read can turn
    // it false.
    bool checked = true;
    DialogAnswers answers([&](QWidget *dialog) {
        if (auto *fit = dialog->findChild<QCheckBox *>(QStringLiteral("fitToPageWidth"))) {
            checked = fit->isChecked();
            // A choice made in a dialog that is then cancelled is not kept.
            fit->setChecked(true);
        }
        static_cast<QDialog *>(dialog)->reject();
    });
    window->PrintWithDialog();
    EXPECT_EQ(answers.seen, QStringList {"QPrintDialog"});
    EXPECT_FALSE(checked);
    // The dialog's box was checked before the cancel, so an unchecked menu entry here shows that
    // the cancelled choice was dropped.
    EXPECT_FALSE(fitChoice->isChecked());
}

class Keys : public testing::Test
{
protected:
    // In SetUp and not in a constructor, because ASSERT cannot be used there; a failure here also
    // keeps the test's body from running.
    void SetUp() override
    {
        window->ShowCentred();
        window->activateWindow();
        // Shortcuts act only in an active window, so keys sent earlier could be lost.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    std::unique_ptr<TMenuGL> window = FixtureWindow();
};

TEST_F(Keys, HelpSearchPanelAndClose)
{
    QTest::keyClick(window.get(), Qt::Key_F1);
    EXPECT_EQ(window->Tytul->text(), "O programie");
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(window->PanelSzukaj->isVisible());
    EXPECT_TRUE(window->EdSzukaj->hasFocus());
    // The same keys hide the panel again. Escape is therefore pressed with no panel open, and it
    // is the window that closes.
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(window->PanelSzukaj->isVisible());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Keys, ControlShiftPOpensThePrintDialogAndControlShiftSTheSave)
{
    DialogAnswers answers([](QWidget *dialog) { static_cast<QDialog *>(dialog)->reject(); });
    QTest::keyClick(window.get(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    // The dialog took the activation, so the window has to get it back before the second shortcut
    // can work.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(answers.seen, (QStringList {"QPrintDialog", "QFileDialog"}));
}

TEST_F(Keys, ControlQCloses)
{
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

// The whole menu is compared, with an empty text for each separator, so an entry that is added,
// renamed or moved has to be changed here as well. The point passed is a place in Tlo.
TEST(ContextMenu, OffersTheFourCommands)
{
    const auto window = FixtureWindow();
    window->show();
    // The menu over the picture.
    const QStringList texts = ContextMenuTexts(window->Tlo, QPoint(100, 60));
    // The window's commands in the order of the buttons, then, after separators, the printing
    // choices, the zoom and, last and away from the pointer, "Zamknij".
    EXPECT_EQ(texts,
              (QStringList {"Szukaj", "Drukuj", "Pomoc", "", "Drukuj…", "Podgląd wydruku…",
                            "Zapisz jako PDF…", "Drukuj wszystkie tematy…",
                            "Zapisz wszystkie jako PDF…", "Dopasuj wydruk do szerokości strony", "",
                            "Powiększ", "Pomniejsz", "Rozmiar oryginalny", "", "Zamknij"}));
}

} // namespace
