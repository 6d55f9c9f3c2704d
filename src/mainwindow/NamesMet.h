#pragma once

#include "framework/FolderItem.h"

#include <QHash>

#include <utility>

// What the walk of one listed folder met of files with several names (hard links). Such a
// file shares its data with each of its names, so it was chosen whole only when all of them
// lie inside the listed folder: the walk knows once the names it met of the file add up to
// the number the file has. Until then each name met stays exactly as it is, and when the last
// one comes, the file is overwritten through it. The names met before are then still there:
// a second walk, which counts nothing, takes them away.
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

    // Takes note of one name of an item other than a folder, as look shows the item.
    Verdict Meet(const ItemLook &look);
    // The file of a Shred verdict was overwritten and that name is gone.
    void Overwritten(const ItemLook &look);
    // Whether a file was overwritten whose names met before are still there.
    bool NamesLeft() const { return m_namesLeft; }
    // From here on the walk only removes the names left of files overwritten.
    void StartSecondWalk();
    // Whether a file met has names that the walk never met: names outside the listed folder.
    bool NamesOutside() const;

private:
    struct File {
        qint64 met = 0;
        qint64 names = 0;
        bool overwritten = false;
    };
    using Key = std::pair<quint64, quint64>;

    QHash<Key, File> m_files;
    bool m_secondWalk = false;
    bool m_namesLeft = false;
};
