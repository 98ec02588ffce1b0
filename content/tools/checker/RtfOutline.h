#pragma once

// What the checker needs to know of an RTF document, read with its own tokenizer: the font and
// colour tables, the paragraphs with their text and formatting, the pictures, embedded objects
// and fields, and every control word used. Groups the checker does not look into (style sheet,
// information, list tables, unknown \* destinations) are skipped but remembered by name.
// Its types carry names of their own, apart from the view reader's RtfFont and RtfField.

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace ContentCheck {

struct OutlineFont
{
    int number = -1;
    QByteArray family; // fnil, froman, fswiss ...
    int charset = -1; // -1: no \fcharset
    QString name;
    QString alternative; // {\*\fname ...}
};

struct OutlinePicture
{
    QList<std::pair<QByteArray, std::optional<int>>> words; // in order, \pict excluded
    QByteArray hex; // the data digits, line ends removed
    QByteArray rawData; // the bytes from the last control word to the closing brace
    int paragraph = -1;
    int object = -1; // index of the embedding object, -1 when free-standing
    QByteArray container; // "shppict", "nonshppict" or empty
    // {\*\picprop{\sp{\sn name}{\sv value}}...}: the shape properties, values decoded
    // (code page 1250 for \'hh, \uN).
    QList<std::pair<QString, QString>> properties;
    bool hasPropertyGroup = false;

    std::optional<int> value(const QByteArray &word) const;
    bool has(const QByteArray &word) const;
};

struct OutlineObject
{
    QList<std::pair<QByteArray, std::optional<int>>> words; // the \object group's own words
    QString className;
    QByteArray dataHex;
    int paragraph = -1;
    bool hasResult = false;
};

struct OutlineField
{
    QString instruction;
    QString result;
    QSet<QByteArray> resultWords; // control words inside the result
    int paragraph = -1;
};

struct OutlineParagraph
{
    QString text; // shown characters; a tab is '\t'; bullets and field codes excluded
    QString superscript; // the characters set as superscript
    int pictures = 0; // pictures outside embedded objects and alternatives: formula pictures
    int objects = 0;
    int fields = 0;
    bool bulleted = false; // \pn with \pnlvlblt, or \pntext
    bool centred = false; // alignment at the paragraph mark
    bool allBold = true, allItalic = true;
    QSet<int> sizes, colours, fonts; // half-points, colour and font numbers of the characters
    qsizetype start = 0; // offset of the paragraph's first byte
};

class RtfOutline
{
public:
    // Throws RtfSyntaxError for malformed RTF (unbalanced groups, bad escapes, deep nesting).
    static RtfOutline read(const QByteArray &document);

    QList<OutlineFont> fonts;
    QList<std::optional<QColor>> colours; // nullopt: the automatic colour
    QList<OutlineParagraph> paragraphs; // each ended by \par
    OutlineParagraph trailing; // whatever follows the last \par inside the document
    QList<OutlinePicture> pictures;
    QList<OutlineObject> objects;
    QList<OutlineField> fields;
    QSet<QByteArray> words; // every control word, in any group but picture properties
    QSet<QByteArray> propertyWords; // the control words inside picture properties
    QSet<QByteArray> destinations; // every group's destination word, skipped ones included
    QStringList faults; // letters outside ASCII in a font of another character set
    qsizetype end = 0; // offset just after the document's closing brace

    const OutlineFont *font(int number) const;
};

} // namespace ContentCheck
