/*
 * Checks how the layered-window helpers turn an alpha value and an optional colour key into window
 * opacity, layered state and mask. The tests call the helpers on local widgets and read the result
 * back from the window.
 */
#include "drawing/layered_windows.h"
#include "platform/vcl/window_system.h"
#include "tests/drawing/picture_fixtures.h"

#include <gtest/gtest.h>

namespace {

TEST(LayeredWindows, AreBound)
{
    EXPECT_TRUE(BindLayeredWindowFunctions());
}

// 255 is stored as 254, so this call does not make the window fully opaque.
TEST(LayeredWindows, AlphaIsCappedAt254)
{
    QWidget window;
    SetLayeredAlpha(window, 255);
    EXPECT_DOUBLE_EQ(vcl::WindowOpacity(window), 254 / 255.0);
    SetLayeredAlpha(window, 100);
    EXPECT_NEAR(vcl::WindowOpacity(window), 100 / 255.0, 1e-3);
}

// Full alpha without a colour key needs no layering, so the window stays as it was.
TEST(LayeredWindows, Alpha255LeavesAPlainWindowPlain)
{
    QWidget window;
    EXPECT_TRUE(SetLayeredAttributes(window, 255, vcl::clNone));
    EXPECT_FALSE(IsLayeredWindow(window));
    EXPECT_DOUBLE_EQ(vcl::WindowOpacity(window), 1.0);
}

TEST(LayeredWindows, AttributesMakeLayeredAndBackPlain)
{
    QWidget window;
    EXPECT_TRUE(SetLayeredAttributes(window, 128, vcl::clNone));
    EXPECT_TRUE(IsLayeredWindow(window));
    EXPECT_NEAR(vcl::WindowOpacity(window), 128 / 255.0, 1e-3);
    EXPECT_TRUE(SetLayeredAttributes(window, 255, vcl::clNone));
    EXPECT_FALSE(IsLayeredWindow(window));
}

// The left half is black and the right half has the key colour, so (2,2) stays in the mask and
// (15,5) is cut out.
TEST(LayeredWindows, ColourKeyCutsThePixelsOfTheKey)
{
    vcl::TOwnerDrawSurface surface;
    surface.resize(20, 10);
    surface.Front() = solidPicture(20, 10, 0xFFFF00FF);
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            surface.Front().setPixel(x, y, 0xFF000000);
        }
    }
    EXPECT_TRUE(SetLayeredAttributes(surface, 200, vcl::RGB(255, 0, 255)));
    EXPECT_TRUE(surface.mask().contains(QPoint(2, 2)));
    EXPECT_FALSE(surface.mask().contains(QPoint(15, 5)));
}

// The bitmap must be presented exactly once, at the capped alpha of 254.
TEST(LayeredWindows, ShowLayeredBitmapPutsTheBitmapOnTheWindow)
{
    vcl::TOwnerDrawSurface surface;
    int presents = 0;
    surface.OnPresent = [&presents](const QImage&, const vcl::TRect&) { ++presents; };
    ShowLayeredBitmap(surface, solidPicture(8, 8, 0xFF112233));
    EXPECT_TRUE(IsLayeredWindow(surface));
    EXPECT_EQ(surface.Front().pixel(4, 4), 0xFF112233u);
    EXPECT_EQ(presents, 1);
    EXPECT_DOUBLE_EQ(vcl::WindowOpacity(surface), 254 / 255.0);
}

}  // namespace
