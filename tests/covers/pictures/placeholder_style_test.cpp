/*
 * Checks that loading a skin fills the global placeholder pictures with their stretch filters set,
 * and that a missing skin leaves them null.
 */
#include "covers/pictures/placeholder_style.h"
#include "drawing/bitmap32.h"
#include "tests/support/build_paths.h"

#include <gtest/gtest.h>

namespace {

TEST(PlaceholderStyle, SkinPicturesLoad)
{
    ASSERT_TRUE(LoadPlaceholderPictures(zv::test::sourcePath("resources/skins/Default"), 120));
    ASSERT_NE(gEmptyCDThumb, nullptr);
    EXPECT_EQ(gEmptyCDThumb->Width(), 120);
    EXPECT_GT(gEmptyCDPicture->Width(), 0);
    EXPECT_EQ(gEmptyCDPicture->StretchFilter, sfLanczos);
    EXPECT_EQ(gSilhouettePicture->StretchFilter, sfDraft);
    // Black is see-through: the disc's alpha follows its brightness.
    EXPECT_LT(AlphaComponent(gEmptyCDThumb->Pixel(0, 0)), 255);
}

TEST(PlaceholderStyle, MissingSkinLeavesNoPictures)
{
    // The globals outlive a test, so a failed load must also clear pictures left by an earlier
    // successful one.
    EXPECT_FALSE(LoadPlaceholderPictures(QStringLiteral("/nonexistent/skin"), 120));
    EXPECT_EQ(gEmptyCDPicture, nullptr);
    EXPECT_EQ(gSilhouettePicture, nullptr);
}

}  // namespace
