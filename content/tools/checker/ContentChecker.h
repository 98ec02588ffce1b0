#pragma once

// The whole content set checked at once: every document the catalogue lists (topic sheets and
// the about sheet), the figures across the sheets against the reference table, and the built
// form resource. Also renders the figures, ours and the reference table's, as the Markdown
// tables kept in content/README.md.

#include "AboutChecker.h"
#include "Catalogue.h"
#include "FormChecker.h"
#include "SheetChecker.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ContentCheck {

struct ContentRow
{
    CatalogueItem item;
    bool present = false;
    qint64 fileSize = 0;
    SheetReport sheet; // topic sheets
    std::optional<AboutReport> about; // the about sheet
    std::optional<FormItemFigures> form;
};

struct ContentReport
{
    QList<ContentRow> rows;
    FormReport form;
    bool formPresent = false;
    QStringList faults; // across sheets, and the form's; each sheet's own are in its row
    QStringList allFaults() const;
};

class ContentChecker
{
public:
    // `sheets` is the folder of catalogue.txt and the documents; an empty `formPath`, or one
    // that does not exist, is reported as a fault.
    static ContentReport run(const QString &sheets, const QString &formPath);

    // Checks across the topic sheets: the per-sheet counts against the reference table, the
    // totals, the sections with two pictures, the headings that several sheets share.
    static QStringList crossChecks(const ContentReport &report);

    // Our content's figures, and the reference table they are held to.
    static QString table(const ContentReport &report);
    static QString referenceTable();

    // Replaces what stands between the markers in `readme` with `text`; false if the markers
    // are missing.
    static bool replaceBetween(QByteArray &readme, const char *beginMarker, const char *endMarker,
                               const QString &text);
    static constexpr const char *BeginMarker = "<!-- content-figures:begin -->";
    static constexpr const char *EndMarker = "<!-- content-figures:end -->";
    static constexpr const char *ReferenceBeginMarker = "<!-- reference-figures:begin -->";
    static constexpr const char *ReferenceEndMarker = "<!-- reference-figures:end -->";
};

} // namespace ContentCheck
