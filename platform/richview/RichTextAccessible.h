#pragma once

#include "platform/richedit/PictureContent.h"

#include <QAccessibleWidget>
#include <QPointer>

class RichTextView;
class QTextDocument;

// What a screen reader hears of a RichTextView: its text with each formula's linear text where
// the document holds U+FFFC. Offsets are in that text, not the document's positions.
class RichTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit RichTextAccessible(RichTextView *view);

    // Makes every RichTextView answer through this class; once is enough.
    static void install();

    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    using QAccessibleWidget::text;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    RichTextView *view() const;
    // The readable text of the document shown, made again when the document changed.
    const PictureContent::ReadableText &readable() const;

    mutable QPointer<QTextDocument> m_document;
    mutable int m_revision = -1;
    mutable int m_characters = -1;
    mutable PictureContent::ReadableText m_readable;
};
