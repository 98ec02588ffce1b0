// Entry point for tests that need a QApplication (widgets, fonts, printing).
#include "platform/richedit/FontSubstitutes.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Qt's offscreen screen is 800 x 600 by default, where the zoom stops at 150 %, the largest
    // step that fits. The tests' screen is 1920 x 1200, on which every step of the window fits.
    // The folder is beside the working folder and named relative to it: a Windows path's drive
    // colon would end the platform's option list early.
    QTemporaryDir folder(QStringLiteral("offscreen-screen-XXXXXX"));
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if ((platform.isEmpty() || platform == "offscreen") && folder.isValid()) {
        QFile config(folder.filePath(QStringLiteral("offscreen.json")));
        if (config.open(QIODevice::WriteOnly)) {
            config.write(R"({"screens": [{"name": "tests", "x": 0, "y": 0, "width": 1920,
                "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            config.close();
            qputenv("QT_QPA_PLATFORM",
                    "offscreen:configfile=" +
                        QDir::current().relativeFilePath(config.fileName()).toUtf8());
        }
    } else if (platform.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
