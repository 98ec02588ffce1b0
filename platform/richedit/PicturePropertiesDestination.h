#pragma once

#include "platform/richedit/ReaderLimits.h"
#include "platform/richedit/RtfDestination.h"
#include "platform/richedit/RtfState.h"

#include <functional>

// \picprop of a picture: its shape properties {\sp{\sn name}{\sv value}}, of which the
// alternative text (wzDescription), the TeX (wzTeX) and the quantities (wzQuantities) are kept.
// Names and values arrive as decoded text, so the document's code page and \u apply to them. Each
// part keeps what it writes into alive by itself: a word without its own group replaces the
// destination it stands in, and that one is then gone.
class PicturePropertiesDestination : public RtfDestination
{
public:
    // Longer values are cut: a property is a line of text, not a place for megabytes.
    static constexpr qsizetype MaxValueLength = 16384;

    PicturePropertiesDestination(std::shared_ptr<PictureText> text, const ReaderLimits &limits)
        : m_text(std::move(text))
        , m_limits(limits)
    {
    }

    std::shared_ptr<RtfDestination> child(const RtfKeyword &keyword) override
    {
        if (keyword.word != RtfWord::ShapeProperty)
            return nullptr;
        return std::make_shared<Property>(
            [text = m_text, limits = m_limits](const QString &name, const QString &value) {
                if (name == QLatin1String("wzDescription"))
                    text->description = value;
                else if (name == QLatin1String("wzTeX"))
                    text->tex = value;
                else if (name == QLatin1String("wzQuantities"))
                    text->quantities = QuantityList::parse(value, limits.maxFormulaQuantities,
                                                           limits.maxQuantityFieldLength);
            });
    }

private:
    // Gathers the text of \sn or \sv.
    class Capture : public RtfDestination
    {
    public:
        explicit Capture(std::shared_ptr<QString> into)
            : m_into(std::move(into))
        {
        }
        void characters(const QString &text, const RtfState &) override
        {
            if (m_into->size() < MaxValueLength)
                *m_into += text.left(MaxValueLength - m_into->size());
        }

    private:
        std::shared_ptr<QString> m_into;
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
        void finish(RtfState &) override { m_done(m_name->trimmed(), *m_value); }

    private:
        std::function<void(const QString &, const QString &)> m_done;
        std::shared_ptr<QString> m_name = std::make_shared<QString>();
        std::shared_ptr<QString> m_value = std::make_shared<QString>();
    };

    std::shared_ptr<PictureText> m_text;
    ReaderLimits m_limits;
};
