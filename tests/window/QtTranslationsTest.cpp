// Qt's own dialogs speak Polish once the program's start-up has installed Qt's catalogue: the
// buttons a user meets in the print dialog, the file dialog and the error box.

#include "window/QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

// The translator acts on the whole application, so it is installed before each test of this
// fixture and taken out again after it.
class QtTranslations : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture owns the returned translator and deletes it in TearDown, after removing it
        // from the application.
        m_translator = InstallQtTranslations(*qApp);
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs, with
        // `m_translator` null.
        ASSERT_NE(m_translator, nullptr)
            << "no qtbase_pl.qm in " << QtTranslationFolders().join(", ").toStdString();
    }
    void TearDown() override
    {
        // The other tests read Qt's texts untranslated.
        QCoreApplication::removeTranslator(m_translator);
        delete m_translator;
    }

    // The dialogs are never shown, so isVisible() would be false for each button; isHidden()
    // leaves out only those hidden in their own right. The ampersand that marks the shortcut
    // letter is removed, since a translation may place it before any letter.
    static QStringList buttonTexts(const QWidget &dialog)
    {
        QStringList texts;
        for (const QPushButton *button : dialog.findChildren<QPushButton *>())
            if (!button->isHidden())
                texts.append(button->text().remove(QLatin1Char('&')));
        return texts;
    }

private:
    QTranslator *m_translator = nullptr;
};

TEST_F(QtTranslations, TheDialogsButtonsArePolish)
{
    QPrinter printer;
    QPrintDialog print(&printer);
    const QStringList printButtons = buttonTexts(print);
    EXPECT_TRUE(printButtons.contains("Drukuj")) << printButtons.join('|').toStdString();
    EXPECT_TRUE(printButtons.contains("Anuluj")) << printButtons.join('|').toStdString();

    QFileDialog save;
    // A native dialog is drawn by the platform and would not offer its buttons as QPushButton
    // children.
    save.setOption(QFileDialog::DontUseNativeDialog);
    // In this mode the accepting button reads Save instead of Open.
    save.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList saveButtons = buttonTexts(save);
    EXPECT_TRUE(saveButtons.contains("Zapisz")) << saveButtons.join('|').toStdString();
    EXPECT_TRUE(saveButtons.contains("Anuluj")) << saveButtons.join('|').toStdString();

    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&'), "Anuluj");
}

TEST(QtTranslationFolders, BesideTheProgramComesFirst)
{
    const QStringList folders = QtTranslationFolders();
    // first() must not be called on an empty list, so the test stops here if there are no folders.
    ASSERT_FALSE(folders.isEmpty());
    EXPECT_EQ(folders.first(), QCoreApplication::applicationDirPath() + "/translations");
}

} // namespace
