#include "OleObject.h"

#include "RtfBytes.h"

namespace AboutWriter {

using RtfBytes::appendU32;

namespace {

constexpr uint32_t OleVersion = 0x00000501;
constexpr uint32_t FormatEmbedded = 2;

// A length-prefixed string: the length counts the closing NUL; an empty string is length 0.
void appendString(QByteArray &out, const QByteArray &text)
{
    if (text.isEmpty()) {
        appendU32(out, 0);
        return;
    }
    appendU32(out, uint32_t(text.size() + 1));
    out.append(text);
    out.append('\0');
}

} // namespace

QByteArray OleObject::embedded(const QByteArray &className, const QByteArray &nativeData)
{
    QByteArray out;
    appendU32(out, OleVersion);
    appendU32(out, FormatEmbedded);
    appendString(out, className);
    appendString(out, QByteArray()); // topic
    appendString(out, QByteArray()); // item
    appendU32(out, uint32_t(nativeData.size()));
    out.append(nativeData);
    // A presentation header of format 0: the object brings no picture of its own, the RTF
    // \result carries it.
    appendU32(out, OleVersion);
    appendU32(out, 0);
    return out;
}

} // namespace AboutWriter
