#pragma once

#include "platform/richedit/RtfDestination.h"

#include <functional>

// Gathers the text of a small group (an alternative font name, a field instruction)
// and hands it on when the group closes, without a trailing ';'.
class TextDestination : public RtfDestination
{
public:
    explicit TextDestination(std::function<void(const QString &)> done)
        : m_done(std::move(done))
    {
    }

    void characters(const QString &text, const RtfState &) override { m_text += text; }

    void finish(RtfState &) override
    {
        QString text = m_text.trimmed();
        if (text.endsWith(QLatin1Char(';')))
            text.chop(1);
        m_done(text.trimmed());
    }

private:
    std::function<void(const QString &)> m_done;
    QString m_text;
};
