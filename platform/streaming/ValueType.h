#pragma once

// The one-byte tags of the values in a component stream.

#include <QString>

enum class ValueType : quint8 {
    Null = 0, // also ends a list
    List = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5,
    String = 6,
    Ident = 7,
    False = 8,
    True = 9,
    Binary = 10,
    Set = 11,
    LString = 12,
    Nil = 13,
    Collection = 14,
    Single = 15,
    Currency = 16,
    Date = 17,
    WString = 18,
    Int64 = 19,
    Utf8String = 20,
};

constexpr quint8 LastValueType = static_cast<quint8>(ValueType::Utf8String);

// The tag's name as the dump prints it ("Int32", "Utf8String" ...).
QString valueTypeName(ValueType type);
