#include "framework/Listbox.h"

#include "framework/Exceptions.h"

#include <QHeaderView>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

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
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);

    connect(this, &QTreeWidget::itemSelectionChanged, this, &Listbox::Change);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { emit DoubleClick(); });
    connect(header(), &QHeaderView::sectionResized, this, [this] {
        if (!m_applyingWidths)
            ColumnResizedByUser();
    });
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
    QTreeWidgetItem *item = row >= 0 ? topLevelItem(row) : nullptr;
    if (!item)
        throw OutOfBoundsException("row index out of bounds");
    return item;
}

void Listbox::AddRow(const QString &firstCell)
{
    auto *item = new QTreeWidgetItem(QStringList{firstCell});
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    addTopLevelItem(item);
    m_lastIndex = topLevelItemCount() - 1;
}

void Listbox::RemoveRow(int row)
{
    delete Row(row);
}

void Listbox::DeleteAllRows()
{
    clear();
}

QString Listbox::Cell(int row, int column) const
{
    return Row(row)->text(column);
}

void Listbox::SetCell(int row, int column, const QString &text)
{
    Row(row)->setText(column, text);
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
    Row(row)->setIcon(0, QIcon(picture));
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
    Row(row)->setSelected(selected);
}

int Listbox::SelCount() const
{
    return static_cast<int>(selectedItems().size());
}

int Listbox::ListIndex() const
{
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (topLevelItem(row)->isSelected())
            return row;
    }
    return -1;
}

int Listbox::ScrollPosition() const
{
    QTreeWidgetItem *top = itemAt(0, 0);
    return top ? indexOfTopLevelItem(top) : 0;
}

void Listbox::SetScrollPosition(int row)
{
    if (QTreeWidgetItem *item = row >= 0 ? topLevelItem(row) : nullptr)
        scrollToItem(item, QAbstractItemView::PositionAtTop);
}
