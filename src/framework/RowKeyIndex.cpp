/*
 * Keeps two maps in step, key hash to rows and row to hash, so a changed row can be removed
 * without knowing its old key. Keys themselves are not stored: Candidates may include rows whose
 * different key has the same hash.
 */
#include "framework/RowKeyIndex.h"

namespace {

size_t KeyHash(const QString &key)
{
    return qHash(key, 0);
}

} // namespace

void RowKeyIndex::Remove(const void *row)
{
    const auto found = m_hashOf.constFind(row);
    if (found == m_hashOf.constEnd())
        return;
    m_rows.remove(*found, row);
    m_hashOf.erase(found);
}

void RowKeyIndex::Update(const void *row, const QString &key)
{
    // A row new to the index, or one whose cells changed: looked up once either way.
    const size_t hash = KeyHash(key);
    const qsizetype before = m_hashOf.size();
    // Inserts the row if it is new; the size then tells which case it was.
    size_t &indexed = m_hashOf[row];
    if (m_hashOf.size() == before) {
        if (indexed == hash)
            return;
        m_rows.remove(indexed, row);
    }
    indexed = hash;
    m_rows.insert(hash, row);
}

void RowKeyIndex::Clear()
{
    m_rows.clear();
    m_hashOf.clear();
}

QList<const void *> RowKeyIndex::Candidates(const QString &key) const
{
    return m_rows.values(KeyHash(key));
}
