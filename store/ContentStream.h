#pragma once

// An item's content stream: a QBuffer over the item's bytes that takes no write that would make
// it longer than an item holds, so the item's Size never wraps, whoever writes into the stream
// DataStream lends out.

#include "store/ContentLimit.h"

#include <QBuffer>

class ContentStream : public QBuffer
{
public:
    using QBuffer::QBuffer;

protected:
    qint64 writeData(const char *data, qint64 length) override
    {
        if (length > ContentLimit::maxLength() - pos())
            return -1;
        return QBuffer::writeData(data, length);
    }
};
