#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QString>
#include <QWidget>

namespace testsupport {

/// Types characters as the platform delivers them, one key event with its text per character: QTest types
/// only the characters of a keyboard's keys, and an emoji is typed as one character of two UTF-16 units.
inline void typeCharacters(QWidget* control, const QString& text)
{
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype next = i + (text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1);
        const QString character = text.mid(i, next - i);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, character);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, character);
        QApplication::sendEvent(control, &press);
        QApplication::sendEvent(control, &release);
        i = next;
    }
}

} // namespace testsupport
