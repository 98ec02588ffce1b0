#include "LinkTarget.h"

#include <QRegularExpression>

namespace {

bool hasSpaceOrControl(const QString &text)
{
    for (const QChar c : text) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return true;
    }
    return false;
}

bool isMailAddress(const QString &address)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[^@/\\\\:?#<>\"]+@[^@/\\\\:?#<>\"]+\\.[^@/\\\\:?#<>\".]+$"));
    return pattern.match(address).hasMatch();
}

std::optional<QUrl> webUrl(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace

std::optional<QUrl> LinkTarget(const QString &urlText)
{
    const QString text = urlText.trimmed();
    if (text.isEmpty() || hasSpaceOrControl(text))
        return std::nullopt;
    const QString lower = text.toLower();
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://")))
        return webUrl(text);
    if (lower.startsWith(QLatin1String("www.")))
        return webUrl(QStringLiteral("http://") + text);
    if (lower.startsWith(QLatin1String("mailto:"))) {
        const QString address = text.mid(7).section(QLatin1Char('?'), 0, 0);
        if (!isMailAddress(address))
            return std::nullopt;
        const QUrl url(text, QUrl::StrictMode);
        return url.isValid() ? std::optional<QUrl>(url) : std::nullopt;
    }
    if (isMailAddress(text)) {
        const QUrl url(QStringLiteral("mailto:") + text, QUrl::StrictMode);
        return url.isValid() ? std::optional<QUrl>(url) : std::nullopt;
    }
    return std::nullopt;
}
