// Layout 2 of the play bar, the theater's default: a text line (title, artist, rating) above one
// control line holding the time and seek bar, the transport buttons centred in the bar, and the
// volume bar with the option buttons. Gaps and icon sizes grow with the bar's width.

#include "theater/views/player_controls.h"

#include "drawing/colors.h"
#include "drawing/elems.h"
#include "drawing/shadows.h"
#include "drawing/shapes.h"
#include "drawing/skin_manager.h"
#include "drawing/text_output.h"
#include "foundation/text/formatting.h"
#include "library/model/song.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/cursors.h"
#include "theater/views/list_metrics.h"

#include <algorithm>
#include <array>

namespace {

// The sizes of transport icons. One is picked for measuring the button group and one for drawing
// it, and the two can differ.
enum class IconSet { Small, Medium, Large };

// One transport icon set of the skin with the margin its elements get around the icons.
struct TransportIcons {
    // Each pair holds an icon and its Inv counterpart. Sizes are read from the first; both are
    // handed to DrawIconCentered.
    TBitmap32* Prev[2];
    TBitmap32* Next[2];
    TBitmap32* Play[2];
    TBitmap32* Pause[2];
    TBitmap32* Stop[2];
    int Margin;
};

// Dereferences gSkinManager unchecked, so callers test it first, as getButtonExtents and
// paintButtons2 do. The pointers lead into the skin manager and are built anew for each use rather
// than kept.
TransportIcons iconsOf(IconSet set)
{
    TSkinManager& s = *gSkinManager;
    switch (set) {
    case IconSet::Large:
        return {{&s.IconPrev24, &s.IconPrev24Inv}, {&s.IconNext24, &s.IconNext24Inv},
                {&s.IconPlay30, &s.IconPlay30Inv}, {&s.IconPause30, &s.IconPause30Inv},
                {&s.IconStop24, &s.IconStop24Inv}, 3};
    case IconSet::Medium:
        return {{&s.IconPrev20, &s.IconPrev20Inv}, {&s.IconNext20, &s.IconNext20Inv},
                {&s.IconPlay24, &s.IconPlay24Inv}, {&s.IconPause24, &s.IconPause24Inv},
                {&s.IconStop20, &s.IconStop20Inv}, 4};
    // Leaves the switch for the return below it, so the function has a result for any value.
    case IconSet::Small:
        break;
    }
    return {{&s.IconPrev, &s.IconPrevInv},   {&s.IconNext, &s.IconNextInv}, {&s.IconPlay, &s.IconPlayInv},
            {&s.IconPause, &s.IconPauseInv}, {&s.IconStop, &s.IconStopInv}, 3};
}

// The set the icons are drawn from.
IconSet drawnSet(int barWidth, int buttonSize)
{
    if (barWidth > 400 && buttonSize == 3)
        return IconSet::Large;
    // Size 2 must match exactly here, and the limit is 350, not the 300 of measuredSet: size 2 at
    // 320 pixels is measured medium but drawn small.
    if (barWidth > 350 && buttonSize == 2)
        return IconSet::Medium;
    return IconSet::Small;
}

// The set the group's extents are measured with; between the two rules (size 3 at 301-400
// pixels, say) the group is measured medium and drawn small.
IconSet measuredSet(int barWidth, int buttonSize)
{
    if (barWidth > 400 && buttonSize == 3)
        return IconSet::Large;
    if (barWidth > 300 && buttonSize >= 2)
        return IconSet::Medium;
    return IconSet::Small;
}

// Takes the pair by reference, so the compiler accepts only arrays of exactly two icons.
int widthOf(TBitmap32* const (&pair)[2])
{
    return pair[0]->Width();
}

int heightOf(TBitmap32* const (&pair)[2])
{
    return pair[0]->Height();
}

// A 19 pixel box on a 20 pixel pitch leaves one pixel between neighbours.
constexpr int kOptionBox = 19;
constexpr int kOptionPitch = 20;
// The room the volume bar keeps beside the option buttons.
constexpr int kVolumeRoom = 50;

}  // namespace

// The gap grows in steps: with gSpacing 5 it is 5 up to a width of 400, 7 up to 500 and 10 beyond.
// It depends on BarWidth, which paintLayout2 has to set first.
int TPlayerControls::GetGap() const
{
    if (BarWidth <= 400)
        return gSpacing;
    if (BarWidth > 500)
        return 2 * gSpacing;
    return gSpacing + gSpacing / 2;
}

// Gives the left and right ends of the transport group, centred on Cx. paintLayout2 fits the seek
// and volume bars around them and paintButtons2 places the icons by them, so both must get the
// same answer. For Cx = 300, a bar 600 wide, gap 8, play 24 and the others 20 wide, the ends are
// 260 and 340, or 242 and 358 with the stop button.
void TPlayerControls::getButtonExtents(int Cx, int& Left, int& Right) const
{
    // With no icons the group shrinks to a point, and the seek and volume bars take the room up to
    // one gap from the centre.
    if (!gSkinManager) {
        Left = Right = Cx;
        return;
    }
    const TransportIcons icons = iconsOf(measuredSet(BarWidth, ButtonSize));
    const int G = GetGap();
    const int play = widthOf(icons.Play);
    Left = Cx - play / 2 - widthOf(icons.Prev);
    Right = Cx + play / 2 + widthOf(icons.Next);
    const int widen = BarWidth > 500 ? G : BarWidth > 400 ? G / 2 : 0;
    Left -= widen;
    Right += widen;
    if (ShowStop) {
        // Half of the stop icon and its two gaps goes to each side, which keeps the group centred.
        const int stop = (widthOf(icons.Stop) + 2 * G) / 2;
        Left -= stop;
        Right += stop;
    }
}

// Paints the background, takes or restores its copy, then shares out the control line: the
// transport group sits in the centre, the seek bar gets the room to its left and the volume area
// the room to its right. The text line comes last.
void TPlayerControls::paintLayout2(Frame& F)
{
    vcl::TCanvas& c = *F.Canvas;
    const vcl::TRect& R = F.R;
    const int H = GetBarHeight();
    const int L = gLineHeight;
    const int T = R.Top;
    // GetGap, getButtonExtents and the choice of icons all read BarWidth, so it is set before any
    // of them runs.
    BarWidth = R.Width();
    if (Services.DisplayMode() != 1 && !F.KeepBackground)
        DrawBoxShadow(*F.Bitmap, R, Services.ColorScheme().clrMain.Color, true, true, false, true, 3);
    // The middle of the control line, half a text line below the bar's centre: with T = 0, H = 60
    // and L = 16 it is 39. The two gradients meet here as well.
    const int cy = T + H / 2 + L / 2 + 1;
    if (!F.KeepBackground) {
        const vcl::TColor light = LightenColor(F.Back, 15, false);
        c.Brush.Style = vcl::TBrushStyle::bsSolid;
        c.Brush.Color = F.Back;
        c.FillRect(R);
        DrawGradientRect(c, vcl::Rect(R.Left, T, R.Right, cy), F.Back, true, false, light);
        DrawGradientRect(c, vcl::Rect(R.Left, cy, R.Right, R.Bottom), light, true, false, F.Back);
    }
    // Painted before the background copy is taken, so the copy includes the marker; otherwise
    // restoring the copy would wipe it out.
    paintMenuMarker(F, 1);

    const int cx = R.Left + R.Width() / 2;
    const int G = GetGap();
    int bl = cx;
    int br = cx;
    getButtonExtents(cx, bl, br);
    TextArea = vcl::Rect(R.Left, T + 2, R.Right, cy + L + 8);
    if (!TextArea.IsEmpty()) {
        // The size is touched only when it changes, so the picture saved by an earlier paint
        // survives for a paint that keeps the background.
        if (BackgroundCopy.Width() != TextArea.Width() || BackgroundCopy.Height() != TextArea.Height())
            BackgroundCopy.SetSize(TextArea.Width(), TextArea.Height());
        const vcl::TRect whole = vcl::Rect(0, 0, TextArea.Width(), TextArea.Height());
        // Instead of filling the bar, this puts back the copy from an earlier paint and so clears
        // the old text and bars. It needs an earlier paint of the same size that took the copy.
        if (F.KeepBackground) {
            // The stars at the right end of the text line draw over what is there.
            const int lineBottom = T + gSpacing / 2 + 2 + L;
            const int starsRoom = 5 * gRatingStarSize + gSpacing;
            // Clamped because the text line could reach past TextArea, and rows outside the copy
            // must not be read. The area isn't empty here, so the clamp's bounds are in order.
            const int lineRows = std::clamp(lineBottom - TextArea.Top, 0, TextArea.Height());
            const vcl::TRect line = vcl::Rect(0, 0, std::max(0, TextArea.Width() - starsRoom), lineRows);
            c.CopyRect(
                vcl::Rect(TextArea.Left, TextArea.Top, TextArea.Left + line.Right, TextArea.Top + lineRows),
                BackgroundCopy.Canvas(), line);
            // The rows below the text line are restored at full width. With an area of 400 by 60,
            // 20 line rows and 70 pixels for the stars, the first copy is 330 by 20 and this one
            // 400 by 40.
            c.CopyRect(vcl::Rect(TextArea.Left, TextArea.Top + lineRows, TextArea.Right, TextArea.Bottom),
                       BackgroundCopy.Canvas(), vcl::Rect(0, lineRows, whole.Right, whole.Bottom));
        } else {
            // Taken before the bars, buttons and text are drawn, so it holds none of them.
            BackgroundCopy.Canvas().CopyRect(whole, c, TextArea);
        }
    }
    const int x0 = R.Left + G;
    // With R.Left = 0, a width of 600, a gap of 8 and the group from 260 to 340, the seek bar gets
    // 8 to 252 and the volume area 348 to 592, 244 pixels each.
    paintSeekRow2(F, x0, bl - G - x0, cy);
    paintButtons2(F, cx, cy);
    paintVolumeArea2(F, br + G, R.Right - G - (br + G), cy);
    paintTextLine2(F, cx);
}

// Drops parts as the room shrinks: first the time, then the bar, and below the width of a time
// everything.
void TPlayerControls::paintSeekRow2(Frame& F, int X0, int Available, int Y)
{
    vcl::TCanvas& c = *F.Canvas;
    const int tw = c.TextWidth(QStringLiteral("0:00:00"));
    if (Available < tw)
        return;
    int f = X0 + gSpacing;
    // The time is shown only if at least 31 pixels remain for the bar. With a time width of 40, 60
    // pixels of room show the bar alone, starting one gSpacing in; 244 show both and leave the bar
    // 204.
    if (Available - tw >= 31) {
        f = X0 + tw;
        // Held at 0 when Position has run past Length.
        const int seconds = F.ShowRemaining ? std::max(0, Length - Position) : Position;
        const QString time = (F.ShowRemaining ? QStringLiteral("-") : QString())
            + FormatDuration(seconds, false, true, false);
        const int th = c.TextHeight(time);
        const int top = Y - th / 2 - 1;
        // A zero time is shown at the start of a song but not in an empty player. The click area
        // below is added in both cases.
        if (seconds != 0 || F.Song != nullptr) {
            c.Brush.Style = vcl::TBrushStyle::bsClear;
            // Aligned to the right, so the time ends at the same distance from the bar however
            // many digits it has.
            c.TextOut(f - gSpacing - c.TextWidth(time), top, time);
        }
        if (gElemManager)
            gElemManager->AddClickElem(vcl::Rect(X0 - 2, top - 1, f - gSpacing + 3, top + th + 3), nullptr,
                                       QString(), 0, TElemEvent::Of<&TPlayerControls::TimeClick>(this), 0, 0);
    }
    const int D = Available + X0 - f;
    if (D <= 9)
        return;
    const int end = X0 + Available;
    const vcl::TRect box = vcl::Rect(f, Y - 5, end, Y + 6);
    int k = 0;
    vcl::TColor color = F.Line;
    // Without a song or a length the line is still drawn with its knob at the start, but it can't
    // be clicked or turned with the wheel.
    if (Length > 0 && F.Song != nullptr) {
        k = int(std::min(D * double(Position) / Length + 0.5, double(D)));
        // The lighter colour depends on the cursor at paint time, so setElemHover makes the bar
        // repaint when the cursor enters or leaves.
        if (gElemManager && gElemManager->IsCursorInRect(box))
            color = LightenColor(F.Line, 40, true);
        if (gElemManager) {
            setElemHover(gElemManager->AddClickElem(box, nullptr, QString(), 507,
                                                    TElemEvent::Of<&TPlayerControls::SeekClick>(this), 0, D,
                                                    vcl::crHandPoint));
            gElemManager->AddWheelElem(box, QString(), 0,
                                       TElemWheelEvent::Of<&TPlayerControls::WheelSeek>(this), 0,
                                       reinterpret_cast<std::intptr_t>(F.Song));
        }
    }
    c.Pen.Color = color;
    c.MoveTo(f, Y);
    c.LineTo(end, Y);
    c.Brush.Style = vcl::TBrushStyle::bsSolid;
    c.Brush.Color = color;
    c.Ellipse(vcl::Rect(f + k - 2, Y - 2, f + k + 3, Y + 3));
}

// Places the icons inside the ends given by getButtonExtents. For the example there with the stop
// button, previous spans 240 to 260, play 274 to 298, stop 310 to 330 and next 340 to 360.
void TPlayerControls::paintButtons2(Frame& F, int Cx, int Cy)
{
    if (!gSkinManager)
        return;
    int left = Cx;
    int right = Cx;
    getButtonExtents(Cx, left, right);
    const TransportIcons icons = iconsOf(drawnSet(BarWidth, ButtonSize));
    const int G = GetGap();
    const auto draw = [&](TBitmap32* const(&pair)[2], int x, int helpId, TElemEvent handler) {
        // The bottom is the top plus the full height, so an odd height loses no row: 15 pixels run
        // from Cy - 7 to Cy + 8.
        const vcl::TRect box = vcl::Rect(x, Cy - heightOf(pair) / 2, x + widthOf(pair),
                                         Cy - heightOf(pair) / 2 + heightOf(pair));
        gSkinManager->DrawIconCentered(*F.Canvas, box, false, F.Line, pair[0], pair[1]);
        // The click area reaches past the icon by the set's margin.
        addTransportElem(vcl::Rect(box.Left - icons.Margin, box.Top - icons.Margin, box.Right + icons.Margin,
                                   box.Bottom + icons.Margin),
                         helpId, handler);
    };
    draw(icons.Prev, left - 2, 508, TElemEvent::Of<&TPlayerControls::PreviousClick>(this));
    const bool showPause = Playing && !Services.IsPauseFadeOutRunning();
    const auto& middle = showPause ? icons.Pause : icons.Play;
    // Play or pause moves left by half the stop icon and a gap, which makes room for stop to the
    // right of the centre.
    const int shift = ShowStop ? (widthOf(icons.Stop) + G) / 2 : 0;
    draw(middle, Cx - widthOf(middle) / 2 - shift, showPause ? 511 : 510,
         showPause ? TElemEvent::Of<&TPlayerControls::PauseClick>(this)
                   : TElemEvent::Of<&TPlayerControls::PlayClick>(this));
    if (ShowStop)
        draw(icons.Stop, right - widthOf(icons.Next) - G - widthOf(icons.Stop), 513,
             TElemEvent::Of<&TPlayerControls::StopClick>(this));
    draw(icons.Next, right - widthOf(icons.Next) + 2, 509, TElemEvent::Of<&TPlayerControls::NextClick>(this));
}

// Places the option buttons first, in one row, in two or not at all, and gives the volume bar what
// is left of them.
void TPlayerControls::paintVolumeArea2(Frame& F, int X, int Available, int Y)
{
    vcl::TCanvas& c = *F.Canvas;
    const int volume = ShownVolume();
    // Starts one gSpacing past the given room. paintLayout2 left a gap of at least that much at
    // the right, so the buttons stay inside the bar.
    int q = X + Available + gSpacing;
    const int s = Y - 9;
    const int n
        = int(ShowExtPlayer) + int(ShowTimer) + int(ShowAutoGain) + int(ShowEqualizer) + int(ShowMute);
    const auto button = [&](int kind, int left, int top) {
        const vcl::TRect box = vcl::Rect(left, top, left + kOptionBox, top + kOptionBox);
        switch (kind) {
        case 0:
            paintExtPlayerButton(F, box);
            break;
        case 1:
            paintTimerButton(F, box, true);
            break;
        case 2:
            paintAutoGainButton(F, box, true);
            break;
        case 3:
            paintEqualizerButton(F, box);
            break;
        default:
            paintMuteButton(F, box);
            break;
        }
    };
    // The buttons shown, from the right end leftwards.
    std::vector<int> shown;
    // The order must match the kinds in the button switch above.
    const std::array<bool, 5> flags {ShowExtPlayer, ShowTimer, ShowAutoGain, ShowEqualizer, ShowMute};
    for (int kind = 0; kind < 5; ++kind)
        if (flags[std::size_t(kind)])
            shown.push_back(kind);
    // One row needs 20 pixels a button plus the bar's 50, so five buttons need more than 150. A
    // single button can't be split into two rows and is shown as soon as there is more than 50.
    if (kOptionPitch * n + kVolumeRoom < Available || (n == 1 && kVolumeRoom < Available)) {
        for (int kind : shown) {
            q -= kOptionPitch;
            button(kind, q, s);
        }
    } else if (n > 1 && kVolumeRoom < Available) {
        // Half of the buttons, rounded up, go in a row, or fewer if they don't fit. Five buttons
        // in 100 pixels make rows of three and two; in 60 pixels a row holds one, so only mute and
        // the equalizer are shown.
        const int perRow = std::min((n + 1) / 2, (Available - kVolumeRoom) / kOptionPitch + 1);
        const int o = q - kOptionPitch * perRow;
        // Two rows read from the mute button on.
        std::reverse(shown.begin(), shown.end());
        for (int i = 0; i < int(shown.size()) && i < 2 * perRow; ++i) {
            const int top = i < perRow ? s - 9 : s + 9;
            button(shown[std::size_t(i)], o + kOptionPitch * (i % perRow), top);
        }
        // The bar ends to the left of both rows.
        q = o;
    }
    // When no button has room, q hasn't moved and this is exactly the end of the given room.
    const int end = kVolumeRoom < Available ? q - 9 : q - gSpacing;
    const int D = end - X;
    if (D < 10) {
        // Zero tells that no bar is on screen. The buttons above have been painted by then.
        VolumeBarLength = 0;
        return;
    }
    const vcl::TRect bar = vcl::Rect(X, Y - 5, end, Y + 6);
    c.Pen.Color
        = gElemManager && gElemManager->IsCursorInRect(bar) ? LightenColor(F.Line, 30, false) : F.Line;
    c.MoveTo(X, Y);
    c.LineTo(end, Y);
    int k = 0;
    if (volume > 0) {
        k = int(std::min(D * volume / 100.0 + 0.5, double(D)));
        if (gElemManager)
            setElemHover(gElemManager->AddClickElem(bar, nullptr, QString(), 514,
                                                    TElemEvent::Of<&TPlayerControls::VolumeClick>(this), 0, D,
                                                    vcl::crHandPoint));
    }
    // One pixel wider at each end than the 17 pixel knob drawn below.
    const vcl::TRect knobElem = vcl::Rect(X + k - 9, Y - 5, X + k + 10, Y + 6);
    addKnobElem(knobElem, true);
    VolumeBarLength = D;
    const bool hot = gElemManager && gElemManager->IsCursorInRect(knobElem);
    vcl::TColor fill = BlendColors(F.Line, F.Back, 0.5);
    vcl::TColor outline = BlendColors(F.Line, F.Back, 0.4);
    if (hot) {
        fill = LightenColor(fill, 40, true);
        outline = LightenColor(outline, 40, true);
    }
    c.Brush.Style = vcl::TBrushStyle::bsSolid;
    c.Brush.Color = fill;
    c.Pen.Color = outline;
    c.Rectangle(X + k - 8, Y - 3, X + k + 9, Y + 4);
    c.Pen.Color = BlendColors(F.Line, F.Back, 0.3);
    // The bar's line goes on through the knob but is cut at the bar's ends: at volume 0 it starts
    // at X, not at X - 8.
    c.MoveTo(std::max(X, X + k - 8), Y);
    c.LineTo(std::min(X + D, X + k + 9), Y);
}

// Works from the right end inwards: the stars, then the artist beside them, then the title in what
// remains. Each needs the left edge of the one before.
void TPlayerControls::paintTextLine2(Frame& F, int Cx)
{
    if (Title.isEmpty())
        return;
    vcl::TCanvas& c = *F.Canvas;
    const vcl::TRect& R = F.R;
    const int T = R.Top;
    const int L = gLineHeight;
    const int y = T + gSpacing / 2 + 2;
    const int starsTop = T + 5;
    int starsLeft = R.Right - gSpacing;
    if (ShowSongRating)
        starsLeft = paintRating(F, R.Right - gSpacing, starsTop, starsTop + L).Left;
    c.Brush.Style = vcl::TBrushStyle::bsClear;
    // The artist may not reach left of the bar's centre. With the stars at 560, Cx at 300 and
    // gSpacing 4 it gets at most 256 pixels; a 100 pixel name takes 456 to 556.
    const int w = std::max(0, std::min(starsLeft - Cx - gSpacing, c.TextWidth(Artist)));
    const int ax = starsLeft - gSpacing - w;
    TextOutElided(c, ax, y, true, false, w, Artist);
    const vcl::TRect artist = vcl::Rect(ax - 4, starsTop - 1, ax + w + 2, y + L);
    if (gElemManager && w > 0) {
        TElem* elem = gElemManager->AddClickElem(artist, nullptr, Artist, 500,
                                                 TElemEvent::Of<&TPlayerControls::ArtistClick>(this), 0, 1,
                                                 vcl::crHandPoint);
        if (elem != nullptr)
            elem->SetPopupMenu(Services.mnAlbumPopup(), Services.GetPlayingSong(), 128);
    }
    // Keeps clear of the menu marker at the left end.
    int x = R.Left + 20 + gSpacing;
    if (Services.GetShowBitrate() && !F.Bitrate.isEmpty()) {
        c.TextOut(x, y, F.Bitrate);
        x += c.TextWidth(F.Bitrate) + gSpacing;
    }
    const int width = artist.Left - x - 2 * gSpacing;
    if (width <= 0)
        return;
    // The end of the drawn text limits the title's click area, so a short title leaves the rest of
    // the line free.
    const int end = TextOutElided(c, x, y, true, false, width, Title);
    if (gElemManager && F.Song != nullptr)
        gElemManager->AddClickElem(vcl::Rect(x - 2, artist.Top - 1, end + 2, starsTop + L), nullptr, Title,
                                   502, TElemEvent::Of<&TPlayerControls::TitleClick>(this), currentDeck(), 0,
                                   vcl::crHandPoint);
}
