/*
 * Checks the skin manager, its scalable shapes and its animated pictures against the real skin
 * files. The sizes come from the table in the skin folder's README, so picture and table have to
 * change together. Shapes are available as soon as a manager is constructed, while tests that use
 * the icons or wait frames call LoadGraphics first. Tests that need a damaged skin work on a copy
 * in the temporary folder and leave the source files alone. Drawing is checked through the pixels
 * of a small window bitmap or through recorded calls.
 */
#include "drawing/colors.h"
#include "drawing/skin_manager.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas_recorder.h"
#include "tests/support/build_paths.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

namespace {

// The folder above Default: a manager is given this path, and the tests add /Default/ themselves
// when they open a file directly.
const QString kSkins = zv::test::sourcePath("resources/skins");

// The README's table: file name -> size.
QMap<QString, QSize> skinTable()
{
    QMap<QString, QSize> table;
    for (const QString& line : zv::test::readLines(kSkins + QStringLiteral("/README.md"))) {
        const QStringList cells = line.split(QLatin1Char('|'), Qt::SkipEmptyParts);
        // Reset for each line, so a line with fewer than three cells cannot inherit the result of
        // the one before.
        bool isNumber = false;
        if (cells.size() >= 3) {
            cells[1].trimmed().toInt(&isNumber);
        }
        if (isNumber) {
            table.insert(cells[0].trimmed(), QSize(cells[1].trimmed().toInt(), cells[2].trimmed().toInt()));
        }
    }
    return table;
}

// A copy of the default skin the test may change.
QString copyOfSkin(const QString& name)
{
    const QString target = QDir(zv::test::TempEnv::root()).filePath(name);
    QDirIterator it(kSkins + QStringLiteral("/Default"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString copy = target + QStringLiteral("/Default/")
            + QDir(kSkins + QStringLiteral("/Default")).relativeFilePath(file);
        // QFile::copy does not create folders, so the subfolders of the skin have to exist first.
        QDir().mkpath(QFileInfo(copy).path());
        QFile::copy(file, copy);
    }
    return target;
}

TEST(SkinManager, EveryPictureLoadsAtTheSizeTheReadmeLists)
{
    const QMap<QString, QSize> table = skinTable();
    TSkinManager skin(kSkins);
    ASSERT_TRUE(skin.LoadGraphics());
    // The field lists hold names with pointers to members, so a picture added to a list is tested
    // without a change here. In skin.*single.field the plain dot binds first, which makes it
    // skin.*(single.field).
    for (const auto& single : TSkinManager::SingleFields()) {
        const QString file = QString::fromLatin1(single.name) + QStringLiteral(".bmp");
        // Stops at a picture the README does not list; otherwise the lookup would give an invalid
        // size and a less clear failure.
        ASSERT_TRUE(table.contains(file)) << single.name;
        const TBitmap32& bitmap = skin.*single.field;
        EXPECT_EQ(QSize(bitmap.Width(), bitmap.Height()), table[file]) << single.name;
    }
    for (const auto& pair : TSkinManager::PairFields()) {
        const QString file = QString::fromLatin1(pair.name) + QStringLiteral(".bmp");
        ASSERT_TRUE(table.contains(file)) << pair.name;
        EXPECT_EQ(QSize((skin.*pair.image).Width(), (skin.*pair.image).Height()), table[file]) << pair.name;
        EXPECT_EQ((skin.*pair.inverted).Width(), (skin.*pair.image).Width()) << pair.name;
    }
    for (const auto& shape : TSkinManager::ShapeFields()) {
        const QString file = QString::fromLatin1(shape.fileName);
        ASSERT_TRUE(table.contains(file)) << shape.fileName;
        // The brackets are needed because -> binds tighter than .*. The source picture is
        // measured, not a scaled variant.
        const TBitmap32& source = (skin.*shape.field)->Source();
        EXPECT_EQ(QSize(source.Width(), source.Height()), table[file]) << shape.fileName;
    }
    EXPECT_EQ(skin.WaitFrames.size(), 8u);
    EXPECT_TRUE(skin.WaitGif->IsAnimated());
    EXPECT_TRUE(skin.UnloadedIcon.IsEmpty());
}

TEST(SkinManager, ThePlaceholdersOfTheCoversAreInTheSkin)
{
    const QMap<QString, QSize> table = skinTable();
    for (const QString& name : {QStringLiteral("EmptyCD.png"), QStringLiteral("Silhouette.png")}) {
        TBitmap32 bitmap;
        ASSERT_TRUE(bitmap.LoadFromImageFile(kSkins + QStringLiteral("/Default/") + name))
            << name.toStdString();
        // The table is const, so looking up a missing name gives an invalid QSize of -1 x -1 and
        // fails the comparison instead of adding an entry.
        EXPECT_EQ(QSize(bitmap.Width(), bitmap.Height()), table[name]);
        EXPECT_EQ(AlphaComponent(bitmap.Pixel(0, 0)), 0) << "transparent corner of " << name.toStdString();
    }
}

TEST(SkinManager, BitmapsTakeTheirAlphaFromIntensityAndPairsInvert)
{
    TSkinManager skin(kSkins);
    skin.LoadGraphics();
    // Single bitmaps: black background becomes transparent.
    EXPECT_EQ(AlphaComponent(skin.IconPlay48.Pixel(0, 0)), 0);
    // Pairs: the picture unchanged (black corner, opaque), the inverted copy white.
    EXPECT_EQ(skin.IconPlay.Pixel(0, 0), kBlack32);
    // The mask drops the alpha byte, so only the colour of the inverted corner is checked.
    EXPECT_EQ(skin.IconPlayInv.Pixel(0, 0) & 0x00FFFFFFu, 0x00FFFFFFu);
}

TEST(SkinManager, ReloadReplacesTheWaitFramesInsteadOfAppending)
{
    TSkinManager skin(kSkins);
    skin.LoadGraphics();
    const TImageEx* first = skin.WaitGif.get();
    ASSERT_NE(first, nullptr);
    skin.LoadGraphics();
    // A reload that appended would leave 16 frames here.
    EXPECT_EQ(skin.WaitFrames.size(), 8u);
    EXPECT_EQ(skin.IconPlay.Width(), 16);
}

TEST(SkinManager, MissingCaseIsAnEmptyShapeThatBlendsNothing)
{
    const QString folder = copyOfSkin(QStringLiteral("no-case"));
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/Default/Case.png")));
    TSkinManager skin(folder);
    const TBitmap32& source = skin.Case->Source();
    EXPECT_EQ(source.Width(), 16);
    EXPECT_EQ(source.Pixel(8, 8), 0u);
    vcl::TBitmap window(40, 40);
    // A deep copy, so that drawing into the window cannot change the picture it is compared with.
    const QImage before = window.Image().copy();
    skin.BlendSkinGraphic(window.Canvas(), *skin.Case, 1.0, vcl::clWhite, 30, 30, 5, 5);
    EXPECT_EQ(window.Image(), before);
}

TEST(SkinManager, OneWaitFrameLoadsNone)
{
    const QString folder = copyOfSkin(QStringLiteral("one-frame"));
    QDir frames(folder + QStringLiteral("/Default/waitanim/cropped/48"));
    // Keeps the first name in the list and deletes the rest, leaving exactly one frame. A single
    // frame does not count as an animation, so the list must end up empty rather than hold one
    // entry.
    for (const QString& file : frames.entryList({QStringLiteral("*.bmp")}, QDir::Files).mid(1)) {
        frames.remove(file);
    }
    TSkinManager skin(folder);
    skin.LoadGraphics();
    EXPECT_TRUE(skin.WaitFrames.empty());
}

TEST(SkinManager, CaseKeepsFortyPercentOfItsPartialAlpha)
{
    TBitmap32 raw;
    ASSERT_TRUE(raw.LoadFromImageFile(kSkins + QStringLiteral("/Default/Case.png")));
    TSkinManager skin(kSkins);
    // An opaque pixel of the case's body keeps 255; an edge pixel is partly transparent.
    EXPECT_EQ(AlphaComponent(skin.Case->Source().Pixel(32, 40)), 255);
    for (int x = 0; x < raw.Width(); ++x) {
        const int alpha = AlphaComponent(raw.Pixel(x, 40));
        // Alpha from 1 to 250 is scaled by 0.4 and rounded to nearest: 64 gives 25.6 and becomes
        // 26, 250 becomes 100. Values above 250 are left out because the scaling does not apply to
        // the opaque body.
        if (alpha > 0 && alpha <= 250) {
            EXPECT_EQ(AlphaComponent(skin.Case->Source().Pixel(x, 40)), int(alpha * 0.4 + 0.5)) << x;
        }
    }
}

TEST(SkinGraphic, VariantsAreMadeOnceAndKept)
{
    TSkinManager skin(kSkins);
    TSkinGraphic& star = *skin.Star;
    // Callers hold plain pointers into the graphic's list. The same arguments must return the same
    // address, even after another variant has been added, so growing the list must not move the
    // bitmaps.
    TBitmap32* first = star.GetVariant(20, 20, 1.2, kWhite32, kBlack32);
    EXPECT_EQ(star.GetVariant(20, 20, 1.2, kWhite32, kBlack32), first);
    TBitmap32* second = star.GetVariant(20, 20, 0.8, kWhite32, kBlack32);
    EXPECT_NE(second, first);
    // Two variants were made, yet the list has three entries: one was there before them. That is
    // why the first variant is found at index 1 below.
    EXPECT_EQ(star.Variants.size(), 3u);
    EXPECT_EQ(star.GetVariant(20, 20, 1.2, kWhite32, kBlack32), first);
    EXPECT_EQ(star.Current, 1);
}

TEST(SkinGraphic, WhiteAndBlackLeaveTheVariantUncoloured)
{
    TSkinManager skin(kSkins);
    // White as the tint and black as the background both mean "none"; they are not applied as
    // colours.
    TBitmap32* plain = skin.Star->GetVariant(64, 64, 1.0, kWhite32, kBlack32);
    // Same size, full opacity, no colour, no background: the source's pixels.
    EXPECT_EQ(plain->Image(), skin.Star->Source().Image());
    TBitmap32* red = skin.Star->GetVariant(64, 64, 1.0, 0xFFFF0000, kBlack32);
    EXPECT_EQ(GreenComponent(red->Pixel(32, 32)), 0);
    TBitmap32* flat = skin.Star->GetVariant(64, 64, 1.0, kWhite32, 0xFF0000FF);
    // The star's corner is transparent, so a background other than black shows there unchanged.
    EXPECT_EQ(flat->Pixel(0, 0), 0xFF0000FFu);
}

TEST(SkinManager, TintedIconIsRefilledOnlyForANewColour)
{
    TSkinManager skin(kSkins);
    skin.LoadGraphics();
    vcl::TBitmap window(40, 40);
    skin.DrawTintedIcon(window.Canvas(), 0, vcl::clRed, skin.IconPlay, skin.IconPlayInv, 0);
    // clRed arrives as red in the QRgb order, 0x00FF0000, and replaces the white of the inverted
    // picture.
    EXPECT_EQ(skin.IconPlayInv.Pixel(8, 8) & 0x00FFFFFFu, 0x00FF0000u);
    // Mark the work bitmap: the same colour again must not refill it.
    skin.IconPlayInv.SetPixel(8, 8, 0xFF123456);
    skin.DrawTintedIcon(window.Canvas(), 0, vcl::clRed, skin.IconPlay, skin.IconPlayInv, 0);
    EXPECT_EQ(skin.IconPlayInv.Pixel(8, 8), 0xFF123456u);
    // A different colour must overwrite the mark, which shows that the remembered colour is
    // compared and not just a "done" flag.
    skin.DrawTintedIcon(window.Canvas(), 0, vcl::clBlue, skin.IconPlay, skin.IconPlayInv, 0);
    EXPECT_EQ(skin.IconPlayInv.Pixel(8, 8) & 0x00FFFFFFu, 0x000000FFu);
}

TEST(SkinManager, ReloadForgetsTheTintedWorkBitmap)
{
    TSkinManager skin(kSkins);
    skin.LoadGraphics();
    vcl::TBitmap window(40, 40);
    skin.DrawTintedIcon(window.Canvas(), 0, vcl::clRed, skin.IconPlay, skin.IconPlayInv, 0);
    skin.LoadGraphics();  // IconPlayInv holds the inverted picture again
    // The same red as before the reload. If the manager still remembered it, the fill would be
    // skipped and the freshly inverted picture would stay untinted.
    skin.DrawTintedIcon(window.Canvas(), 0, vcl::clRed, skin.IconPlay, skin.IconPlayInv, 0);
    EXPECT_EQ(skin.IconPlayInv.Pixel(8, 8) & 0x00FFFFFFu, 0x00FF0000u);
}

TEST(SkinManager, BlendBitmapCompositesOverTheCanvas)
{
    TSkinManager skin(kSkins);
    vcl::TBitmap window(20, 20);
    window.Canvas().Brush.Color = vcl::clBlue;
    window.Canvas().FillRect(vcl::Rect(0, 0, 20, 20));
    TBitmap32 half;
    half.SetSize(4, 4);
    half.Clear(0x80FF0000);
    // The bitmap stands between its left and top positions in the argument list: it goes to x 2, y
    // 3. Alpha 0x80 is 128, so red becomes 128 and the blue below keeps 255 - 128 = 127.
    skin.BlendBitmap(window.Canvas(), 2, half, 3);
    EXPECT_EQ(window.Canvas().Pixel(2, 3), vcl::RGB(128, 0, 127));
    // Column 6 is the first one past the bitmap, 2 + 4.
    EXPECT_EQ(window.Canvas().Pixel(6, 3), vcl::clBlue);
    EXPECT_EQ(skin.BackBuffer->Width(), 4);
}

// Both edges of the rectangle count as inside, so 10 to 50 is 41 wide and 10 to 30 is 21 high.
TEST(SkinManager, CenteredShapeTakesTheRectangleWithItsEdges)
{
    TSkinManager skin(kSkins);
    vcl::TCanvasRecorder recorder;
    vcl::TBitmap window(100, 100);
    window.Canvas().SetRecorder(&recorder);
    skin.DrawSkinGraphicCentered(window.Canvas(), *skin.Star, 1.0, vcl::clWhite, vcl::clBlack, 20, 20,
                                 vcl::Rect(10, 10, 50, 30));
    // X = 10 + 41 div 2 - 21 div 2 = 20; Y = 10 + 21 div 2 - 10 = 10.
    EXPECT_EQ(recorder.LinesOf(QStringLiteral("Draw")), QStringList({QStringLiteral("Draw(20,10) 20x20")}));
}

TEST(ImageEx, StillPictureIsNotAnimatedAndCannotPause)
{
    TImageEx still(kSkins + QStringLiteral("/Default/EmptyCD.png"));
    EXPECT_FALSE(still.IsAnimated());
    // SetPaused returns the state that results, not whether the call succeeded. A still picture
    // stays unpaused.
    EXPECT_FALSE(still.SetPaused(true));
    EXPECT_TRUE(still.PauseSignalled());
}

TEST(ImageEx, MissingFileHasNoFrames)
{
    TImageEx missing(QStringLiteral("/nonexistent/wait.gif"));
    EXPECT_EQ(missing.FrameCount, 0);
    EXPECT_FALSE(missing.IsAnimated());
}

TEST(ImageEx, AnimatedGifFramesDelaysAndPause)
{
    TImageEx gif(kSkins + QStringLiteral("/Default/test2.gif"));
    EXPECT_EQ(gif.FrameCount, 8);
    // Round brackets matter: this is eight delays of 10, while braces would make a list of the two
    // values 8 and 10.
    EXPECT_EQ(gif.FrameDelays, std::vector<quint32>(8, 10));
    EXPECT_TRUE(gif.SetPaused(true));
    // The signal reads the opposite way to its name: it is off while the picture is paused and on
    // while it may run.
    EXPECT_FALSE(gif.PauseSignalled());
    EXPECT_FALSE(gif.SetPaused(false));
    EXPECT_TRUE(gif.PauseSignalled());
    gif.StopPlaying();
    EXPECT_TRUE(gif.ExitSignalled());
    // Stopping also empties the delays, so they have to be read before StopPlaying.
    EXPECT_TRUE(gif.FrameDelays.empty());
}

}  // namespace
