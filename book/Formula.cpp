/*
 * Collects a sheet's pictures as formulas, each under the last heading passed before it. The full
 * reading loads the document into a QTextDocument and walks its blocks; the light one reads RTF
 * into a text sink and pairs two lists by position, falling back to the full reading for anything
 * but RTF. Decoding a kept picture and parsing a computable form wait until they are asked for,
 * and their results are not stored.
 */
#include "Formula.h"

#include "SheetText.h"
#include "platform/richedit/DocumentReading.h"
#include "platform/richedit/PictureContent.h"
#include "platform/richedit/PictureProperties.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/TextSink.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

QImage Formula::Picture() const
{
    // A decoded picture wins over the bytes; with neither, the null image is returned. The bytes
    // are decoded anew at each call, so a caller that draws often should keep the result.
    if (!picture.isNull() || encodedPicture.isEmpty())
        return picture;
    return QImage::fromData(encodedPicture);
}

std::optional<ComputableFormula> Formula::computable() const
{
    if (computableText.isEmpty())
        return std::nullopt;
    std::optional<ComputableFormula> form = Computable::fromProperty(computableText);
    if (form) {
        // The property carries neither text, so both come from this formula; `sheet` stays empty.
        form->heading = heading;
        form->linearText = linearText;
    }
    return form;
}

std::vector<Formula> ReadFormulas(int topic, const QByteArray &document)
{
    QTextDocument text;
    text.setUndoRedoEnabled(false);
    RtfReadOptions options;
    // The PNG is checked and kept as bytes: nothing is decoded that nobody looks at.
    options.decodePngWhenDrawn = true;
    ReadDocument(document, text, options);

    std::vector<Formula> formulas;
    QString heading;
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        if (IsHeading(block)) {
            // A picture before the first heading gets an empty one.
            heading = block.text().trimmed();
            continue;
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!PictureContent::isPicture(format))
                continue;
            Formula formula;
            formula.topic = topic;
            formula.position = fragment.position();
            formula.heading = heading;
            formula.linearText = format.stringProperty(PictureProperty::Description);
            formula.tex = format.stringProperty(PictureProperty::TeX);
            formula.quantities = PictureContent::quantities(format);
            formula.computableText = format.stringProperty(PictureProperty::Computable);
            if (format.isImageFormat()) {
                const QString name = format.toImageFormat().name();
                formula.picture =
                    text.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
            }
            const QString encoded = format.stringProperty(PictureProperty::EncodedName);
            if (!encoded.isEmpty()) {
                formula.encodedPicture =
                    text.resource(QTextDocument::UserResource, QUrl(encoded)).toByteArray();
            }
            // One fragment may hold several pictures of one format: each is a character.
            for (int k = 0; k < fragment.length(); ++k) {
                // A fragment of length 3 at position 40 gives formulas at 40, 41 and 42, alike in
                // all else.
                formulas.push_back(formula);
                ++formula.position;
            }
        }
    }
    return formulas;
}

std::vector<Formula> ReadFormulaWords(int topic, const QByteArray &document)
{
    if (!RtfReader::isRtf(document))
        return ReadFormulas(topic, document);
    RtfReadOptions options;
    options.allowObjects = false;
    options.pictureMarks = true;
    options.pictureText = true;
    TextSink sink;
    RtfReader::read(document, sink, options);

    // As ReadFormulas walks the document's blocks: a heading's paragraph names the formulas
    // after it, and a picture inside a heading is none.
    std::vector<Formula> formulas;
    QString heading;
    auto paragraph = sink.paragraphs().begin();
    const auto end = sink.paragraphs().end();
    for (const TextPicture &picture : sink.pictures()) {
        // One forward pass serves all pictures, which relies on both lists being in document
        // order. The end counts as inside: a paragraph at 10 of length 5 is kept for a picture at
        // 15 and passed for one at 16.
        for (; paragraph != end && paragraph->position + paragraph->length < picture.position;
             ++paragraph) {
            if (paragraph->allBold)
                heading = sink.text().mid(paragraph->position, paragraph->length).trimmed();
        }
        // The walk stays on this paragraph, so its text becomes the heading only when a later
        // picture lies beyond it.
        if (paragraph != end && paragraph->allBold)
            continue;
        Formula formula;
        formula.topic = topic;
        formula.position = picture.position;
        formula.heading = heading;
        formula.linearText = picture.linearText;
        formula.quantities = picture.quantities;
        // The TeX, the picture and the computable text are left empty here, so computable() gives
        // nothing for such a formula.
        formulas.push_back(std::move(formula));
    }
    return formulas;
}
