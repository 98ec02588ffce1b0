#pragma once

// A Windows metafile cut into its header and records, each record stepped over by its own size.

#include <QByteArray>
#include <QList>
#include <QString>

namespace ContentCheck {

struct WmfRecord
{
    quint32 sizeWords = 0;
    quint16 function = 0;
    QByteArray parameters; // the record after its size and function

    // The index-th 16-bit parameter; BinaryFormatError past the end.
    quint16 word(int index) const;
    quint32 dword(int index) const; // two words from word `index` on, low word first
};

struct WmfFile
{
    static constexpr quint16 SetWindowOrg = 0x020b;
    static constexpr quint16 SetWindowExt = 0x020c;
    static constexpr quint16 StretchDib = 0x0f43;
    static constexpr quint16 DibStretchBlt = 0x0b41;
    static constexpr quint16 EndOfFile = 0x0000;
    static constexpr quint32 SrcCopy = 0x00cc0020;

    quint16 type = 0, headerWords = 0, version = 0, objects = 0, members = 0;
    quint32 sizeWords = 0, largestRecordWords = 0;
    QList<WmfRecord> records;
    qsizetype trailingBytes = 0; // bytes after the end record

    // On failure `error` says why and the result is empty.
    static WmfFile read(const QByteArray &data, QString *error);
};

} // namespace ContentCheck
