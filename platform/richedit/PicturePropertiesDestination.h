#pragma once

#include "platform/richedit/ReaderLimits.h"
#include "platform/richedit/RtfDestination.h"
#include "platform/richedit/RtfState.h"

#include <algorithm>
#include <functional>

// \picprop of a picture: its shape properties {\sp{\sn name}{\sv value}}, of which the
// alternative text (wzDescription), the TeX (wzTeX), the quantities (wzQuantities) and the
// computable form (wzComputable, kept as text for the book to read) are kept.
// Names and values arrive as decoded text, so the document's code page and \u apply to them. Each
// part keeps what it writes into alive by itself: a word without its own group replaces the
// destination it stands in, and that one is then gone.
class PicturePropertiesDestination : public RtfDestination
{
public:
    // Longer values are cut: a property is a line of text, not a place for megabytes. The
    // computable form has a limit of its own (ReaderLimits::maxComputableLength).
    static constexpr qsizetype MaxValueLength = 16384;

    // Without `keepComputable` the computable form's value is stepped over unread: a reader of
    // the legend alone has no use for its megabyte of rearrangements.
    PicturePropertiesDestination(std::shared_ptr<PictureText> text, const ReaderLimits &limits,
                                 bool keepComputable = true)
        : m_text(std::move(text))
        , m_limits(limits)
        , m_keepComputable(keepComputable)
    {
    }

    std::shared_ptr<RtfDestination> child(const RtfKeyword &keyword) override
    {
        if (keyword.word != RtfWord::ShapeProperty)
            return nullptr;
        const qsizetype computableLength = std::max(0, m_limits.maxComputableLength);
        return std::make_shared<Property>(
            computableLength, m_keepComputable,
            [text = m_text, limits = m_limits, computableLength](const QString &name,
                                                                 const QString &value) {
                if (name == QLatin1String("wzDescription"))
                    text->description = value;
                else if (name == QLatin1String("wzTeX"))
                    text->tex = value;
                else if (name == QLatin1String("wzQuantities"))
                    text->quantities = QuantityList::parse(value, limits.maxFormulaQuantities,
                                                           limits.maxQuantityFieldLength);
                else if (name == QLatin1String("wzComputable"))
                    text->computable = value.size() > computableLength ? QString() : value;
            });
    }

private:
    // Gathers the text of \sn or \sv.
    class Capture : public RtfDestination
    {
    public:
        // Keeps at most `limit` characters and one more, which tells a cut value.
        Capture(std::shared_ptr<QString> into, qsizetype limit)
            : m_into(std::move(into))
            , m_limit(limit + 1)
        {
        }
        void characters(const QString &text, const RtfState &) override
        {
            if (m_into->size() < m_limit)
                *m_into += text.left(m_limit - m_into->size());
        }

    private:
        std::shared_ptr<QString> m_into;
        qsizetype m_limit;
    };

    class Property : public RtfDestination
    {
    public:
        Property(qsizetype computableLength, bool keepComputable,
                 std::function<void(const QString &, const QString &)> done)
            : m_computableLength(computableLength)
            , m_keepComputable(keepComputable)
            , m_done(std::move(done))
        {
        }
        std::shared_ptr<RtfDestination> child(const RtfKeyword &keyword) override
        {
            if (keyword.word == RtfWord::ShapePropertyName)
                return std::make_shared<Capture>(m_name, MaxValueLength);
            if (keyword.word == RtfWord::ShapePropertyValue) {
                // The name stands first; only the computable form may be longer.
                const bool computable = m_name->trimmed() == QLatin1String("wzComputable");
                if (computable && !m_keepComputable)
                    return nullptr; // the reader steps over a group it is given no place for
                return std::make_shared<Capture>(
                    m_value,
                    computable ? std::max(m_computableLength, MaxValueLength) : MaxValueLength);
            }
            return nullptr;
        }
        void finish(RtfState &) override
        {
            // A value cut at its limit is kept cut, as it always was, but for the form.
            QString value = *m_value;
            const QString name = m_name->trimmed();
            if (name != QLatin1String("wzComputable") && value.size() > MaxValueLength)
                value.truncate(MaxValueLength);
            m_done(name, value);
        }

    private:
        qsizetype m_computableLength;
        bool m_keepComputable;
        std::function<void(const QString &, const QString &)> m_done;
        std::shared_ptr<QString> m_name = std::make_shared<QString>();
        std::shared_ptr<QString> m_value = std::make_shared<QString>();
    };

    std::shared_ptr<PictureText> m_text;
    ReaderLimits m_limits;
    bool m_keepComputable;
};
