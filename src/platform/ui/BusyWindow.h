#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace ui {

/// Long work that runs in the user-interface thread without letting window messages run. While the object
/// lives the busy cursor shows; it goes when the object does, also when an error ends the work. The work calls
/// alive() (and showCaption() for the item it works on) now and then: at most every tenth of a second the
/// window is painted again, with the latest caption, so that it neither looks dead nor leaves a part of it
/// unpainted that another window uncovered. The caption given last is the window's title when the object goes.
class BusyWindow
{
public:
    explicit BusyWindow(QWidget* window);
    ~BusyWindow();
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

    /// Paints the window again when its last paint is a tenth of a second old.
    void alive();
    /// Sets how old the last paint must be for alive() to paint again (a tenth of a second unless set), and
    /// returns the interval it replaces: a test sets 0 to see every chance to paint whatever the machine's speed.
    static qint64 setPaintInterval(qint64 milliseconds);
    /// The caption for the window's title: shown with the next paint, captions given meanwhile skipped.
    void showCaption(const QString& caption);

private:
    bool due() const;
    void paint();

    QPointer<QWidget> m_window;
    QElapsedTimer m_sincePaint;
    QString m_caption;
    bool m_captionPending = false;
};

} // namespace ui
