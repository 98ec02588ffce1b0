#include "KodMenu.h"

#include "FirstSheetAhead.h"
#include "FormLook.h"
#include "FormScale.h"
#include "FormTable.h"
#include "LinkTarget.h"
#include "OutlineRegion.h"
#include "PrintingAndLinks.h"
#include "Przycisk.h"
#include "SearchController.h"
#include "Snapping.h"
#include "TranslucentOutline.h"
#include "WindowAccessibility.h"
#include "WindowArt.h"
#include "WindowDrag.h"
#include "WindowIcon.h"
#include "book/Book.h"
#include "book/StoreBook.h"
#include "platform/richedit/FontSubstitutes.h"
#include "platform/richedit/ImageReading.h"
#include "platform/richview/RichTextView.h"
#include "platform/widgets/ChangeReportingList.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/ImageList.h"
#include "platform/widgets/PictureControl.h"
#include "store/Dane.h"
#include "store/DaneForm.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>
#include <QResource>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>

TMenuGL *MenuGL = nullptr;

// Off unless asked for (QT_LOGGING_RULES="wzornik.sheets=true"): see showSheet.
Q_LOGGING_CATEGORY(sheetLog, "wzornik.sheets", QtCriticalMsg)

namespace {

using FormLook::formFont;
using FormLook::menuScrollBarStyle;

// The list's mark of the chosen topic while the list lacks the focus: pale beside the highlight
// it has with the focus, so the two never pass for each other.
const QColor ChosenTopicMark(196, 218, 242);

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
    , m_drag(std::make_unique<WindowDrag>(*this))
{
    MenuGL = this;
    InstallWindowAccessibility();
    std::optional<FirstSheetAhead> firstSheet; // joined before the stores can go
    try {
        // The form names Windows fonts; installed once, whoever made the application.
        InstallFontSubstitutes();
        readStores(form);
        firstSheet.emplace(*Dane);
        createControls([&firstSheet](const RichTextView &view) { firstSheet->readFor(view); });
    } catch (...) {
        MenuGL = nullptr;
        throw;
    }
    if (std::optional<RichTextView::ReadAhead> read = firstSheet->take())
        Scena->offerReadAhead(std::move(*read));
    m_book = std::make_unique<Book>(StoreSource(*Dane, *Dane2));
    m_search = std::make_unique<SearchController>(
        SearchController::Panel {this, PanelSzukaj, EdSzukaj, PkSzukajWzoru, StanSzukania, Tytul},
        *this, *m_book);
    createActions();
    ReportErrors([this] { FormCreate(); });
    // On a dense screen the window draws its art for it even at the form's own size.
    if (WindowArt::Needed(1.0, devicePixelRatioF()))
        applyScale();
}

TMenuGL::~TMenuGL()
{
    FormDestroy();
    // The search goes first, with its results list, which is a window among the children.
    m_search.reset();
    // The controls go before the stores and image lists they were shown from.
    disconnect(Menu, nullptr, this, nullptr);
    qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
    if (MenuGL == this)
        MenuGL = nullptr;
}

namespace {

const QResource &embeddedFormResource()
{
    static const QResource resource(QStringLiteral(":/form/MenuGL.form"));
    return resource;
}

// The resource's own bytes, in the program's image for as long as it runs.
bool isEmbeddedForm(const QByteArray &form)
{
    const QResource &resource = embeddedFormResource();
    return resource.compressionAlgorithm() == QResource::NoCompression &&
        form.constData() == reinterpret_cast<const char *>(resource.data());
}

} // namespace

FormBytes TMenuGL::BytesOfForm(const QByteArray &form)
{
    return isEmbeddedForm(form) ? FormBytes::Lasting : FormBytes::Copied;
}

QByteArray TMenuGL::EmbeddedForm()
{
    const QResource &resource = embeddedFormResource();
    if (!resource.isValid())
        throw Exception(QStringLiteral("Brak zasobu formularza okna (:/form/MenuGL.form)"));
    // Read where it lies: a copy would touch every page of it twice at start-up.
    if (resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()),
                                       resource.size());
    return resource.uncompressedData();
}

void TMenuGL::createControls(const std::function<void(const RichTextView &)> &sheetViewMade)
{
    setObjectName(QStringLiteral("MenuGL"));
    setWindowTitle(QStringLiteral("Wzornik"));
    setFont(formFont());
    setAutoFillBackground(false);

    Tlo = new PictureControl(this);
    Tlo->setObjectName(QStringLiteral("Tlo"));
    Tlo->move(0, 0);
    Tlo->SetPicture(ReadImageFile(QStringLiteral(":/pictures/Tlo.bmp"), "bmp"));
    // The window fits itself around its picture.
    setFixedSize(Tlo->Picture().isNull() ? Form::WindowSize : Tlo->size());

    Tytul = makeLabel(this, "Tytul", Form::Tytul, QString(), formFont(Form::TextPixels, true),
                      QColor(Form::TytulColour), Qt::AlignCenter);
    Tytul->setWordWrap(true);
    TkTytul2 = makeLabel(this, "TkTytul2", Form::TkTytul2, QStringLiteral("Wzornik"),
                         formFont(Form::LogoPixels, true), QColor(Form::LogoShadowColour),
                         Qt::AlignCenter);
    TkTytul =
        makeLabel(this, "TkTytul", Form::TkTytul, QStringLiteral("Wzornik"),
                  formFont(Form::LogoPixels, true), QColor(Form::LogoColour), Qt::AlignCenter);

    Scena = new RichTextView(this);
    Scena->setObjectName(QStringLiteral("Scena"));
    Scena->setAccessibleName(QStringLiteral("Arkusz wzorów"));
    Scena->setGeometry(Form::Scena);
    Scena->setReadOnly(true);
    Scena->setColor(Qt::white);
    Scena->setSelectionBar(false);
    Scena->setUndoLimit(0);
    // Only what a click would open shows as a link.
    Scena->setLinkRule([](const QString &href) { return LinkTarget(href).has_value(); });
    connect(Scena, &RichTextView::URLClick, this, &TMenuGL::ScenaURLClick);
    sheetViewMade(*Scena);
    m_sheetScrollBars = new FormLook::ScrollBarWidthStyle;
    m_sheetScrollBars->setParent(this);
    Scena->verticalScrollBar()->setStyle(m_sheetScrollBars);

    Menu = new ChangeReportingList(this);
    Menu->setObjectName(QStringLiteral("Menu"));
    Menu->setAccessibleName(QStringLiteral("Lista tematów"));
    Menu->setGeometry(Form::Menu);
    Menu->setViewMode(QListView::IconMode);
    Menu->setIconSize(Form::MenuIcon);
    Menu->setMovement(QListView::Static);
    Menu->setResizeMode(QListView::Adjust);
    Menu->setWordWrap(true);
    Menu->setGridSize(Form::MenuGrid);
    Menu->setSelectionMode(QAbstractItemView::SingleSelection);
    Menu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Menu->setSortingEnabled(false);
    Menu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Menu->SetHideSelection(true);
    Menu->SetUnfocusedMark(ChosenTopicMark);
    Menu->verticalScrollBar()->setStyleSheet(menuScrollBarStyle(1.0));

    PanelSzukaj = new QFrame(this);
    PanelSzukaj->setObjectName(QStringLiteral("PanelSzukaj"));
    PanelSzukaj->setGeometry(Form::PanelSzukaj);
    PanelSzukaj->setFrameStyle(QFrame::Box | QFrame::Plain);
    PanelSzukaj->setLineWidth(Form::PanelBorder);
    PanelSzukaj->setAutoFillBackground(true);
    {
        QPalette palette = PanelSzukaj->palette();
        palette.setColor(QPalette::Window, QColor(Form::PanelColour));
        palette.setColor(QPalette::WindowText, Qt::black);
        PanelSzukaj->setPalette(palette);
    }
    PanelSzukaj->setVisible(false);
    Label1 = makeLabel(PanelSzukaj, "Label1", Form::Label1,
                       QStringLiteral("Wyszukaj według nazwy wzoru"), formFont(),
                       QColor(Form::Label1Colour), Qt::AlignHCenter | Qt::AlignTop);
    Label2 = makeLabel(PanelSzukaj, "Label2", Form::Label2, QStringLiteral("Nazwa wzoru:"),
                       formFont(), QColor(Form::Label2Colour), Qt::AlignLeft | Qt::AlignTop);
    Label2->adjustSize();
    PkSzukajWzoru = new QToolButton(PanelSzukaj);
    PkSzukajWzoru->setObjectName(QStringLiteral("PkSzukajWzoru"));
    PkSzukajWzoru->setGeometry(Form::PkSzukajWzoru);
    PkSzukajWzoru->setAutoRaise(true);
    // Reached by Tab; a click leaves the focus where it was, in the query box as a rule.
    PkSzukajWzoru->setFocusPolicy(Qt::TabFocus);
    PkSzukajWzoru->setFont(formFont(Form::TextPixels, true));
    setTextColour(PkSzukajWzoru, QColor(Form::SzukajWzoruColour));
    PkSzukajWzoru->setAccessibleName(QStringLiteral("Szukaj wzoru"));
    connect(PkSzukajWzoru, &QToolButton::clicked, this, &TMenuGL::PkSzukajWzoruClick);
    EdSzukaj = new QLineEdit(PanelSzukaj);
    EdSzukaj->setObjectName(QStringLiteral("EdSzukaj"));
    EdSzukaj->setAccessibleName(QStringLiteral("Nazwa wzoru"));
    EdSzukaj->setGeometry(Form::EdSzukaj);
    Label2->setBuddy(EdSzukaj);
    StanSzukania = makeLabel(PanelSzukaj, "StanSzukania", Form::SearchStatus, QString(), formFont(),
                             QColor(Form::Label2Colour), Qt::AlignRight | Qt::AlignTop);
    // Tab goes round the controls as they stand, left to right and down: the list, the sheet
    // (and its links), then, while the panel is shown, the query box and the button.
    setTabOrder(Menu, Scena);
    setTabOrder(Scena, EdSzukaj);
    setTabOrder(EdSzukaj, PkSzukajWzoru);

    // The form's hidden view stays as the form has it; the search reads the sheets through its
    // own core and loads nothing into it.
    RESzukaj = new RichTextView(this);
    RESzukaj->setObjectName(QStringLiteral("RESzukaj"));
    RESzukaj->setGeometry(Form::RESzukaj);
    RESzukaj->setVisible(false);
    RESzukaj->setAutoURLDetect(false);
    RESzukaj->setAllowObjects(false);
    RESzukaj->setReadOnly(true);
    RESzukaj->setColor(Qt::white);
    RESzukaj->setSelectionBar(false);
    RESzukaj->setUndoLimit(0);
    connect(RESzukaj, &RichTextView::URLClick, this, &TMenuGL::ScenaURLClick);

    m_ikony = std::make_unique<ImageList>(Form::MenuIcon);
    m_ikony->SetStrip(ReadImageFile(QStringLiteral(":/pictures/Ikony.bmp"), "bmp"),
                      ReadImageFile(QStringLiteral(":/pictures/Ikony-mask.bmp"), "bmp"), 1);
    Ikony = m_ikony.get();
    m_przyciski = std::make_unique<ImageList>(Form::ButtonImage, QColor(Form::ButtonKey));
    m_przyciski->SetStrip(ReadImageFile(QStringLiteral(":/pictures/Przyciski.bmp"), "bmp"),
                          ReadImageFile(QStringLiteral(":/pictures/Przyciski-mask.bmp"), "bmp"),
                          12);
    Przyciski = m_przyciski.get();

    // Without the icon files the topic icon, the same picture, stands in.
    SetIconOnceShown(*this, Ikony->Icon(0));

    for (QWidget *surface : {static_cast<QWidget *>(Tlo), static_cast<QWidget *>(TkTytul),
                             static_cast<QWidget *>(TkTytul2)})
        surface->installEventFilter(this);
    // The view and the list would scroll (or zoom themselves) on Ctrl+wheel.
    for (QWidget *scrolled : {Scena->viewport(), Menu->viewport()})
        scrolled->installEventFilter(this);

    Scena->setFocus();
}

void TMenuGL::readStores(const QByteArray &form)
{
    m_dane = std::make_unique<TDane>();
    m_dane2 = std::make_unique<TDane>();
    Dane = m_dane.get();
    Dane2 = m_dane2.get();
    ReadStoresFromForm(form, {{QStringLiteral("Dane"), Dane}, {QStringLiteral("Dane2"), Dane2}},
                       BytesOfForm(form));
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
    connect(Menu, &ChangeReportingList::ChosenAgain, this, &TMenuGL::MenuChosenAgain);

    Menu->SelectEntry(0);

    void (TMenuGL::*const clicks[])() = {&TMenuGL::PkZamknijClick, &TMenuGL::PkPomocClick,
                                         &TMenuGL::PkDrukujClick, &TMenuGL::SearchCommand};
    TPrzycisk **buttons[] = {&PkZamknij, &PkPomoc, &PkDrukuj, &PkSzukaj};
    for (std::size_t i = 0; i < std::size(Form::Buttons); ++i) {
        const Form::Button &place = Form::Buttons[i];
        *buttons[i] =
            createButton(place.imageBase, place.left, QString::fromUtf8(place.hint), clicks[i]);
    }
    // Tab goes along the buttons' row from the left, then on to the list.
    QList<TPrzycisk *> row {PkZamknij, PkPomoc, PkDrukuj, PkSzukaj};
    std::sort(row.begin(), row.end(),
              [](const TPrzycisk *a, const TPrzycisk *b) { return a->x() < b->x(); });
    for (qsizetype i = 0; i + 1 < row.size(); ++i)
        setTabOrder(row[i], row[i + 1]);
    setTabOrder(row.back(), Menu);
}

TPrzycisk *TMenuGL::createButton(int base, int left, const QString &hint, void (TMenuGL::*click)())
{
    auto *button = new TPrzycisk(this);
    button->setObjectName(QStringLiteral("Pk") + hint);
    button->SetTag(base);
    button->ShowImage(base);
    button->setFixedSize(Przyciski->ImageSize());
    button->move(left, Form::ButtonTop);
    // The hint names the key of the same command, as the window's menu does.
    QString key;
    for (const QAction *action : actions()) {
        if (action->text() == hint && !action->shortcut().isEmpty())
            key = action->shortcut().toString(QKeySequence::NativeText);
    }
    button->setToolTip(key.isEmpty() ? hint : QStringLiteral("%1 (%2)").arg(hint, key));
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
    const QRegion outline = OutlineRegion(Image->Picture(), Scale());
    setMask(outline);
    ShowOnlyInsideOutline(*this, *Image, outline);
}

// Sheets ------------------------------------------------------------------------------------

void TMenuGL::showSheet(const QString &title, TDane *store, const QString &name)
{
    // Showing a sheet reports nothing to the user: whatever was done before an error stays (an
    // empty or partly filled view under the new title), and the list and the window go on
    // working. The error goes to a logging category that is off unless a developer turns it on.
    try {
        Tytul->setText(title);
        Scena->Lines().Clear();
        TDaneItem *item = store->ItemByName(name);
        if (!item)
            return;
        Scena->Lines().LoadFromStream(*item->DataStream());
    } catch (const Exception &error) {
        qCWarning(sheetLog) << "sheet" << name << "not shown:" << error.message();
    } catch (const std::exception &error) {
        qCWarning(sheetLog) << "sheet" << name << "not shown:" << error.what();
    }
}

void TMenuGL::MenuChange(QListWidgetItem *Item)
{
    if (!Item)
        return;
    showSheet(Item->text(), Dane, Item->text());
}

void TMenuGL::MenuChosenAgain(QListWidgetItem *Item)
{
    // The entry stays selected while another sheet, the about sheet, is shown: choosing it
    // again brings its own sheet back. With its sheet shown nothing changes, not even the
    // place the sheet is scrolled to.
    if (Item && Tytul->text() != Item->text())
        MenuChange(Item);
}

void TMenuGL::PkPomocClick()
{
    showSheet(QStringLiteral("O programie"), Dane2, QStringLiteral("Info"));
}

// Commands ----------------------------------------------------------------------------------

void TMenuGL::PkSzukajClick()
{
    // isHidden, not isVisible: the panel's own state counts, also while the window is hidden.
    PanelSzukaj->setVisible(PanelSzukaj->isHidden());
    Scena->resize(Scena->width(), sheetPlace().height());
    m_search->PanelToggled();
}

void TMenuGL::SearchCommand()
{
    PkSzukajClick();
    if (!PanelSzukaj->isHidden())
        EdSzukaj->setFocus(Qt::ShortcutFocusReason);
}

QRect TMenuGL::sheetPlace() const
{
    const QRect sheet = PanelSzukaj->isHidden()
        ? Form::Scena
        : QRect(Form::Scena.topLeft(), QSize(Form::Scena.width(), Form::ScenaHeightWithPanel));
    return Form::Scaled(sheet, Scale());
}

void TMenuGL::PkSzukajWzoruClick()
{
    ReportErrors([this] { m_search->Run(); });
}

void TMenuGL::PkDrukujClick()
{
    ReportErrors(
        [this] { PrintSheet(this, *Scena, Tytul->text(), m_fitPrintToPageWidth->isChecked()); });
}

void TMenuGL::ScenaURLClick(const QString &URLText, Qt::MouseButton Button)
{
    Q_UNUSED(Button);
    OpenLink(URLText);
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

// Dragging ----------------------------------------------------------------------------------

bool TMenuGL::eventFilter(QObject *watched, QEvent *event)
{
    // Everything watched lies in the window: Ctrl+wheel there zooms it.
    if (event->type() == QEvent::Wheel && zoomByWheel(static_cast<QWheelEvent *>(event)))
        return true;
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
    m_drag->Press(Button, position);
}

void TMenuGL::TkTytulMouseMove(QWidget *Sender, QPoint position)
{
    Q_UNUSED(Sender);
    m_drag->Move(position);
}

void TMenuGL::TkTytulMouseUp(QWidget *Sender, Qt::MouseButton Button, QPoint position)
{
    Q_UNUSED(Sender);
    Q_UNUSED(Button);
    Q_UNUSED(position);
    m_drag->Release();
}

bool TMenuGL::Dragging() const
{
    return m_drag->Dragging();
}

void TMenuGL::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // A move made by someone else (the window manager, a tool) is snapped as it is reported.
    m_drag->SnapAfterMove();
    if (m_search)
        m_search->WindowMoved();
    // A formula's legend stands beside its formula: it does not stay behind when the window goes.
    if (Scena)
        Scena->HideLegend();
}

void TMenuGL::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_search)
        m_search->WindowHidden();
}
