#include "PrintQueueStatus.h"

#include <QPrinter>
#include <QPrinterInfo>

#ifdef WZORNIK_HAVE_CUPS
#include <QLibrary>

#include <cups/cups.h>
#endif

#ifdef WZORNIK_HAVE_CUPS

namespace {

// libcups is opened when a queue is first asked about, not linked: with what it pulls in
// (GnuTLS, Kerberos, Avahi) loading it cost every start-up 5-30 ms. Qt's own CUPS print
// plugin loads the same library, so its per-thread result of the last job is the one read
// here.
struct Cups
{
    decltype(&cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&cupsGetOption) getOption = nullptr;
    decltype(&cupsFreeDests) freeDests = nullptr;
    decltype(&cupsLastError) lastError = nullptr;
    decltype(&cupsLastErrorString) lastErrorString = nullptr;

    bool loaded() const
    {
        return getNamedDest && getOption && freeDests && lastError && lastErrorString;
    }
};

template<typename Function>
void resolve(QLibrary &library, const char *name, Function &function)
{
    function = reinterpret_cast<Function>(library.resolve(name));
}

const Cups &cups()
{
    static const Cups functions = [] {
        Cups found;
        QLibrary library(QStringLiteral("cups"), 2);
        if (!library.load())
            return found;
        resolve(library, "cupsGetNamedDest", found.getNamedDest);
        resolve(library, "cupsGetOption", found.getOption);
        resolve(library, "cupsFreeDests", found.freeDests);
        resolve(library, "cupsLastError", found.lastError);
        resolve(library, "cupsLastErrorString", found.lastErrorString);
        return found;
    }();
    return functions;
}

} // namespace

QueueAnswer AskPrintQueue(const QString &printerName)
{
    // Without libcups no queue answers: taken as accepting, as one CUPS does not know.
    const Cups &library = cups();
    if (!library.loaded())
        return {};
    // An IPP Get-Printer-Attributes request through the destination's server.
    const QByteArray name = printerName.toUtf8();
    cups_dest_t *dest = library.getNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return {};
    QueueAnswer answer;
    const char *accepting =
        library.getOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (accepting && qstricmp(accepting, "false") == 0) {
        answer.accepting = false;
        if (const char *message =
                library.getOption("printer-state-message", dest->num_options, dest->options))
            answer.reason = QString::fromUtf8(message);
    }
    library.freeDests(1, dest);
    return answer;
}

QueueAnswer LastPrintJobResult(const QString &)
{
    const Cups &library = cups();
    if (!library.loaded())
        return {};
    // Qt's CUPS engine submits the job with libcups on the thread that ends the painting and
    // drops the result; libcups keeps it for that thread until its next request.
    if (library.lastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return {};
    return {false, QString::fromUtf8(library.lastErrorString())};
}

#else

// Qt's Windows print device answers from the spooler's printer status (PRINTER_INFO_6): a
// printer in error, out of paper or offline reads as Error. Whether a job was created is not
// exposed: the job is closed inside Qt's engine, which reports only QPrinter::printerState().
QueueAnswer AskPrintQueue(const QString &printerName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    if (info.isNull() || info.state() != QPrinter::Error)
        return {};
    return {false, QString()};
}

QueueAnswer LastPrintJobResult(const QString &)
{
    return {};
}

#endif
