#pragma once

// Answers modal message boxes (the error report) while a test waits inside an event loop, and
// keeps the last one's title and text. Popup menus (the context menu) are closed as they come.

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

class ModalCatcher : public QObject
{
public:
    ModalCatcher()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                ++popups;
                popup->close();
            }
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            ++count;
            title = box->windowTitle();
            text = box->text();
            box->done(QMessageBox::Ok);
        });
        m_timer.start();
    }

    int count = 0;
    int popups = 0;
    QString title;
    QString text;

private:
    QTimer m_timer;
};
