#include "KodMenu.h"

#include "LinkTarget.h"
#include "OutlineRegion.h"
#include "Przycisk.h"
#include "SearchText.h"
#include "Snapping.h"
#include "platform/richedit/RichTextView.h"
#include "platform/widgets/ChangeReportingList.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/PictureControl.h"
#include "store/Dane.h"
#include "store/DaneForm.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QWindow>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

TMenuGL *MenuGL = nullptr;

namespace {

const QString SzukajCaption = QStringLiteral("&Szukaj");
const QString StopCaption = QStringLiteral("&Stop");

// The layout is drawn for "MS Sans Serif" and "Arial"; where they are missing, fonts of the
// same metrics stand in.
void substituteFonts()
{
    static const bool done = [] {
        const QStringList standIns {QStringLiteral("Liberation Sans"),
                                    QStringLiteral("DejaVu Sans")};
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), standIns);
        QFont::insertSubstitutions(QStringLiteral("Arial"), standIns);
        return true;
    }();
    Q_UNUSED(done);
}

// Font heights are given as character heights in pixels at 96 dpi.
QFont formFont(int pixels, bool bold = false)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

QLabel *makeLabel(QWidget *parent, const char *name, QRect geometry, const QString &caption,
                  const QFont &font, const QColor &colour, Qt::Alignment alignment)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(alignment);
    setTextColour(label, colour);
    return label;
}

} // namespace

TMenuGL::TMenuGL(const QByteArray &form)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    MenuGL = this;
    try {
        substituteFonts();
        createControls();
        readStores(form);
    } catch (...) {
        MenuGL = nullptr;
        throw;
    }
    createActions();
    ReportErrors([this] { FormCreate(); });
}

TMenuGL::~TMenuGL()
{
    FormDestroy();
    // The controls go before the stores and image lists they were shown from.
    disconnect(Menu, nullptr, this, nullptr);
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    if (MenuGL == this)
        MenuGL = nullptr;
}

QByteArray TMenuGL::EmbeddedForm()
{
    QFile resource(QStringLiteral(":/form/MenuGL.form"));
    if (!resource.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Brak zasobu formularza okna (:/form/MenuGL.form)"));
    return resource.readAll();
}

void TMenuGL::createControls()
{
    setObjectName(QStringLiteral("MenuGL"));
    setWindowTitle(QStringLiteral("Wzornik"));
    setFont(formFont(11));
    setAutoFillBackground(false);

    Tlo = new PictureControl(this);
    Tlo->setObjectName(QStringLiteral("Tlo"));
    Tlo->move(0, 0);
    Tlo->SetPicture(QImage(QStringLiteral(":/pictures/Tlo.bmp")));
    // The window fits itself around its picture.
    setFixedSize(Tlo->Picture().isNull() ? QSize(478, 299) : Tlo->size());

    Tytul = makeLabel(this, "Tytul", {304, 266, 161, 25}, QString(), formFont(11, true),
                      QColor(0, 255, 0), Qt::AlignCenter);
    Tytul->setWordWrap(true);
    TkTytul2 = makeLabel(this, "TkTytul2", {169, 16, 289, 33}, QStringLiteral("Wzornik"),
                         formFont(19, true), QColor(0, 0, 0), Qt::AlignCenter);
    TkTytul = makeLabel(this, "TkTytul", {168, 14, 289, 33}, QStringLiteral("Wzornik"),
                        formFont(19, true), QColor(0, 128, 255), Qt::AlignCenter);

    Scena = new RichTextView(this);
    Scena->setObjectName(QStringLiteral("Scena"));
    Scena->setAccessibleName(QStringLiteral("Arkusz wzorów"));
    Scena->setGeometry(180, 79, 284, 172);
    Scena->setReadOnly(true);
    Scena->setColor(Qt::white);
    Scena->setSelectionBar(false);
    Scena->setUndoLimit(0);
    connect(Scena, &RichTextView::URLClick, this, &TMenuGL::ScenaURLClick);

    Menu = new ChangeReportingList(this);
    Menu->setObjectName(QStringLiteral("Menu"));
    Menu->setAccessibleName(QStringLiteral("Lista tematów"));
    Menu->setGeometry(62, 122, 100, 169);
    Menu->setViewMode(QListView::IconMode);
    Menu->setIconSize(QSize(32, 32));
    Menu->setMovement(QListView::Static);
    Menu->setResizeMode(QListView::Adjust);
    Menu->setWordWrap(true);
    // One column of cells as wide as the list, so each icon stands centred over its caption.
    Menu->setGridSize(QSize(84, 66));
    Menu->setSelectionMode(QAbstractItemView::SingleSelection);
    Menu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Menu->setSortingEnabled(false);
    Menu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Menu->SetHideSelection(true);
    Menu->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { border: none; background: #e0e0e0; width: 12px; margin: 0; }"
        "QScrollBar::handle:vertical { background: #a0a0a0; min-height: 16px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }"));

    PanelSzukaj = new QFrame(this);
    PanelSzukaj->setObjectName(QStringLiteral("PanelSzukaj"));
    PanelSzukaj->setGeometry(180, 208, 285, 41);
    PanelSzukaj->setFrameStyle(QFrame::Box | QFrame::Plain);
    PanelSzukaj->setLineWidth(1);
    PanelSzukaj->setAutoFillBackground(true);
    {
        QPalette palette = PanelSzukaj->palette();
        palette.setColor(QPalette::Window, QColor(148, 148, 148));
        palette.setColor(QPalette::WindowText, Qt::black);
        PanelSzukaj->setPalette(palette);
    }
    PanelSzukaj->setVisible(false);
    // The panel's children stand in its client area, inside the one-pixel border.
    const QPoint inside(1, 1);
    Label1 = makeLabel(PanelSzukaj, "Label1", QRect(inside + QPoint(0, 0), QSize(281, 13)),
                       QStringLiteral("Wyszukaj według nazwy wzoru"), formFont(11),
                       QColor(0, 0, 255), Qt::AlignHCenter | Qt::AlignTop);
    Label2 = makeLabel(PanelSzukaj, "Label2", QRect(inside + QPoint(8, 16), QSize(67, 13)),
                       QStringLiteral("Nazwa wzoru:"), formFont(11), QColor(255, 255, 255),
                       Qt::AlignLeft | Qt::AlignTop);
    Label2->adjustSize();
    PkSzukajWzoru = new QToolButton(PanelSzukaj);
    PkSzukajWzoru->setObjectName(QStringLiteral("PkSzukajWzoru"));
    PkSzukajWzoru->setGeometry(QRect(inside + QPoint(224, 12), QSize(49, 21)));
    PkSzukajWzoru->setText(SzukajCaption);
    PkSzukajWzoru->setAutoRaise(true);
    PkSzukajWzoru->setFocusPolicy(Qt::NoFocus);
    PkSzukajWzoru->setFont(formFont(11, true));
    setTextColour(PkSzukajWzoru, QColor(0, 0, 255));
    PkSzukajWzoru->setAccessibleName(QStringLiteral("Szukaj wzoru"));
    connect(PkSzukajWzoru, &QToolButton::clicked, this, &TMenuGL::PkSzukajWzoruClick);
    EdSzukaj = new QLineEdit(PanelSzukaj);
    EdSzukaj->setObjectName(QStringLiteral("EdSzukaj"));
    EdSzukaj->setAccessibleName(QStringLiteral("Nazwa wzoru"));
    EdSzukaj->setGeometry(QRect(inside + QPoint(80, 14), QSize(140, 21)));
    Label2->setBuddy(EdSzukaj);
    // Tab order within the panel: the query box only (the flat button takes no focus).
    setTabOrder(Menu, EdSzukaj);

    RESzukaj = new RichTextView(this);
    RESzukaj->setObjectName(QStringLiteral("RESzukaj"));
    RESzukaj->setGeometry(164, 23, 13, 10);
    RESzukaj->setVisible(false);
    RESzukaj->setAutoURLDetect(false);
    RESzukaj->setAllowObjects(false);
    RESzukaj->setReadOnly(true);
    RESzukaj->setColor(Qt::white);
    RESzukaj->setSelectionBar(false);
    RESzukaj->setUndoLimit(0);
    connect(RESzukaj, &RichTextView::URLClick, this, &TMenuGL::ScenaURLClick);

    m_ikony = std::make_unique<ImageList>(QSize(32, 32));
    m_ikony->SetStrip(QImage(QStringLiteral(":/pictures/Ikony.bmp")),
                      QImage(QStringLiteral(":/pictures/Ikony-mask.bmp")), 1);
    Ikony = m_ikony.get();
    m_przyciski = std::make_unique<ImageList>(QSize(22, 22), QColor(255, 0, 255));
    m_przyciski->SetStrip(QImage(QStringLiteral(":/pictures/Przyciski.bmp")),
                          QImage(QStringLiteral(":/pictures/Przyciski-mask.bmp")), 12);
    Przyciski = m_przyciski.get();

    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/wzornik.png").arg(size), QSize(size, size));
    // Without the icon files the topic icon, the same picture, stands in.
    setWindowIcon(icon.availableSizes().isEmpty() ? QIcon(Ikony->Icon(0)) : icon);

    for (QWidget *surface : {static_cast<QWidget *>(Tlo), static_cast<QWidget *>(TkTytul),
                             static_cast<QWidget *>(TkTytul2)})
        surface->installEventFilter(this);

    Scena->setFocus();
}

void TMenuGL::readStores(const QByteArray &form)
{
    m_dane = std::make_unique<TDane>();
    m_dane2 = std::make_unique<TDane>();
    Dane = m_dane.get();
    Dane2 = m_dane2.get();
    ReadStoresFromForm(form, {{QStringLiteral("Dane"), Dane}, {QStringLiteral("Dane2"), Dane2}});
}

void TMenuGL::createActions()
{
    // Without a title bar the window offers its commands on a context menu and on keys.
    struct Command
    {
        const char *text;
        QList<QKeySequence> keys;
        void (TMenuGL::*handler)();
    };
    const Command commands[] = {
        {"Zamknij", {Qt::Key_Escape, QKeySequence(Qt::CTRL | Qt::Key_Q)}, &TMenuGL::PkZamknijClick},
        {"Pomoc", {Qt::Key_F1}, &TMenuGL::PkPomocClick},
        {"Drukuj", {QKeySequence(Qt::CTRL | Qt::Key_P)}, &TMenuGL::PkDrukujClick},
        {"Szukaj", {QKeySequence(Qt::CTRL | Qt::Key_F)}, nullptr},
    };
    for (const Command &command : commands) {
        auto *action = new QAction(QString::fromUtf8(command.text), this);
        action->setShortcuts(command.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        if (command.handler) {
            connect(action, &QAction::triggered, this, command.handler);
        } else {
            // From the keyboard the panel is wanted for typing, so the query box takes the focus.
            connect(action, &QAction::triggered, this, [this] {
                PkSzukajClick();
                if (!PanelSzukaj->isHidden())
                    EdSzukaj->setFocus();
            });
        }
        addAction(action);
    }
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TMenuGL::FormCreate()
{
    UstawRegion(Tlo);

    // Filling the list loads no sheet: its reports are not listened to until it is full.
    disconnect(Menu, &ChangeReportingList::Change, this, &TMenuGL::MenuChange);
    Menu->setUpdatesEnabled(false);
    const QPixmap icon = Ikony->Icon(0);
    const int count = Dane->StoredItems()->Count();
    for (int i = 0; i < count; ++i) {
        auto *entry = new QListWidgetItem(Menu);
        entry->setIcon(icon);
        entry->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        entry->setText(Dane->ItemByIndex(i)->Name());
    }
    Menu->setUpdatesEnabled(true);
    connect(Menu, &ChangeReportingList::Change, this, &TMenuGL::MenuChange);

    Menu->SelectEntry(0);

    PkZamknij = createButton(0, 434, QStringLiteral("Zamknij"), &TMenuGL::PkZamknijClick);
    PkPomoc = createButton(3, 402, QStringLiteral("Pomoc"), &TMenuGL::PkPomocClick);
    PkDrukuj = createButton(6, 192, QStringLiteral("Drukuj"), &TMenuGL::PkDrukujClick);
    PkSzukaj = createButton(9, 162, QStringLiteral("Szukaj"), &TMenuGL::PkSzukajClick);
}

TPrzycisk *TMenuGL::createButton(int base, int left, const QString &hint, void (TMenuGL::*click)())
{
    auto *button = new TPrzycisk(this);
    button->setObjectName(QStringLiteral("Pk") + hint);
    button->SetTag(base);
    button->ShowImage(base);
    button->setFixedSize(Przyciski->ImageSize());
    button->move(left, 20);
    button->setToolTip(hint);
    button->setAccessibleName(hint);
    button->SetTransparent(true);
    // A right click on a button is no command of the window.
    button->setContextMenuPolicy(Qt::PreventContextMenu);
    connect(button, &TPrzycisk::Click, this, click);
    connect(button, &TPrzycisk::MouseDown, this, &TMenuGL::PrzyciskMouseDown);
    connect(button, &TPrzycisk::MouseUp, this, &TMenuGL::PrzyciskMouseUp);
    button->raise();
    button->show();
    return button;
}

void TMenuGL::FormDestroy()
{
    for (TPrzycisk **button : {&PkZamknij, &PkPomoc, &PkDrukuj, &PkSzukaj}) {
        delete *button;
        *button = nullptr;
    }
}

void TMenuGL::UstawRegion(PictureControl *Image)
{
    setMask(OutlineRegion(Image->Picture()));
}

void TMenuGL::ShowCentred()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen)
        move(CentredOnScreen(size(), screen->geometry().size()));
    show();
}

// Sheets ------------------------------------------------------------------------------------

void TMenuGL::showSheet(const QString &title, TDane *store, const QString &name)
{
    // Showing a sheet never reports: whatever was done before an error stays.
    try {
        Tytul->setText(title);
        Scena->Lines().Clear();
        TDaneItem *item = store->ItemByName(name);
        if (!item)
            return;
        Scena->Lines().LoadFromStream(*item->DataStream());
    } catch (...) {
    }
}

void TMenuGL::MenuChange(QListWidgetItem *Item)
{
    if (!Item)
        return;
    showSheet(Item->text(), Dane, Item->text());
}

void TMenuGL::PkPomocClick()
{
    showSheet(QStringLiteral("O programie"), Dane2, QStringLiteral("Info"));
}

// Search ------------------------------------------------------------------------------------

void TMenuGL::PkSzukajClick()
{
    // isHidden, not isVisible: the panel's own state counts, also while the window is hidden.
    PanelSzukaj->setVisible(PanelSzukaj->isHidden());
    Scena->resize(Scena->width(), PanelSzukaj->isHidden() ? 172 : 130);
}

void TMenuGL::PkSzukajWzoruClick()
{
    // The caption is the search's only state: a click while one runs does nothing.
    if (PkSzukajWzoru->text() == StopCaption)
        return;
    PkSzukajWzoru->setText(StopCaption);
    try {
        const int count = Dane->StoredItems()->Count();
        for (int i = 0; i < count; ++i) {
            RESzukaj->Lines().Clear();
            TDaneItem *item = Dane->ItemByIndex(i);
            if (item)
                RESzukaj->Lines().LoadFromStream(*item->DataStream());
            const QString text = LowerKeepingLength(RESzukaj->Text());
            // The query is read anew for every document: it may be edited while the search runs.
            const QString query = LowerKeepingLength(EdSzukaj->text());
            if (item && !query.isEmpty() && text.contains(query)) {
                showMatch(i, query);
                break;
            }
            QCoreApplication::processEvents();
        }
    } catch (...) {
        // A failed search must not leave the button dead.
        PkSzukajWzoru->setText(SzukajCaption);
        ReportCurrentError();
        return;
    }
    PkSzukajWzoru->setText(SzukajCaption);
}

void TMenuGL::showMatch(int index, const QString &query)
{
    Scena->Lines().Clear();
    Scena->Lines().LoadFromStream(*Dane->ItemByIndex(index)->DataStream());
    // Selecting the entry reports to MenuChange, which reloads the sheet; the found text is
    // selected only after that.
    Menu->SelectEntry(index);
    // When the entry was selected already no report comes; the title is set here for that case.
    if (QListWidgetItem *entry = Menu->item(index))
        Tytul->setText(entry->text());
    const int position = int(LowerKeepingLength(Scena->Text()).indexOf(query));
    if (position < 0)
        return;
    Scena->SetSelStart(position);
    Scena->SetSelLength(int(query.length()));
}

// Printing and links ------------------------------------------------------------------------

void TMenuGL::PkDrukujClick()
{
    ReportErrors([this] { Scena->Print(QString()); });
}

void TMenuGL::ScenaURLClick(const QString &URLText, Qt::MouseButton Button)
{
    Q_UNUSED(Button);
    // Only web and mail addresses are handed on, and never through a shell; what the system
    // cannot open is not reported.
    if (const std::optional<QUrl> url = LinkTarget(URLText))
        QDesktopServices::openUrl(*url);
}

void TMenuGL::PkZamknijClick()
{
    close();
}

// Picture buttons ---------------------------------------------------------------------------

void TMenuGL::PrzyciskMouseDown(TPrzycisk *Sender, Qt::MouseButton Button)
{
    if (Button == Qt::LeftButton)
        Sender->ShowImage(Sender->Tag() + 2);
}

void TMenuGL::PrzyciskMouseUp(TPrzycisk *Sender, Qt::MouseButton Button)
{
    if (Button == Qt::LeftButton)
        Sender->ShowImage(Sender->Tag());
}

// Dragging and snapping ---------------------------------------------------------------------

bool TMenuGL::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Tlo || watched == TkTytul || watched == TkTytul2) {
        auto *surface = static_cast<QWidget *>(watched);
        switch (event->type()) {
        // A press that completes a double click still grabs the window.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            TkTytulMouseDown(surface, mouse->button(), mouse->position().toPoint());
            break;
        }
        case QEvent::MouseMove:
            TkTytulMouseMove(surface, static_cast<QMouseEvent *>(event)->position().toPoint());
            break;
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            TkTytulMouseUp(surface, mouse->button(), mouse->position().toPoint());
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMenuGL::TkTytulMouseDown(QWidget *Sender, Qt::MouseButton Button, QPoint position)
{
    Q_UNUSED(Sender);
    if (Button != Qt::LeftButton)
        return;
    // Under Wayland a program cannot place its windows; the compositor moves it instead.
    if (QGuiApplication::platformName() == QLatin1String("wayland") && windowHandle()) {
        windowHandle()->startSystemMove();
        return;
    }
    FPrzesuwanie = true;
    FChwyt = position;
}

void TMenuGL::TkTytulMouseMove(QWidget *Sender, QPoint position)
{
    Q_UNUSED(Sender);
    if (!FPrzesuwanie)
        return;
    // Two moves, each snapped by itself: first the left edge, then the top.
    moveSnapped({position.x() - FChwyt.x() + x(), y()});
    moveSnapped({x(), position.y() - FChwyt.y() + y()});
}

void TMenuGL::TkTytulMouseUp(QWidget *Sender, Qt::MouseButton Button, QPoint position)
{
    Q_UNUSED(Sender);
    Q_UNUSED(Button);
    Q_UNUSED(position);
    FPrzesuwanie = false;
}

QPoint TMenuGL::snapped(QPoint proposed) const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? SnapToScreen(proposed, size(), screen->geometry().size()) : proposed;
}

void TMenuGL::moveSnapped(QPoint proposed)
{
    const QPoint target = snapped(proposed);
    if (target != pos())
        move(target);
}

void TMenuGL::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // A move made by someone else (the window manager, a tool) is snapped as it is reported.
    const QPoint target = snapped(pos());
    if (target != pos())
        move(target);
}

#ifdef Q_OS_WIN
bool TMenuGL::nativeEvent(const QByteArray &eventType, void *message, qintptr *result)
{
    // On Windows the proposed position is snapped before the system moves the window.
    auto *msg = static_cast<MSG *>(message);
    if (msg->message == WM_WINDOWPOSCHANGING) {
        auto *position = reinterpret_cast<WINDOWPOS *>(msg->lParam);
        RECT rect;
        if (GetWindowRect(msg->hwnd, &rect)) {
            const QPoint target = SnapToScreen(
                {position->x, position->y}, {rect.right - rect.left, rect.bottom - rect.top},
                {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)});
            position->x = target.x();
            position->y = target.y();
        }
        *result = 0;
        return true;
    }
    return QWidget::nativeEvent(eventType, message, result);
}
#endif
