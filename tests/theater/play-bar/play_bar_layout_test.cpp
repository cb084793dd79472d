// The play bar's two layouts: where they put the time, the bars, the buttons and the texts, by
// the bar's width and the settings, measured through the recording canvas and the elements with
// the default skin (its small icons are 16 pixels, the medium ones 20 and 24, the large 24 and
// 30) and the test font. Pictures of both layouts, theater and mini player, go to the build
// folder's views-pictures/ for a person to look at.

#include "drawing/elems.h"
#include "drawing/skin_manager.h"
#include "drawing/text_output.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/canvas_recorder.h"
#include "tags/facade/mp3_tag.h"
#include "tests/support/build_paths.h"
#include "tests/theater/play-bar/play_bar_fixture.h"
#include "theater/views/list_metrics.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <algorithm>
#include <map>

namespace {

using zv::test::HandlerOf;
using zv::test::PlayBarTest;

// Adds a recorder of the drawing calls to the fixture. The recorder is installed globally and is a
// member of the test, so the destructor has to remove it before the member goes.
class PlayBarLayoutTest : public PlayBarTest {
protected:
    PlayBarLayoutTest() { vcl::SetGlobalCanvasRecorder(&recorder); }
    ~PlayBarLayoutTest() override { vcl::SetGlobalCanvasRecorder(nullptr); }

    // Paints the bar alone at (0, 100) with the width, the recorder emptied first.
    void paint(TPlayerControls& bar, int width)
    {
        // Lines of an earlier paint would otherwise satisfy drew() and drewText() in a test that
        // paints several times.
        recorder.Clear();
        PaintBar(bar, vcl::Rect(0, 100, width, 157));
    }
    bool drew(const QString& line) const { return recorder.Lines().contains(line); }
    // The text drawn as a whole TextOut at (x, y).
    bool drewText(int x, int y, const QString& text) const
    {
        // Compared as the beginning of the line, so whatever the recorder writes after the text
        // does not matter. The closing quote keeps a longer text from matching.
        const QString start = QStringLiteral("TextOut(%1,%2,\"%3\")").arg(x).arg(y).arg(text);
        return std::any_of(recorder.Lines().begin(), recorder.Lines().end(),
                           [&](const QString& line) { return line.startsWith(start); });
    }
    // Measures on a canvas of its own with the play bar's font, so the expected positions follow
    // the test font and are not fixed numbers.
    int textWidth(const QString& text) const
    {
        vcl::TCanvas canvas;
        canvas.Font = host.ColorScheme().clrPlayBar.Font;
        return canvas.TextWidth(text);
    }

    vcl::TCanvasRecorder recorder;
};

// Layout 1 ----------------------------------------------------------------------------------

TEST_F(PlayBarLayoutTest, Layout1ShowsAZeroTimeAsOneSecond)
{
    TPlayerControls bar(host);
    bar.Layout = 1;
    // Layout 1 divides the height into three rows, here of 19 pixels, and the time stands in the
    // second: 100 + 19 - 1 = 118. In the mini player the rows are 54 / 3 = 18 high, which gives
    // 117.
    const int r = 57 / 3;
    PlaySong(0, 200);
    paint(bar, 800);
    EXPECT_TRUE(drewText(7, 100 + r - 1, QStringLiteral("0:01")));
    PlaySong(200, 200);
    // At the end of the song nothing remains, 200 - 200 = 0, and this is also shown as one second.
    host.ShowRemainingTime = true;
    paint(bar, 800);
    EXPECT_TRUE(drewText(7, 100 + r - 1, QStringLiteral("-0:01")));
    // The mini player's remaining time is the copied length less the position.
    host.Mode = 1;
    TPlayerControls mini(host, &link);
    mini.Length = 100;
    mini.Position = 40;
    paint(mini, 400);
    EXPECT_TRUE(drewText(7, 100 + 54 / 3 - 1, QStringLiteral("-1:00")));
}

TEST_F(PlayBarLayoutTest, Layout1SeekBarAndTitleBoxMakeRoomForTheStars)
{
    PlaySong(0, 200);
    // Far wider than the box, so the title has to be cut and its right end depends on the room the
    // stars leave.
    song->Tag->SetTitle(QString(200, QLatin1Char('W')));
    TPlayerControls bar(host);
    bar.Layout = 1;
    const int W = 800 - 7;
    const int x = 4 + 20;
    // The seek bar starts after the widest time text, so it does not move when the time gets
    // longer while playing.
    const int u = 3 + textWidth(QStringLiteral("-0:00:00"));
    const int ys = 100 + 19 + 19 / 2 - 4;
    for (bool stars : {true, false}) {
        SCOPED_TRACE(stars);
        bar.ShowSongRating = stars;
        paint(bar, 800);
        const int o = stars ? 800 - 4 - (gRatingWidth + 21) : 800 - 4;
        EXPECT_TRUE(drew(QStringLiteral("LineTo(%1,%2,%3,%2) pen=0x%4")
                             .arg(u)
                             .arg(ys)
                             .arg(o)
                             .arg(QString::number(host.ColorScheme().clrPlayBarControls.Color, 16)
                                      .rightJustified(8, QLatin1Char('0'))
                                      .toUpper())));
        const TElem* seek = ElemOf(bar, HandlerOf<&TPlayerControls::SeekClick>(bar));
        ASSERT_NE(seek, nullptr);
        EXPECT_EQ(seek->Rect, vcl::Rect(u, 119, o, 119 + 19 - 7));
        // The length counts both end pixels, hence one more than the difference of the edges.
        EXPECT_EQ(seek->Value, o - u + 1);
        // The title is cut to its box, one pixel in: the box reaches x + W - 80 with the stars,
        // x + W - 10 without; the element ends half a margin past the text.
        const TElem* title = ElemOf(bar, HandlerOf<&TPlayerControls::TitleClick>(bar));
        ASSERT_NE(title, nullptr);
        // The stars take 70 pixels from the title's box.
        const int boxRight = stars ? x + W - 80 : x + W - 10;
        vcl::TCanvas canvas;
        canvas.Font = host.ColorScheme().clrPlayBar.Font;
        const QString shown = ElideText(song->Title(), canvas, boxRight - x - 1, true, false);
        EXPECT_TRUE(drewText(x, 104, shown));
        EXPECT_EQ(title->Rect.Right, x + textWidth(shown) + gSpacing / 2);
        EXPECT_LE(title->Rect.Right, boxRight - 1 + gSpacing / 2);
        EXPECT_EQ(ElemOf(bar, HandlerOf<&TPlayerControls::RatingClick>(bar)) != nullptr, stars);
    }
}

TEST_F(PlayBarLayoutTest, Layout1ButtonsAreOnePixelTallerOnABarWiderThan300)
{
    TPlayerControls bar(host);
    bar.Layout = 1;
    const int y3 = 100 + 2 * 19;
    std::map<int, vcl::TRect> boxes;
    for (int width : {300, 301}) {
        paint(bar, width);
        const TElem* previous = ElemOf(bar, HandlerOf<&TPlayerControls::PreviousClick>(bar));
        ASSERT_NE(previous, nullptr);
        // Copied, because the next paint replaces the elements.
        boxes[width] = previous->Rect;
    }
    const int B = 16 + gSpacing + 4;
    // For 300 pixels the box runs from 135 to 156 and for 301 from 134 to 156: the bottom stays
    // and the extra pixel is added at the top.
    EXPECT_EQ(boxes[300], vcl::Rect(4, y3 + 2 - 5, 4 + B, y3 + 2 - 5 + 19 - 8 + 10));
    EXPECT_EQ(boxes[301], vcl::Rect(4, y3 + 1 - 5, 4 + B, y3 + 1 - 5 + 19 - 7 + 10));
}

struct VolumeLengthCase {
    const char* name;
    bool mini;
    int mode;
    bool stop;
    bool mute;
    bool ext;
    int length;  // at 800 pixels: W = 793, buttons 20 (mini 18), transport 26 (mini 16)
};

TEST_F(PlayBarLayoutTest, Layout1VolumeBarTakesWhatTheButtonsLeave)
{
    // Each length is W less the option buttons, 24 pixels of spacing and the transport buttons.
    // The defaults have 4 x 20 and 3 x 26, which leaves 793 - 80 - 24 - 78 = 611; the mini player
    // has 3 x 18 and 3 x 16, which leaves 667.
    const VolumeLengthCase cases[] = {
        {"defaults: 4 options, 3 transport", false, 3, false, true, false, 793 - 80 - 24 - 78},
        {"stop and external player", false, 3, true, true, true, 793 - 100 - 24 - 104},
        {"no mute, external player", false, 3, false, false, true, 793 - 80 - 24 - 78},
        {"mini display: no external player, the timer keeps its room", false, 1, false, false, true,
         793 - 60 - 24 - 78},
        {"mini player: always 3 and 3", true, 1, true, false, true, 793 - 54 - 24 - 48},
    };
    for (const VolumeLengthCase& c : cases) {
        host.Mode = c.mode;
        TPlayerControls bar(host, c.mini ? &link : nullptr);
        bar.Layout = 1;
        bar.ShowStop = c.stop;
        bar.ShowMute = c.mute;
        bar.ShowExtPlayer = c.ext;
        bar.TheaterAvailable = true;
        paint(bar, 800);
        EXPECT_EQ(bar.VolumeBarLength, c.length) << c.name;
        // The bar begins after the transport buttons, so the stop button moves it by one button's
        // width. The mini player does not show stop even when the setting is on.
        const int e = !c.mini && c.stop ? 4 : 3;
        const int x0 = e * (c.mini ? 16 : 26) + 2 * gSpacing + 4;
        const TElem* volume = nullptr;
        // The mute button has the same handler with the value -1, so the element with a positive
        // value is the bar.
        for (TElem* elem : ElemsOf(bar, HandlerOf<&TPlayerControls::VolumeClick>(bar)))
            volume = elem->Value > 0 ? elem : volume;
        ASSERT_NE(volume, nullptr) << c.name;
        const int r = (c.mode == 1 ? 54 : 57) / 3;
        EXPECT_EQ(volume->Rect, vcl::Rect(x0, 100 + 2 * r - 1, x0 + c.length, 100 + 3 * r - 3)) << c.name;
    }
}

// Layout 2 ----------------------------------------------------------------------------------

struct ButtonSetCase {
    int width;
    int buttonSize;
    int gap;
    int playIcon;  // drawn
    // The group is laid out with this size, which may be larger than the icon drawn. At 350 pixels
    // with size 3 the room for 24 is kept while an icon of 16 is drawn.
    int measuredPlay;
    int measuredSide;  // previous and next
    int margin;
};

TEST_F(PlayBarLayoutTest, Layout2GapsAndIconsGrowWithTheWidth)
{
    // The gap is 12 at 1000 pixels, 9 at 450 and 6 in the narrower rows. A large ButtonSize is an
    // upper limit: at 300 pixels size 3 falls back to the small icons.
    const ButtonSetCase cases[] = {
        {1000, 3, 12, 30, 30, 24, 3}, {450, 3, 9, 30, 30, 24, 3}, {300, 3, 6, 16, 16, 16, 3},
        {350, 3, 6, 16, 24, 20, 3},  // measured medium, drawn small
        {380, 2, 6, 24, 24, 20, 4},   {340, 2, 6, 16, 24, 20, 3}, {1000, 1, 12, 16, 16, 16, 3},
    };
    PlaySong(30, 200);
    for (const ButtonSetCase& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 pixels, size %2").arg(c.width).arg(c.buttonSize).toStdString());
        TPlayerControls bar(host);
        bar.ButtonSize = c.buttonSize;
        paint(bar, c.width);
        EXPECT_EQ(bar.BarWidth, c.width);
        EXPECT_EQ(bar.GetGap(), c.gap);
        const TElem* pause = ElemOf(bar, HandlerOf<&TPlayerControls::PauseClick>(bar));
        ASSERT_NE(pause, nullptr);
        EXPECT_EQ(pause->Rect.Width(), c.playIcon + 2 * c.margin);
        const int cx = c.width / 2;
        EXPECT_EQ(pause->Rect.Left, cx - c.playIcon / 2 - c.margin);
        // Wide bars move the side buttons away from play by the whole gap above 500 pixels and by
        // half of it, cut to a whole number, above 400: 12 at 1000 and 4 at 450.
        const int widen = c.width > 500 ? c.gap : c.width > 400 ? c.gap / 2 : 0;
        // At 1000 pixels with size 3 this is 500 - 15 - 24 - 12 = 449. The previous button's
        // element then starts at 449 - 2 - 3 = 444, and the seek bar ends at 449 - 12 = 437.
        const int left = cx - c.measuredPlay / 2 - c.measuredSide - widen;
        const TElem* previous = ElemOf(bar, HandlerOf<&TPlayerControls::PreviousClick>(bar));
        ASSERT_NE(previous, nullptr);
        EXPECT_EQ(previous->Rect.Left, left - 2 - c.margin);
        const int cy = 100 + 57 / 2 + gLineHeight / 2 + 1;
        EXPECT_EQ(pause->Rect.Top, cy - c.playIcon / 2 - c.margin);
        // The seek row ends a gap before the group.
        const TElem* seek = ElemOf(bar, HandlerOf<&TPlayerControls::SeekClick>(bar));
        ASSERT_NE(seek, nullptr);
        EXPECT_EQ(seek->Rect.Right, left - c.gap);
        EXPECT_TRUE(drew(QStringLiteral("LineTo(%1,%2,%3,%2) pen=%4")
                             .arg(seek->Rect.Left)
                             .arg(cy)
                             .arg(seek->Rect.Right)
                             .arg(QStringLiteral("0x")
                                  + QString::number(host.ColorScheme().clrPlayBarControls.Color, 16)
                                        .rightJustified(8, QLatin1Char('0'))
                                        .toUpper())));
    }
}

// The option buttons' rows: the tops of their elements, and how many on each.
std::map<int, int> optionRows(const std::vector<TElem*>& elems)
{
    std::map<int, int> rows;
    // Option buttons are told by their width of 19 pixels alone, so the caller has to leave out
    // other elements of that width.
    for (const TElem* e : elems)
        if (e->Rect.Width() == 19)
            ++rows[e->Rect.Top];
    return rows;
}

TEST_F(PlayBarLayoutTest, Layout2PutsTheOptionButtonsInOneOrTwoRowsOrNone)
{
    // Not 0, as layout 2 registers no volume element at volume 0. The missing elements at the end
    // of the test are then due to the width.
    host.Engine.Volume = 60;
    TPlayerControls bar(host);
    bar.ButtonSize = 1;
    // With the four that are on by default this makes five option buttons.
    bar.ShowExtPlayer = true;
    const int cy = 100 + 57 / 2 + gLineHeight / 2 + 1;
    // The mouse-down handler is asked for as well, so an element that takes just a press or a
    // double click is not counted as a button.
    const auto options = [&] {
        std::vector<TElem*> all;
        for (int i = 0; i < bar.Elems->Count(); ++i)
            if (bar.Elems->GetElem(i)->Rect.Width() == 19 && bar.Elems->GetElem(i)->OnMouseDown)
                all.push_back(bar.Elems->GetElem(i));
        return all;
    };
    // 312 pixels: the group's right end at 156 + 8 + 16, so a volume area of 312 - 6 - 186 = 120:
    // 20 x 5 + 50 is not below it, rows of 3 and 2.
    paint(bar, 312);
    // The two rows meet at the centre line, the upper one 18 pixels above it; a single row is
    // centred on that line instead, starting at cy - 9.
    EXPECT_EQ(optionRows(options()), (std::map<int, int> {{cy - 18, 3}, {cy, 2}}));
    // Wide: one row, with the volume bar ending 9 pixels before the last button.
    paint(bar, 1000);
    EXPECT_EQ(optionRows(options()), (std::map<int, int> {{cy - 9, 5}}));
    // 172 pixels: an area of 50, no buttons; the bar takes it all.
    paint(bar, 172);
    EXPECT_TRUE(options().empty());
    // The group ends at 86 + 8 + 16 = 110 and a gap of 6 follows, so 172 - 6 - 116 = 50 pixels are
    // left.
    EXPECT_EQ(bar.VolumeBarLength, 50);
    // 88 pixels without options: an area of 8, too short for a bar.
    bar.ShowExtPlayer = bar.ShowTimer = bar.ShowAutoGain = bar.ShowEqualizer = bar.ShowMute = false;
    paint(bar, 88);
    // Here the sum is 88 - 6 - (44 + 8 + 16 + 6) = 8. The length is set to 0, and neither the bar
    // nor its knob may then be registered.
    EXPECT_EQ(bar.VolumeBarLength, 0);
    EXPECT_TRUE(ElemsOf(bar, HandlerOf<&TPlayerControls::VolumeClick>(bar)).empty());
    EXPECT_TRUE(ElemsOf(bar, HandlerOf<&TPlayerControls::VolumeDragStart>(bar)).empty());
}

// The knob must stay at volume 0, or there would be nothing to drag the volume up with.
TEST_F(PlayBarLayoutTest, Layout2AtVolume0HasNoVolumeElementButAKnob)
{
    TPlayerControls bar(host);
    const int cy = 100 + 57 / 2 + gLineHeight / 2 + 1;
    for (int volume : {0, 50}) {
        host.Engine.Volume = volume;
        paint(bar, 1000);
        const TElem* knob = ElemOf(bar, HandlerOf<&TPlayerControls::VolumeDragStart>(bar));
        ASSERT_NE(knob, nullptr);
        EXPECT_EQ(knob->Id, 514);
        EXPECT_TRUE(knob->NoHighlight);
        std::vector<TElem*> bars;
        for (TElem* e : ElemsOf(bar, HandlerOf<&TPlayerControls::VolumeClick>(bar)))
            if (e->Value > 0)
                bars.push_back(e);
        EXPECT_EQ(bars.size(), volume > 0 ? 1u : 0u);
        // Reckons back from the knob to the bar's left end. The knob's middle, 9 pixels inside its
        // element, stands at the volume's share of the length: at 50 on a bar of 200 pixels it is
        // 100 pixels from the start.
        const int x = knob->Rect.Left + 9 - bar.VolumeBarLength * volume / 100;
        // The knob's box, 17 by 7 pixels inside its element.
        EXPECT_TRUE(std::any_of(recorder.Lines().begin(), recorder.Lines().end(), [&](const QString& line) {
            return line.startsWith(QStringLiteral("Rectangle(%1,%2,%3,%4)")
                                       .arg(knob->Rect.Left + 1)
                                       .arg(cy - 3)
                                       .arg(knob->Rect.Left + 18)
                                       .arg(cy + 4));
        }));
        if (volume > 0) {
            EXPECT_EQ(bars[0]->Rect, vcl::Rect(x, cy - 5, x + bar.VolumeBarLength, cy + 6));
        }
    }
}

// Pictures -----------------------------------------------------------------------------------

TEST_F(PlayBarLayoutTest, PicturesOfBothLayoutsGoToTheBuildFolder)
{
    const QString folder = zv::test::buildPath("views-pictures");
    ASSERT_TRUE(QDir().mkpath(folder));
    PlaySong(95, 241);
    song->Rating = 2;
    host.Engine.Volume = 70;
    host.Engine.EqualizerEnabled = host.Engine.EqualizerOnCurrentDeck = true;
    const auto save = [&](TPlayerControls& bar, const QString& name) {
        paint(bar, 640);
        // Cuts the bar out of the host's bitmap, from y = 100 where paint() puts it. The height is
        // asked for because the mini player's bar is 54 high and the others 57.
        const QImage picture = host.OffscreenBitmap().Image().copy(0, 100, 640, bar.GetBarHeight());
        EXPECT_TRUE(picture.save(folder + QStringLiteral("/play-bar-") + name + QStringLiteral(".png")))
            << name.toStdString();
        // The bars and knobs are drawn in the line colour.
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        const QRgb line = vcl::ToQColor(host.ColorScheme().clrPlayBarControls.Color).rgb();
        int lines = 0;
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                lines += rgb.pixel(x, y) == line ? 1 : 0;
        // The pictures are not compared with stored ones. This is a low bar that fails when the
        // lines were not drawn at all.
        EXPECT_GT(lines, 100) << name.toStdString();
    };
    TPlayerControls layout2(host);
    save(layout2, QStringLiteral("layout2"));
    TPlayerControls layout1(host);
    layout1.Layout = 1;
    save(layout1, QStringLiteral("layout1"));
    // Set after the two theater pictures, since the host is shared and the mode changes the bar's
    // height.
    host.Mode = 1;
    // The mini player takes its state from its own fields, so they repeat the position, rating and
    // volume given to the host above and the pictures can be compared side by side.
    TPlayerControls mini(host, &link);
    mini.Title = QStringLiteral("Title");
    mini.Artist = QStringLiteral("Artist");
    mini.Length = 241;
    mini.Position = 95;
    mini.Rating = 2;
    mini.Playing = true;
    mini.Volume = 70;
    mini.TheaterAvailable = true;
    save(mini, QStringLiteral("mini"));
}

}  // namespace
