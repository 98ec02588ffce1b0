#pragma once

#include "platform/core/Exception.h"

// A document the view cannot take in, even as plain text, or a stream it cannot read.
WZORNIK_DECLARE_EXCEPTION(RtfError, Exception)

// Printing failed: no default printer, or the printer refused the job.
WZORNIK_DECLARE_EXCEPTION(PrintError, Exception)
// Of those, the one a PDF file can stand in for: the system has no default printer.
WZORNIK_DECLARE_EXCEPTION(NoPrinterError, PrintError)
