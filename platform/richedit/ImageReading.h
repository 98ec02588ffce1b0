#pragma once

// Reading images with their format told. Left to find a format itself, Qt loads the library of
// every image-format plugin to ask each whether it reads the bytes: 2-3 ms at the first picture
// of the process, on the way to the window's first paint. Told the format and kept from
// guessing, Qt loads no plugin for a format it reads itself (BMP, PNG) and only the plugin
// that names any other.

#include <QByteArray>
#include <QImage>
#include <QString>

class QImageReader;

// Keeps the reader from guessing: it reads only as `format`, which it must have been given.
void ReadOnlyAsTold(QImageReader &reader);

// A file of a known format, such as the window's own bitmaps; a null image when it cannot be read.
QImage ReadImageFile(const QString &fileName, const char *format);

// Encoded bytes, their format told by their signature (PNG, JPEG, BMP); bytes of any other
// format are read as Qt finds them. A null image when they cannot be read.
QImage DecodeImage(const QByteArray &bytes);
