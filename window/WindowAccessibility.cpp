#include "WindowAccessibility.h"

#include "KodMenu.h"
#include "Przycisk.h"
#include "platform/richview/RichTextView.h"
#include "platform/widgets/ChangeReportingList.h"
#include "platform/widgets/PictureControl.h"

#include <QAccessibleWidget>
#include <QFrame>
#include <QLabel>

#include <algorithm>

namespace {

class ImageButtonAccessible : public QAccessibleWidget
{
public:
    explicit ImageButtonAccessible(TPrzycisk *button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString &actionName) override
    {
        // The same as a click, so it takes the same way as the mouse's.
        if (actionName == pressAction() && widget()->isEnabled())
            Q_EMIT static_cast<TPrzycisk *>(widget())->Click();
    }

    QStringList keyBindingsForAction(const QString &actionName) const override
    {
        // The window's key for the same command ("Ctrl+F"), which the hint names too.
        const QString hint = widget()->toolTip();
        const qsizetype open = hint.lastIndexOf(QLatin1String(" ("));
        if (actionName != pressAction() || open < 0 || !hint.endsWith(QLatin1Char(')')))
            return {};
        return {hint.mid(open + 2, hint.size() - open - 3)};
    }

    QString text(QAccessible::Text t) const override
    {
        // The name is the command; the hint only adds the key, given as the key binding, so
        // the description would say the name again.
        if (t == QAccessible::Description)
            return QString();
        return QAccessibleWidget::text(t);
    }
};

// The search's counter ("3 z 12"): named for what it counts, its figures after the name.
class SearchStatusAccessible : public QAccessibleWidget
{
public:
    explicit SearchStatusAccessible(QLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        const QString shown = static_cast<QLabel *>(widget())->text();
        if (t == QAccessible::Name)
            return shown.isEmpty() ? QStringLiteral("Wynik wyszukiwania")
                                   : QStringLiteral("Wynik wyszukiwania: %1").arg(shown);
        if (t == QAccessible::Value)
            return shown;
        return QAccessibleWidget::text(t);
    }
};

class MainWindowAccessible : public QAccessibleWidget
{
public:
    explicit MainWindowAccessible(TMenuGL *window)
        : QAccessibleWidget(window, QAccessible::Window)
    {
    }

    int childCount() const override { return int(shownChildren().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> children = shownChildren();
        return index >= 0 && index < children.size() ? children[index] : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return int(shownChildren().indexOf(const_cast<QAccessibleInterface *>(child)));
    }

private:
    // The children in the window's reading order, top-down and left to right: the title, the
    // buttons along the top bar, the list, the sheet with its title under it, the search panel,
    // then anything else Qt lists. Left out: the background picture (no content), the title's
    // shadow (the title again) and the search's view, which is never shown, so a screen reader
    // finds no second sheet in it.
    QList<QAccessibleInterface *> shownChildren() const
    {
        const auto *window = static_cast<TMenuGL *>(widget());
        QList<TPrzycisk *> buttons {window->PkZamknij, window->PkPomoc, window->PkDrukuj,
                                    window->PkSzukaj};
        buttons.removeAll(nullptr);
        std::sort(buttons.begin(), buttons.end(),
                  [](const TPrzycisk *a, const TPrzycisk *b) { return a->x() < b->x(); });
        QList<const QObject *> order {window->TkTytul};
        for (const TPrzycisk *button : buttons)
            order.append(button);
        order << window->Menu << window->Scena << window->Tytul << window->PanelSzukaj;
        const QList<const QObject *> hidden {window->Tlo, window->TkTytul2, window->RESzukaj};

        QList<QAccessibleInterface *> children, others;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            if (!child || hidden.contains(child->object()))
                continue;
            (order.contains(child->object()) ? children : others).append(child);
        }
        std::sort(children.begin(), children.end(),
                  [&order](QAccessibleInterface *a, QAccessibleInterface *b) {
                      return order.indexOf(a->object()) < order.indexOf(b->object());
                  });
        return children + others;
    }
};

QAccessibleInterface *windowFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("TPrzycisk"))
        return new ImageButtonAccessible(static_cast<TPrzycisk *>(object));
    if (className == QLatin1String("QLabel") &&
        object->objectName() == QLatin1String("StanSzukania"))
        return new SearchStatusAccessible(static_cast<QLabel *>(object));
    if (className == QLatin1String("TMenuGL"))
        return new MainWindowAccessible(static_cast<TMenuGL *>(object));
    return nullptr;
}

} // namespace

void InstallWindowAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(windowFactory);
        return true;
    }();
    (void)installed;
}
