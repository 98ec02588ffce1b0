#pragma once

// Text as the sheets carry it: 7-bit bytes, letters outside ASCII as \'hh escapes of code
// page 1250, tabs as \tab.

#include <QByteArray>
#include <QString>

namespace RtfText {

// Throws SourceError for a character code page 1250 lacks.
QByteArray escape(const QString &text);

// A shape property's value ({\sv ...}): code page 1250 as \'hh, every other character as
// \uN? (signed, with "?" for readers that skip it, the sheets being \uc1).
QByteArray escapeProperty(const QString &text);

// Whether the text needs a font of character set 238 (it has a letter outside ASCII).
bool needsCentralEuropean(const QString &text);

} // namespace RtfText
