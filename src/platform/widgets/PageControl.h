#pragma once

#include <QTabWidget>

namespace widgets {

/// A page control. The program chooses its page without raising changed(); the user's own page changes
/// (a click on a tab, Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn, Ctrl+PgUp, arrow keys on the tab row) raise it.
class PageControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    /// Appends an empty page whose objectName is `name` and whose tab reads `caption`.
    QWidget* addPage(const QString& name, const QString& caption);

    /// Makes `page` the active page; raises no changed().
    void setActivePage(QWidget* page);
    QWidget* activePage() const { return currentWidget(); }
    /// Makes page number `index` the active page; raises no changed().
    void setActivePageIndex(int index);
    int activePageIndex() const { return currentIndex(); }

    /// Shows or hides the tab row; with it hidden the program (or the keyboard) chooses the page.
    void setTabsVisible(bool visible);

signals:
    /// The user changed the active page.
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    /// Before a page change by the keyboard: moves the focus out of the page shown, as a click on a tab does.
    /// False when the control holding the focus refused to let it go (its value refused).
    bool focusLeavesPage();
    void onCurrentChanged(int index);

    bool m_byProgram = false;
};

} // namespace widgets
