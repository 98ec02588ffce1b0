#pragma once

#include <QTextFormat>

// Facts about a picture kept on its character format: for the dump, copying, reading aloud and
// drawing it again at another density.
namespace PictureProperty {

constexpr int Kind = QTextFormat::UserProperty + 1; // QString: wmf, dib, png ...
constexpr int SourceSize = QTextFormat::UserProperty + 2; // QSize: the picture's own pixels
constexpr int Error = QTextFormat::UserProperty + 3; // QString: why it shows a placeholder
constexpr int Width = QTextFormat::UserProperty + 4; // qreal: goal width of a placeholder
constexpr int Height = QTextFormat::UserProperty + 5; // qreal: goal height of a placeholder
constexpr int BulletText = QTextFormat::UserProperty + 6; // QString, on a list format
constexpr int Description = QTextFormat::UserProperty + 7; // QString: the picture's linear text
constexpr int TeX = QTextFormat::UserProperty + 8; // QString: the TeX it was typeset from
// QString: the document's UserResource holding the picture's own PNG or JPEG bytes
constexpr int EncodedName = QTextFormat::UserProperty + 9;
// Quantities (QList<Quantity>): what the symbols of the formula it shows stand for
constexpr int Quantities = QTextFormat::UserProperty + 10;
// QString: the formula's computable form as its picture carries it (wzComputable), unread
constexpr int Computable = QTextFormat::UserProperty + 11;

} // namespace PictureProperty
