/*
 * Cuts metafile bytes into header fields and a list of records, whose parameters are then read by
 * word index. Reading ends at the first end record; data that runs out earlier fails as a whole.
 */
#include "WmfFile.h"

#include "CheckBytes.h"

namespace ContentCheck {

quint16 WmfRecord::word(int index) const
{
    CheckBytes in(parameters);
    in.skip(qsizetype(index) * 2, "record parameter");
    return in.u16("record parameter");
}

quint32 WmfRecord::dword(int index) const
{
    // The cast keeps the shift unsigned; words 0x0020 and 0x00cc give 0x00cc0020.
    return word(index) | (quint32(word(index + 1)) << 16);
}

WmfFile WmfFile::read(const QByteArray &data, QString *error)
{
    WmfFile file;
    CheckBytes in(data);
    try {
        const char *const header = "header";
        file.type = in.u16(header);
        file.headerWords = in.u16(header);
        file.version = in.u16(header);
        file.sizeWords = in.u32(header);
        file.objects = in.u16(header);
        file.largestRecordWords = in.u32(header);
        file.members = in.u16(header);
        for (;;) {
            WmfRecord record;
            record.sizeWords = in.u32("record size");
            // The size counts its own two words and the function's one, so below 3 the unsigned
            // subtraction below would wrap; 5 leaves 4 parameter bytes.
            if (record.sizeWords < 3)
                throw BinaryFormatError(QStringLiteral("a record of %1 words at offset %2")
                                            .arg(record.sizeWords)
                                            .arg(in.position() - 4));
            record.function = in.u16("record function");
            record.parameters =
                in.bytes(qsizetype(record.sizeWords - 3) * 2, "record parameters").toByteArray();
            // Appended before the test, so the list includes the end record.
            file.records.append(record);
            if (record.function == EndOfFile)
                break;
        }
        file.trailingBytes = in.remaining();
    } catch (const BinaryFormatError &e) {
        if (error)
            *error = e.message();
        // A fresh object drops the records read before the failure.
        return WmfFile();
    }
    return file;
}

} // namespace ContentCheck
