/*
 * Exercises the main window's item list as a user meets it: adding and dropping items, removing,
 * sorting, picking in the open dialog and using the contextual menu, with real files behind the
 * rows. Tests put items in through Add, Drop or the window itself, then read them back as the
 * paths the rows stand for and as the count line. The duplicate check has to follow every change
 * to the rows, so several tests remove items and offer them again. Dialogs, questions and menus
 * block the call that opens them; whatever answers them is therefore armed first and runs from the
 * event loop inside that call.
 */
#include "ItemListFixture.h"

#include "core/Globals.h"
#include "core/Pictures.h"
#include "core/TextCompare.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/MenuItem.h"
#include "framework/OpenDialogMBS.h"
#include "mainwindow/MainWindow.h"
#include "support/ModalAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives the percent-encoded form that a drag carries, so "b b.txt" ends in "b%20b.txt". It starts
// from a QString, so names that are not valid UTF-8 cannot go through it; the test for those
// builds its address from bytes.
QByteArray FileUri(const QString &path)
{
    return QUrl::fromLocalFile(path).toEncoded();
}

} // namespace

TEST_F(ItemListTest, RowCellsHelpTagsAndIcon)
{
    const QString empty = MakeFile(u"docs/empty.txt"_s);
    const QString sized = MakeFile(u"docs/report.pdf"_s, QByteArray(1234, 'x'));
    const QString folder = MakeFolder(u"docs/photos"_s);
    Add(empty);
    Add(sized);
    Add(folder);

    const QString docs = PathIn(u"docs"_s);
    ASSERT_EQ(list->ListCount(), 3);
    EXPECT_EQ(list->Cell(0, 0), u"empty.txt"_s);
    EXPECT_EQ(list->Cell(0, 1), docs);
    // The help tag belongs to the Location column and holds the folder, a line break and the size,
    // with thousands set apart: 1234 bytes become "1,234 Bytes".
    EXPECT_EQ(list->CellHelpTag(0, 1), docs + u"\n0 Bytes"_s);
    EXPECT_EQ(list->CellHelpTag(1, 1), docs + u"\n1,234 Bytes"_s);
    EXPECT_EQ(list->Cell(2, 0), u"photos"_s);
    EXPECT_EQ(list->CellHelpTag(2, 1), docs) << "a folder's help tag has one line";
    EXPECT_EQ(list->CellHelpTag(0, 0), QString()) << "the Name column has no help tag";
    EXPECT_EQ(Rows(), (QStringList{empty, sized, folder}));
    for (int row = 0; row < 3; ++row) {
        const QIcon icon = list->topLevelItem(row)->icon(0);
        EXPECT_FALSE(icon.isNull());
        // Without sizes, value(0) gives an invalid size whose width is -1, so the check fails
        // instead of reading past the end.
        EXPECT_EQ(icon.availableSizes().value(0).width(), 16);
    }
}

TEST_F(ItemListTest, RowsOfOneKindShareOnePicture)
{
    // Rows of one kind: names with one extension, folders, names without an extension.
    const QStringList paths{MakeFile(u"a.txt"_s), MakeFolder(u"one"_s), MakeFile(u"File 1"_s), MakeFile(u"b.txt"_s),
        MakeFolder(u"two"_s), MakeFile(u"File 2"_s), MakeFile(u"c.TXT"_s)};
    for (const QString &path : paths)
        Add(path);
    ASSERT_EQ(list->ListCount(), 7);
    // Icons have the same cache key only when they share their data, so equal keys mean one shared
    // picture and not two that merely look alike.
    const auto picture = [this](int row) { return list->topLevelItem(row)->icon(0).cacheKey(); };
    EXPECT_EQ(picture(0), picture(3));
    // Row 6 is "c.TXT": the letter case of an extension does not make another kind.
    EXPECT_EQ(picture(0), picture(6));
    EXPECT_EQ(picture(1), picture(4));
    EXPECT_EQ(picture(2), picture(5));
    EXPECT_NE(picture(0), picture(1)) << "a file and a folder look different";
}

TEST_F(ItemListTest, DuplicatesAreNotAdded)
{
    const QString file = MakeFile(u"a/Notes.txt"_s);
    const QString folder = MakeFolder(u"a/Sub"_s);
    Add(file);
    Add(folder);
    ASSERT_EQ(CountLine(), u"2 items for shredding"_s);

    struct Case {
        const char *what;
        QString path;
    };
    const Case cases[] = {
        {"the same file", file},
        {"the folder, whose path ends with a separator", folder + u'/'},
    };
    for (const Case &c : cases) {
        Add(c.path);
        EXPECT_EQ(list->ListCount(), 2) << c.what;
    }
    EXPECT_EQ(CountLine(), u"2 items for shredding"_s);

    // Names that differ only in letter case are other files: each gets its row, once.
    const QString upper = MakeFile(u"a/NOTES.TXT"_s);
    const QString mixed = MakeFile(u"a/notes.Txt"_s);
    const QString otherFolder = MakeFolder(u"a/SUB"_s);
    // The second pass offers the same three items again, and the rows checked after it must still
    // show each of them once.
    for (int twice = 0; twice < 2; ++twice) {
        Add(upper);
        Add(mixed);
        Add(otherFolder + u'/');
    }
    EXPECT_EQ(Rows(), (QStringList{file, folder, upper, mixed, otherFolder}));
    // Takes out the three rows just added, so that the drops below start from the file and the
    // folder alone.
    list->clearSelection();
    for (int row = 2; row < 5; ++row)
        list->SetSelected(row, true);
    window->RemoveItems();

    // The same folder dropped twice adds it once; a drop of its parent is a new item.
    ASSERT_TRUE(Drop({FileUri(folder)}));
    ASSERT_TRUE(Drop({FileUri(folder + u'/')}));
    EXPECT_EQ(list->ListCount(), 2);
    ASSERT_TRUE(Drop({FileUri(PathIn(u"a"_s))}));
    EXPECT_EQ(Rows(), (QStringList{file, folder, PathIn(u"a"_s)}));

    // Once a row is gone its item can be added again: the index follows every removal.
    list->SetSelected(0, true);
    window->RemoveItems();
    Add(file);
    EXPECT_EQ(Rows(), (QStringList{folder, PathIn(u"a"_s), file}));
    // Clearing the whole list is another way for rows to go, and it too has to forget their items.
    list->DeleteAllRows();
    Add(file);
    EXPECT_EQ(Rows(), QStringList{file});
}

// Rows are told apart by the paths the file system knows: names that are not valid UTF-8 by
// their bytes (they all decode to U+FFFD), names of blanks alone as they are, and the root,
// shown as "File System", once however its path is written.
TEST_F(ItemListTest, DistinctItemsGetTheirOwnRowsAndEachItemOneRow)
{
    const QByteArray work = QFile::encodeName(m_work);
    // Makes the file with the system call and the item from the raw bytes, since a QString could
    // not carry these names unchanged.
    const auto makeNative = [&work](const QByteArray &relative) {
        const QByteArray path = work + '/' + relative;
        // If open fails it gives -1, and closing -1 fails as well, so one check covers both calls.
        EXPECT_EQ(::close(::open(path.constData(), O_CREAT | O_WRONLY, 0644)), 0) << path.constData();
        return *FolderItem::FromNativePath(path);
    };
    ASSERT_EQ(::mkdir((work + "/caf\xe9").constData(), 0755), 0);
    ASSERT_EQ(::mkdir((work + "/caf\xe8").constData(), 0755), 0);
    MakeFolder(u"sub"_s);
    // The order matters, as the checks below go by row number: 0 to 4 for the odd bytes, 5 and 6
    // for the names of one blank, 7 for the root.
    const QList<FolderItem> distinct{
        makeNative("x\xe9.txt"),
        makeNative("x\xe8.txt"),
        makeNative("x\xef\xbf\xbd.txt"), // a valid name holding U+FFFD itself
        makeNative("caf\xe9/a.txt"),
        makeNative("caf\xe8/a.txt"),
        makeNative(" "),
        makeNative("sub/ "),
        Item(u"/"_s),
    };
    for (const FolderItem &item : distinct)
        window->AddItem(item);
    ASSERT_EQ(list->ListCount(), distinct.size());
    // The root in row 7 is left out and checked by itself, because its row gives a path made from
    // the display name.
    for (int row = 0; row < 7; ++row)
        EXPECT_EQ(window->RowNativePath(row), distinct.at(row).NativePath()) << row;
    EXPECT_EQ(list->Cell(5, 1), m_work);
    EXPECT_EQ(list->Cell(6, 1), PathIn(u"sub"_s)) << "a name of blanks alone keeps its folder";
    EXPECT_EQ(window->RowItemPath(7), u"/File System"_s);

    for (const FolderItem &item : distinct)
        window->AddItem(item);
    // Another spelling of the root: repeated slashes count as one, so this is the item already in
    // row 7.
    window->AddItem(*FolderItem::FromNativePath("//"));
    EXPECT_EQ(list->ListCount(), distinct.size()) << "each item is listed once";
    EXPECT_EQ(CountLine(), u"8 items for shredding"_s);
}

TEST_F(ItemListTest, NothingIsAddedWhileShredding)
{
    const QString file = MakeFile(u"f.txt"_s);
    Globals::Shredding = true;
    Add(file);
    // The drop is still taken during a run, but no row comes of it.
    const bool taken = Drop({FileUri(file)});
    // Set back before the checks, since the flag is global and would otherwise stop later tests
    // from adding anything.
    Globals::Shredding = false;
    EXPECT_TRUE(taken);
    EXPECT_EQ(list->ListCount(), 0);
}

TEST_F(ItemListTest, CountLine)
{
    // With no rows yet, nothing has written the line, so the update is asked for. Zero takes the
    // plural.
    window->UpdateCount();
    EXPECT_EQ(CountLine(), u"0 items for shredding"_s);
    Add(MakeFile(u"one"_s));
    EXPECT_EQ(CountLine(), u"1 item for shredding"_s);
    Add(MakeFile(u"two"_s));
    EXPECT_EQ(CountLine(), u"2 items for shredding"_s);
    // Add gives rows to paths that name nothing on disk, so no files are needed here. With the two
    // above, 1232 more make 1234, enough to show the thousands separator.
    for (int i = 0; i < 1232; ++i)
        Add(PathIn(u"missing-%1"_s.arg(i)));
    EXPECT_EQ(CountLine(), u"1,234 items for shredding"_s);
}

TEST_F(ItemListTest, DropOfThreeFilesKeepsTheDragOrderAndIgnoresTheRest)
{
    const QString c = MakeFile(u"c.txt"_s);
    const QString a = MakeFile(u"a.txt"_s);
    const QString b = MakeFile(u"b b.txt"_s);
    // Only the three existing local files become rows, in the order of the drag (c, a, b) and not
    // sorted. The comment, the web address, the path on another host, the file that does not exist
    // and the loose text are passed over without spoiling the rest.
    ASSERT_TRUE(Drop({FileUri(c), "# a comment", "https://example.org/a.txt", "file://elsewhere.example/etc/passwd",
        FileUri(PathIn(u"missing.txt"_s)), FileUri(a), "just text", FileUri(b)}));
    EXPECT_EQ(Rows(), (QStringList{c, a, b}));
    EXPECT_EQ(CountLine(), u"3 items for shredding"_s);

    // With no local file in the data at all the drop is refused, while the mixed one above was
    // taken.
    EXPECT_FALSE(Drop({"https://example.org/a.txt"})) << "a remote address is not taken";
    EXPECT_FALSE(Drop({"plain text"}));
    EXPECT_EQ(list->ListCount(), 3);
}

TEST_F(ItemListTest, DropKeepsNamesThatAreNotUtf8AndLinksAsThemselves)
{
    const QByteArray folder = QFile::encodeName(m_work);
    // The byte 0xe9 alone is not valid UTF-8, so decoding the name to text and encoding it again
    // would not give the same file.
    const QByteArray odd = folder + "/caf\xe9.txt";
    QFile(QFile::decodeName(odd)).remove();
    ASSERT_EQ(::close(::open(odd.constData(), O_CREAT | O_WRONLY, 0644)), 0);
    const QString target = MakeFile(u"target.txt"_s);
    const QString link = PathIn(u"link"_s);
    ASSERT_TRUE(QFile::link(target, link));

    // The first address is encoded straight from the bytes: the slashes stay and the odd byte
    // becomes "%E9". The second names a link, which must arrive as the link and not as its target.
    ASSERT_TRUE(Drop({"file://" + odd.toPercentEncoding("/"), FileUri(link)}));
    ASSERT_EQ(list->ListCount(), 2);
    ASSERT_TRUE(window->RowItem(0));
    EXPECT_EQ(window->RowItem(0)->NativePath(), odd);
    EXPECT_TRUE(window->RowItem(0)->Exists());
    EXPECT_EQ(window->RowItemPath(1), link);
    EXPECT_TRUE(window->RowItem(1)->IsSymbolicLink());
}

TEST_F(ItemListTest, RemoveItems)
{
    const QString a = MakeFile(u"a"_s), b = MakeFile(u"b"_s), c = MakeFile(u"c"_s);
    Add(a);
    Add(b);
    Add(c);
    list->clearSelection();
    // Blanked first, so that the text found afterwards can only have come from RemoveItems.
    window->stCount()->SetText(QString());
    window->RemoveItems();
    EXPECT_EQ(list->ListCount(), 3) << "nothing selected, nothing removed";
    EXPECT_EQ(CountLine(), u"3 items for shredding"_s) << "the count line is still updated";

    // The rows on both sides of b go in one call, so removing one must not shift which row is
    // meant by the other.
    list->SetSelected(0, true);
    list->SetSelected(2, true);
    window->RemoveItems();
    EXPECT_EQ(Rows(), QStringList{b});
    EXPECT_TRUE(QFile::exists(a) && QFile::exists(c)) << "the items on disk are not touched";
}

TEST_F(ItemListTest, RemoveItemsNonExist)
{
    const QString kept = MakeFile(u"kept"_s);
    const QString gone = MakeFile(u"gone"_s);
    const QString dangling = PathIn(u"dangling"_s);
    // The link leads nowhere from the start. Asking whether the target exists would drop its row;
    // what counts is the link itself.
    ASSERT_TRUE(QFile::link(PathIn(u"nowhere"_s), dangling));
    Add(kept);
    Add(gone);
    Add(dangling);
    // The root goes in as an item, but its row gives back "/File System", which names nothing on
    // disk. Its row therefore goes together with that of the deleted file.
    window->AddItem(*FolderItem::FromPath(u"/"_s));
    EXPECT_EQ(window->RowItemPath(3), u"/File System"_s) << "the root rebuilds to a path that names no item";
    ASSERT_TRUE(QFile::remove(gone));

    window->RemoveItemsNonExist();
    EXPECT_EQ(Rows(), (QStringList{kept, dangling})) << "a link whose target is gone is still an item";
}

// Removing many rows at once, scattered or in a few runs, leaves the other rows exactly as
// removing them one by one would: their order, their selection and their help tags; and the
// duplicate test afterwards knows exactly the rows that stayed.
TEST_F(ItemListTest, RemovingManyRowsKeepsTheOthersAsTheyWere)
{
    struct Row {
        QString path;
        QString helpTag;
        bool selected = false;
    };
    // Rows are recorded by path, help tag and selection rather than by number, since numbers
    // change when rows go.
    const auto snapshot = [this] {
        QList<Row> rows;
        for (int row = 0; row < list->ListCount(); ++row)
            rows.append({window->RowItemPath(row), list->CellHelpTag(row, 1), list->Selected(row)});
        return rows;
    };
    const auto same = [](const QList<Row> &a, const QList<Row> &b) {
        // The sizes are compared first, so the loop can use one index for both lists.
        if (a.size() != b.size())
            return false;
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (a[i].path != b[i].path || a[i].helpTag != b[i].helpTag || a[i].selected != b[i].selected)
                return false;
        }
        return true;
    };
    // Files of different sizes in a few folders, the rows interleaved, and a folder reached
    // through a link to it.
    MakeFolder(u"real"_s);
    ASSERT_TRUE(QFile::link(PathIn(u"real"_s), PathIn(u"linked"_s)));
    QStringList paths;
    for (int i = 0; i < 150; ++i) {
        // Neighbouring rows lie in different folders: 0, 1 and 2 in d0, d1 and d2, and each row
        // ending in 9 in the linked one. File i is i bytes long, so each help tag differs and a
        // tag that moved to another row would show.
        const QString folder = i % 10 == 9 ? u"linked"_s : u"d%1"_s.arg(i % 3);
        MakeFolder(folder);
        paths << MakeFile(folder + u"/f%1"_s.arg(i), QByteArray(i, 'x'));
    }
    // Starts each case from the same 150 rows in the order of the paths, so row i is paths[i], and
    // the selected and gone functions can both go by that one number.
    const auto refill = [&] {
        list->DeleteAllRows();
        for (const QString &path : std::as_const(paths))
            Add(path);
        list->clearSelection();
    };

    struct Case {
        const char *what;
        std::function<bool(int)> selected;
        std::function<bool(int)> gone; // for Remove non-existent items; none: Remove
    };
    // An empty second function means that the selected rows are removed; otherwise it names the
    // files that disappear. The last case picks rows with remainder 3 while those with remainder 1
    // are selected, so no selected row goes and no Change is expected.
    const Case cases[] = {
        {"Remove, every third row selected", [](int i) { return i % 3 == 0; }, nullptr},
        {"Remove, two runs of rows", [](int i) { return (i >= 10 && i < 40) || i >= 140; }, nullptr},
        {"Remove, every row", [](int) { return true; }, nullptr},
        {"Remove missing, scattered, selection kept", [](int i) { return i % 4 == 1; },
            [](int i) { return i % 7 == 2 || i % 5 == 0; }},
        {"Remove missing, one run", [](int i) { return i % 2 == 0; }, [](int i) { return i >= 50 && i < 60; }},
        {"Remove missing, scattered, none of them selected", [](int i) { return i % 4 == 1; },
            [](int i) { return i % 4 == 3; }},
    };
    for (const Case &c : cases) {
        refill();
        for (int row = 0; row < list->ListCount(); ++row)
            list->SetSelected(row, c.selected(row));
        // The result is worked out from the rows as they were, by leaving out those that must go
        // and keeping the order.
        QList<Row> expected;
        const QList<Row> before = snapshot();
        for (int i = 0; i < before.size(); ++i) {
            const bool goes = c.gone ? c.gone(i) : before[i].selected;
            if (!goes)
                expected << before[i];
        }
        bool selectedGo = false;
        // Remove takes only selected rows, so one selected row is enough to expect a change. For
        // missing items a row has to be both selected and gone.
        for (int i = 0; i < before.size(); ++i)
            selectedGo = selectedGo || (before[i].selected && (c.gone ? c.gone(i) : true));
        // The current row, one that stays (the last), in the second column: it stays current.
        int stays = static_cast<int>(before.size()) - 1;
        // Walks back from the last row to one that stays. With the runs 10 to 39 and 140 to 149 it
        // stops at 139; when every row goes it ends at -1, and the checks on the current row are
        // skipped.
        while (stays >= 0 && (c.gone ? c.gone(stays) : before[stays].selected))
            --stays;
        if (stays >= 0)
            list->selectionModel()->setCurrentIndex(list->model()->index(stays, 1), QItemSelectionModel::NoUpdate);
        int changes = 0;
        // Connected only now, so the selecting done while setting up is not counted.
        const QMetaObject::Connection counting = QObject::connect(list, &Listbox::Change, [&changes] { ++changes; });
        if (c.gone) {
            for (int i = 0; i < paths.size(); ++i) {
                if (c.gone(i)) {
                    // Renaming makes the item vanish from its path and can be undone afterwards,
                    // which the later cases need, as they use the same files.
                    ASSERT_TRUE(QFile::rename(paths[i], paths[i] + u".away"_s));
                }
            }
            window->RemoveItemsNonExist();
            for (int i = 0; i < paths.size(); ++i) {
                if (c.gone(i)) {
                    ASSERT_TRUE(QFile::rename(paths[i] + u".away"_s, paths[i]));
                }
            }
        } else {
            window->RemoveItems();
        }
        // The connection writes to a counter local to this round, while the list lives on, so it
        // has to end here.
        QObject::disconnect(counting);
        // The selection changed, as far as anyone listening can tell, exactly when selected rows went.
        EXPECT_EQ(changes > 0, selectedGo) << c.what;
        EXPECT_TRUE(same(snapshot(), expected)) << c.what;
        if (stays >= 0) {
            EXPECT_EQ(list->currentIndex().column(), 1) << c.what;
            EXPECT_EQ(window->RowItemPath(list->currentIndex().row()), before[stays].path) << c.what;
        }
        EXPECT_EQ(CountLine(), u"%1 item%2 for shredding"_s.arg(expected.size()).arg(expected.size() == 1 ? u""_s : u"s"_s))
            << c.what;

        // Items whose rows went are new again; those whose rows stayed are still listed.
        for (const QString &path : std::as_const(paths))
            Add(path);
        // Offering all the paths again must bring the count back to exactly 150. Fewer rows would
        // mean that a removed item is still remembered, more that a listed one was forgotten.
        EXPECT_EQ(list->ListCount(), paths.size()) << c.what;
    }
}

// Sorting by a heading orders the rows by Location then Name, letter case ignored, equal keys
// in their former order; each row keeps its selection and help tag.
TEST_F(ItemListTest, SortingKeepsEachRowsSelectionAndHelpTag)
{
    const QStringList names{u"b"_s, u"B"_s, u"a"_s, u"\u00c4x"_s, u"\u00e4y"_s, u"Zeta"_s, u"zeta.txt"_s, u"_"_s,
        u"\U0001F600"_s, u"10"_s, u"9"_s, u"K"_s, u"\u212a"_s};
    QStringList paths;
    // Folders "X" and "x" differ only in letter case, and so do the names "b" and "B". Four rows
    // therefore compare as equal, which shows whether ties keep their order.
    for (const QString &folder : {u"X"_s, u"x"_s, u"y"_s}) {
        for (const QString &name : names)
            paths << MakeFile(folder + u'/' + name, name.toUtf8());
    }
    for (const QString &path : std::as_const(paths))
        Add(path);
    for (int row = 0; row < list->ListCount(); ++row)
        list->SetSelected(row, row % 3 == 1);
    // Kept by path, because sorting changes the row numbers.
    QHash<QString, std::pair<QString, bool>> rowOf;
    QList<int> order;
    for (int row = 0; row < list->ListCount(); ++row) {
        rowOf.insert(window->RowItemPath(row), {list->CellHelpTag(row, 1), list->Selected(row)});
        order << row;
    }
    // The sort key is the location directly followed by the name, with no separator between them.
    const auto keyOf = [this](int row) { return list->Cell(row, 1) + list->Cell(row, 0); };
    QList<int> ascending = order;
    // Sorts row numbers, not rows, and reads the keys from the list, so it has to run before the
    // list itself is sorted.
    std::stable_sort(ascending.begin(), ascending.end(),
        [&](int a, int b) { return TextCompare(keyOf(a), keyOf(b)) < 0; });
    QStringList expected;
    for (const int row : std::as_const(ascending))
        expected << window->RowItemPath(row);

    QHeaderView *heading = list->header();
    // Moving the sort indicator makes the list sort, as a click on a heading does. Column 0 is
    // used here and column 1 below; both must order by the same key.
    heading->setSortIndicator(0, Qt::AscendingOrder);
    EXPECT_EQ(Rows(), expected);
    for (int row = 0; row < list->ListCount(); ++row) {
        const auto &[helpTag, selected] = rowOf.value(window->RowItemPath(row));
        EXPECT_EQ(list->CellHelpTag(row, 1), helpTag) << row;
        EXPECT_EQ(list->Selected(row), selected) << row;
    }
    // Descending: the reverse order, except that rows with equal keys keep their order.
    QList<int> now = order;
    // The list is in ascending order by now, and these numbers refer to that order. The arguments
    // are swapped instead of the result being reversed, since a reversal would turn round the rows
    // with equal keys too.
    std::stable_sort(now.begin(), now.end(), [&](int a, int b) { return TextCompare(keyOf(b), keyOf(a)) < 0; });
    QStringList descending;
    for (const int row : std::as_const(now))
        descending << window->RowItemPath(row);
    heading->setSortIndicator(1, Qt::DescendingOrder);
    EXPECT_EQ(Rows(), descending);
}

TEST_F(ItemListTest, StripedRowsKeepTheSelectionHighlight)
{
    for (int i = 0; i < 4; ++i)
        Add(MakeFile(u"f%1"_s.arg(i)));
    list->clearSelection();
    list->SetSelected(2, true);
    const QImage shot = list->viewport()->grab().toImage();
    const QColor even = Globals::GetThemeColor(56);
    const QColor odd = Globals::GetThemeColor(57);
    // With two equal colours the stripes could be absent and the checks below would still pass.
    ASSERT_NE(even, odd);
    for (int row = 0; row < 4; ++row) {
        const QRect rect = list->visualItemRect(list->topLevelItem(row));
        for (int column = 0; column < 2; ++column) {
            // The point looked at lies 3 pixels in from the right edge and 1 below the top of the
            // cell, to meet the background and not the text.
            const int x = list->header()->sectionViewportPosition(column) + list->header()->sectionSize(column) - 3;
            const QColor seen = shot.pixelColor(x, rect.top() + 1);
            if (row == 2)
                EXPECT_NE(seen, even) << "the selected row shows the highlight";
            else
                EXPECT_EQ(seen, row % 2 == 0 ? even : odd) << "row " << row << " column " << column;
        }
    }
}

TEST_F(ItemListTest, HeadingClickSortsByLocationThenName)
{
    // Keys Location + Name: ".../a/bzz" and ".../a/bca"; the second sorts first.
    const QString zz = MakeFile(u"a/b/zz"_s);
    const QString a = MakeFile(u"a/bc/a"_s);
    // Its key ends in "a/BZY" and, with letter case ignored, comes between "a/bca" and "a/bzz". A
    // comparison that minds letter case would put it first.
    const QString upper = MakeFile(u"a/B/ZY"_s);
    Add(zz);
    Add(a);
    Add(upper);
    ASSERT_EQ(Rows(), (QStringList{zz, a, upper}));

    QHeaderView *heading = list->header();
    const QPoint locationHeading(heading->sectionViewportPosition(1) + 5, heading->height() / 2);
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, Qt::NoModifier, locationHeading);
    const QStringList ascending{a, upper, zz};
    const QStringList descending{zz, upper, a};
    // The test does not settle which direction the first click gives. It reads the indicator and
    // expects the matching order, and the second click is checked the same way.
    EXPECT_EQ(Rows(), heading->sortIndicatorOrder() == Qt::AscendingOrder ? ascending : descending);
    QTest::mouseClick(heading->viewport(), Qt::LeftButton, Qt::NoModifier, locationHeading);
    EXPECT_EQ(Rows(), heading->sortIndicatorOrder() == Qt::AscendingOrder ? ascending : descending);

    list->sortItems(0, Qt::AscendingOrder);
    EXPECT_EQ(Rows(), ascending) << "either heading sorts by the same key";

    // A row added after a sort is appended at the end and filled there.
    const QString early = MakeFile(u"0/early"_s);
    // Its folder "0" would come first in sorted order, so finding it last shows that adding does
    // not sort again.
    Add(early);
    EXPECT_EQ(Rows(), (QStringList{a, upper, zz, early}));
}

TEST_F(ItemListTest, FitStringIn)
{
    const QString letters = u"abcdefghijklmnopqrstuvwxyz"_s;
    // With 10 the first 2 and the last 6 characters are kept around the dots; with 4 nothing is
    // left at the front and the last 3 stay. The end gets more room, so a name's extension remains
    // visible.
    EXPECT_EQ(window->FitStringIn(letters, 10), u"ab...uvwxyz"_s);
    // A text no longer than the limit comes back unchanged, whether it just fits or has room to
    // spare.
    EXPECT_EQ(window->FitStringIn(letters, 26), letters);
    EXPECT_EQ(window->FitStringIn(letters, 30), letters);
    EXPECT_EQ(window->FitStringIn(letters, 4), u"...xyz"_s);
    // Characters, not UTF-16 units: an emoji counts once and is never cut in two.
    const QString faces = u"\U0001F600\U0001F601\U0001F602\U0001F603\U0001F604\U0001F605\U0001F606\U0001F607"_s;
    // Eight faces take sixteen UTF-16 units, so coming back whole with a limit of 8 shows that
    // characters are counted.
    EXPECT_EQ(window->FitStringIn(faces, 8), faces);
    EXPECT_EQ(window->FitStringIn(faces, 7), u"...\U0001F604\U0001F605\U0001F606\U0001F607"_s);
    // The six characters kept at the end are two faces and ".txt".
    EXPECT_EQ(window->FitStringIn(u"report \U0001F600\U0001F601\U0001F602.txt"_s, 10), u"re...\U0001F601\U0001F602.txt"_s);
}

TEST_F(ItemListTest, OpenDialogAddsFilesAndFoldersTogether)
{
    QString startedIn;
    // Notes the folder the dialog opened in and then cancels it, for the cases where only the
    // starting folder matters.
    const auto cancelNoting = [&startedIn](QWidget *modal) {
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            startedIn = dialog->directory().absolutePath();
            dialog->reject();
        }
    };
    const QString home = m_root.path() + u"/home"_s;
    const QString docs = home + u"/Documents"_s;
    const QString file = docs + u"/letter.txt"_s;
    WriteFile(file, "x");
    ASSERT_TRUE(QDir().mkpath(docs + u"/Album"_s));
    MakeFile(u"elsewhere/other.txt"_s);

    AnswerNextModal([&startedIn](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_TRUE(dialog);
        // Whatever goes wrong below, the dialog must not stay open.
        const auto closeAnyway = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        startedIn = dialog->directory().absolutePath();
        // The views are found by the object names Qt gives them in its own dialog, so this works
        // only as long as a native dialog is not shown instead.
        auto *view = dialog->findChild<QListView *>(u"listView"_s);
        auto *model = dialog->findChild<QFileSystemModel *>();
        ASSERT_TRUE(view && model);
        const QModelIndex root = model->index(startedIn);
        // The file model reads folders in the background, so the two entries have to arrive before
        // they can be selected.
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(root) >= 2; }, 5000));
        view->selectionModel()->clearSelection();
        for (const QString &name : {u"Album"_s, u"letter.txt"_s})
            view->selectionModel()->select(
                model->index(startedIn + u'/' + name), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        ASSERT_TRUE(buttons);
        for (QPushButton *button : buttons->findChildren<QPushButton *>()) {
            // The button is found by its role, so its label and language do not matter.
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                button->click();
        }
    });
    window->AddItems();
    EXPECT_EQ(startedIn, docs) << "the first dialog starts in the Documents folder";
    EXPECT_EQ(list->ListCount(), 2);
    // The order in which the dialog hands over its choice is not part of the check, so the rows
    // are sorted before comparing.
    QStringList rows = Rows();
    rows.sort();
    EXPECT_EQ(rows, (QStringList{docs + u"/Album"_s, file}));
    // The folder of the choice is remembered, and the next dialog starts there.
    EXPECT_EQ(window->InitialPickFolder, docs);
    EXPECT_EQ(CountLine(), u"2 items for shredding"_s);

    window->InitialPickFolder = PathIn(u"elsewhere"_s);
    AnswerNextModal(cancelNoting);
    window->AddItems();
    EXPECT_EQ(startedIn, PathIn(u"elsewhere"_s));
    EXPECT_EQ(list->ListCount(), 2) << "Cancel adds nothing";

    // Without a Documents folder the first dialog starts in the home folder.
    ASSERT_TRUE(QDir(docs).removeRecursively());
    // Forgets the remembered folder, so that the starting folder is chosen afresh, now without
    // Documents.
    window->InitialPickFolder.clear();
    AnswerNextModal(cancelNoting);
    window->AddItems();
    EXPECT_EQ(startedIn, home);
}

// Typed text in the open dialog works as in every file dialog: a folder's path opens the
// folder, a missing name is reported and the dialog stays, a file's name chooses the file.
TEST_F(ItemListTest, TypedPathsInTheOpenDialogOpenFoldersAndReportMissingNames)
{
    const QString outer = MakeFolder(u"typed"_s);
    const QString inner = MakeFolder(u"typed/Inner"_s);
    const QString file = MakeFile(u"typed/Inner/a.txt"_s, "keep");
    window->InitialPickFolder = m_work;

    QStringList steps;
    AnswerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_TRUE(dialog);
        const auto closeAnyway = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        auto *edit = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        auto *model = dialog->findChild<QFileSystemModel *>();
        ASSERT_TRUE(edit && model);
        // What a step leaves: the folder shown, or the message that came up.
        const auto typeAndReturn = [&](const QString &text) {
            QString message;
            // The message box blocks inside the key press that brings it up, so only a timer can
            // reach it. It notes the text and closes the box, which lets the key press return.
            QTimer answerer;
            answerer.setInterval(5);
            QObject::connect(&answerer, &QTimer::timeout, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (box && box->isVisible()) {
                    message = box->text();
                    box->close();
                }
            });
            answerer.start();
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
            QTest::qWait(50);
            answerer.stop();
            // A closed dialog counts first, then a message, and only without either the folder
            // shown. The message's line breaks and runs of blanks are reduced to single blanks for
            // the comparison.
            const QString result = !dialog->isVisible() ? u"closed"_s
                : message.isEmpty()                     ? dialog->directory().absolutePath()
                                                        : message.simplified();
            steps << result;
        };
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(model->index(m_work)) >= 1; }, 5000));
        // The steps build on each other: "Inner" is a relative name and works because the step
        // before went back to the outer folder, and "a.txt" is found because the dialog then shows
        // the inner one. That last step chooses the file and closes the dialog.
        typeAndReturn(inner);
        typeAndReturn(outer + u'/');
        typeAndReturn(u"Inner"_s);
        typeAndReturn(u"nosuch.txt"_s);
        typeAndReturn(u"a.txt"_s);
    });
    window->AddItems();
    EXPECT_EQ(steps, (QStringList{inner, outer, inner, u"nosuch.txt File not found. Please verify the correct file name was given."_s,
                         u"closed"_s}));
    EXPECT_EQ(Rows(), QStringList{file});

    // After typing, a folder picked in the view and Open chooses that folder.
    window->InitialPickFolder = outer;
    AnswerNextModal([&](QWidget *modal) {
        auto *dialog = qobject_cast<QFileDialog *>(modal);
        ASSERT_TRUE(dialog);
        const auto closeAnyway = qScopeGuard([dialog] {
            if (dialog->isVisible())
                dialog->reject();
        });
        auto *edit = dialog->findChild<QLineEdit *>(u"fileNameEdit"_s);
        auto *model = dialog->findChild<QFileSystemModel *>();
        ASSERT_TRUE(edit && model);
        // The view the dialog shows: the list or the detail view.
        QAbstractItemView *view = nullptr;
        for (const QString &name : {u"listView"_s, u"treeView"_s}) {
            if (auto *candidate = dialog->findChild<QAbstractItemView *>(name); candidate && candidate->isVisible())
                view = candidate;
        }
        ASSERT_TRUE(view);
        // A widget has the focus only in an active window, and the check after the click asks for
        // it.
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        ASSERT_TRUE(QTest::qWaitFor([&] { return model->rowCount(model->index(outer)) >= 1; }, 5000));
        edit->setFocus();
        // Typed without Return, so the text is still in the field when the row is clicked; the
        // click has to win over it.
        QTest::keyClicks(edit, u"Inner"_s);
        // The outer folder holds only "Inner", so the first row under the view's root is the one
        // wanted.
        const QRect row = view->visualRect(view->model()->index(0, 0, view->rootIndex()));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        ASSERT_TRUE(view->hasFocus());
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        ASSERT_TRUE(buttons);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    });
    window->AddItems();
    // The folder itself became a row, rather than being opened as the same name typed with Return
    // was.
    EXPECT_EQ(Rows(), (QStringList{file, inner}));
}

TEST_F(ItemListTest, ContextualClickPopsUpTheFileMenuThenTheListHandlesTheClick)
{
    Add(MakeFile(u"a"_s));
    Add(MakeFile(u"b"_s));
    list->clearSelection();
    ASSERT_TRUE(window->FileMenu());

    QWidget *shown = nullptr;
    // Looks again every 10 ms until a popup is up, notes it and closes it. The menu holds up the
    // click that opened it, so the closing has to come from the event loop.
    std::function<void()> closePopup = [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            shown = popup;
            popup->close();
            return;
        }
        QTimer::singleShot(10, closePopup);
    };
    QTimer::singleShot(0, closePopup);
    const QPoint second = list->visualItemRect(list->topLevelItem(1)).center();
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, second);
    EXPECT_EQ(shown, window->FileMenu()->Menu());
    EXPECT_TRUE(list->Selected(1)) << "the clicked row is selected";

    shown = nullptr;
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->topLevelItem(0)).center());
    EXPECT_EQ(shown, nullptr) << "a plain click shows no menu";
    EXPECT_TRUE(list->Selected(0));
    // Five pixels above the lower edge lies below both rows, where no item is hit.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, list->viewport()->height() - 5));
    EXPECT_TRUE(list->Selected(0)) << "a click in the empty part keeps the selection";
}

// Right-clicks the row (or, with row -1, the empty part of the list) and chooses the File
// menu's command with this text from the contextual menu.
static void ChooseFromContextualMenu(Listbox *list, int row, const QString &command)
{
    // Waits for the menu by starting itself again every 10 ms, as the menu appears only after the
    // click further down.
    std::function<void()> choose = [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            QTimer::singleShot(10, choose);
            return;
        }
        for (QAction *action : menu->actions()) {
            // Menu texts carry "&" as the mark of their shortcut letter, which is taken out before
            // comparing.
            if (action->text().remove(u'&') == command) {
                // Makes the entry active and presses Return, so the command runs the way it does
                // for someone using the keyboard.
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        // When no entry has this text the menu is closed all the same; otherwise the click would
        // never return.
        menu->close();
    };
    // Started before the click, because the click comes back only when the menu has closed.
    QTimer::singleShot(0, choose);
    const QPoint at = row >= 0 ? list->visualItemRect(list->topLevelItem(row)).center()
                               : QPoint(5, list->viewport()->height() - 5);
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, at);
}

TEST_F(ItemListTest, ContextualMenuActsOnTheRowThatWasClicked)
{
    const QString folderA = MakeFolder(u"folderA"_s);
    Add(folderA);
    Add(MakeFile(u"file1.txt"_s, "keep"));
    Add(MakeFile(u"file2.txt"_s, "keep"));
    const auto leftClick = [this](int row) {
        QTest::mouseClick(
            list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->topLevelItem(row)).center());
    };
    const auto selectedRows = [this] {
        QList<int> rows;
        for (int row = 0; row < list->ListCount(); ++row)
            if (list->Selected(row))
                rows << row;
        return rows;
    };

    // A row outside the selection becomes the selection before the menu opens.
    leftClick(0);
    QString question;
    // The answer is armed before the menu is used. The question's text shows which rows the
    // command was about to act on, and "No" keeps the files.
    AnswerQuestion(u"No"_s, &question);
    ChooseFromContextualMenu(list, 1, u"Shred selected"_s);
    EXPECT_EQ(question, u"Are you sure you want to shred the item \"file1.txt\"?"_s);
    EXPECT_EQ(selectedRows(), (QList<int>{1}));

    // A row that is part of the selection keeps the whole selection.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
        list->visualItemRect(list->topLevelItem(2)).center());
    ASSERT_EQ(selectedRows(), (QList<int>{1, 2}));
    question.clear();
    AnswerQuestion(u"No"_s, &question);
    ChooseFromContextualMenu(list, 2, u"Shred selected"_s);
    // Two rows give the general question. A name here would mean that the right click had reduced
    // the selection to one row.
    EXPECT_EQ(question, u"Are you sure you want to shred the selected items?"_s);
    EXPECT_EQ(selectedRows(), (QList<int>{1, 2}));

    // The empty part of the list leaves the selection as it is.
    leftClick(0);
    question.clear();
    AnswerQuestion(u"No"_s, &question);
    // With -1 the click lands below the rows; the command then still acts on the folder selected
    // before.
    ChooseFromContextualMenu(list, -1, u"Shred selected"_s);
    EXPECT_EQ(question, u"Are you sure you want to shred the item \"folderA\"?"_s);
    EXPECT_EQ(selectedRows(), (QList<int>{0}));
    EXPECT_TRUE(QFileInfo::exists(folderA));
    EXPECT_EQ(ReadFile(PathIn(u"file1.txt"_s)), QByteArray("keep"));
}

TEST_F(ItemListTest, RevealReportsFailuresOnlyForOneSelectedRow)
{
    // No file manager answers on this bus, and the desktop's opener fails on the folder.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    PutOnPath(u"xdg-open"_s, "#!/bin/sh\nexit 3\n");
    const QString kept = MakeFile(u"kept.txt"_s);
    const QString gone = MakeFile(u"gone.txt"_s);
    Add(kept);
    Add(gone);
    ASSERT_TRUE(QFile::remove(gone));

    QString reported;
    const auto answer = [&reported](QWidget *modal) {
        // Gathers the text of every label, since the message may be spread over several, and then
        // presses a button so that the box does not stay open.
        for (QLabel *label : modal->findChildren<QLabel *>())
            reported += label->text();
        if (QAbstractButton *button = modal->findChild<QAbstractButton *>())
            button->click();
    };
    list->SetSelected(0, true);
    list->SetSelected(1, true);
    AnswerNextModal(answer, 1000);
    window->OpenInFinder();
    ASSERT_TRUE(WaitForNoModal());
    // Waits longer than the 1000 given with the armed answer above, so a late message would still
    // be noticed and that answer does not reach into the next step.
    QTest::qWait(1100);
    EXPECT_EQ(reported, QString()) << "with two rows selected, failures are silent";

    list->clearSelection();
    list->SetSelected(1, true);
    // No answer is armed here, so a message box would hold up this call; coming back at all is
    // part of the check.
    window->OpenInFinder();
    EXPECT_EQ(reported, QString()) << "a missing item is passed over without a message";

    list->clearSelection();
    list->SetSelected(0, true);
    AnswerNextModal(answer);
    // A double click reveals the row as well. This time a single existing item is selected, so the
    // failure has to be told.
    window->Listbox1_DoubleClick();
    ASSERT_TRUE(WaitForNoModal());
    EXPECT_TRUE(reported.contains(u"Unable to display file"_s)) << qPrintable(reported);
}
