#include "KodMenu.h"

// The window's side of the calculator ("Oblicz…", Ctrl+K): which formula it is asked for, and
// the calculator's window, made when first opened and kept beside the sheet through a zoom. A
// build without the calculator core offers no such command.

#include "book/Book.h"
#include "platform/richview/RichTextView.h"

#include <QAction>

#ifdef WZORNIK_CALCULATOR
#include "CalculatorWindow.h"
#endif

void TMenuGL::createCalculatorAction()
{
#ifdef WZORNIK_CALCULATOR
    m_calculate = new QAction(QStringLiteral("Oblicz…"), this);
    m_calculate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    m_calculate->setShortcutContext(Qt::WindowShortcut);
    connect(m_calculate, &QAction::triggered, this, &TMenuGL::CalculateCommand);
    // On the sheet, not among the window's commands: the menu shows it only over a formula.
    Scena->addAction(m_calculate);
#endif
}

const Formula *TMenuGL::formulaForCalculator(const QPoint *globalPosition)
{
    const int topic = ShownTopic();
    if (topic < 0)
        return nullptr;
    const std::vector<Formula> &formulas = TheBook().Formulas(topic);
    const auto at = [&](int position) -> const Formula * {
        for (const Formula &f : formulas)
            if (f.position == position)
                return &f;
        return nullptr;
    };
    if (globalPosition) {
        const QPoint point = Scena->viewport()->mapFromGlobal(*globalPosition);
        for (const Formula &f : formulas)
            if (Scena->PictureRect(f.position).contains(point))
                return &f;
    }
    if (const int selected = Scena->SelectedPicture(); selected >= 0)
        return at(selected);
    // The cursor beside a formula, as a click before or after it leaves it.
    const int cursor = Scena->textCursor().position();
    if (const Formula *f = at(cursor))
        return f;
    return at(cursor - 1);
}

void TMenuGL::CalculateCommand()
{
#ifdef WZORNIK_CALCULATOR
    const Formula *formula = formulaForCalculator(m_calculateAt ? &*m_calculateAt : nullptr);
    if (!formula)
        return;
    const std::optional<ComputableFormula> form = formula->computable();
    // A formula without a computable form: nothing to open, and nothing to say.
    if (!form)
        return;
    if (!m_calculator)
        m_calculator = new CalculatorWindow(this);
    if (!m_constants) {
        QList<Calculator::SheetFormula> sheet;
        if (const int constants = TheBook().TopicTitled(QuantityList::ConstantsSheet);
            constants >= 0)
            for (const Formula &f : TheBook().Formulas(constants))
                sheet.append({f.heading, f.linearText});
        m_constants = std::make_shared<ConstantValues>(Calculator::readConstants(sheet));
    }
    m_calculator->Open(*formula, *form, *m_constants, frameGeometry(), Scale());
#endif
}

bool TMenuGL::offersCalculator(const QPoint &globalPosition)
{
    // Only for a formula that has a computable form; elsewhere the entry is absent.
    const Formula *formula = m_calculate ? formulaForCalculator(&globalPosition) : nullptr;
    return formula && formula->hasComputable();
}

void TMenuGL::calculatorFollowsZoom()
{
#ifdef WZORNIK_CALCULATOR
    if (m_calculator && m_calculator->isVisible())
        m_calculator->SetScale(Scale(), frameGeometry());
#endif
}
