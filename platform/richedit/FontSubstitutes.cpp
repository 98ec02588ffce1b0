#include "platform/richedit/FontSubstitutes.h"

#include "platform/richedit/RtfFontTable.h"

#include <QFont>
#include <QStringList>

namespace {

// Windows names and their metric-compatible families.
struct Substitute
{
    const char *windows;
    const char *installed;
};

constexpr Substitute Substitutes[] = {
    {"Arial", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"MS Serif", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
    {"Symbol", "Liberation Sans"},
};

// The script variants Windows adds to a family's name.
constexpr const char *Suffixes[] = {"",        " CE",       " Cyr",      " Greek",       " Tur",
                                    " Baltic", " (Hebrew)", " (Arabic)", " (Vietnamese)"};

void substitute(const QString &name)
{
    if (name.isEmpty() || !QFont::substitutes(name).isEmpty())
        return;
    for (const Substitute &s : Substitutes) {
        for (const char *suffix : Suffixes) {
            if (name.compare(QLatin1String(s.windows) + QLatin1String(suffix),
                             Qt::CaseInsensitive) == 0) {
                QFont::insertSubstitution(name, QLatin1String(s.installed));
                return;
            }
        }
    }
}

} // namespace

void FontSubstitutes::install(const RtfFontTable &fonts)
{
    for (const RtfFont &font : fonts.fonts()) {
        substitute(font.name);
        substitute(font.altName);
    }
}
