/*
 * Tests the texts and the disc drawn where a picture is missing. Drawing goes to a canvas or a
 * 32-bit bitmap with a recorder attached; written() turns the recorder's log back into structures,
 * and find() picks out a line by its text so that position, size, colour and style can be
 * compared. The drawing code reads global settings and skin pictures, which the fixture resets
 * before each test.
 */
#include "covers/manager/pic_info.h"
#include "covers/pictures/placeholder_style.h"
#include "covers/pictures/placeholder_texts.h"
#include "drawing/bitmap32.h"
#include "drawing/colors.h"
#include "library/model/album.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/canvas_recorder.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// One text output as the canvas logged it.
struct Written {
    int x = 0;
    int y = 0;
    QString text;
    int pixels = 0;
    vcl::TColor color = 0;
    QString style;
};

std::vector<Written> written(const vcl::TCanvasRecorder& recorder)
{
    // Groups are x, y, the text, the pixel height, the colour in hex and optional style letters.
    // The text group is greedy and ends at the last quote before the font part, so quotes inside a
    // text do no harm.
    static const QRegularExpression line(QStringLiteral(
        R"re(^TextOut\((-?\d+),(-?\d+),"(.*)"\) font="[^"]*",(\d+)px,0x([0-9A-F]+)(?:,([bius]+))?)re"));
    std::vector<Written> result;
    for (const QString& entry : recorder.LinesOf(QStringLiteral("TextOut"))) {
        const QRegularExpressionMatch m = line.match(entry);
        if (!m.hasMatch())
            continue;
        // For a plain font the last group does not take part in the match and captured(6) is an
        // empty string, which is how tests recognise text without a style.
        result.push_back({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3), m.captured(4).toInt(),
                          static_cast<vcl::TColor>(m.captured(5).toUInt(nullptr, 16)), m.captured(6)});
    }
    return result;
}

// The log gives heights in pixels while the expected sizes are font sizes, so the font class
// itself does the conversion.
int pixelsOf(int size)
{
    vcl::TFont font;
    font.Size = size;
    return font.PixelHeight();
}

// Returns a pointer into the given vector, or nullptr when the text was not written. The vector
// must outlive the pointer, so callers keep it in a local variable and do not pass a temporary.
const Written* find(const std::vector<Written>& lines, const QString& text)
{
    for (const Written& line : lines) {
        if (line.text == text)
            return &line;
    }
    return nullptr;
}

class PlaceholderTexts : public testing::Test {
protected:
    void SetUp() override
    {
        SetPictureSizes(200, 500, 90);
        gPlaceholderItalic = false;
        // Without skin pictures the bitmap functions draw their own disc, so results do not depend
        // on image files or on a test that ran earlier.
        gEmptyCDPicture.reset();
        gEmptyCDThumb.reset();
        gSilhouettePicture.reset();
    }

    std::vector<Written> writeOnCanvas(int side, const QString& status)
    {
        QImage image(side, side, QImage::Format_ARGB32);
        vcl::TCanvas canvas(&image);
        canvas.SetRecorder(&recorder_);
        // The order is artist, status colour, status, title. The bitmap function takes status,
        // title, artist instead, and since these are all strings a mix-up would compile.
        DrawPlaceholderTextCanvas(canvas, vcl::Rect(0, 0, side, side), QStringLiteral("Queen"), 0x123456,
                                  status, QStringLiteral("Jazz"));
        return written(recorder_);
    }

    vcl::TCanvasRecorder recorder_;
};

struct CanvasCase {
    int side;
    bool bold;
    int maxSize;
    int statusSize;  // 0: no status line
};

// PlaceholderTexts already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CanvasPlaceholderSizes : public PlaceholderTexts, public testing::WithParamInterface<CanvasCase> {};

TEST_P(CanvasPlaceholderSizes, FontsByWidth)
{
    const CanvasCase& c = GetParam();
    const std::vector<Written> lines = writeOnCanvas(c.side, kLoadingText);
    const Written* title = find(lines, QStringLiteral("Jazz"));
    const Written* artist = find(lines, QStringLiteral("Queen"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(artist, nullptr);
    EXPECT_EQ(title->style.contains(QLatin1Char('b')), c.bold);
    EXPECT_EQ(artist->style.contains(QLatin1Char('b')), c.bold);
    // An upper limit only, because names may be written smaller than the size for this width. The
    // status line is checked for its exact size.
    EXPECT_LE(title->pixels, pixelsOf(c.maxSize));
    EXPECT_LE(artist->pixels, pixelsOf(c.maxSize));
    const Written* status = find(lines, kLoadingText);
    if (c.statusSize == 0) {
        EXPECT_EQ(status, nullptr);
    } else {
        ASSERT_NE(status, nullptr);
        EXPECT_EQ(status->pixels, pixelsOf(c.statusSize));
        EXPECT_TRUE(status->style.isEmpty());
    }
}

// The cases show where the style changes: the status line is absent at 90 and present at 100, bold
// is on from the 160 case, and the largest name size grows from 10 to 40.
INSTANTIATE_TEST_SUITE_P(Widths, CanvasPlaceholderSizes,
                         testing::Values(CanvasCase {90, false, 10, 0}, CanvasCase {100, false, 10, 7},
                                         CanvasCase {160, true, 12, 7}, CanvasCase {260, true, 16, 8},
                                         CanvasCase {700, true, 40, 8}));

TEST_F(PlaceholderTexts, TitleAboveArtistInTheArtistsColours)
{
    const std::vector<Written> lines = writeOnCanvas(300, kLoadingText);
    const Written* title = find(lines, QStringLiteral("Jazz"));
    const Written* artist = find(lines, QStringLiteral("Queen"));
    const Written* status = find(lines, kLoadingText);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(artist, nullptr);
    ASSERT_NE(status, nullptr);
    EXPECT_LT(title->y, 300 / 2 - 300 / 6);
    // The artist starts a sixth of the side below the middle: 300 / 2 + 300 / 6 = 200. The title
    // has to start above the matching line at 100.
    EXPECT_EQ(artist->y, 150 + 50);
    EXPECT_GT(status->y, artist->y);
    EXPECT_EQ(artist->color, ArtistColor(QStringLiteral("Queen")));
    // The title has no colour of its own; it is the artist's colour darkened by 30.
    EXPECT_EQ(title->color, DarkenColor(ArtistColor(QStringLiteral("Queen")), 30, false));
    EXPECT_EQ(status->color, vcl::TColor(0x123456));
}

TEST_F(PlaceholderTexts, ItalicTitlesWhenAsked)
{
    gPlaceholderItalic = true;
    const std::vector<Written> lines = writeOnCanvas(300, QString());
    EXPECT_TRUE(find(lines, QStringLiteral("Jazz"))->style.contains(QLatin1Char('i')));
    EXPECT_FALSE(find(lines, QStringLiteral("Queen"))->style.contains(QLatin1Char('i')));
}

TEST_F(PlaceholderTexts, NothingWithoutTexts)
{
    QImage image(200, 200, QImage::Format_ARGB32);
    vcl::TCanvas canvas(&image);
    canvas.SetRecorder(&recorder_);
    DrawPlaceholderTextCanvas(canvas, vcl::Rect(0, 0, 200, 200), QString(), vcl::clNone, QString(),
                              QString());
    // Looks at the whole log and not just the text lines, so with three empty strings the canvas
    // must record no operation at all.
    EXPECT_TRUE(recorder_.Lines().isEmpty());
}

TEST_F(PlaceholderTexts, CanvasFontRestored)
{
    QImage image(300, 300, QImage::Format_ARGB32);
    vcl::TCanvas canvas(&image);
    // Values set by the caller before the draw. The function changes the font for each kind of
    // text and has to put these back.
    canvas.Font.Size = 13;
    canvas.Font.Style = vcl::fsUnderline;
    DrawPlaceholderTextCanvas(canvas, vcl::Rect(0, 0, 300, 300), QStringLiteral("Queen"), vcl::clNone,
                              kLoadingText, QStringLiteral("Jazz"));
    EXPECT_EQ(canvas.Font.Size, 13);
    EXPECT_EQ(canvas.Font.Style, vcl::TFontStyles {vcl::fsUnderline});
}

TEST_F(PlaceholderTexts, ArtistColours)
{
    // The colour depends on the name alone, so an artist keeps it from one draw to the next.
    EXPECT_EQ(ArtistColor(QStringLiteral("Queen")), ArtistColor(QStringLiteral("Queen")));
    EXPECT_NE(ArtistColor(QStringLiteral("Queen")), ArtistColor(QStringLiteral("Blur")));
}

TEST_F(PlaceholderTexts, NamesOfAnAlbum)
{
    TAlbum album;
    album.Artist = QStringLiteral("Queen");
    album.Title = QStringLiteral("Jazz");
    QImage image(300, 300, QImage::Format_ARGB32);
    vcl::TCanvas canvas(&image);
    canvas.SetRecorder(&recorder_);
    DrawPlaceholderTextCanvasFor(canvas, vcl::Rect(0, 0, 300, 300), &album, vcl::clNone, QString());
    const std::vector<Written> lines = written(recorder_);
    // Compared with the album's display texts and not the raw fields, because those are what the
    // function writes.
    EXPECT_NE(find(lines, album.GetTitleText()), nullptr);
    EXPECT_NE(find(lines, album.GetArtistText()), nullptr);
}

TEST_F(PlaceholderTexts, SmallBitmapPutsTheArtistFirstWithoutStatus)
{
    TBitmap32 bitmap;
    bitmap.SetSize(90, 90);
    vcl::TCanvasRecorder recorder;
    vcl::SetGlobalCanvasRecorder(&recorder);
    DrawPlaceholderText32(bitmap, vcl::Rect(0, 0, 90, 90), false, vcl::clNone, false, kLoadingText,
                          QStringLiteral("Jazz"), QStringLiteral("Queen"));
    vcl::SetGlobalCanvasRecorder(nullptr);
    const std::vector<Written> lines = written(recorder);
    const Written* title = find(lines, QStringLiteral("Jazz"));
    const Written* artist = find(lines, QStringLiteral("Queen"));
    ASSERT_NE(title, nullptr);
    ASSERT_NE(artist, nullptr);
    // At 90 pixels the order is the reverse of the large layout, and the status text is dropped
    // although one was passed.
    EXPECT_LT(artist->y, title->y);
    EXPECT_EQ(find(lines, kLoadingText), nullptr);
    // Passing clNone as the colour selects the global text colour.
    EXPECT_EQ(artist->color, gPlaceholderTextColor);
}

TEST_F(PlaceholderTexts, LargeBitmapWritesTitleArtistAndStatus)
{
    TBitmap32 bitmap;
    bitmap.SetSize(200, 200);
    vcl::TCanvasRecorder recorder;
    vcl::SetGlobalCanvasRecorder(&recorder);
    DrawPlaceholderText32(bitmap, vcl::Rect(0, 0, 200, 200), false, 0x00ff00, true, kLoadingText,
                          QStringLiteral("Jazz"), QStringLiteral("Queen"));
    vcl::SetGlobalCanvasRecorder(nullptr);
    const std::vector<Written> lines = written(recorder);
    const Written* title = find(lines, QStringLiteral("Jazz"));
    const Written* artist = find(lines, QStringLiteral("Queen"));
    const Written* status = find(lines, kLoadingText);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(artist, nullptr);
    ASSERT_NE(status, nullptr);
    EXPECT_LT(title->y, artist->y);
    // Half the side plus a sixth in whole numbers: 200 / 2 = 100 and 200 / 6 = 33.
    EXPECT_EQ(artist->y, 100 + 33);
    EXPECT_EQ(status->pixels, pixelsOf(8));
    EXPECT_EQ(status->color, vcl::TColor(0x00ff00));
}

TEST_F(PlaceholderTexts, OwnDiscWithoutSkinPictures)
{
    gPlaceholderBackColor = 0x202020;
    TBitmap32 bitmap;
    bitmap.SetSize(120, 120);
    DrawPlaceholderText32(bitmap, vcl::Rect(0, 0, 120, 120), false, vcl::clNone, false, QString(), QString(),
                          QString());
    const TColor32 back = Color32FromWindow(gPlaceholderBackColor);
    EXPECT_EQ(bitmap.Pixel(1, 1), back);
    EXPECT_EQ(bitmap.Pixel(60, 60), back);
    // The corner and the hole at the centre keep the background colour, while a point 40 pixels
    // above the centre lies on the disc and is 40 lighter. Empty texts keep letters away from the
    // sampled pixels.
    EXPECT_EQ(bitmap.Pixel(60, 20), Color32FromWindow(LightenColor(gPlaceholderBackColor, 40, false)));
}

TEST_F(PlaceholderTexts, NoBackgroundKeepsThePixels)
{
    TBitmap32 bitmap;
    bitmap.SetSize(120, 120);
    bitmap.Clear(0xff336699);
    // The true before the texts turns the background off. With no texts either, even the centre
    // keeps the colour it was cleared to.
    DrawPlaceholderText32(bitmap, vcl::Rect(0, 0, 120, 120), false, vcl::clNone, true, QString(), QString(),
                          QString());
    EXPECT_EQ(bitmap.Pixel(60, 60), 0xff336699);
}

}  // namespace
