#pragma once

// One value of a component stream other than a list or a collection, as read.

#include "platform/streaming/ValueType.h"

#include <QByteArrayView>
#include <QStringList>

struct StreamValue
{
    ValueType type = ValueType::Null;
    qint64 integer = 0; // Int8 to Int64; Currency in ten-thousandths
    double real = 0; // Extended, Single, Date, Currency
    QString text; // strings and identifiers
    QByteArrayView binary; // Binary: a view into the stream's bytes
    QStringList set; // Set: its identifiers

    bool isInteger() const
    {
        return type == ValueType::Int8 || type == ValueType::Int16 || type == ValueType::Int32 ||
            type == ValueType::Int64;
    }
    bool isString() const
    {
        return type == ValueType::String || type == ValueType::LString ||
            type == ValueType::WString || type == ValueType::Utf8String;
    }
};
