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

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QHash>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
#include <QWheelEvent>
#include <QWindow>

#include <future>

using FormLook::formFont;
using FormLook::menuScrollBarStyle;

QFont FormLook::ScaledSystemFont(const char *className, qreal scale)
{
    // The size the system gave, before any zoom set the class's font.
    static QHash<QByteArray, QFont> original;
    auto found = original.find(className);
    if (found == original.end())
        found = original.insert(className, QApplication::font(className));
    QFont font = *found;
    if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, Form::Scaled(font.pixelSize(), scale)));
    else
        font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

QScreen *TMenuGL::windowScreen() const
{
    QScreen *shownOn = screen();
    return shownOn ? shownOn : QGuiApplication::primaryScreen();
}

int TMenuGL::FittingScale(int percent) const
{
    const QScreen *on = windowScreen();
    if (!on)
        return percent;
    const QSize area = on->availableGeometry().size();
    const QSize picture = Tlo->Picture().isNull() ? Form::WindowSize : Tlo->Picture().size();
    int fitting = percent;
    while (fitting > Form::OriginalScale) {
        const QSize window = Form::Scaled(picture, fitting / 100.0);
        if (window.width() <= area.width() && window.height() <= area.height())
            break;
        fitting = Form::NextScaleStep(fitting, -1);
    }
    return fitting;
}

void TMenuGL::SetScale(int percent)
{
    if (!Form::IsScaleStep(percent))
        return;
    // A window larger than its screen would lose a part of its picture and controls beyond the
    // screen's edge: the zoom stops at the largest step that fits, and says so.
    const int fitting = FittingScale(percent);
    m_zoomNote = fitting == percent
        ? QString()
        : QStringLiteral("Większe powiększenie nie mieści się na ekranie: %1 %").arg(fitting);
    if (fitting != m_scalePercent) {
        const bool shown = testAttribute(Qt::WA_WState_ExplicitShowHide);
        const QPoint corner = pos();
        if (m_scalePercent == Form::OriginalScale && shown)
            m_cornerBeforeZoom = corner;
        m_scalePercent = fitting;
        applyScale();
        if (const QScreen *on = windowScreen(); on && shown) {
            // Back at its own size, the window goes back where it stood before the zoom, unless
            // it was moved since.
            const bool returning = m_scalePercent == Form::OriginalScale && m_cornerBeforeZoom &&
                corner == m_zoomPlaced;
            move(returning ? *m_cornerBeforeZoom
                           : Form::ZoomedCorner(corner, size(), on->availableGeometry()));
            m_zoomPlaced = pos();
            if (m_scalePercent == Form::OriginalScale)
                m_cornerBeforeZoom.reset();
        }
        calculatorFollowsZoom();
    }
    if (!m_zoomNote.isEmpty() && isVisible())
        showZoomNote();
}

void TMenuGL::showZoomNote()
{
    // A tooltip-style note over the middle of the window, gone by itself after a while.
    QToolTip::showText(mapToGlobal(rect().center()), m_zoomNote, this, QRect(), 4000);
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
    m_sheetScrollBars->SetWidth(Form::Scaled(Form::ScrollBarWidth, s));
    // The bar asks its style for its width when it is given the style again, and the view lays
    // it out anew on a layout request.
    Scena->verticalScrollBar()->setStyle(m_sheetScrollBars);
    QEvent layout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(Scena, &layout);
    // Menus and tooltips follow the zoom: the context menu takes this font as it opens.
    QToolTip::setFont(FormLook::ScaledSystemFont("QTipLabel", s));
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
    m_zoomPlaced = pos();
    show();
    if (!m_zoomNote.isEmpty())
        showZoomNote();
    // On a screen of another density the art is drawn again for it.
    if (QWindow *window = windowHandle()) {
        connect(window, &QWindow::screenChanged, this, [this] {
            const qreal ratio = devicePixelRatioF();
            if (m_art ? m_art->Ratio() != ratio : WindowArt::Needed(Scale(), ratio))
                applyScale();
        });
    }
}
