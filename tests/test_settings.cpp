/*
 * Checks the settings store against a real file: how its name is made, how its Key=Value lines are
 * read and rewritten, and what happens when a store cannot be carried out. The fixture's helpers
 * write and read the raw bytes directly, while GetPref, PutPref and PutPrefs go through the store,
 * so a test can compare what the store reports with what is on disk. A failed store shows only in
 * an unchanged file, as the calls return nothing that is checked. The last test needs no file and
 * compares the table of settings and defaults with a fixed text.
 */
#include "core/Settings.h"
#include "core/SupPrefs.h"
#include "framework/TextStreams.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <optional>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace SupPrefs;

namespace {

class SettingsStoreTest : public SandboxTest {
protected:
    QString Folder() const { return QFileInfo(PrefsPath()).absolutePath(); }
    // Puts the bytes in place without the store, so a test can start from content the store itself
    // would not write, such as a line without '='. The folder is made first because a test may
    // start without it.
    void WritePrefs(const QByteArray &content)
    {
        QDir().mkpath(Folder());
        WriteFile(PrefsPath(), content);
    }
    QByteArray Prefs() const { return ReadFile(PrefsPath()); }
};

TEST(SettingsFileName, IsMadeFromTheExecutableName)
{
    // The ending .exe goes in either letter case, and .exe goes from the middle of a name too:
    // "Shred.exe.Tool" keeps "Shred" and ".Tool".
    const QList<QPair<QString, QString>> cases = {
        {u"Shredder"_s, u"Shredder.prefs"_s},
        {u"Shredder.exe"_s, u"Shredder.prefs"_s},
        {u"Shredder.EXE"_s, u"Shredder.prefs"_s},
        {u"Shredder.Debug"_s, u"Shredder.prefs"_s},
        {u"Shred.exe.Tool"_s, u"Shred.Tool.prefs"_s},
        {u"trevallonix-shredder"_s, u"trevallonix-shredder.prefs"_s},
    };
    for (const auto &[executable, expected] : cases)
        EXPECT_EQ(PrefFileName(executable), expected) << qPrintable(executable);
}

TEST_F(SettingsStoreTest, MissingFileReadsEmptyAndOnlyAStoreCreatesIt)
{
    // Under a fresh home not even the configuration folder exists.
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_TRUE(QDir(config).removeRecursively());
    EXPECT_EQ(GetPref(Settings::Passes), u""_s);
    // Without an argument the call gives the path of an existing file, so it is empty here and
    // equals PrefsPath() once the store below has made the file.
    EXPECT_EQ(PrefFileName(), u""_s);
    EXPECT_FALSE(QFileInfo::exists(config)) << "reading creates no folder";

    PutPref(Settings::Passes, u"5"_s);
    EXPECT_EQ(Prefs(), "Passes=5\n");
    EXPECT_EQ(PrefFileName(), PrefsPath());
    EXPECT_EQ(GetPref(Settings::Passes), u"5"_s);
}

TEST_F(SettingsStoreTest, StoresAndReadsByTheLineRules)
{
    struct Case {
        const char *what;
        QByteArray before;
        QString key;          // stored when value is set, else only read
        std::optional<QString> value;
        QString readKey;
        QString expectedRead;
        QByteArray after;
    };
    // A store rewrites the whole file, so lines it was not asked to change can come out different:
    // storing Y=2 cuts "X=5=6" to "X=5", and storing X=3 turns the CRLF after Y=2 into a plain
    // line feed.
    const Case cases[] = {
        {"an existing key changes in place", "X=1\nPasses=3\nY=2\n", u"Passes"_s, u"7"_s, u"Passes"_s, u"7"_s, "X=1\nPasses=7\nY=2\n"},
        {"a new key is appended", "X=1\n", u"Save"_s, u"True"_s, u"Save"_s, u"True"_s, "X=1\nSave=True\n"},
        {"a value ends at a second '='", "X=5=6\nY=1\n", u"Y"_s, u"2"_s, u"X"_s, u"5"_s, "X=5\nY=2\n"},
        {"the first of two lines counts", "Passes=4\nPasses=9\n", u"Passes"_s, u"6"_s, u"Passes"_s, u"6"_s, "Passes=6\nPasses=9\n"},
        {"the first of two lines is read", "Passes=4\nPasses=9\n", u""_s, std::nullopt, u"Passes"_s, u"4"_s, "Passes=4\nPasses=9\n"},
        {"a shorter key does not match", "Passes=4\n", u""_s, std::nullopt, u"Passe"_s, u""_s, "Passes=4\n"},
        {"an empty value reads as missing", "Passes=\n", u""_s, std::nullopt, u"Passes"_s, u""_s, "Passes=\n"},
        {"keys ignore letter case", "Passes=4\n", u"PASSES"_s, u"8"_s, u"passes"_s, u"8"_s, "Passes=8\n"},
        {"a line without '=' blocks every store", "X=1\nbroken\nY=2\n", u"X"_s, u"9"_s, u"Y"_s, u"2"_s, "X=1\nbroken\nY=2\n"},
        {"a line without '=' reads as empty", "X=1\nbroken\nY=2\n", u""_s, std::nullopt, u"broken"_s, u""_s, "X=1\nbroken\nY=2\n"},
        {"CRLF line ends are read", "X=1\r\nY=2\r\n", u"X"_s, u"3"_s, u"Y"_s, u"2"_s, "X=3\nY=2\n"},
        {"blanks belong to keys and values", " X = 1 \n", u""_s, std::nullopt, u" X "_s, u" 1 "_s, " X = 1 \n"},
    };
    for (const Case &c : cases) {
        WritePrefs(c.before);
        // Cases without a value only read, and their content must come out byte for byte as it
        // went in.
        if (c.value)
            PutPref(c.key, *c.value);
        EXPECT_EQ(GetPref(c.readKey), c.expectedRead) << c.what;
        EXPECT_EQ(Prefs(), c.after) << c.what;
    }
}

TEST_F(SettingsStoreTest, BinaryAndHugeLinesSurviveAStoreUnchanged)
{
    QByteArray binary("Junk=");
    for (int i = 0; i < 256; ++i) {
        // These three would end the line, end the value or be dropped as part of a line end. The
        // other 253 values stay in, zero bytes and invalid UTF-8 included.
        if (i != '\n' && i != '=' && i != '\r')
            binary += static_cast<char>(i);
    }
    const QByteArray huge = "Big=" + QByteArray(10 * 1024 * 1024, 'z');
    WritePrefs("X=1\n" + binary + "\n" + huge + "\nY=2\n");

    EXPECT_EQ(GetPref(u"Y"_s), u"2"_s);
    PutPref(u"X"_s, u"5"_s);
    EXPECT_EQ(Prefs(), "X=5\n" + binary + "\n" + huge + "\nY=2\n");
}

TEST_F(SettingsStoreTest, SettingsAreStoredWholeOrNotAtAll)
{
    struct Case {
        const char *what;
        std::optional<QByteArray> before;
    };
    const Case cases[] = {
        {"a new file", std::nullopt},
        {"a rewrite", QByteArray("ConfirmShred=True\nPasses=4\nSave=True\n")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The first case must start with no file, and the second must not find anything the first
        // left.
        QDir(Folder()).removeRecursively();
        if (c.before)
            WritePrefs(*c.before);
        int writes = 0;
        // Two writes succeed and the third and later ones fail, so the store breaks off with part
        // of its output written. The count runs on into PutPref, whose writes therefore fail from
        // the first.
        TextOutputStream::SetWriteFailureHook([&] { return ++writes > 2; });
        PutPrefs(Settings::FirstStartDefaults());
        PutPref(Settings::Passes, u"5"_s);
        // The hook refers to the local counter, so it must be gone before this round of the loop
        // ends.
        TextOutputStream::SetWriteFailureHook(nullptr);
        EXPECT_GT(writes, 2);
        EXPECT_EQ(QFileInfo::exists(PrefsPath()), c.before.has_value()) << "no empty or cut-off file";
        EXPECT_EQ(Prefs(), c.before.value_or(QByteArray()));
        EXPECT_EQ(QDir(Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            c.before ? QStringList{QFileInfo(PrefsPath()).fileName()} : QStringList())
            << "no temporary file is left behind";
    }

    // All together in one rewrite: changed in place, new ones appended.
    PutPrefs({{Settings::Passes, u"7"_s}, {u"New"_s, u"x"_s}, {Settings::ConfirmShred, u"False"_s}});
    // The starting point is the file the second case left intact. The order is the file's and not
    // the call's: Passes was given first but stays second, Save was not given and keeps its value,
    // and New comes last.
    EXPECT_EQ(Prefs(), "ConfirmShred=False\nPasses=7\nSave=True\nNew=x\n");
}

TEST_F(SettingsStoreTest, AWriteProtectedSettingsFileIsLeftAlone)
{
    const QByteArray before = "ConfirmShred=True\nPasses=4\n";
    WritePrefs(before);
    const QByteArray path = QFile::encodeName(PrefsPath());
    // Mode 0444 alone does not prevent replacing the file, since a rename needs write permission
    // only on the folder. The store has to respect the file's own mode.
    ASSERT_EQ(::chmod(path.constData(), 0444), 0);
    PutPref(Settings::Passes, u"5"_s);
    PutPref(Settings::ConfirmShred, u"False"_s);
    EXPECT_EQ(Prefs(), before);
    struct stat st;
    ASSERT_EQ(::stat(path.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(GetPref(Settings::Passes), u"4"_s);
}

TEST_F(SettingsStoreTest, AHundredMegabyteLineIsReadInLinearTime)
{
    QDir().mkpath(Folder());
    // Passes comes after a line of 100,000,005 bytes, so the reader must get through it to find
    // the value.
    WriteFileWithHole(PrefsPath(), "X=1\nJunk=", 100 * 1000 * 1000, "\nPasses=7\n");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(GetPref(Settings::Passes), u"7"_s);
    // The limit is one second in milliseconds, far too little for a reader that goes over the line
    // again for each piece it adds.
    EXPECT_LT(clock.elapsed(), 1000);
}

TEST_F(SettingsStoreTest, ARewriteKeepsThePermissionsAndALinkedSettingsFileStaysALink)
{
    WritePrefs("Passes=4\n");
    // 0640 differs from the 0644 a new file gets under the common umask 022, so keeping it takes a
    // deliberate step.
    ASSERT_EQ(::chmod(QFile::encodeName(PrefsPath()).constData(), 0640), 0);
    PutPref(Settings::Passes, u"5"_s);
    EXPECT_EQ(Prefs(), "Passes=5\n");
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(PrefsPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // As a dotfile manager keeps it.
    const QString target = MakeFile(u"dotfiles/shredder.prefs"_s, "Passes=6\n");
    // QFile::link does not replace an existing file.
    ASSERT_TRUE(QFile::remove(PrefsPath()));
    ASSERT_TRUE(QFile::link(target, PrefsPath()));
    PutPref(Settings::Passes, u"7"_s);
    // Renaming a new file onto the link's own path would replace the link and leave the target at
    // 6.
    EXPECT_TRUE(QFileInfo(PrefsPath()).isSymLink());
    EXPECT_EQ(ReadFile(target), "Passes=7\n");
    EXPECT_EQ(QDir(PathIn(u"dotfiles"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{u"shredder.prefs"_s});
}

TEST_F(SettingsStoreTest, ASettingsPathThatIsAFolderFailsSilently)
{
    // This makes a folder at the path of the settings file itself, not just its parent.
    QDir().mkpath(PrefsPath());
    EXPECT_EQ(GetPref(Settings::Passes), u""_s);
    PutPref(Settings::Passes, u"5"_s);
    EXPECT_TRUE(QFileInfo(PrefsPath()).isDir());
    EXPECT_EQ(GetPref(Settings::Passes), u""_s);
}

TEST_F(SettingsStoreTest, AnUnwritableFolderFailsSilently)
{
    if (RunningAsRoot())
        GTEST_SKIP() << "permissions do not bind root";
    WritePrefs("Passes=4\n");
    // The folder refuses new files and the file refuses writing in place, so neither way of
    // storing is open. Read and search permission remain, so the old value can still be read.
    QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::ExeOwner);
    QFile::setPermissions(PrefsPath(), QFile::ReadOwner);
    PutPref(Settings::Passes, u"5"_s);
    EXPECT_EQ(GetPref(Settings::Passes), u"4"_s);
    // Files in a folder without write permission cannot be deleted, which would hinder clearing
    // up. The check above is an EXPECT, so these lines run even if it fails.
    QFile::setPermissions(Folder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::setPermissions(PrefsPath(), QFile::ReadOwner | QFile::WriteOwner);
}

TEST(SettingsTable, HoldsTheThirteenSettingsWithTheirDefaults)
{
    QStringList lines;
    // Joined into one text, the comparison also covers the number of settings and their order.
    for (const Settings::Setting &setting : Settings::All())
        lines << setting.key + u'=' + setting.firstStartDefault;
    EXPECT_EQ(lines.join(u'\n'),
              u"X=-1\nY=-1\nW=460\nH=320\nColWidths=55%,25%,*\nConfirmShred=True\nSave=False\nPasses=3\n"
              "Random=False\nRename=False\nDate=False\nIgnoreFolders=False\nShowFileNames=True"_s);
    EXPECT_TRUE(Settings::IsOn(u"True"_s));
    EXPECT_TRUE(Settings::IsOn(u"true"_s));
    EXPECT_FALSE(Settings::IsOn(u"False"_s));
    EXPECT_FALSE(Settings::IsOn(u""_s));
    // Letter case is ignored but blanks are not trimmed. As blanks belong to values, a line
    // "Save=True " counts as off.
    EXPECT_FALSE(Settings::IsOn(u"True "_s));
}

} // namespace
