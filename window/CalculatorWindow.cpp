/*
 * Lets the user pick which quantity of a formula to solve for, type the others and read the result
 * while typing. Open takes the formula, its computable form and the constants; ChooseUnknown
 * rebuilds the input rows and the result's units; Compute gathers the rows, calls the calculator
 * and has showResult spread the answer over the labels. m_choosing silences the unknown's and the
 * result unit's boxes while code fills them, and m_strict remembers that Enter has asked about
 * empty fields, until an unknown is chosen again.
 */
#include "CalculatorWindow.h"

#include "FormLook.h"
#include "book/ResultText.h"
#include "book/Units.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The dense pictures stand at four times the screen's 96 dots an inch.
constexpr qreal PictureDensity = 4;
// Figures a constant is filled in with: more than any input a student types.
constexpr int ConstantFigures = 6;
// Pixels between the sheet's window and the calculator, at the form's size.
constexpr int Gap = 8;

const QString MessageStyle = QStringLiteral("color: #b00000;");

} // namespace

// Only the fixed frame is built here: the list of unknowns, the input rows and the result's units
// stay empty until Open fills them.
CalculatorWindow::CalculatorWindow(QWidget *owner)
    : QFrame(owner, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Oblicz"));
    setAccessibleName(QStringLiteral("Oblicz"));
    setWindowTitle(QStringLiteral("Oblicz"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);

    auto *layout = new QVBoxLayout(this);
    m_heading = new QLabel(this);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    layout->addWidget(m_heading);

    auto *unknownRow = new QHBoxLayout;
    auto *unknownLabel = new QLabel(QStringLiteral("&Szukana"), this);
    m_unknown = new QComboBox(this);
    m_unknown->setAccessibleName(QStringLiteral("Szukana"));
    unknownLabel->setBuddy(m_unknown);
    unknownRow->addWidget(unknownLabel);
    unknownRow->addWidget(m_unknown, 1);
    layout->addLayout(unknownRow);

    m_picture = new QLabel(this);
    m_picture->setAccessibleName(QStringLiteral("Przekształcony wzór"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setStyleSheet(QStringLiteral("background: white;"));
    layout->addWidget(m_picture);
    m_condition = new QLabel(this);
    m_condition->setWordWrap(true);
    layout->addWidget(m_condition);

    m_fields = new QGridLayout;
    layout->addLayout(m_fields);

    auto *resultRow = new QHBoxLayout;
    m_resultLabel = new QLabel(this);
    m_resultLabel->setObjectName(QStringLiteral("Wynik"));
    m_resultLabel->setAccessibleName(QStringLiteral("Wynik"));
    m_resultLabel->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
    // Has to follow setTextInteractionFlags, which sets a focus policy of its own for selectable
    // text.
    m_resultLabel->setFocusPolicy(Qt::NoFocus);
    QFont resultFont = m_resultLabel->font();
    resultFont.setBold(true);
    m_resultLabel->setFont(resultFont);
    m_resultUnit = new QComboBox(this);
    m_resultUnit->setAccessibleName(QStringLiteral("Jednostka wyniku"));
    m_copy = new QPushButton(QStringLiteral("&Kopiuj wynik"), this);
    m_copy->setAutoDefault(false);
    resultRow->addWidget(m_resultLabel, 1);
    resultRow->addWidget(m_resultUnit);
    resultRow->addWidget(m_copy);
    layout->addLayout(resultRow);

    // A choice by the keys (arrows, Home, End) as well as from the list.
    connect(m_unknown, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_choosing)
            ChooseUnknown(m_unknown->itemData(index).toString());
    });
    connect(m_resultUnit, &QComboBox::currentIndexChanged, this, [this] {
        // A change of unit is no request for messages, so m_strict is handed on as it stands.
        if (!m_choosing)
            Compute(m_strict);
    });
    connect(m_copy, &QPushButton::clicked, this, &CalculatorWindow::CopyResult);
}

// A symbol that the legend does not list is its own label, without a name.
QString CalculatorWindow::labelOf(const ComputableQuantity &quantity) const
{
    // The quantity's Polish name from the formula's legend, by its symbol.
    const QString symbol = ::ResultText::plainSymbols(quantity.symbol);
    for (const Quantity &q : m_formula.quantities)
        if (q.symbol == quantity.symbol)
            return symbol + QStringLiteral(" – ") + q.name;
    return symbol;
}

// The same lookup as labelOf, for a label read as rich text: the name is escaped, or a "<" or "&"
// in it would be taken for markup.
QString CalculatorWindow::richLabelOf(const ComputableQuantity &quantity) const
{
    const QString symbol = ::ResultText::richSymbols(quantity.symbol);
    for (const Quantity &q : m_formula.quantities)
        if (q.symbol == quantity.symbol)
            return symbol + QStringLiteral(" – ") + q.name.toHtmlEscaped();
    return symbol;
}

void CalculatorWindow::Open(const Formula &formula, const ComputableFormula &form,
                            const ConstantValues &constants, const QRect &sheet, qreal scale)
{
    // Another formula starts from empty fields: a value typed for one quantity is no value of
    // a namesake elsewhere. Only a constant changed by the user (g on the Moon) goes along.
    const bool sameFormula = m_form.sheet == form.sheet && m_form.heading == form.heading &&
        m_form.linearText == form.linearText;
    QHash<QString, QString> changedConstants;
    if (!sameFormula) {
        // Only the text is carried over, not its unit, so a constant counts only while its first
        // unit is chosen; a number typed for another unit would be misread in the new row.
        for (const Row &row : std::as_const(m_rows))
            if (!row.constant.isEmpty() && row.field->text() != row.filled &&
                row.unit->currentIndex() == 0)
                changedConstants.insert(row.constant, row.field->text());
        // Has to come before ChooseUnknown, which would otherwise carry typed text over to
        // quantities of the same name.
        clearRows();
    }
    m_formula = formula;
    m_form = form;
    m_constants = constants;
    m_heading->setText(QStringLiteral("Oblicz: %1").arg(formula.heading));
    m_choosing = true;
    m_unknown->clear();
    // A quantity can be the unknown only if the form has a rearrangement for it. The item's data
    // holds the name, which the lookups go by; the label is only for reading.
    for (const Rearrangement &r : form.rearrangements)
        if (const ComputableQuantity *q = form.quantity(r.name))
            m_unknown->addItem(labelOf(*q), r.name);
    m_choosing = false;
    // Set before ChooseUnknown, which sizes the picture by it.
    m_scale = scale;
    setFont(FormLook::ScaledSystemFont("QWidget", scale));
    ChooseUnknown(sameFormula && m_unknown->findData(Unknown()) >= 0
                      ? Unknown()
                      : Calculator::defaultUnknown(form));
    if (!changedConstants.isEmpty()) {
        // Runs once ChooseUnknown has built the new rows. The row's filled text stays the sheet's
        // value, so the constant still counts as changed and travels on to the next formula as
        // well.
        for (Row &row : m_rows)
            if (const auto it = changedConstants.constFind(row.constant);
                it != changedConstants.constEnd()) {
                row.field->setText(*it);
                row.field->setToolTip(
                    QStringLiteral("Zmieniona w poprzednim obliczeniu; „Stałe fizyczne” podają %1")
                        .arg(row.filled));
            }
        // setText does not emit textEdited, so the result has to be brought up to date here.
        Compute(false);
    }
    place(sheet);
    show();
    raise();
    activateWindow();
    if (!m_rows.isEmpty())
        m_rows.first().field->setFocus(Qt::OtherFocusReason);
}

// Typed values, units and the result stay as they are; only sizes change. The two bold labels
// carry fonts of their own and are set one by one, and the scale is stored first because both the
// picture and the placing read it.
void CalculatorWindow::SetScale(qreal scale, const QRect &sheet)
{
    m_scale = scale;
    setFont(FormLook::ScaledSystemFont("QWidget", scale));
    QFont bold = font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_resultLabel->setFont(bold);
    showRearrangement();
    adjustSize();
    place(sheet);
}

void CalculatorWindow::ChooseUnknown(const QString &name)
{
    // A name that the list does not offer changes nothing.
    const int index = m_unknown->findData(name);
    if (index < 0)
        return;
    // What was typed stays with its quantity when the unknown changes.
    QHash<QString, std::pair<QString, int>> typed;
    // Collected before buildRows deletes the fields. With F unknown and m and a typed, choosing m
    // keeps a's text, drops m's, which has no row now, and gives F an empty row unless it is a
    // constant.
    for (const Row &row : std::as_const(m_rows))
        if (row.field->text() != row.filled)
            typed.insert(row.name, {row.field->text(), row.unit->currentIndex()});
    // Without the flag, moving the index would call ChooseUnknown again from within itself, and
    // refilling the units would compute on the old rows.
    m_choosing = true;
    m_unknown->setCurrentIndex(index);
    // The result's unit: the quantity's own first, then the others that fit it.
    m_resultUnit->clear();
    // A unit with an empty symbol is shown as a dash, but its data stays empty, and that is what
    // the calculator gets.
    if (const ComputableQuantity *target = m_form.quantity(name))
        for (const Units::Unit &unit :
             Units::choicesFor(target->unit, !target->symbol.startsWith(u'Δ')))
            m_resultUnit->addItem(unit.symbol.isEmpty() ? QStringLiteral("—") : unit.symbol,
                                  unit.symbol);
    m_resultUnit->setEnabled(m_resultUnit->count() > 1);
    m_choosing = false;
    buildRows();
    for (Row &row : m_rows) {
        if (const auto it = typed.constFind(row.name); it != typed.constEnd()) {
            row.field->setText(it->first);
            // May already run Compute through the box's signal, with the rows only partly
            // restored; the call at the end replaces that result.
            row.unit->setCurrentIndex(it->second);
        }
    }
    showRearrangement();
    // Compute can only raise the flag, so it is lowered here: for a newly chosen unknown, empty
    // fields are no fault until Enter is pressed.
    m_strict = false;
    Compute(false);
    adjustSize();
}

// Empty while the list has no items.
QString CalculatorWindow::Unknown() const
{
    return m_unknown->currentData().toString();
}

// The widgets are deleted at once, so this must not be reached from a signal of a row's own field
// or unit box. The list is emptied straight after, since its pointers are dead by then.
void CalculatorWindow::clearRows()
{
    for (Row &row : m_rows) {
        delete row.label;
        delete row.field;
        delete row.unit;
        delete row.message;
    }
    m_rows.clear();
}

void CalculatorWindow::buildRows()
{
    clearRows();
    const QString unknown = Unknown();
    // The last widget in the tab order so far: the chain runs from the unknown through each field
    // and its unit to the result's unit and the copy button.
    QWidget *previous = m_unknown;
    int line = 0;
    for (const ComputableQuantity &q : m_form.quantities) {
        if (q.name == unknown)
            continue;
        Row row;
        row.name = q.name;
        row.constant = q.constant;
        // The plain label is for screen readers, the rich one for the eye.
        const QString label = labelOf(q);
        row.label = new QLabel(richLabelOf(q), this);
        row.label->setTextFormat(Qt::RichText);
        row.field = new QLineEdit(this);
        row.field->setAccessibleName(label);
        row.label->setBuddy(row.field);
        row.unit = new QComboBox(this);
        row.unit->setAccessibleName(
            QStringLiteral("Jednostka %1").arg(::ResultText::plainSymbols(q.symbol)));
        for (const Units::Unit &unit : Units::choicesFor(q.unit))
            row.unit->addItem(unit.symbol.isEmpty() ? QStringLiteral("—") : unit.symbol,
                              unit.symbol);
        // An angle in degrees, as the tasks give it.
        row.unit->setCurrentIndex(std::max(0, row.unit->findData(Units::defaultChoice(q.unit))));
        row.unit->setEnabled(row.unit->count() > 1);
        row.message = new QLabel(this);
        row.message->setStyleSheet(MessageStyle);
        row.message->hide();
        if (const std::optional<double> value = Calculator::constantValue(q, m_constants)) {
            // The field shows the constant rounded, and the same text is kept in filled: comparing
            // the two later tells a changed constant from an untouched one.
            row.filled = ResultText::number(*value, ConstantFigures);
            row.field->setText(row.filled);
            row.field->setToolTip(QStringLiteral("Z arkusza „Stałe fizyczne”; można zmienić"));
        }
        m_fields->addWidget(row.label, line, 0);
        m_fields->addWidget(row.field, line, 1);
        m_fields->addWidget(row.unit, line, 2);
        m_fields->addWidget(row.message, line + 1, 1, 1, 2);
        // Shown now, not on the layout's next turn of the event loop: Tab and typing reach
        // them at once.
        for (QWidget *w : {static_cast<QWidget *>(row.label), static_cast<QWidget *>(row.field),
                           static_cast<QWidget *>(row.unit)})
            w->setVisible(true);
        setTabOrder(previous, row.field);
        setTabOrder(row.field, row.unit);
        previous = row.unit;
        // Connected after the field and unit have been filled, so that building a row computes
        // nothing. Typing keeps the present strictness, while Enter raises it.
        connect(row.field, &QLineEdit::textEdited, this, [this] { Compute(m_strict); });
        connect(row.field, &QLineEdit::returnPressed, this, [this] { Compute(true); });
        connect(row.unit, &QComboBox::currentIndexChanged, this, [this] { Compute(m_strict); });
        m_rows.append(row);
        line += 2;
    }
    setTabOrder(previous, m_resultUnit);
    setTabOrder(m_resultUnit, m_copy);
}

// Shows the formula solved for the unknown, with notes on how the solution is chosen. An unknown
// without a rearrangement leaves the picture and notes as they were.
void CalculatorWindow::showRearrangement()
{
    const Rearrangement *r = m_form.solvedFor(Unknown());
    if (!r)
        return;
    m_picture->setAccessibleName(::ResultText::plainSymbols(r->display));
    const QImage image = QImage::fromData(r->picture);
    // A numeric solution has no rearranged formula to show, so the formula's own linear text
    // stands in; otherwise text replaces only a picture that cannot be read.
    if (r->numeric || image.isNull()) {
        m_picture->setPixmap({});
        m_picture->setText(::ResultText::plainSymbols(r->numeric ? m_form.linearText : r->display));
    } else {
        const qreal ratio = devicePixelRatioF();
        // An 800-pixel-wide picture at scale 1.5 is shown 300 wide (800 * 1.5 / 4). On a screen of
        // ratio 2 it is scaled to 600 pixels and marked with that ratio, so it keeps its size but
        // gains detail.
        const QSize shown = (QSizeF(image.size()) * m_scale / PictureDensity).toSize();
        QImage scaled = image.scaled(shown * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        m_picture->setPixmap(QPixmap::fromImage(scaled));
    }
    QStringList notes;
    if (!r->why.isEmpty())
        notes.append(
            QStringLiteral("Rozwiązanie fizyczne: %1.").arg(::ResultText::plainSymbols(r->why)));
    if (r->numeric)
        notes.append(QStringLiteral("%1 liczona numerycznie; gdy rozwiązań jest kilka, podane jest "
                                    "najmniejsze dodatnie, jeśli takie jest.")
                         .arg(::ResultText::plainSymbols(m_form.quantity(r->name)
                                                             ? m_form.quantity(r->name)->symbol
                                                             : r->name)));
    m_condition->setText(notes.join(QLatin1Char(' ')));
    // Hidden when empty, so that the label takes no room in the layout.
    m_condition->setVisible(!notes.isEmpty());
}

void CalculatorWindow::Compute(bool strict)
{
    // Once Enter has asked, later edits go on reporting empty fields too.
    m_strict = m_strict || strict;
    QHash<QString, CalculatorInput> inputs;
    for (const Row &row : std::as_const(m_rows)) {
        // A constant left as the sheet gives it is the sheet's value itself, not its rounding.
        const bool asFilled = !row.filled.isEmpty() && row.field->text() == row.filled &&
            row.unit->currentIndex() == 0;
        // The first unit is part of the test because the same digits in another unit are another
        // value, which has to go in as text.
        inputs.insert(
            row.name,
            {asFilled ? QString() : row.field->text(), row.unit->currentData().toString()});
    }
    // Kept in a member, because CopyResult reads it long after this call.
    m_result = Calculator::calculate(m_form, Unknown(), inputs, m_constants,
                                     m_resultUnit->currentData().toString());
    showResult(m_strict);
}

// The result line has three cases: a success shows its text, a failure that no field is to blame
// for shows its message at once, and a failure with field errors stays blank until strict.
void CalculatorWindow::showResult(bool strict)
{
    for (Row &row : m_rows) {
        // A row without an error gets an empty text, which also clears and hides the message of an
        // earlier pass.
        QString message = m_result.fieldErrors.value(row.name);
        // While typing, an untouched empty field is no fault yet.
        if (!strict && row.field->text().trimmed().isEmpty())
            message.clear();
        row.message->setText(message);
        row.message->setVisible(!message.isEmpty());
        row.field->setAccessibleDescription(message);
    }
    // No physical answer says why at once; a missing field only once Enter asks for it.
    QString text = m_result.ok
        ? m_result.text
        : (strict || m_result.fieldErrors.isEmpty() ? m_result.message : QString());
    // Added to the label only: CopyResult takes m_result.text, without this remark.
    if (m_result.ok && m_result.numeric)
        text += QStringLiteral(" (numerycznie)");
    m_resultLabel->setText(text);
    // A screen reader reads the result under the label's name "Wynik".
    m_resultLabel->setAccessibleDescription(text);
    m_copy->setEnabled(m_result.ok);
}

// Without a valid result the clipboard keeps what it had.
void CalculatorWindow::CopyResult()
{
    if (m_result.ok)
        QGuiApplication::clipboard()->setText(m_result.text);
}

// Null for the present unknown, which has no row, and for a name not in the form. The pointer
// holds only until the rows are rebuilt.
QLineEdit *CalculatorWindow::Field(const QString &name) const
{
    for (const Row &row : m_rows)
        if (row.name == name)
            return row.field;
    return nullptr;
}

QComboBox *CalculatorWindow::UnitBox(const QString &name) const
{
    for (const Row &row : m_rows)
        if (row.name == name)
            return row.unit;
    return nullptr;
}

// The text as last shown, so it is empty for a blank field until Enter has been pressed, and for a
// name without a row.
QString CalculatorWindow::FieldMessage(const QString &name) const
{
    for (const Row &row : m_rows)
        if (row.name == name)
            return row.message->text();
    return {};
}

void CalculatorWindow::place(const QRect &sheet)
{
    // The size depends on the formula's rows and picture, so it is settled before the place is
    // worked out.
    adjustSize();
    const QScreen *screen = QGuiApplication::screenAt(sheet.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QSize size = this->size();
    // With no screen to measure against, the sheet's corner is used without fitting.
    if (!screen) {
        move(sheet.topRight());
        return;
    }
    const QRect room = screen->availableGeometry();
    const int gap = int(std::lround(Gap * m_scale));
    // Right of the sheet's window when it fits there, else left of it, else over it; then
    // wholly on the screen.
    int left = sheet.right() + 1 + gap;
    // For a sheet from x = 100 to 599 and a gap of 8, left starts at 608. On a screen 1024 wide, a
    // calculator 300 wide ends at 908 and stays; one 450 wide would end at 1058, so it goes to 100
    // - 8 - 450 = -358, which the clamp brings to 0, over the sheet.
    if (left + size.width() > room.right() + 1)
        left = sheet.left() - gap - size.width();
    // The inner max keeps the upper bound from falling below the lower one when the window is
    // larger than the screen, which std::clamp does not allow; the window then starts at the
    // screen's edge.
    left = std::clamp(left, room.left(), std::max(room.left(), room.right() + 1 - size.width()));
    const int top = std::clamp(sheet.top(), room.top(),
                               std::max(room.top(), room.bottom() + 1 - size.height()));
    move(left, top);
}

// Accepting the override makes Qt deliver these keys as ordinary key presses, even where a
// shortcut uses one of them, so they can reach keyPressEvent.
bool CalculatorWindow::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
    }
    return QFrame::event(event);
}

void CalculatorWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        // The keyboard back to the sheet it was opened from.
        if (QWidget *owner = parentWidget())
            owner->activateWindow();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter that the focused widget leaves unhandled asks for the missing fields, just as it
        // does in an input field.
        Compute(true);
        return;
    default:
        QFrame::keyPressEvent(event);
    }
}
