#pragma once

#include "platform/richedit/RtfDestination.h"
#include "platform/richedit/RtfState.h"

#include <functional>

// \picprop of a picture: its shape properties {\sp{\sn name}{\sv value}}, of which the
// alternative text (wzDescription) and the TeX (wzTeX) are kept. Names and values arrive
// as decoded text, so the document's code page and \u apply to them.
class PicturePropertiesDestination : public RtfDestination
{
public:
    // Longer values are cut: a property is a line of text, not a place for megabytes.
    static constexpr qsizetype MaxValueLength = 16384;

    explicit PicturePropertiesDestination(PictureText &text)
        : m_text(text)
    {
    }

    std::shared_ptr<RtfDestination> child(const RtfKeyword &keyword) override
    {
        if (keyword.word != RtfWord::ShapeProperty)
            return nullptr;
        return std::make_shared<Property>([this](const QString &name, const QString &value) {
            if (name == QLatin1String("wzDescription"))
                m_text.description = value;
            else if (name == QLatin1String("wzTeX"))
                m_text.tex = value;
        });
    }

private:
    // Gathers the text of \sn or \sv.
    class Capture : public RtfDestination
    {
    public:
        explicit Capture(QString &into)
            : m_into(into)
        {
        }
        void characters(const QString &text, const RtfState &) override
        {
            if (m_into.size() < MaxValueLength)
                m_into += text.left(MaxValueLength - m_into.size());
        }

    private:
        QString &m_into;
    };

    class Property : public RtfDestination
    {
    public:
        explicit Property(std::function<void(const QString &, const QString &)> done)
            : m_done(std::move(done))
        {
        }
        std::shared_ptr<RtfDestination> child(const RtfKeyword &keyword) override
        {
            if (keyword.word == RtfWord::ShapePropertyName)
                return std::make_shared<Capture>(m_name);
            if (keyword.word == RtfWord::ShapePropertyValue)
                return std::make_shared<Capture>(m_value);
            return nullptr;
        }
        void finish(RtfState &) override { m_done(m_name.trimmed(), m_value); }

    private:
        std::function<void(const QString &, const QString &)> m_done;
        QString m_name;
        QString m_value;
    };

    PictureText &m_text;
};
