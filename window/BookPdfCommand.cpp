#include "BookPdfCommand.h"

#include "CommandLine.h"
#include "KodMenu.h"
#include "PagePrinting.h"
#include "platform/core/Exception.h"
#include "store/Dane.h"
#include "store/DaneForm.h"

namespace {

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
        TDane topics;
        ReadStoresFromForm(TMenuGL::EmbeddedForm(), {{QStringLiteral("Dane"), &topics}});
        TopicsToPrint printed = StoreToPrint(topics);
        PagesRequest pages {true, true, BookTitle()};
        if (!request.sheet.isEmpty()) {
            const auto found = std::find_if(printed.begin(), printed.end(), [&](const auto &t) {
                return t.title == request.sheet;
            });
            if (found == printed.end()) {
                QStringList names;
                for (const TopicToPrint &topic : printed)
                    names.append(QStringLiteral("  ") + topic.title);
                return answer(QStringLiteral("--sheet %1: nie ma takiego tematu. Tematy:\n%2\n")
                                  .arg(request.sheet, names.join(QLatin1Char('\n'))),
                              true, 2);
            }
            TopicsToPrint one;
            one.push_back(std::move(*found));
            printed = std::move(one);
            pages = {true, false, request.sheet};
        }
        const PdfSaveResult result = WriteTopicsPdf(printed, pages, request.pdfFile);
        if (!result.saved)
            return answer(PdfSaveFailure(request.pdfFile, result.reason) + QLatin1Char('\n'), true,
                          1);
    } catch (const Exception &error) {
        return answer(error.message() + QLatin1Char('\n'), true, 1);
    }
    return 0;
}
