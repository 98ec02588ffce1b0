#pragma once

// Qt's own texts (the buttons and labels of the print and file dialogs, the message boxes'
// buttons) in Polish, whatever the system's language, as the program's own texts are.

#include <QString>
#include <QStringList>

class QCoreApplication;
class QTranslator;

// The folders searched for Qt's catalogue, in order: "translations" beside the program (the
// Windows package puts it there), then Qt's own translations folder.
QStringList QtTranslationFolders();

// Loads Qt's catalogue "qtbase_pl.qm" (with the program's own words for Save and Print) from the
// first folder that has it and installs it in `application`, which owns it. Returns it, or nullptr
// when no folder has it (the dialogs then speak Qt's English, and nothing else changes).
QTranslator *InstallQtTranslations(QCoreApplication &application);
