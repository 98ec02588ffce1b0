/*
 * Builds in memory the form bytes that the window tests load in place of the built-in ones. The
 * topics go into one store and the about document into a second one, and both are then written out
 * as a single form. The damaged variant starts from such a good form and spoils bytes in place, so
 * the rest of it stays as written. The RTF builders share one header and one escaping routine, and
 * their results serve as the documents put into the stores.
 */
#include "FormFixture.h"

#include "platform/core/Cp1250.h"
#include "store/Dane.h"
#include "store/DaneForm.h"
#include "tests/store/StoreTestSupport.h"

#include <QBuffer>

namespace {

QByteArray escapedCp1250(const QString &text)
{
    // For example "ł{" followed by a newline becomes \'b3\{\par and a line break.
    QByteArray out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n')) {
            out += "\\par\n";
        } else if (c.unicode() < 0x80) {
            if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}'))
                out += '\\';
            out += char(c.unicode());
        } else {
            // toHex gives two digits for one byte, the length that \' needs. A character with no
            // code stops the test run instead of vanishing from the text.
            const std::optional<char> byte = Cp1250::encode(c);
            if (!byte)
                qFatal("the fixture's text has a character outside code page 1250");
            out += QByteArray("\\'") + QByteArray(1, *byte).toHex();
        }
    }
    return out;
}

// The group opened here is closed by the brace that the document builders append. The last space
// ends \fs20; without it a text starting with a digit would change the font size.
const QByteArray Header = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset238 "
                          "Arial;}}\\f0\\fs20 ";

// A 2 × 2 PNG, red.
const QByteArray PngHex =
    "89504e470d0a1a0a0000000d4948445200000002000000020802000000fdd49a730000"
    "001049444154789c63f8cfc000440c100a001fee03fd8b5f14d40000000049454e44ae426082";

} // namespace

QByteArray FixtureForm(const QList<FixtureTopic> &topics, const QByteArray &about)
{
    TDane dane(QStringLiteral("Dane"));
    TDane dane2(QStringLiteral("Dane2"));
    for (const FixtureTopic &topic : topics)
        addDocument(dane, topic.name, topic.document);
    addDocument(dane2, QStringLiteral("Info"), about);
    return WriteStoresForm({{QStringLiteral("Dane"), &dane}, {QStringLiteral("Dane2"), &dane2}});
}

QByteArray FixtureFormWithDamagedTopic(const QList<FixtureTopic> &topics, int index)
{
    QByteArray form = FixtureForm(topics, RtfDocument(QStringLiteral("O programie")));
    // Find the packed content of that topic as the form holds it and spoil its middle.
    TDane dane(QStringLiteral("Dane"));
    // Packs the same document alone in a scratch store, which gives the byte sequence to look for
    // in the whole form.
    addDocument(dane, topics[index].name, topics[index].document);
    QByteArray stored;
    QBuffer sink(&stored);
    sink.open(QIODevice::WriteOnly);
    dane.ItemByIndex(0)->WriteStoredItem(sink);
    const QByteArray packed = stored.mid(4);
    const qsizetype at = form.indexOf(packed);
    if (at < 0 || packed.size() < 8)
        return {};
    // XOR with a non-zero value changes each byte it touches and keeps the form's length. With 20
    // packed bytes, offsets 2 to 15 change, while the first two and last four stay.
    for (qsizetype i = at + 2; i < at + packed.size() - 4; ++i)
        form[i] = char(form[i] ^ 0x5a);
    return form;
}

QByteArray RtfDocument(const QString &text)
{
    return Header + escapedCp1250(text) + "\\par}";
}

QByteArray RtfDocumentWithPicture(const QString &text)
{
    return Header + "{\\pict\\pngblip\\picw2\\pich2\\picwgoal300\\pichgoal300 " + PngHex + "}" +
        escapedCp1250(text) + "\\par}";
}
