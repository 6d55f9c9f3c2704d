/*
 * Exercises the framework layer with real files and real windows: exceptions leaving the event
 * loop, folder items and their native paths, text streams, window layout and the list control.
 * Cases that touch the disk build their files in the sandbox and then go through an item or a
 * stream, checking both the result and what is left on disk. The list cases compare the control
 * with a reference worked out another way: a count row by row, a scroll made at once, or a drawing
 * by Qt's own delegate. Layout and painting depend on events, so those cases show the window and
 * let the event loop run before they read positions or pixels.
 */
#include "framework/Application.h"
#include "framework/Exceptions.h"
#include "framework/FileNameTypes.h"
#include "framework/FolderItem.h"
#include "framework/FrameworkRunTime.h"
#include "framework/Listbox.h"
#include "framework/RepaintPacer.h"
#include "framework/TextStreams.h"
#include "framework/Window.h"
#include "support/ModalAnswer.h"
#include "support/Sandbox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeDatabase>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>

#include <functional>
#include <limits>
#include <memory>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using FrameworkTest = SandboxTest;

TEST_F(FrameworkTest, AnExceptionEscapingAnEventGetsTheDefaultHandling)
{
    // The handler stands in for the default handling, which would show a message and end the
    // process, and so the test process with it.
    QString reported;
    FrameworkRunTime::SetUnhandledExceptionHandler([&reported](const QString &message) { reported = message; });
    QTimer::singleShot(0, [] { throw IOException("the disk went away"); });
    // The throw happens inside the event loop, not in the test body: the zero timer is due at the
    // first pass, and this wait is what runs the loop.
    QTest::qWait(50);
    // The handler holds a reference to a local string, so it has to be taken out before the test
    // returns; a later exception would otherwise write into a string that is gone.
    FrameworkRunTime::SetUnhandledExceptionHandler(nullptr);
    EXPECT_TRUE(reported.contains(u"IOException"_s)) << qPrintable(reported);
    EXPECT_TRUE(reported.contains(u"the disk went away"_s)) << qPrintable(reported);
}

TEST_F(FrameworkTest, TheDefaultHandlingShowsAMessageThenEndsWithExitCodeOne)
{
    // In this style the child process starts the test program afresh and runs up to the statement
    // again, instead of going on from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The statement runs in a child, since success here means that the process ends. The button
    // press is armed before the loop starts because the message blocks. Should the message never
    // be answered, the ten-second timer ends the child with code 7, which fails the check instead
    // of hanging it.
    EXPECT_EXIT(
        {
            PressInNextModal(u"OK"_s);
            QTimer::singleShot(0, [] { throw NilObjectException("no item"); });
            QTimer::singleShot(10000, [] { std::_Exit(7); });
            QApplication::exec();
        },
        ::testing::ExitedWithCode(1), "NilObjectException");
}

TEST_F(FrameworkTest, FileItemsAreTakenAsThemselves)
{
    const QString target = MakeFile(u"target.txt"_s, "keep me");
    const QString link = PathIn(u"link"_s);
    // The link holds the absolute, encoded path of the target, and the length check below counts
    // on exactly that text.
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
    const QString folder = MakeFolder(u"folder"_s);

    std::optional<FolderItem> linkItem = GetTrueFolderItem(link);
    ASSERT_TRUE(linkItem);
    EXPECT_TRUE(linkItem->Exists());
    EXPECT_TRUE(linkItem->IsSymbolicLink());
    // A symbolic link's size is the number of bytes in the path it holds, so the expected value is
    // the length of the target's path and not the 7 bytes of "keep me".
    EXPECT_EQ(linkItem->Length(), QFile::encodeName(target).size()) << "a link's own length";
    // The other way to get an item follows the link: the same path now gives the target.
    EXPECT_EQ(GetFolderItem(link)->NativePath(), QFile::encodeName(target));
    // A folder's absolute path ends with a slash and a file's does not, so code that compares such
    // paths has to allow for both forms.
    EXPECT_EQ(GetTrueFolderItem(folder)->AbsolutePath(), folder + u'/');
    EXPECT_EQ(GetTrueFolderItem(target)->AbsolutePath(), target);
    // Only the last component may be absent: "missing" below still gives an item, because its
    // folder exists, while here the folder itself is not there.
    EXPECT_FALSE(GetTrueFolderItem(PathIn(u"no such folder/x"_s))) << "a path that leads nowhere gives no item";
    EXPECT_FALSE(GetTrueFolderItem(u"relative/path"_s));
    EXPECT_EQ(GetTrueFolderItem(u"/"_s)->DisplayName(), u"File System"_s);

    // Permissions on a link change nothing, least of all its target's.
    const int before = GetTrueFolderItem(target)->Permissions();
    // A plain chmod follows symbolic links and would change the target, which is why the target's
    // mode is read before and after.
    linkItem->SetPermissions(0600);
    EXPECT_EQ(GetTrueFolderItem(target)->Permissions(), before);

    // Deleting the link leaves the target.
    linkItem->Delete();
    EXPECT_EQ(linkItem->LastErrorCode(), 0);
    EXPECT_EQ(ReadFile(target), "keep me");

    // Failures come back in two ways: Delete leaves a nonzero error code on the item, while
    // SetPermissions throws. A caller of Delete has to ask for the code.
    FolderItem missing = *GetTrueFolderItem(PathIn(u"missing"_s));
    missing.Delete();
    EXPECT_NE(missing.LastErrorCode(), 0);
    EXPECT_THROW(missing.SetPermissions(0600), IOException);
}

TEST(FolderItemPaths, DotComponentsGiveNoItemAndRepeatedSlashesCountOnce)
{
    // An empty second value means that no item is given. "/tmp//a///b/" loses its repeated and
    // final slashes and becomes "/tmp/a/b". Only components that are exactly "." or ".." refuse
    // the path, so ".hidden", "..x" and "..." are ordinary names.
    const QList<QPair<QByteArray, QByteArray>> cases = {
        {"/", "/"},
        {"//", "/"},
        {"/tmp//a///b/", "/tmp/a/b"},
        {"/tmp/.hidden/..x/...", "/tmp/.hidden/..x/..."},
        {"/.", ""},
        {"/..", ""},
        {"/tmp/..", ""},
        {"/tmp/./a", ""},
        {"/tmp/a/../b", ""},
        {"/tmp/a/./", ""},
        {"tmp/a", ""},
    };
    for (const auto &[path, expected] : cases) {
        const std::optional<FolderItem> item = FolderItem::FromNativePath(path);
        // An absent item is turned into an empty array, so one comparison serves the accepted and
        // the refused paths alike.
        EXPECT_EQ(item ? item->NativePath() : QByteArray(), expected) << path.constData();
    }
}

TEST(FileNameTypes, EveryNameHasTheTypeTheMimeDatabaseGivesIt)
{
    // Names whose type the extension decides, names no pattern knows, names that only a
    // whole-name or wildcard pattern places, and endings whose letter case matters.
    const QStringList names{u"notes.txt"_s, u"other.TXT"_s, u"a.tar.gz"_s, u"b.gz"_s, u"Photo.2021.JPG"_s,
        u"prog.c"_s, u"prog.C"_s, u"File 12"_s, u"notes.xyzq"_s, u".hidden"_s, u"README"_s, u"README.txt"_s,
        u"Makefile"_s, u"Makefile.am"_s, u"CMakeLists.txt"_s, u"core"_s, u"backup~"_s, u"libx.so.1"_s, u"page.1"_s,
        u"007.vdr"_s, u"a.b.c"_s, u"x.txt"_s,
        // Wildcard patterns in another letter case, or just missed at either end.
        u"ReadMe"_s, u"MAKEFILE.in"_s, u"notes.TXT~"_s, u"x.ANIM3"_s, u"x.animJ"_s, u"x.anim0"_s, u"file,V"_s,
        u"file%"_s, u"LIBY.SO.12.3"_s, u"liby.so."_s, u"page.0"_s, u"page.9"_s, u"999.VDR"_s, u"99.vdr"_s,
        u"SConscript.x"_s, u"\u017Fconscript.x"_s, u"~"_s, u"x"_s,
        // A capital letter whose lower case is two characters long, before the ending.
        u"\u0130.txt"_s, u"\u0130\u0130.tar.GZ"_s};
    // MatchExtension judges by the name alone and opens no file, so the names above need not exist
    // on disk.
    const QMimeDatabase database;
    // One object serves every name and both rounds. An answer remembered wrongly, or kept for one
    // name and given to another with the same ending, such as "a.tar.gz" and "b.gz", would show up
    // as a difference.
    FileNameTypes types;
    for (int round = 0; round < 2; ++round) {
        for (const QString &name : names) {
            EXPECT_EQ(types.TypeOf(name).toStdString(),
                database.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name().toStdString())
                << qPrintable(name) << (round == 1 ? " asked again" : "");
        }
    }
}

TEST_F(FrameworkTest, RenamingNeverReplacesAnotherItem)
{
    MakeFile(u"a"_s, "a");
    MakeFile(u"b"_s, "b");
    FolderItem a = *GetTrueFolderItem(PathIn(u"a"_s));
    // The system's rename replaces an existing file without complaint, so a refusal with an error
    // code is what protects b; its content is read back to prove it.
    a.SetName(u"b"_s);
    EXPECT_NE(a.LastErrorCode(), 0);
    EXPECT_EQ(ReadFile(PathIn(u"b"_s)), "b");
    // After the refusal the item still stands for the old file, so a second rename works, and on
    // success the item itself moves on to the new path.
    a.SetName(u"c"_s);
    EXPECT_EQ(a.LastErrorCode(), 0);
    EXPECT_EQ(a.NativePath(), QFile::encodeName(PathIn(u"c"_s)));
    EXPECT_EQ(ReadFile(PathIn(u"c"_s)), "a");
}

TEST_F(FrameworkTest, AFolderIsListedOnceAndKeepsItsNumbering)
{
    MakeFile(u"f/c"_s);
    MakeFile(u"f/a"_s);
    MakeFile(u"f/b"_s);
    FolderItem folder = *GetTrueFolderItem(PathIn(u"f"_s));
    // The files were made in the order c, a, b, yet the first item is a: the numbering does not
    // follow the order of creation.
    ASSERT_EQ(folder.Count(), 3);
    EXPECT_EQ(folder.TrueItem(1)->Name(), u"a"_s);
    folder.TrueItem(3)->Delete();
    EXPECT_EQ(folder.TrueItem(2)->Name(), u"b"_s) << "later changes do not renumber";
    // Numbers run from 1 to the count, so 4 and 0 lie just outside the range and give no item.
    EXPECT_FALSE(folder.TrueItem(4));
    EXPECT_FALSE(folder.TrueItem(0));
}

TEST_F(FrameworkTest, TextFilesAreOnlyRegularFilesAndNeverBlock)
{
    const QString fifo = PathIn(u"fifo"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    FolderItem item = *GetTrueFolderItem(fifo);
    // Opening a FIFO normally waits for the other end, and nothing here opens that end. A blocking
    // open would therefore hang the test, in either direction.
    EXPECT_EQ(item.OpenAsTextFile(), nullptr);
    EXPECT_EQ(item.CreateTextFile(), nullptr);
    // The system does let a directory be opened for reading, so refusing it takes a look at the
    // item's type.
    EXPECT_EQ(GetTrueFolderItem(MakeFolder(u"dir"_s))->OpenAsTextFile(), nullptr);

    FolderItem file = *GetTrueFolderItem(PathIn(u"lines.txt"_s));
    {
        // The inner scope destroys the writer before the same file is opened for reading.
        std::unique_ptr<TextOutputStream> out = file.CreateTextFile();
        ASSERT_TRUE(out);
        out->WriteLine(u"één"_s);
        // The bytes 0xff and 0xfe never occur in valid UTF-8 and would be lost on a way through
        // QString. The byte methods have to carry them unchanged, on the same stream as lines of
        // text.
        out->WriteLineBytes(QByteArray("\xff\xfe raw"));
        EXPECT_TRUE(out->Close());
    }
    std::unique_ptr<TextInputStream> in = file.OpenAsTextFile();
    ASSERT_TRUE(in);
    EXPECT_EQ(in->ReadLine(), u"één"_s);
    EXPECT_EQ(in->ReadLineBytes(), QByteArray("\xff\xfe raw"));
    EXPECT_TRUE(in->EOF_()) << "the last line end starts no extra line";
}

TEST_F(FrameworkTest, LinesAreSplitAtTheirEndsWhateverTheirLength)
{
    const QByteArray longLine(200000, 'x');
    const qsizetype any = std::numeric_limits<qsizetype>::max();
    struct Case {
        const char *what;
        QByteArray content;
        qsizetype maxLength;
        QList<std::optional<QByteArray>> lines; // nothing: a line passed over as too long
    };
    // The limit counts the bytes of a line without its line end: with 4, "abcd" and "abcd\r\n"
    // both pass and "abcde" is given up. A line given up is still read to its end, so the one
    // after it comes out whole.
    const Case cases[] = {
        {"a last line without a line end", "a\nb", any, {"a", "b"}},
        {"CRLF line ends", "a\r\nb\r\n", any, {"a", "b"}},
        {"a line over many chunks", longLine + "\nz\n", any, {longLine, "z"}},
        {"a long last line without a line end", "z\n" + longLine, any, {"z", longLine}},
        {"lines longer than the limit", "abcd\nabcde\nab\r\nabcd\r\n", 4, {"abcd", std::nullopt, "ab", "abcd"}},
        {"a long line beyond the limit", longLine + "\nq", 4, {std::nullopt, "q"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = MakeFile(u"lines"_s, c.content);
        // AT_FDCWD names the working directory as the starting point, which plays no part with an
        // absolute path.
        std::unique_ptr<TextInputStream> in = TextInputStream::Open(AT_FDCWD, QFile::encodeName(path));
        ASSERT_TRUE(in);
        QList<std::optional<QByteArray>> lines;
        // The end has to be reported right after the last line, whether or not that line has a
        // line end; otherwise an extra empty line would land in the result.
        while (!in->EOF_())
            lines << in->ReadLineBytes(c.maxLength);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST_F(FrameworkTest, ControlsKeepTheirLockedEdgesAndListColumnsTheirShares)
{
    Window window;
    window.SetWidth(400);
    window.SetHeight(300);
    auto *list = new Listbox;
    // The first two flags lock the left and top edges, the last two the right and bottom ones.
    // With all four locked a control stretches with the window; with only the last two it moves.
    window.AddControl(list, u"list"_s, QRect(10, 10, 380, 200), {true, true, true, true});
    auto *corner = new QWidget;
    window.AddControl(corner, u"corner"_s, QRect(300, 250, 90, 40), {false, false, true, true});
    auto *fixed = new QWidget;
    window.AddControl(fixed, u"fixed"_s, QRect(10, 250, 50, 40));
    window.OpenOnce();
    window.show();
    QApplication::processEvents();

    // The window grows by 100 and 50. The list, locked all round, goes from 380 by 200 to 480 by
    // 250; the corner control moves from (300, 250) to (400, 300) at its old size; the one added
    // without flags stays put.
    window.SetWidth(500);
    window.SetHeight(350);
    QApplication::processEvents();
    EXPECT_EQ(list->geometry(), QRect(10, 10, 480, 250));
    EXPECT_EQ(corner->geometry(), QRect(400, 300, 90, 40));
    EXPECT_EQ(fixed->geometry(), QRect(10, 250, 50, 40));
    EXPECT_EQ(window.ControlByName(u"corner"_s), corner);

    list->SetColumnCount(2);
    const int total = list->viewport()->width();
    // There are only two columns, so the star, a third entry, has none to apply to. Both shares
    // are taken of the viewport's width and need not fill it.
    list->SetColumnWidths(u"55%,25%,*"_s);
    EXPECT_EQ(list->header()->sectionSize(0), qRound(total * 0.55));
    EXPECT_EQ(list->header()->sectionSize(1), qRound(total * 0.25));
    // A plain number is a width in pixels, and the star takes what is left of the viewport.
    list->SetColumnWidths(u"120,*"_s);
    EXPECT_EQ(list->header()->sectionSize(0), 120);
    EXPECT_EQ(list->header()->sectionSize(1), total - 120);
    EXPECT_EQ(list->ColumnWidths(), u"120,*"_s);
    // Resizing one column leaves the other as wide as it was, so the shares need not add up to
    // 100: in a viewport 480 wide, 240 and 360 read back as "50%,75%".
    list->header()->resizeSection(0, total / 2);
    EXPECT_EQ(list->ColumnWidths(), u"50%,"_s + QString::number(qRound((total - 120) * 100.0 / total)) + u'%')
        << "a column the user resized reads back as shares";
}

TEST_F(FrameworkTest, ARowGivesBackItsTextsHelpTagsAndTagAsTheyWereSet)
{
    Listbox list;
    list.SetColumnCount(2);
    // The caller decides what makes a row's key. Here the cells are joined with "|" and the tag
    // follows a "#", so the row below gets "name|/folder#/folder/name".
    list.SetRowKey([](const QStringList &cells, const QVariant &tag) {
        return cells.join(u'|') + u'#' + QString::fromLatin1(tag.toByteArray());
    });
    list.AddRow(u"name"_s);
    list.SetCell(0, 1, u"/folder"_s);
    // This help tag begins with the cell's own text and the next shares nothing with its cell;
    // both have to come back exactly.
    list.SetCellHelpTag(0, 1, u"/folder\n3 Bytes"_s);
    list.SetCellHelpTag(0, 0, u"other"_s);
    list.SetRowTag(0, QByteArray("/folder/name"));
    EXPECT_EQ(list.CellHelpTag(0, 1), u"/folder\n3 Bytes"_s);
    EXPECT_TRUE(list.HasRowWithKey(u"name|/folder#/folder/name"_s));

    // A cell changed after its help tag leaves the help tag as it was given.
    list.SetCell(0, 1, u"/elsewhere"_s);
    EXPECT_EQ(list.Cell(0, 1), u"/elsewhere"_s);
    EXPECT_EQ(list.CellHelpTag(0, 1), u"/folder\n3 Bytes"_s);
    EXPECT_EQ(list.CellHelpTag(0, 0), u"other"_s);
    EXPECT_EQ(list.RowTag(0).toByteArray(), QByteArray("/folder/name"));
    // Both keys are asked for, since an index that only added the new key would still find the row
    // under its old text.
    EXPECT_FALSE(list.HasRowWithKey(u"name|/folder#/folder/name"_s));
    EXPECT_TRUE(list.HasRowWithKey(u"name|/elsewhere#/folder/name"_s));

    // The tag is part of the key as well: the index follows a changed tag.
    list.SetRowTag(0, QByteArray("/x"));
    EXPECT_FALSE(list.HasRowWithKey(u"name|/elsewhere#/folder/name"_s));
    EXPECT_TRUE(list.HasRowWithKey(u"name|/elsewhere#/x"_s));

    // Rows just added, then every row removed at once: none is left, in the list or its index.
    list.AddRow(u"more"_s);
    list.SetCell(1, 1, u"/folder"_s);
    // This row was never given a tag, and an empty QVariant turns into an empty byte array, so its
    // key ends with "#".
    EXPECT_TRUE(list.HasRowWithKey(u"more|/folder#"_s));
    list.DeleteAllRows();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_FALSE(list.HasRowWithKey(u"more|/folder#"_s));
    EXPECT_FALSE(list.HasRowWithKey(u"name|/elsewhere#/x"_s));
}

// The count of selected rows takes each row once, however the selection was made: ranges that
// overlap, a single cell, part of a range taken away again or toggled.
TEST_F(FrameworkTest, TheSelectedRowCountTakesEachRowOnce)
{
    Listbox list;
    list.SetColumnCount(2);
    for (int row = 0; row < 12; ++row)
        list.AddRow(QString::number(row));
    QItemSelectionModel *selection = list.selectionModel();
    // Without column arguments the range covers both columns, that is, whole rows.
    const auto rows = [&list](int top, int bottom, int left = 0, int right = 1) {
        return QItemSelection(list.model()->index(top, left), list.model()->index(bottom, right));
    };
    using Flag = QItemSelectionModel::SelectionFlag;
    struct Step {
        QItemSelection rows;
        QItemSelectionModel::SelectionFlags command;
    };
    // Appending does not merge the ranges: rows 1 to 4 and 3 to 6 stay separate. Adding up their
    // lengths gives 8, but only 6 rows are selected.
    QItemSelection overlapping = rows(1, 4);
    overlapping.append(QItemSelectionRange(list.model()->index(3, 0), list.model()->index(6, 1)));
    // Worked out by hand, the cases end with 12, 2, 8, 6 and 6 rows. In the toggled one, rows 3 to
    // 5 go off and 6 to 8 come on, which leaves 0 to 2 and 6 to 8.
    const struct {
        const char *what;
        QList<Step> steps;
    } cases[] = {
        {"a run, then every row", {{rows(2, 5), Flag::Select}, {rows(0, 11), Flag::Select}}},
        {"one cell, then its row and another", {{rows(3, 3, 1, 1), Flag::Select}, {rows(3, 3), Flag::Select},
            {rows(7, 7), Flag::Select}}},
        {"part of a run taken away", {{rows(0, 9), Flag::Select}, {rows(4, 5), Flag::Deselect}}},
        {"part of a run toggled", {{rows(0, 5), Flag::Select}, {rows(3, 8), Flag::Toggle}}},
        {"two ranges that overlap, given at once", {{overlapping, Flag::Select}}},
    };
    for (const auto &c : cases) {
        selection->clearSelection();
        for (const Step &step : c.steps)
            selection->select(step.rows, step.command);
        int expected = 0;
        for (int row = 0; row < list.ListCount(); ++row) {
            // Either cell makes the row count, which matters for the step that selects only the
            // second column of row 3.
            if (selection->isSelected(list.model()->index(row, 0)) || selection->isSelected(list.model()->index(row, 1)))
                ++expected;
        }
        EXPECT_EQ(list.SelCount(), expected) << c.what;
    }
}

// The row counts a list showed, one for each time it drew its rows.
class DrawnRowCounts : public QObject {
public:
    explicit DrawnRowCounts(Listbox *list)
        : m_list(list)
    {
        // A scrolling view paints on its viewport, so the paint events arrive there and not at the
        // list itself.
        list->viewport()->installEventFilter(this);
    }
    QList<int> counts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The count is noted before the paint is carried out, and the event is then passed on, so
        // the list still draws.
        if (event->type() == QEvent::Paint)
            counts << m_list->ListCount();
        return QObject::eventFilter(watched, event);
    }

private:
    // Borrowed and read at each paint event, so the list has to live as long as this filter is in
    // use.
    Listbox *m_list;
};

TEST_F(FrameworkTest, AListAddedInOneGoIsDrawnAsItGrows)
{
    Window window;
    auto *list = new Listbox;
    list->SetColumnCount(2);
    window.AddControl(list, u"list"_s, QRect(0, 0, 300, 200));
    window.OpenOnce();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Lets the drawings caused by showing the window pass before the counting starts.
    QTest::qWait(RepaintPacer::Interval * 2);

    // Rows added for most of a second, as a long list is, with no pass of the event loop.
    DrawnRowCounts drawn(list);
    QElapsedTimer clock;
    clock.start();
    // The loop never returns to the event loop, so a drawing counted here must have been brought
    // about from within AddRow or SetCell.
    while (clock.elapsed() < 800) {
        list->AddRow(u"row %1"_s.arg(list->ListCount()));
        list->SetCell(list->LastIndex(), 1, u"/some/folder"_s);
    }

    ASSERT_GE(drawn.counts.size(), 3) << "the list is drawn while it grows";
    // Strictly more each time: a drawing that repeated the last count would have cost time and
    // shown nothing new.
    for (qsizetype i = 1; i < drawn.counts.size(); ++i)
        EXPECT_GT(drawn.counts.at(i), drawn.counts.at(i - 1)) << "each drawing shows the rows made so far";
}

// While a loop hands over to the event loop, a list scrolls to a row when its window next
// draws. Whatever happens to its rows before that drawing, it ends where it would have ended
// had it scrolled at once.
TEST_F(FrameworkTest, AListThatScrollsAtTheNextDrawingEndsWhereAScrollAtOnceWould)
{
    struct Change {
        const char *what;
        std::function<void(Listbox &)> make;
    };
    const QList<Change> changes{
        {"nothing", [](Listbox &) {}},
        {"the row removed", [](Listbox &list) { list.RemoveRow(30); }},
        {"a row above removed", [](Listbox &list) { list.RemoveRow(0); }},
        {"a row added", [](Listbox &list) { list.AddRow(u"added"_s); }},
        {"sorted the other way", [](Listbox &list) { list.sortItems(0, Qt::DescendingOrder); }},
        {"every row removed", [](Listbox &list) { list.DeleteAllRows(); }},
    };
    // The raw pointer stays good when this is moved, because the list is handed to the window,
    // which itself does not move, only its owner does.
    struct Shown {
        std::unique_ptr<Window> window = std::make_unique<Window>();
        Listbox *list = new Listbox;
    };
    const auto show = [] {
        Shown shown;
        shown.window->AddControl(shown.list, u"list"_s, QRect(0, 0, 300, 120));
        // The numbers are padded to two digits so that the order of the texts is the order of the
        // rows; otherwise "row 10" would sort before "row 2".
        for (int row = 0; row < 60; ++row)
            shown.list->AddRow(u"row %1"_s.arg(row, 2, 10, QChar(u'0')));
        shown.window->OpenOnce();
        shown.window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(shown.window.get()));
        return shown;
    };

    // No loop hands over yet: these lists scroll at once.
    QList<int> atOnce;
    for (const Change &change : changes) {
        Shown shown = show();
        // Guards the reference values: if a loop already handed over, both passes would take the
        // same path and the comparison would prove nothing.
        ASSERT_FALSE(Application::HandsOverNow());
        shown.list->SetScrollPosition(30);
        change.make(*shown.list);
        atOnce << shown.list->ScrollPosition();
    }

    Application app;
    for (qsizetype i = 0; i < changes.size(); ++i) {
        Shown shown = show();
        // This call is what makes the scroll below wait for a drawing. Pending confirms it, as the
        // case would otherwise only repeat the first pass.
        app.DoEvents(-1);
        shown.list->SetScrollPosition(30);
        ASSERT_TRUE(shown.list->Pending()) << changes.at(i).what;
        changes.at(i).make(*shown.list);
        EXPECT_EQ(shown.list->ScrollPosition(), atOnce.at(i)) << changes.at(i).what;
        // And so it stays once the window has drawn.
        QTest::qWait(RepaintPacer::Interval * 2);
        EXPECT_EQ(shown.list->ScrollPosition(), atOnce.at(i)) << changes.at(i).what;
    }
}

// The list draws its cells with less work than Qt's own delegate: what it draws must be the
// very pixels Qt's delegate draws for the same rows, elided, selected, with pictures, in
// either direction, enabled or not (as during a run), whether a text was drawn before or not.
TEST_F(FrameworkTest, AListDrawsItsRowsPixelForPixelAsQtsOwnDelegate)
{
    ASSERT_EQ(QApplication::style()->name(), u"fusion"_s) << "the cells' own drawing is made for this style";
    struct Look {
        const char *what;
        QString widths;
        bool enabled;
        Qt::LayoutDirection direction;
    };
    const QList<Look> looks{
        {"enabled, wide name column", u"40%,*"_s, true, Qt::LeftToRight},
        {"disabled, as during a run", u"40%,*"_s, false, Qt::LeftToRight},
        {"narrow name column", u"70,*"_s, true, Qt::LeftToRight},
        {"right to left", u"50%,*"_s, true, Qt::RightToLeft},
    };
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.fillRect(2, 2, 12, 12, Qt::darkCyan);
        // The diagonal differs from its mirror image, so a picture flipped in the right-to-left
        // look would be noticed.
        painter.drawLine(0, 15, 15, 0);
    }
    const QString deep = u"/home/someone/Documents/a rather long folder name/and another one below it/deeper"_s;
    struct Row {
        QString name;
        QString location;
        bool picture;
        bool selected;
    };
    // The long location comes back in several rows, so a text already drawn is drawn again within
    // one picture. The others bring in right-to-left scripts, a line break, a tab, empty cells and
    // a ligature.
    const QList<Row> rows{
        {u"notes.txt"_s, u"/home/someone"_s, true, false},
        {u"a name long enough to be cut in the middle of the narrow column.pdf"_s, deep, true, true},
        {u"same folder.odt"_s, deep, false, false},
        {u"same folder again.odt"_s, deep, true, true},
        {u"שלום עולם.txt"_s, u"/tmp/مجلد"_s, true, false},
        {u"mixed עברית and Latin"_s, deep + u"/עוד"_s, false, true},
        {u"two\nlines"_s, u"/tmp"_s, false, false},
        {u"tab\there"_s, QString(), true, false},
        {QString(), deep, false, false},
        {u"ÄÖÜ ß émigré ﬁ ligature"_s, u"/mnt/usb stick"_s, true, false},
    };

    for (const Look &look : looks) {
        Window window;
        window.SetWidth(520);
        window.SetHeight(260);
        auto *list = new Listbox;
        window.AddControl(list, u"list"_s, QRect(0, 0, 520, 260), {true, true, true, true});
        list->SetColumnCount(2);
        list->SetInitialValue(u"Name\tLocation"_s);
        list->setLayoutDirection(look.direction);
        for (const Row &row : rows) {
            list->AddRow(row.name);
            list->SetCell(list->LastIndex(), 1, row.location);
            if (row.picture)
                list->SetRowPicture(list->LastIndex(), picture);
            list->SetSelected(list->LastIndex(), row.selected);
        }
        // NoUpdate makes the cell current without touching the selection set up from the table.
        list->setCurrentItem(list->topLevelItem(1), 0, QItemSelectionModel::NoUpdate);
        window.OpenOnce();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Percentages are taken of the viewport's width, so they are set once the window is shown
        // at its size.
        list->SetColumnWidths(look.widths);
        list->setFocus();
        list->SetEnabled(look.enabled);
        QApplication::processEvents();

        // Three pictures of the same state: the list's own delegate, Qt's, then its own again,
        // when the texts have been drawn before.
        const QImage ours = list->grab().toImage();
        auto *own = list->itemDelegate();
        // A view does not own its delegate. The list is the new one's parent and deletes it in the
        // end, while the list's own delegate is kept in a pointer and put back.
        list->setItemDelegate(new QStyledItemDelegate(list));
        const QImage qts = list->grab().toImage();
        list->setItemDelegate(own);
        const QImage oursAgain = list->grab().toImage();

        ASSERT_EQ(ours.size(), qts.size()) << look.what;
        EXPECT_TRUE(ours == qts) << look.what;
        EXPECT_TRUE(oursAgain == qts) << look.what << ": drawn a second time";
    }
}

} // namespace
