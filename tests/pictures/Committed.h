#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <stdexcept>

// The committed picture files, as the build embeds them.
inline QByteArray committed(const QString &relative)
{
    QFile f(QStringLiteral(WZORNIK_SOURCE_DIR "/content/") + relative);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("missing " + relative.toStdString());
    return f.readAll();
}
