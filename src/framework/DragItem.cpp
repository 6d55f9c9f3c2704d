#include "framework/DragItem.h"

#include <QHostInfo>
#include <QMimeData>

namespace {

const QString kUriList = QStringLiteral("text/uri-list");

// The local path a "file:" address names, as raw bytes; empty when the address is not one
// of this computer's files.
QByteArray LocalPath(QByteArray uri)
{
    uri = uri.trimmed();
    if (uri.isEmpty() || uri.startsWith('#') || !uri.toLower().startsWith("file:"))
        return QByteArray();
    QByteArray rest = uri.mid(5);
    if (rest.startsWith("//")) {
        const qsizetype slash = rest.indexOf('/', 2);
        if (slash < 0)
            return QByteArray();
        const QByteArray host = rest.mid(2, slash - 2).toLower();
        if (!host.isEmpty() && host != "localhost" && host != QHostInfo::localHostName().toUtf8().toLower())
            return QByteArray();
        rest = rest.mid(slash);
    }
    // A query or fragment is not part of the path; characters of a name are percent-encoded.
    const qsizetype end = rest.indexOf('?') >= 0 ? rest.indexOf('?') : rest.indexOf('#');
    if (end >= 0)
        rest.truncate(end);
    return QByteArray::fromPercentEncoding(rest);
}

// Calls the function with each address of the list, in order, until it answers true.
template <class Function>
void EachAddress(const QByteArray &addresses, qsizetype &next, Function function)
{
    while (next < addresses.size()) {
        qsizetype end = addresses.indexOf('\n', next);
        if (end < 0)
            end = addresses.size();
        const QByteArray address = addresses.mid(next, end - next);
        next = end + 1;
        if (function(address))
            return;
    }
}

} // namespace

DragItem::DragItem(const QMimeData &data)
    : m_addresses(data.data(kUriList))
{
    FindItem();
}

void DragItem::FindItem()
{
    m_current.reset();
    EachAddress(m_addresses, m_next, [this](const QByteArray &uri) {
        const QByteArray path = LocalPath(uri);
        if (path.isEmpty())
            return false;
        std::optional<::FolderItem> item = GetTrueFolderItem(path);
        if (!item || !item->Exists())
            return false;
        m_current = std::move(item);
        return true;
    });
}

bool DragItem::MayCarryFolderItems(const QMimeData &data)
{
    if (!data.hasFormat(kUriList))
        return false;
    bool local = false;
    qsizetype next = 0;
    EachAddress(data.data(kUriList), next, [&local](const QByteArray &uri) { return local = !LocalPath(uri).isEmpty(); });
    return local;
}

bool DragItem::FolderItemAvailable() const
{
    return m_current.has_value();
}

std::optional<FolderItem> DragItem::FolderItem() const
{
    return m_current;
}

bool DragItem::NextItem()
{
    if (m_current)
        FindItem();
    return m_current.has_value();
}
