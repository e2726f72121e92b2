#pragma once

#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QTreeWidget>
#include <QVariant>

#include <exception>
#include <functional>

namespace widgets {

class ImageList;

/// A tree built from a table: a row is a node, its parent is the row whose master field equals its detail
/// field. Rows with an empty or negative detail field are the roots. Children are read when a node is
/// expanded and dropped when it is collapsed, so the tree never reads more of a large table than it shows.
/// Selecting a node moves the table to the node's row; moving the table selects the node of its row when that
/// node is shown. The selection and the table's row stay the same node: when the table cannot move (a pending
/// post fails), the selection goes back to the node of its row and the error goes out once: raised to the caller
/// of selectNode() or collapseAllNodes(), shown in the application's error box for the user's clicks and keys.
/// Collapsing the parent of the selected node selects the parent, or keeps the node open when the table cannot
/// move there. A node shows picture `icon field` of the image list, and the next picture while selected.
/// `nodeClicked` follows a left mouse click on a node only; a right click opens the menu without selecting.
class DBTreeView : public QTreeWidget
{
    Q_OBJECT
public:
    explicit DBTreeView(QWidget* parent = nullptr);
    ~DBTreeView() override;

    void setDataSource(db::DataSource* source);
    db::DataSource* dataSource() const { return m_source; }
    void setMasterField(const QString& field) { m_masterField = field.toUpper(); }
    void setDetailField(const QString& field) { m_detailField = field.toUpper(); }
    void setItemField(const QString& field) { m_itemField = field.toUpper(); }
    void setIconField(const QString& field) { m_iconField = field.toUpper(); }
    void setImages(ImageList* images);
    void setPopupMenu(QMenu* menu);

    /// The node of a key among the nodes shown, or nullptr.
    QTreeWidgetItem* findNode(const QVariant& key) const;
    /// The key of a node.
    static QVariant nodeKey(const QTreeWidgetItem* item);
    /// The node number `index` counted in display order over the visible nodes, or nullptr.
    QTreeWidgetItem* visibleNode(int index) const;
    /// Selects a node from the program: moves the table, raises no click. A move the table refuses leaves the
    /// selection where it was and raises the table's error.
    void selectNode(QTreeWidgetItem* item);
    /// Collapses every node; only the roots remain. A move the table refuses raises its error.
    void collapseAllNodes();
    /// Takes a node out of the view alone; the table does not move.
    void removeNode(QTreeWidgetItem* item);
    /// Reads the roots anew from the table (all collapsed).
    void rebuild();
    /// Brings a node into view; a node deeper than the view is wide scrolls the view sideways to its start.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

signals:
    /// A left mouse click selected (or re-selected) a node; the table stands on its row.
    void nodeClicked();
    /// The table refused to move to a node: the selection went back to the node of its row, and the error is
    /// on its way.
    void moveRefused();
    /// The selected node changed, whatever changed it (a click, a key, the program, a rebuild): sent from the
    /// event loop once the change is over, once for the changes made in one go.
    void selectionSettled();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void updateGeometries() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct NodeRow
    {
        QVariant key;
        QString caption;
        int icon = -1;
        bool hasChildren = false;
    };
    std::vector<NodeRow> readLevel(const QVariant& parentKey);
    QTreeWidgetItem* makeNode(const NodeRow& row);
    void fillChildren(QTreeWidgetItem* item);
    void onExpanded(QTreeWidgetItem* item);
    void onCollapsed(QTreeWidgetItem* item);
    void onCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void onActiveChanged();
    void onDataChanged();
    void updateIcon(QTreeWidgetItem* item, bool selected);
    db::Table* table() const;
    /// Moves the table to a node's row. A refusal is kept for settleMove() while a scope runs, raised at once
    /// otherwise; false when the table did not move.
    bool moveTableTo(QTreeWidgetItem* item);
    /// Selects the node of the table's row without moving the table.
    void showTableRow();
    /// The end of a scope that may change the selection: a refused move puts the selection back to the
    /// table's row and raises the refusal.
    void settleMove();
    /// Runs work that may change the selection inside a MoveScope, then settles.
    template <typename Work> void settled(Work&& work);
    /// settled(), a refusal shown in the application's error box instead of raised.
    template <typename Work> void reported(Work&& work);

    /// Counts the running scopes (events, selectNode, collapseAllNodes) that settle a refused move.
    class MoveScope;

    QPointer<db::DataSource> m_source;
    QString m_masterField = QStringLiteral("TREEID");
    QString m_detailField = QStringLiteral("TREEPID");
    QString m_itemField = QStringLiteral("NODENAME");
    QString m_iconField = QStringLiteral("ICONID");
    QPointer<ImageList> m_images;
    QPointer<QMenu> m_menu;
    db::Query* m_query = nullptr;
    bool m_syncing = false;
    bool m_leftPress = false;
    bool m_settleQueued = false;
    int m_moveScopes = 0;
    std::exception_ptr m_refusal;
};

/// Makes what a window shows for a tree's selected node follow every change of the selection, as a click on the
/// node would: once the selection has settled on a node other than the one last followed (by a key, the program
/// or a rebuilt tree), `follow` runs as the click's handler would. The first node the tree selects is followed
/// quietly: `showPage` runs for it, as it does again for the node followed last. A click makes its node the one
/// followed. Errors go to the application's error box.
class NodeFollower : public QObject
{
public:
    NodeFollower(DBTreeView* tree, std::function<void()> follow, std::function<void()> showPage);

private:
    void followSelection();

    DBTreeView* m_tree;
    std::function<void()> m_follow;
    std::function<void()> m_showPage;
    QString m_followedKey;
};

} // namespace widgets
