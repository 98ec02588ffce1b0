#include "WindowAccessibility.h"

#include "KodMenu.h"
#include "Przycisk.h"
#include "platform/richview/RichTextView.h"

#include <QAccessibleWidget>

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

    QStringList keyBindingsForAction(const QString &) const override { return {}; }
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
    // The children Qt would list, without the search's view: it is never shown, so a screen
    // reader must not find a second sheet in it.
    QList<QAccessibleInterface *> shownChildren() const
    {
        const auto *window = static_cast<TMenuGL *>(widget());
        QList<QAccessibleInterface *> children;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            if (child && child->object() != window->RESzukaj)
                children.append(child);
        }
        return children;
    }
};

QAccessibleInterface *windowFactory(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    if (className == QLatin1String("TPrzycisk"))
        return new ImageButtonAccessible(static_cast<TPrzycisk *>(object));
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
