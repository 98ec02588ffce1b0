/*
 * Reads the embedded form whole into memory with Qt's resource system.
 */
#include "content/form/FormResource.h"

#include <QFile>

QByteArray FormResource()
{
    QFile file(QStringLiteral(":/form/MenuGL.form"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
