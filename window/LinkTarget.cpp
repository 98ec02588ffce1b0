/*
 * Turns a link's text into a URL, or into nothing when a check fails. The text is trimmed and
 * screened once, then its start picks the web, mail or bare address branch. That branch alone
 * decides, and what it accepts must also parse strictly as a QUrl.
 */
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

// A mail link may carry a subject and a body for the new message, nothing else: no other
// header, no attachment, no second recipient.
bool onlySubjectAndBody(const QString &query)
{
    bool subject = false;
    bool body = false;
    for (const QString &field : query.split(QLatin1Char('&'))) {
        const QString key = field.section(QLatin1Char('='), 0, 0).toLower();
        // Any other key lands on `body` too, harmlessly: the test below rejects it before `seen`
        // is set. A repeat, as in "subject=a&subject=b", fails at its second field.
        bool &seen = key == QLatin1String("subject") ? subject : body;
        if (!field.contains(QLatin1Char('=')) ||
            (key != QLatin1String("subject") && key != QLatin1String("body")) || seen)
            return false;
        seen = true;
    }
    return true;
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
    if (text.isEmpty() || text.size() > MaxLinkLength || hasSpaceOrControl(text))
        return std::nullopt;
    // Only for comparing prefixes; the URL is built from `text`, whose path may depend on case.
    const QString lower = text.toLower();
    if (lower.startsWith(QLatin1String("http://")) || lower.startsWith(QLatin1String("https://")))
        return webUrl(text);
    if (lower.startsWith(QLatin1String("www.")))
        return webUrl(QStringLiteral("http://") + text);
    if (lower.startsWith(QLatin1String("mailto:"))) {
        const QString rest = text.mid(7);
        const qsizetype query = rest.indexOf(QLatin1Char('?'));
        // Without a "?" `query` is -1, and left(-1) gives the whole of `rest`.
        if (!isMailAddress(rest.left(query)) || rest.contains(QLatin1Char('#')) ||
            (query >= 0 && !onlySubjectAndBody(rest.mid(query + 1))))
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
