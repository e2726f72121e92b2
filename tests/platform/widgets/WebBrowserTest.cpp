#include "platform/widgets/WebBrowser.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

TEST(WebBrowserTest, AFrameGrabbedFromAViewShowsAllOfItAtTheScreensPixelRatio)
{
    // ctest runs this with QT_SCALE_FACTOR=2: a grab is then in device pixels, twice the view's own size.
    QWidget view;
    view.resize(97, 113);
    view.show();
    const QImage frame = view.grab().toImage();
    if (qEnvironmentVariable("QT_SCALE_FACTOR") == QLatin1String("2")) {
        ASSERT_EQ(frame.size(), QSize(194, 226));
    }
    EXPECT_TRUE(WebBrowser::frameShowsView(frame, view.size()));
    EXPECT_FALSE(WebBrowser::frameShowsView(frame, QSize(97, 114)));
    EXPECT_FALSE(WebBrowser::frameShowsView(QImage(), view.size()));
}
