#pragma once

// A formula of a sheet: the picture that shows it with the texts the sheet writer gave it, the
// heading it stands under and its place in the sheet.

#include "book/Computable.h"
#include "platform/richedit/Quantity.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <optional>
#include <vector>

struct Formula
{
    int topic = -1; // the sheet's index in the book
    int position = -1; // of the picture, in the sheet view's character positions
    QString heading; // the bold heading the formula stands under
    QString linearText; // the picture's alternative text, e.g. "F = m · a"
    QString tex; // the TeX it was typeset from; empty for a picture without one
    QImage picture; // as decoded at load; null when only the encoded bytes are kept
    QByteArray encodedPicture; // the dense picture's own PNG or JPEG bytes, if it has them
    Quantities quantities; // what its symbols stand for; empty for a picture without them
    QString computableText; // its picture's wzComputable as read; empty for most formulas

    // The picture, decoded from its bytes when the load kept only those.
    QImage Picture() const;
    // Whether the sheet gives it a computable form (which may still fail to read).
    bool hasComputable() const { return !computableText.isEmpty(); }
    // Its computable form with the rearrangements' pictures, read from the sheet each time it
    // is asked for, under its heading and linear text; nothing when it has none or the sheet's
    // form cannot be read.
    std::optional<ComputableFormula> computable() const;
};

// Every picture of a sheet's document in order, with its heading. Throws RtfError when the
// bytes cannot be read at all.
std::vector<Formula> ReadFormulas(int topic, const QByteArray &document);
// The same formulas with only their places, headings, linear texts and quantities, as the
// search keeps them: read text-only, no picture decoded, no computable form read.
std::vector<Formula> ReadFormulaWords(int topic, const QByteArray &document);
