/*
 * Supplies the program's pictures, a theme colour lookup and a masking helper. Each accessor owns
 * one static pixmap and hands it to Held, which fills it from the Resources folder on demand; the
 * accessors differ only in the file name. GetThemeColor keeps its last answer in two variables of
 * this file, while CombinePictureMask keeps nothing between calls. Nothing here takes a lock, and
 * QPixmap is meant for the GUI thread, so call these functions from there.
 */
#include "core/Pictures.h"

#include "framework/Exceptions.h"
#include "framework/PictureFile.h"
#include "framework/ResourcesFolder.h"
#include "framework/ThemeColors.h"

#include <QImage>
#include <QPainter>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Loads the picture into `pic` at the first call that finds its file; once loaded it is
// held, and while the file is missing every call looks again.
QPixmap Held(QPixmap &pic, const QString &file)
{
    // A null pixmap doubles as the mark for "not loaded yet", so no separate flag is kept.
    if (!pic.isNull())
        return pic;
    const std::optional<FolderItem> resources = ResourcesFolder();
    if (!resources)
        return QPixmap();
    // When this yields a null picture, `pic` stays null and the next call tries again.
    pic = OpenAsPicture(resources->Child(file));
    return pic;
}

// These two change together: lastColor is the answer for lastBrush.
int lastBrush = 0;
QColor lastColor = QColor(0, 0, 0);

} // namespace

QPixmap App48()
{
    static QPixmap pic;
    return Held(pic, u"App48.png"_s);
}

QPixmap App24()
{
    static QPixmap pic;
    return Held(pic, u"24.png"_s);
}

QPixmap help_48()
{
    static QPixmap pic;
    return Held(pic, u"035.png"_s);
}

QPixmap info_48()
{
    static QPixmap pic;
    return Held(pic, u"006.png"_s);
}

QPixmap alert_48()
{
    static QPixmap pic;
    return Held(pic, u"002.png"_s);
}

QPixmap cog24()
{
    static QPixmap pic;
    return Held(pic, u"072.png"_s);
}

QPixmap folder24()
{
    static QPixmap pic;
    return Held(pic, u"113.png"_s);
}

QPixmap add24()
{
    static QPixmap pic;
    return Held(pic, u"078.png"_s);
}

QPixmap del24()
{
    static QPixmap pic;
    return Held(pic, u"076.png"_s);
}

QPixmap addfolder24()
{
    static QPixmap pic;
    return Held(pic, u"115.png"_s);
}

QPixmap prefs24()
{
    static QPixmap pic;
    return Held(pic, u"121.png"_s);
}

QPixmap stop24()
{
    static QPixmap pic;
    return Held(pic, u"058.png"_s);
}

namespace Globals {

QColor GetThemeColor(int brush)
{
    if (!ThemeColors::Available())
        return QColor(0, 0, 0);
    if (brush == lastBrush)
        return lastColor;
    QList<int> values;
    if (const std::optional<QList<float>> components = ThemeColors::BrushComponents(brush)) {
        // A component of 0.5 becomes 127.5, which lround takes to 128; a plain cast would cut it
        // to 127.
        for (float component : *components)
            values.append(static_cast<int>(std::lround(double(component) * 255.0)));
    }
    if (values.size() == 2) {
        // Grey and alpha: the grey stands for all three channels.
        values.insert(1, values.at(0));
        // Grey 128 with alpha 255 stands as 128, 128, 255 by now; this makes it 128, 128, 128,
        // 255, with the alpha at index 3, which the colour below does not read.
        values.insert(2, values.at(0));
    }
    // Keeps at(0) to at(2) within the list: a brush without components comes out white.
    while (values.size() < 3)
        values.append(255);
    lastBrush = brush;
    lastColor = QColor(values.at(0), values.at(1), values.at(2));
    return lastColor;
}

QPixmap CombinePictureMask(const QPixmap &image, const QPixmap &mask)
{
    if (image.isNull())
        throw NilObjectException("CombinePictureMask: no image");
    QImage combined(image.size(), QImage::Format_ARGB32_Premultiplied);
    combined.fill(Qt::transparent);
    {
        // The inner block ends the painter before the loop below writes to the same pixels
        // directly.
        QPainter painter(&combined);
        painter.drawPixmap(0, 0, image);
    }
    if (!mask.isNull()) {
        const bool alphaMask = mask.hasAlphaChannel();
        // Not premultiplied, so qGray sees the mask's own colours, and 32 bits a pixel, as the
        // QRgb casts below require.
        const QImage opacity = mask.toImage().convertToFormat(QImage::Format_ARGB32);
        const int width = qMin(combined.width(), opacity.width());
        const int height = qMin(combined.height(), opacity.height());
        for (int y = 0; y < height; ++y) {
            auto *target = reinterpret_cast<QRgb *>(combined.scanLine(y));
            const auto *source = reinterpret_cast<const QRgb *>(opacity.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const int shown = alphaMask ? qAlpha(source[x]) : 255 - qGray(source[x]);
                const QRgb pixel = target[x];
                // The pixels are premultiplied, so the colours must shrink along with the alpha.
                // With shown at 128, an opaque pixel with red 255 gets 255 * 128 / 255 = 128 for
                // both red and alpha.
                target[x] = qRgba(qRed(pixel) * shown / 255, qGreen(pixel) * shown / 255, qBlue(pixel) * shown / 255,
                    qAlpha(pixel) * shown / 255);
            }
        }
    }
    return QPixmap::fromImage(combined);
}

} // namespace Globals
