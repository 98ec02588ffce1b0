#include "PrintQueueStatus.h"

#include <QPrinter>
#include <QPrinterInfo>

#ifdef WZORNIK_HAVE_CUPS
#include <cups/cups.h>
#endif

#ifdef WZORNIK_HAVE_CUPS

QueueAnswer AskPrintQueue(const QString &printerName)
{
    // An IPP Get-Printer-Attributes request through the destination's server.
    const QByteArray name = printerName.toUtf8();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest)
        return {};
    QueueAnswer answer;
    const char *accepting =
        cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (accepting && qstricmp(accepting, "false") == 0) {
        answer.accepting = false;
        if (const char *message =
                cupsGetOption("printer-state-message", dest->num_options, dest->options))
            answer.reason = QString::fromUtf8(message);
    }
    cupsFreeDests(1, dest);
    return answer;
}

QueueAnswer LastPrintJobResult(const QString &)
{
    // Qt's CUPS engine submits the job with libcups on the thread that ends the painting and
    // drops the result; libcups keeps it for that thread until its next request.
    if (cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE)
        return {};
    return {false, QString::fromUtf8(cupsLastErrorString())};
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
