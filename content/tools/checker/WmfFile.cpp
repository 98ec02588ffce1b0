#include "WmfFile.h"

#include "ByteReader.h"

namespace ContentCheck {

quint16 WmfRecord::word(int index) const
{
    const qsizetype at = qsizetype(index) * 2;
    if (at + 2 > parameters.size())
        return 0;
    return quint16(uchar(parameters[at]) | (uchar(parameters[at + 1]) << 8));
}

quint32 WmfRecord::dword(int index) const
{
    return word(index) | (quint32(word(index + 1)) << 16);
}

WmfFile WmfFile::read(const QByteArray &data, QString *error)
{
    WmfFile file;
    ByteReader in(data);
    try {
        file.type = in.u16();
        file.headerWords = in.u16();
        file.version = in.u16();
        file.sizeWords = in.u32();
        file.objects = in.u16();
        file.largestRecordWords = in.u32();
        file.members = in.u16();
        for (;;) {
            WmfRecord record;
            record.sizeWords = in.u32();
            if (record.sizeWords < 3)
                throw ByteReaderError(QStringLiteral("a record of %1 words at offset %2")
                                          .arg(record.sizeWords)
                                          .arg(in.position() - 4));
            record.function = in.u16();
            record.parameters = in.bytes(qsizetype(record.sizeWords - 3) * 2);
            file.records.append(record);
            if (record.function == EndOfFile)
                break;
        }
        file.trailingBytes = in.remaining();
    } catch (const ByteReaderError &e) {
        if (error)
            *error = e.message();
        return WmfFile();
    }
    return file;
}

} // namespace ContentCheck
