#pragma once

// Which links of a sheet the program hands to the system: web addresses (http, https, and
// "www." taken as http) and mail addresses (mailto:, or a bare address). Anything else, such as
// files, programs or other schemes, is not opened.

#include <QString>
#include <QUrl>

#include <optional>

std::optional<QUrl> LinkTarget(const QString &urlText);
