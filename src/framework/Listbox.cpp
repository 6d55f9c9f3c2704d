#include "framework/Listbox.h"

#include "framework/DragItem.h"
#include "framework/Exceptions.h"
#include "framework/Graphics.h"
#include "framework/ListboxDelegate.h"
#include "framework/ListboxRow.h"

#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QScrollBar>

#include <algorithm>
#include <numeric>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Files offered by another program are copied or linked, never moved: a source told that its
// items were moved may delete them.
Qt::DropAction FileDropAction(Qt::DropActions possible)
{
    if (possible & Qt::CopyAction)
        return Qt::CopyAction;
    if (possible & Qt::LinkAction)
        return Qt::LinkAction;
    return Qt::IgnoreAction;
}

} // namespace

Listbox::Listbox(QWidget *parent)
    : Control<QTreeWidget>(parent)
{
    setColumnCount(1);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setTextElideMode(Qt::ElideMiddle);
    setItemDelegate(new ListboxDelegate(this));
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);

    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    // Sorting happens only on a heading click: with Qt's own sorting switched on, rows added
    // later would be moved away from the end, where the caller expects to fill them.
    connect(header(), &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
        if (column >= 0)
            SortRows(column, order);
    });

    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
    ConnectModel();

    connect(this, &QTreeWidget::itemSelectionChanged, this, &Listbox::Change);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { emit DoubleClick(); });
    connect(header(), &QHeaderView::sectionResized, this, [this] {
        if (!m_applyingWidths)
            ColumnResizedByUser();
    });
}

Listbox::~Listbox()
{
    // The rows go with the base class, after this class's members: no index to keep then.
    disconnect(model(), nullptr, this, nullptr);
    qDeleteAll(std::exchange(m_added, {}));
}

void Listbox::SetColumnCount(int count)
{
    setColumnCount(count);
    ApplyColumnWidths();
}

void Listbox::SetInitialValue(const QString &headings)
{
    const QStringList names = headings.split(u'\t');
    if (names.size() > columnCount())
        setColumnCount(static_cast<int>(names.size()));
    setHeaderLabels(names);
}

void Listbox::SetColumnWidths(const QString &widths)
{
    m_columnWidths = widths;
    ApplyColumnWidths();
}

void Listbox::ApplyColumnWidths()
{
    const int total = viewport()->width();
    const QStringList entries = m_columnWidths.split(u',');
    QList<int> widths(columnCount(), -1);
    int used = 0;
    int stars = 0;
    for (int column = 0; column < columnCount(); ++column) {
        const QString entry = column < entries.size() ? entries.at(column).trimmed() : QString();
        if (entry.isEmpty() || entry == u"*"_s) {
            ++stars;
            continue;
        }
        bool ok = false;
        int width = 0;
        if (entry.endsWith(u'%')) {
            const double share = entry.chopped(1).toDouble(&ok);
            width = ok ? qRound(total * share / 100.0) : 0;
        } else {
            width = qRound(entry.toDouble(&ok));
        }
        if (!ok) {
            ++stars;
            continue;
        }
        widths[column] = qMax(0, width);
        used += widths[column];
    }
    const int rest = stars > 0 ? qMax(0, total - used) / stars : 0;
    m_applyingWidths = true;
    for (int column = 0; column < columnCount(); ++column)
        header()->resizeSection(column, widths[column] >= 0 ? widths[column] : rest);
    m_applyingWidths = false;
}

void Listbox::ColumnResizedByUser()
{
    const int total = viewport()->width();
    if (total <= 0)
        return;
    QStringList entries;
    for (int column = 0; column < columnCount(); ++column)
        entries << QString::number(qRound(header()->sectionSize(column) * 100.0 / total)) + u'%';
    m_columnWidths = entries.join(u',');
}

void Listbox::resizeEvent(QResizeEvent *event)
{
    QTreeWidget::resizeEvent(event);
    ApplyColumnWidths();
}

QTreeWidgetItem *Listbox::Row(int row) const
{
    const int listed = topLevelItemCount();
    QTreeWidgetItem *item = nullptr;
    if (row >= 0 && row < listed)
        item = topLevelItem(row);
    else if (row >= listed && row - listed < m_added.size())
        item = m_added.at(row - listed);
    if (!item)
        throw OutOfBoundsException("row index out of bounds");
    return item;
}

int Listbox::ListCount() const
{
    InsertAddedRows();
    return topLevelItemCount();
}

void Listbox::InsertAddedRows() const
{
    if (m_added.isEmpty())
        return;
    const QList<QTreeWidgetItem *> added = std::exchange(m_added, {});
    for (QTreeWidgetItem *item : added)
        static_cast<ListboxRow *>(item)->SetAddedTo(nullptr);
    // Each row waits to be indexed since it was added, and is told of its changes since.
    const bool held = std::exchange(const_cast<Listbox *>(this)->m_indexHeld, true);
    const_cast<Listbox *>(this)->addTopLevelItems(added);
    const_cast<Listbox *>(this)->m_indexHeld = held;
}

bool Listbox::event(QEvent *event)
{
    InsertAddedRows();
    return Control<QTreeWidget>::event(event);
}

void Listbox::AddRow(const QString &firstCell)
{
    // A long list added in one go, without a pass of the event loop, is drawn as it grows:
    // the rows made so far, a few times a second. Each drawing lays out every row, so more
    // often would slow the adding down.
    constexpr qint64 kDrawWhileAddingMs = 250;
    // Rows come by the ten thousand a second: the clock is read every few rows, not for each.
    constexpr int kRowsPerClockReading = 16;
    const bool readClock = ++m_rowsSinceClockReading >= kRowsPerClockReading;
    if (readClock)
        m_rowsSinceClockReading = 0;
    if (isVisible()
        && (!m_drawnWhileAdding.isValid() || (readClock && m_drawnWhileAdding.elapsed() >= kDrawWhileAddingMs))) {
        m_drawnWhileAdding.start();
        InsertAddedRows();
        repaint();
    }
    // Each row taken into the list on its own costs a change of the list, which every view of
    // it and the selection follow: rows added one after another are taken in together.
    auto *item = new ListboxRow(firstCell);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
    item->SetAddedTo(this);
    m_added.append(item);
    if (m_rowKey)
        m_unindexed.append(item);
    m_lastIndex = topLevelItemCount() + static_cast<int>(m_added.size()) - 1;
    if (!m_insertAddedPosted) {
        m_insertAddedPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_insertAddedPosted = false;
                InsertAddedRows();
            },
            Qt::QueuedConnection);
    }
}

void Listbox::RemoveRow(int row)
{
    InsertAddedRows();
    delete Row(row);
}

void Listbox::RemoveRows(const std::function<bool(int row)> &which)
{
    const int count = ListCount();
    std::vector<bool> goes(static_cast<size_t>(count));
    int going = 0;
    int runs = 0;
    for (int row = count - 1; row >= 0; --row) {
        goes[row] = which(row);
        if (goes[row]) {
            ++going;
            if (row == count - 1 || !goes[row + 1])
                ++runs;
        }
    }
    if (going == 0)
        return;
    // Each removal costs the whole list (the selection, the rows below): a few runs of rows go
    // one run at a time, many scattered rows go with every row taken out of the list at once,
    // the rows that stay put back together.
    constexpr int kFewRuns = 16;
    if (runs > kFewRuns) {
        RemoveScatteredRows(goes, going);
        return;
    }
    for (int row = count - 1; row >= 0;) {
        if (!goes[row]) {
            --row;
            continue;
        }
        const int last = row;
        while (row >= 0 && goes[row])
            --row;
        model()->removeRows(row + 1, last - row);
    }
}

void Listbox::RemoveScatteredRows(const std::vector<bool> &goes, int going)
{
    // Qt follows each selected row through a removal one persistent index at a time, and each
    // removal moves every row below: the selection is set aside meanwhile and given back to
    // the rows that stay in one go, and every row is taken out of the list at once and the
    // rows that stay put back at once. All of it unannounced: each row keeps its own mark of
    // being selected (what Selected reads), and for every row that stays the mark is right
    // again afterwards; the current row stays, and the scroll position with it.
    std::vector<bool> staySelected;
    staySelected.reserve(static_cast<size_t>(ListCount() - going));
    bool selectedGo = false;
    const QModelIndex current = currentIndex();
    QTreeWidgetItem *currentRow = current.isValid() && !goes[current.row()] ? itemFromIndex(current) : nullptr;
    QItemSelectionModel *selection = selectionModel();
    QList<QTreeWidgetItem *> rows;
    {
        const QSignalBlocker unannounced(selection);
        selection->clearSelection();
        // The rows that go leave the index here; the others stay indexed as they are.
        IndexPendingRows();
        m_indexHeld = true;
        const auto rearranged = qScopeGuard([this] { m_indexHeld = false; });
        rows = invisibleRootItem()->takeChildren();
        // One pass over the rows, which lie all over memory in a long list; a row out of the
        // list still holds its mark.
        qsizetype kept = 0;
        for (qsizetype row = 0; row < rows.size(); ++row) {
            const bool selected = rows[row]->isSelected();
            if (goes[row]) {
                selectedGo = selectedGo || selected;
                m_index.Remove(rows[row]);
                delete rows[row];
            } else {
                staySelected.push_back(selected);
                rows[kept++] = rows[row];
            }
        }
        rows.resize(kept);
        invisibleRootItem()->insertChildren(0, rows);
        if (currentRow)
            selection->setCurrentIndex(indexFromItem(currentRow, current.column()), QItemSelectionModel::NoUpdate);
    }
    // A current row that went leaves the last row that stays current, as when the rows that
    // go are removed from the end of the list: the list shows that row.
    if (current.isValid() && !currentRow)
        selection->setCurrentIndex(model()->index(ListCount() - 1, current.column()), QItemSelectionModel::NoUpdate);
    {
        const QSignalBlocker unannounced(selection);
        SelectRows(staySelected);
    }
    viewport()->update();
    // What the selection did in the end: selected rows went, or nothing changed.
    if (selectedGo)
        emit itemSelectionChanged();
}

void Listbox::SelectRows(const std::vector<bool> &selected)
{
    const int last = columnCount() - 1;
    const int count = static_cast<int>(selected.size());
    qsizetype runs = 0;
    for (int row = 0; row < count; ++row)
        runs += selected[row] && (row == 0 || !selected[row - 1]) ? 1 : 0;
    if (runs == 0)
        return;
    QItemSelection rows;
    // Made to its size at once: a range moved as the list grows is copied, index by index.
    rows.reserve(runs);
    for (int row = 0; row < count;) {
        if (!selected[row]) {
            ++row;
            continue;
        }
        const int first = row;
        while (row < count && selected[row])
            ++row;
        rows.append(QItemSelectionRange(model()->index(first, 0), model()->index(row - 1, last)));
    }
    selectionModel()->select(rows, QItemSelectionModel::Select);
    // Settled at once, as a selection that follows its rows through a change is: a
    // Shift+click afterwards adds to it rather than replacing it.
    selectionModel()->select(QItemSelection(), QItemSelectionModel::Select);
}

void Listbox::DeleteAllRows()
{
    // Rows added and not yet taken in go with the reset of the list.
    clear();
}

QString Listbox::Cell(int row, int column) const
{
    const QTreeWidgetItem *item = Row(row);
    if (item->type() == QTreeWidgetItem::UserType)
        return static_cast<const ListboxRow *>(item)->Text(column);
    return item->text(column);
}

void Listbox::SetCell(int row, int column, const QString &text)
{
    Row(row)->setText(column, SharedText(column, text));
}

QString Listbox::SharedText(int column, const QString &text)
{
    // Rows added together often hold the same text in a column (the folders of items taken
    // from a few folders): they share one copy of it.
    constexpr qsizetype kKept = 16;
    if (column < 0)
        return text;
    if (column >= m_recentCells.size())
        m_recentCells.resize(column + 1);
    QList<QString> &recent = m_recentCells[column];
    for (const QString &kept : std::as_const(recent)) {
        if (kept == text)
            return kept;
    }
    if (recent.size() >= kKept)
        recent.removeFirst();
    recent.append(text);
    return text;
}

QString Listbox::CellHelpTag(int row, int column) const
{
    return Row(row)->toolTip(column);
}

void Listbox::SetCellHelpTag(int row, int column, const QString &text)
{
    Row(row)->setToolTip(column, text);
}

void Listbox::SetRowPicture(int row, const QPixmap &picture)
{
    // Rows given the same picture share one icon rather than each holding its own.
    auto icon = m_icons.constFind(picture.cacheKey());
    if (icon == m_icons.constEnd())
        icon = m_icons.insert(picture.cacheKey(), QIcon(picture));
    Row(row)->setIcon(0, *icon);
}

QVariant Listbox::RowTag(int row) const
{
    return Row(row)->data(0, Qt::UserRole);
}

void Listbox::SetRowTag(int row, const QVariant &tag)
{
    Row(row)->setData(0, Qt::UserRole, tag);
}

bool Listbox::Selected(int row) const
{
    return Row(row)->isSelected();
}

void Listbox::SetSelected(int row, bool selected)
{
    InsertAddedRows();
    Row(row)->setSelected(selected);
}

int Listbox::SelCount() const
{
    InsertAddedRows();
    // The rows the selection's ranges cover, each once, rather than a list of every selected
    // cell: after a change of a long list the toolbar asks for the count of thousands of
    // scattered rows. Every row is selectable, enabled and shown, so every row covered counts.
    const QItemSelection ranges = selectionModel()->selection();
    std::vector<std::pair<int, int>> spans;
    spans.reserve(static_cast<size_t>(ranges.size()));
    for (const QItemSelectionRange &range : ranges) {
        if (!range.parent().isValid())
            spans.emplace_back(range.top(), range.bottom());
    }
    std::sort(spans.begin(), spans.end());
    int count = 0;
    int counted = -1; // the last row counted
    for (const auto &[top, bottom] : spans) {
        const int from = std::max(top, counted + 1);
        if (bottom >= from) {
            count += bottom - from + 1;
            counted = bottom;
        }
    }
    return count;
}

bool Listbox::HandlesMenuAction(const QString &itemName) const
{
    return itemName == u"EditSelectAll"_s;
}

bool Listbox::RaiseMenuAction(const QString &itemName)
{
    if (!HandlesMenuAction(itemName))
        return false;
    InsertAddedRows();
    selectAll();
    return true;
}

int Listbox::ListIndex() const
{
    InsertAddedRows();
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (topLevelItem(row)->isSelected())
            return row;
    }
    return -1;
}

int Listbox::ScrollPosition() const
{
    InsertAddedRows();
    const_cast<Listbox *>(this)->ShowPending();
    QTreeWidgetItem *top = itemAt(0, 0);
    return top ? indexOfTopLevelItem(top) : 0;
}

void Listbox::SetScrollPosition(int row)
{
    InsertAddedRows();
    QTreeWidgetItem *item = row >= 0 ? topLevelItem(row) : nullptr;
    if (!item)
        return;
    if (!Window::ShowsLater(this)) {
        m_scrollTo = nullptr;
        scrollToItem(item, QAbstractItemView::PositionAtTop);
        return;
    }
    if (!m_scrollTo)
        Window::ShowWhenDrawn(this, this);
    m_scrollTo = item;
}

void Listbox::ShowPending()
{
    if (QTreeWidgetItem *item = std::exchange(m_scrollTo, nullptr))
        scrollToItem(item, QAbstractItemView::PositionAtTop);
}

void Listbox::rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end)
{
    // Before the view moves its current row off the rows that go, which may scroll it: a
    // scroll held back comes first, as it did when it was asked for.
    ShowPending();
    QTreeWidget::rowsAboutToBeRemoved(parent, start, end);
}

void Listbox::ConnectModel()
{
    QAbstractItemModel *rows = model();
    // A scroll held back is made to the rows it was asked for, before they change (removed
    // rows: see rowsAboutToBeRemoved).
    const auto scrollFirst = [this] { ShowPending(); };
    connect(rows, &QAbstractItemModel::rowsAboutToBeInserted, this, scrollFirst);
    connect(rows, &QAbstractItemModel::rowsAboutToBeMoved, this, scrollFirst);
    connect(rows, &QAbstractItemModel::layoutAboutToBeChanged, this, scrollFirst);
    connect(rows, &QAbstractItemModel::modelAboutToBeReset, this, scrollFirst);
    const auto forgetRowNumbers = [this] { m_rowOf.clear(); };
    connect(rows, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
        m_rowOf.clear();
        if (!parent.isValid() && !m_indexHeld)
            IndexRows(first, last);
    });
    connect(
        rows, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex &parent, int first, int last) {
            m_rowOf.clear();
            if (!m_rowKey || parent.isValid() || m_indexHeld)
                return;
            IndexPendingRows();
            for (int row = first; row <= last; ++row)
                m_index.Remove(topLevelItem(row));
        });
    connect(rows, &QAbstractItemModel::rowsRemoved, this, forgetRowNumbers);
    connect(rows, &QAbstractItemModel::rowsMoved, this, forgetRowNumbers);
    connect(rows, &QAbstractItemModel::layoutAboutToBeChanged, this, forgetRowNumbers);
    connect(rows, &QAbstractItemModel::layoutChanged, this, forgetRowNumbers);
    connect(rows, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_rowOf.clear();
        m_index.Clear();
        m_unindexed.clear();
        // Rows added and not yet taken in go with the others.
        qDeleteAll(std::exchange(m_added, {}));
    });
    connect(rows, &QAbstractItemModel::modelReset, this, [this] {
        m_rowOf.clear();
        m_index.Clear();
        m_unindexed.clear();
        IndexRows(0, topLevelItemCount() - 1);
    });
}

QString Listbox::KeyOf(const QTreeWidgetItem *item) const
{
    // A key is made for every row added: the cells are handed over in one list kept for it,
    // and a row of this list gives its texts and tag without going through variants.
    const int columns = columnCount();
    m_keyCells.resize(columns);
    if (item->type() == QTreeWidgetItem::UserType) {
        const auto *row = static_cast<const ListboxRow *>(item);
        for (int column = 0; column < columns; ++column)
            m_keyCells[column] = row->Text(column);
        return m_rowKey(m_keyCells, row->Tag());
    }
    for (int column = 0; column < columns; ++column)
        m_keyCells[column] = item->text(column);
    return m_rowKey(m_keyCells, item->data(0, Qt::UserRole));
}

void Listbox::RowChanged(const QTreeWidgetItem *item, bool keyChanged)
{
    // A row not yet in the list is indexed and drawn once it is inserted, but for one added
    // here, which waits to be indexed already.
    if (item->treeWidget() != this && !(item->type() == QTreeWidgetItem::UserType
            && static_cast<const ListboxRow *>(item)->AddedTo() == this))
        return;
    // A row just added is waiting already, and is filled cell by cell: it waits once.
    if (keyChanged && m_rowKey && !item->parent() && (m_unindexed.isEmpty() || m_unindexed.constLast() != item))
        m_unindexed.append(item);
    // A row is filled cell by cell, and a long list row after row: until the list is drawn,
    // the first request to draw it stands for all that follow.
    if (!m_drawAsked) {
        m_drawAsked = true;
        viewport()->update();
    }
}

bool Listbox::viewportEvent(QEvent *event)
{
    InsertAddedRows();
    if (event->type() == QEvent::Paint)
        m_drawAsked = false;
    return QTreeWidget::viewportEvent(event);
}

void Listbox::IndexRows(int first, int last)
{
    if (!m_rowKey)
        return;
    for (int row = first; row <= last; ++row) {
        if (QTreeWidgetItem *item = topLevelItem(row))
            m_unindexed.append(item);
    }
}

void Listbox::IndexPendingRows() const
{
    for (const QTreeWidgetItem *item : std::as_const(m_unindexed))
        m_index.Update(item, KeyOf(item));
    m_unindexed.clear();
}

void Listbox::SetRowKey(std::function<QString(const QStringList &cells, const QVariant &tag)> key)
{
    InsertAddedRows();
    m_rowKey = std::move(key);
    m_index.Clear();
    m_unindexed.clear();
    IndexRows(0, topLevelItemCount() - 1);
}

bool Listbox::HasRowWithKey(const QString &key) const
{
    IndexPendingRows();
    const QList<const void *> candidates = m_index.Candidates(key);
    return std::any_of(candidates.cbegin(), candidates.cend(),
        [&](const void *row) { return KeyOf(static_cast<const QTreeWidgetItem *>(row)) == key; });
}

int Listbox::RowOf(const QTreeWidgetItem *item) const
{
    if (m_rowOf.isEmpty()) {
        m_rowOf.reserve(topLevelItemCount());
        for (int row = 0; row < topLevelItemCount(); ++row)
            m_rowOf.insert(topLevelItem(row), row);
    }
    return m_rowOf.value(item, -1);
}

bool Listbox::RowLessThan(const QTreeWidgetItem *a, const QTreeWidgetItem *b) const
{
    const int column = sortColumn();
    int result = 0;
    bool handled = false;
    emit const_cast<Listbox *>(this)->CompareRows(RowOf(a), RowOf(b), column, result, handled);
    if (handled)
        return result < 0;
    return a->text(column) < b->text(column);
}

void Listbox::SortRows(int column, Qt::SortOrder order)
{
    InsertAddedRows();
    if (!m_sortKey) {
        sortItems(column, order);
        return;
    }
    const int count = ListCount();
    std::vector<int> byKey(static_cast<size_t>(count));
    {
        std::vector<QString> keys(static_cast<size_t>(count));
        for (int row = 0; row < count; ++row)
            keys[row] = m_sortKey(row);
        std::iota(byKey.begin(), byKey.end(), 0);
        // As the list's own sort: stable, descending by the reverse comparison.
        if (order == Qt::AscendingOrder)
            std::stable_sort(byKey.begin(), byKey.end(), [&keys](int a, int b) { return keys[a] < keys[b]; });
        else
            std::stable_sort(byKey.begin(), byKey.end(), [&keys](int a, int b) { return keys[b] < keys[a]; });
    }
    std::vector<int> rank(static_cast<size_t>(count));
    for (int place = 0; place < count; ++place)
        rank[byKey[place]] = place;
    if (!ArrangeRows(rank))
        sortItems(column, order);
}

bool Listbox::ArrangeRows(const std::vector<int> &rank)
{
    for (int row = 0; row < ListCount(); ++row) {
        QTreeWidgetItem *item = topLevelItem(row);
        if (item->type() != QTreeWidgetItem::UserType)
            return false;
        static_cast<ListboxRow *>(item)->SetRank(rank[row]);
    }
    ListboxRow::SetOrderingByRank(true);
    const auto byKeyAgain = qScopeGuard([] { ListboxRow::SetOrderingByRank(false); });
    model()->sort(0, Qt::AscendingOrder);
    return true;
}

void Listbox::AcceptFileDrop(const QString &fileType)
{
    if (fileType == u"special/any"_s)
        m_acceptsFiles = true;
}

void Listbox::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const QPoint inList = viewport()->mapTo(this, at);
    // A contextual menu acts on the selection: a contextual click on a row outside it makes
    // that row the selection first, as every list on the desktop does. A row already selected
    // keeps the selection it is part of.
    if (event->button() == Qt::RightButton) {
        const QModelIndex row = indexAt(at);
        if (row.isValid() && !selectionModel()->isSelected(row))
            selectionModel()->setCurrentIndex(
                row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    bool handled = false;
    QPointer<Listbox> self(this);
    emit MouseDown(inList.x(), inList.y(), handled);
    // A contextual menu shown by the handler may have closed the window.
    if (!self || handled)
        return;
    if (m_requiresSelection && !indexAt(at).isValid()) {
        event->accept();
        return;
    }
    QTreeWidget::mousePressEvent(event);
}

void Listbox::drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!index.parent().isValid()) {
        for (int column = 0; column < columnCount(); ++column) {
            const QRect cell(header()->sectionViewportPosition(column), option.rect.y(), header()->sectionSize(column),
                option.rect.height());
            if (cell.isEmpty())
                continue;
            painter->save();
            painter->setClipRect(cell);
            Graphics g(*painter, cell);
            emit const_cast<Listbox *>(this)->CellBackgroundPaint(g, index.row(), column);
            painter->restore();
        }
    }
    QTreeWidget::drawRow(painter, option, index);
}

void Listbox::verticalScrollbarValueChanged(int value)
{
    // A list scrolled to each row in turn while the pointer is elsewhere, as during a run,
    // would otherwise wait for the display server at every drawing. The rows are Qt's own,
    // which never fetches more of them at the end.
    if (viewport()->underMouse())
        QTreeWidget::verticalScrollbarValueChanged(value);
}

void Listbox::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions);
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty())
        return;
    QMimeData *data = model()->mimeData(indexes);
    if (!data)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data);
    // A move within the list is made by the drop itself; whatever another program does
    // with a drop, the rows stay here.
    drag->exec(Qt::MoveAction);
}

bool Listbox::AcceptsFiles(const QDropEvent *event) const
{
    return m_acceptsFiles && FileDropAction(event->possibleActions()) != Qt::IgnoreAction
        && DragItem::MayCarryFolderItems(*event->mimeData());
}

void Listbox::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->source() == this)
        QTreeWidget::dragEnterEvent(event);
    else
        OfferFiles(event);
}

void Listbox::dragMoveEvent(QDragMoveEvent *event)
{
    if (event->source() == this)
        QTreeWidget::dragMoveEvent(event);
    else
        OfferFiles(event);
}

void Listbox::OfferFiles(QDragMoveEvent *event) const
{
    if (!AcceptsFiles(event)) {
        event->ignore();
        return;
    }
    event->setDropAction(FileDropAction(event->possibleActions()));
    event->accept();
}

void Listbox::dropEvent(QDropEvent *event)
{
    if (event->source() == this) {
        // Rows are only ever moved within the list, never copied.
        event->setDropAction(Qt::MoveAction);
        QTreeWidget::dropEvent(event);
        return;
    }
    if (!AcceptsFiles(event)) {
        event->ignore();
        return;
    }
    const Qt::DropAction action = FileDropAction(event->possibleActions());
    event->setDropAction(action);
    event->accept();
    DragItem drag(*event->mimeData());
    emit DropObject(drag, action);
}
