#include "PdfFileCheck.h"

#include <QFile>

namespace {

bool isPdfSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// A decimal number at `at` in `text`, moving `at` past it; -1 when there is none or it is
// longer than any file offset.
qint64 number(const QByteArray &text, qsizetype &at)
{
    qint64 value = 0;
    const qsizetype start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        if (at - start >= 15)
            return -1;
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    return at == start ? -1 : value;
}

void skipSpaces(const QByteArray &text, qsizetype &at)
{
    while (at < text.size() && isPdfSpace(text[at]))
        ++at;
}

} // namespace

bool PdfFileIsWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size < 16 || file.read(5) != "%PDF-")
        return false;

    // The trailer's end: "startxref", the table's offset, "%%EOF", nothing after but spaces.
    constexpr qint64 TailReach = 1024;
    const qint64 tailStart = std::max<qint64>(0, size - TailReach);
    if (!file.seek(tailStart))
        return false;
    const QByteArray tail = file.read(size - tailStart);
    if (tail.size() != size - tailStart)
        return false;
    const qsizetype keyword = tail.lastIndexOf("startxref");
    if (keyword < 0)
        return false;
    qsizetype at = keyword + 9;
    skipSpaces(tail, at);
    const qint64 tableOffset = number(tail, at);
    skipSpaces(tail, at);
    if (tableOffset < 0 || tableOffset >= size || tail.mid(at, 5) != "%%EOF")
        return false;
    at += 5;
    skipSpaces(tail, at);
    if (at != tail.size())
        return false;

    // The table: "xref", its first object and its count, then 20 bytes an entry, "trailer".
    if (!file.seek(tableOffset))
        return false;
    const QByteArray head = file.read(64);
    if (!head.startsWith("xref"))
        return false;
    qsizetype in = 4;
    skipSpaces(head, in);
    const qint64 first = number(head, in);
    skipSpaces(head, in);
    const qint64 count = number(head, in);
    if (first < 0 || count <= 0)
        return false;
    // The line ends with a space and a line break, or with the break alone.
    while (in < head.size() && (head[in] == '\r' || head[in] == '\n' || head[in] == ' '))
        ++in;
    const qint64 trailerAt = tableOffset + in + count * 20;
    if (trailerAt >= size || !file.seek(trailerAt))
        return false;
    return file.read(7) == "trailer";
}
