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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend void keepFocus(QWidget* control);
    /// The mouse press being delivered, if any.
    struct Press
    {
        bool refused = false;
    };
    Press* m_press = nullptr;
};

/// A control refuses to let the focus go, the value it holds being refused: it takes the focus back, and the
/// mouse press that moved the focus away (when one is being delivered) does nothing more, so that the click
/// neither acts on what it hit nor shows the refusal a second time.
void keepFocus(QWidget* control);

} // namespace ui
