#pragma once

#include "framework/FolderItem.h"

#include <QList>
#include <QString>

#include <optional>

// The desktop's document viewer, known by its desktop entry (GNOME's, KDE's, MATE's or
// Cinnamon's viewer, in this order).
namespace DocumentViewer {

// The viewer's desktop entry file; no value when none is installed.
std::optional<QString> Find();
// Hands the documents to the application of the desktop entry (gio launch); true when they
// got there.
bool Open(const QString &desktopFile, const QList<FolderItem> &documents);

} // namespace DocumentViewer
