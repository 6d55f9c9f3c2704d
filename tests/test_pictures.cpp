/*
 * Exercises three drawing helpers: a 24 by 24 picture loaded on demand, the lookup from brush
 * number to colour, and the joining of an image with a mask. The picture test leads one sandbox
 * folder through missing, unreadable and good states, so its steps depend on their order. The
 * colour test answers the theme queries itself and counts them, which makes the one-entry cache
 * visible from outside. The resources folder and the theme query are overrides that outlive a test
 * body, so each test that sets one resets it at its end.
 */
#include "core/Pictures.h"
#include "framework/Exceptions.h"
#include "framework/ResourcesFolder.h"
#include "framework/ThemeColors.h"
#include "support/Sandbox.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

using PicturesTest = SandboxTest;

TEST_F(PicturesTest, APictureIsLoadedOnceItsFileAppearsAndThenHeld)
{
    // Taken before the folder is redirected, since ResourcesFolder() is what the redirect changes;
    // this file is the source of the good copy further down.
    const QString bundled = QString::fromUtf8(ResourcesFolder()->Child(u"058.png"_s).NativePath());
    ASSERT_TRUE(QFile::exists(bundled));

    SetResourcesFolderForTesting(PathIn(u"no such folder"_s));
    EXPECT_TRUE(stop24().isNull()) << "no Resources folder";
    const QString resources = MakeFolder(u"Resources"_s);
    SetResourcesFolderForTesting(resources);
    EXPECT_TRUE(stop24().isNull()) << "file missing";
    EXPECT_TRUE(stop24().isNull()) << "still missing";
    MakeFile(u"Resources/058.png"_s, "not a picture");
    EXPECT_TRUE(stop24().isNull()) << "not a readable picture";

    // QFile::copy does not overwrite an existing file, so the unreadable picture has to go first.
    ASSERT_TRUE(QFile::remove(resources + u"/058.png"_s));
    ASSERT_TRUE(QFile::copy(bundled, resources + u"/058.png"_s));
    const QPixmap loaded = stop24();
    ASSERT_FALSE(loaded.isNull()) << "the file appeared";
    EXPECT_EQ(loaded.size(), QSize(24, 24));

    ASSERT_TRUE(QFile::remove(resources + u"/058.png"_s));
    // Equal cache keys mean the same pixmap data, so a second load of identical pixels would not
    // pass.
    EXPECT_EQ(stop24().cacheKey(), loaded.cacheKey()) << "held although the file went again";
    EXPECT_EQ(stop24().cacheKey(), loaded.cacheKey());
    SetResourcesFolderForTesting(QString());
}

TEST(ThemeColors, ComponentTableAndOneEntryCache)
{
    bool available = true;
    int queries = 0;
    QMap<int, std::optional<QList<float>>> brushes;
    // Both lambdas capture locals by reference, so later changes to them take effect without
    // installing the query again. They must be replaced before this function returns, or a later
    // lookup would use dead variables.
    ThemeColors::SetQueryForTesting([&] { return available; },
        [&](int brush) -> std::optional<QList<float>> {
            ++queries;
            const auto found = brushes.constFind(brush);
            if (found == brushes.constEnd())
                return std::nullopt;
            return *found;
        });

    // The cache starts as brush 0 with black: no query for it.
    EXPECT_EQ(Globals::GetThemeColor(0), QColor(0, 0, 0));
    EXPECT_EQ(queries, 0);

    struct Case {
        const char *what;
        std::optional<QList<float>> components;
        QColor expected;
    };
    // Each component is scaled by 255 and rounded: 0.2 gives 51, and 0.5 gives 127.5, hence 128.
    // With one component the missing green and blue count as 255. Two components are grey and
    // alpha, and from three on the first three are the colour; alpha never changes the result.
    const Case cases[] = {
        {"null colour", std::nullopt, QColor(255, 255, 255)},
        {"no components", QList<float>{}, QColor(255, 255, 255)},
        {"one component", QList<float>{1.0f}, QColor(255, 255, 255)},
        {"one dark component", QList<float>{0.2f}, QColor(51, 255, 255)},
        {"grey and alpha, white", QList<float>{1.0f, 1.0f}, QColor(255, 255, 255)},
        {"grey and alpha, black", QList<float>{0.0f, 1.0f}, QColor(0, 0, 0)},
        {"grey and alpha, mid grey", QList<float>{0.5f, 0.25f}, QColor(128, 128, 128)},
        {"red", QList<float>{1.0f, 0.0f, 0.0f}, QColor(255, 0, 0)},
        {"blue, alpha dropped", QList<float>{0.0f, 0.0f, 1.0f, 0.5f}, QColor(0, 0, 255)},
        {"five components", QList<float>{0.0f, 1.0f, 0.0f, 0.3f, 0.7f}, QColor(0, 255, 0)},
    };
    int brush = 100;
    for (const Case &c : cases) {
        // A fresh number for each case, 101 to 110, keeps the cache from answering, so exactly one
        // query is due.
        brushes[++brush] = c.components;
        const int before = queries;
        EXPECT_EQ(Globals::GetThemeColor(brush), c.expected) << c.what;
        EXPECT_EQ(queries, before + 1) << c.what;
    }

    // The same brush again is answered from the cache; alternating brushes ask every time.
    brushes[56] = QList<float>{1.0f, 1.0f, 1.0f, 1.0f};
    brushes[57] = QList<float>{0.5f, 0.5f, 0.5f, 1.0f};
    queries = 0;
    EXPECT_EQ(Globals::GetThemeColor(56), QColor(255, 255, 255));
    EXPECT_EQ(Globals::GetThemeColor(56), QColor(255, 255, 255));
    EXPECT_EQ(queries, 1);
    brushes[56] = QList<float>{0.0f, 0.0f, 0.0f, 1.0f};
    EXPECT_EQ(Globals::GetThemeColor(56), QColor(255, 255, 255)) << "a change reaches only a new query";
    EXPECT_EQ(Globals::GetThemeColor(57), QColor(128, 128, 128));
    EXPECT_EQ(Globals::GetThemeColor(56), QColor(0, 0, 0));
    // Counted since the reset: 56 is fetched, 57 displaces it, and 56 is fetched again. The two
    // repeats of 56 in between cost no query.
    EXPECT_EQ(queries, 3);

    // Without theme colours every call is black, and the cache stays as it was.
    available = false;
    // Brush 56 is already cached as black, so it is the unchanged query count below that shows 57
    // did not displace it.
    EXPECT_EQ(Globals::GetThemeColor(57), QColor(0, 0, 0));
    EXPECT_EQ(Globals::GetThemeColor(56), QColor(0, 0, 0));
    EXPECT_EQ(queries, 3);
    available = true;
    EXPECT_EQ(Globals::GetThemeColor(56), QColor(0, 0, 0));
    EXPECT_EQ(queries, 3) << "brush 56 is still the cached one";

    // The platform's own answer is the list's palette.
    ThemeColors::SetQueryForTesting({}, {});
    // Brush 57 is asked because 56 is the cached one and would be answered without reaching the
    // platform.
    const QColor base = Globals::GetThemeColor(57);
    EXPECT_TRUE(base.isValid());
    EXPECT_EQ(base.alpha(), 255);
}

TEST(Pictures, CombinePictureMaskShowsTheImageThroughTheMask)
{
    // RGB32 carries no alpha, so transparency in the result can come only from the mask.
    QImage red(16, 16, QImage::Format_RGB32);
    red.fill(QColor(255, 0, 0));
    // An alpha mask: the left half shows the image, the right half hides it.
    QImage alphaMask(16, 16, QImage::Format_ARGB32);
    alphaMask.fill(Qt::transparent);
    // The opaque half has a colour of its own, yet the result is expected to be pure red: only the
    // mask's alpha counts here.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            alphaMask.setPixelColor(x, y, QColor(10, 200, 30, 255));
    // A grey mask: black shows, white hides, grey half shows.
    QImage greyMask(8, 8, QImage::Format_RGB32);
    greyMask.fill(Qt::white);
    greyMask.setPixelColor(0, 0, Qt::black);
    greyMask.setPixelColor(1, 0, QColor(128, 128, 128));

    const QPixmap withAlpha = Globals::CombinePictureMask(QPixmap::fromImage(red), QPixmap::fromImage(alphaMask));
    EXPECT_EQ(withAlpha.size(), QSize(16, 16));
    EXPECT_EQ(withAlpha.depth(), 32);
    EXPECT_TRUE(withAlpha.hasAlphaChannel());
    const QImage a = withAlpha.toImage();
    EXPECT_EQ(a.pixelColor(2, 5), QColor(255, 0, 0, 255));
    EXPECT_EQ(a.pixelColor(12, 5).alpha(), 0);

    const QImage g = Globals::CombinePictureMask(QPixmap::fromImage(red), QPixmap::fromImage(greyMask)).toImage();
    EXPECT_EQ(g.size(), QSize(16, 16)) << "the image's size, not the mask's";
    EXPECT_EQ(g.pixelColor(0, 0).alpha(), 255);
    // Grey 128 leaves 255 - 128 = 127 of the image's opacity; the tolerance of 2 allows for
    // rounding.
    EXPECT_NEAR(g.pixelColor(1, 0).alpha(), 127, 2);
    EXPECT_EQ(g.pixelColor(5, 5).alpha(), 0);
    EXPECT_EQ(g.pixelColor(12, 12), QColor(255, 0, 0, 255)) << "beyond a smaller mask the image shows";

    EXPECT_THROW(Globals::CombinePictureMask(QPixmap(), QPixmap::fromImage(greyMask)), NilObjectException);
}
