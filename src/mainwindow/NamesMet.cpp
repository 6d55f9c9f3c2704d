#include "mainwindow/NamesMet.h"

NamesMet::Verdict NamesMet::Meet(const FolderItem &item, const ItemLook &look)
{
    // Anything but a regular file has no data to share with another name.
    if (!look.regularFile)
        return m_secondWalk ? Verdict::Keep : Verdict::Shred;
    const Key key(look.device, look.inode);
    if (!m_files.isEmpty()) {
        const auto file = m_files.find(key);
        if (file != m_files.end() && file->overwritten) {
            // Its last name: the file is gone with it, and its inode may be given to a new one.
            if (look.names <= 1)
                m_files.erase(file);
            return Verdict::Remove;
        }
    }
    if (m_secondWalk)
        return Verdict::Keep;
    if (look.names <= 1)
        return Verdict::Shred;
    File &file = m_files[key];
    file.met.insert(item.HeldName());
    return file.met.size() >= look.names ? Verdict::Shred : Verdict::Keep;
}

void NamesMet::Overwritten(const ItemLook &look)
{
    const auto file = m_files.find(Key(look.device, look.inode));
    if (file == m_files.end())
        return;
    file->overwritten = true;
    if (file->met.size() > 1)
        m_namesLeft = true;
}

void NamesMet::StartSecondWalk()
{
    m_secondWalk = true;
    m_namesLeft = false;
}
