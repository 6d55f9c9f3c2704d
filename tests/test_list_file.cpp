/*
 * Checks how the list of items is written to its list file and read back, using real files in a
 * work folder. A typical test turns saving on, adds rows, calls Globals::SaveList and compares the
 * bytes on disk, or calls LoadList on the window and compares the rows, the selection and the
 * count line. Tests that write the list file by hand, or put a link in its place, first call
 * Globals::SaveFileName, because that call also makes the settings folder. Failure hooks and the
 * umask outlast a single test, so the tests that set them put them back.
 */
#include "ItemListFixture.h"

#include "core/SupPrefs.h"
#include "framework/Label.h"
#include "framework/Listbox.h"
#include "framework/TextStreams.h"
#include "mainwindow/ItemListFile.h"
#include "mainwindow/MainWindow.h"
#include "support/ModalAnswer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Rows come back in ascending order, so a result can be compared directly with a literal such as
// {0}.
QList<int> SelectedRows(const Listbox &list)
{
    QList<int> rows;
    for (int row = 0; row < list.ListCount(); ++row) {
        if (list.Selected(row))
            rows << row;
    }
    return rows;
}

// Linux: writing 5 to clear_refs makes the peak resident size start again from the current one.
bool ResetPeakMemory()
{
    QFile file(u"/proc/self/clear_refs"_s);
    return file.open(QIODevice::WriteOnly) && file.write("5") == 1;
}

// Peak resident size in kB, or -1 if the status file can't be opened or has no VmHWM line. For
// "VmHWM:   5120 kB", mid(6) drops the label, trimming leaves "5120 kB", and the first word gives
// 5120.
qint64 PeakMemoryKB()
{
    QFile file(u"/proc/self/status"_s);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

} // namespace

class ListFileTest : public ItemListTest {
protected:
    // Fills the list with n rows of files that exist.
    void AddFiles(int n)
    {
        // The names run from many/0 to many/(n-1), so the paths are distinct and the next free
        // name after AddFiles(199) is many/199.
        for (int i = 0; i < n; ++i)
            Add(MakeFile(u"many/%1"_s.arg(i)));
    }
};

TEST_F(ListFileTest, SaveFileNameMakesTheSettingsFolder)
{
    const QString path = Globals::SaveFileName();
    EXPECT_EQ(path, ListFilePath());
    EXPECT_TRUE(QFileInfo(path).dir().exists());
}

TEST_F(ListFileTest, RoundTripOfThreeRows)
{
    SetSave(true);
    const QString file = MakeFile(u"x/report.txt"_s);
    const QString folder = MakeFolder(u"x/Photos 2024"_s);
    // A name that ends with a blank comes back as itself, not as the item without the blank.
    const QString blank = MakeFile(u"x/notes "_s);
    // With this file present, a load that trimmed the line would find an existing item and list
    // the wrong one, rather than just lose a row.
    MakeFile(u"x/notes"_s);
    Add(file);
    Add(folder);
    Add(blank);

    Globals::SaveList();
    // The format is one path per line, with a line feed after the last one too.
    EXPECT_EQ(ReadFile(ListFilePath()), (file + u'\n' + folder + u'\n' + blank + u'\n').toUtf8());

    // Empties the list so that the rows compared below can only have come from the file.
    list->DeleteAllRows();
    window->LoadList(0);
    EXPECT_EQ(Rows(), (QStringList{file, folder, blank}));
    EXPECT_EQ(SelectedRows(*list), QList<int>{0});
    EXPECT_EQ(list->ScrollPosition(), 0);
    EXPECT_EQ(CountLine(), u"3 items for shredding"_s);
}

// Which files someone is about to shred is for them alone: the list file is 0600 whatever the
// old file's mode and the umask, while the settings file keeps the mode it has.
TEST_F(ListFileTest, TheListFileIsReadableByItsOwnerAlone)
{
    SetSave(true);
    Add(MakeFile(u"secret plans.txt"_s));
    const QByteArray listFile = QFile::encodeName(ListFilePath());
    const QByteArray settingsFile = QFile::encodeName(SupPrefs::PrefFileName());
    ASSERT_FALSE(settingsFile.isEmpty());
    // With a umask of 0 nothing is masked off new files, so a mode of 0600 has to come from the
    // saving code. The umask belongs to the whole process, and the guard restores it even when an
    // ASSERT leaves the test early.
    const mode_t oldUmask = ::umask(0);
    const auto restoreUmask = qScopeGuard([oldUmask] { ::umask(oldUmask); });
    struct stat st;
    // Mode 0 is a marker for the pass without an old file; it is not applied to anything.
    for (const mode_t old : {mode_t(0644), mode_t(0666), mode_t(0)}) {
        if (old != 0) {
            // If open fails it returns -1, and close(-1) fails as well, so this one check covers
            // both calls. The mode given to open counts only when the file is created, hence the
            // separate chmod for a file left by the previous pass.
            ASSERT_EQ(::close(::open(listFile.constData(), O_CREAT | O_WRONLY, 0600)), 0);
            ASSERT_EQ(::chmod(listFile.constData(), old), 0);
        } else {
            ::unlink(listFile.constData()); // no old file at all
        }
        ASSERT_EQ(::chmod(settingsFile.constData(), 0644), 0);
        Globals::SaveList();
        ASSERT_EQ(::stat(listFile.constData(), &st), 0);
        // The mask 07777 drops the file type bits that st_mode also carries and keeps the
        // permission bits together with setuid, setgid and sticky.
        EXPECT_EQ(st.st_mode & 07777, 0600u) << "over an old file of mode " << std::oct << old;
        ASSERT_EQ(::stat(settingsFile.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u) << "the settings keep their mode";
    }
}

TEST_F(ListFileTest, SaveOffOrEmptyListLeavesNoFile)
{
    SetSave(true);
    Add(MakeFile(u"a"_s));
    Globals::SaveList();
    ASSERT_TRUE(QFile::exists(ListFilePath()));

    SetSave(false);
    Globals::SaveList();
    EXPECT_FALSE(QFile::exists(ListFilePath())) << "Save off deletes the file left from an earlier run";
    // The row added at the start has not been deleted by the test, so this also shows that loading
    // without a list file empties the list.
    window->LoadList(0);
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(CountLine(), u"0 items for shredding"_s);

    SetSave(true);
    Globals::SaveList();
    EXPECT_FALSE(QFile::exists(ListFilePath())) << "an empty list writes no file";
}

TEST_F(ListFileTest, ListFileThatIsALinkNeverReachesItsTarget)
{
    SetSave(true);
    const QString precious = MakeFile(u"precious.txt"_s, "keep me");
    Globals::SaveFileName();
    // QFile::link takes the target first and the link's name second, so the list file's path now
    // points at precious.txt. Writing through it would overwrite that file.
    ASSERT_TRUE(QFile::link(precious, ListFilePath()));
    const QString item = MakeFile(u"item"_s);
    Add(item);
    Globals::SaveList();
    EXPECT_EQ(ReadFile(precious), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(ListFilePath()).isSymLink());
    EXPECT_EQ(ReadFile(ListFilePath()), (item + u'\n').toUtf8());
}

TEST_F(ListFileTest, AListFileLinkIsReplacedWithoutBeingDeletedFirst)
{
    SetSave(true);
    const QString precious = MakeFile(u"precious.txt"_s, "keep me");
    Globals::SaveFileName();
    ASSERT_TRUE(QFile::link(precious, ListFilePath()));
    const QString item = MakeFile(u"item"_s);
    Add(item);
    // As in a settings folder where deleting fails: the new list takes the link's place.
    FolderItem::SetDeleteFailureHook([](const FolderItem &) { return EACCES; });
    Globals::SaveList();
    // The hook is static and would make deletions fail in later tests if it stayed set.
    FolderItem::SetDeleteFailureHook(nullptr);
    EXPECT_EQ(ReadFile(precious), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(ListFilePath()).isSymLink());
    EXPECT_EQ(ReadFile(ListFilePath()), (item + u'\n').toUtf8());
}

TEST_F(ListFileTest, PathsWithDotComponentsNameNoItem)
{
    // "/." is the root folder, "/tmp/.." too: neither may become a row that a shred would walk.
    Drop({"file:///.", "file:///..", "file:///tmp/%2E%2E", "file:///tmp/./"});
    // "%2E%2E" is the percent-encoded form of "..", so the check has to hold for the decoded path
    // as well.
    EXPECT_EQ(list->ListCount(), 0);

    SetSave(true);
    const QString file = MakeFile(u"ok.txt"_s);
    Globals::SaveFileName();
    // The last line leads to ok.txt, which exists, so it is the "." component that keeps it out
    // and not a missing file.
    WriteFile(ListFilePath(), "/.\n/tmp/..\n" + QFile::encodeName(PathIn(u"./ok.txt"_s)) + "\n");
    window->LoadList(0);
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(CountLine(), u"0 items for shredding"_s);
}

TEST_F(ListFileTest, AFailedSaveKeepsTheOldList)
{
    SetSave(true);
    const QString kept = MakeFile(u"kept.txt"_s);
    Add(kept);
    Globals::SaveList();
    const QByteArray old = ReadFile(ListFilePath());
    for (int i = 0; i < 5; ++i)
        Add(MakeFile(u"new %1.txt"_s.arg(i)));
    int writes = 0;
    // The first three writes succeed and the fourth and later ones fail, so the save breaks off
    // after it has begun. The count is checked afterwards to prove that a failing write was really
    // reached.
    TextOutputStream::SetWriteFailureHook([&] { return ++writes > 3; });
    Globals::SaveList();
    TextOutputStream::SetWriteFailureHook(nullptr);
    EXPECT_GT(writes, 3);
    EXPECT_EQ(ReadFile(ListFilePath()), old);
    // Hidden files are counted too, so a leftover with a leading dot would also raise the number
    // above 2.
    EXPECT_EQ(QFileInfo(ListFilePath()).dir().entryList(QDir::Files | QDir::Hidden).size(), 2)
        << "no half-written file is left beside the list and the settings";
}

TEST_F(ListFileTest, TwoHundredRowsAskFirst)
{
    SetSave(true);
    AddFiles(199);
    // Were the question asked, No would leave no file.
    PressInNextModal(u"No"_s, 1000);
    Globals::SaveList();
    EXPECT_EQ(ReadFile(ListFilePath()).count('\n'), 199) << "199 rows are saved without a question";
    ASSERT_TRUE(WaitForNoModal(2000));
    // Waits longer than the 1000 given to PressInNextModal above, so that the unused press is over
    // before the next one is set up.
    QTest::qWait(1100);

    Add(MakeFile(u"many/199"_s));
    ASSERT_EQ(list->ListCount(), 200);
    // The answer has to be arranged before SaveList, which shows the question during the call. The
    // file with 199 rows is still on disk here, so its absence afterwards shows that No removes
    // it.
    PressInNextModal(u"No"_s);
    Globals::SaveList();
    EXPECT_FALSE(QFile::exists(ListFilePath())) << "No leaves no file, not even the old one";

    PressInNextModal(u"Yes"_s);
    Globals::SaveList();
    EXPECT_EQ(ReadFile(ListFilePath()).count('\n'), 200);
}

TEST_F(ListFileTest, SelectionRulesOfLoadList)
{
    SetSave(true);
    AddFiles(3);
    Globals::SaveList();

    struct Case {
        int selectRow;
        QList<int> selected;
    };
    // With three rows the valid indexes are 0 to 2. -1 selects nothing, while the other values
    // outside the range, 5, -2 and 3 (the first past the end), fall back to row 0.
    const Case cases[] = {{0, {0}}, {-1, {}}, {5, {0}}, {-2, {0}}, {3, {0}}, {2, {2}}};
    for (const Case &c : cases) {
        // Each pass loads over the rows of the one before, so a count that stays at 3 shows that
        // loading replaces rows instead of appending them.
        window->LoadList(c.selectRow);
        EXPECT_EQ(list->ListCount(), 3) << c.selectRow;
        EXPECT_EQ(SelectedRows(*list), c.selected) << c.selectRow;
        EXPECT_EQ(list->ScrollPosition(), 0) << c.selectRow;
    }
}

TEST_F(ListFileTest, PathsThatAreNotUtf8OrHoldLineBreaks)
{
    SetSave(true);
    const QByteArray work = QFile::encodeName(m_work);
    // A lone byte 0xE9 followed by an ASCII letter is not valid UTF-8, so this path is kept as
    // bytes and the file is created with open rather than through a QString.
    const QByteArray odd = work + "/r\xe9sum\xe9.txt";
    const QByteArray broken = work + "/two\n" + work + "/victim";
    // Split at its line break, the path would name these two.
    MakeFile(u"two"_s);
    MakeFile(u"victim"_s);
    MakeFile(u"two\n"_s + m_work + u"/victim"_s);
    ASSERT_EQ(::close(::open(odd.constData(), O_CREAT | O_WRONLY, 0644)), 0);
    const QString plain = MakeFile(u"plain.txt"_s);
    window->AddItem(*GetTrueFolderItem(odd));
    window->AddItem(*GetTrueFolderItem(broken));
    Add(plain);
    ASSERT_EQ(list->ListCount(), 3);

    Globals::SaveList();
    EXPECT_EQ(ReadFile(ListFilePath()), odd + '\n' + QFile::encodeName(plain) + '\n')
        << "a path with a line break is left out rather than split into other paths";

    // Three rows were saved but two lines written, so two rows come back, and the odd name must
    // match byte for byte.
    window->LoadList(0);
    ASSERT_EQ(list->ListCount(), 2);
    EXPECT_EQ(window->RowItem(0)->NativePath(), odd);
    EXPECT_TRUE(window->RowItem(0)->Exists());
    EXPECT_EQ(window->RowItemPath(1), plain);
}

TEST_F(ListFileTest, ALineLongerThanAnyPathIsPassedOverQuicklyAndUnheld)
{
    SetSave(true);
    const QString file = MakeFile(u"ok.txt"_s);
    Globals::SaveFileName();
    // The first line starts with a slash, like an absolute path, and goes on for 100,000,000 more
    // bytes. The real file comes after it, so the load must find the end of the long line and
    // carry on from there.
    WriteFileWithHole(ListFilePath(), "/", 100 * 1000 * 1000, "\n" + QFile::encodeName(file) + '\n');
    // The first row's icon builds the file type tables once per process; that is not what is
    // measured here.
    window->AddItem(*FolderItem::FromPath(file));
    window->Listbox1()->DeleteAllRows();
    const bool measured = ResetPeakMemory();
    // The baseline is read after the reset. Without a reset, an earlier and higher peak could hide
    // what the load takes, so the memory check is skipped when the reset fails.
    const qint64 before = PeakMemoryKB();

    QElapsedTimer clock;
    clock.start();
    window->LoadList(0);
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(Rows(), QStringList{file});
    if (measured) {
        // Well below the line's 100 MB: what a row and the sanitizers take.
        EXPECT_LT(PeakMemoryKB() - before, 50 * 1024) << "the long line is not held in memory";
    }
}

TEST_F(ListFileTest, BadListFileStartsWithWhatExists)
{
    SetSave(true);
    const QString file = MakeFile(u"ok.txt"_s);
    const QString folder = MakeFolder(u"dir"_s);
    const QString fifo = PathIn(u"fifo"_s);
    // Opening a fifo for reading blocks until something opens it for writing, so a load that
    // opened the items it lists would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString link = PathIn(u"link"_s);
    // The link's target does not exist. An existence check that followed the link would drop this
    // row.
    ASSERT_TRUE(QFile::link(PathIn(u"nowhere"_s), link));

    QByteArray content;
    content += "\x00\x01\xff\xfe binary\n";
    content += QByteArray(10 * 1024 * 1024, 'a') + '\n';
    content += "\n   \n\t\n";
    content += "relative/path.txt\n";
    // The line ends in CR LF, yet the row expected below is the path without the carriage return.
    content += QFile::encodeName(file) + "\r\n";
    content += QFile::encodeName(PathIn(u"deleted-since.txt"_s)) + '\n';
    content += QFile::encodeName(fifo) + '\n';
    content += QFile::encodeName(link) + '\n';
    // This repeats an earlier line. The row keeps the place of its first appearance, ahead of the
    // fifo.
    content += QFile::encodeName(file) + '\n';
    for (int i = 0; i < 100000; ++i)
        content += QFile::encodeName(PathIn(u"missing/%1"_s.arg(i))) + '\n';
    // The last line has no line feed and must still be read; the folder is expected as the fourth
    // row.
    content += QFile::encodeName(folder);
    Globals::SaveFileName();
    WriteFile(ListFilePath(), content);

    QElapsedTimer clock;
    clock.start();
    window->LoadList(0);
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_EQ(Rows(), (QStringList{file, fifo, link, folder})) << "the same path twice is listed once";
    EXPECT_TRUE(window->RowItem(2)->IsSymbolicLink()) << "a link is listed as itself";
    EXPECT_EQ(CountLine(), u"4 items for shredding"_s);

    // A list file that exists but is empty must clear the four rows from the load before it.
    WriteFile(ListFilePath(), QByteArray());
    window->LoadList(0);
    EXPECT_EQ(list->ListCount(), 0);
    EXPECT_EQ(CountLine(), u"0 items for shredding"_s);
}
