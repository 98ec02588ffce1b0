#pragma once

#include "platform/richedit/RtfDestination.h"
#include "platform/richedit/RtfSink.h"

// The document's body: text goes to the sink with the group's formatting.
class DocumentDestination : public RtfDestination
{
public:
    explicit DocumentDestination(RtfSink &builder)
        : m_builder(builder)
    {
    }

    void characters(const QString &text, const RtfState &state) override
    {
        m_builder.insertText(text, state);
    }

private:
    RtfSink &m_builder;
};
