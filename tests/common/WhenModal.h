#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Runs `action` on the next modal dialog once it is up (a dialog's exec()
// blocks the caller, so the test must act from inside its event loop). The
// wait ends with `context`, so a dialog that never comes leaves nothing behind.
inline void whenModal(QObject* context, std::function<void(QWidget*)> action)
{
    auto* poll = new QTimer(context);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            poll->stop();
            poll->deleteLater();
            action(modal);
        }
    });
    poll->start();
}
