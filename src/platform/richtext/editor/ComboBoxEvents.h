#pragma once

#include <QObject>

#include <functional>

class QComboBox;

namespace richtext {

/// The key-press and exit events of a font or size box, as a form handles them: every key press goes to
/// `keyPress` first, which returns true to swallow it (a swallowed key has applied the box's text); `exit` runs
/// when the user leaves the box for another control with a text typed into it that nothing has applied yet (not
/// when its own list pops up, another window takes the focus for a while, or a handler moves the focus on after
/// applying). Both run under the handler guard. Owned by the box.
class ComboBoxEvents : public QObject
{
    Q_OBJECT
public:
    ComboBoxEvents(QComboBox* box, std::function<bool(int key)> keyPress, std::function<void()> exit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<bool(int)> m_keyPress;
    std::function<void()> m_exit;
    /// The box holds a text the user typed that was neither applied nor replaced since.
    bool m_typed = false;
};

} // namespace richtext
