#pragma once

#include "framework/FolderItem.h"

#include <QList>
#include <QString>

// A modal open dialog in which files and folders can be chosen together, several at once.
// Links are chosen as themselves, not as their targets.
class OpenDialogMBS {
public:
    QString WindowTitle;
    bool MultipleSelection = false;
    bool AllowFolderSelection = false;
    // The folder the dialog starts in; the dialog's own choice when none.
    std::optional<FolderItem> InitialDirectory;

    // Shows the dialog and waits for the user; afterwards FileCount and Files tell the choice.
    void ShowDialog();
    // The number of items chosen; 0 after Cancel.
    int FileCount() const { return static_cast<int>(m_files.size()); }
    // The chosen items in the dialog's order, from index 0.
    FolderItem Files(int index) const;

private:
    QList<FolderItem> m_files;
};
