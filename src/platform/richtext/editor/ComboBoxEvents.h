#pragma once

#include <QObject>

#include <functional>

class QComboBox;

namespace richtext {

/// The key-press and exit events of a font or size box, as a form handles them: every key press goes to
/// `keyPress` first, which returns true to swallow it; `exit` runs when the focus leaves the box for
/// another control (not when its own list pops up or another window takes the focus for a while). Both
/// run under the handler guard. Owned by the box.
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
};

} // namespace richtext
