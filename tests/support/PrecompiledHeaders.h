// The headers that most test files include, parsed once per build into the precompiled header
// that every test program shares (tests/support/CMakeLists.txt): GoogleTest's, and the Qt Core,
// Gui and Widgets classes the tests use most. QtTest stays out: what its headers declare depends
// on the Qt modules a program links (QT_GUI_LIB, QT_WIDGETS_LIB) and on its folder
// (QT_TESTCASE_BUILDDIR), so one build of them could not serve every program.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>
