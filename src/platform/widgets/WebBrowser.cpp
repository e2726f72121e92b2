#include "WebBrowser.h"
#include "platform/ui/HandlerGuard.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#ifdef HAVE_QT_WEBENGINE
#include <QWebEngineView>
#endif

#include <stdexcept>

#include <unistd.h>

namespace {

std::runtime_error failure(const QString& text)
{
    return std::runtime_error(text.toStdString());
}

const char* const kNoEngine = "Web pages cannot be shown: this program was built without Qt WebEngine.";

const char* const kSuperuserWithSandbox =
    "Web pages cannot be shown: the page engine (Qt WebEngine) cannot run its sandbox for the superuser (root), "
    "and started so it would end the program. Start the program as an ordinary user; or, to show pages without "
    "the engine's sandbox, start it with the environment variable QTWEBENGINE_DISABLE_SANDBOX=1.";

/// True when the engine's switches turn its sandbox off: "--no-sandbox" (or "-no-sandbox", with a value or
/// without) before a "--" that ends the switches.
bool switchesTurnSandboxOff(const QStringList& switches)
{
    for (const QString& s : switches) {
        if (s == QLatin1String("--"))
            return false;
        QStringView name(s);
        if (name.startsWith(QLatin1String("--")))
            name = name.mid(2);
        else if (name.startsWith(QLatin1Char('-')))
            name = name.mid(1);
        else
            continue;
        if (name == QLatin1String("no-sandbox") || name.startsWith(QLatin1String("no-sandbox=")))
            return true;
    }
    return false;
}

#ifdef HAVE_QT_WEBENGINE
/// The engine reads its settings from the environment when it starts. Without a display (the offscreen
/// platform) it has no GPU to draw with. Its sandbox stays on: pages from anywhere are loaded here, so only the
/// user may turn it off (QTWEBENGINE_DISABLE_SANDBOX=1, which the engine needs when run by the superuser).
void prepareEngineEnvironment()
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--disable-gpu"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --disable-gpu").trimmed());
    }
}

/// Lets the engine lay the page out and deliver its frames for a moment, serving no user input.
void letEngineWork(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}
#endif

} // namespace

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent) {}

bool WebBrowser::available()
{
#ifdef HAVE_QT_WEBENGINE
    return true;
#else
    return false;
#endif
}

QString WebBrowser::engineRefusal()
{
    return engineRefusal(::getuid() == 0, QProcessEnvironment::systemEnvironment(), QCoreApplication::arguments());
}

QString WebBrowser::engineRefusal(bool superuser, const QProcessEnvironment& environment, const QStringList& arguments)
{
    if (!superuser || environment.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")))
        return QString();
    // The engine takes its switches from the environment when it is set there, else from the arguments after
    // "--webEngineArgs".
    QStringList switches;
    if (environment.contains(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"))) {
        switches = QProcess::splitCommand(environment.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS")));
    } else {
        const qsizetype mark = arguments.indexOf(
            QRegularExpression(QStringLiteral("^--webEngineArgs$"), QRegularExpression::CaseInsensitiveOption));
        if (mark >= 0)
            switches = arguments.mid(mark + 1);
    }
    return switchesTurnSandboxOff(switches) ? QString() : QLatin1String(kSuperuserWithSandbox);
}

void WebBrowser::navigate(const QString& address)
{
#ifdef HAVE_QT_WEBENGINE
    const QUrl url = QUrl::fromUserInput(address);
    if (!url.isValid() || url.isEmpty())
        throw failure(QStringLiteral("Cannot open the address \"%1\".").arg(address));
    if (!m_view) {
        if (const QString refusal = engineRefusal(); !refusal.isEmpty())
            throw failure(refusal);
        prepareEngineEnvironment();
        m_view = new QWebEngineView(this);
        m_view->setObjectName(QStringLiteral("WebBrowser1View"));
        m_view->setGeometry(rect());
        m_view->show();
    }
    m_view->load(url);
#else
    Q_UNUSED(address);
    throw failure(QLatin1String(kNoEngine));
#endif
}

bool WebBrowser::hasDocument() const
{
    return m_view != nullptr;
}

QSize WebBrowser::screenSize() const
{
    if (!available())
        throw failure(QLatin1String(kNoEngine));
    if (!hasDocument())
        throw failure(QStringLiteral("No web page is loaded: load the address with \"Download Screenshot\" first."));
    const QScreen* shown = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shown)
        throw failure(QStringLiteral("The size of the screen cannot be read."));
    return shown->size();
}

pictures::Bitmap WebBrowser::draw(QSize size)
{
    if (!hasDocument())
        throw failure(QStringLiteral("No web page is loaded."));
    QImage frame;
#ifdef HAVE_QT_WEBENGINE
    // The engine renders asynchronously: after a resize the first frames may still show the old layout or
    // nothing. Take the frame once it has the control's size and has stayed the same for a few looks.
    QElapsedTimer waited;
    waited.start();
    int sameFrames = 0;
    while (waited.elapsed() < 5000) {
        letEngineWork(25);
        const QImage now = m_view->grab().toImage();
        sameFrames = frameShowsView(now, m_view->size()) && now == frame ? sameFrames + 1 : 0;
        frame = now;
        if (sameFrames >= 3)
            break;
    }
#endif
    QImage drawn(size, QImage::Format_RGB888);
    drawn.fill(Qt::white);
    QPainter painter(&drawn);
    painter.drawImage(QPoint(0, 0), frame);
    painter.end();
    return pictures::Bitmap::fromImage(drawn);
}

bool WebBrowser::frameShowsView(const QImage& frame, QSize viewSize)
{
    // A grab is made in device pixels: at a device-pixel ratio other than 1 it is larger than the view.
    return frame.size() == viewSize * frame.devicePixelRatio();
}

void WebBrowser::resizeEvent(QResizeEvent* event)
try {
    QWidget::resizeEvent(event);
    if (m_view)
        m_view->setGeometry(rect());
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}
