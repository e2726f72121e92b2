#pragma once

#include <QApplication>

namespace ui {

/// The application object. Handlers are wrapped in guarded() where they are connected; as a last line,
/// an exception that still escapes an event (a paint or key event of a control, say) is shown by the
/// default handler here instead of ending the program.
class GuardedApplication : public QApplication
{
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace ui
