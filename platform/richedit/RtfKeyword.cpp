/*
 * Maps the name of a control word to what the reader does with it. The rows are constant data; the
 * first lookup builds a hash table of pointers to them, which later lookups share and only read. A
 * slot is computed from the length and a few bytes of the name, so different names may want the
 * same one: building moves on to the next free slot, and searching walks the same path until the
 * name or an empty slot turns up. Both must therefore use the same slot function and the same
 * step.
 */
#include "platform/richedit/RtfKeyword.h"

#include <array>
#include <cstdint>

namespace {

// Sorted by name, byte order, as rtfKeywords() gives them. An unknown destination after \* is
// skipped without a row; the word processors' large starred blocks (theme, styles, data
// store) have rows of their own so that they are skipped without the star too.
constexpr RtfKeyword Keywords[] = {
    {"ansi", RtfKind::Flag, RtfWord::Ansi},
    {"ansicpg", RtfKind::Value, RtfWord::AnsiCodePage},
    {"b", RtfKind::Toggle, RtfWord::Bold},
    {"bin", RtfKind::Value, RtfWord::Bin},
    {"blue", RtfKind::Value, RtfWord::Blue},
    {"bullet", RtfKind::Symbol, RtfWord::Bullet},
    {"cb", RtfKind::Value, RtfWord::Background},
    {"cell", RtfKind::Flag, RtfWord::Cell},
    {"cf", RtfKind::Value, RtfWord::Color},
    {"colorschememapping", RtfKind::Destination, RtfWord::Skip},
    {"colortbl", RtfKind::Destination, RtfWord::ColorTable},
    {"datastore", RtfKind::Destination, RtfWord::Skip},
    {"deff", RtfKind::Value, RtfWord::DefaultFont},
    {"deftab", RtfKind::Value, RtfWord::DefaultTab},
    {"dibitmap", RtfKind::Flag, RtfWord::DibBitmap},
    {"dn", RtfKind::Value, RtfWord::Down},
    {"emdash", RtfKind::Symbol, RtfWord::EmDash},
    {"emfblip", RtfKind::Flag, RtfWord::EmfBlip},
    {"emspace", RtfKind::Symbol, RtfWord::EmSpace},
    {"endash", RtfKind::Symbol, RtfWord::EnDash},
    {"enspace", RtfKind::Symbol, RtfWord::EnSpace},
    {"f", RtfKind::Value, RtfWord::Font},
    {"falt", RtfKind::Destination, RtfWord::FontAltName},
    {"fbidi", RtfKind::Flag, RtfWord::FontFamily},
    {"fcharset", RtfKind::Value, RtfWord::FontCharset},
    {"fdecor", RtfKind::Flag, RtfWord::FontFamily},
    {"fi", RtfKind::Value, RtfWord::FirstIndent},
    {"field", RtfKind::Destination, RtfWord::Field},
    {"fldinst", RtfKind::Destination, RtfWord::FieldInstruction},
    {"fldrslt", RtfKind::Destination, RtfWord::FieldResult},
    {"fmodern", RtfKind::Flag, RtfWord::FontFamily},
    {"fname", RtfKind::Destination, RtfWord::FontAltName},
    {"fnil", RtfKind::Flag, RtfWord::FontFamily},
    {"fonttbl", RtfKind::Destination, RtfWord::FontTable},
    {"footer", RtfKind::Destination, RtfWord::Skip},
    {"footerf", RtfKind::Destination, RtfWord::Skip},
    {"footerl", RtfKind::Destination, RtfWord::Skip},
    {"footerr", RtfKind::Destination, RtfWord::Skip},
    {"fprq", RtfKind::Value, RtfWord::FontPitch},
    {"froman", RtfKind::Flag, RtfWord::FontFamily},
    {"fs", RtfKind::Value, RtfWord::FontSize},
    {"fscript", RtfKind::Flag, RtfWord::FontFamily},
    {"fswiss", RtfKind::Flag, RtfWord::FontFamily},
    {"ftech", RtfKind::Flag, RtfWord::FontFamily},
    {"green", RtfKind::Value, RtfWord::Green},
    {"header", RtfKind::Destination, RtfWord::Skip},
    {"headerf", RtfKind::Destination, RtfWord::Skip},
    {"headerl", RtfKind::Destination, RtfWord::Skip},
    {"headerr", RtfKind::Destination, RtfWord::Skip},
    {"highlight", RtfKind::Value, RtfWord::Highlight},
    {"i", RtfKind::Toggle, RtfWord::Italic},
    {"info", RtfKind::Destination, RtfWord::Skip},
    {"intbl", RtfKind::Flag, RtfWord::InTable},
    {"jpegblip", RtfKind::Flag, RtfWord::JpegBlip},
    {"latentstyles", RtfKind::Destination, RtfWord::Skip},
    {"ldblquote", RtfKind::Symbol, RtfWord::LeftDoubleQuote},
    {"li", RtfKind::Value, RtfWord::LeftIndent},
    {"line", RtfKind::Symbol, RtfWord::Line},
    {"listtable", RtfKind::Destination, RtfWord::Skip},
    {"lquote", RtfKind::Symbol, RtfWord::LeftQuote},
    {"ltrmark", RtfKind::Symbol, RtfWord::LeftToRightMark},
    {"mac", RtfKind::Flag, RtfWord::Mac},
    {"macpict", RtfKind::Flag, RtfWord::MacPict},
    {"nestcell", RtfKind::Flag, RtfWord::Cell},
    {"nestrow", RtfKind::Flag, RtfWord::Row},
    {"nonshppict", RtfKind::Destination, RtfWord::NonShapePicture},
    {"nosupersub", RtfKind::Flag, RtfWord::NoSuperSub},
    {"objdata", RtfKind::Destination, RtfWord::Skip},
    {"object", RtfKind::Destination, RtfWord::Object},
    {"page", RtfKind::Flag, RtfWord::Par},
    {"par", RtfKind::Flag, RtfWord::Par},
    {"pard", RtfKind::Flag, RtfWord::ParagraphDefault},
    {"pc", RtfKind::Flag, RtfWord::Pc},
    {"pca", RtfKind::Flag, RtfWord::Pca},
    {"pich", RtfKind::Value, RtfWord::PictureHeight},
    {"pichgoal", RtfKind::Value, RtfWord::PictureGoalHeight},
    {"picprop", RtfKind::Destination, RtfWord::PictureProperties},
    {"picscalex", RtfKind::Value, RtfWord::PictureScaleX},
    {"picscaley", RtfKind::Value, RtfWord::PictureScaleY},
    {"pict", RtfKind::Destination, RtfWord::Picture},
    {"picw", RtfKind::Value, RtfWord::PictureWidth},
    {"picwgoal", RtfKind::Value, RtfWord::PictureGoalWidth},
    {"plain", RtfKind::Flag, RtfWord::Plain},
    {"pmmetafile", RtfKind::Value, RtfWord::PmMetafile},
    {"pn", RtfKind::Destination, RtfWord::Numbering},
    {"pnf", RtfKind::Value, RtfWord::BulletFont},
    {"pngblip", RtfKind::Flag, RtfWord::PngBlip},
    {"pnindent", RtfKind::Value, RtfWord::BulletIndent},
    {"pnlvlblt", RtfKind::Flag, RtfWord::BulletLevelBullet},
    {"pnlvlbody", RtfKind::Flag, RtfWord::BulletLevelBody},
    {"pnlvlcont", RtfKind::Flag, RtfWord::BulletLevelContinue},
    {"pnstart", RtfKind::Value, RtfWord::BulletStart},
    {"pntext", RtfKind::Destination, RtfWord::Skip},
    {"pntxta", RtfKind::Flag, RtfWord::BulletTextAfter},
    {"pntxtb", RtfKind::Flag, RtfWord::BulletTextBefore},
    {"qc", RtfKind::Flag, RtfWord::AlignCenter},
    {"qd", RtfKind::Flag, RtfWord::AlignJustify},
    {"qj", RtfKind::Flag, RtfWord::AlignJustify},
    {"ql", RtfKind::Flag, RtfWord::AlignLeft},
    {"qmspace", RtfKind::Symbol, RtfWord::QuarterEmSpace},
    {"qr", RtfKind::Flag, RtfWord::AlignRight},
    {"rdblquote", RtfKind::Symbol, RtfWord::RightDoubleQuote},
    {"red", RtfKind::Value, RtfWord::Red},
    {"result", RtfKind::Destination, RtfWord::ObjectResult},
    {"revtbl", RtfKind::Destination, RtfWord::Skip},
    {"ri", RtfKind::Value, RtfWord::RightIndent},
    {"row", RtfKind::Flag, RtfWord::Row},
    {"rquote", RtfKind::Symbol, RtfWord::RightQuote},
    {"rtf", RtfKind::Value, RtfWord::Rtf},
    {"rtlmark", RtfKind::Symbol, RtfWord::RightToLeftMark},
    {"sa", RtfKind::Value, RtfWord::SpaceAfter},
    {"sb", RtfKind::Value, RtfWord::SpaceBefore},
    {"sect", RtfKind::Flag, RtfWord::Par},
    {"shp", RtfKind::Destination, RtfWord::Shape},
    {"shpinst", RtfKind::Destination, RtfWord::Skip},
    {"shppict", RtfKind::Destination, RtfWord::ShapePicture},
    {"shprslt", RtfKind::Destination, RtfWord::ShapeResult},
    {"sn", RtfKind::Destination, RtfWord::ShapePropertyName},
    {"sp", RtfKind::Destination, RtfWord::ShapeProperty},
    {"strike", RtfKind::Toggle, RtfWord::Strike},
    {"stylesheet", RtfKind::Destination, RtfWord::Skip},
    {"sub", RtfKind::Flag, RtfWord::Sub},
    {"super", RtfKind::Flag, RtfWord::Super},
    {"sv", RtfKind::Destination, RtfWord::ShapePropertyValue},
    {"tab", RtfKind::Symbol, RtfWord::Tab},
    {"tc", RtfKind::Destination, RtfWord::Skip},
    {"themedata", RtfKind::Destination, RtfWord::Skip},
    {"tx", RtfKind::Value, RtfWord::TabStop},
    {"u", RtfKind::Value, RtfWord::Unicode},
    {"uc", RtfKind::Value, RtfWord::UnicodeSkip},
    {"ul", RtfKind::Toggle, RtfWord::Underline},
    {"uld", RtfKind::Toggle, RtfWord::Underline},
    {"uldash", RtfKind::Toggle, RtfWord::Underline},
    {"uldb", RtfKind::Toggle, RtfWord::Underline},
    {"ulnone", RtfKind::Flag, RtfWord::UnderlineNone},
    {"ulth", RtfKind::Toggle, RtfWord::Underline},
    {"ulw", RtfKind::Toggle, RtfWord::Underline},
    {"up", RtfKind::Value, RtfWord::Up},
    {"v", RtfKind::Toggle, RtfWord::Hidden},
    {"wbitmap", RtfKind::Value, RtfWord::WBitmap},
    {"wmetafile", RtfKind::Value, RtfWord::WMetafile},
    {"xe", RtfKind::Destination, RtfWord::Skip},
    {"zwj", RtfKind::Symbol, RtfWord::ZeroWidthJoiner},
    {"zwnj", RtfKind::Symbol, RtfWord::ZeroWidthNonJoiner},
};

} // namespace

namespace {

// From the length and the first two and last bytes: enough to part the table's words.
size_t keywordSlot(std::string_view word, size_t slots)
{
    // Goes through unsigned char so that a byte above 127 does not turn negative and, once
    // widened, set the bits of the other fields.
    const auto byte = [&](size_t i) {
        return uint32_t(static_cast<unsigned char>(word[i]));
    };
    // Four fields of eight bits: length, first, second and last byte. For \b that is length 1 and
    // the byte 0x62 three times, 0x62626201, since a one-letter word uses its first byte as the
    // second too. Words alike in all four share a key: \shpinst, \shppict and \shprslt are each
    // seven long, start with "sh" and end in t, and probing has to tell them apart.
    const uint32_t key = uint32_t(word.size()) | byte(0) << 8 |
        byte(word.size() > 1 ? 1 : 0) << 16 | byte(word.size() - 1) << 24;
    // The product wraps at 32 bits. Its upper half is used because the lowest eight bits depend on
    // the length alone. The mask works as a remainder only while slots is a power of two, and just
    // 16 bits are left to fill it, so a table beyond 65536 slots would gain nothing.
    return size_t((key * 2654435761u) >> 16) & (slots - 1);
}

// The words open addressed by keywordSlot: this runs for every control word of a document,
// and one probe and one comparison beat a search through the table's order.
struct KeywordSlots
{
    // Must stay above the number of rows: in a full table, the lookup of an unknown word would
    // never meet the empty slot that ends it.
    static constexpr size_t Count = 1024; // a power of two, several times the words
    // Null marks an empty slot. The pointers refer to the constant rows above, so they hold as
    // long as the program runs.
    std::array<const RtfKeyword *, Count> slots {};

    KeywordSlots()
    {
        // If a name stood in the table twice, the later row would land further along the probe
        // path and never be found: the first one wins.
        for (const RtfKeyword &keyword : Keywords) {
            size_t at = keywordSlot(keyword.name, Count);
            // Taken: try the next slot, wrapping from 1023 to 0. \pichgoal and \picwgoal share a
            // key, so whichever is placed second moves on to a later slot.
            while (slots[at])
                at = (at + 1) & (Count - 1);
            slots[at] = &keyword;
        }
    }
};

} // namespace

// Matches the exact spelling, capitals included. The result points to a constant row, which the
// caller may keep but does not own.
const RtfKeyword *findRtfKeyword(std::string_view name)
{
    // keywordSlot reads the first and the last byte, so an empty name must not get that far.
    if (name.empty())
        return nullptr;
    // Built at the first call with a non-empty name. C++ runs this initialisation once even when
    // several threads arrive together, and the table is only read after it.
    static const KeywordSlots table;
    // Starts where the constructor started and takes the same steps. An empty slot proves the word
    // absent, since its row would have been placed there at the latest; this holds because rows
    // are never removed.
    for (size_t at = keywordSlot(name, KeywordSlots::Count); table.slots[at];
         at = (at + 1) & (KeywordSlots::Count - 1)) {
        // The slot alone proves nothing: an unknown word can fall on the slot of a known one, so
        // the whole name is compared.
        if (table.slots[at]->name == name)
            return table.slots[at];
    }
    return nullptr;
}

// Gives a view of the rows themselves, not of the hash slots: the sorted order matters to callers
// here, while lookups do not depend on it.
std::span<const RtfKeyword> rtfKeywords()
{
    return Keywords;
}
