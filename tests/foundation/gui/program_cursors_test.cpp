#include "foundation/gui/program_cursors.h"

#include "platform/vcl/cursors.h"
#include "tests/support/build_paths.h"

#include <QImage>
#include <QPixmap>

#include <gtest/gtest.h>

// The program's cursors show the picture shipped in resources/cursors, pointing with the tip
// of the finger; the library's other cursors keep their standard shapes.
TEST(ProgramCursors, TheHandPictureBecomesCursorsOneTwoAndTheHandPoint)
{
    const QImage shipped = QImage(zv::test::sourcePath("resources/cursors/HandPoint.xpm"))
                               .convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(shipped.isNull());
    LoadProgramCursors();
    for (const vcl::TCursor cursor : {vcl::TCursor(1), vcl::TCursor(2), vcl::crHandPoint}) {
        SCOPED_TRACE(cursor);
        const QCursor image = vcl::ScreenCursorImage(cursor);
        EXPECT_EQ(image.pixmap().toImage().convertToFormat(QImage::Format_ARGB32), shipped);
        EXPECT_EQ(image.hotSpot(), QPoint(11, 1));
        // The hot spot is on the outline of the finger's tip.
        EXPECT_GT(qAlpha(shipped.pixel(image.hotSpot())), 128);
    }
    EXPECT_EQ(vcl::ScreenCursorImage(vcl::crIBeam).shape(), Qt::IBeamCursor);
    EXPECT_TRUE(vcl::ScreenCursorImage(vcl::crIBeam).pixmap().isNull());
}
