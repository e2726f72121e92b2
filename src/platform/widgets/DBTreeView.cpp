#include "DBTreeView.h"

#include "ImageList.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ui/HandlerGuard.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <utility>

namespace widgets {

namespace {
constexpr int kKeyRole = Qt::UserRole + 1;
constexpr int kIconRole = Qt::UserRole + 2;

QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}
} // namespace

/// A stretch of work that may change the selection: a move the table refuses meanwhile waits for
/// settleMove() after it, so that no error unwinds through the view's own handling of a click or a key.
class DBTreeView::MoveScope
{
public:
    explicit MoveScope(DBTreeView* view) : m_view(view) { ++m_view->m_moveScopes; }
    ~MoveScope()
    {
        --m_view->m_moveScopes;
        // Left by another error: that one is shown, a refusal met on the way is dropped with it.
        if (std::uncaught_exceptions() > m_uncaught)
            m_view->m_refusal = nullptr;
    }
    MoveScope(const MoveScope&) = delete;
    MoveScope& operator=(const MoveScope&) = delete;

private:
    DBTreeView* m_view;
    int m_uncaught = std::uncaught_exceptions();
};

template <typename Work> void DBTreeView::settled(Work&& work)
{
    {
        MoveScope scope(this);
        std::forward<Work>(work)();
    }
    settleMove();
}

DBTreeView::DBTreeView(QWidget* parent) : QTreeWidget(parent)
{
    // Made once every member is in place: adding a child already sends the view an event.
    m_query = new db::Query(this);
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(true);
    // One column at least as wide as the view and as wide as its deepest, longest node: deep nodes keep their
    // place inside the column (the keys' selection needs it), and the scroll bar brings them into view.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(this, &QTreeWidget::itemExpanded, this, ui::guardedSlot(this, &DBTreeView::onExpanded));
    connect(this, &QTreeWidget::itemCollapsed, this, ui::guardedSlot(this, &DBTreeView::onCollapsed));
    connect(this, &QTreeWidget::currentItemChanged, this, ui::guardedSlot(this, &DBTreeView::onCurrentChanged));
}

DBTreeView::~DBTreeView() = default;

void DBTreeView::setDataSource(db::DataSource* source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &db::DataSource::activeChanged, this, &DBTreeView::onActiveChanged);
        connect(m_source, &db::DataSource::dataChanged, this, &DBTreeView::onDataChanged);
    }
    onActiveChanged();
}

void DBTreeView::setImages(ImageList* images)
{
    if (m_images)
        disconnect(m_images, nullptr, this, nullptr);
    m_images = images;
    if (m_images) {
        setIconSize(m_images->size());
        connect(m_images, &ImageList::changed, this, [this] {
            for (QTreeWidgetItemIterator it(this); *it; ++it)
                updateIcon(*it, *it == currentItem());
        });
    }
}

void DBTreeView::setPopupMenu(QMenu* menu)
{
    m_menu = menu;
}

db::Table* DBTreeView::table() const
{
    return m_source ? qobject_cast<db::Table*>(m_source->dataSet()) : nullptr;
}

QVariant DBTreeView::nodeKey(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kKeyRole) : QVariant();
}

std::vector<DBTreeView::NodeRow> DBTreeView::readLevel(const QVariant& parentKey)
{
    std::vector<NodeRow> rows;
    db::Table* t = table();
    if (!t || !t->active())
        return rows;
    // One statement per level: the rows of the level in the table's order, each with whether it has children.
    QString filter;
    QVariant filterValue;
    if (t->filtered() && !t->filter().isEmpty()) {
        int eq = t->filter().indexOf(QLatin1Char('='));
        QString value = t->filter().mid(eq + 1).trimmed();
        if (value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')) && value.size() >= 2)
            value = value.mid(1, value.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        filter = quoted(t->filter().left(eq).trimmed().toUpper());
        filterValue = value;
    }
    QString tableName = quoted(t->tableName());
    QString key = quoted(m_masterField), parent = quoted(m_detailField);
    QString childCondition = QStringLiteral("C.%1 = T.%2").arg(parent, key);
    if (!filter.isEmpty())
        childCondition += QStringLiteral(" AND C.%1 = :childfilter").arg(filter);
    QString sql = QStringLiteral("SELECT T.%1, T.%2, T.%3, (SELECT FIRST 1 1 FROM %4 C WHERE %5) FROM %4 T WHERE ")
                      .arg(key, quoted(m_itemField), quoted(m_iconField), tableName, childCondition);
    if (parentKey.isValid())
        sql += QStringLiteral("T.%1 = :parentkey").arg(parent);
    else
        sql += QStringLiteral("(T.%1 IS NULL OR T.%1 < 0)").arg(parent);
    if (!filter.isEmpty())
        sql += QStringLiteral(" AND T.%1 = :rowfilter").arg(filter);
    QString order = t->orderBy().isEmpty() ? m_masterField : t->orderBy();
    // Sorted by an expression: a level is a few rows found through the parent key's index, while ordering by
    // the column itself lets the server walk the order column's index over the whole table instead.
    sql += QStringLiteral(" ORDER BY COALESCE(T.%1, T.%1)").arg(quoted(order));

    if (m_query->transaction() != t->transaction())
        m_query->setTransaction(t->transaction());
    if (m_query->sql() != sql)
        m_query->setSql(sql);
    m_query->close();
    if (!filter.isEmpty()) {
        m_query->setParam(QStringLiteral("childfilter"), filterValue);
        m_query->setParam(QStringLiteral("rowfilter"), filterValue);
    }
    if (parentKey.isValid())
        m_query->setParam(QStringLiteral("parentkey"), parentKey);
    m_query->open();
    for (; !m_query->eof(); m_query->next()) {
        NodeRow row;
        row.key = m_query->field(0)->value();
        row.caption = m_query->field(1)->asString();
        row.icon = m_query->field(2)->isNull() ? -1 : static_cast<int>(m_query->field(2)->asInteger());
        row.hasChildren = !m_query->field(3)->isNull();
        rows.push_back(std::move(row));
    }
    m_query->close();
    return rows;
}

QTreeWidgetItem* DBTreeView::makeNode(const NodeRow& row)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, row.caption);
    item->setData(0, kKeyRole, row.key);
    item->setData(0, kIconRole, row.icon);
    item->setChildIndicatorPolicy(row.hasChildren ? QTreeWidgetItem::ShowIndicator
                                                  : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    updateIcon(item, false);
    return item;
}

void DBTreeView::updateIcon(QTreeWidgetItem* item, bool selected)
{
    int icon = item->data(0, kIconRole).toInt();
    if (!m_images || icon < 0) {
        item->setIcon(0, QIcon());
        return;
    }
    item->setIcon(0, m_images->icon(selected ? icon + 1 : icon));
}

void DBTreeView::rebuild()
{
    m_syncing = true;
    clear();
    if (table() && table()->active()) {
        QList<QTreeWidgetItem*> roots;
        for (const NodeRow& row : readLevel(QVariant()))
            roots << makeNode(row);
        addTopLevelItems(roots);
    }
    m_syncing = false;
}

void DBTreeView::fillChildren(QTreeWidgetItem* item)
{
    if (item->childCount() > 0)
        return;
    QList<QTreeWidgetItem*> children;
    for (const NodeRow& row : readLevel(nodeKey(item)))
        children << makeNode(row);
    if (children.isEmpty())
        item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    item->addChildren(children);
}

void DBTreeView::onExpanded(QTreeWidgetItem* item)
{
    bool wasSyncing = m_syncing;
    m_syncing = true;
    fillChildren(item);
    m_syncing = wasSyncing;
}

void DBTreeView::onCollapsed(QTreeWidgetItem* item)
{
    // Children are dropped on collapse; a selected descendant hands the selection, and the table, to the
    // collapsed node. When the table cannot go there, the node opens again and the selection stays.
    QTreeWidgetItem* current = currentItem();
    bool selectionInside = false;
    for (QTreeWidgetItem* p = current ? current->parent() : nullptr; p; p = p->parent())
        if (p == item)
            selectionInside = true;
    if (selectionInside && !m_syncing && !moveTableTo(item)) {
        QScopedValueRollback<bool> syncing(m_syncing, true);
        expandItem(item);
        return;
    }
    QScopedValueRollback<bool> syncing(m_syncing, true);
    qDeleteAll(item->takeChildren());
    item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    if (selectionInside)
        setCurrentItem(item);
}

void DBTreeView::collapseAllNodes()
{
    settled([this] {
        for (int i = 0; i < topLevelItemCount(); ++i)
            collapseItem(topLevelItem(i));
    });
}

void DBTreeView::removeNode(QTreeWidgetItem* item)
{
    {
        QScopedValueRollback<bool> syncing(m_syncing, true);
        delete item;
    }
    // The view puts a neighbour in the node's place; the table's row is still the removed node's.
    showTableRow();
}

QTreeWidgetItem* DBTreeView::findNode(const QVariant& key) const
{
    if (!key.isValid() || key.isNull())
        return nullptr;
    QString wanted = key.toString();
    for (QTreeWidgetItemIterator it(const_cast<DBTreeView*>(this)); *it; ++it)
        if (nodeKey(*it).toString() == wanted)
            return *it;
    return nullptr;
}

QTreeWidgetItem* DBTreeView::visibleNode(int index) const
{
    int n = 0;
    for (QTreeWidgetItemIterator it(const_cast<DBTreeView*>(this), QTreeWidgetItemIterator::NotHidden); *it; ++it) {
        bool visible = true;
        for (QTreeWidgetItem* p = (*it)->parent(); p; p = p->parent())
            if (!p->isExpanded())
                visible = false;
        if (!visible)
            continue;
        if (n++ == index)
            return *it;
    }
    return nullptr;
}

void DBTreeView::selectNode(QTreeWidgetItem* item)
{
    settled([this, item] { setCurrentItem(item); });
}

void DBTreeView::onCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
{
    if (!m_settleQueued) {
        m_settleQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_settleQueued = false;
                emit selectionSettled();
            },
            Qt::QueuedConnection);
    }
    if (previous)
        updateIcon(previous, false);
    if (current)
        updateIcon(current, true);
    if (m_syncing || !current)
        return;
    moveTableTo(current);
}

bool DBTreeView::moveTableTo(QTreeWidgetItem* item)
{
    db::Table* t = table();
    if (!t || !t->active())
        return true;
    QScopedValueRollback<bool> syncing(m_syncing, true);
    try {
        t->locate(m_masterField, nodeKey(item));
        return true;
    } catch (...) {
        // The first refusal counts: the view goes back once, and the error is shown once.
        if (!m_refusal)
            m_refusal = std::current_exception();
        return false;
    }
}

void DBTreeView::showTableRow()
{
    db::Table* t = table();
    db::Field* key = t && t->active() ? t->findField(m_masterField) : nullptr;
    QScopedValueRollback<bool> syncing(m_syncing, true);
    // Selecting again also drops the mark a click has put on the node it could not select.
    setCurrentItem(key ? findNode(key->value()) : nullptr);
}

void DBTreeView::settleMove()
{
    if (!m_refusal || m_moveScopes > 0)
        return;
    std::exception_ptr refusal = std::exchange(m_refusal, nullptr);
    showTableRow();
    emit moveRefused();
    std::rethrow_exception(refusal);
}

bool DBTreeView::event(QEvent* event)
{
    bool handled = false;
    reported([&] { handled = QTreeWidget::event(event); });
    return handled;
}

bool DBTreeView::viewportEvent(QEvent* event)
{
    bool handled = false;
    reported([&] { handled = QTreeWidget::viewportEvent(event); });
    return handled;
}

template <typename Work> void DBTreeView::reported(Work&& work)
{
    // The user's click or key: the error box shows the refusal here. Raised, it would unwind through the
    // window framework's event delivery, which does not clean up after it.
    try {
        settled(std::forward<Work>(work));
    } catch (...) {
        ui::reportCaught(ui::Report::Now);
    }
}

void DBTreeView::onActiveChanged()
{
    rebuild();
}

void DBTreeView::onDataChanged()
{
    if (m_syncing)
        return;
    db::Table* t = table();
    if (!t || !t->active())
        return;
    db::Field* keyField = t->findField(m_masterField);
    if (!keyField)
        return;
    QTreeWidgetItem* node = findNode(keyField->value());
    if (node && node != currentItem()) {
        m_syncing = true;
        setCurrentItem(node);
        m_syncing = false;
    }
}

void DBTreeView::updateGeometries()
try {
    const int width = viewport()->width();
    if (header()->minimumSectionSize() != width)
        header()->setMinimumSectionSize(width);
    QTreeWidget::updateGeometries();
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}

void DBTreeView::scrollTo(const QModelIndex& index, ScrollHint hint)
try {
    QTreeWidget::scrollTo(index, hint);
    // The column is wider than the view once nodes lie deep: show the node's own start, with one step of its
    // parent's indent before it, rather than the column's start.
    const QRect rect = visualRect(index);
    if (!rect.isValid())
        return;
    const int left = rect.left() - indentation();
    if (left < 0 || rect.left() + std::min(rect.width(), viewport()->width() / 2) > viewport()->width())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + left);
} catch (...) {
    ui::reportCaught(ui::Report::Later);
}

void DBTreeView::mousePressEvent(QMouseEvent* event)
try {
    // A right click opens the menu and leaves the selection alone.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    m_leftPress = event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) != nullptr;
    QTreeWidget::mousePressEvent(event);
} catch (...) {
    ui::reportCaught(ui::Report::Now);
}

void DBTreeView::mouseReleaseEvent(QMouseEvent* event)
try {
    bool click = m_leftPress && event->button() == Qt::LeftButton;
    m_leftPress = false;
    QTreeWidgetItem* item = itemAt(event->position().toPoint());
    QTreeWidget::mouseReleaseEvent(event);
    if (click && item && item == currentItem())
        emit nodeClicked();
} catch (...) {
    ui::reportCaught(ui::Report::Now);
}

void DBTreeView::contextMenuEvent(QContextMenuEvent* event)
try {
    if (m_menu)
        m_menu->popup(event->globalPos());
    event->accept();
} catch (...) {
    ui::reportCaught(ui::Report::Now);
}

NodeFollower::NodeFollower(DBTreeView* tree, std::function<void()> follow, std::function<void()> showPage)
    : QObject(tree), m_tree(tree), m_follow(std::move(follow)), m_showPage(std::move(showPage))
{
    connect(tree, &DBTreeView::nodeClicked, this,
            [this] { m_followedKey = DBTreeView::nodeKey(m_tree->currentItem()).toString(); });
    connect(tree, &DBTreeView::selectionSettled, this, ui::guardedSlot([this] { followSelection(); }));
}

void NodeFollower::followSelection()
{
    QTreeWidgetItem* node = m_tree->currentItem();
    if (!node)
        return;
    const QString key = DBTreeView::nodeKey(node).toString();
    const bool quiet = m_followedKey.isEmpty() || key == m_followedKey;
    m_followedKey = key;
    if (quiet)
        m_showPage();
    else
        m_follow();
}

} // namespace widgets
