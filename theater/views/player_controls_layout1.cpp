// Layout 1 of the play bar: three rows of a third of the bar each: the title and artist; the
// time, seek bar and rating; the transport buttons, volume bar and option buttons. The
// theater's layout when Layout is 1, and always the mini player's.

#include "theater/views/player_controls.h"

#include "drawing/colors.h"
#include "drawing/elems.h"
#include "drawing/shapes.h"
#include "drawing/skin_manager.h"
#include "drawing/text_output.h"
#include "foundation/text/formatting.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/cursors.h"
#include "theater/views/list_metrics.h"

#include <algorithm>

namespace {

// Option buttons are narrower in the mini player.
int optionWidth(bool mini)
{
    return mini ? 18 : 20;
}

// A transport button: the play icon's width, with room around it in the theater.
int transportWidth(bool mini)
{
    // Without a skin manager the icon counts as 0 wide: the theater's transport boxes are then
    // gSpacing + 4 wide and the mini player's are empty.
    const int icon = gSkinManager ? gSkinManager->IconPlay.Width() : 0;
    return mini ? icon : icon + gSpacing + 4;
}

}  // namespace

// Works out VolumeBarLength before anything is painted, because paintVolumeRow1 reads it, then
// lays the background and paints the rows over it. The rows hand each other no position: they
// derive their places from F.R and a third of GetBarHeight(), so a change to the row height has to
// be made in each of them.
void TPlayerControls::paintLayout1(Frame& F)
{
    vcl::TCanvas& c = *F.Canvas;
    const vcl::TRect& R = F.R;
    const bool mini = IsMiniPlayer();
    const int W = R.Width() - 7;
    const bool fullWindow = Services.DisplayMode() == 3;
    // The mini player reserves three option slots whatever the Show flags say.
    const int n = mini ? 3
                       : int(ShowMute) + int(ShowAutoGain) + int(ShowEqualizer)
            + int(ShowExtPlayer && fullWindow) + int(ShowTimer);
    // The stop button exists only in the theater. paintVolumeRow1 repeats this count to find where
    // its bar starts, so the two must stay equal.
    const int e = !mini && ShowStop ? 4 : 3;
    // The bar gets what the buttons and gaps leave. A mini bar 307 wide with gSpacing 4 and a 16
    // pixel play icon gives 300 - 3 * 18 - 4 * 4 - 3 * 16 = 182. On a narrow bar the result can be
    // negative, which paintVolumeRow1 treats as no bar.
    VolumeBarLength = W - n * optionWidth(mini) - 4 * gSpacing - e * transportWidth(mini);

    if (F.Fill) {
        // With an odd height the two halves leave one row uncovered in the middle, and the flat
        // fill below shows there.
        const int half = GetBarHeight() / 2;
        c.Brush.Style = vcl::TBrushStyle::bsSolid;
        c.Brush.Color = F.Back;
        c.FillRect(R);
        DrawGradientRect(c, vcl::Rect(R.Left, R.Top, R.Right, R.Top + half), LightenColor(F.Back, 30, false),
                         true, false, F.Back);
        DrawGradientRect(c, vcl::Rect(R.Left, R.Bottom - half, R.Right, R.Bottom), F.Back, true, false,
                         DarkenColor(F.Back, 20, false));
    }
    if (!mini)
        paintMenuMarker(F, 0);
    // The fills above leave a solid brush, which would put a coloured box behind the text.
    c.Brush.Style = vcl::TBrushStyle::bsClear;
    paintTextRow1(F);
    paintSeekRow1(F);
    paintVolumeRow1(F);
    paintTransport1(F);
}

// Paints from the left: bitrate, title, then the artist in what the title leaves. An empty title
// ends it at once, so the bar then has neither an artist nor the wheel element for seeking.
void TPlayerControls::paintTextRow1(Frame& F)
{
    if (Title.isEmpty())
        return;
    vcl::TCanvas& c = *F.Canvas;
    const vcl::TRect& R = F.R;
    const bool mini = IsMiniPlayer();
    const int r = GetBarHeight() / 3;
    const int W = R.Width() - 7;
    const int y1 = R.Top + F.TextTop;
    const int dy = Services.DisplayMode() == 1 ? 2 : 0;
    // The extra 20 pixels in the theater keep the text clear of the menu marker, which the mini
    // player doesn't have.
    int x = R.Left + 4 + (mini ? 0 : 20);
    c.Brush.Style = vcl::TBrushStyle::bsClear;
    if (Services.GetShowBitrate() && !F.Bitrate.isEmpty()) {
        c.TextOut(x, y1 + dy - 1, F.Bitrate);
        x += c.TextWidth(F.Bitrate) + gSpacing;
    }
    vcl::TRect title = vcl::Rect(x - 1, y1 + dy - 1, ShowSongRating ? x + W - 80 : x + W - 10, R.Top + r - 2);
    const int end = TextOutElided(c, x, y1 + dy, true, false, std::max(0, title.Width() - 2), Title);
    // The box shrinks to the text that was drawn, so the click element doesn't cover the empty
    // room after a short title, and the artist's room can start right behind it.
    title.Right = end + gSpacing / 2;
    if (!mini && F.Song != nullptr && gElemManager)
        gElemManager->AddClickElem(title, nullptr, Title, 502,
                                   TElemEvent::Of<&TPlayerControls::TitleClick>(this), currentDeck(), 0,
                                   vcl::crHandPoint);
    // The wheel seeks anywhere on the bar, not just over the seek line.
    if (gElemManager)
        gElemManager->AddWheelElem(R, QString(), 0, TElemWheelEvent::Of<&TPlayerControls::WheelSeek>(this), 0,
                                   reinterpret_cast<std::intptr_t>(F.Song));
    vcl::TRect artist = vcl::Rect(title.Right + gSpacing / 2, title.Top, R.Right - 4, title.Bottom);
    const int width = c.TextWidth(Artist);
    // An artist that fits is moved to the right end: 60 pixels wide with R.Right at 300, the box
    // starts at 234 and the text runs from 236 to 296. One that doesn't fit keeps the whole room
    // after the title and is elided.
    if (width < artist.Width() - 4)
        artist.Left = R.Right - 4 - width - 2;
    TextOutElided(c, artist.Left + 2, y1 + dy, true, false, std::max(0, artist.Width() - 2), Artist);
    if (!mini && gElemManager)
        gElemManager->AddClickElem(artist, nullptr, Artist, 500,
                                   TElemEvent::Of<&TPlayerControls::ArtistClick>(this), 0, 1,
                                   vcl::crHandPoint);
}

// Lays out the row as time, seek line and stars, and sets TextArea to the part left of the stars.
void TPlayerControls::paintSeekRow1(Frame& F)
{
    vcl::TCanvas& c = *F.Canvas;
    const vcl::TRect& R = F.R;
    const bool mini = IsMiniPlayer();
    const int r = GetBarHeight() / 3;
    const int y2 = R.Top + r;
    const int x = R.Left + 3;
    // The time gets the width of its longest form, so the line's left end stays put while the
    // digits change.
    const int u = x + c.TextWidth(QStringLiteral("-0:00:00"));
    TextArea.Left = R.Left + 1;
    TextArea.Top = y2 - 1;
    if (ShowSongRating && !Title.isEmpty())
        paintRating(F, R.Right - 4, y2 - 1, y2 + r - 1);
    // The stars' room is held back even when an empty title means none are drawn, so the seek line
    // keeps its length when a song comes or goes.
    const int o = ShowSongRating ? R.Right - 4 - (gRatingWidth + 21) : R.Right - 4;
    const int S = o - u + 1;
    TextArea.Right = o + 1;
    TextArea.Bottom = y2 + r - 7 + (mini ? 2 : 0);
    // The copy is taken before the line, knob and time are drawn, so it holds the background
    // without them. Its bitmap is resized only when the area's size changes.
    if (!TextArea.IsEmpty()) {
        if (BackgroundCopy.Width() != TextArea.Width() || BackgroundCopy.Height() != TextArea.Height())
            BackgroundCopy.SetSize(TextArea.Width(), TextArea.Height());
        BackgroundCopy.Canvas().CopyRect(vcl::Rect(0, 0, TextArea.Width(), TextArea.Height()), c, TextArea);
    }
    const int ys = y2 + r / 2 - 4;
    c.Pen.Color = F.Line;
    c.MoveTo(u, ys);
    c.LineTo(o, ys);
    // Rounds the played share to a pixel: S = 200 with 45 of 180 seconds played gives k = 50. The
    // cap holds the knob at the end when Position runs past Length, and a Length of 0 leaves it at
    // the start without a division.
    const int k = Length > 0 ? int(std::min(S * double(Position) / Length + 0.5, double(S))) : 0;
    // A bar with no length gets no element, so no click divides by it.
    const bool seekable = mini ? F.Interactive : F.Song != nullptr;
    // The theater needs a song to seek in; the mini player needs the theater to be available,
    // which is what F.Interactive says there.
    if (seekable && S > 0 && gElemManager)
        gElemManager->AddClickElem(vcl::Rect(u, y2, o, TextArea.Bottom), nullptr, QString(), 507,
                                   TElemEvent::Of<&TPlayerControls::SeekClick>(this), 0, S, vcl::crHandPoint);
    c.Brush.Style = vcl::TBrushStyle::bsSolid;
    c.Brush.Color = F.Line;
    // Five pixels wide and high, from two above ys to two below it, so the knob sits centred on
    // the line.
    c.Ellipse(vcl::Rect(u + k - 2, y2 + r / 2 - 6, u + k + 3, y2 + r / 2 - 1));
    c.Brush.Style = vcl::TBrushStyle::bsClear;
    // A time of 0 is formatted as one second, which is also what the theater's bar shows with no
    // song.
    const int shown = F.ShownSeconds == 0 ? 1 : F.ShownSeconds;
    const QString time
        = (F.ShowRemaining ? QStringLiteral("-") : QString()) + FormatDuration(shown, false, true, false);
    c.TextOut(R.Left + 7, TextArea.Top, time);
    // Unlike the seek line, the time can be clicked without a song.
    if (gElemManager)
        gElemManager->AddClickElem(vcl::Rect(R.Left + 2, TextArea.Top, u - 2, TextArea.Bottom), nullptr,
                                   QString(), 0, TElemEvent::Of<&TPlayerControls::TimeClick>(this), 0, 0);
}

void TPlayerControls::paintVolumeRow1(Frame& F)
{
    vcl::TCanvas& c = *F.Canvas;
    const vcl::TRect& R = F.R;
    const bool mini = IsMiniPlayer();
    const int r = GetBarHeight() / 3;
    const int y3 = R.Top + 2 * r;
    const int v = y3 + r / 2 - 2;
    const int e = !mini && ShowStop ? 4 : 3;
    const int x0 = R.Left + e * transportWidth(mini) + 2 * gSpacing + 4;
    const int volume = ShownVolume();
    // Rounded to the nearest pixel: a length of 150 at volume 33 gives 49.5 and so 50.
    const int kv = int(VolumeBarLength * volume / 100.0 + 0.5);
    if (VolumeBarLength > 0) {
        c.Pen.Color = F.Line;
        c.MoveTo(x0, v);
        c.LineTo(x0 + VolumeBarLength, v);
        c.Brush.Style = vcl::TBrushStyle::bsSolid;
        c.Brush.Color = F.Line;
        c.Ellipse(vcl::Rect(x0 + kv - 2, v - 2, x0 + kv + 2, v + 2));
        if (F.Interactive && gElemManager) {
            // The bar's length goes along as the last value. The mute button shares this handler
            // and passes -1 in its place.
            gElemManager->AddClickElem(vcl::Rect(x0, y3 - 1, x0 + VolumeBarLength, y3 + r - 3), nullptr,
                                       QString(), 514, TElemEvent::Of<&TPlayerControls::VolumeClick>(this), 0,
                                       VolumeBarLength, vcl::crHandPoint);
            if (!mini)
                addKnobElem(vcl::Rect(x0 + kv - 6, y3 - 1, x0 + kv + 6, y3 + r - 3), false);
        }
    }
    paintOptionButtons1(F, R.Right - 4, y3, y3 + r);
}

// Places the buttons from the right end leftwards, with x as the right edge of the next one; a
// hidden button doesn't move x, so no hole appears. With G = 20, Right = 400 and only auto gain,
// equalizer and mute shown, the boxes span 380 to 400, 360 to 378 and 339 to 357.
void TPlayerControls::paintOptionButtons1(Frame& F, int Right, int Top, int Bottom)
{
    vcl::TCanvas& c = *F.Canvas;
    const int G = optionWidth(IsMiniPlayer());
    const bool fullWindow = Services.DisplayMode() == 3;
    const vcl::TColor brush = LightenColor(Services.ColorScheme().clrPlayBar.Color, 15, false);
    const auto fill = [&](const vcl::TRect& box) {
        c.Brush.Style = vcl::TBrushStyle::bsSolid;
        c.Brush.Color = brush;
        c.FillRect(box);
    };
    int x = Right;
    if (ShowExtPlayer && fullWindow) {
        const vcl::TRect box = vcl::Rect(x - G, Top - 2, x, Bottom - 1);
        fill(box);
        paintExtPlayerButton(F, box);
        x -= G;
    }
    if (ShowTimer && fullWindow) {
        const vcl::TRect box = vcl::Rect(x - G, Top - 2, x, Bottom - 2);
        fill(box);
        paintTimerButton(F, box, false);
        x -= G;
    }
    if (ShowAutoGain) {
        // No fill here, because paintAutoGainButton paints its own background.
        paintAutoGainButton(F, vcl::Rect(x - G, Top - 1, x, Bottom - 3), false);
        x -= G + 1;
    }
    if (ShowEqualizer) {
        const vcl::TRect box = vcl::Rect(x - G + 1, Top - 1, x - 1, Bottom - 3);
        fill(box);
        paintEqualizerButton(F, box);
        x -= G + 1;
    }
    if (ShowMute) {
        const vcl::TRect box = vcl::Rect(x - G + 1, Top - 1, x - 1, Bottom - 3);
        fill(box);
        paintMuteButton(F, box);
    }
    c.Brush.Style = vcl::TBrushStyle::bsClear;
}

// Each draw call moves x on by one button width, so the order of the calls is the order on screen.
void TPlayerControls::paintTransport1(Frame& F)
{
    const vcl::TRect& R = F.R;
    const bool mini = IsMiniPlayer();
    const int r = GetBarHeight() / 3;
    const int y3 = R.Top + 2 * r;
    const bool wide = R.Width() > 300;
    const int t = wide ? y3 + 1 : y3 + 2;
    const int h = wide ? r - 7 : r - 8;
    const int top = t - (mini ? 6 : 5);
    const int B = transportWidth(mini);
    int x = R.Left + 4;
    const auto draw = [&](TBitmap32* icon, TBitmap32* work) {
        // The box reaches above the row: in a wide theater bar with r = 20 it starts 4 pixels
        // above y3 and is 23 high.
        const vcl::TRect box = vcl::Rect(x, top, x + B, top + h + 10);
        // Without a skin nothing is drawn, but the box still counts and x still advances.
        if (gSkinManager)
            gSkinManager->DrawIconCentered(*F.Canvas, box, false, F.Line, icon, work);
        x += B;
        return box;
    };
    TSkinManager* skin = gSkinManager;
    const auto icon = [skin](TBitmap32 TSkinManager::*member) { return skin ? &(skin->*member) : nullptr; };
    addTransportElem(draw(icon(&TSkinManager::IconPrev), icon(&TSkinManager::IconPrevInv)), 508,
                     TElemEvent::Of<&TPlayerControls::PreviousClick>(this));
    // While a pause is fading out, sound is still playing but the button already offers play
    // again. It does the same when the preview deck is current.
    const bool showPlay = !Playing || Services.IsPauseFadeOutRunning() || F.Engine.PreviewDeckCurrent;
    if (showPlay)
        addTransportElem(draw(icon(&TSkinManager::IconPlay), icon(&TSkinManager::IconPlayInv)), 510,
                         TElemEvent::Of<&TPlayerControls::PlayClick>(this));
    else
        addTransportElem(draw(icon(&TSkinManager::IconPause), icon(&TSkinManager::IconPauseInv)), 511,
                         TElemEvent::Of<&TPlayerControls::PauseClick>(this));
    if (!mini && ShowStop) {
        const vcl::TRect box = draw(icon(&TSkinManager::IconStop), icon(&TSkinManager::IconStopInv));
        // The click area is 2 pixels smaller on each side than the drawn box.
        addTransportElem(vcl::Rect(box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2), 513,
                         TElemEvent::Of<&TPlayerControls::StopClick>(this));
    }
    addTransportElem(draw(icon(&TSkinManager::IconNext), icon(&TSkinManager::IconNextInv)), 509,
                     TElemEvent::Of<&TPlayerControls::NextClick>(this));
}
