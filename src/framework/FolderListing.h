#pragma once

#include "framework/HeldFolder.h"

#include <QByteArray>

#include <memory>
#include <vector>

// The names inside one opened folder as read at that moment, in a fixed order (by name, so
// that a walk visits them predictably). The items taken from it are reached through the
// folder, not through its path. The names lie in one block, so that a large folder costs
// little more than its names, and each is found by its index at once.
class FolderListing {
public:
    // Reads the names of a folder just opened for reading; no folder lists nothing.
    explicit FolderListing(std::shared_ptr<HeldFolder> folder);

    int Count() const { return static_cast<int>(m_starts.size()); }
    // The name at index 0 to Count() - 1.
    QByteArray Name(int index) const { return QByteArray(m_names.constData() + m_starts[static_cast<size_t>(index)]); }
    const std::shared_ptr<HeldFolder> &Folder() const { return m_folder; }

private:
    std::shared_ptr<HeldFolder> m_folder;
    // Every name followed by '\0'.
    QByteArray m_names;
    std::vector<qsizetype> m_starts;
};
