/*
 * Keeps a window painted and its title current during long work that runs without the event loop.
 * The wait cursor is set on construction and restored on destruction, and paint restarts the clock
 * that due compares with the shared interval.
 */
#include "BusyWindow.h"

#include <QApplication>

#include <utility>

namespace ui {

namespace {
/// How often the window is painted while the work runs, in milliseconds.
qint64 paintInterval = 100;
} // namespace

qint64 BusyWindow::setPaintInterval(qint64 milliseconds)
{
    return std::exchange(paintInterval, milliseconds);
}

BusyWindow::BusyWindow(QWidget* window) : m_window(window)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    paint();
}

BusyWindow::~BusyWindow()
{
    // Keeps the last caption even when no paint followed it; QPointer skips a window already
    // deleted.
    if (m_window && m_captionPending)
        m_window->setWindowTitle(m_caption);
    QApplication::restoreOverrideCursor();
}

bool BusyWindow::due() const
{
    return m_sincePaint.elapsed() >= paintInterval;
}

void BusyWindow::alive()
{
    if (due())
        paint();
}

void BusyWindow::showCaption(const QString& caption)
{
    m_caption = caption;
    m_captionPending = true;
    alive();
}

void BusyWindow::paint()
{
    if (m_window) {
        if (m_captionPending)
            m_window->setWindowTitle(m_caption);
        m_captionPending = false;
        m_window->repaint();
    }
    m_sincePaint.start();
}

} // namespace ui
