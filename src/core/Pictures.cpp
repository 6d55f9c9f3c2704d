// Interim pictures and theme colours, until the program's own are built.
#include "core/Pictures.h"

#include "framework/ExecutableFile.h"

#include <QApplication>
#include <QPalette>

using namespace Qt::Literals::StringLiterals;

namespace {

QPixmap Load(QPixmap &held, const QString &file)
{
    if (!held.isNull())
        return held;
    const std::optional<FolderItem> bin = ExecutableFile().Parent();
    const std::optional<FolderItem> bundle = bin ? bin->Parent() : std::nullopt;
    if (!bundle)
        return QPixmap();
    held.load(QString::fromUtf8(bundle->Child(u"Resources"_s).Child(file).NativePath()));
    return held;
}

} // namespace

#define TREVALLONIX_PICTURE(accessor, file) \
    QPixmap accessor() \
    { \
        static QPixmap pic; \
        return Load(pic, u"" file ""_s); \
    }

TREVALLONIX_PICTURE(App48, "App48.png")
TREVALLONIX_PICTURE(App24, "24.png")
TREVALLONIX_PICTURE(help_48, "035.png")
TREVALLONIX_PICTURE(info_48, "006.png")
TREVALLONIX_PICTURE(alert_48, "002.png")
TREVALLONIX_PICTURE(cog24, "072.png")
TREVALLONIX_PICTURE(folder24, "113.png")
TREVALLONIX_PICTURE(add24, "078.png")
TREVALLONIX_PICTURE(del24, "076.png")
TREVALLONIX_PICTURE(addfolder24, "115.png")
TREVALLONIX_PICTURE(prefs24, "121.png")
TREVALLONIX_PICTURE(stop24, "058.png")

namespace Globals {

QColor GetThemeColor(int brush)
{
    const QPalette palette = QApplication::palette(QStringLiteral("QTreeView").toLatin1().constData());
    return brush == 57 ? palette.color(QPalette::AlternateBase) : palette.color(QPalette::Base);
}

QPixmap CombinePictureMask(const QPixmap &image, const QPixmap &mask)
{
    Q_UNUSED(mask);
    return image;
}

} // namespace Globals
