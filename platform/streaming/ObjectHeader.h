#pragma once

// What stands before an object's properties: its class name and object name, and the flags
// that writers of inherited forms put in front of them.

#include <QString>

struct ObjectHeader
{
    QString className;
    QString name;
    quint8 flags = 0; // 1 inherited, 2 child position given, 4 inline
    qint64 childPosition = -1;
};
