// Printing, links, the context menu and the keys of the window.

#include "ModalCatcher.h"
#include "WindowTestSupport.h"
#include "platform/richedit/RichTextView.h"
#include "platform/widgets/PictureControl.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl &url) { opened.append(url); }
};

class Links : public testing::Test
{
protected:
    Links()
    {
        for (const char *scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder, "open");
    }
    ~Links() override
    {
        for (const char *scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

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
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Wzornik"));
    const auto window = FixtureWindow();
    ModalCatcher boxes;
    window->PkDrukujClick();
    EXPECT_EQ(boxes.count, 1);
    EXPECT_EQ(boxes.title, "Wzornik");
    EXPECT_FALSE(boxes.text.isEmpty());
}

class Keys : public testing::Test
{
protected:
    void SetUp() override
    {
        window->ShowCentred();
        window->activateWindow();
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
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(window->PanelSzukaj->isVisible());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(Keys, ControlQCloses)
{
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}

TEST(ContextMenu, OffersTheFourCommands)
{
    const auto window = FixtureWindow();
    window->show();
    QStringList texts;
    // The menu as it opens over the picture, read before it is closed.
    QTimer::singleShot(50, [&texts] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            for (const QAction *action : menu->actions())
                texts.append(action->text());
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(100, 60),
                            window->Tlo->mapToGlobal(QPoint(100, 60)));
    QCoreApplication::sendEvent(window->Tlo, &event);
    // The window's four commands first, then, after a separator, the zoom.
    EXPECT_EQ(texts, (QStringList {"Zamknij", "Pomoc", "Drukuj", "Szukaj", "", "Powiększ",
                                   "Pomniejsz", "Rozmiar oryginalny"}));
}

} // namespace

#include "CommandsTest.moc"
