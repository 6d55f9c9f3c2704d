#pragma once

#include "framework/FolderItem.h"
#include "support/Sandbox.h"

#include <QStringList>

#include <ostream>

// Readable failure messages for texts.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

class Listbox;
class MainWindow;

// The real main window, built afresh for each test, with its item list.
class ItemListTest : public SandboxTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static FolderItem Item(const QString &path);
    void Add(const QString &path);
    // The rows' ItemPaths, first to last.
    QStringList Rows() const;
    QString CountLine() const;
    // Drops the addresses (a text/uri-list) on the list as a file manager would; answers
    // whether the drop was taken.
    bool Drop(const QList<QByteArray> &uris);
    void SetSave(bool on);
    QString ListFilePath() const;

    MainWindow *window = nullptr;
    Listbox *list = nullptr;
};
