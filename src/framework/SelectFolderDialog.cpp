/*
 * Runs a folder-choosing file dialog from the fields the caller filled in, then turns the chosen
 * path into a FolderItem.
 */
#include "framework/SelectFolderDialog.h"

#include "framework/ModalAnswer.h"

#include <QFile>
#include <QFileDialog>

std::optional<FolderItem> SelectFolderDialog::ShowModal()
{
    QFileDialog dialog;
    // A native dialog may ignore the label texts set below; Qt's own shows them.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setWindowTitle(Title);
    // Left empty, the button keeps Qt's default label.
    if (!ActionButtonCaption.isEmpty())
        dialog.setLabelText(QFileDialog::Accept, ActionButtonCaption);
    if (!PromptText.isEmpty())
        dialog.setLabelText(QFileDialog::FileName, PromptText);
    if (InitialDirectory)
        dialog.setDirectory(QFile::decodeName(InitialDirectory->NativePath()));
    const ModalAnswer answer;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    std::optional<FolderItem> folder = GetTrueFolderItem(dialog.selectedFiles().constFirst());
    // Accepting is not enough: the path must still resolve to a folder.
    if (!folder || !folder->Directory())
        return std::nullopt;
    return folder;
}
