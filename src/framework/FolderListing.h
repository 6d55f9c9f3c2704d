#pragma once

#include <QByteArray>

#include <vector>

// The names inside one folder as read at one moment, in a fixed order (by name, so that a
// walk visits them predictably).
class FolderListing {
public:
    explicit FolderListing(const QByteArray &folderPath);
    const std::vector<QByteArray> &Names() const { return m_names; }

private:
    std::vector<QByteArray> m_names;
};
