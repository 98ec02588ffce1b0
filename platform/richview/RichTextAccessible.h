#pragma once

#include "platform/richedit/PictureContent.h"

#include <QAccessibleWidget>
#include <QPointer>

#include <vector>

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

    ~RichTextAccessible() override;

    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    // Each formula with a linear text is a child, a picture named by that text and described by
    // its legend, so a screen reader gives the legend after the formula.
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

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
    // The formulas' positions and their children, made when first asked for and dropped when
    // the document changes.
    void refreshFormulas() const;
    void dropFormulas() const;
    mutable QPointer<QTextDocument> m_formulasDocument;
    mutable int m_formulasRevision = -1;
    mutable std::vector<int> m_formulaPositions;
    mutable std::vector<QAccessible::Id> m_formulaIds;
};
