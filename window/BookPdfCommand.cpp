/*
 * Writes the embedded book, or the one topic asked for, to a PDF file without opening a window.
 * The form's bytes become a book, the book a set of topics to print, and that set a file; a
 * failure on the way is printed and turned into the exit status.
 */
#include "BookPdfCommand.h"

#include "CommandLine.h"
#include "KodMenu.h"
#include "PagePrinting.h"
#include "book/StoreBook.h"
#include "platform/core/Exception.h"

namespace {

// The status passes through unchanged, so that a caller can print and leave in one statement.
int answer(const QString &text, bool error, int status)
{
    StartRequest reply;
    reply.action = error ? StartRequest::Action::Refuse : StartRequest::Action::ShowHelp;
    reply.output = text;
    PrintAnswer(reply);
    return status;
}

} // namespace

int WritePdfFromCommandLine(const StartRequest &request)
{
    try {
        const QByteArray embedded = TMenuGL::EmbeddedForm();
        FormBook form(embedded, TMenuGL::BytesOfForm(embedded));
        const Book &book = form.TheBook();
        // Stays -1 when no sheet is named, and BookToPrint then gets it for the whole book.
        int topic = -1;
        PagesRequest pages {true, true, BookTitle()};
        if (!request.sheet.isEmpty()) {
            topic = book.TopicTitled(request.sheet);
            if (topic < 0) {
                QStringList names;
                for (int i = 0; i < book.TopicCount(); ++i)
                    names.append(QStringLiteral("  ") + book.Title(i));
                return answer(QStringLiteral("--sheet %1: nie ma takiego tematu. Tematy:\n%2\n")
                                  .arg(request.sheet, names.join(QLatin1Char('\n'))),
                              true, 2);
            }
            pages = {true, false, book.Title(topic)};
        }
        TopicsToPrint printed = BookToPrint(book, topic);
        const PdfSaveResult result = WriteTopicsPdf(printed, pages, request.pdfFile);
        if (!result.saved)
            return answer(PdfSaveFailure(request.pdfFile, result.reason) + QLatin1Char('\n'), true,
                          1);
    } catch (const Exception &error) {
        // An exception ends with the same status as a failed write.
        return answer(error.message() + QLatin1Char('\n'), true, 1);
    }
    return 0;
}
