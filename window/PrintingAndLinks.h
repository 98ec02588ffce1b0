#pragma once

// What the sheet hands to the system: the sheet shown, to the printer, and the addresses of its
// links, to the desktop's browser or mail program.

#include <QString>

class RichTextView;

// Prints the whole document of `sheet` on the default printer. Errors reach the caller.
void PrintSheet(RichTextView &sheet);

// Opens a link's text if it is a web or mail address (LinkTarget.h); anything else, and what
// the system cannot open, is dropped without a message.
void OpenLink(const QString &urlText);
