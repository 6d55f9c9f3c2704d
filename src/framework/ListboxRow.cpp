/*
 * Answers the tree item's data calls from the row's own fields for the texts and help tags of the
 * first two columns and for column 0's picture and tag; other columns and roles fall through to
 * QTreeWidgetItem. A write stored in a field ends by telling the list, and says whether something
 * rows may be sorted by has changed.
 */
#include "framework/ListboxRow.h"

#include "framework/Listbox.h"

ListboxRow::ListboxRow(const QString &firstCell)
    : QTreeWidgetItem(QTreeWidgetItem::UserType)
{
    m_text[0] = firstCell;
}

bool ListboxRow::HasColumn(int column)
{
    return column >= 0 && column < kColumns;
}

QString ListboxRow::HelpTag(int column) const
{
    // Indexes the arrays unchecked, so callers test HasColumn first.
    return m_helpTagAfterText[column] ? m_text[column] + m_helpTag[column] : m_helpTag[column];
}

QVariant ListboxRow::data(int column, int role) const
{
    if (HasColumn(column) && (role == Qt::DisplayRole || role == Qt::EditRole))
        return m_text[column].isNull() ? QVariant() : QVariant(m_text[column]);
    if (HasColumn(column) && role == Qt::ToolTipRole) {
        const QString tag = HelpTag(column);
        return tag.isNull() ? QVariant() : QVariant(tag);
    }
    if (column == 0 && role == Qt::DecorationRole)
        return m_picture.isNull() ? QVariant() : QVariant(m_picture);
    if (column == 0 && role == Qt::UserRole)
        return m_tag;
    return QTreeWidgetItem::data(column, role);
}

void ListboxRow::setData(int column, int role, const QVariant &value)
{
    bool keyChanged = false;
    if (HasColumn(column) && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        const QString text = value.toString();
        // QString counts null and empty as equal, yet data() answers them differently, so going
        // from null to "" is still a change.
        if (text == m_text[column] && text.isNull() == m_text[column].isNull())
            return;
        // The shortened tag only makes sense after the old text, so it is made whole before the
        // text changes. With text "/a" and tag "/a: 3 files", ": 3 files" is kept; without this
        // step, a new text "/b" would turn the tag into "/b: 3 files".
        if (m_helpTagAfterText[column]) {
            m_helpTag[column] = HelpTag(column);
            m_helpTagAfterText[column] = false;
        }
        m_text[column] = text;
        keyChanged = true;
    } else if (HasColumn(column) && role == Qt::ToolTipRole) {
        const QString tag = value.toString();
        // Every string starts with the empty one, so an empty cell keeps its tag whole.
        m_helpTagAfterText[column] = !m_text[column].isEmpty() && tag.startsWith(m_text[column]);
        m_helpTag[column] = m_helpTagAfterText[column] ? tag.mid(m_text[column].size()) : tag;
    } else if (column == 0 && role == Qt::DecorationRole) {
        m_picture = qvariant_cast<QIcon>(value);
    } else if (column == 0 && role == Qt::UserRole) {
        m_tag = value;
        keyChanged = true;
    } else {
        QTreeWidgetItem::setData(column, role, value);
        return;
    }
    // The tree item's own notice of a change goes by its general storage, which these
    // fields bypass: the list is told directly.
    if (auto *list = qobject_cast<Listbox *>(treeWidget()))
        list->RowChanged(this, keyChanged);
    else if (m_addedTo)
        m_addedTo->RowChanged(this, keyChanged);
}

// Shared by the rows of all lists: while it is set, no list's own comparison is used.
bool ListboxRow::s_byRank = false;

bool ListboxRow::operator<(const QTreeWidgetItem &other) const
{
    // Only rows of one list are ordered together, all of them ListboxRows (see Listbox).
    if (s_byRank)
        return m_rank < static_cast<const ListboxRow &>(other).m_rank;
    if (const auto *list = qobject_cast<const Listbox *>(treeWidget()))
        return list->RowLessThan(this, &other);
    return QTreeWidgetItem::operator<(other);
}
