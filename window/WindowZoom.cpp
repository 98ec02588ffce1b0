#include "KodMenu.h"

// The window's zoom: every place, size, font and picture of the form at one scale.

#include "FormLook.h"
#include "Przycisk.h"
#include "SearchController.h"
#include "Snapping.h"
#include "WindowArt.h"
#include "platform/richview/RichTextView.h"
#include "platform/widgets/ChangeReportingList.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/PictureControl.h"

#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <future>

using FormLook::formFont;
using FormLook::menuScrollBarStyle;

void TMenuGL::SetScale(int percent)
{
    if (!Form::IsScaleStep(percent) || percent == m_scalePercent)
        return;
    const QPoint corner = pos();
    m_scalePercent = percent;
    applyScale();
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen && testAttribute(Qt::WA_WState_ExplicitShowHide))
        move(Form::ZoomedCorner(corner, size(), screen->geometry()));
}

void TMenuGL::ZoomIn()
{
    SetScale(Form::NextScaleStep(m_scalePercent, +1));
}

void TMenuGL::ZoomOut()
{
    SetScale(Form::NextScaleStep(m_scalePercent, -1));
}

void TMenuGL::ZoomOriginal()
{
    SetScale(Form::OriginalScale);
}

void TMenuGL::applyScale()
{
    const qreal s = Scale();
    const QImage &picture = Tlo->Picture();
    // The art is the costly part of a zoom: it is drawn beside the layout below and taken up
    // once that is done.
    std::future<std::unique_ptr<WindowArt>> art;
    if (WindowArt::Needed(s, devicePixelRatioF())) {
        art = std::async(std::launch::async, [picture, s, ratio = devicePixelRatioF()] {
            return std::make_unique<WindowArt>(picture, s, ratio);
        });
    }

    setFont(formFont(Form::TextPixels, false, s));
    setFixedSize(Form::Scaled(picture.isNull() ? Form::WindowSize : picture.size(), s));

    struct Text
    {
        QWidget *widget;
        QRect place;
        int pixels;
        bool bold;
    };
    const Text texts[] = {
        {Tytul, Form::Tytul, Form::TextPixels, true},
        {TkTytul2, Form::TkTytul2, Form::LogoPixels, true},
        {TkTytul, Form::TkTytul, Form::LogoPixels, true},
        {Label1, Form::Label1, Form::TextPixels, false},
        {Label2, Form::Label2, Form::TextPixels, false},
        {PkSzukajWzoru, Form::PkSzukajWzoru, Form::TextPixels, true},
        {EdSzukaj, Form::EdSzukaj, Form::TextPixels, false},
        {StanSzukania, Form::SearchStatus, Form::TextPixels, false},
    };
    for (const Text &text : texts) {
        text.widget->setFont(formFont(text.pixels, text.bold, s));
        text.widget->setGeometry(Form::Scaled(text.place, s));
    }
    Label2->adjustSize();

    Scena->setGeometry(sheetPlace());
    Scena->setFont(formFont(Form::TextPixels, false, s));
    Scena->SetZoom(s);
    RESzukaj->setGeometry(Form::Scaled(Form::RESzukaj, s));

    PanelSzukaj->setGeometry(Form::Scaled(Form::PanelSzukaj, s));
    PanelSzukaj->setLineWidth(std::max(Form::PanelBorder, Form::Scaled(Form::PanelBorder, s)));

    Menu->setFont(formFont(Form::TextPixels, false, s));
    Menu->setGeometry(Form::Scaled(Form::Menu, s));
    Menu->setIconSize(Form::Scaled(Form::MenuIcon, s));
    Menu->setGridSize(Form::Scaled(Form::MenuGrid, s));
    Menu->verticalScrollBar()->setStyleSheet(menuScrollBarStyle(s));
    if (!picture.isNull())
        UstawRegion(Tlo);

    m_art = art.valid() ? art.get() : nullptr;
    if (!picture.isNull()) {
        // SetPicture brings back the 1x picture at its own size; dense art replaces what it
        // shows, and the control keeps the 1x picture the outline is read from.
        Tlo->SetPicture(picture);
        if (m_art)
            Tlo->setPixmap(m_art->Background());
        Tlo->resize(Form::Scaled(picture.size(), s));
    }
    const QIcon icon = m_art ? QIcon(m_art->TopicIcon()) : QIcon(Ikony->Icon(0));
    for (int i = 0; i < Menu->count(); ++i)
        Menu->item(i)->setIcon(icon);

    for (TPrzycisk *button : {PkZamknij, PkPomoc, PkDrukuj, PkSzukaj}) {
        if (!button)
            continue;
        for (const Form::Button &place : Form::Buttons) {
            if (place.imageBase != button->Tag())
                continue;
            button->setFixedSize(Form::Scaled(Przyciski->ImageSize(), s));
            button->move(Form::Scaled(QPoint(place.left, Form::ButtonTop), s));
        }
        button->ShowImage(button->ShownImage() < 0 ? button->Tag() : button->ShownImage());
    }
}

bool TMenuGL::zoomByWheel(QWheelEvent *event)
{
    if (!(event->modifiers() & Qt::ControlModifier))
        return false;
    const int steps = event->angleDelta().y();
    if (steps > 0)
        ZoomIn();
    else if (steps < 0)
        ZoomOut();
    event->accept();
    return true;
}

void TMenuGL::wheelEvent(QWheelEvent *event)
{
    if (!zoomByWheel(event))
        QWidget::wheelEvent(event);
}

void TMenuGL::ShowCentred()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen)
        move(CentredOnScreen(size(), screen->geometry().size()));
    show();
    // On a screen of another density the art is drawn again for it.
    if (QWindow *window = windowHandle()) {
        connect(window, &QWindow::screenChanged, this, [this] {
            const qreal ratio = devicePixelRatioF();
            if (m_art ? m_art->Ratio() != ratio : WindowArt::Needed(Scale(), ratio))
                applyScale();
        });
    }
}
