#pragma once

// The level at which an item's content is packed; clNone means the content is plain.

#include <QString>

#include <optional>

enum TCompressionLevel : quint8 { clNone, clFastest, clDefault, clMax };

// The zlib level of each: 1, zlib's default (-1, which it takes as 6), 9; clNone is never
// handed to zlib.
int zlibLevel(TCompressionLevel level);

// The identifiers under which levels are persisted ("clNone" ... "clMax").
QString compressionLevelName(TCompressionLevel level);
std::optional<TCompressionLevel> compressionLevelFromName(const QString &name);
