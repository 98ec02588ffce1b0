#pragma once

// Turns a typeset formula, rendered large in grey on white, into the sheet's picture: reduced
// to screen size by averaging, its ink quantised to a few grey levels between near-black and
// white, trimmed to the ink with an even white margin, left-aligned on a minimum canvas. The
// ink always starts the same margin below the picture's top, so every heading stands the same
// distance above its formula; a flat formula is padded to the minimum height below its ink.

#include <QImage>

namespace FormulaBitmap {

constexpr QRgb Ink = 0xff221e1f; // RGB(34, 30, 31)
constexpr QRgb Paper = 0xffffffff;
constexpr int Levels = 12; // ink, paper and ten greys between
constexpr int Margin = 4;
constexpr int MinWidth = 112;
constexpr int MinHeight = 36;
constexpr int MaxWidth = 428;
constexpr int MaxHeight = 171;
constexpr int DenseLevels = 16; // the dense picture's: paper, ink and fourteen greys

// `rendered` is `factor` times the final resolution, dark ink on white. Throws SourceError
// when the formula is blank or comes out larger than a sheet's picture may be. With `dense`,
// also the picture at the rendering's own density: the same canvas `factor` times over, the
// ink where the screen picture has it, as an image of DenseLevels palette entries from paper
// (0) to ink, without the screen picture's boost (at that density the strokes keep their
// weight).
QImage fromRendering(const QImage &rendered, int factor, QImage *dense = nullptr);

// The colour of ink coverage level `level` (0 paper ... Levels - 1 ink).
QRgb levelColour(int level);

} // namespace FormulaBitmap
