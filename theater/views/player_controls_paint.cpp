// The play bar's painting: the colours and state of one paint, and the parts both layouts
// share (option buttons, rating, menu marker, knob and transport elements).

#include "theater/views/player_controls.h"

#include "audio/song_in_play.h"
#include "drawing/colors.h"
#include "drawing/elems.h"
#include "drawing/skin_manager.h"
#include "foundation/process/help_texts.h"
#include "library/model/song.h"
#include "platform/vcl/canvas.h"
#include "platform/vcl/cursors.h"
#include "tags/facade/mp3_tag.h"
#include "theater/views/list_metrics.h"

#include <algorithm>

namespace {

void drawLine(vcl::TCanvas& Canvas, int X1, int Y1, int X2, int Y2)
{
    Canvas.MoveTo(X1, Y1);
    Canvas.LineTo(X2, Y2);
}

}  // namespace

// Ignores the canvas it is given and paints on the offscreen bitmap, at the bottom of Rect: a Rect
// ending at 600 with a bar 60 high gives 540 to 600. The clNone colours stand for those of the
// scheme.
void TPlayerControls::Paint(vcl::TCanvas&, const vcl::TRect& Rect)
{
    const int height = GetBarHeight();
    Paint(Services.OffscreenBitmap(), vcl::Rect(Rect.Left, Rect.Bottom - height, Rect.Right, Rect.Bottom),
          vcl::clNone, vcl::clNone, vcl::clNone, true, 4, false);
}

// Runs one paint: fills the Frame that the paint methods share, drops the elements of the last
// paint, reads the player's state and hands over to a layout, which adds new elements as it draws.
// The Frame points to this call's bitmap and state, so nothing may keep it after the paint.
void TPlayerControls::Paint(vcl::TBitmap& Bitmap, const vcl::TRect& Rect, vcl::TColor LineColour,
                            vcl::TColor FontColour, vcl::TColor BackColour, bool FillBackground, int TextTop,
                            bool KeepBackground)
{
    const TTheaterColorScheme& scheme = Services.ColorScheme();
    Frame F;
    F.Bitmap = &Bitmap;
    F.Canvas = &Bitmap.Canvas();
    F.R = Rect;
    // The height comes from GetBarHeight(); Rect.Bottom has no effect.
    F.R.Bottom = Rect.Top + GetBarHeight();
    F.Back = BackColour == vcl::clNone ? scheme.clrPlayBar.Color : BackColour;
    F.Line = LineColour == vcl::clNone ? scheme.clrPlayBarControls.Color : LineColour;
    F.Font = FontColour == vcl::clNone ? scheme.clrPlayBar.Font.Color : FontColour;
    F.Highlight = scheme.clrMain.Font.Color;
    F.TextTop = TextTop;
    F.Fill = FillBackground;
    F.KeepBackground = KeepBackground;
    // The mini player's controls can work only while the theater is there to carry them out.
    F.Interactive = !IsMiniPlayer() || TheaterAvailable;
    F.Canvas->Font = scheme.clrPlayBar.Font;
    F.Canvas->Font.Color = F.Font;
    LastRect = F.R;

    // A hover handler repaints while the registry still walks the elements of the last paint:
    // they are kept until a paint from outside its dispatch.
    if (!hoverRepaint_)
        retired_.clear();
    // The elements are rebuilt on each paint, since their boxes and values belong to the picture
    // being drawn.
    if (Elems != nullptr) {
        while (Elems->Count() > 0) {
            TElem* last = Elems->LastElem();
            Elems->RemoveElem(last);
            // The element has already left the list, so this is its last owner: either retired_
            // keeps it alive or it is deleted at once.
            if (hoverRepaint_)
                retired_.emplace_back(last);
            else
                delete last;
        }
        // From here on, new elements go to this bar's own list.
        gElemManager->PushElemList(Elems);
    }
    // Takes the list off again however Paint is left, an exception included, so later elements of
    // other views don't land in it. If the bar has no list, none was pushed and none is popped.
    struct PopList {
        TElemList* list;
        ~PopList()
        {
            if (list != nullptr && gElemManager)
                gElemManager->PopElemList();
        }
    } pop {Elems};

    // Has to run before the layout, which paints from the members set here.
    readState(F);
    if (!IsMiniPlayer() && Layout == 2)
        paintLayout2(F);
    else
        paintLayout1(F);
}

// Brings the members and the Frame up to date from the services. For the mini player it sets only
// the time and leaves Title, Length, Position and the rest as they stand, so they must be filled
// in before the paint.
void TPlayerControls::readState(Frame& F)
{
    F.ShowRemaining = Services.GetShowRemainingTime();
    if (IsMiniPlayer()) {
        F.ShownSeconds = F.ShowRemaining ? std::max(0, Length - Position) : Position;
        return;
    }
    F.Engine = Services.GetEngineState();
    const TSongInPlay* inPlay = Services.GetSongInPlay(currentDeck());
    // There may be nothing in play, or an entry without a song; both end in the branch that clears
    // the members.
    F.Song = inPlay != nullptr ? inPlay->Song : nullptr;
    if (F.Song != nullptr) {
        Title = F.Song->Title();
        Album = F.Song->AlbumTitle();
        Artist = F.Song->Artist();
        // A song can lack a tag, and F.Bitrate then isn't set here, so the layouts leave the
        // bitrate out.
        if (F.Song->Tag && !F.Song->Tag->BitrateText().isEmpty())
            F.Bitrate = F.Song->Tag->BitrateText() + QStringLiteral("k");
        Length = inPlay->Length;
        Position = inPlay->Position;
        Rating = F.Song->Rating;
        F.ShownSeconds = F.ShowRemaining ? inPlay->GetRemainingSeconds() : Position;
    } else {
        // Clearing matters because the members outlive the paint: the last song's title would stay
        // on the bar. An empty title also makes both layouts skip their text line.
        Title.clear();
        Album.clear();
        Artist.clear();
        Length = 0;
        Position = 0;
        Rating = -2;
        F.ShownSeconds = 0;
    }
    AutoGainOn = F.Engine.AutoGainEnabled;
    Muted = F.Engine.Muted;
    EqualizerOn = F.Engine.EqualizerOnCurrentDeck;
    Playing = F.Engine.Playing;
    Paused = F.Engine.Paused;
}

// Swaps the usual highlight for a repaint on enter and leave, for parts that change their own
// colours under the cursor. It accepts null, so callers can pass on an added element unchecked.
void TPlayerControls::setElemHover(TElem* Elem)
{
    if (Elem == nullptr)
        return;
    Elem->NoHighlight = true;
    Elem->SetHoverEvents(TElemEvent::Of<&TPlayerControls::RepaintOnEnter>(this),
                         TElemEvent::Of<&TPlayerControls::RepaintOnLeave>(this));
}

void TPlayerControls::addKnobElem(const vcl::TRect& Rect, bool NoHighlight)
{
    if (!gElemManager)
        return;
    TElem* knob = gElemManager->AddPressElem(Rect, QString(), 514,
                                             TElemEvent::Of<&TPlayerControls::VolumeDragStart>(this), 0, 0);
    if (NoHighlight)
        setElemHover(knob);
    // During a drag each repaint moves the knob, so the running drag is given the new box.
    if (volumeDragRuns())
        gElemManager->DragAndDrop.TargetRect = Rect;
}

void TPlayerControls::addTransportElem(const vcl::TRect& Box, int HelpId, TElemEvent Handler)
{
    if (gElemManager)
        gElemManager->AddClickElem(Box, nullptr, QString(), HelpId, Handler, 0, 0, vcl::crArrow);
}

void TPlayerControls::paintMenuMarker(Frame& F, int Dy)
{
    vcl::TCanvas& c = *F.Canvas;
    const int left = F.R.Left + 2 * (gSpacing / 2);
    // Lined up with the middle of the text line; Dy shifts it to suit the layout.
    const int cy = F.R.Top + gSpacing / 2 + gLineHeight / 2 + Dy;
    const vcl::TRect square = vcl::Rect(left, cy - 3, left + 6, cy + 3);
    c.Brush.Style = vcl::TBrushStyle::bsSolid;
    c.Brush.Color = F.Line;
    c.FillRect(square);
    // Grows the click area from the 6 pixel square to about a text line: at a line height of 16 it
    // adds 5 on each side and makes 16 by 16.
    const int grow = gLineHeight / 2 - 3;
    if (gElemManager)
        gElemManager->AddClickElem(
            vcl::Rect(square.Left - grow, square.Top - grow, square.Right + grow, square.Bottom + grow),
            nullptr, QString(), 0, TElemEvent::Of<&TPlayerControls::MenuClick>(this), 0, 0);
}

// X is the right end of the stars. The returned box is filled in by the drawing call, and
// paintTextLine2 uses its left edge to place the artist.
vcl::TRect TPlayerControls::paintRating(Frame& F, int X, int Top, int Bottom)
{
    vcl::TRect stars;
    if (IsMiniPlayer())
        DrawRatingStars(*F.Canvas, X, Top, Bottom, Rating, true, gRatingStarSize, F.Back, F.Line, stars);
    else
        RatingSymbol.Draw(F.Song, *F.Canvas, X, Top, Bottom, Rating, true, gRatingStarSize, F.Back, stars);
    if (F.Interactive && gElemManager) {
        TElem* elem = gElemManager->AddClickElem(stars, nullptr, QString(), 0,
                                                 TElemEvent::Of<&TPlayerControls::RatingClick>(this), 0,
                                                 reinterpret_cast<std::intptr_t>(F.Song));
        if (elem != nullptr && !IsMiniPlayer())
            elem->NoHighlight = true;
    }
    return stars;
}

// The option buttons share one handler and are told apart by the last value: 5 here, 3 for the
// timer, 1 for auto gain and 2 for the equalizer.
void TPlayerControls::paintExtPlayerButton(Frame& F, const vcl::TRect& Box)
{
    const bool on = Services.IsExtPlayerActive();
    if (gSkinManager)
        gSkinManager->DrawIconCentered(*F.Canvas, Box, false, on ? F.Highlight : F.Line,
                                       &gSkinManager->IconExt16, &gSkinManager->IconExt16Inv);
    // Done after the icon is drawn, so the icon is lightened together with its background.
    if (on)
        LightenCanvasRect(*F.Canvas, Box);
    if (gElemManager)
        gElemManager->AddClickElem(Box, nullptr, HelpHint(on ? 520 : 521), 0,
                                   TElemEvent::Of<&TPlayerControls::OptionButtonClick>(this), 0, 5);
}

void TPlayerControls::paintTimerButton(Frame& F, const vcl::TRect& Box, bool Layout2)
{
    const bool on = Services.IsSleepTimerRunning();
    if (gSkinManager)
        gSkinManager->DrawIconCentered(*F.Canvas, Box, false, on ? F.Highlight : F.Line,
                                       &gSkinManager->IconHourglass14, &gSkinManager->IconHourglass14Inv);
    if (on)
        LightenCanvasRect(*F.Canvas, Box);
    // The two layouts use different help texts for the same states.
    const int hint = Layout2 ? (on ? 670 : 671) : (on ? 522 : 523);
    if (gElemManager)
        gElemManager->AddClickElem(Box, nullptr, HelpHint(hint), 0,
                                   TElemEvent::Of<&TPlayerControls::OptionButtonClick>(this), 0, 3);
}

// Draws its symbol with lines instead of a skin icon, so it shows without a skin too.
void TPlayerControls::paintAutoGainButton(Frame& F, const vcl::TRect& Box, bool Layout2)
{
    vcl::TCanvas& c = *F.Canvas;
    c.Brush.Style = vcl::TBrushStyle::bsSolid;
    c.Brush.Color = LightenColor(Services.ColorScheme().clrPlayBar.Color, 15, false);
    c.FillRect(Box);
    c.Pen.Color = AutoGainOn ? F.Highlight : F.Line;
    // An "A" beside a plus sign: the level is raised.
    const int cx = Box.Left + Box.Width() / 2;
    const int cy = Box.Top + Box.Height() / 2;
    drawLine(c, cx - 7, cy + 4, cx - 4, cy - 4);
    drawLine(c, cx - 4, cy - 4, cx - 1, cy + 4);
    drawLine(c, cx - 6, cy + 1, cx - 2, cy + 1);
    drawLine(c, cx + 1, cy, cx + 7, cy);
    drawLine(c, cx + 4, cy - 3, cx + 4, cy + 3);
    if (AutoGainOn)
        LightenCanvasRect(c, Box);
    if (!gElemManager)
        return;
    QString hint;
    // Layout 2 builds the hint itself, with the current gain: a factor of 1.5 adds "x1.50". Layout
    // 1 passes the help number instead and leaves the hint empty.
    if (Layout2)
        hint = AutoGainOn ? QStringLiteral("%1 x%2").arg(HelpHint(517)).arg(F.Engine.GainFactor, 0, 'f', 2)
                          : HelpHint(517) + QStringLiteral(" (off)");
    gElemManager->AddClickElem(Box, nullptr, hint, Layout2 ? 0 : 517,
                               TElemEvent::Of<&TPlayerControls::OptionButtonClick>(this), 0, 1);
}

void TPlayerControls::paintEqualizerButton(Frame& F, const vcl::TRect& Box)
{
    vcl::TCanvas& c = *F.Canvas;
    const vcl::TColor line = EqualizerOn ? F.Highlight : F.Line;
    const vcl::TColor track = BlendColors(line, F.Back, 0.1);
    // Three sliders with their knobs at different heights.
    const int top = Box.Top + 3;
    const int bottom = Box.Bottom - 3;
    // In a box 19 high starting at 0, top is 3 and bottom 16, so the knobs lie at 12, 6 and 9.
    const int knobs[3] = {bottom - 4, top + 3, (top + bottom) / 2};
    for (int i = 0; i < 3; ++i) {
        // The sliders stand 5 pixels apart around the centre: at 4, 9 and 14 in a box 19 wide.
        const int x = Box.Left + Box.Width() / 2 - 5 + 5 * i;
        c.Pen.Color = track;
        drawLine(c, x, top, x, bottom);
        c.Pen.Color = line;
        drawLine(c, x - 2, knobs[i], x + 3, knobs[i]);
        drawLine(c, x - 1, knobs[i] + 1, x + 2, knobs[i] + 1);
    }
    if (EqualizerOn)
        LightenCanvasRect(c, Box);
    if (!gElemManager)
        return;
    gElemManager->AddClickElem(Box, nullptr, QString(), 518,
                               TElemEvent::Of<&TPlayerControls::OptionButtonClick>(this), 0, 2);
    // A double click reaches the same handler, marked by 1 instead of 0 in the value before the
    // button's number.
    if (!IsMiniPlayer())
        gElemManager->AddDblClickElem(Box, QString(), 518,
                                      TElemEvent::Of<&TPlayerControls::OptionButtonClick>(this), 1, 2);
}

void TPlayerControls::paintMuteButton(Frame& F, const vcl::TRect& Box)
{
    vcl::TCanvas& c = *F.Canvas;
    const int volume = ShownVolume();
    c.Pen.Color = Muted ? F.Highlight : F.Line;
    c.Brush.Style = vcl::TBrushStyle::bsSolid;
    c.Brush.Color = c.Pen.Color;
    const int x = Box.Left + 4;
    const int cy = Box.Top + Box.Height() / 2;
    // The loudspeaker: a square and its cone.
    c.FillRect(vcl::Rect(x, cy - 2, x + 4, cy + 2));
    drawLine(c, x + 4, cy - 2, x + 7, cy - 5);
    drawLine(c, x + 7, cy - 5, x + 7, cy + 5);
    drawLine(c, x + 7, cy + 5, x + 4, cy + 2);
    // The waves follow the volume: none at 0, one up to 50 and two from 51.
    if (volume > 0)
        drawLine(c, x + 9, cy - 2, x + 9, cy + 3);
    if (volume > 50) {
        drawLine(c, x + 11, cy - 4, x + 12, cy - 3);
        drawLine(c, x + 12, cy - 3, x + 12, cy + 4);
        drawLine(c, x + 12, cy + 3, x + 11, cy + 5);
    }
    // The cross comes last so that it lies over the loudspeaker and its waves.
    if (Muted) {
        c.Pen.Color = BlendColors(F.Back, F.Line, 0.8);
        drawLine(c, x + 1, cy - 6, x + 12, cy + 6);
        drawLine(c, x + 12, cy - 6, x + 1, cy + 6);
        LightenCanvasRect(c, Box);
    }
    // The value -1 sets this button apart from a click on the volume bar, which passes the bar's
    // length to the same handler. The help number follows the muted state.
    if (F.Interactive && gElemManager)
        gElemManager->AddClickElem(Box, nullptr, QString(), Muted ? 516 : 515,
                                   TElemEvent::Of<&TPlayerControls::VolumeClick>(this), 0, -1);
}
