#pragma once

#include "framework/Control.h"

#include <QPixmap>
#include <QTreeWidget>

// A list of rows with text columns and a heading row. Rows and columns count from 0.
class Listbox : public Control<QTreeWidget> {
    Q_OBJECT
public:
    explicit Listbox(QWidget *parent = nullptr);

    int ColumnCount() const { return columnCount(); }
    void SetColumnCount(int count);
    // The headings, separated by tabs ("Name\tLocation").
    void SetInitialValue(const QString &headings);

    // Widths as text, one entry a column separated by commas: pixels ("120"), a share of
    // the list's width ("55%") or "*" for what is left. Entries beyond the column count are
    // ignored. Once the user drags a column edge, the widths read back as shares.
    QString ColumnWidths() const { return m_columnWidths; }
    void SetColumnWidths(const QString &widths);

    void AddRow(const QString &firstCell);
    int LastIndex() const { return m_lastIndex; }
    int ListCount() const { return topLevelItemCount(); }
    void RemoveRow(int row);
    void DeleteAllRows();

    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString &text);
    QString CellHelpTag(int row, int column) const;
    void SetCellHelpTag(int row, int column, const QString &text);
    void SetRowPicture(int row, const QPixmap &picture);
    // Data the program keeps with a row, never shown.
    QVariant RowTag(int row) const;
    void SetRowTag(int row, const QVariant &tag);

    bool Selected(int row) const;
    void SetSelected(int row, bool selected);
    int SelCount() const;
    // The first selected row, -1 when none is.
    int ListIndex() const;
    // The index of the top visible row.
    int ScrollPosition() const;
    void SetScrollPosition(int row);

    void RaiseOpen() override { emit Open(); }
    void RaiseClose() override { emit Close(); }

signals:
    void Open();
    void Close();
    // The selection changed.
    void Change();
    void DoubleClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QTreeWidgetItem *Row(int row) const;
    void ApplyColumnWidths();
    void ColumnResizedByUser();

    QString m_columnWidths;
    int m_lastIndex = -1;
    bool m_applyingWidths = false;
};
