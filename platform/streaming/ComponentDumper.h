#pragma once

// Prints a whole component stream as readable text, one property a line: its name, its type
// and its value; binary values as hex, shortened, with their length. Throws EReadError as the
// reader does, after the lines read so far have been kept in partialText().

#include <QByteArrayView>
#include <QString>

class ComponentDumper
{
public:
    // Bytes of a binary value shown before it is shortened.
    static constexpr int BinaryShown = 24;

    QString dump(QByteArrayView stream);
    const QString &partialText() const { return m_text; }

private:
    QString m_text;
};
