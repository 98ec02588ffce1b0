/*
 * Writes text runs, pictures and the ends of cells, rows and paragraphs into a QTextDocument
 * through one cursor. A paragraph's end applies its format but only notes the break; the next
 * content inserts the block, so a final paragraph mark leaves no empty paragraph behind. Table
 * rows become paragraphs with tabs between the cells, each tab held back in the same way. Formats
 * made lately are cached for reuse.
 */
#include "platform/richedit/DocumentBuilder.h"

#include "platform/richedit/PicturePlaceholder.h"
#include "platform/richedit/PictureProperties.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QUrl>

namespace {

// Twips to the document's pixels at 96 dpi.
qreal pixels(int twips)
{
    // An inch is 1440 twips, so a pixel is 1440 / 96 = 15 of them: 720 twips give 48.
    return twips / 15.0;
}

} // namespace

DocumentBuilder::DocumentBuilder(QTextDocument &document, const RtfFontTable &fonts,
                                 const QList<QColor> &colors)
    : m_document(document)
    , m_cursor(&document)
    , m_fonts(fonts)
    , m_colors(colors)
{
    // One edit for the whole document: the cursor is not placed and no change is reported
    // after every insertion.
    m_cursor.beginEditBlock();
}

DocumentBuilder::~DocumentBuilder()
{
    // Closes the edit begun in the constructor, so the document has to outlive the builder and
    // updates its layout only now.
    m_cursor.endEditBlock();
}

void DocumentBuilder::setDefaultTabStop(int twips)
{
    QTextOption option = m_document.defaultTextOption();
    option.setTabStopDistance(pixels(twips));
    m_document.setDefaultTextOption(option);
}

// The default font is part of the cache key because a run with a negative font number takes it.
// The font and colour tables are not, so a change to either needs invalidateFormats() before the
// next run.
QTextCharFormat DocumentBuilder::charFormat(const RtfState &state) const
{
    const RtfCharState &c = state.chars;
    for (const CachedFormat &cached : std::as_const(m_formats)) {
        if (cached.chars == c && cached.linkTarget == state.linkTarget &&
            cached.defaultFont == m_defaultFont)
            return cached.format;
    }
    QTextCharFormat format;
    // A number the table lacks falls back on the default font too. If that is missing or nameless,
    // no family is set and the document's own font applies.
    const RtfFont *font = m_fonts.find(c.font >= 0 ? c.font : m_defaultFont);
    if (!font)
        font = m_fonts.find(m_defaultFont);
    if (font && !font->name.isEmpty()) {
        QStringList families {font->name};
        if (!font->altName.isEmpty() && font->altName != font->name)
            families.append(font->altName);
        format.setFontFamilies(families);
    }
    format.setFontPointSize(c.halfPoints / 2.0);
    format.setFontWeight(c.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(c.italic);
    format.setFontUnderline(c.underline);
    format.setFontStrikeOut(c.strike);
    // Colour 0 is RTF's automatic colour and sets nothing; nor does a number past the table or an
    // invalid entry.
    if (c.color > 0 && c.color < m_colors.size() && m_colors[c.color].isValid())
        format.setForeground(m_colors[c.color]);
    if (c.highlight > 0 && c.highlight < m_colors.size() && m_colors[c.highlight].isValid())
        format.setBackground(m_colors[c.highlight]);
    if (c.position == RtfCharState::Position::Super)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.position == RtfCharState::Position::Sub)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (!state.linkTarget.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(state.linkTarget);
    }
    // Handing out the same format again spares the document hashing a new one.
    constexpr qsizetype CachedFormats = 8;
    if (m_formats.size() == CachedFormats)
        m_formats.removeLast();
    m_formats.prepend({c, state.linkTarget, m_defaultFont, format});
    return format;
}

void DocumentBuilder::openParagraph()
{
    if (m_paragraphClosed) {
        m_cursor.insertBlock();
        m_paragraphClosed = false;
    }
}

void DocumentBuilder::insertText(const QString &text, const RtfState &state)
{
    // Returning before openParagraph() keeps empty or hidden text from starting a paragraph or
    // using up a pending tab.
    if (text.isEmpty() || state.chars.hidden)
        return;
    openParagraph();
    const QTextCharFormat format = charFormat(state);
    if (m_cellPending) {
        m_cursor.insertText(QStringLiteral("\t"), format);
        m_cellPending = false;
    }
    // U+FFFC marks a picture's place in the document; a document that spells it out in its
    // text (\u-4) gets the replacement character, so only real pictures take that code.
    if (text.contains(QChar::ObjectReplacementCharacter)) {
        QString cleaned = text;
        cleaned.replace(QChar::ObjectReplacementCharacter, QChar::ReplacementCharacter);
        m_cursor.insertText(cleaned, format);
        return;
    }
    m_cursor.insertText(text, format);
}

namespace {

void setPictureText(QTextCharFormat &format, const PictureText &text)
{
    if (!text.description.isEmpty())
        format.setProperty(PictureProperty::Description, text.description);
    if (!text.tex.isEmpty())
        format.setProperty(PictureProperty::TeX, text.tex);
    if (!text.quantities.isEmpty())
        format.setProperty(PictureProperty::Quantities, QVariant::fromValue(text.quantities));
    if (!text.computable.isEmpty())
        format.setProperty(PictureProperty::Computable, text.computable);
}

} // namespace

void DocumentBuilder::insertImage(const QImage &image, QSizeF goal, const QString &kind,
                                  QSize source, const PictureText &text, const QByteArray &encoded,
                                  const RtfState &state)
{
    openParagraph();
    const QString name = QStringLiteral("rtf-picture:%1").arg(++m_pictures);
    // No image yet: it is decoded from its bytes when first drawn.
    if (!image.isNull())
        m_document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    // Merging keeps the object type that marks the format as an image, which assigning the run's
    // format would lose.
    format.merge(charFormat(state));
    format.setName(name);
    format.setWidth(goal.width());
    format.setHeight(goal.height());
    format.setProperty(PictureProperty::Kind, kind);
    format.setProperty(PictureProperty::SourceSize, source);
    setPictureText(format, text);
    if (!encoded.isEmpty()) {
        const QString encodedName = QStringLiteral("rtf-picture-data:%1").arg(m_pictures);
        m_document.addResource(QTextDocument::UserResource, QUrl(encodedName), encoded);
        format.setProperty(PictureProperty::EncodedName, encodedName);
    }
    m_cursor.insertImage(format);
}

int DocumentBuilder::insertPlaceholder(QSizeF goal, const QString &kind, const QString &error,
                                       const PictureText &text, const RtfState &state)
{
    openParagraph();
    QTextCharFormat format = charFormat(state);
    format.setObjectType(PicturePlaceholder::ObjectType);
    format.setProperty(PictureProperty::Width, goal.width());
    format.setProperty(PictureProperty::Height, goal.height());
    format.setProperty(PictureProperty::Kind, kind);
    format.setProperty(PictureProperty::Error, error);
    setPictureText(format, text);
    // Taken after openParagraph(), since a new block would shift the position, and before the
    // insertion moves the cursor.
    const int position = m_cursor.position();
    m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    return position;
}

// Works only while the placeholder is the last thing written: inserted at 10, it leaves the cursor
// at 11. With the cursor elsewhere or the paragraph closed, the call does nothing.
void DocumentBuilder::removePlaceholder(int position)
{
    if (position < 0 || m_paragraphClosed || m_cursor.position() != position + 1)
        return;
    m_cursor.deletePreviousChar();
}

void DocumentBuilder::insertPictureMark(const RtfState &state)
{
    openParagraph();
    // insertText() would turn this character into U+FFFD, so it goes straight to the cursor.
    m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), charFormat(state));
}

QTextBlockFormat DocumentBuilder::blockFormat(const RtfParaState &p)
{
    if (m_paragraph.valid && m_paragraph.para == p)
        return m_paragraph.format;
    QTextBlockFormat block;
    switch (p.align) {
    case RtfParaState::Align::Left:
        block.setAlignment(Qt::AlignLeft);
        break;
    case RtfParaState::Align::Center:
        block.setAlignment(Qt::AlignHCenter);
        break;
    case RtfParaState::Align::Right:
        block.setAlignment(Qt::AlignRight);
        break;
    case RtfParaState::Align::Justify:
        block.setAlignment(Qt::AlignJustify);
        break;
    }
    // A left indent of 720 with a first indent of -360 gives a margin of 48 and a text indent of
    // -24, or 0 with a bullet.
    block.setLeftMargin(pixels(p.leftIndent));
    block.setRightMargin(pixels(p.rightIndent));
    // A list draws its bullet left of the text, in the hanging indent itself.
    block.setTextIndent(p.bullet && p.firstIndent < 0 ? 0 : pixels(p.firstIndent));
    block.setTopMargin(pixels(p.spaceBefore));
    block.setBottomMargin(pixels(p.spaceAfter));
    if (!p.tabStops.isEmpty()) {
        QList<QTextOption::Tab> tabs;
        for (int stop : p.tabStops)
            tabs.append(QTextOption::Tab(pixels(stop), QTextOption::LeftTab));
        block.setTabPositions(tabs);
    }
    m_paragraph.valid = true;
    m_paragraph.para = p;
    m_paragraph.format = block;
    return block;
}

// Formats the block the cursor is in, so it has to run before openParagraph() starts the next one.
void DocumentBuilder::applyParagraph(const RtfState &state)
{
    const RtfParaState &p = state.para;
    const QTextBlockFormat block = blockFormat(p);
    // A new paragraph starts with the formats of the one before; set only what differs.
    if (m_cursor.blockFormat() != block)
        m_cursor.setBlockFormat(block);
    const QTextCharFormat mark = charFormat(state);
    if (m_cursor.blockCharFormat() != mark)
        m_cursor.setBlockCharFormat(mark);

    // A paragraph without a bullet ends the list, so numbering after it starts from 1 again.
    if (!p.bullet) {
        m_lastList = nullptr;
        return;
    }
    QTextListFormat list;
    list.setStyle(p.numbered ? QTextListFormat::ListDecimal : QTextListFormat::ListDisc);
    list.setIndent(0);
    list.setProperty(PictureProperty::BulletText, p.bulletText);
    if (p.numbered)
        list.setNumberSuffix(QStringLiteral("."));
    // Joining the list keeps its numbers running. That takes an unbroken run of paragraphs and an
    // equal format, bullet text included; otherwise this block starts a new list.
    const QTextBlock previous = m_cursor.block().previous();
    if (m_lastList && previous.isValid() && previous.textList() == m_lastList &&
        m_lastList->format() == list) {
        m_lastList->add(m_cursor.block());
    } else {
        m_lastList = m_cursor.createList(list);
    }
}

void DocumentBuilder::endParagraph(const RtfState &state)
{
    // Opening first turns a second paragraph end in a row into an empty paragraph.
    openParagraph();
    m_cellPending = false;
    applyParagraph(state);
    m_paragraphClosed = true;
}

// Cells "a", "" and "b" give one tab when the second ends and one before "b", so the text has two
// tabs between the letters.
void DocumentBuilder::endCell()
{
    openParagraph();
    if (m_cellPending)
        m_cursor.insertText(QStringLiteral("\t")); // the cell before was empty
    m_cellPending = true;
}

// The last cell's pending tab is dropped: cells "a" and "b" read "a\tb" with nothing after.
void DocumentBuilder::endRow(const RtfState &state)
{
    m_cellPending = false;
    endParagraph(state);
}

// Formats a last paragraph left without an end; a closed one already has its format, and an empty
// document stays untouched.
void DocumentBuilder::finish(const RtfState &state)
{
    if (!m_paragraphClosed && !m_document.isEmpty())
        applyParagraph(state);
}
