#pragma once

// A formula picture as the sheets carry it: the bitmap as a 24-bit device-independent bitmap,
// wrapped in a Windows metafile of four records, in an RTF \pict group; and before it, the way
// word processors write a picture twice, the dense PNG with what the formula says.

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace FormulaPicture {

constexpr int PixelsPerMetre = 3780; // 96 dots an inch
constexpr int TwipsPerPixel = 15;
constexpr int WidestAtFullSize = 261; // pixels; wider pictures are shown reduced
constexpr int HexDigitsPerLine = 78;

// \picw, \pich: hundredths of a millimetre at 3780 pixels a metre, fraction dropped.
QSize metricSize(QSize pixels);
// \picwgoal, \pichgoal: 15 twips a pixel; a picture wider than the view takes is reduced to
// 261 pixels' width with its aspect kept.
QSize goalSize(QSize pixels);

// 40-byte information header, 24 bits a pixel, bottom-up rows padded to four bytes.
QByteArray dib(const QImage &image);
// SetWindowOrg, SetWindowExt, StretchDIB of the whole bitmap, the end record.
QByteArray metafile(const QImage &image);
// {\pict\wmetafile8\picw..\pich..\picwgoal..\pichgoal.. CR LF, hexadecimal lines, }
QByteArray rtfGroup(const QImage &image);

// {\*\shppict{\pict\pngblip (the metafile's size words){\*\picprop{\sp{\sn wzDescription}
// {\sv description}}{\sp{\sn wzTeX}{\sv tex}}{\sp{\sn wzQuantities}{\sv quantities}}} CR LF,
// hexadecimal lines, }} then {\nonshppict rtfGroup(screen)}. The PNG shows the same canvas as
// `screen`, denser. `quantities` is RTF already (FormulaQuantities::rtfValue); without them
// the property is left out. So is wzComputable after it, RTF already
// (SheetComputables::rtfValue), for a formula without a computable form.
QByteArray rtfGroups(const QImage &screen, const QByteArray &densePng, const QString &description,
                     const QString &tex, const QByteArray &quantities = {},
                     const QByteArray &computable = {});

} // namespace FormulaPicture
