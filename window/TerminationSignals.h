#pragma once

// SIGINT and SIGTERM, as a session sends them at log-out or a terminal at Ctrl+C, close the
// window as its Close command does, so the program ends through its ordinary shut-down with
// status 0. Only on Unix; elsewhere nothing is installed.

class QWidget;

// Installs the handlers once; a signal then closes `window` from the event loop. A second
// signal while the window is still closing is treated as the first.
void CloseOnTerminationSignals(QWidget &window);
