#include "PrintingAndLinks.h"

#include "LinkTarget.h"
#include "platform/richedit/RichTextView.h"

#include <QDesktopServices>

void PrintSheet(RichTextView &sheet)
{
    // An empty title: the print job takes the view's default name.
    sheet.Print(QString());
}

void OpenLink(const QString &urlText)
{
    // Never through a shell: the address goes to the desktop's handler of its scheme.
    if (const std::optional<QUrl> url = LinkTarget(urlText))
        QDesktopServices::openUrl(*url);
}
