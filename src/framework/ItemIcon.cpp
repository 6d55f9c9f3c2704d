#include "framework/ItemIcon.h"

#include "framework/FileNamePatterns.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace {

// One picture per icon name and size: lists of thousands of items share a handful of types.
QHash<QString, QPixmap> g_icons;
QHash<QString, QPixmap> g_masks;
QHash<QString, QString> g_iconNameOfType;

// The icon and its mask are asked for one after the other for the same item: the type
// looked up for the first serves the second. The type follows from the name alone.
QString g_lastFileName;
QString g_lastIconName;

QString IconName(const FolderItem &item)
{
    if (item.Directory())
        return u"folder"_s;
    const QString fileName = item.Name();
    if (fileName == g_lastFileName && !g_lastIconName.isEmpty())
        return g_lastIconName;
    static const QMimeDatabase database;
    static const FileNamePatterns patterns(database);
    const QString typeName = patterns.MayMatch(fileName)
        ? database.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension).name()
        : u"application/octet-stream"_s; // the database's answer for a name it does not know
    auto known = g_iconNameOfType.constFind(typeName);
    if (known == g_iconNameOfType.constEnd()) {
        const QMimeType type = database.mimeTypeForName(typeName);
        QString name = u"text-x-generic"_s;
        if (QIcon::hasThemeIcon(type.iconName()))
            name = type.iconName();
        else if (QIcon::hasThemeIcon(type.genericIconName()))
            name = type.genericIconName();
        known = g_iconNameOfType.insert(typeName, name);
    }
    g_lastFileName = fileName;
    g_lastIconName = *known;
    return g_lastIconName;
}

QPixmap ThemeIcon(const QString &name, int width)
{
    const QString key = name + u'@' + QString::number(width);
    const auto held = g_icons.constFind(key);
    if (held != g_icons.constEnd())
        return *held;
    QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull()) {
        // No icon theme at all: the style's own pictures still tell files from folders.
        icon = QApplication::style()->standardIcon(name == u"folder"_s ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
    }
    QPixmap picture = icon.pixmap(width, width);
    if (picture.width() != width)
        picture = picture.scaled(width, width, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    g_icons.insert(key, picture);
    return picture;
}

} // namespace

QPixmap IconMBS(const FolderItem &item, int width, int windowsFlags)
{
    Q_UNUSED(windowsFlags);
    return ThemeIcon(IconName(item), width);
}

QPixmap IconMaskMBS(const FolderItem &item, int width, int windowsFlags)
{
    Q_UNUSED(windowsFlags);
    const QString name = IconName(item);
    const QString key = name + u'@' + QString::number(width);
    const auto held = g_masks.constFind(key);
    if (held != g_masks.constEnd())
        return *held;
    QImage mask = ThemeIcon(name, width).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < mask.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(mask.scanLine(y));
        for (int x = 0; x < mask.width(); ++x)
            line[x] = qRgba(0, 0, 0, qAlpha(line[x]));
    }
    QPixmap picture = QPixmap::fromImage(mask);
    g_masks.insert(key, picture);
    return picture;
}
