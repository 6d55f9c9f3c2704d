#include "framework/OpenDialogMBS.h"

#include "framework/Exceptions.h"
#include "framework/ModalAnswer.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// Qt's file dialog goes into a folder on Open; this one takes the folders picked in its views as
// they are.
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
        // Typed text is the dialog's own business (a folder's path opens the folder, a missing
        // name is reported); only what was picked in the views is taken as it is. Typing
        // selects matching names in the views, so the pick counts once the user is back there.
        if (auto *edit = findChild<QLineEdit *>(u"fileNameEdit"_s))
            connect(edit, &QLineEdit::textEdited, this, [this](const QString &text) { m_typed = !text.isEmpty(); });
        for (const QString &name : {u"listView"_s, u"treeView"_s}) {
            if (auto *view = findChild<QAbstractItemView *>(name))
                view->installEventFilter(this);
        }
    }

    QStringList Chosen() const { return m_chosen; }

    void accept() override
    {
        if (!m_folders || m_typed) {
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn)
            m_typed = false;
        return QFileDialog::eventFilter(watched, event);
    }

private:
    bool m_folders;
    bool m_typed = false;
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
    const ModalAnswer answer;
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
