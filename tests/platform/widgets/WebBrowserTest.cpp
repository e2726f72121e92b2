/*
 * Tests two static WebBrowser helpers. frameShowsView judges whether a grabbed image covers a view
 * of a given size at the screen's pixel ratio. engineRefusal returns an empty string when the web
 * engine may start, and otherwise a message for the superuser that names
 * QTWEBENGINE_DISABLE_SANDBOX=1.
 */
#include "platform/widgets/WebBrowser.h"

#include <QImage>
#include <QProcessEnvironment>
#include <QWidget>

#include <gtest/gtest.h>

TEST(WebBrowserTest, AFrameGrabbedFromAViewShowsAllOfItAtTheScreensPixelRatio)
{
    // ctest runs this with QT_SCALE_FACTOR=2: a grab is then in device pixels, twice the view's own size.
    QWidget view;
    view.resize(97, 113);
    view.show();
    const QImage frame = view.grab().toImage();
    // The exact size is checked only at scale 2; at any other scale the grab is judged by
    // frameShowsView alone.
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2")) {
        ASSERT_EQ(frame.size(), QSize(194, 226));
    }
    // The same frame is not taken as showing a view one row taller, 97 by 114, nor is a null image
    // taken as showing any view.
    EXPECT_TRUE(WebBrowser::frameShowsView(frame, view.size()));
    EXPECT_FALSE(WebBrowser::frameShowsView(frame, QSize(97, 114)));
    EXPECT_FALSE(WebBrowser::frameShowsView(QImage(), view.size()));
}

TEST(WebBrowserTest, TheEngineIsRefusedForTheSuperuserUnlessItsSandboxIsTurnedOff)
{
    // As the engine reads its sandbox switch: QTWEBENGINE_DISABLE_SANDBOX set to anything; else "--no-sandbox"
    // among the switches of QTWEBENGINE_CHROMIUM_FLAGS when that is set, or among the arguments after
    // "--webEngineArgs" when it is not.
    struct Case
    {
        const char* what;
        bool superuser;
        QStringList environment; // NAME=value
        QStringList arguments;
        bool refused;
    };
    const Case cases[] = {
        {"an ordinary user", false, {}, {"tambrix"}, false},
        {"the superuser", true, {"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu"}, {"tambrix"}, true},
        {"the sandbox turned off", true, {"QTWEBENGINE_DISABLE_SANDBOX=1"}, {"tambrix"}, false},
        {"... by any value", true, {"QTWEBENGINE_DISABLE_SANDBOX="}, {"tambrix"}, false},
        {"its switch", true, {"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox"}, {"tambrix"}, false},
        {"its switch with one dash", true, {"QTWEBENGINE_CHROMIUM_FLAGS=-no-sandbox"}, {"tambrix"}, false},
        {"another switch", true, {"QTWEBENGINE_CHROMIUM_FLAGS=--no-sandboxes"}, {"tambrix"}, true},
        {"after the end of the switches", true, {"QTWEBENGINE_CHROMIUM_FLAGS=-- --no-sandbox"}, {"tambrix"}, true},
        {"the program's arguments", true, {}, {"tambrix", "--webEngineArgs", "--no-sandbox"}, false},
        {"not the engine's arguments", true, {}, {"tambrix", "--no-sandbox"}, true},
        {"arguments the environment's switches replace",
         true,
         {"QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu"},
         {"tambrix", "--webEngineArgs", "--no-sandbox"},
         true},
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment;
        for (const QString& variable : c.environment)
            environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        const QString refusal = WebBrowser::engineRefusal(c.superuser, environment, c.arguments);
        // An empty string means the engine may start.
        EXPECT_EQ(!refusal.isEmpty(), c.refused) << c.what;
        if (c.refused) {
            // A refusal must name the superuser and the setting that lifts it.
            EXPECT_TRUE(refusal.contains(QStringLiteral("superuser")) &&
                        refusal.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")))
                << refusal.toStdString();
        }
    }
}
