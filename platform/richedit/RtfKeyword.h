#pragma once

#include <span>
#include <string_view>

// How a control word acts: sets a state (Flag), turns a state on or off (Toggle, \b0 is
// off), carries a number (Value), opens a destination (Destination) or stands for a
// character (Symbol).
enum class RtfKind { Flag, Toggle, Value, Destination, Symbol };

// Every control word the reader understands; several words may share one meaning.
enum class RtfWord {
    AlignCenter,
    AlignJustify,
    AlignLeft,
    AlignRight,
    Ansi,
    AnsiCodePage,
    Background,
    Bin,
    Blue,
    Bold,
    Bullet,
    BulletFont,
    BulletIndent,
    BulletLevelBody,
    BulletLevelBullet,
    BulletLevelContinue,
    BulletStart,
    BulletTextAfter,
    BulletTextBefore,
    Cell,
    Color,
    ColorTable,
    DefaultFont,
    DefaultTab,
    DibBitmap,
    Down,
    EmDash,
    EmSpace,
    EmfBlip,
    EnDash,
    EnSpace,
    Field,
    FieldInstruction,
    FieldResult,
    FirstIndent,
    Font,
    FontAltName,
    FontCharset,
    FontFamily,
    FontPitch,
    FontSize,
    FontTable,
    Green,
    Hidden,
    Highlight,
    InTable,
    Italic,
    JpegBlip,
    LeftDoubleQuote,
    LeftIndent,
    LeftQuote,
    LeftToRightMark,
    Line,
    Mac,
    MacPict,
    NonShapePicture,
    NoSuperSub,
    Numbering,
    Object,
    ObjectResult,
    Par,
    ParagraphDefault,
    Pc,
    Pca,
    Picture,
    PictureGoalHeight,
    PictureGoalWidth,
    PictureHeight,
    PictureProperties,
    PictureScaleX,
    PictureScaleY,
    PictureWidth,
    Plain,
    PmMetafile,
    PngBlip,
    QuarterEmSpace,
    Red,
    RightDoubleQuote,
    RightIndent,
    RightQuote,
    RightToLeftMark,
    Row,
    Rtf,
    Shape,
    ShapePicture,
    ShapeProperty,
    ShapePropertyName,
    ShapePropertyValue,
    ShapeResult,
    Skip,
    SpaceAfter,
    SpaceBefore,
    Strike,
    Sub,
    Super,
    Tab,
    TabStop,
    Underline,
    UnderlineNone,
    Unicode,
    UnicodeSkip,
    Up,
    WBitmap,
    WMetafile,
    ZeroWidthJoiner,
    ZeroWidthNonJoiner,
};

struct RtfKeyword
{
    std::string_view name;
    RtfKind kind;
    RtfWord word;
};

// The keyword of that name, or nullptr for a word the reader does not know.
const RtfKeyword *findRtfKeyword(std::string_view name);

// The whole table, sorted by name (byte order).
std::span<const RtfKeyword> rtfKeywords();
