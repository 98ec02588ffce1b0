/*
 * Shows errors in a modal message box, rethrowing the one in flight to find its type and text.
 */
#include "ErrorReport.h"

#include "platform/core/Exception.h"

#include <QApplication>
#include <QMessageBox>

void ShowErrorReport(const QString &message)
{
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), message,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void ReportCurrentError()
{
    try {
        // Outside a catch block there is nothing to rethrow, and this would end the program.
        throw;
    } catch (const Exception &error) {
        ShowErrorReport(error.message());
    } catch (const std::exception &error) {
        ShowErrorReport(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowErrorReport(QStringLiteral("Nieznany błąd"));
    }
}
