#pragma once

#include "framework/FolderItem.h"

#include <QHash>
#include <QSet>

#include <utility>

// What a run met of files with several names (hard links), in the rows it took and the
// folders it walked. Such a file shares its data with each of its names, so it was chosen
// whole only when all of them lie in what the run takes: the run knows once the names it met
// of the file add up to the number the file has. Until then each name met stays exactly as
// it is, and when the last one comes, the file is overwritten through it. The names met
// before are then still there: a second walk, which counts nothing, takes them away.
class NamesMet {
public:
    enum class Verdict {
        // The item is shredded through this name: a file with no other name, the last name
        // met of a file chosen whole, or a link or special file (in the first walk).
        Shred,
        // Left exactly as it is: a file not known to be chosen whole, or, in the second walk,
        // anything but a file overwritten through another name.
        Keep,
        // A name of a file already overwritten through another one: only the name goes.
        Remove,
    };

    // Takes note of one name of a held item other than a folder, as look shows the item. A
    // name met again (a file listed, and inside a listed folder too) counts once.
    Verdict Meet(const FolderItem &item, const ItemLook &look);
    // The file of a Shred verdict was overwritten and that name is gone.
    void Overwritten(const ItemLook &look);
    // Whether a file was overwritten whose names met before are still there.
    bool NamesLeft() const { return m_namesLeft; }
    // From here on the walk only removes the names left of files overwritten.
    void StartSecondWalk();

private:
    struct File {
        QSet<QByteArray> met;
        bool overwritten = false;
    };
    using Key = std::pair<quint64, quint64>;

    QHash<Key, File> m_files;
    bool m_secondWalk = false;
    bool m_namesLeft = false;
};
