// Overwriting one file in passes, then giving it a random name and dates and deleting it.
#include "mainwindow/MainWindow.h"

#include "core/App.h"
#include "core/Globals.h"
#include "core/Passes.h"
#include "core/Settings.h"
#include "core/SupPrefs.h"
#include "framework/BinaryStream.h"
#include "framework/Exceptions.h"
#include "framework/Label.h"
#include "framework/MemoryBlock.h"
#include "framework/ProgressBar.h"
#include "framework/Random.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <new>

using namespace Qt::Literals::StringLiterals;

namespace {

// The byte one pass writes over the whole file: 0x00, 0xFF, then a random value that is
// neither; with random bytes asked for, any value in every pass.
int PassByte(Random &random, bool randomBytes, qint64 pass)
{
    if (randomBytes)
        return random.InRange(0, 255);
    if (pass == 1)
        return 0x00;
    if (pass == 2)
        return 0xFF;
    return random.InRange(1, 254);
}

// The labels under the list are set several times for every file, so their texts are
// written straight from the numbers' digits: QString::number and arg reach the same digits
// through the locale machinery, at several times the cost.

// "Pass 2/3", or "- Pass 2/3" after a file name.
QString PassText(qint64 pass, qint64 passes, bool afterName)
{
    // Room for "- Pass ", two numbers of up to 20 digits and the slash between them.
    char text[48] = "- Pass ";
    char *end = std::to_chars(text + 7, text + 27, pass).ptr;
    *end++ = '/';
    end = std::to_chars(end, text + sizeof text, passes).ptr;
    const char *start = afterName ? text : text + 2;
    return QString::fromLatin1(start, end - start);
}

// "67%". The texts from "0%" to "100%" are made once and shared: the percent is set twice
// for every pass of a file, and a shared text is taken and compared without copying it.
QString PercentText(int percent)
{
    const auto write = [](int value) {
        char text[16];
        char *end = std::to_chars(text, text + sizeof text - 1, value).ptr;
        *end++ = '%';
        return QString::fromLatin1(text, end - text);
    };
    static const std::array<QString, 101> texts = [&write] {
        std::array<QString, 101> made;
        for (int value = 0; value <= 100; ++value)
            made[static_cast<std::size_t>(value)] = write(value);
        return made;
    }();
    if (percent < 0 || percent > 100)
        return write(percent);
    return texts[static_cast<std::size_t>(percent)];
}

} // namespace

void MainWindow::GiveOwnerAccess(FolderItem &item)
{
    // The item was held a moment ago: what it was then serves.
    const ItemLook look = item.HeldLook();
    const int ownerAccess = look.directory ? 0700 : 0600;
    if ((look.permissions | ownerAccess) != look.permissions)
        item.SetPermissions(look.permissions | ownerAccess);
}

bool MainWindow::ShredFile(const std::optional<FolderItem> &file, qint64 namesChosen)
{
    if (!file)
        return true;
    FolderItem item = *file;
    // From here on the file is reached through its folder as it is now, and only while its
    // name still leads to it: a folder on its path swapped for a link during the passes
    // leads nowhere else.
    if (!item.Hold())
        return false;
    // What the file is and its length, as Hold saw them just now.
    const ItemLook look = item.HeldLook();
    if (look.directory && IgnoreFolders)
        return true;
    // Its data is the data of a name that was not chosen too: a backup or a library that
    // shares it. Not even its permissions or dates change.
    if (look.regularFile && look.names > namesChosen)
        return false;
    try {
        GiveOwnerAccess(item);
    } catch (const IOException &) {
        return false;
    }
    const bool hasData = look.regularFile;

    Random random;
    // Both settings of every file from one fresh reading of the settings file.
    const QStringList settings = SupPrefs::GetPrefs({Settings::Random, Settings::Passes});
    const bool randomBytes = Settings::IsOn(settings.at(0));
    // The length each pass overwrites: the file's as that pass finds it, so that what another
    // program adds meanwhile is overwritten by the passes that follow.
    qint64 size = look.length;

    stFile()->SetText(ShowFileNames ? item.DisplayName() : u"Shredding..."_s);
    stPercent()->SetText(QString());
    ProgressBar1()->SetValue(0);
    ProgressBar1()->SetMaximum(100);

    bool error = false;
    qint64 done = 0;
    const int passes = PassesFromSetting(settings.at(1));
    qint64 total = size * passes;
    // Every block of a pass holds the same byte, so one block serves the whole file and is
    // filled once per pass.
    std::optional<MemoryBlock> block;

    for (qint64 pass = 1; pass <= passes; ++pass) {
        const int passByte = PassByte(random, randomBytes, pass);
        stPass()->SetText(PassText(pass, passes, ShowFileNames));

        std::unique_ptr<BinaryStream> stream;
        try {
            stream = BinaryStream::Open(item, true, namesChosen);
        } catch (const IOException &) {
            error = true;
            break;
        }
        if (stream->Length() != size) {
            size = stream->Length();
            total = done + size * (passes - pass + 1);
        }

        bool filled = false;
        qint64 written = 0;
        const auto writeBlock = [&](qint64 count) {
            try {
                if (!block || block->Size() < static_cast<std::size_t>(count)) {
                    block.emplace(static_cast<std::size_t>(std::min<qint64>(size, ShredBlockSize)));
                    filled = false;
                }
                if (!filled) {
                    Globals::FillMB(*block, passByte);
                    filled = true;
                }
                stream->Write(*block, static_cast<std::size_t>(count));
                written += count;
                // The flush at the end of the pass starts the last block's writing itself;
                // starting it here as well costs the disk a second request per pass, which
                // is what a pass of a small file is made of.
                if (written < size)
                    stream->StartWriteBack();
                done += count;
            } catch (const IOException &) {
                error = true;
            } catch (const std::bad_alloc &) {
                error = true;
            }
        };

        if (size <= ShredBlockSize) {
            writeBlock(size);
            UpdateProgressBar(done, total);
        } else {
            const qint64 count = size / ShredBlockSize;
            const qint64 remainder = size % ShredBlockSize;
            for (qint64 i = 1; i <= count; ++i) {
                writeBlock(ShredBlockSize);
                App().DoEvents(-1);
                if (error || Globals::Aborted)
                    break;
                UpdateProgressBar(done, total);
            }
            if (remainder > 0 && !Globals::Aborted) {
                writeBlock(remainder);
                UpdateProgressBar(done, total);
            }
        }

        // Without this the page cache may drop the pass when the file is deleted, and the
        // old content stays on the disk. A pass that does not reach the disk has failed.
        try {
            stream->Flush();
        } catch (const IOException &) {
            error = true;
        }
        stream->Close();

        UpdateProgressBar(done, total);
        App().DoEvents(-1);
        if (error || Globals::Aborted)
            break;
    }

    ProgressBar1()->SetValue(100);

    // A file whose data was not all overwritten stays under its name and dates, as after
    // Stop: deleting it would hide data that is still on the disk. What has no data of its
    // own to overwrite (links, special files) only loses its name.
    if (Globals::Aborted || (error && hasData))
        return false;
    // A file longer now than its last pass found it is still being written to: what was added
    // was never overwritten, and deleting the file would hide it. It stays as after a failure.
    if (hasData) {
        const std::optional<ItemLook> now = item.Look();
        if (now && now->length > size)
            return false;
    }
    return RemoveShredded(item) && !error;
}

void MainWindow::UpdateProgressBar(qint64 done, qint64 total)
{
    // A file of length 0 has nothing to write: it is complete from the start.
    qint64 percent = 100;
    if (total != 0)
        percent = std::llround(static_cast<double>(done) / static_cast<double>(total) * 100.0);
    percent = std::clamp<qint64>(percent, 0, 100);
    ProgressBar1()->SetValue(static_cast<int>(percent));
    ProgressBar1()->Refresh(true);
    stPercent()->SetText(PercentText(ProgressBar1()->Value()));
    stPercent()->Refresh(true);
}
