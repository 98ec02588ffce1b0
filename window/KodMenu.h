#pragma once

// The main window: a borderless window shaped like its background picture, with the topic list,
// the sheet view, the search panel and the four picture buttons of the top bar.
//
// The window is a composition: it builds its controls from the form table (FormTable.h) and
// hands each concern to a piece of its own: dragging and snapping to WindowDrag, the search to
// SearchController, printing and links to PrintingAndLinks, the Windows position message to
// WindowsPosition.cpp. Its handlers keep the form's names and stay one-line hand-overs.
// KodMenu.cpp holds the form and its creation; the zoom (WindowZoom.cpp), the commands and
// menus (WindowCommands.cpp) and what the features ask of the window (WindowSheets.cpp, the
// SheetWindow interface) are members defined beside it. The features read the book
// (book/Book.h), filled once from the two stores.

#include "SheetWindow.h"
#include "store/DaneForm.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class Book;
class CalculatorWindow;
struct Formula;
class ChangeReportingList;
class ImageList;
class PictureControl;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidgetItem;
class QToolButton;
class RichTextView;
class SearchController;
class TDane;
class TPrzycisk;
class WindowArt;
class WindowDrag;
class QScreen;
namespace FormLook {
class ScrollBarWidthStyle;
}
#ifdef Q_OS_WIN
struct tagWINDOWPOS;
struct HWND__;
#endif

class TMenuGL : public QWidget, public SheetWindow
{
    Q_OBJECT

public:
    // Builds the window from `form`, the persisted stores; by default the form resource built
    // into the program. Throws the reader's error when the form cannot be read; errors of the
    // creation handler are reported and start-up goes on.
    explicit TMenuGL(const QByteArray &form = EmbeddedForm());
    ~TMenuGL() override;

    static QByteArray EmbeddedForm();
    // Lasting for the embedded form's own bytes (read where they lie), else Copied.
    static FormBytes BytesOfForm(const QByteArray &form);

    // Shows the window for the first time, centred on the primary screen.
    void ShowCentred();

    // The window shown at `percent` of the form's size, one of Form::ScaleSteps (others are
    // ignored): every control, font, picture, the outline, the menus, tooltips and dialogs.
    // The top-left corner stays where it is unless the larger window would leave the screen;
    // a step too large for the screen stops at the largest that fits, with a note that says so.
    // Back at 100 % the window returns to where it stood before the zoom, unless it was moved.
    void SetScale(int percent);
    // The largest step up to `percent` at which the whole window fits on its screen.
    int FittingScale(int percent) const;
    // The note shown when the zoom last stopped short of the step asked for, or empty.
    const QString &ZoomNote() const { return m_zoomNote; }
    int ScalePercent() const { return m_scalePercent; }
    double Scale() const override { return m_scalePercent / 100.0; }
    void ZoomIn();
    void ZoomOut();
    void ZoomOriginal();
    // The art drawn for the density the window is shown at; none at a density of 1, where the
    // 1x pictures are shown as they are.
    const WindowArt *Art() const { return m_art.get(); }

    // The form's controls and components, in the order the form creates them.
    PictureControl *Tlo = nullptr;
    QLabel *Tytul = nullptr;
    QLabel *TkTytul2 = nullptr;
    QLabel *TkTytul = nullptr;
    RichTextView *Scena = nullptr;
    ChangeReportingList *Menu = nullptr;
    QFrame *PanelSzukaj = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QToolButton *PkSzukajWzoru = nullptr;
    QLineEdit *EdSzukaj = nullptr;
    RichTextView *RESzukaj = nullptr;
    // Beside the form's controls: the search's status on the panel ("3 z 12").
    QLabel *StanSzukania = nullptr;
    TDane *Dane = nullptr;
    ImageList *Ikony = nullptr;
    TDane *Dane2 = nullptr;
    ImageList *Przyciski = nullptr;

    // The picture buttons, made by FormCreate.
    TPrzycisk *PkZamknij = nullptr;
    TPrzycisk *PkPomoc = nullptr;
    TPrzycisk *PkDrukuj = nullptr;
    TPrzycisk *PkSzukaj = nullptr;

    void FormCreate();
    void FormDestroy();
    void UstawRegion(PictureControl *Image);
    void MenuChange(QListWidgetItem *Item);
    // A click or Enter on the entry that is selected already.
    void MenuChosenAgain(QListWidgetItem *Item);
    void TkTytulMouseDown(QWidget *Sender, Qt::MouseButton Button, QPoint position);
    void TkTytulMouseMove(QWidget *Sender, QPoint position);
    void TkTytulMouseUp(QWidget *Sender, Qt::MouseButton Button, QPoint position);
    void ScenaURLClick(const QString &URLText, Qt::MouseButton Button);
    void PkSzukajWzoruClick();
    void PkZamknijClick();
    void PkPomocClick();
    void PkDrukujClick();
    void PkSzukajClick();
    // Beside the Print button's default printer: the print dialog, and the sheet as a PDF file.
    void PrintWithDialog();
    // The print dialog's pages in a preview; and every topic as one book, printed or saved.
    void PreviewPrint();
    void PrintBook();
    void SaveBookAsPdf();
    void SaveAsPdf();
    // The magnifier button and Ctrl+F: the panel shown or hidden, and, when shown, the cursor
    // in the query box, ready for typing.
    void SearchCommand();
    void PrzyciskMouseDown(TPrzycisk *Sender, Qt::MouseButton Button);
    void PrzyciskMouseUp(TPrzycisk *Sender, Qt::MouseButton Button);

    // "Oblicz…" (Ctrl+K): the calculator of the formula the context menu was opened on, else of
    // the selected one (or the one beside the cursor); nothing for a formula without a
    // computable form. The calculator's window, once made, or null.
    void CalculateCommand();
    CalculatorWindow *Calculator() const { return m_calculator; }
    QAction *CalculateAction() const { return m_calculate; }

    // The search behind the panel: the results as you type and the next and previous steps.
    SearchController &Search() { return *m_search; }
    // The topics, the about sheet, their formulas and the search over them.
    Book &TheBook() { return *m_book; }

    // What the window's features ask of it (SheetWindow.h).
    void ShowSheet(int topic, bool bringEntryIntoView) override;
    void ShowFoundSheet(int topic) override;
    int ShownTopic() const override;
    void ShowOccurrence(int position, int length, int heading) override;
    void ClearMark() override;
    void BringTopicIntoView(int topic) override;
    void ToggleSearchPanel() override { PkSzukajClick(); }
    void FocusSheet() override;

    // Whether a drag of the window is in progress.
    bool Dragging() const;

#ifdef Q_OS_WIN
    // Snaps the position the system proposes before it moves the window.
    void WMWindowPosChanging(tagWINDOWPOS &position, HWND__ *window);
#endif

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
#ifdef Q_OS_WIN
    bool nativeEvent(const QByteArray &eventType, void *message, qintptr *result) override;
#endif

private:
    // `sheetViewMade` is told as soon as the sheet view stands as the form has it.
    void createControls(const std::function<void(const RichTextView &)> &sheetViewMade);
    void createActions();
    // The calculator's side of the window (WindowCalculator.cpp).
    void createCalculatorAction();
    const Formula *formulaForCalculator(const QPoint *globalPosition);
    bool offersCalculator(const QPoint &globalPosition);
    void calculatorFollowsZoom();
    void readStores(const QByteArray &form);
    TPrzycisk *createButton(int base, int left, const QString &hint, void (TMenuGL::*click)());
    void showSheet(const QString &title, TDane *store, const QString &name);
    // The sheet view's height for the search panel shown or hidden, at the current scale.
    QRect sheetPlace() const;
    // Places, sizes, fonts, pictures and the outline for the current scale.
    void applyScale();
    // Ctrl+wheel over a control that would take the wheel itself zooms the window instead.
    bool zoomByWheel(QWheelEvent *event);
    // The screen the window is on (before it is shown, the one it will be centred on).
    QScreen *windowScreen() const;
    void showZoomNote();

    std::unique_ptr<TDane> m_dane;
    std::unique_ptr<TDane> m_dane2;
    std::unique_ptr<ImageList> m_ikony;
    std::unique_ptr<ImageList> m_przyciski;
    std::unique_ptr<WindowDrag> m_drag;
    int m_scalePercent = 100;
    // The sheet's scroll bar as wide as the list's at the scale.
    FormLook::ScrollBarWidthStyle *m_sheetScrollBars = nullptr;
    // Where the window stood before the zoom took it from 100 %, and where the last zoom put it.
    std::optional<QPoint> m_cornerBeforeZoom;
    QPoint m_zoomPlaced;
    QString m_zoomNote;
    std::unique_ptr<WindowArt> m_art;
    std::unique_ptr<Book> m_book;
    std::unique_ptr<SearchController> m_search;
    QAction *m_calculate = nullptr;
    CalculatorWindow *m_calculator = nullptr;
    std::optional<QPoint> m_calculateAt; // where the context menu opened, while it is open
    std::shared_ptr<const QHash<QString, double>> m_constants;
    // The print dialog's choice to fit the sheet to the page's width, kept for the session. It
    // is on the context menu too: the Windows print dialog is the system's, with no room for it.
    QAction *m_fitPrintToPageWidth = nullptr;
};

// The main window, from before its construction begins to the end of the program.
extern TMenuGL *MenuGL;
