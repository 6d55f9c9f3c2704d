#include "framework/OpenDialogMBS.h"

#include "framework/Exceptions.h"
#include "framework/KeyboardReturn.h"

#include <QAbstractItemView>
#include <QFile>
#include <QFileDialog>

using namespace Qt::Literals::StringLiterals;

namespace {

// Qt's file dialog goes into a folder on Open; this one takes the folders chosen as they are.
class FilesAndFoldersDialog : public QFileDialog {
public:
    FilesAndFoldersDialog(bool multiple, bool folders)
        : m_folders(folders)
    {
        setOption(QFileDialog::DontUseNativeDialog);
        setOption(QFileDialog::DontResolveSymlinks);
        setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        // Set after the file mode, which resets the views' selection mode.
        if (multiple) {
            for (const QString &name : {u"listView"_s, u"treeView"_s}) {
                if (auto *view = findChild<QAbstractItemView *>(name))
                    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
            }
        }
    }

    QStringList Chosen() const { return m_chosen; }

    void accept() override
    {
        if (!m_folders) {
            QFileDialog::accept();
            m_chosen = selectedFiles();
            return;
        }
        const QStringList files = selectedFiles();
        if (files.isEmpty())
            return;
        m_chosen = files;
        QDialog::accept();
    }

private:
    bool m_folders;
    QStringList m_chosen;
};

} // namespace

void OpenDialogMBS::ShowDialog()
{
    m_files.clear();
    FilesAndFoldersDialog dialog(MultipleSelection, AllowFolderSelection);
    dialog.setWindowTitle(WindowTitle);
    if (InitialDirectory)
        dialog.setDirectory(QFile::decodeName(InitialDirectory->NativePath()));
    const KeyboardReturn keyboardReturn;
    if (dialog.exec() != QDialog::Accepted)
        return;
    for (const QString &path : dialog.Chosen()) {
        std::optional<FolderItem> item = GetTrueFolderItem(path);
        if (item && item->Exists())
            m_files.append(*item);
    }
}

FolderItem OpenDialogMBS::Files(int index) const
{
    if (index < 0 || index >= m_files.size())
        throw OutOfBoundsException("open dialog item index out of bounds");
    return m_files.at(index);
}
