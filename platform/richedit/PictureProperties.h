#pragma once

#include <QTextFormat>

// Facts about a picture kept on its character format, for the dump and the tests.
namespace PictureProperty {

constexpr int Kind = QTextFormat::UserProperty + 1; // QString: wmf, dib, png ...
constexpr int SourceSize = QTextFormat::UserProperty + 2; // QSize: the picture's own pixels
constexpr int Error = QTextFormat::UserProperty + 3; // QString: why it shows a placeholder
constexpr int Width = QTextFormat::UserProperty + 4; // qreal: goal width of a placeholder
constexpr int Height = QTextFormat::UserProperty + 5; // qreal: goal height of a placeholder
constexpr int BulletText = QTextFormat::UserProperty + 6; // QString, on a list format

} // namespace PictureProperty
