#pragma once

// A formula's legend: a small window beside the formula, one line a quantity ("F – siła [N]"),
// which takes neither the focus nor the keys. The view that owns it shows and hides it.

#include <QFrame>
#include <QStringList>

class QLabel;

class FormulaLegend : public QFrame
{
    Q_OBJECT

public:
    explicit FormulaLegend(QWidget *owner);

    // Shows the lines in `font` next to `formula` (the formula's place, global): below it, or
    // above when the screen has no room below, and wholly on the screen.
    void ShowBeside(const QStringList &lines, const QRect &formula, const QFont &font);
    QStringList Lines() const { return m_lines; }

    // The legend as HTML: a small table, one row a quantity (for copies and the window).
    static QString Html(const QStringList &lines);

private:
    QLabel *m_text;
    QStringList m_lines;
};
