#include "HandlerGuard.h"

#include "Dialogs.h"
#include "GuardedApplication.h"

#include <QCoreApplication>
#include <QStringList>

namespace ui {

QString errorText(const std::exception& error)
{
    return QString::fromUtf8(error.what());
}

void handleException(const std::exception& error) noexcept
{
    try {
        showErrorBox(errorText(error));
    } catch (...) {
        // Showing the error failed as well; the loop goes on without a box.
    }
}

namespace {

/// The texts of errors whose box waits for the loop, or is showing.
QStringList& waitingErrors()
{
    static QStringList texts;
    return texts;
}

/// The text of the error being handled.
QString caughtText()
{
    try {
        throw;
    } catch (const std::exception& error) {
        return errorText(error);
    } catch (...) {
        return QStringLiteral("The command ended with an error of an unknown kind.");
    }
}

void showWaitingError(const QString& text)
{
    try {
        showErrorBox(text);
    } catch (...) {
        // Showing the error failed as well; the loop goes on without a box.
    }
    waitingErrors().removeOne(text);
}

} // namespace

void reportCaught(Report when) noexcept
{
    try {
        const QString text = caughtText();
        QCoreApplication* application = QCoreApplication::instance();
        if (when == Report::Now || !application) {
            showErrorBox(text);
            return;
        }
        if (waitingErrors().contains(text))
            return;
        waitingErrors().append(text);
        QMetaObject::invokeMethod(
            application, [text] { showWaitingError(text); }, Qt::QueuedConnection);
    } catch (...) {
        // Telling the user failed as well; Qt's work goes on without a box.
    }
}

} // namespace ui
