#pragma once

// "Oblicz…": a formula's calculator in a window of its own beside the sheet. The unknown is
// chosen in "Szukana"; the formula rearranged for it shows as the sheet's pictures do, with why
// that solution (or that it is solved numerically); each known quantity has a field named
// after it ("q₁ – ładunek") with a unit chosen from those that fit, constants filled in from
// "Stałe fizyczne"; the result, in the label "Wynik", follows every keystroke and Enter. Made
// when first opened. Esc closes it.

#include "book/Calculator.h"
#include "book/Formula.h"

#include <QFrame>
#include <QList>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class CalculatorWindow : public QFrame
{
    Q_OBJECT

public:
    explicit CalculatorWindow(QWidget *owner);

    // Shows the calculator of `formula` (whose computable form is `form`), solving for its
    // default unknown (Calculator::defaultUnknown), at `scale`, beside `sheet` (in global
    // coordinates) and wholly on its screen.
    void Open(const Formula &formula, const ComputableFormula &form,
              const ConstantValues &constants, const QRect &sheet, qreal scale);
    // The fonts, the picture and the size at another scale, still beside `sheet`.
    void SetScale(qreal scale, const QRect &sheet);
    qreal Scale() const { return m_scale; }

    // The unknown, by the form's name of it.
    void ChooseUnknown(const QString &name);
    QString Unknown() const;
    // Computes from the fields as they stand; with `strict`, an empty field says so too.
    void Compute(bool strict);
    // The result as copied ("r = 0,134 m = 134 mm"), empty while there is none.
    QString ResultText() const { return m_result.ok ? m_result.text : QString(); }
    // Puts ResultText() onto the clipboard.
    void CopyResult();

    // The field of a known quantity and its unit box, or null (the unknown has none).
    QLineEdit *Field(const QString &name) const;
    QComboBox *UnitBox(const QString &name) const;
    // The message at a field, empty when it has none.
    QString FieldMessage(const QString &name) const;
    QComboBox *UnknownBox() const { return m_unknown; }
    QLabel *ResultLabel() const { return m_resultLabel; }
    QLabel *RearrangedPicture() const { return m_picture; }
    QLabel *Condition() const { return m_condition; }
    QComboBox *ResultUnitBox() const { return m_resultUnit; }

protected:
    // Esc and Enter are the calculator's own: the main window's shortcuts, which a tool window
    // passes on, do not get them (Esc there closes the program).
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Row
    {
        QString name;
        QLabel *label = nullptr;
        QLineEdit *field = nullptr;
        QComboBox *unit = nullptr;
        QLabel *message = nullptr;
        QString constant; // a constant's entry in "Stałe fizyczne", else empty
        QString filled; // a constant's text as filled in from the sheet
    };

    void clearRows();
    void buildRows();
    void showRearrangement();
    void showResult(bool strict);
    void place(const QRect &sheet);
    QString labelOf(const ComputableQuantity &quantity) const;
    QString richLabelOf(const ComputableQuantity &quantity) const;

    Formula m_formula;
    ComputableFormula m_form;
    ConstantValues m_constants;
    qreal m_scale = 1;
    QLabel *m_heading = nullptr;
    QComboBox *m_unknown = nullptr;
    QLabel *m_picture = nullptr;
    QLabel *m_condition = nullptr;
    QGridLayout *m_fields = nullptr;
    QList<Row> m_rows;
    QLabel *m_resultLabel = nullptr;
    QComboBox *m_resultUnit = nullptr;
    QPushButton *m_copy = nullptr;
    Calculation m_result;
    bool m_strict = false;
    bool m_choosing = false; // the unknown's box changed by the window itself
};
