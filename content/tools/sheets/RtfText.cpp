#include "RtfText.h"

#include "SheetSource.h"
#include "platform/streaming/Cp1250.h"

#include <QHash>

namespace {

// The inverse of the shared code page 1250 table.
const QHash<QChar, uchar> &encodeTable()
{
    static const QHash<QChar, uchar> table = [] {
        QHash<QChar, uchar> t;
        for (int b = 0x80; b <= 0xff; ++b) {
            const char byte = char(b);
            const QString decoded = Cp1250::decode(QByteArrayView(&byte, 1));
            if (decoded.size() == 1 && decoded[0] != QChar::ReplacementCharacter)
                t.insert(decoded[0], uchar(b));
        }
        return t;
    }();
    return table;
}

} // namespace

QByteArray RtfText::escape(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c == QLatin1Char('\t')) {
            out += "\\tab ";
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += '\\';
            out += char(u);
        } else if (u >= 0x20 && u < 0x7f) {
            out += char(u);
        } else {
            const auto it = encodeTable().constFind(c);
            if (it == encodeTable().constEnd())
                throw SourceError(
                    QStringLiteral("\"%1\" has a character outside code page 1250").arg(text));
            out += "\\'" + QByteArray::number(*it, 16).rightJustified(2, '0');
        }
    }
    return out;
}

QByteArray RtfText::escapeProperty(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += '\\';
            out += char(u);
        } else if (u >= 0x20 && u < 0x7f) {
            out += char(u);
        } else if (const auto it = encodeTable().constFind(c); it != encodeTable().constEnd()) {
            out += "\\'" + QByteArray::number(*it, 16).rightJustified(2, '0');
        } else if (u >= 0x20) {
            out += "\\u" + QByteArray::number(int(int16_t(u))) + '?';
        } else {
            throw SourceError(QStringLiteral("\"%1\" has a control character").arg(text));
        }
    }
    return out;
}

bool RtfText::needsCentralEuropean(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return true;
    }
    return false;
}
