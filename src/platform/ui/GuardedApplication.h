#pragma once

#include <QApplication>
#include <QStringList>

class QWidget;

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
    friend void showErrorBox(const QString& text);
    /// The mouse press being delivered to a widget, if any.
    struct Press
    {
        const QEvent* event = nullptr;
        /// A modal window shown while the press is delivered runs its own loop: what is raised there is its own.
        const QWidget* modal = nullptr;
        bool refused = false;
        QStringList errors; ///< raised while the press is delivered, shown once it has been
    };
    Press* m_press = nullptr;
};

/// A control refuses to let the focus go, the value it holds being refused: it takes the focus back, and the
/// mouse press that moved the focus away (when one is being delivered) does nothing more, so that the click
/// neither acts on what it hit nor shows the refusal a second time.
void keepFocus(QWidget* control);

/// Shows the error box with `text` through dialogs(). While a mouse press of the user's is being delivered the box
/// waits until the press has been handled: a modal box run inside the press would be shown while the button is
/// held and the press half done. Throws what dialogs() throws.
void showErrorBox(const QString& text);

} // namespace ui
