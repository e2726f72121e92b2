/*
 * Checks when PageControl raises changed: on page switches the user makes by keyboard or by
 * clicking a tab, and never when code picks a page. Pages builds a shown, focused control holding
 * three pages. Each case builds its own, so the starting page and the signal counts do not carry
 * over between cases.
 */
#include "platform/widgets/PageControl.h"

#include <QSignalSpy>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Pages
{
    Pages()
    {
        // The second argument is the name without its first two characters, so tsContacts gives
        // Contacts.
        for (const char* name : {"tsContacts", "tsUrls", "tsTexts"})
            pager.addPage(QLatin1String(name), QLatin1String(name + 2));
        pager.resize(400, 300);
        pager.show();
        pager.activateWindow();
        pager.setFocus();
    }
    widgets::PageControl pager;
};

} // namespace

TEST(PageControl, TheProgramChoosesPagesSilently)
{
    Pages p;
    QSignalSpy changes(&p.pager, &widgets::PageControl::changed);
    // The first page added is active at the start.
    EXPECT_EQ(p.pager.activePage()->objectName(), QStringLiteral("tsContacts"));
    p.pager.setActivePage(p.pager.findChild<QWidget*>(QStringLiteral("tsTexts")));
    p.pager.setActivePageIndex(1);
    EXPECT_EQ(p.pager.activePage()->objectName(), QStringLiteral("tsUrls"));
    EXPECT_TRUE(changes.isEmpty());
}

TEST(PageControl, TheUsersPageChangesAreRaised)
{
    struct Case
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* page;
    };
    // From tsUrls each time.
    const Case cases[] = {
        {Qt::Key_Tab, Qt::ControlModifier, "tsTexts"},
        {Qt::Key_PageDown, Qt::ControlModifier, "tsTexts"},
        {Qt::Key_PageUp, Qt::ControlModifier, "tsContacts"},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "tsContacts"},
    };
    for (const Case& c : cases) {
        Pages p;
        // The page is set before the spy exists, so only the key's change is counted.
        p.pager.setActivePageIndex(1);
        QSignalSpy changes(&p.pager, &widgets::PageControl::changed);
        QTest::keyClick(&p.pager, c.key, c.modifiers);
        EXPECT_EQ(p.pager.activePage()->objectName(), QLatin1String(c.page)) << c.page;
        EXPECT_EQ(changes.size(), 1) << c.page;
    }

    Pages p;
    QSignalSpy changes(&p.pager, &widgets::PageControl::changed);
    QTabBar* tabs = p.pager.tabBar();
    // Clicking the third tab from tsContacts is a user change and is counted once.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(2).center());
    EXPECT_EQ(p.pager.activePage()->objectName(), QStringLiteral("tsTexts"));
    EXPECT_EQ(changes.size(), 1);
}

TEST(PageControl, TheKeyboardStillChangesPagesWithTheTabRowHidden)
{
    Pages p;
    p.pager.setTabsVisible(false);
    QSignalSpy changes(&p.pager, &widgets::PageControl::changed);
    // Ctrl+Tab moves forward from tsContacts to tsUrls even with the tab row hidden.
    QTest::keyClick(&p.pager, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(p.pager.activePage()->objectName(), QStringLiteral("tsUrls"));
    EXPECT_EQ(changes.size(), 1);
}
