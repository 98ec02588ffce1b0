// Writes the form table as shell assignments, "NAME_BOX="x y w h"", for the end-to-end scripts,
// which judge screenshots by the same places the window is built from.

#include "FormTable.h"

#include <cstdio>

namespace {

void box(const char *name, QRect r)
{
    std::printf("%s_BOX=\"%d %d %d %d\"\n", name, r.x(), r.y(), r.width(), r.height());
}

} // namespace

int main()
{
    std::printf("# Written by wzornik-form-table from window/FormTable.h; do not edit.\n");
    std::printf("WINDOW_W=%d\nWINDOW_H=%d\n", Form::WindowSize.width(), Form::WindowSize.height());
    box("TITLE", Form::Tytul);
    box("SHEET", Form::Scena);
    // The view above the panel, less the row that meets the panel's border.
    box("SHEET_WITH_PANEL",
        {Form::Scena.topLeft(), QSize(Form::Scena.width(), Form::ScenaHeightWithPanel - 1)});
    box("LIST", Form::Menu);
    box("PANEL", Form::PanelSzukaj);
    box("QUERY", Form::EdSzukaj.translated(Form::PanelSzukaj.topLeft()));
    box("SEARCH_BUTTON", Form::PkSzukajWzoru.translated(Form::PanelSzukaj.topLeft()));
    for (const Form::Button &button : Form::Buttons) {
        char name[32];
        std::snprintf(name, sizeof name, "BUTTON_%s", button.hint);
        for (char *c = name; *c; ++c)
            if (*c >= 'a' && *c <= 'z')
                *c = char(*c - 'a' + 'A');
        box(name,
            {button.left, Form::ButtonTop, Form::ButtonImage.width(), Form::ButtonImage.height()});
    }
    return 0;
}
