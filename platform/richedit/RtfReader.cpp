/*
 * Turns RTF bytes into calls on a sink. The tokenizer reports groups, words and bytes to the
 * parser, which keeps a stack of states, so that closing a group restores the formatting by
 * popping. Plain bytes gather until another kind of event arrives and are then decoded under the
 * state still in force, because the font decides their code page. Each state names the destination
 * that takes its text, and a group that opened a destination finishes it on closing. The font and
 * color tables are shared between parser and document builder; reading into a text sink never
 * decodes pictures.
 */
#include "platform/richedit/RtfReader.h"

#include "platform/richedit/BulletDestination.h"
#include "platform/richedit/CharsetDecoder.h"
#include "platform/richedit/ColorTableDestination.h"
#include "platform/richedit/DocumentBuilder.h"
#include "platform/richedit/DocumentDestination.h"
#include "platform/richedit/FontTableDestination.h"
#include "platform/richedit/IgnoreDestination.h"
#include "platform/richedit/PictureDestination.h"
#include "platform/richedit/PicturePropertiesDestination.h"
#include "platform/richedit/RtfError.h"
#include "platform/richedit/RtfState.h"
#include "platform/richedit/RtfTokenizer.h"
#include "platform/richedit/TextDestination.h"
#include "platform/richedit/TextSink.h"

#include <QRegularExpression>
#include <QTextDocument>

#include <vector>

namespace {

// The target of a HYPERLINK field: its first argument, and a "\l" bookmark after it.
QString hyperlinkTarget(const QString &instruction)
{
    // Captures the quoted target, the unquoted target and the bookmark: HYPERLINK "a.htm" \l "p2"
    // gives a.htm#p2. The pattern is static so that it is compiled once, not for each field.
    static const QRegularExpression pattern(
        QStringLiteral(R"re(^\s*HYPERLINK\s+(?:"([^"]*)"|(\S+))(?:.*?\\l\s+"([^"]*)")?)re"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(instruction);
    if (!match.hasMatch())
        return {};
    // The first capture is empty for an unquoted target, and for "" as well; an empty target with
    // a bookmark still gives a link such as #p2.
    QString target = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    if (!match.captured(3).isEmpty())
        target += QLatin1Char('#') + match.captured(3);
    return target;
}

// The tables a document defines before its body, which the sink's formats refer to.
struct RtfTables
{
    RtfFontTable fonts;
    QList<QColor> colors;
};

// A picture read for its legend alone (RtfReadOptions::pictureText): its \picprop is read
// without the computable form, and once that group has closed the picture's data is stepped
// over; its own control words change nothing.
class PictureLegendDestination : public RtfDestination
{
public:
    PictureLegendDestination(RtfSink &sink, const ReaderLimits &limits)
        : m_sink(sink)
        , m_limits(limits)
    {
    }
    bool controlWord(const RtfKeyword &keyword, bool, int) override
    {
        // Claims every word that opens no destination, so that nothing in the picture changes the
        // text state. Destinations are left to child() and then to the parser.
        return keyword.kind != RtfKind::Destination;
    }
    std::shared_ptr<RtfDestination> child(const RtfKeyword &keyword) override
    {
        if (keyword.word != RtfWord::PictureProperties)
            return nullptr;
        return std::make_shared<PicturePropertiesDestination>(m_text, m_limits, false);
    }
    // groupEnd() asks this after the close of any group directly inside the picture.
    bool skipsTheRest() const override { return true; }
    void finish(RtfState &) override { m_sink.pictureText(*m_text); }

private:
    RtfSink &m_sink;
    ReaderLimits m_limits;
    // Shared with the \picprop destination, which is handed the same object; finish() passes on
    // what was gathered, or a default PictureText when there was no \picprop.
    std::shared_ptr<PictureText> m_text = std::make_shared<PictureText>();
};

// Keeps one RtfState for each open group, the innermost at the back and the root at the bottom.
// The stack is never empty, so the methods use back() unchecked.
class RtfParser : public RtfListener
{
public:
    // Members are initialised in the order of their declaration, not of this list: m_pictures is
    // built from m_builder and m_options, so both must stay declared above it.
    RtfParser(RtfSink &sink, RtfTables &tables, const RtfReadOptions &options)
        : m_options(options)
        , m_fonts(tables.fonts)
        , m_colors(tables.colors)
        , m_builder(sink)
        , m_body(std::make_shared<DocumentDestination>(m_builder))
        , m_ignore(std::make_shared<IgnoreDestination>())
        , m_pictures {m_builder, m_options.limits, options.devicePixelRatio,
                      options.limits.maxDocumentPixels, options.decodePngWhenDrawn}
    {
        // The root state stands for everything outside a group. groupEnd() never pops it, and
        // parse() needs it at the end.
        RtfState root;
        root.destination = m_body;
        m_stack.reserve(32); // deeper than documents go, so the stack is not moved as it grows
        m_stack.push_back(root);
    }

    void parse(std::string_view data)
    {
        RtfTokenizer tokenizer(data, *this, m_options.limits.maxWordLength);
        // Lets the callbacks skip groups while run() is going. The tokenizer is local, so the
        // pointer is cleared before it dies.
        m_tokenizer = &tokenizer;
        tokenizer.run();
        // Text at the very end has no later event to push it out.
        flush();
        // An unclosed document keeps what was read: close the open groups.
        m_overflow = 0;
        // Runs finish() for the destinations still open, just as if their closing braces had been
        // there.
        while (m_stack.size() > 1)
            groupEnd();
        m_builder.finish(m_stack.back());
        m_tokenizer = nullptr;
    }

    void groupStart() override
    {
        // The gathered bytes belong to the outer state, so they go out before a new one is pushed.
        flush();
        m_skipCharacters = 0;
        // The root counts too: with the default of 512 there are states for 511 nested groups, and
        // the next one only raises m_overflow. The lower bound of 1 keeps a negative limit from
        // becoming a huge size_t, which would switch the limit off.
        if (m_stack.size() >= size_t(std::max(1, m_options.limits.maxGroupDepth))) {
            // Deeper groups share the deepest state: their text is kept, their formatting
            // is not undone at their end.
            ++m_overflow;
            m_stack.back().starred = false;
            return;
        }
        // The copy makes the inner group inherit formatting, destination, link and field, while
        // its own changes vanish with it. The reference is taken afterwards because push_back may
        // move the states.
        m_stack.push_back(m_stack.back());
        RtfState &inner = m_stack.back();
        inner.starred = false;
        // A \shppict decides only for the \nonshppict beside it, in the same group.
        if (inner.pictureRole == RtfState::PictureRole::Plain)
            inner.shapePicture = nullptr;
    }

    void groupEnd() override
    {
        // The last text of the group must be decoded with the group's own font, before its state
        // goes.
        flush();
        m_skipCharacters = 0;
        // The groups beyond the limit are the innermost, so they close first; they have no state
        // to pop.
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        // A surplus closing brace is ignored, which protects the root state.
        if (m_stack.size() <= 1)
            return;
        // Finished in place: the closed state is dropped, not moved out first.
        RtfState &closed = m_stack.back();
        RtfState &outer = m_stack[m_stack.size() - 2];
        // A differing destination means that this group opened it; a group that merely inherited
        // one leaves it open. In {\fonttbl{\f0 Arial;}} the inner brace finishes nothing and the
        // outer one finishes the table. A \result group goes back to the body inside an ignored
        // object, so the body's finish() can run long before the document ends.
        if (closed.destination != outer.destination)
            closed.destination->finish(outer);
        m_stack.pop_back();
        if (m_tokenizer && m_stack.back().destination->skipsTheRest())
            m_tokenizer->skipCurrentGroup();
    }

    void controlWord(std::string_view word, bool hasParameter, int parameter) override
    {
        // Must come first: the word may change the font or code page, and the bytes before it
        // belong to the old one.
        flush();
        RtfState &state = m_stack.back();
        // A star counts for the next word only, so it is taken and cleared here whatever that word
        // turns out to be.
        const bool starred = state.starred;
        state.starred = false;
        const RtfKeyword *keyword = findRtfKeyword(word);
        if (m_skipCharacters > 0 && (!keyword || keyword->kind != RtfKind::Destination)) {
            --m_skipCharacters; // a word inside the stand-in for a \u character
            return;
        }
        if (!keyword) {
            // {\*\foo text} disappears whole, while an unknown \foo without the star is dropped
            // alone and the text after it stays.
            if (starred)
                m_tokenizer->skipCurrentGroup();
            return;
        }
        // The destination has the first say, so a table or picture can take words that
        // handleWord() would apply to the text or ignore.
        if (state.destination->controlWord(*keyword, hasParameter, parameter))
            return;
        if (keyword->kind == RtfKind::Destination)
            openDestination(*keyword, starred);
        else
            handleWord(*keyword, hasParameter, parameter);
    }

    void controlSymbol(char symbol) override
    {
        flush();
        RtfState &state = m_stack.back();
        // Handled before the skip count, as the star belongs to the following word and is no
        // character.
        if (symbol == '*') {
            state.starred = true;
            return;
        }
        if (m_skipCharacters > 0) {
            --m_skipCharacters;
            return;
        }
        switch (symbol) {
        case '{':
        case '}':
        case '\\':
            // An escaped brace or backslash is an ordinary byte of text, so it takes the same path
            // as the bytes around it.
            if (state.destination->wantsBytes())
                state.destination->bytes(std::string_view(&symbol, 1));
            else
                m_pending.push_back(symbol);
            break;
        // From here on characters are sent as Unicode at once, past m_pending; the flush above
        // keeps them behind the earlier bytes.
        case '~':
            characters(QString(QChar(0x00A0)));
            break;
        case '_':
            characters(QString(QChar(0x2011)));
            break;
        case '\t':
            characters(QStringLiteral("\t"));
            break;
        default:
            break; // \- optional hyphen, \: index entry and the like show nothing
        }
    }

    // Does not flush: runs and \'hh escapes that follow each other gather into one piece for the
    // decoder.
    void text(std::string_view bytes) override
    {
        RtfState &state = m_stack.back();
        if (state.destination->wantsBytes()) {
            state.destination->bytes(bytes);
            return;
        }
        for (size_t i = 0; i < bytes.size();) {
            const char c = bytes[i];
            if (c == '\r' || c == '\n' || m_skipCharacters > 0) {
                if (c != '\r' && c != '\n')
                    --m_skipCharacters;
                ++i;
                continue;
            }
            // Nothing more is skipped: the bytes up to the next line end go in at once.
            size_t end = i + 1;
            while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
                ++end;
            m_pending.append(bytes.data() + i, end - i);
            i = end;
        }
    }

    void hexByte(unsigned char byte) override
    {
        // Gathered like plain text, because a character of two bytes arrives as two escapes, such
        // as \'82\'a0, and has to reach the decoder whole.
        RtfState &state = m_stack.back();
        const char c = static_cast<char>(byte);
        if (state.destination->wantsBytes()) {
            state.destination->bytes(std::string_view(&c, 1));
            return;
        }
        if (m_skipCharacters > 0) {
            --m_skipCharacters;
            return;
        }
        m_pending.push_back(c);
    }

    void binary(std::string_view bytes) override
    {
        // Sends earlier text ahead of the data, which goes to the destination as it is, whatever
        // m_skipCharacters holds.
        flush();
        m_stack.back().destination->binary(bytes);
    }

private:
    int codePageOf(const RtfState &state) const
    {
        // A negative font number means that the text names none, so the document's default font
        // decides. A number missing from the table falls back to the document's code page.
        const RtfFont *font =
            m_fonts.find(state.chars.font >= 0 ? state.chars.font : m_defaultFont);
        if (!font)
            return m_codePage;
        return CharsetDecoder::codePageForCharset(font->charset, font->name, m_codePage);
    }

    // Decodes the bytes gathered under the current state and hands them on.
    void flush()
    {
        if (m_pending.empty())
            return;
        // The callers flush before they touch the stack, the state or the code page, so the back
        // is still the state under which these bytes were read.
        const RtfState &state = m_stack.back();
        m_decoder.decodeInto(m_pending, codePageOf(state), m_decoded);
        m_pending.clear();
        state.destination->characters(m_decoded, state);
    }

    void characters(const QString &text)
    {
        const RtfState &state = m_stack.back();
        state.destination->characters(text, state);
    }

    // Compares the shared object, so it also holds in nested groups that inherited the body and
    // again in an object's \result.
    bool inBody() const { return m_stack.back().destination == m_body; }

    void openDestination(const RtfKeyword &keyword, bool starred)
    {
        RtfState &state = m_stack.back();
        // Set on the shared state, a new destination would outlive its group, as no pop would undo
        // it.
        if (m_overflow > 0) {
            // A shared state cannot take a destination of its own.
            m_tokenizer->skipCurrentGroup();
            return;
        }
        if (auto child = state.destination->child(keyword)) {
            state.destination = child;
            return;
        }
        switch (keyword.word) {
        case RtfWord::FontTable:
            m_builder.invalidateFormats();
            state.destination =
                std::make_shared<FontTableDestination>(m_fonts, m_decoder, m_codePage);
            return;
        case RtfWord::ColorTable:
            // Color numbers are positions in this list, so a second table has to start from an
            // empty one.
            m_colors.clear();
            m_builder.invalidateFormats();
            state.destination = std::make_shared<ColorTableDestination>(m_colors);
            return;
        case RtfWord::Picture:
            // Text-only reading never decodes a picture: its data is stepped over.
            if (m_options.allowObjects && inBody()) {
                state.destination = std::make_shared<PictureDestination>(m_pictures);
                return;
            }
            if (m_options.pictureMarks && inBody()) {
                // The mark goes in before the picture is read; the legend follows through
                // pictureText() when the picture's group closes.
                m_builder.insertPictureMark(state);
                if (m_options.pictureText) {
                    state.destination =
                        std::make_shared<PictureLegendDestination>(m_builder, m_options.limits);
                    return;
                }
            }
            m_tokenizer->skipCurrentGroup();
            return;
        case RtfWord::Object:
            // Drops the object's own text but keeps reading its groups, so that a \result inside
            // can switch back to the body.
            state.destination = m_ignore;
            return;
        case RtfWord::ObjectResult:
        case RtfWord::ShapeResult:
            state.destination = m_body;
            return;
        case RtfWord::Shape:
            return; // a container: the picture inside goes where the group stands
        case RtfWord::ShapePicture: {
            // The picture in its new form; the old form after it is needed only when this one
            // cannot be shown. Text-only reading takes the first form's place and skips the other:
            // nothing changes its shape, so one serves every picture.
            auto shape =
                m_options.allowObjects ? std::make_shared<RtfShapePicture>() : m_shownShape;
            // Stored in the enclosing group's state, because this group's own is popped before the
            // \nonshppict beside it looks for the shape. At root level there is no enclosing
            // state.
            if (m_stack.size() >= 2)
                m_stack[m_stack.size() - 2].shapePicture = shape;
            // The role keeps groupStart() from clearing the shape, so the \pict group inside
            // inherits both.
            state.shapePicture = shape;
            state.pictureRole = RtfState::PictureRole::Dense;
            return;
        }
        case RtfWord::NonShapePicture: {
            const std::shared_ptr<RtfShapePicture> shape =
                m_stack.size() >= 2 ? m_stack[m_stack.size() - 2].shapePicture : nullptr;
            if (shape && shape->denseShown) {
                m_tokenizer->skipCurrentGroup();
                return;
            }
            // The dense picture failed: the fallback stands in its place, not beside it.
            if (shape) {
                m_builder.removePlaceholder(shape->placeholderPosition);
                // The position no longer marks a placeholder, so it must not be used again.
                shape->placeholderPosition = -1;
            }
            state.shapePicture = shape;
            state.pictureRole = RtfState::PictureRole::Fallback;
            return;
        }
        case RtfWord::Field:
            // Inherited as a shared pointer by the \fldinst and \fldrslt groups inside, which is
            // how the two exchange the instruction. A nested field gets an object of its own.
            state.field = std::make_shared<RtfField>();
            return;
        case RtfWord::FieldInstruction:
            if (!state.field) {
                m_tokenizer->skipCurrentGroup();
                return;
            }
            state.destination = std::make_shared<TextDestination>(
                [field = state.field](const QString &text) { field->instruction = text; });
            return;
        case RtfWord::FieldResult:
            if (state.field) {
                // Read at the moment the result opens, so \fldinst has to come before it;
                // otherwise the instruction is empty and no link is set.
                const QString target = hyperlinkTarget(state.field->instruction);
                // The link belongs to this group's state and ends with it. With an empty target, a
                // link inherited from outside stays in force.
                if (!target.isEmpty())
                    state.linkTarget = target;
            }
            return;
        case RtfWord::Numbering:
            if (!inBody()) {
                m_tokenizer->skipCurrentGroup();
                return;
            }
            state.destination = std::make_shared<BulletDestination>(m_fonts, m_decoder, m_codePage);
            return;
        default:
            (void)starred;
            // Besides the rows marked Skip, this takes destinations that mean something only
            // inside another one, such as \falt outside a font table.
            m_tokenizer->skipCurrentGroup();
            return;
        }
    }

    void handleWord(const RtfKeyword &keyword, bool hasParameter, int parameter)
    {
        RtfState &state = m_stack.back();
        RtfCharState &chars = state.chars;
        RtfParaState &para = state.para;
        // \b and \b1 turn bold on, \b0 turns it off.
        const bool on = !hasParameter || parameter != 0;
        switch (keyword.word) {
        case RtfWord::Ansi:
            m_codePage = 1252;
            break;
        case RtfWord::Mac:
            m_codePage = 10000;
            break;
        case RtfWord::Pc:
            m_codePage = 437;
            break;
        case RtfWord::Pca:
            m_codePage = 850;
            break;
        case RtfWord::AnsiCodePage:
            // \ansicpg0 or a negative number leaves the code page as it was.
            if (parameter > 0)
                m_codePage = parameter;
            break;
        case RtfWord::DefaultFont:
            // Kept in both places: here it selects the code page of text that names no font, and
            // the sink is told for its own use.
            m_defaultFont = parameter;
            m_builder.setDefaultFont(parameter);
            break;
        case RtfWord::DefaultTab:
            if (parameter > 0)
                m_builder.setDefaultTabStop(parameter);
            break;
        case RtfWord::UnicodeSkip:
            state.unicodeSkip = std::clamp(parameter, 0, 16);
            break;
        case RtfWord::Unicode: {
            const int code = parameter < 0 ? parameter + 65536 : parameter;
            if (code > 0 && code <= 0xFFFF)
                characters(QString(QChar(char16_t(code))));
            m_skipCharacters = state.unicodeSkip;
            break;
        }
        case RtfWord::Plain:
            // Resets the character formatting alone; a link target lies outside it and stays.
            chars = RtfCharState {};
            break;
        case RtfWord::Bold:
            chars.bold = on;
            break;
        case RtfWord::Italic:
            chars.italic = on;
            break;
        case RtfWord::Underline:
            chars.underline = on;
            break;
        case RtfWord::UnderlineNone:
            chars.underline = false;
            break;
        case RtfWord::Strike:
            chars.strike = on;
            break;
        case RtfWord::Hidden:
            chars.hidden = on;
            break;
        case RtfWord::Font:
            chars.font = parameter;
            break;
        case RtfWord::FontSize:
            // Half points: \fs16 is 8 pt, a bare \fs gives 12 pt, and the bounds are 1 and 1638
            // pt.
            chars.halfPoints = hasParameter ? std::clamp(parameter, 2, 3276) : 24;
            break;
        case RtfWord::Color:
            chars.color = parameter;
            break;
        case RtfWord::Highlight:
        case RtfWord::Background:
            chars.highlight = parameter;
            break;
        case RtfWord::Super:
            chars.position = RtfCharState::Position::Super;
            break;
        case RtfWord::Sub:
            chars.position = RtfCharState::Position::Sub;
            break;
        case RtfWord::NoSuperSub:
            chars.position = RtfCharState::Position::Normal;
            break;
        case RtfWord::ParagraphDefault:
            // Clears the tab stops and the table mark along with alignment, indents and spacing.
            para = RtfParaState {};
            break;
        case RtfWord::AlignLeft:
            para.align = RtfParaState::Align::Left;
            break;
        case RtfWord::AlignCenter:
            para.align = RtfParaState::Align::Center;
            break;
        case RtfWord::AlignRight:
            para.align = RtfParaState::Align::Right;
            break;
        case RtfWord::AlignJustify:
            para.align = RtfParaState::Align::Justify;
            break;
        case RtfWord::FirstIndent:
            // In twips, 1440 to the inch, so indents are held within 22 inches either way.
            para.firstIndent = std::clamp(parameter, -31680, 31680);
            break;
        case RtfWord::LeftIndent:
            para.leftIndent = std::clamp(parameter, -31680, 31680);
            break;
        case RtfWord::RightIndent:
            para.rightIndent = std::clamp(parameter, -31680, 31680);
            break;
        case RtfWord::SpaceBefore:
            para.spaceBefore = std::clamp(parameter, 0, 31680);
            break;
        case RtfWord::SpaceAfter:
            para.spaceAfter = std::clamp(parameter, 0, 31680);
            break;
        case RtfWord::TabStop:
            // Unlike the indents, a stop out of range is dropped, not moved to the bound. The list
            // is copied with the state, so its length is bounded too.
            if (parameter > 0 && parameter <= 31680 && para.tabStops.size() < 64)
                para.tabStops.append(parameter);
            break;
        case RtfWord::InTable:
            para.inTable = true;
            break;
        case RtfWord::Par:
            // \page and \sect also arrive here and end a paragraph. In an ignored object the word
            // must not break the body's text.
            if (inBody())
                m_builder.endParagraph(state);
            break;
        case RtfWord::Cell:
            if (inBody())
                m_builder.endCell();
            break;
        case RtfWord::Row:
            if (inBody())
                m_builder.endRow(state);
            break;
        case RtfWord::Tab:
            characters(QStringLiteral("\t"));
            break;
        case RtfWord::Line:
            // A line separator breaks the line without ending the paragraph.
            characters(QString(QChar::LineSeparator));
            break;
        default:
            // Other words that reach this point, such as \red outside a color table, change
            // nothing.
            if (keyword.kind == RtfKind::Symbol)
                characters(symbolText(keyword.word));
            break;
        }
    }

    // Covers each Symbol row of the keyword table except \tab and \line, which handleWord() takes
    // itself. A new Symbol row without a case here would show nothing.
    static QString symbolText(RtfWord word)
    {
        switch (word) {
        case RtfWord::Bullet:
            return QString(QChar(0x2022));
        case RtfWord::EmDash:
            return QString(QChar(0x2014));
        case RtfWord::EnDash:
            return QString(QChar(0x2013));
        case RtfWord::EmSpace:
            return QString(QChar(0x2003));
        case RtfWord::EnSpace:
            return QString(QChar(0x2002));
        case RtfWord::QuarterEmSpace:
            return QString(QChar(0x2005));
        case RtfWord::LeftQuote:
            return QString(QChar(0x2018));
        case RtfWord::RightQuote:
            return QString(QChar(0x2019));
        case RtfWord::LeftDoubleQuote:
            return QString(QChar(0x201C));
        case RtfWord::RightDoubleQuote:
            return QString(QChar(0x201D));
        case RtfWord::ZeroWidthJoiner:
            return QString(QChar(0x200D));
        case RtfWord::ZeroWidthNonJoiner:
            return QString(QChar(0x200C));
        case RtfWord::LeftToRightMark:
            return QString(QChar(0x200E));
        case RtfWord::RightToLeftMark:
            return QString(QChar(0x200F));
        default:
            return {};
        }
    }

    const RtfReadOptions m_options;
    RtfFontTable &m_fonts;
    QList<QColor> &m_colors;
    CharsetDecoder m_decoder;
    RtfSink &m_builder;
    std::shared_ptr<RtfDestination> m_body;
    std::shared_ptr<RtfDestination> m_ignore;
    // Every \shppict's when reading text only, where the dense picture counts as shown.
    const std::shared_ptr<RtfShapePicture> m_shownShape = std::make_shared<RtfShapePicture>(
        RtfShapePicture {.denseShown = true, .placeholderPosition = -1, .text = {}});
    PictureContext m_pictures;
    std::vector<RtfState> m_stack;
    // Bytes of text not yet decoded, all read under the state at the back of the stack.
    std::string m_pending;
    QString m_decoded; // the last run decoded, its storage kept for the next
    RtfTokenizer *m_tokenizer = nullptr;
    int m_codePage = 1252;
    int m_defaultFont = 0;
    int m_skipCharacters = 0;
    int m_overflow = 0; // groups open beyond the depth limit
};

} // namespace

bool RtfReader::isRtf(QByteArrayView data)
{
    // Leading blanks are allowed; empty or wholly blank data leaves nothing to compare and gives
    // false. The signature must match in lower case.
    qsizetype i = 0;
    while (i < data.size() &&
           (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.sliced(i).startsWith("{\\rtf");
}

void RtfReader::read(QByteArrayView data, QTextDocument &document, const RtfReadOptions &options)
{
    // Checked before the document is cleared, so a refused input leaves it as it was.
    if (!isRtf(data))
        throw RtfError(QStringLiteral("Dokument nie jest w formacie RTF."));
    document.clear();
    QTextOption option = document.defaultTextOption();
    // 720 twips at 15 to the pixel make 48 pixels, half an inch at 96 dpi.
    option.setTabStopDistance(720 / 15.0); // the default stops every half inch
    document.setDefaultTextOption(option);
    // Declared before the builder and the parser, which both work on these tables, so that it
    // outlives them.
    RtfTables tables;
    DocumentBuilder builder(document, tables.fonts, tables.colors);
    RtfParser parser(builder, tables, options);
    // A view, not a copy: the caller's bytes must stay in place until parse() returns.
    parser.parse(std::string_view(data.data(), size_t(data.size())));
}

void RtfReader::read(QByteArrayView data, TextSink &sink, const RtfReadOptions &options)
{
    if (!isRtf(data))
        throw RtfError(QStringLiteral("Dokument nie jest w formacie RTF."));
    // The caller's options are const, so a copy is changed. Whatever they say about objects, this
    // overload turns them off; picture marks and legends stay as asked.
    RtfReadOptions textOnly = options;
    textOnly.allowObjects = false;
    RtfTables tables;
    RtfParser parser(sink, tables, textOnly);
    parser.parse(std::string_view(data.data(), size_t(data.size())));
}
