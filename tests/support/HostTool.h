#pragma once

// Runs one of the machine's own programs (pdfinfo, pdftotext, ...) and gives its standard output.
// A test of the Windows build runs under Wine on a Linux machine, where those programs are Linux
// ones: Wine starts them but hands back neither their output nor a handle to wait on, so there
// the program writes into a file that appears, whole, when it has ended.
#include <QString>
#include <QStringList>

QString RunHostTool(const QString &program, const QStringList &arguments);
