#pragma once

// Which links of a sheet the program hands to the system: web addresses (http, https, and
// "www." taken as http) and mail addresses (mailto:, or a bare address; a mailto: query may set
// only the subject and the body). Anything else, such as files, programs, other schemes or an
// address longer than MaxLinkLength, is not opened. The sheet view marks as links only these
// (platform/richedit/LinkDetector.h keeps the same rules).

#include <QString>
#include <QUrl>

#include <optional>

constexpr int MaxLinkLength = 2000;

std::optional<QUrl> LinkTarget(const QString &urlText);
