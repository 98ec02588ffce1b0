// Arbitrary bytes as an item's content, as the form would bring them: the first byte picks
// the level, the rest is the content. Unpacking either gives a document or raises
// EDecompressionError, leaving the item as it was; a document packs and unpacks to itself.
#include "platform/streaming/LoadingScope.h"
#include "store/Dane.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray storedItem(const QByteArray &content)
{
    QByteArray data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[i] = char((quint32(content.size()) >> (8 * i)) & 0xFF);
    return data + content;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const auto level = static_cast<TCompressionLevel>(data[0] % 4);
    const QByteArray content(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));

    TDane store;
    TDaneItem *item = store.StoredItems()->Add();
    {
        const LoadingScope loading({&store});
        item->SetCompression(level);
        QByteArray bytes = storedItem(content);
        QBuffer stream(&bytes);
        stream.open(QIODevice::ReadOnly);
        item->ReadStoredItem(stream);
    }

    QByteArray document;
    try {
        document = item->DataStream()->readAll();
    } catch (const EDecompressionError &) {
        QByteArray kept;
        QBuffer out(&kept);
        out.open(QIODevice::WriteOnly);
        item->WriteStoredItem(out);
        if (item->Compression() != level || kept.mid(4) != content)
            std::abort();
        return 0;
    }
    if (item->Compression() != clNone || item->Size() != document.size())
        std::abort();

    item->SetCompression(clFastest);
    if (item->DataStream()->readAll() != document)
        std::abort();
    return 0;
}
