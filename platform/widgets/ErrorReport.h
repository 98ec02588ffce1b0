#pragma once

// The application's report of an error that a handler does not handle itself: a message box
// titled with the application's display name, showing the error's message, with an OK button.
// Handlers catch at their own boundary and report here, so no exception crosses Qt's event loop.

#include <QString>

#include <exception>

void ShowErrorReport(const QString &message);

// Reports the error in flight; call from a catch block.
void ReportCurrentError();

// Runs `action`, reporting any error it raises. Returns false if there was one.
template<class Action>
bool ReportErrors(Action &&action)
{
    try {
        action();
        return true;
    } catch (...) {
        ReportCurrentError();
        return false;
    }
}
