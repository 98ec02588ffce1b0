#include "platform/richview/FormulaLegend.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

FormulaLegend::FormulaLegend(QWidget *owner)
    : QFrame(owner)
    , m_text(new QLabel(this))
{
    // A window of its own above the program's, as a tooltip is, that never takes the focus.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setObjectName(QStringLiteral("Objasnienia"));
    setAccessibleName(QStringLiteral("Objaśnienia"));
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(255, 255, 225));
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    m_text->setTextFormat(Qt::RichText);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
}

QString FormulaLegend::Html(const QStringList &lines)
{
    QString html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    for (const QString &line : lines) {
        // The symbol in a column of its own, so the names line up.
        const qsizetype dash = line.indexOf(QStringLiteral(" – "));
        const QString symbol = dash < 0 ? QString() : line.left(dash);
        const QString rest = dash < 0 ? line : line.mid(dash + 1);
        html += QStringLiteral("<tr><td align=\"right\"><i>%1</i></td><td>&nbsp;%2</td></tr>")
                    .arg(symbol.toHtmlEscaped(), rest.toHtmlEscaped());
    }
    return html + QStringLiteral("</table>");
}

void FormulaLegend::ShowBeside(const QStringList &lines, const QRect &formula, const QFont &font)
{
    m_lines = lines;
    setFont(font);
    m_text->setFont(font);
    m_text->setText(Html(lines));
    // What a screen reader reads of the window: the lines as they stand.
    m_text->setAccessibleName(lines.join(QLatin1Char('\n')));
    const int margin = std::max(2, QFontMetrics(font).height() / 4);
    layout()->setContentsMargins(margin, margin, margin, margin);
    // The border grows with the text, as the window's own lines do.
    setLineWidth(std::max(1, QFontMetrics(font).height() / 12));

    const QScreen *screen = QGuiApplication::screenAt(formula.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect room =
        screen ? screen->availableGeometry() : QRect(formula.topLeft(), QSize(800, 600));
    // One line a quantity while they fit the screen's width; wrapped within it when not.
    m_text->setWordWrap(false);
    m_text->setMinimumWidth(0);
    m_text->setMaximumWidth(QWIDGETSIZE_MAX);
    layout()->invalidate();
    layout()->activate();
    QSize size = sizeHint();
    if (size.width() > room.width()) {
        const int border = 2 * (margin + frameWidth());
        const int inner = std::max(1, room.width() - border);
        m_text->setWordWrap(true);
        m_text->setFixedWidth(inner);
        layout()->invalidate();
        layout()->activate();
        size = QSize(room.width(), m_text->heightForWidth(inner) + border);
    }
    size.setHeight(std::min(size.height(), room.height()));
    const int gap = margin;
    int top = formula.bottom() + 1 + gap;
    if (top + size.height() > room.bottom() + 1) {
        // Above, when the formula's room above is larger; else as low as the screen allows.
        top = formula.top() - gap - size.height();
        if (top < room.top())
            top = std::max(room.top(), room.bottom() + 1 - size.height());
    }
    const int left = std::clamp(formula.left(), room.left(), room.right() + 1 - size.width());
    setGeometry(QRect(QPoint(left, top), size));
    show();
    raise();
}
