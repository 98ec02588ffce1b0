#include "platform/core/CodePage.h"

#include "platform/core/Cp1250.h"

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <QStringDecoder>

#include <memory>
#include <unordered_map>
#endif

namespace {

#ifdef Q_OS_WIN

// Nothing in a document can be longer than this, and MultiByteToWideChar counts in int.
constexpr qsizetype MaxRun = 1 << 30;

QString systemDecode(QByteArrayView bytes, UINT codePage)
{
    const int length = int(qMin(bytes.size(), MaxRun));
    const int wide = MultiByteToWideChar(codePage, 0, bytes.data(), length, nullptr, 0);
    if (wide <= 0)
        return {};
    QString text(wide, Qt::Uninitialized);
    MultiByteToWideChar(codePage, 0, bytes.data(), length, reinterpret_cast<wchar_t *>(text.data()),
                        wide);
    return text;
}

QString decodeOther(QByteArrayView bytes, int codePage)
{
    if (IsValidCodePage(UINT(codePage))) {
        QString text = systemDecode(bytes, UINT(codePage));
        if (!text.isEmpty())
            return text;
    }
    return systemDecode(bytes, 1252);
}

#else

QByteArray converterName(int codePage)
{
    switch (codePage) {
    case 10000:
        return "macintosh";
    case 932:
        return "Shift_JIS";
    case 936:
        return "GBK";
    case 949:
        return "windows-949";
    case 950:
        return "Big5";
    case 437:
    case 850:
        return "IBM" + QByteArray::number(codePage);
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

QString decodeOther(QByteArrayView bytes, int codePage)
{
    // Opening a converter costs more than reading a whole sheet's text: each thread keeps the
    // ones it opened for every later document (each is reset before it is used).
    thread_local std::unordered_map<int, std::unique_ptr<QStringDecoder>> decoders;
    auto it = decoders.find(codePage);
    if (it == decoders.end()) {
        auto decoder = std::make_unique<QStringDecoder>(converterName(codePage).constData());
        if (!decoder->isValid())
            decoder = std::make_unique<QStringDecoder>("windows-1252");
        it = decoders.emplace(codePage, std::move(decoder)).first;
    }
    QStringDecoder &decoder = *it->second;
    decoder.resetState();
    return decoder.decode(bytes);
}

#endif

} // namespace

QString CodePage::decode(QByteArrayView bytes, int codePage)
{
    if (bytes.isEmpty())
        return {};
    QString text;
    decodeInto(bytes, codePage, text);
    return text;
}

void CodePage::decodeInto(QByteArrayView bytes, int codePage, QString &text)
{
    bool ascii = true;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    // Every code page here keeps ASCII as it is, and code page 1250 decodes it so.
    if (ascii || codePage == 1250) {
        Cp1250::decodeInto(bytes, text);
        return;
    }
    text = decodeOther(bytes, codePage);
}
