#pragma once

#include <QColor>
#include <QPixmap>

// The program's pictures, each read from its PNG file in the bundle's Resources folder at
// the first successful use and held from then on. While a file is missing, the accessor
// answers a null picture and tries again at the next call.
QPixmap App48();
QPixmap App24();
QPixmap help_48();
QPixmap info_48();
QPixmap alert_48();
QPixmap cog24();
QPixmap folder24();
QPixmap add24();
QPixmap del24();
QPixmap addfolder24();
QPixmap prefs24();
QPixmap stop24();

namespace Globals {

// The colour of a theme brush (56 the list's base colour, 57 its alternate base colour);
// black when the platform offers no theme colours. The last brush asked of the platform and
// its colour are kept: the same brush again in a row is answered without asking.
QColor GetThemeColor(int brush);
// A new 32-bit picture of the image's size that shows the image through the mask, both
// drawn from their top left corner. A mask with an alpha channel lends its alpha; one
// without is read as grey levels, black showing the image and white hiding it. Where the
// mask does not reach, the image shows. Throws NilObjectException for a null image.
QPixmap CombinePictureMask(const QPixmap &image, const QPixmap &mask);

} // namespace Globals
