/*
 * Names a value's tag by using it as an index into a table, so the table must keep the enum's
 * order.
 */
#include "platform/streaming/ValueType.h"

QString valueTypeName(ValueType type)
{
    static const char *const names[] = {
        "Null",       "List",   "Int8",     "Int16",  "Int32",   "Extended", "String",
        "Ident",      "False",  "True",     "Binary", "Set",     "LString",  "Nil",
        "Collection", "Single", "Currency", "Date",   "WString", "Int64",    "Utf8String"};
    const auto index = static_cast<quint8>(type);
    // A byte past the last tag is named by its number: 21 gives "Tag21".
    if (index > LastValueType)
        return QStringLiteral("Tag%1").arg(index);
    return QString::fromLatin1(names[index]);
}
