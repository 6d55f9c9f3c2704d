#pragma once

#include "framework/FolderItem.h"

#include <QString>

// A modal dialog in which the user chooses one folder.
class SelectFolderDialog {
public:
    QString ActionButtonCaption;
    QString Title;
    QString PromptText;
    std::optional<FolderItem> InitialDirectory;

    // The folder chosen; no item after Cancel.
    std::optional<FolderItem> ShowModal();
};
