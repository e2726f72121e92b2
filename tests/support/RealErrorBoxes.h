#pragma once

#include "platform/ui/QtDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace testsupport {

/// The error boxes as the user meets them: real message boxes, modal, taking the focus from the window, each
/// answered by a left click on its OK button delivered through the box's window as the platform delivers the
/// user's clicks. A box that the click does not close is closed by the program after a few tries and counted
/// as unanswered. The window active before a box is active again after it, as a window manager makes it.
class RealErrorBoxes : public ui::QtDialogs
{
public:
    RealErrorBoxes() : m_installed(this) {}

    void showError(const QString& text) override
    {
        shown << text;
        QPointer<QWidget> active = QApplication::activeWindow();
        int tries = 0;
        QTimer clicker;
        clicker.setInterval(20);
        QObject::connect(&clicker, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            if (++tries > 10) {
                unanswered << text;
                box->done(QMessageBox::Ok);
                return;
            }
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {}, ok->mapTo(box, ok->rect().center()));
        });
        clicker.start();
        ui::QtDialogs::showError(text);
        if (active) {
            active->activateWindow();
            QApplication::setActiveWindow(active);
        }
    }

    QStringList shown;      ///< the texts of the boxes shown, in order
    QStringList unanswered; ///< those that a click on OK did not close

private:
    ui::ScopedDialogs m_installed;
};

} // namespace testsupport
