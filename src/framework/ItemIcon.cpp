#include "framework/ItemIcon.h"

#include "framework/FileNameTypes.h"

#include <QApplication>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QMimeDatabase>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace {

// One picture per icon name and size: lists of thousands of items share a handful of types.
// The key is the name and the size as they are, with no text made of them for every row.
using IconKey = std::pair<QString, int>;
QHash<IconKey, QPixmap> g_icons;
QHash<IconKey, QPixmap> g_masks;
QHash<QString, QString> g_iconNameOfType;

// The icon and its mask are asked for one right after the other for the same item: the
// second call takes the name the first worked out, once; a later call looks again.
struct WorkedOut {
    QByteArray path;
    QString iconName;
    bool held = false;
} g_last;

QString IconName(const FolderItem &item)
{
    if (g_last.held && g_last.path == item.NativePath()) {
        g_last.held = false;
        return g_last.iconName;
    }
    QString name = u"folder"_s;
    if (!item.Directory()) {
        static FileNameTypes types;
        const QString typeName = types.TypeOf(item.Name());
        auto known = g_iconNameOfType.constFind(typeName);
        if (known == g_iconNameOfType.constEnd()) {
            const QMimeType type = QMimeDatabase().mimeTypeForName(typeName);
            QString icon = u"text-x-generic"_s;
            if (QIcon::hasThemeIcon(type.iconName()))
                icon = type.iconName();
            else if (QIcon::hasThemeIcon(type.genericIconName()))
                icon = type.genericIconName();
            known = g_iconNameOfType.insert(typeName, icon);
        }
        name = *known;
    }
    g_last = {item.NativePath(), name, true};
    return name;
}

QPixmap ThemeIcon(const QString &name, int width)
{
    const IconKey key{name, width};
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
    const IconKey key{name, width};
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
