/*
 * Puts Qt's built-in texts into Polish through a translator that wraps the loaded catalogue and
 * answers a few strings itself. Installation tries the folders in order and keeps the first
 * translator that both loads and installs. Qt's lookups then reach translate, which checks its
 * fixed wordings before the catalogue.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>
#include <memory>

namespace {

// Qt's Polish catalogue, with the few words where it parts from what Polish desktop programs
// write on their buttons ("Zachowaj" and "Wydrukuj", where a user looks for "Zapisz" and
// "Drukuj", the words of the program's own menu).
class PolishQtTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool loadCatalogue(const QString &folder)
    {
        return m_catalogue.load(QStringLiteral("qtbase_pl"), folder);
    }

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        struct Wording
        {
            const char *context;
            const char *source;
            const char *text;
        };
        // Context and source must both match, ampersand included: "Save" gives "Zapisz" under
        // QPlatformTheme, but under QFileDialog it goes to the catalogue.
        static constexpr Wording wordings[] = {
            {"QFileDialog", "&Save", "&Zapisz"},        {"QFileDialog", "Save As", "Zapisz jako"},
            {"QPlatformTheme", "Save", "Zapisz"},       {"QPrintDialog", "&Print", "&Drukuj"},
            {"QPrintPreviewDialog", "Print", "Drukuj"},
        };
        // strcmp must not be given a null pointer.
        if (context && sourceText) {
            for (const Wording &wording : wordings) {
                if (std::strcmp(context, wording.context) == 0 &&
                    std::strcmp(sourceText, wording.source) == 0)
                    return QString::fromUtf8(wording.text);
            }
        }
        return m_catalogue.translate(context, sourceText, disambiguation, n);
    }

    // The base class itself has nothing loaded, and installTranslator returns false for a
    // translator that reports itself empty.
    bool isEmpty() const override { return m_catalogue.isEmpty(); }

private:
    QTranslator m_catalogue;
};

} // namespace

QStringList QtTranslationFolders()
{
    QStringList folders {QCoreApplication::applicationDirPath() + QStringLiteral("/translations"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    // The first of two equal paths stays, so the search order holds.
    folders.removeDuplicates();
    return folders;
}

QTranslator *InstallQtTranslations(QCoreApplication &application)
{
    for (const QString &folder : QtTranslationFolders()) {
        // Unless released below, the translator is deleted before the next folder is tried.
        auto translator = std::make_unique<PolishQtTranslator>(&application);
        if (translator->loadCatalogue(folder) &&
            QCoreApplication::installTranslator(translator.get()))
            return translator.release(); // the application's child
    }
    return nullptr;
}
