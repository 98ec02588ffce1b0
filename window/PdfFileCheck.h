#pragma once

// Whether a PDF file came out whole. Qt's PDF writer counts the bytes it hands on, not those
// that reach the file, and ignores a failed write: a file cut short or missing a piece still
// counts as printed. Its cross-reference table records where each part begins by that count,
// so the file is whole when the table stands where the trailer says, with every entry, and the
// file ends with the trailer.

#include <QString>

// True when `path` holds a PDF with its header, its cross-reference table at the offset the
// trailer names and all its entries, and the end-of-file mark last.
bool PdfFileIsWhole(const QString &path);
