#include "framework/RowKeyIndex.h"

void RowKeyIndex::Insert(const void *row, const QString &key)
{
    if (m_keyOf.contains(row))
        Remove(row);
    m_keyOf.insert(row, key);
    ++m_counts[key];
}

void RowKeyIndex::Remove(const void *row)
{
    const auto found = m_keyOf.constFind(row);
    if (found == m_keyOf.constEnd())
        return;
    Drop(*found);
    m_keyOf.erase(found);
}

void RowKeyIndex::Update(const void *row, const QString &key)
{
    const auto found = m_keyOf.find(row);
    if (found == m_keyOf.end()) {
        Insert(row, key);
        return;
    }
    if (*found == key)
        return;
    Drop(*found);
    *found = key;
    ++m_counts[key];
}

void RowKeyIndex::Clear()
{
    m_counts.clear();
    m_keyOf.clear();
}

void RowKeyIndex::Drop(const QString &key)
{
    const auto count = m_counts.find(key);
    if (count == m_counts.end())
        return;
    if (--*count <= 0)
        m_counts.erase(count);
}
