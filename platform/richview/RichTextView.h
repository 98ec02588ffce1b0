#pragma once

#include "platform/richedit/LinkDetector.h"
#include "platform/richview/RichTextLines.h"

#include <QHash>
#include <QImage>
#include <QTextEdit>

#include <memory>

class FormulaLegend;
class QAction;
class QMimeData;
class QPrinter;
class QThread;

// The read-only rich-text view of the sheets, and the hidden text-only view of the search.
class RichTextView : public QTextEdit
{
    Q_OBJECT

public:
    explicit RichTextView(QWidget *parent = nullptr);
    ~RichTextView() override;

    RichTextLines &Lines() { return m_lines; }

    void setColor(const QColor &color);
    void setSelectionBar(bool on);
    void setUndoLimit(int limit);
    // Both take effect with the next document loaded.
    void setAutoURLDetect(bool on);
    // Which found addresses become links: those the handler of the link clicks would open.
    void setLinkRule(LinkDetector::Rule opens);
    void setAllowObjects(bool on);
    // A selection is drawn only while the view has the focus.
    void setHideSelection(bool on);

    bool autoURLDetect() const { return m_autoURLDetect; }
    bool allowObjects() const { return m_allowObjects; }
    bool hideSelection() const { return m_hideSelection; }

    // The document's plain text, one QChar per document position: paragraph ends as '\n',
    // each picture as U+FFFC.
    QString Text() const;

    int SelStart() const;
    void SetSelStart(int position);
    int SelLength() const;
    // Selects that many characters from SelStart (a negative count: to the end) and
    // scrolls the selection into view.
    void SetSelLength(int length);

    // Prints the whole document to the default printer, no dialog, the job named `title`, each
    // page the printer's printable area. Throws NoPrinterError when there is no default printer,
    // PrintError when printing fails.
    void Print(const QString &title);
    // The same into a given printer (one chosen in a dialog, a PDF file).
    void Print(const QString &title, QPrinter &printer);
    // The document with the lines the view shows, scaled to the page's width within ordinary
    // margins.
    void PrintFitToPageWidth(const QString &title, QPrinter &printer);

    // Text and pictures shown `zoom` times their size (1: exactly as the document has them),
    // the document laid out again at once. A document loaded while zoomed draws its pictures at
    // that density; one already shown has its pictures smoothly scaled.
    void SetZoom(qreal zoom);
    qreal Zoom() const { return m_zoom; }

    void loadDocument(const QByteArray &bytes);
    void clearDocument();

    // What reading a document for this view depends on, besides its bytes.
    struct ReadSettings
    {
        bool allowObjects = true;
        qreal devicePixelRatio = 1.0;
        bool detectLinks = true;
        LinkDetector::Rule linkRule;
        // Tells one link rule from another: the rules themselves cannot be compared.
        quint64 linkRuleSerial = 0;
        bool operator==(const ReadSettings &other) const;
    };
    // A document read ahead of its showing, for bytes the view is to be given.
    struct ReadAhead
    {
        QByteArray bytes;
        ReadSettings settings;
        std::unique_ptr<QTextDocument> document;
    };
    // Taken on the view's thread, for a read elsewhere.
    ReadSettings readSettings() const;
    // On any thread: the bytes read as a view with these settings reads them, into a document
    // handed to `viewThread`. Throws as loadDocument does.
    static ReadAhead readAhead(const QByteArray &bytes, ReadSettings settings, QThread *viewThread);
    // The next loadDocument of the same bytes, the view's settings unchanged since, shows this
    // document instead of reading the bytes again; any other load drops it.
    void offerReadAhead(ReadAhead ahead);

    // "Kopiuj", "Zaznacz wszystko" and, while a formula is selected, "Kopiuj jako LaTeX": the
    // entries a context menu over the view starts with.
    QList<QAction *> EditActions() const;
    // The one picture selected, or -1.
    int SelectedPicture() const;
    // The selected formula's TeX as plain text onto the clipboard.
    void CopyAsLatex();

    // The legend of the formula whose picture stands at `picture`: one line a quantity, empty
    // for a picture without quantities (QuantityList::legendLine).
    QStringList LegendOf(int picture) const;
    // Shows that legend beside the formula, in the view's font (which follows the zoom); false
    // when it has none. Esc, moving away, scrolling or another sheet hide it.
    bool ShowLegend(int picture);
    void HideLegend();
    // The picture whose legend is shown, or -1.
    int LegendShown() const;
    FormulaLegend *Legend() const;
    // Where the picture at `picture` stands, in viewport coordinates; empty when it is none.
    QRect PictureRect(int picture) const;
    // The formula F2 explains: the selected one, else the first with a legend in sight; or -1.
    int FormulaToExplain() const;

Q_SIGNALS:
    void URLClick(const QString &urlText, Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Tab and Shift+Tab step through the document's links before they leave the view.
    bool focusNextPrevChild(bool next) override;
    // Enter opens the link Tab stepped to.
    void keyPressEvent(QKeyEvent *event) override;
    // The focus frame, drawn over the view's own frame.
    bool event(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // Hovering over a formula shows its legend, leaving it hides it.
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // A scroll hides the legend, and repaints the focus frame the scrolled pixels carried.
    void scrollContentsBy(int dx, int dy) override;
    // Text with each formula's linear text for U+FFFC, the pictures as PNG and in HTML.
    QMimeData *createMimeDataFromSelection() const override;

private:
    struct LinkRange
    {
        int start = -1;
        int end = -1;
        bool operator==(const LinkRange &) const = default;
    };

    LinkRange linkAt(const QPoint &viewportPosition) const;
    // Every link of the document, in document order.
    QList<LinkRange> links() const;
    // Selects link `index` of `all` for the keyboard, or none for -1.
    void selectKeyboardLink(int index, const QList<LinkRange> &all);
    // The keyboard's link while it is still the selection, or none.
    LinkRange keyboardLink() const;
    // While the keyboard is in use the view shows where the focus is.
    bool showsFocusFrame() const;
    int focusFrameWidth() const;
    void paintDocument(QPaintEvent *event);
    // The position of the picture drawn under the point, or -1.
    int pictureAt(const QPoint &viewportPosition) const;
    void installDocument(QTextDocument *document);
    static std::unique_ptr<QTextDocument> readDocument(const QByteArray &bytes,
                                                       const ReadSettings &settings);
    // The caret at the start, the view at its top, no press on a link remembered.
    void showStart();
    // A view hidden on purpose (the search's) lays out no document until it is shown or has
    // to scroll: its text is all that is asked of it.
    void layOutDeferredDocument();

    // Frames each picture an extra selection highlights (see paintEvent).
    void drawPictureMarks();
    // Lays the document out for the zoom, or as it stands at 1.
    void applyZoom(QTextDocument &document);

    RichTextLines m_lines;
    qreal m_zoom = 1.0;
    // What the document's layout measures fonts and pictures against while zoomed: a device
    // of 96 x zoom dots per inch.
    std::unique_ptr<QPaintDevice> m_zoomDevice;
    // The shown document's pictures as they were loaded, scaled from on each zoom.
    QHash<QString, QImage> m_loadedPictures;
    bool m_autoURLDetect = true;
    LinkDetector::Rule m_linkRule;
    quint64 m_linkRuleSerial = 0;
    ReadAhead m_readAhead;
    bool m_allowObjects = true;
    bool m_hideSelection = true;
    int m_undoLimit = 100;
    // The link Tab stepped to, as an index into links(); -1: the view itself.
    int m_keyboardLink = -1;
    // Whether the focus frame was drawn at the last paint of the view's frame.
    bool m_focusFrameDrawn = false;
    // The link range and button of a press on a link, until the next release.
    LinkRange m_pressedLink;
    Qt::MouseButton m_pressedButton = Qt::NoButton;
    // Where a left press went down, to tell a click on a picture from a drag.
    QPoint m_pressPoint;
    QAction *m_copyAction = nullptr;
    QAction *m_selectAllAction = nullptr;
    QAction *m_copyLatexAction = nullptr;
    QAction *m_legendAction = nullptr;
    mutable FormulaLegend *m_legend = nullptr; // made by Legend() when first needed
    int m_legendPicture = -1;
    // Shown by the pointer resting on the formula: it goes when the pointer leaves it.
    bool m_legendByHover = false;
};
