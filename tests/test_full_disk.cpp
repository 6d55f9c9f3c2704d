// The program's own files on a full disk: the settings folder lives on a small ext4 image
// that the test fills, as a user's disk fills up.
#include "core/Settings.h"
#include "core/SupPrefs.h"
#include "framework/Listbox.h"
#include "mainwindow/ItemListFile.h"
#include "mainwindow/MainWindow.h"
#include "support/ModalAnswer.h"
#include "support/ProgramFixture.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

class FullDisk : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        m_config = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (const QString why = m_disk.Mount(m_root.path() + u"/config.img"_s, 2 * 1024 * 1024, m_config);
            !why.isEmpty())
            GTEST_SKIP() << qPrintable(why);
    }

    void TearDown() override
    {
        m_disk.Unmount();
        ProgramTest::TearDown();
    }

    QString SettingsFolder() const { return QFileInfo(PrefsPath()).absolutePath(); }
    QStringList SettingsFiles() const
    {
        QStringList files = QDir(SettingsFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        files.sort();
        return files;
    }
    void AddRow(const QString &path) { Window().AddItem(*GetTrueFolderItem(path)); }

    QString m_config;
    SmallDisk m_disk;
};

TEST_F(FullDisk, AFirstStartStoresNoPartOfTheDefaultsAndARunStillAsks)
{
    // The settings folder is left from an earlier run; the disk filled up since.
    ASSERT_TRUE(QDir().mkpath(SettingsFolder()));
    ASSERT_TRUE(m_disk.Fill());

    StartProgram();
    EXPECT_EQ(SettingsFiles(), QStringList()) << "no empty or cut-off settings file";

    const QString file = MakeFile(u"secret.txt"_s, "keep");
    AddRow(file);
    QString question;
    AnswerQuestion(u"No"_s, &question);
    Window().ShredItems(false);
    EXPECT_EQ(question, u"Are you sure you want to shred the item \"secret.txt\"?"_s);
    EXPECT_EQ(ReadFile(file), "keep");
}

TEST_F(FullDisk, TheListFileIsNeverCutOffAndTheOldOneStays)
{
    StartProgram();
    SupPrefs::PutPref(Settings::Save, Settings::TrueText());
    const QString kept = MakeFile(u"kept.txt"_s);
    AddRow(kept);
    Globals::SaveList();
    const QByteArray old = ReadFile(Globals::SaveFileName());
    ASSERT_EQ(old, (kept + u'\n').toUtf8());

    // A list many disk blocks long, whose names share their beginnings with other items.
    MakeFolder(u"docs/report"_s);
    for (int i = 0; i < 60; ++i)
        AddRow(MakeFile(u"docs/report-%1-q1 with a name long enough to span blocks.txt"_s.arg(2000 + i)));
    ASSERT_TRUE(m_disk.Fill());
    Globals::SaveList();

    EXPECT_EQ(ReadFile(Globals::SaveFileName()), old);
    QStringList expected{u"Trevallonix Shredder.items"_s, QFileInfo(PrefsPath()).fileName()};
    expected.sort();
    EXPECT_EQ(SettingsFiles(), expected) << "no half-written file is left beside them";
    Window().LoadList(0);
    EXPECT_EQ(Window().Listbox1()->ListCount(), 1);
    EXPECT_EQ(Window().RowItemPath(0), kept);
}

} // namespace
