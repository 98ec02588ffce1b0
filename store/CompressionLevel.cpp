/*
 * Translates levels into zlib's numbers and into their persisted names, and names back into
 * levels.
 */
#include "store/CompressionLevel.h"

#include <zlib.h>

int zlibLevel(TCompressionLevel level)
{
    switch (level) {
    case clFastest:
        return Z_BEST_SPEED;
    case clDefault:
        return Z_DEFAULT_COMPRESSION;
    case clMax:
        return Z_BEST_COMPRESSION;
    case clNone:
        break;
    }
    return Z_NO_COMPRESSION;
}

// Indexed by the enum's value, so the order must follow TCompressionLevel.
static const char *const LevelNames[] = {"clNone", "clFastest", "clDefault", "clMax"};

QString compressionLevelName(TCompressionLevel level)
{
    // A value past clMax, possible through a cast, gets the name of clNone instead of reading past
    // the table.
    return QString::fromLatin1(LevelNames[level <= clMax ? level : clNone]);
}

std::optional<TCompressionLevel> compressionLevelFromName(const QString &name)
{
    // Identifiers of the format are case-insensitive, as its readers take them.
    for (quint8 i = clNone; i <= clMax; ++i)
        if (name.compare(QLatin1String(LevelNames[i]), Qt::CaseInsensitive) == 0)
            return static_cast<TCompressionLevel>(i);
    return std::nullopt;
}
