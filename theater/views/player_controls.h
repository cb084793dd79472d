#pragma once

// The play bar: the strip at the bottom of the theater window, and the whole body of the mini
// player below its title line. It keeps its settings and a copy of the player state, paints the
// bar in one of two layouts (layout 1: three rows; layout 2: a text line above one control
// line), registers an element for every part the mouse can use, and turns clicks into commands:
// in the theater they go to the window and its engine through the views' seam, in the mini
// player they are "Zorvane-Message" codes posted to the running theater (TTheaterLink).
//
// Commands of the mini player: 5 play, 6 pause, 7 stop, 8 next, 9 previous, 15 mute, 60
// equalizer, 61 automatic gain, 62 rating + 2, 63 seek to a percentage, 64 volume.
// Window thread only.

#include "drawing/elem.h"
#include "platform/vcl/bitmap.h"
#include "theater/views/rating_symbols.h"
#include "theater/views/theater_view_services.h"

#include <QString>

#include <memory>
#include <vector>

class TCommandRecord;
class TDragAndDrop;
class TElemList;
class TkxIniFile;
class TSong;
class TTheaterLink;

class TPlayerControls : public TTheaterView {
public:
    // Owner is the theater window, or the mini player's window when MiniPlayer (its link to the
    // theater, not owned) is given.
    explicit TPlayerControls(TTheaterViewServices& Owner, TTheaterLink* MiniPlayer = nullptr);
    ~TPlayerControls() override;

    // The settings' section and its keys (the fields below of the same names).
    static const QString kSection;
    // Reads and writes Layout, ButtonSize, ShowMute, ShowAutoGain, ShowEqualizer,
    // ShowExtPlayer, ShowStop, ShowBitrate, ShowTimer, ShowSongRating in this order, each read
    // with the current value as default.
    void LoadSettings(TkxIniFile& Settings);
    void SaveSettings(TkxIniFile& Settings) const;

    // 54 in the window's mini display (mode 1), else 57; each row is a third of it.
    int GetBarHeight() const;

    // The bar at the bottom of Rect, with the default colours (the host's full redraw).
    void Paint(vcl::TCanvas& Canvas, const vcl::TRect& Rect) override;
    // Paints the bar into Bitmap (the window's off-screen bitmap) at the top of Rect, cut to the
    // bar's height, and registers its elements. LineColour and BackColour of vcl::clNone take
    // the colours of clrPlayBarControls and clrPlayBar, FontColour of vcl::clNone that of
    // clrPlayBar's font. Layout 2 in the theater with Layout 2, else layout 1 (FillBackground
    // and TextTop are layout 1's, KeepBackground layout 2's).
    void Paint(vcl::TBitmap& Bitmap, const vcl::TRect& Rect, vcl::TColor LineColour, vcl::TColor FontColour,
               vcl::TColor BackColour, bool FillBackground, int TextTop, bool KeepBackground);

    // The mini player's copy of the player state from the theater's now-playing snapshot; each
    // text is read only up to its field's end, a rating outside -2..3 counts as -2 and a
    // negative length or position as 0. True when anything changed.
    bool LoadNowPlaying(const TCommandRecord& Snapshot, bool TheaterRunning);

    // Seeks Delta sixths of the song from the nearest sixth (the last one is 5 seconds before
    // the end). The theater's commands for a sixth forward or back call it too.
    void SeekSixths(int Delta);

    // Element handlers (X, Y relative to the element).
    void MenuClick(TElem* Elem, int X, int Y);
    void TitleClick(TElem* Elem, int X, int Y);
    void ArtistClick(TElem* Elem, int X, int Y);
    void RatingClick(TElem* Elem, int X, int Y);
    void SeekClick(TElem* Elem, int X, int Y);
    void VolumeClick(TElem* Elem, int X, int Y);
    void VolumeDragStart(TElem* Elem, int X, int Y);
    void OptionButtonClick(TElem* Elem, int X, int Y);
    void PlayClick(TElem* Elem, int X, int Y);
    void PauseClick(TElem* Elem, int X, int Y);
    void StopClick(TElem* Elem, int X, int Y);
    void NextClick(TElem* Elem, int X, int Y);
    void PreviousClick(TElem* Elem, int X, int Y);
    void TimeClick(TElem* Elem, int X, int Y);
    void WheelSeek(TElem* Elem, bool Up, unsigned Shift, const vcl::TPoint& Point);
    void RepaintOnEnter(TElem* Elem, int X, int Y);
    void RepaintOnLeave(TElem* Elem, int X, int Y);
    // The steps of a volume drag, installed on the registry's drag tracker.
    void VolumeDragMove(TDragAndDrop* Drag);
    void VolumeDragEnd(TDragAndDrop* Drag);

    bool IsMiniPlayer() const { return miniPlayer_ != nullptr; }
    // The volume shown: the engine's, the one saved before a pause fade-out, or the mini
    // player's copy.
    int ShownVolume() const;

    // Layout 2's gap between its groups by BarWidth.
    int GetGap() const;

    int VolumeBarLength = 0;
    int DragStartVolume = 0;
    int BarWidth = 1;

    // The player state.
    bool Playing = false;
    bool Paused = false;
    QString Artist;
    QString Album;
    QString Title;
    int Position = 0;
    int Length = 0;
    bool Muted = false;
    bool EqualizerOn = false;
    bool AutoGainOn = false;
    int Rating = -2;
    // The mini player's copy of the theater's volume.
    int Volume = 0;
    bool TheaterAvailable = false;

    vcl::TBitmap BackgroundCopy;
    TRatingSymbol RatingSymbol;
    // Refilled at every paint.
    TElemList* Elems = nullptr;

    // Settings.
    int Layout = 2;
    int ButtonSize = 3;
    bool ShowStop = false;
    bool ShowMute = true;
    bool ShowAutoGain = true;
    bool ShowEqualizer = true;
    bool ShowTimer = true;
    bool ShowExtPlayer = false;
    bool ShowBitrate = false;
    bool ShowSongRating = true;

    vcl::TRect TextArea;
    vcl::TRect LastRect;

private:
    // One paint's colours and the state read for it.
    struct Frame {
        vcl::TBitmap* Bitmap = nullptr;
        vcl::TCanvas* Canvas = nullptr;
        vcl::TRect R;
        vcl::TColor Back = 0;
        vcl::TColor Line = 0;
        vcl::TColor Font = 0;
        vcl::TColor Highlight = 0;
        int TextTop = 4;
        bool Fill = true;
        bool KeepBackground = false;
        bool Interactive = true;
        TSong* Song = nullptr;
        QString Bitrate;
        int ShownSeconds = 0;
        bool ShowRemaining = false;
        TEngineState Engine;
    };

    void readState(Frame& F);
    void paintLayout1(Frame& F);
    void paintLayout2(Frame& F);
    // Layout 1's rows.
    void paintTextRow1(Frame& F);
    void paintSeekRow1(Frame& F);
    void paintVolumeRow1(Frame& F);
    void paintOptionButtons1(Frame& F, int Right, int Top, int Bottom);
    void paintTransport1(Frame& F);
    // Layout 2's parts.
    void paintSeekRow2(Frame& F, int X0, int Available, int Y);
    void paintButtons2(Frame& F, int Cx, int Cy);
    void paintVolumeArea2(Frame& F, int X, int Available, int Y);
    void paintTextLine2(Frame& F, int Cx);
    // The transport group's extents around Cx in layout 2.
    void getButtonExtents(int Cx, int& Left, int& Right) const;
    // The glyphs and icons of the option buttons in a box; they register their element.
    void paintExtPlayerButton(Frame& F, const vcl::TRect& Box);
    void paintTimerButton(Frame& F, const vcl::TRect& Box, bool Layout2);
    void paintAutoGainButton(Frame& F, const vcl::TRect& Box, bool Layout2);
    void paintEqualizerButton(Frame& F, const vcl::TRect& Box);
    void paintMuteButton(Frame& F, const vcl::TRect& Box);
    // The rating stars of the song ending at X; registers the rating element when interactive.
    vcl::TRect paintRating(Frame& F, int X, int Top, int Bottom);
    // The menu marker square and its element.
    void paintMenuMarker(Frame& F, int Dy);
    // The knob's press element; it is the drag's target while a volume drag runs.
    void addKnobElem(const vcl::TRect& Rect, bool NoHighlight);
    // The element for the transport button whose icon was drawn in Box.
    void addTransportElem(const vcl::TRect& Box, int HelpId, TElemEvent Handler);
    void setElemHover(TElem* Elem);
    bool volumeDragRuns() const;
    // A repaint of the last rectangle with the default colours, copied onto the window.
    void repaintLast();
    // The mini player's post; play starts the theater when none runs.
    void post(int Code, int Argument) const;
    int currentDeck();

    TTheaterLink* miniPlayer_;
    // A hover handler's repaint runs: the registry holds the elements it is dispatching to.
    bool hoverRepaint_ = false;
    // Elements of earlier paints that hover repaints replaced; freed at the next other paint.
    std::vector<std::unique_ptr<TElem>> retired_;
};

// The mini player's command codes.
namespace play_bar_codes {
constexpr int kPlay = 5;
constexpr int kPause = 6;
constexpr int kStop = 7;
constexpr int kNext = 8;
constexpr int kPrevious = 9;
constexpr int kMute = 15;
constexpr int kEqualizer = 60;
constexpr int kAutoGain = 61;
constexpr int kRating = 62;
constexpr int kSeekPercent = 63;
constexpr int kVolume = 64;
}  // namespace play_bar_codes
