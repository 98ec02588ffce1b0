#pragma once

// What the print system says about a queue before a job and about the job after it. Qt hands
// a job to the system and reports no refusal: a queue that takes no jobs (cupsreject) swallows
// the print without a word. Under CUPS the queue is asked through libcups, and the job's
// result is the one libcups keeps for the thread that printed; on Windows only the state the
// spooler reports for the printer is known (see PrintQueueStatus.cpp).

#include <QString>

struct QueueAnswer
{
    bool accepting = true;
    QString reason; // why not, as the print system words it (may be empty)
};

// Whether the queue `printerName` takes jobs now. A queue the system does not answer for is
// taken as accepting: Qt reports a missing printer on its own.
QueueAnswer AskPrintQueue(const QString &printerName);

// After a job went to `printerName` on this thread: whether the print system created it.
QueueAnswer LastPrintJobResult(const QString &printerName);
