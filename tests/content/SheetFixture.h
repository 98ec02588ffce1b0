#pragma once

// A small topic sheet that follows every convention: title, empty paragraph, one section of a
// heading with a Polish letter and one formula, its dense picture followed by its metafile.
// Tests change one thing in it at a time.

#include <QByteArray>
#include <QImage>
#include <QString>

namespace SheetFixture {

inline const QString Name = QStringLiteral("Hydrostatyka");

QByteArray sheet();
// The formula picture's group alone, 112 × `height` pixels in nine colours.
QByteArray picture(int height = 36);
// The dense picture's group, {\pict\pngblip ...{\*\picprop ...} PNG}, `factor` times the
// metafile's pixels, the PNG as `format` (Indexed8 as the sheets have it).
QByteArray densePicture(int factor = 4, QImage::Format format = QImage::Format_Indexed8);
// {\*\shppict densePicture()}{\nonshppict picture()}
QByteArray formula();

} // namespace SheetFixture
