#pragma once

#include "platform/richedit/Quantity.h"

#include <QList>
#include <QString>

#include <memory>

class RtfDestination;
struct RtfField;
struct RtfShapePicture;

// Character formatting as the RTF words set it; turned into a QTextCharFormat on output.
struct RtfCharState
{
    enum class Position { Normal, Super, Sub };

    int font = -1; // -1: the document's default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int color = 0; // 0: automatic
    int highlight = 0;
    Position position = Position::Normal;

    bool operator==(const RtfCharState &) const = default;
};

// Paragraph formatting; lengths in twips as written.
struct RtfParaState
{
    enum class Align { Left, Center, Right, Justify };

    Align align = Align::Left;
    int firstIndent = 0;
    int leftIndent = 0;
    int rightIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    QList<int> tabStops;
    bool inTable = false;

    // A bullet from \pn: its text (already in Unicode) and the font it is drawn in.
    bool bullet = false;
    bool numbered = false;
    int bulletStart = 1;
    QString bulletText;
    int bulletFont = -1;

    bool operator==(const RtfParaState &) const = default;
};

// The state of one group; a copy is pushed at every '{' and dropped at its '}'.
struct RtfState
{
    std::shared_ptr<RtfDestination> destination;
    RtfCharState chars;
    RtfParaState para;
    int unicodeSkip = 1; // \ucN: bytes that stand in for each \uN
    QString linkTarget; // inside a HYPERLINK field's result
    std::shared_ptr<RtfField> field;
    bool starred = false; // \* seen: an unknown destination after it is skipped
    // The last \shppict of this group, which decides whether its \nonshppict is read; inside
    // either of the two, which one the pictures belong to.
    std::shared_ptr<RtfShapePicture> shapePicture;
    enum class PictureRole { Plain, Dense, Fallback } pictureRole = PictureRole::Plain;
};

// What a \pict says about itself in its \picprop: the alternative text, the TeX and the
// quantities of the formula it shows, and its computable form as the text the book reads.
struct PictureText
{
    QString description;
    QString tex;
    Quantities quantities;
    QString computable;
};

// A \shppict and the \nonshppict after it: the fallback is read only when the dense picture
// could not be shown, and then takes its place and its text.
struct RtfShapePicture
{
    bool denseShown = false;
    int placeholderPosition = -1; // where the dense picture's placeholder stands
    PictureText text;
};

// The field being read: its instruction, gathered from \fldinst.
struct RtfField
{
    QString instruction;
};
