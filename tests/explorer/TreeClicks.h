#pragma once

#include "app/TForm1.h"
#include "platform/widgets/DBTreeView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <vector>

/// Clicks in the category tree as the user makes them, for the window tests of the tree's commands.
namespace treeclicks {

/// Opens the nodes above the node of a node path (selecting none of them) and returns it; nullptr when a
/// node of the path is not shown.
inline QTreeWidgetItem* reveal(widgets::DBTreeView* tree, const QString& path)
{
    QTreeWidgetItem* node = nullptr;
    for (const QString& id : path.split(QLatin1Char(' '))) {
        if (node)
            tree->expandItem(node);
        node = tree->findNode(id);
        if (!node)
            return nullptr;
    }
    return node;
}

/// A mouse click on the node of a node path through the main window, as the platform delivers it.
inline void click(widgets::DBTreeView* tree, const QString& path, Qt::MouseButton button = Qt::LeftButton)
{
    QTreeWidgetItem* node = reveal(tree, path);
    ASSERT_NE(node, nullptr) << path.toStdString();
    tree->scrollToItem(node);
    const QPoint at = tree->viewport()->mapTo(Form1, tree->visualItemRect(node).center());
    QTest::mouseClick(Form1->windowHandle(), button, {}, at);
    QCoreApplication::processEvents();
}

/// The TREEID of the selected node, empty when none is.
inline QString selectedId(const widgets::DBTreeView* tree)
{
    return widgets::DBTreeView::nodeKey(tree->currentItem()).toString();
}

/// The tree holds its eight roots and nothing more, all collapsed.
inline bool onlyCollapsedRoots(const widgets::DBTreeView* tree)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->isExpanded() || tree->topLevelItem(i)->childCount() > 0)
            return false;
    return tree->topLevelItemCount() == 8;
}

/// The TREEIDs of the children a node shows.
inline QStringList childIds(const QTreeWidgetItem* node)
{
    QStringList ids;
    for (int i = 0; node && i < node->childCount(); ++i)
        ids << widgets::DBTreeView::nodeKey(node->child(i)).toString();
    return ids;
}

/// Records the key presses the tree receives (the walk's keys).
class KeySpy : public QObject
{
public:
    explicit KeySpy(QObject* target) { target->installEventFilter(this); }
    std::vector<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.push_back(static_cast<QKeyEvent*>(event)->key());
        return false;
    }
};

} // namespace treeclicks
