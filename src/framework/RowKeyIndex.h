#pragma once

#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QString>

// Indexes the rows of a list by a key made from each row, so that "is there a row with this
// key" is answered without walking the rows. It keeps a hash of each key rather than the key:
// a list of 100,000 rows would otherwise hold every key a second time. Rows are named by an
// opaque handle that stays the same while the row lives, whatever its position.
class RowKeyIndex {
public:
    void Remove(const void *row);
    // Indexes a row new to the index, or one whose cells changed, by its key.
    void Update(const void *row, const QString &key);
    void Clear();
    // The rows that may have the key: all that have it, and rarely one whose key only hashes
    // alike. The caller compares the keys themselves.
    QList<const void *> Candidates(const QString &key) const;
    qsizetype RowCount() const { return m_hashOf.size(); }

private:
    QMultiHash<size_t, const void *> m_rows;
    QHash<const void *, size_t> m_hashOf;
};
