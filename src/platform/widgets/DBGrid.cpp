#include "DBGrid.h"

#include "BoundControl.h"
#include "CharacterLimit.h"

#include "platform/db/DataSet.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/ui/GuardedApplication.h"
#include "platform/ui/HandlerGuard.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>

namespace widgets {

namespace {
/// Rows read per step while the grid scrolls.
constexpr int kFetchRows = 256;

bool editing(const db::DataSet* ds)
{
    return ds->state() == db::DataSetState::Edit || ds->state() == db::DataSetState::Insert;
}
} // namespace

/// The rows of the dataset's buffer as the grid holds them. The rows the grid has taken in are counted in
/// m_rows: the dataset may have read more meanwhile, which the grid takes in when it asks for more.
class DBGridModel : public QAbstractTableModel
{
public:
    explicit DBGridModel(DBGrid* grid) : QAbstractTableModel(grid), m_grid(grid) {}

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_grid->m_columns.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    try {
        db::Field* field = m_grid->columnField(index.column());
        if (!field)
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return field->toText(m_grid->dataSet()->bufferedValue(index.row(), field->index()));
        if (role == Qt::TextAlignmentRole && field->kind() != db::FieldKind::Text &&
            field->kind() != db::FieldKind::Blob && field->kind() != db::FieldKind::Date)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    } catch (...) {
        ui::reportCaught(ui::Report::Later);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    try {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            section >= static_cast<int>(m_grid->m_columns.size()))
            return QAbstractTableModel::headerData(section, orientation, role);
        const DBGrid::Column& column = m_grid->m_columns[section];
        return column.title.isEmpty() ? column.field : column.title;
    } catch (...) {
        ui::reportCaught(ui::Report::Later);
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    try {
        Qt::ItemFlags flags = QAbstractTableModel::flags(index);
        if (!m_grid->m_readOnly && m_grid->columnField(index.column()))
            flags |= Qt::ItemIsEditable;
        return flags;
    } catch (...) {
        ui::reportCaught(ui::Report::Later);
        return {};
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        db::Field* field = m_grid->columnField(index.column());
        db::DataSet* ds = m_grid->dataSet();
        if (role != Qt::EditRole || !field || ds->currentIndex() != index.row())
            return false;
        if (!editing(ds))
            ds->edit();
        field->setAsString(value.toString());
        return true;
    }

    bool canFetchMore(const QModelIndex& parent) const override
    try {
        db::DataSet* ds = m_grid->dataSet();
        return !parent.isValid() && ds && ds->active() && (ds->bufferedCount() > m_rows || ds->canFetchMore());
    } catch (...) {
        ui::reportCaught(ui::Report::Later);
        return false;
    }

    void fetchMore(const QModelIndex& parent) override
    try {
        db::DataSet* ds = m_grid->dataSet();
        if (parent.isValid() || !ds || !ds->active())
            return;
        if (ds->bufferedCount() <= m_rows)
            ds->fetchMore(kFetchRows);
        // Reading more appends rows after the buffered ones; the rows the grid holds stay where they are.
        const int count = ds->bufferedCount();
        if (count > m_rows) {
            beginInsertRows(QModelIndex(), m_rows, count - 1);
            m_rows = count;
            endInsertRows();
        }
    } catch (...) {
        ui::reportCaught(ui::Report::Later);
    }

    /// The dataset's rows may have changed in any way: the grid shows them anew.
    void resync()
    {
        db::DataSet* ds = m_grid->dataSet();
        const int count = ds && ds->active() ? ds->bufferedCount() : 0;
        if (count != m_rows) {
            beginResetModel();
            m_rows = count;
            endResetModel();
        } else if (count > 0 && columnCount() > 0) {
            emit dataChanged(index(0, 0), index(count - 1, columnCount() - 1));
        }
    }

    void rowChanged(int row)
    {
        if (row >= 0 && row < m_rows && columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }

    void columnsChanged()
    {
        beginResetModel();
        endResetModel();
    }

    bool holdsAllRows() const
    {
        db::DataSet* ds = m_grid->dataSet();
        return (ds && ds->active() ? ds->bufferedCount() : 0) == m_rows;
    }

private:
    DBGrid* m_grid;
    int m_rows = 0;
};

namespace {

/// The cell editor: a line edit whose first change starts the dataset's edit.
class DBGridDelegate : public QStyledItemDelegate
{
public:
    explicit DBGridDelegate(DBGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    try {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        db::Field* field = m_grid->columnField(index.column());
        if (field && field->kind() == db::FieldKind::Text && field->size() > 0)
            limitCharacters(editor, field->size(), field->textUnit());
        DBGrid* grid = m_grid;
        connect(editor, &QLineEdit::textEdited, grid, ui::guardedSlot([grid] {
            db::DataSet* ds = grid->dataSet();
            if (ds && ds->active() && !editing(ds))
                ds->edit();
        }));
        return editor;
    } catch (...) {
        ui::reportCaught(ui::Report::Later);
        return nullptr;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    try {
        // What the user typed stays in the cell while the row is shown anew.
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && line->isModified())
            return;
        if (line)
            showLimitedText(line, index.data(Qt::EditRole).toString());
        else
            QStyledItemDelegate::setEditorData(editor, index);
    } catch (...) {
        ui::reportCaught(ui::Report::Later);
    }

    bool eventFilter(QObject* object, QEvent* event) override
    try {
        // Leaving the cell (Tab, Enter, the focus going elsewhere) writes its text into the field here, before
        // the view's own handling: a text the field refuses must not unwind through the view's commit, which
        // would stop committing any cell of the grid afterwards.
        auto* editor = qobject_cast<QLineEdit*>(object);
        // An error box or a popup taking the focus for a while leaves the cell open as it is: neither this nor the
        // view's own handling (which would write the text and close the cell) sees it.
        if (editor && event->type() == QEvent::FocusOut && !focusMovedOn(static_cast<QFocusEvent*>(event)))
            return false;
        if (editor && leavesCell(editor, event)) {
            try {
                writeCell(editor, m_grid->model(), m_grid->currentIndex());
            } catch (...) {
                // The text stays in the open cell for the user to correct, and so does the focus; the click that
                // took it away does nothing more.
                if (event->type() == QEvent::FocusOut)
                    ui::keepFocus(editor);
                throw;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    } catch (...) {
        ui::reportCaught(ui::Report::Now);
        return true;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    try {
        writeCell(editor, model, index);
    } catch (...) {
        ui::reportCaught(ui::Report::Now);
    }

    /// Writes the cell's text into its field, as Qt's setModelData() does; the grid's own callers see a refusal.
    void writeCell(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line || !line->isModified())
            return;
        // A text the field refuses raises here: the cell stays open with the text.
        model->setData(index, line->text(), Qt::EditRole);
        line->setModified(false);
    }

private:
    /// Whether the event ends the editing of the cell, as the view's own handling of it does: a key that leaves the
    /// cell or moves to another row (the cell's editor does not take those), or the focus going elsewhere. A key
    /// whose text the field refuses is taken here, so that the refusal is not met again by the move it would make.
    static bool leavesCell(QLineEdit* editor, QEvent* event)
    {
        if (event->type() == QEvent::KeyPress) {
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
            case Qt::Key_Enter:
            case Qt::Key_Return:
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
                return true;
            default:
                return false;
            }
        }
        if (event->type() != QEvent::FocusOut)
            return false;
        // Not when the focus stays inside the editor (its own menu, say).
        for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == editor)
                return false;
        return true;
    }

    DBGrid* m_grid;
};

} // namespace

DBGrid::DBGrid(QWidget* parent) : QTableView(parent), m_model(new DBGridModel(this))
{
    setModel(m_model);
    setItemDelegate(new DBGridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
}

DBGrid::~DBGrid() = default;

void DBGrid::setDataSource(db::DataSource* source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source) {
        connect(m_source, &db::DataSource::activeChanged, this, &DBGrid::onSourceChanged);
        connect(m_source, &db::DataSource::dataChanged, this, &DBGrid::onSourceChanged);
        connect(m_source, &db::DataSource::stateChanged, this, &DBGrid::onSourceChanged);
        connect(m_source, &db::DataSource::fieldChanged, this, &DBGrid::onFieldChanged);
        connect(m_source, &db::DataSource::updateRecord, this, &DBGrid::updateRecord);
    }
    onSourceChanged();
}

void DBGrid::addColumn(const QString& field, const QString& title, int width)
{
    m_columns.push_back(Column{field, title, width});
    m_model->columnsChanged();
    for (int i = 0; i < static_cast<int>(m_columns.size()); ++i)
        if (m_columns[i].width >= 0)
            setColumnWidth(i, m_columns[i].width);
    followDataSet();
}

void DBGrid::setReadOnly(bool on)
{
    m_readOnly = on;
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
}

QString DBGrid::cellText(int row, int column) const
{
    return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
}

int DBGrid::rowCount() const
{
    return m_model->rowCount();
}

db::DataSet* DBGrid::dataSet() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

db::Field* DBGrid::columnField(int column) const
{
    db::DataSet* ds = dataSet();
    if (!ds || !ds->active() || column < 0 || column >= static_cast<int>(m_columns.size()))
        return nullptr;
    return ds->findField(m_columns[column].field);
}

void DBGrid::onSourceChanged()
{
    closeCellLeftBehind();
    // While the user's move runs, a change in the number of rows (a new row discarded on leaving it) is
    // taken in once the move is done: the grid's own rows must stay put under the selection that moves.
    if (m_moving && !m_model->holdsAllRows()) {
        m_resyncQueued = true;
        return;
    }
    fillView();
    m_model->resync();
    followDataSet();
}

void DBGrid::fillView()
{
    // The dataset reads one row when it opens; the grid reads the rows it can show at once, and the rest
    // as it scrolls.
    db::DataSet* ds = dataSet();
    if (!ds || !ds->active() || !ds->canFetchMore())
        return;
    // The grid's own height: a grid not shown yet has its geometry, but its viewport is not laid out.
    const int shown =
        std::max(height(), viewport()->height()) / std::max(1, verticalHeader()->defaultSectionSize()) + 1;
    if (ds->bufferedCount() < shown)
        ds->fetchMore(shown - ds->bufferedCount());
}

void DBGrid::updateRecord()
{
    // The text typed into the open cell goes into its field before the dataset posts, whatever posts it; a
    // text the field refuses raises here and stops the post, the cell staying open with the text.
    if (state() != QAbstractItemView::EditingState)
        return;
    const QModelIndex cell = currentIndex();
    if (QWidget* editor = indexWidget(cell))
        static_cast<DBGridDelegate*>(itemDelegateForIndex(cell))->writeCell(editor, model(), cell);
}

void DBGrid::closeCellLeftBehind()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    const QModelIndex cell = currentIndex();
    QWidget* editor = indexWidget(cell);
    if (!editor)
        return;
    // The cell stays open while the dataset edits its row and the grid's rows stay as they are. Otherwise the
    // dataset has posted the row (the cell's text went into its field first), dropped it (cancelled or deleted:
    // its text goes with it) or moved: the cell closes here, the grid keeping the focus. Left open, it would be
    // hidden by the grid's new rows, and Qt hands the focus of a hidden cell on as a Tab key does, which moves
    // the dataset off the row that it has just started.
    db::DataSet* ds = dataSet();
    const bool sameRow = ds && ds->active() && editing(ds) && ds->currentIndex() == cell.row();
    if (sameRow && ds->bufferedCount() == m_model->rowCount())
        return;
    if (sameRow)
        static_cast<DBGridDelegate*>(itemDelegateForIndex(cell))->writeCell(editor, model(), cell);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DBGrid::onFieldChanged()
{
    if (db::DataSet* ds = dataSet())
        m_model->rowChanged(ds->currentIndex());
}

void DBGrid::followDataSet()
{
    db::DataSet* ds = dataSet();
    const int row = ds && ds->active() ? ds->currentIndex() : -1;
    QScopedValueRollback<bool> following(m_following, true);
    if (row < 0 || row >= m_model->rowCount()) {
        selectionModel()->clear();
        return;
    }
    const int column = std::max(currentIndex().column(), 0);
    const QModelIndex target = m_model->index(row, std::min(column, std::max(m_model->columnCount() - 1, 0)));
    if (!target.isValid())
        return;
    if (currentIndex() != target)
        selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
}

void DBGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
try {
    // A cell left open by a move to another row (a key the cell's editor does not take) gives its text to its field
    // before Qt closes it: a text the field refuses keeps the cell open and the grid on its row.
    if (QWidget* editor = previous.isValid() && previous.row() != current.row() ? indexWidget(previous) : nullptr)
        static_cast<DBGridDelegate*>(itemDelegateForIndex(previous))->writeCell(editor, model(), previous);
    QTableView::currentChanged(current, previous);
    if (m_following || !current.isValid() || (previous.isValid() && previous.row() == current.row()))
        return;
    moveDataSetTo(current.row());
} catch (...) {
    ui::reportCaught(ui::Report::Now);
    // The dataset stayed where it was (a record it could not post): once Qt has done with the user's move, which
    // goes on to select the row it moved to, the grid shows the dataset's row again, selected.
    QMetaObject::invokeMethod(
        this,
        ui::guardedSlot([this] {
            selectionModel()->clearCurrentIndex();
            followDataSet();
        }),
        Qt::QueuedConnection);
}

void DBGrid::moveDataSetTo(int row)
{
    db::DataSet* ds = dataSet();
    if (!ds || !ds->active())
        return;
    {
        QScopedValueRollback<bool> moving(m_moving, true);
        try {
            int target = row;
            if (ds->state() == db::DataSetState::Insert) {
                // Leaving a new row that holds nothing discards it: the rows after it move up by one.
                const int inserted = ds->currentIndex();
                const int before = ds->bufferedCount();
                ds->checkBrowseMode();
                if (ds->bufferedCount() < before && inserted < target)
                    --target;
            }
            ds->moveToIndex(target);
        } catch (...) {
            // The dataset stayed where it was (a record it could not post): so does the grid.
            m_resyncQueued = false;
            if (m_model->holdsAllRows())
                followDataSet();
            else
                QMetaObject::invokeMethod(this, ui::guardedSlot(this, &DBGrid::onSourceChanged), Qt::QueuedConnection);
            throw;
        }
    }
    if (m_resyncQueued) {
        m_resyncQueued = false;
        QMetaObject::invokeMethod(this, ui::guardedSlot(this, &DBGrid::onSourceChanged), Qt::QueuedConnection);
    }
}

} // namespace widgets
