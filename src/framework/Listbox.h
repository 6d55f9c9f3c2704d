#pragma once

#include "framework/Control.h"
#include "framework/PendingDisplay.h"
#include "framework/RowKeyIndex.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QTreeWidget>

#include <functional>
#include <vector>

class DragItem;
class Graphics;

// A list of rows with text columns and a heading row. Rows and columns count from 0.
// A click on a heading sorts the rows (CompareRows decides the order); rows added later are
// appended at the end. The user can move rows by dragging them within the list; no row can
// be dragged out of it.
class Listbox : public Control<QTreeWidget>, public PendingDisplay {
    Q_OBJECT
public:
    explicit Listbox(QWidget *parent = nullptr);
    ~Listbox() override;

    int ColumnCount() const { return columnCount(); }
    void SetColumnCount(int count);
    // The headings, separated by tabs ("Name\tLocation").
    void SetInitialValue(const QString &headings);

    // Widths as text, one entry a column separated by commas: pixels ("120"), a share of
    // the list's width ("55%") or "*" for what is left. Entries beyond the column count are
    // ignored. Once the user drags a column edge, the widths read back as shares.
    QString ColumnWidths() const { return m_columnWidths; }
    void SetColumnWidths(const QString &widths);

    // Rows added one after another, with nothing else asked of the list in between but their
    // cells, help tags, pictures, tags and HasRowWithKey, join the list together, in one change
    // of it; the list takes them in before anything else reads or changes it, before any
    // event reaches it, before it draws, and at the latest at the next pass of the event loop.
    void AddRow(const QString &firstCell);
    int LastIndex() const { return m_lastIndex; }
    int ListCount() const;
    void RemoveRow(int row);
    // Removes every row for which which(row) is true, asked of each row once, from the last
    // to the first, before any row goes. The rows that stay keep their order, selection and
    // everything else, as after removing the others one by one; however many rows go, the
    // list changes at most a few times, not once per row.
    void RemoveRows(const std::function<bool(int row)> &which);
    void DeleteAllRows();

    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString &text);
    QString CellHelpTag(int row, int column) const;
    void SetCellHelpTag(int row, int column, const QString &text);
    void SetRowPicture(int row, const QPixmap &picture);
    // Data the program keeps with a row, never shown.
    QVariant RowTag(int row) const;
    void SetRowTag(int row, const QVariant &tag);

    // An index of the rows by a key made from their cells and their tag (for instance a path
    // built from them). It follows every change of the rows, whoever makes it, so
    // HasRowWithKey always agrees with a walk over the rows.
    void SetRowKey(std::function<QString(const QStringList &cells, const QVariant &tag)> key);
    bool HasRowWithKey(const QString &key) const;

    // With a sort key, a click on a heading orders the rows by their keys, compared code unit
    // by code unit, each row's key made once for the sort; it must order rows as CompareRows
    // does, which it replaces for the click. Rows with equal keys keep their order.
    void SetSortKey(std::function<QString(int row)> key) { m_sortKey = std::move(key); }

    // Accepts dropped items of the named file type; "special/any" stands for every file and
    // folder. Drops then raise DropObject.
    void AcceptFileDrop(const QString &fileType);
    // With a selection required, a click in the empty part of the list keeps the selection.
    void SetRequiresSelection(bool required) { m_requiresSelection = required; }

    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    int SelCount() const;
    // The first selected row, -1 when none is.
    int ListIndex() const;
    // The index of the top visible row.
    int ScrollPosition() const;
    // During a loop that hands over to the event loop, the view scrolls to the row when its
    // window next draws (PendingDisplay); ScrollPosition answers for the row at once, and a
    // change of the rows comes after the scroll.
    void SetScrollPosition(int row);
    void ShowPending() override;
    bool Pending() const override { return m_scrollTo != nullptr; }

    void RaiseOpen() override { emit Open(); }
    void RaiseClose() override { emit Close(); }
    void RaiseEnableMenuItems() override { emit EnableMenuItems(); }
    // The menu item named EditSelectAll selects every row while the list has the focus.
    bool RaiseMenuAction(const QString &itemName) override;
    bool HandlesMenuAction(const QString &itemName) const override;

signals:
    void Open();
    void Close();
    // The selection changed.
    void Change();
    void DoubleClick();
    void EnableMenuItems();
    // A mouse button went down at x, y; a handler that sets handled keeps the list from
    // acting on the click.
    void MouseDown(int x, int y, bool &handled);
    // Files or folders were dropped on the list.
    void DropObject(DragItem &drag, Qt::DropAction action);
    // A cell's background is about to be painted; the list's own background handling (such
    // as the highlight of a selected row) follows.
    void CellBackgroundPaint(Graphics &g, int row, int column);
    // Two rows are compared while sorting by the column: a handler that sets handled gives
    // the result, below 0, 0 or above 0 as row1 sorts before, with or after row2.
    void CompareRows(int row1, int row2, int column, int &result, bool &handled);

protected:
    bool event(QEvent *event) override;
    void rowsAboutToBeRemoved(const QModelIndex &parent, int start, int end) override;
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // Qt asks the display server where the pointer is after every scroll, to move the row
    // under a pointer that stood still: a round trip that only a pointer over the rows needs.
    void verticalScrollbarValueChanged(int value) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class ListboxRow;

    // A row of the list or one added and not yet taken in.
    QTreeWidgetItem *Row(int row) const;
    // Takes the rows added since the last time into the list, in one change of it.
    void InsertAddedRows() const;
    void ApplyColumnWidths();
    void ColumnResizedByUser();
    bool AcceptsFiles(const QDropEvent *event) const;
    void OfferFiles(QDragMoveEvent *event) const;
    bool RowLessThan(const QTreeWidgetItem *a, const QTreeWidgetItem *b) const;
    void SortRows(int column, Qt::SortOrder order);
    // Puts the rows in the order of their ranks (rank[row]; equal ranks keep their order) in
    // one change of the list's layout, which keeps the selection; false when some row was not
    // made by AddRow and so holds no rank.
    bool ArrangeRows(const std::vector<int> &rank);
    // Removes the rows that go (goes[row]) in one change of the list, however scattered.
    void RemoveScatteredRows(const std::vector<bool> &goes, int going);
    // Adds the rows (selected[row]) to the selection, each run of rows as one range.
    void SelectRows(const std::vector<bool> &selected);
    int RowOf(const QTreeWidgetItem *item) const;
    QString KeyOf(const QTreeWidgetItem *item) const;
    QString SharedText(int column, const QString &text);
    // A row's cells, help tags, picture or tag changed; when its texts or tag did (what a
    // key may be made from), its key is made anew.
    void RowChanged(const QTreeWidgetItem *item, bool keyChanged);
    // Rows are indexed when the index is next asked: a row is added and then filled cell by
    // cell, and its key is made once, not after every cell.
    void IndexRows(int first, int last);
    void IndexPendingRows() const;
    void ConnectModel();

    QString m_columnWidths;
    int m_lastIndex = -1;
    // Rows made by AddRow that the list has not taken in yet, and whether a pass of the event
    // loop is to take them in.
    mutable QList<QTreeWidgetItem *> m_added;
    bool m_insertAddedPosted = false;
    bool m_applyingWidths = false;
    bool m_requiresSelection = false;
    bool m_acceptsFiles = false;
    std::function<QString(const QStringList &, const QVariant &)> m_rowKey;
    std::function<QString(int)> m_sortKey;
    mutable RowKeyIndex m_index;
    // The rows leaving or joining the list meanwhile are indexed as they stand already: rows
    // taken out and put back, and rows indexed as they were added.
    bool m_indexHeld = false;
    // The cells KeyOf hands to the key function.
    mutable QStringList m_keyCells;
    // Rows added or changed since the index was last brought up to date.
    mutable QList<const QTreeWidgetItem *> m_unindexed;
    // The texts lately set in each column, shared with the next rows that hold the same.
    QList<QList<QString>> m_recentCells;
    // A change of a row has asked for the list to be drawn, and it has not been drawn since.
    bool m_drawAsked = false;
    // When AddRow last drew the list.
    QElapsedTimer m_drawnWhileAdding;
    int m_rowsSinceClockReading = 0;
    // The icon of each picture given to rows, by the picture's cache key.
    QHash<qint64, QIcon> m_icons;
    // Row numbers looked up while sorting, made anew after any change of the rows.
    mutable QHash<const QTreeWidgetItem *, int> m_rowOf;
    // The row SetScrollPosition asked for, until the view has scrolled to it.
    QTreeWidgetItem *m_scrollTo = nullptr;
};
