#pragma once

#include "platform/richedit/ReaderLimits.h"

#include <QByteArrayView>
#include <QtGlobal>

class QTextDocument;
class TextSink;

struct RtfReadOptions
{
    // False: text only. Picture data is stepped over undecoded and no picture is shown.
    bool allowObjects = true;
    // With text only: each picture that would be shown leaves U+FFFC at its place, as a
    // document read with pictures has it, so character positions agree with the shown view.
    bool pictureMarks = false;
    // With text only and marks: each marked picture's legend (its linear text and quantities)
    // is handed to the sink after its mark; its data and its computable form are stepped over
    // unread, as the whole picture is without it.
    bool pictureText = false;
    // Pictures are scaled once, at load, to their goal size times this ratio.
    qreal devicePixelRatio = 1.0;
    // A PNG is checked (chunks, sizes) but decoded only when it is drawn, from the bytes it
    // keeps: for a document laid out with PicturePlaceholder::registerWith.
    bool decodePngWhenDrawn = false;
    ReaderLimits limits;
};

// Reads an RTF document into a QTextDocument. It reads what the sheets and common word
// processors write and steps over the rest; it never fails on broken RTF once the bytes
// start as RTF: whatever can be read is kept.
class RtfReader
{
public:
    // The bytes start with "{\rtf" (after white space).
    static bool isRtf(QByteArrayView data);

    // Replaces the document's content. Throws RtfError when the bytes are not RTF.
    // Pictures that could not be decoded are PicturePlaceholder objects: a document that
    // is laid out needs PicturePlaceholder::registerWith.
    static void read(QByteArrayView data, QTextDocument &document,
                     const RtfReadOptions &options = {});
    // Reads the text alone into `sink`, as `read` with `allowObjects` off would put it into a
    // document (options.pictureMarks decides the pictures' marks), without making one.
    static void read(QByteArrayView data, TextSink &sink, const RtfReadOptions &options = {});
};
