#pragma once

#include <QHash>
#include <QString>

// Counts the rows of a list by a key made from each row, so that "is there a row with this
// key" is answered without walking the rows. Rows are named by an opaque handle that stays
// the same while the row lives, whatever its position.
class RowKeyIndex {
public:
    void Insert(const void *row, const QString &key);
    void Remove(const void *row);
    // The row's cells changed: its key is made anew.
    void Update(const void *row, const QString &key);
    void Clear();
    bool Contains(const QString &key) const { return m_counts.contains(key); }
    qsizetype RowCount() const { return m_keyOf.size(); }

private:
    void Drop(const QString &key);

    QHash<QString, int> m_counts;
    QHash<const void *, QString> m_keyOf;
};
