#pragma once

#include "platform/richedit/DocumentBuilder.h"
#include "platform/richedit/RtfDestination.h"

// The document's body: text goes into the document with the group's formatting.
class DocumentDestination : public RtfDestination
{
public:
    explicit DocumentDestination(DocumentBuilder &builder)
        : m_builder(builder)
    {
    }

    void characters(const QString &text, const RtfState &state) override
    {
        m_builder.insertText(text, state);
    }

private:
    DocumentBuilder &m_builder;
};
