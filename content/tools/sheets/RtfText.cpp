#include "RtfText.h"

#include "SheetSource.h"
#include "platform/core/Cp1250.h"

namespace {

QByteArray hexEscape(char byte)
{
    // The cast keeps bytes from 0x80 up from counting as negative where char is signed, and the
    // padding gives the two digits \' requires: ą, byte 0xb9, becomes \'b9.
    return "\\'" + QByteArray::number(uchar(byte), 16).rightJustified(2, '0');
}

} // namespace

QByteArray RtfText::escape(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (c == QLatin1Char('\t')) {
            // The space ends the control word; without it a following letter would be read as part
            // of its name.
            out += "\\tab ";
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
            out += '\\';
            out += char(u);
        } else if (u >= 0x20 && u < 0x7f) {
            out += char(u);
        } else {
            const std::optional<char> byte = Cp1250::encode(c);
            if (!byte)
                throw SourceError(
                    QStringLiteral("\"%1\" has a character outside code page 1250").arg(text));
            out += hexEscape(*byte);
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
        } else if (const std::optional<char> byte = Cp1250::encode(c)) {
            out += hexEscape(*byte);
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
