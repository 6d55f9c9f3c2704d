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

QList<QByteArray> Addresses(const QMimeData &data)
{
    return data.data(kUriList).split('\n');
}

} // namespace

DragItem::DragItem(const QMimeData &data)
{
    for (const QByteArray &uri : Addresses(data)) {
        const QByteArray path = LocalPath(uri);
        if (path.isEmpty())
            continue;
        std::optional<::FolderItem> item = GetTrueFolderItem(path);
        if (item && item->Exists())
            m_items.append(*item);
    }
}

bool DragItem::MayCarryFolderItems(const QMimeData &data)
{
    if (!data.hasFormat(kUriList))
        return false;
    for (const QByteArray &uri : Addresses(data)) {
        if (!LocalPath(uri).isEmpty())
            return true;
    }
    return false;
}

bool DragItem::FolderItemAvailable() const
{
    return m_current < m_items.size();
}

std::optional<FolderItem> DragItem::FolderItem() const
{
    if (!FolderItemAvailable())
        return std::nullopt;
    return m_items.at(m_current);
}

bool DragItem::NextItem()
{
    if (m_current < m_items.size())
        ++m_current;
    return m_current < m_items.size();
}
