#pragma once

class QIODevice;
class RichTextView;

// The view's Lines(): empties the view or loads a document into it.
class RichTextLines
{
public:
    explicit RichTextLines(RichTextView &view)
        : m_view(view)
    {
    }

    void Clear();
    // Reads the stream from its position to its end as RTF, or as plain text when the
    // bytes are not RTF; then the caret is at the start and the view at its top.
    // Throws an Exception (RtfError) only when the stream cannot be read at all.
    void LoadFromStream(QIODevice &stream);

private:
    RichTextView &m_view;
};
