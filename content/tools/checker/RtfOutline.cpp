/*
 * Reads an RTF document into an outline of paragraphs, fonts, colours, pictures, objects and
 * fields. Reader pulls tokens in one pass and keeps a stack of State copies, one per open group;
 * the first control word of a group chooses its destination, and the destination decides what
 * handle() does with the tokens that follow. Body text gathers in one open paragraph until \par
 * closes it. Broken group structure throws, while a high byte in a font of the wrong character set
 * is only noted in the outline's faults.
 */
#include "RtfOutline.h"

#include "OutlineTokenizer.h"
#include "platform/core/CodePage.h"

#include <QHash>

#include <vector>

namespace ContentCheck {

namespace {

// The 257th nested group is refused.
constexpr int MaxDepth = 256;

// What the current group's content is for. A nested group inherits the value until its own first
// word changes it.
enum class Destination {
    Body,
    Skip,
    FontTable,
    FontName,
    ColourTable,
    Picture,
    ObjectClass,
    ObjectData,
    FieldInstruction,
    BulletText,
    Bullet,
    PictureProperties, // {\*\picprop ...}
    Property, // {\sp ...}
    PropertyName, // {\sn ...}
    PropertyValue // {\sv ...}
};

// Lets read() file the words of picture properties apart from the document's other words.
bool isPropertyDestination(Destination d)
{
    return d == Destination::PictureProperties || d == Destination::Property ||
        d == Destination::PropertyName || d == Destination::PropertyValue;
}

// All that an opening brace saves and a closing brace brings back. Entries are referred to by
// index, with -1 for none, because the outline's lists grow while groups are open.
struct State
{
    Destination destination = Destination::Body;
    bool starred = false;
    int font = 0;
    bool bold = false, italic = false, superscript = false;
    // Sizes are in half-points, so 24 is 12 points, the RTF default that \plain also returns to.
    int size = 24, colour = 0;
    int unicodeSkip = 1;
    bool centred = false, bulleted = false;
    int fontEntry = -1, picture = -1, object = -1, field = -1;
    bool fieldResult = false;
    // The shppict or nonshppict word around a picture, inherited by the \pict group inside it.
    QByteArray container;
};

// Groups whose content the checker does not need; it only notes that they are there.
const QSet<QByteArray> SkippedGroups = {"stylesheet",
                                        "info",
                                        "listtable",
                                        "listoverridetable",
                                        "rsidtbl",
                                        "generator",
                                        "header",
                                        "footer",
                                        "panose",
                                        "themedata",
                                        "colorschememapping",
                                        "latentstyles",
                                        "xmlnstbl",
                                        "mmathPr",
                                        "pgdsctbl",
                                        "revtbl",
                                        "filetbl",
                                        "datastore"};

// Good for one read() only, since the outline is moved out at the end. It refers to the document's
// bytes without owning them.
class Reader
{
public:
    explicit Reader(const QByteArray &document)
        : m_document(document)
        , m_tokens(document)
    {
    }

    // Ends normally only at the brace that closes the outermost group. Running out of tokens is
    // therefore always an error, whether no group was opened or some are still open.
    RtfOutline read()
    {
        std::vector<State> stack;
        State state;
        bool groupStart = false;
        bool started = false;
        // The position after the latest control word of a picture, where its data begins.
        qsizetype lastWordEnd = 0;

        for (;;) {
            const OutlineToken token = m_tokens.next();
            // A paragraph starts at the first token after the previous \par, even when that token
            // is a brace.
            if (m_paragraphPending && token.kind != OutlineToken::End) {
                m_paragraph.start = token.offset;
                m_paragraphPending = false;
            }
            switch (token.kind) {
            case OutlineToken::End:
                if (!started)
                    throw RtfSyntaxError(QStringLiteral("not RTF: no group"));
                throw RtfSyntaxError(
                    QStringLiteral("the document ends inside %1 open groups").arg(stack.size()));
            case OutlineToken::GroupStart:
                if (stack.size() >= size_t(MaxDepth))
                    throw RtfSyntaxError(QStringLiteral("groups nested deeper than %1 at byte %2")
                                             .arg(MaxDepth)
                                             .arg(token.offset));
                // The new group starts with a copy of the outer state, but a \* applies only to
                // the group it stands in, so that flag is cleared.
                stack.push_back(state);
                state.starred = false;
                groupStart = true;
                started = true;
                continue;
            case OutlineToken::GroupEnd:
                if (stack.empty())
                    throw RtfSyntaxError(
                        QStringLiteral("a closing brace without a group at byte %1")
                            .arg(token.offset));
                // Nested groups carry the same picture index, so the comparison with the outer
                // state picks the brace that closes the picture itself. In {\pict\pngblip 8950}
                // the raw data is "8950"; unlike the hex text, it keeps the line ends.
                if (state.destination == Destination::Picture && state.picture >= 0 &&
                    (stack.back().picture != state.picture))
                    m_outline.pictures[state.picture].rawData =
                        m_document.mid(lastWordEnd, token.offset - lastWordEnd);
                // A last colour without its semicolon still counts.
                if (state.destination == Destination::ColourTable && m_colourPending)
                    endColour();
                // Formatting set inside the group ends here. The open paragraph and m_skip are
                // members of the reader, so they carry on across the brace.
                state = stack.back();
                stack.pop_back();
                // The document is complete; bytes after this brace are not read, and end records
                // where it stopped.
                if (stack.empty()) {
                    m_outline.end = m_tokens.position();
                    // Names can arrive in several tokens, so the closing semicolon is removed only
                    // now: "Arial;" becomes "Arial".
                    for (OutlineFont &f : m_outline.fonts) {
                        f.name = f.name.remove(QLatin1Char(';')).trimmed();
                        f.alternative = f.alternative.remove(QLatin1Char(';')).trimmed();
                    }
                    // Text after the last \par belongs to no finished paragraph and is kept
                    // separately.
                    m_outline.trailing = m_paragraph;
                    return std::move(m_outline);
                }
                continue;
            default:
                break;
            }
            if (!started)
                throw RtfSyntaxError(QStringLiteral("not RTF: text before the first group"));

            // groupStart stays set, so in {\*\picprop the word after the symbol still counts as
            // the group's first.
            if (token.kind == OutlineToken::ControlSymbol && token.symbol == '*' && groupStart) {
                state.starred = true;
                continue;
            }
            const bool first = groupStart;
            groupStart = false;

            if (token.kind == OutlineToken::ControlWord) {
                // Nothing can be entered from a skipped group, so a picture inside a header is not
                // listed. The group is entered before its word is filed, which puts \picprop
                // itself among the property words.
                if (first && state.destination != Destination::Skip)
                    enterGroup(state, token);
                (isPropertyDestination(state.destination) ? m_outline.propertyWords
                                                          : m_outline.words)
                    .insert(token.word);
                if (state.destination == Destination::Picture)
                    lastWordEnd = m_tokens.position();
            }
            // The word that opened the group comes through here too, so the handlers must expect
            // it.
            handle(state, token);
        }
    }

private:
    // Called for a control word that comes first in its group. Known words are tested before the
    // \* flag, so {\*\shppict is read and not skipped. An unknown starred group is skipped, and an
    // unknown plain one such as {\b keeps the destination it inherited.
    void enterGroup(State &state, const OutlineToken &token)
    {
        const QByteArray &word = token.word;
        auto enter = [&](Destination d) {
            m_outline.destinations.insert(word);
            state.destination = d;
        };
        if (SkippedGroups.contains(word)) {
            enter(Destination::Skip);
        } else if (word == "picprop" && state.destination == Destination::Picture) {
            enter(Destination::PictureProperties);
            m_outline.pictures[state.picture].hasPropertyGroup = true;
        } else if (word == "sp" && state.destination == Destination::PictureProperties) {
            enter(Destination::Property);
            // Opens an empty name and value pair, which the \sn and \sv groups inside then fill.
            m_outline.pictures[state.picture].properties.append(std::pair<QString, QString>());
        } else if ((word == "sn" || word == "sv") && state.destination == Destination::Property) {
            enter(word == "sn" ? Destination::PropertyName : Destination::PropertyValue);
        } else if (word == "fonttbl") {
            enter(Destination::FontTable);
        } else if (word == "fname" && state.destination == Destination::FontTable) {
            enter(Destination::FontName);
        } else if (word == "colortbl") {
            enter(Destination::ColourTable);
        } else if (word == "pict") {
            enter(Destination::Picture);
            OutlinePicture picture;
            // The number of finished paragraphs is the index the open one will get at its \par.
            picture.paragraph = int(m_outline.paragraphs.size());
            picture.object = state.object;
            picture.container = state.container;
            state.picture = int(m_outline.pictures.size());
            m_outline.pictures.append(picture);
            // An object's picture and the nonshppict copy are listed but not counted in the
            // paragraph. A shppict and nonshppict pair thus gives two list entries and a count of
            // one.
            if (state.object < 0 && state.container != "nonshppict")
                ++m_paragraph.pictures;
        } else if (word == "object") {
            enter(Destination::Body);
            OutlineObject object;
            object.paragraph = int(m_outline.paragraphs.size());
            state.object = int(m_outline.objects.size());
            m_outline.objects.append(object);
            ++m_paragraph.objects;
            // From here body() collects the object's own words, \object included, until a group
            // inside it opens with another word.
            m_inObjectWords = true;
        } else if (word == "objclass") {
            enter(Destination::ObjectClass);
        } else if (word == "objdata") {
            enter(Destination::ObjectData);
        } else if (word == "result") {
            enter(Destination::Body);
            if (state.object >= 0)
                m_outline.objects[state.object].hasResult = true;
        } else if (word == "shppict" || word == "nonshppict") {
            enter(Destination::Body);
            state.container = word;
        } else if (word == "field") {
            enter(Destination::Body);
            OutlineField field;
            field.paragraph = int(m_outline.paragraphs.size());
            state.field = int(m_outline.fields.size());
            m_outline.fields.append(field);
            ++m_paragraph.fields;
        } else if (word == "fldinst") {
            enter(Destination::FieldInstruction);
        } else if (word == "fldrslt") {
            enter(Destination::Body);
            // Text of the result goes both into the paragraph and into the field.
            state.fieldResult = true;
        } else if (word == "pntext") {
            // The group holds the bullet as plain text for readers without list support, so its
            // text is dropped and only the mark is kept.
            enter(Destination::BulletText);
            m_paragraph.bulleted = true;
        } else if (word == "pn") {
            enter(Destination::Bullet);
        } else if (state.starred) {
            enter(Destination::Skip);
        }
        // {\object\objemb{\*\objclass ends the object's own words at \objclass.
        if (word != "object")
            m_inObjectWords = false;
    }

    // Sends a token to the one handler its destination calls for; skipped groups and bullet text
    // produce nothing.
    void handle(State &state, const OutlineToken &token)
    {
        switch (state.destination) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            fontTable(state, token);
            return;
        case Destination::FontName:
            if (state.fontEntry >= 0)
                m_outline.fonts[state.fontEntry].alternative += nameText(token);
            return;
        case Destination::ColourTable:
            colourTable(token);
            return;
        case Destination::Picture:
            // \pict opened the group and says nothing about the picture, so it is left out of the
            // words.
            if (token.kind == OutlineToken::ControlWord && token.word != "pict") {
                m_outline.pictures[state.picture].words.append(
                    {token.word,
                     token.hasParameter ? std::optional<int>(token.parameter) : std::nullopt});
            } else if (token.kind == OutlineToken::Text) {
                // The tokenizer splits text at line ends, so the hex lines are joined here.
                m_outline.pictures[state.picture].hex += token.text;
            }
            return;
        case Destination::ObjectClass:
            if (token.kind == OutlineToken::Text && state.object >= 0)
                m_outline.objects[state.object].className += QString::fromLatin1(token.text);
            return;
        case Destination::ObjectData:
            if (token.kind == OutlineToken::Text && state.object >= 0)
                m_outline.objects[state.object].dataHex += token.text;
            return;
        case Destination::FieldInstruction:
            if (state.field >= 0)
                m_outline.fields[state.field].instruction += nameText(token);
            return;
        case Destination::BulletText:
            return;
        case Destination::Bullet:
            if (token.kind == OutlineToken::ControlWord && token.word == "pnlvlblt")
                m_paragraph.bulleted = true;
            return;
        case Destination::Body:
            body(state, token);
            return;
        case Destination::PictureProperties:
        case Destination::Property:
            return;
        case Destination::PropertyName:
        case Destination::PropertyValue:
            propertyText(state, token);
            return;
        }
    }

    // Needs a pair opened by \sp. enterGroup() ensures this by accepting \sn and \sv only directly
    // under a property.
    void propertyText(State &state, const OutlineToken &token)
    {
        auto &property = m_outline.pictures[state.picture].properties.last();
        QString &text =
            state.destination == Destination::PropertyName ? property.first : property.second;
        if (token.kind == OutlineToken::ControlWord) {
            if (token.word == "uc" && token.hasParameter) {
                state.unicodeSkip = token.parameter;
            } else if (token.word == "tab") {
                text += QLatin1Char('\t');
            } else if (token.word == "line") {
                text += QChar::LineSeparator;
            } else if (token.word == "u" && token.hasParameter) {
                text += QChar(
                    char16_t(token.parameter < 0 ? token.parameter + 65536 : token.parameter));
                m_skip = state.unicodeSkip;
            }
            return;
        }
        if (token.kind == OutlineToken::ControlSymbol) {
            if (token.symbol == '\\' || token.symbol == '{' || token.symbol == '}')
                text += QLatin1Char(token.symbol);
            return;
        }
        if (token.kind == OutlineToken::HexByte) {
            if (m_skip > 0)
                --m_skip;
            else
                text += decode(-1, token.byte); // the document's code page
            return;
        }
        if (token.kind == OutlineToken::Text) {
            for (char c : token.text) {
                if (m_skip > 0)
                    --m_skip;
                else
                    text += QLatin1Char(c);
            }
        }
    }

    // Turns body tokens into state changes and characters. Words not named here change nothing,
    // though they may still be collected for an object or a field.
    void body(State &state, const OutlineToken &token)
    {
        if (token.kind == OutlineToken::ControlWord) {
            if (m_inObjectWords && state.object >= 0) {
                m_outline.objects[state.object].words.append(
                    {token.word,
                     token.hasParameter ? std::optional<int>(token.parameter) : std::nullopt});
            }
            if (state.field >= 0 && state.fieldResult)
                m_outline.fields[state.field].resultWords.insert(token.word);
            const QByteArray &w = token.word;
            // \b and \b1 switch on, \b0 switches off.
            const bool on = !token.hasParameter || token.parameter != 0;
            const int p = token.parameter;
            if (w == "par") {
                endParagraph(state);
            } else if (w == "pard") {
                // \pard resets paragraph settings and \plain character settings; neither touches
                // the other's.
                state.centred = false;
                state.bulleted = false;
            } else if (w == "plain") {
                state.bold = state.italic = state.superscript = false;
                state.size = 24;
                state.colour = 0;
                state.font = m_defaultFont;
            } else if (w == "deff" && token.hasParameter) {
                // Also sets the current font, since text may come before any \f.
                m_defaultFont = p;
                state.font = p;
            } else if (w == "qc") {
                state.centred = true;
            } else if (w == "ql" || w == "qr" || w == "qj") {
                state.centred = false;
            } else if (w == "b") {
                state.bold = on;
            } else if (w == "i") {
                state.italic = on;
            } else if (w == "fs" && token.hasParameter) {
                state.size = p;
            } else if (w == "cf" && token.hasParameter) {
                state.colour = p;
            } else if (w == "f" && token.hasParameter) {
                state.font = p;
            } else if (w == "super") {
                state.superscript = true;
            } else if (w == "nosupersub" || w == "sub") {
                state.superscript = false;
            } else if (w == "tab") {
                addChar(state, QLatin1Char('\t'));
            } else if (w == "uc" && token.hasParameter) {
                state.unicodeSkip = p;
            } else if (w == "u" && token.hasParameter) {
                addChar(state, QChar(char16_t(p < 0 ? p + 65536 : p)));
                m_skip = state.unicodeSkip;
                return;
            }
            return;
        }
        if (token.kind == OutlineToken::ControlSymbol) {
            if (token.symbol == '\\' || token.symbol == '{' || token.symbol == '}')
                addChar(state, QLatin1Char(token.symbol));
            else if (token.symbol == '~')
                addChar(state, QChar(0x00a0));
            return;
        }
        if (token.kind == OutlineToken::HexByte) {
            if (m_skip > 0) {
                --m_skip;
                return;
            }
            const OutlineFont *f = m_outline.font(state.font);
            const int charset = f ? f->charset : -1;
            // The byte is reported but still decoded by its font's set. \'b9 is "ą" in set 238 but
            // "¹" in set 0, so a wrong font changes the letter.
            if (token.byte >= 0x80 && charset != 238) {
                m_outline.faults.append(
                    QStringLiteral(
                        "\\'%1 at byte %2 stands in font %3 of character set %4, not 238")
                        .arg(token.byte, 2, 16, QLatin1Char('0'))
                        .arg(token.offset)
                        .arg(state.font)
                        .arg(charset));
            }
            addChar(state, decode(charset, token.byte));
            return;
        }
        if (token.kind == OutlineToken::Text) {
            for (char c : token.text) {
                if (m_skip > 0) {
                    --m_skip;
                    continue;
                }
                addChar(state, QLatin1Char(c));
            }
        }
    }

    // The one way into a paragraph's text, so the sets of sizes, colours and fonts cover what is
    // really shown and not formatting that no character uses. One character that is not bold
    // clears allBold for the paragraph.
    void addChar(const State &state, QChar c)
    {
        m_paragraph.text += c;
        if (state.superscript)
            m_paragraph.superscript += c;
        m_paragraph.allBold = m_paragraph.allBold && state.bold;
        m_paragraph.allItalic = m_paragraph.allItalic && state.italic;
        m_paragraph.sizes.insert(state.size);
        m_paragraph.colours.insert(state.colour);
        m_paragraph.fonts.insert(state.font);
        if (state.field >= 0 && state.fieldResult)
            m_outline.fields[state.field].result += c;
    }

    // Alignment is taken as it stands at \par, so a \qc anywhere earlier in the paragraph counts.
    void endParagraph(const State &state)
    {
        m_paragraph.centred = state.centred;
        m_outline.paragraphs.append(m_paragraph);
        m_paragraph = OutlineParagraph();
        m_paragraphPending = true;
    }

    // \f with a number opens an entry, and the words and text after it fill that entry. In
    // {\f0\fswiss\fcharset238 Arial;} the family is fswiss. Words with a parameter, such as
    // \fprq2, are not taken for a family, and \fonttbl itself comes before any entry is open.
    void fontTable(State &state, const OutlineToken &token)
    {
        if (token.kind == OutlineToken::ControlWord) {
            const QByteArray &w = token.word;
            if (w == "f" && token.hasParameter) {
                OutlineFont font;
                font.number = token.parameter;
                state.fontEntry = int(m_outline.fonts.size());
                m_outline.fonts.append(font);
            } else if (state.fontEntry >= 0) {
                OutlineFont &font = m_outline.fonts[state.fontEntry];
                if (w == "fcharset" && token.hasParameter)
                    font.charset = token.parameter;
                else if (w.startsWith('f') && !token.hasParameter && w != "fname")
                    font.family = w;
            }
            return;
        }
        if (state.fontEntry >= 0)
            m_outline.fonts[state.fontEntry].name += nameText(token);
    }

    // Components wait until a semicolon closes the entry. "\colortbl;\red255\green0\blue0;" gives
    // an empty first entry, the automatic colour, and then red, so \cf1 means red.
    void colourTable(const OutlineToken &token)
    {
        if (token.kind == OutlineToken::ControlWord && token.hasParameter) {
            // Keeps the components within what QColor accepts.
            const int v = qBound(0, token.parameter, 255);
            if (token.word == "red")
                m_red = v;
            else if (token.word == "green")
                m_green = v;
            else if (token.word == "blue")
                m_blue = v;
            else
                return;
            m_colourPending = true;
            return;
        }
        if (token.kind != OutlineToken::Text)
            return;
        for (char c : token.text) {
            if (c == ';') {
                if (m_colourPending)
                    endColour();
                else
                    m_outline.colours.append(std::nullopt);
            }
        }
    }

    void endColour()
    {
        m_outline.colours.append(QColor(m_red, m_green, m_blue));
        // A component the next entry leaves out must count as 0 and not keep the last colour's
        // value.
        m_red = m_green = m_blue = 0;
        m_colourPending = false;
    }

    // Text of a table entry or field instruction, code page 1250 as the document declares.
    QString nameText(const OutlineToken &token)
    {
        if (token.kind == OutlineToken::Text)
            return decodeBytes(238, token.text);
        if (token.kind == OutlineToken::HexByte)
            return QString(decode(238, token.byte));
        return QString();
    }

    // Gives one character for one byte. Below 0x80 the character sets handled here agree, so no
    // code page is needed.
    QChar decode(int charset, unsigned char byte)
    {
        if (byte < 0x80)
            return QLatin1Char(char(byte));
        // Set 2 has no code page: 0xb7 becomes a real bullet, and other high bytes go to the
        // private use area, 0xd7 to U+F0D7.
        if (charset == 2)
            return byte == 0xb7 ? QChar(0x2022) : QChar(0xf000 + byte); // the Symbol font
        const QString s = decodeBytes(charset, QByteArray(1, char(byte)));
        return s.isEmpty() ? QChar(QChar::ReplacementCharacter) : s.at(0);
    }

    // Maps a Windows character set to its code page. Set 238, -1 for a font that was not found,
    // and sets not listed all come out as 1250.
    QString decodeBytes(int charset, const QByteArray &bytes)
    {
        int codePage = 1250; // the document's code page, for fonts without a set
        switch (charset) {
        case 0:
            codePage = 1252;
            break;
        case 161:
            codePage = 1253;
            break;
        case 162:
            codePage = 1254;
            break;
        case 186:
            codePage = 1257;
            break;
        case 204:
            codePage = 1251;
            break;
        default:
            break;
        }
        return CodePage::decode(bytes, codePage);
    }

    const QByteArray &m_document;
    OutlineTokenizer m_tokens;
    RtfOutline m_outline;
    OutlineParagraph m_paragraph;
    bool m_paragraphPending = false;
    bool m_inObjectWords = false;
    int m_defaultFont = 0;
    // Fallback characters still to be dropped, shared by body() and propertyText().
    int m_skip = 0;
    int m_red = 0, m_green = 0, m_blue = 0;
    // Tells black, written as three zero components, from an entry with no components at all.
    bool m_colourPending = false;
};

} // namespace

// The first match wins. An empty result means either that the word is absent or that it has no
// number; has() tells the two apart.
std::optional<int> OutlinePicture::value(const QByteArray &word) const
{
    for (const auto &[w, v] : words) {
        if (w == word)
            return v;
    }
    return std::nullopt;
}

bool OutlinePicture::has(const QByteArray &word) const
{
    for (const auto &entry : words) {
        if (entry.first == word)
            return true;
    }
    return false;
}

// The pointer leads into the fonts list, so it holds only while that list is unchanged. Null means
// that the number was not declared.
const OutlineFont *RtfOutline::font(int number) const
{
    for (const OutlineFont &f : fonts) {
        if (f.number == number)
            return &f;
    }
    return nullptr;
}

// Throws RtfSyntaxError for a document whose groups or escapes are malformed, so no partial
// outline is returned.
RtfOutline RtfOutline::read(const QByteArray &document)
{
    return Reader(document).read();
}

} // namespace ContentCheck
