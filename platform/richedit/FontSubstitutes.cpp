#include "platform/richedit/FontSubstitutes.h"

#include <QFont>
#include <QStringList>

namespace {

// A Windows name and its metric-compatible stand-ins, first choice first.
struct Substitute
{
    const char *windows;
    QStringList installed;
    // The form's own fonts: Windows has them, so nothing is installed for them there.
    bool formFont = false;
};

const Substitute Substitutes[] = {
    {"Arial", {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}, true},
    {"MS Sans Serif", {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}, true},
    {"Microsoft Sans Serif", {QStringLiteral("Liberation Sans")}},
    {"Helvetica", {QStringLiteral("Liberation Sans")}},
    {"Tahoma", {QStringLiteral("DejaVu Sans")}},
    {"Verdana", {QStringLiteral("DejaVu Sans")}},
    {"Times New Roman", {QStringLiteral("Liberation Serif")}},
    {"MS Serif", {QStringLiteral("Liberation Serif")}},
    {"Courier New", {QStringLiteral("Liberation Mono")}},
    {"Courier", {QStringLiteral("Liberation Mono")}},
    {"Symbol", {QStringLiteral("Liberation Sans")}},
};

// The script variants Windows adds to a family's name.
constexpr const char *Suffixes[] = {"",        " CE",       " Cyr",      " Greek",       " Tur",
                                    " Baltic", " (Hebrew)", " (Arabic)", " (Vietnamese)"};

void install()
{
    for (const Substitute &s : Substitutes) {
        for (const char *suffix : Suffixes) {
            QStringList installed = s.installed;
#ifdef Q_OS_WIN
            // Windows has the form's fonts, and reads a script variant ("Arial CE") in the
            // family it names, as its own font substitutes do.
            if (s.formFont && *suffix == '\0')
                continue;
            if (*suffix != '\0')
                installed.prepend(QLatin1String(s.windows));
#endif
            const QString name = QLatin1String(s.windows) + QLatin1String(suffix);
            // A substitution made earlier in the process stays.
            if (QFont::substitutes(name).isEmpty())
                QFont::insertSubstitutions(name, installed);
        }
    }
}

} // namespace

void InstallFontSubstitutes()
{
    static const bool installed = (install(), true);
    Q_UNUSED(installed);
}
