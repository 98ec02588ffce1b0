#pragma once

// The form's table: where each control of the main window stands, how large it is, and which
// font and colour it shows, in the form's own pixels (96 dpi). The window builds itself from
// here, and the tests and the end-to-end scripts read the same table (the latter through the
// shell file that `wzornik-form-table` writes at build time), so a place is changed in one spot.

#include <QRect>
#include <QRgb>
#include <QSize>

namespace Form {

// The window's size when the background picture is missing; otherwise the picture's size.
inline constexpr QSize WindowSize {478, 299};

// Character heights in pixels at 96 dpi, of the form's face ("MS Sans Serif").
inline constexpr int TextPixels = 11;
inline constexpr int LogoPixels = 19;

inline constexpr QRect Tytul {304, 266, 161, 25};
inline constexpr QRect TkTytul2 {169, 16, 289, 33};
inline constexpr QRect TkTytul {168, 14, 289, 33};

// The white panels of the background picture that the sheet view and the list stand on.
inline constexpr QRect SheetPanel {179, 77, 286, 176};
inline constexpr QRect ListPanel {61, 121, 102, 170};

inline constexpr QRect Scena {180, 79, 284, 172};
// The sheet view's height while the search panel covers its lower part.
inline constexpr int ScenaHeightWithPanel = 130;

inline constexpr QRect Menu {62, 122, 100, 169};
inline constexpr QSize MenuIcon {32, 32};
// One column of cells as wide as the list, so each icon stands centred over its caption.
inline constexpr QSize MenuGrid {84, 66};
// The width of the list's thin scroll bar, and of the sheet's beside it, so the two grow alike.
inline constexpr int ScrollBarWidth = 12;

inline constexpr QRect PanelSzukaj {180, 208, 285, 41};
// The panel's children stand in its client area, inside its one-pixel border; these places
// are counted from the panel's outer corner.
inline constexpr int PanelBorder = 1;
inline constexpr QRect Label1 {1, 1, 281, 13};
inline constexpr QRect Label2 {9, 17, 67, 13};
inline constexpr QRect PkSzukajWzoru {225, 13, 49, 21};
inline constexpr QRect EdSzukaj {81, 15, 140, 21};

// The search's status ("3 z 12"), in the panel's top row, right of Label1's centred caption.
inline constexpr QRect SearchStatus {222, 1, 60, 13};
// The results list opens under the query box, as wide as the panel; it is a window of its own,
// so it may reach past the window's lower edge. Places counted from the panel's lower-left
// corner.
inline constexpr QSize SearchResults {285, 128};
inline constexpr int SearchResultRow = 18;

// The hidden view of the form, which the step-by-step search no longer needs.
inline constexpr QRect RESzukaj {164, 23, 13, 10};

// The picture buttons of the top bar: the strip's normal image (hover and pressed follow it),
// the left edge, and the hint, which is also the command's name.
struct Button
{
    const char *hint;
    int imageBase;
    int left;
};
inline constexpr int ButtonTop = 20;
inline constexpr QSize ButtonImage {22, 22};
inline constexpr Button Buttons[] = {
    {"Zamknij", 0, 434},
    {"Pomoc", 3, 402},
    {"Drukuj", 6, 192},
    {"Szukaj", 9, 162},
};
// The key colour of the button strip's pictures.
inline constexpr QRgb ButtonKey = qRgb(255, 0, 255);

// Text colours.
inline constexpr QRgb TytulColour = qRgb(0, 255, 0);
inline constexpr QRgb LogoShadowColour = qRgb(0, 0, 0);
inline constexpr QRgb LogoColour = qRgb(0, 128, 255);
inline constexpr QRgb PanelColour = qRgb(148, 148, 148);
inline constexpr QRgb Label1Colour = qRgb(0, 0, 255);
inline constexpr QRgb Label2Colour = qRgb(255, 255, 255);
inline constexpr QRgb SzukajWzoruColour = qRgb(0, 0, 255);

} // namespace Form
