#pragma once

#include "platform/pictures/Bitmap.h"

#include <QSize>
#include <QStringList>
#include <QWidget>

class QProcessEnvironment;
class QWebEngineView;

/// The web browser control of the URLs page: loads a web address and draws the page as it is laid out at the
/// control's size. The engine (Qt WebEngine) starts with the first address loaded, so that a window that never
/// loads a page never starts it. A program built without Qt WebEngine has a control that refuses every address
/// with a message saying so, and so does one whose engine could not start here (see engineRefusal).
class WebBrowser : public QWidget
{
    Q_OBJECT
public:
    explicit WebBrowser(QWidget* parent = nullptr);

    /// True when this program can show web pages at all.
    static bool available();

    /// Why the engine cannot start in this process, with what to do about it; empty when it can. Run by the
    /// superuser, the engine cannot use its sandbox and, unless told to run without it, ends the whole process
    /// the moment it starts: that case is told here instead, before the engine is started.
    static QString engineRefusal();
    /// The same for the given facts: whether the user is the superuser, the process's environment, and its
    /// command-line arguments (of which the engine reads those after "--webEngineArgs", unless the environment
    /// gives its switches in QTWEBENGINE_CHROMIUM_FLAGS).
    static QString engineRefusal(bool superuser, const QProcessEnvironment& environment, const QStringList& arguments);

    /// Starts loading the address and returns at once. A bare address such as www.example.org is a web
    /// address; a path is a local file. Raises std::runtime_error for an address that cannot be navigated to,
    /// and with engineRefusal's text when the engine cannot start.
    void navigate(const QString& address);
    /// True once an address has been loaded into the control (its page may still be loading).
    bool hasDocument() const;
    /// The size of the screen the page is shown on. Raises std::runtime_error when no page is loaded.
    QSize screenSize() const;
    /// Draws the page as laid out now at the control's size into a bitmap of `size`, at (0, 0); what the page
    /// does not cover stays white. After the control has been resized the engine lays the page out again and
    /// renders it by itself: this waits for that frame (serving no user input meanwhile), at most a few
    /// seconds. Raises std::runtime_error when no page is loaded.
    pictures::Bitmap draw(QSize size);

    /// True when a frame grabbed from a view shows all of a view of `viewSize`: the frame is in device pixels,
    /// the view's size in the widget's own units.
    static bool frameShowsView(const QImage& frame, QSize viewSize);

    /// The engine's view, or nullptr before the first address (or without Qt WebEngine).
    QWebEngineView* view() const { return m_view; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWebEngineView* m_view = nullptr;
};
