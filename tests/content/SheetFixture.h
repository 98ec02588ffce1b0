#pragma once

// A small topic sheet that follows every convention: title, empty paragraph, one section of a
// heading with a Polish letter and one formula picture. Tests change one thing in it at a time.

#include <QByteArray>
#include <QString>

namespace SheetFixture {

inline const QString Name = QStringLiteral("Hydrostatyka");

QByteArray sheet();
// The formula picture's group alone, 112 × 36 pixels in nine colours.
QByteArray picture();

} // namespace SheetFixture
