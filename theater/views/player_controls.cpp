/*
 * Keeps the play bar's settings and state and turns mouse actions on its elements into playback
 * commands. The playback click handlers branch on IsMiniPlayer: the mini player posts a code
 * through its link, the theater calls Services directly. LoadNowPlaying refreshes the mini
 * player's state copy, from which SeekSixths and ShownVolume then work. A volume drag starts in
 * VolumeDragStart, which hangs handlers on the shared drag tracker, and continues in
 * VolumeDragMove until VolumeDragEnd removes them. Hover and drag steps repaint just LastRect
 * instead of asking for a full redraw.
 */
#include "theater/views/player_controls.h"

#include "audio/song_in_play.h"
#include "drawing/elems.h"
#include "foundation/process/command_record.h"
#include "foundation/system/settings_store.h"
#include "library/model/song.h"
#include "tags/facade/mp3_tag.h"
#include "theater/views/list_metrics.h"
#include "theater/views/theater_link.h"

#include <algorithm>
#include <cmath>

using namespace play_bar_codes;

namespace {

// The drag tracker's move handler during a volume drag; its type tells the bar's drag apart
// from the drags of other views.
struct VolumeDragMoveHandler {
    // Not owned; the bar has to outlive the drag whose tracker holds this handler.
    TPlayerControls* Bar;
    void operator()(TDragAndDrop* Drag) const { Bar->VolumeDragMove(Drag); }
};

}  // namespace

const QString TPlayerControls::kSection = QStringLiteral("PlaybackControls");

TPlayerControls::TPlayerControls(TTheaterViewServices& Owner, TTheaterLink* MiniPlayer)
    : TTheaterView(Owner), RatingSymbol(Owner), miniPlayer_(MiniPlayer)
{
    // Without an element registry Elems stays null.
    if (gElemManager)
        Elems = gElemManager->NewElemList();
}

TPlayerControls::~TPlayerControls() = default;

void TPlayerControls::LoadSettings(TkxIniFile& Settings)
{
    Layout = Settings.ReadInteger(kSection, QStringLiteral("Layout"), Layout);
    ButtonSize = Settings.ReadInteger(kSection, QStringLiteral("ButtonSize"), ButtonSize);
    ShowMute = Settings.ReadBool(kSection, QStringLiteral("ShowMute"), ShowMute);
    ShowAutoGain = Settings.ReadBool(kSection, QStringLiteral("ShowAutoGain"), ShowAutoGain);
    ShowEqualizer = Settings.ReadBool(kSection, QStringLiteral("ShowEqualizer"), ShowEqualizer);
    ShowExtPlayer = Settings.ReadBool(kSection, QStringLiteral("ShowExtPlayer"), ShowExtPlayer);
    ShowStop = Settings.ReadBool(kSection, QStringLiteral("ShowStop"), ShowStop);
    ShowBitrate = Settings.ReadBool(kSection, QStringLiteral("ShowBitrate"), ShowBitrate);
    ShowTimer = Settings.ReadBool(kSection, QStringLiteral("ShowTimer"), ShowTimer);
    ShowSongRating = Settings.ReadBool(kSection, QStringLiteral("ShowSongRating"), ShowSongRating);
}

// Section, keys and value types have to match LoadSettings, or a saved value is not found again.
void TPlayerControls::SaveSettings(TkxIniFile& Settings) const
{
    Settings.WriteInteger(kSection, QStringLiteral("Layout"), Layout);
    Settings.WriteInteger(kSection, QStringLiteral("ButtonSize"), ButtonSize);
    Settings.WriteBool(kSection, QStringLiteral("ShowMute"), ShowMute);
    Settings.WriteBool(kSection, QStringLiteral("ShowAutoGain"), ShowAutoGain);
    Settings.WriteBool(kSection, QStringLiteral("ShowEqualizer"), ShowEqualizer);
    Settings.WriteBool(kSection, QStringLiteral("ShowExtPlayer"), ShowExtPlayer);
    Settings.WriteBool(kSection, QStringLiteral("ShowStop"), ShowStop);
    Settings.WriteBool(kSection, QStringLiteral("ShowBitrate"), ShowBitrate);
    Settings.WriteBool(kSection, QStringLiteral("ShowTimer"), ShowTimer);
    Settings.WriteBool(kSection, QStringLiteral("ShowSongRating"), ShowSongRating);
}

// Both heights divide evenly by three, giving rows of 18 or 19.
int TPlayerControls::GetBarHeight() const
{
    return Services.DisplayMode() == 1 ? 54 : 57;
}

// Reads the whole record into locals, compares them with the fields and stores them last. The
// theater's running state comes from the caller, not from the record, and counts as a change too.
bool TPlayerControls::LoadNowPlaying(const TCommandRecord& Snapshot, bool TheaterRunning)
{
    // The record comes from another process: every value is checked before it is shown.
    const auto nonNegative = [](std::int32_t value) { return std::max<std::int32_t>(value, 0); };
    const std::int32_t rating = Snapshot.Int32(TCommandRecord::kRating);
    const bool playing = Snapshot.Byte(TCommandRecord::kPlaying) != 0;
    // The paused state travels in the record's kMiniPlayerFlag field.
    const bool paused = Snapshot.Byte(TCommandRecord::kMiniPlayerFlag) != 0;
    const QString title = Snapshot.Text(TCommandRecord::kSongTitle);
    const QString album = Snapshot.Text(TCommandRecord::kAlbumName);
    const QString artist = Snapshot.Text(TCommandRecord::kSongArtist);
    const int length = nonNegative(Snapshot.Int32(TCommandRecord::kSongLength));
    const int position = nonNegative(Snapshot.Int32(TCommandRecord::kPlayPosition));
    const bool muted = Snapshot.Byte(TCommandRecord::kMuted) != 0;
    const bool equalizer = Snapshot.Byte(TCommandRecord::kEqualizerOn) != 0;
    const bool autoGain = Snapshot.Byte(TCommandRecord::kAutoGainOn) != 0;
    // Out-of-range ratings become -2 instead of the nearest bound, so both 7 and -5 are shown as
    // -2, whereas the volume is clamped to its nearest end.
    const int shownRating = rating >= -2 && rating <= 3 ? int(rating) : -2;
    const int volume = std::clamp<std::int32_t>(Snapshot.Int32(TCommandRecord::kVolume), 0, 100);
    // Has to run before the assignments below, which overwrite the old values. The checked values
    // are compared, so two different invalid ratings in a row do not count as a change.
    const bool changed = playing != Playing || paused != Paused || title != Title || album != Album
        || artist != Artist || length != Length || position != Position || muted != Muted
        || equalizer != EqualizerOn || autoGain != AutoGainOn || shownRating != Rating || volume != Volume
        || TheaterRunning != TheaterAvailable;
    Playing = playing;
    Paused = paused;
    Title = title;
    Album = album;
    Artist = artist;
    Length = length;
    Position = position;
    Muted = muted;
    EqualizerOn = equalizer;
    AutoGainOn = autoGain;
    Rating = shownRating;
    Volume = volume;
    TheaterAvailable = TheaterRunning;
    return changed;
}

int TPlayerControls::currentDeck()
{
    return Services.GetCurrentDeckIndex();
}

int TPlayerControls::ShownVolume() const
{
    if (IsMiniPlayer())
        return Volume;
    // During a pause fade-out the engine's volume is the fading one; showing the saved value keeps
    // the bar from sinking with it.
    if (Services.IsPauseFadeOutRunning())
        return Services.GetVolumeBeforeFadeOut();
    return Services.GetEngineState().Volume;
}

// Callers must have checked IsMiniPlayer, because the link is null in the theater. When the post
// fails, play starts the theater with a switch that asks for playback; any other command is
// dropped.
void TPlayerControls::post(int Code, int Argument) const
{
    if (!miniPlayer_->Post(Code, Argument) && Code == kPlay)
        miniPlayer_->Start({QStringLiteral("/Play")});
}

void TPlayerControls::SeekSixths(int Delta)
{
    // Callers must pass a length above zero, since it is the divisor.
    const auto fractionOf = [Delta](int position, int length) {
        // Rounds to the nearest sixth. Position 70 of 240 is 1.75 sixths and becomes 2; with Delta
        // 1 the target is 3, the fraction 0.5.
        const int sixth = int(position * 100.0 / length / (100.0 / 6) + 0.5);
        const int target = std::clamp(sixth + Delta, 0, 6);
        // The last step stops short of the end: for length 240 it is 235 / 240. A song of five
        // seconds or less gives 0, its start.
        return target == 6 ? double(length - std::min(length, 5)) / length : target / 6.0;
    };
    if (IsMiniPlayer()) {
        // The command carries whole percent, so a fraction of 235 / 240 is posted as 98.
        if (Length > 0)
            post(kSeekPercent, int(fractionOf(Position, Length) * 100 + 0.5));
        return;
    }
    const int deck = currentDeck();
    const TSongInPlay* song = Services.GetSongInPlay(deck);
    if (song != nullptr && song->Song != nullptr && song->Length > 0)
        Services.SeekToFraction(deck, fractionOf(song->Position, song->Length));
    // Requested even when no song was loaded and nothing was sought.
    Services.RequestRedrawOnPlayState();
}

void TPlayerControls::MenuClick(TElem*, int, int)
{
    Services.PopupPlayBarMenu();
}

// Works on the latest song, while ArtistClick needs one that is playing.
void TPlayerControls::TitleClick(TElem* Elem, int, int)
{
    TSong* song = Services.GetLatestSong();
    if (song == nullptr)
        return;
    Services.BeginSearch(song->Title(), true);
    // The element's Param decides how far the click goes: 0 or 1 also locates the song and
    // redraws, any other value ends with the search.
    if (Elem->Param == 0 || Elem->Param == 1) {
        Services.LocateSong(int(Elem->Param), song);
        Services.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
    }
}

void TPlayerControls::ArtistClick(TElem*, int, int)
{
    if (TSong* song = Services.GetPlayingSong())
        Services.BeginSearch(song->Artist(), false);
}

void TPlayerControls::RatingClick(TElem* Elem, int X, int Y)
{
    if (!IsMiniPlayer()) {
        Services.RatingClick(Elem, X, Y);
        return;
    }
    const int star = gRatingStarSize;
    // The first star width means -1, the second 0, and each further one adds 1 from there. With a
    // width of 16, X 10 gives -1 and X 40 gives 1.
    const int rating = X <= star ? -1 : X <= 2 * star ? 0 : (X - 2 * star) / star + 1;
    // The shift by 2 keeps the argument positive: -1 travels as 1.
    post(kRating, rating + 2);
}

void TPlayerControls::SeekClick(TElem* Elem, int X, int)
{
    // Value holds the bar's length in the same units as X; zero would make the division below
    // meaningless.
    const auto length = Elem->Value;
    if (length == 0)
        return;
    if (IsMiniPlayer()) {
        // X 150 on a bar of 400 is posted as 38 percent, while the theater below seeks to the
        // exact 0.375.
        post(kSeekPercent, int(double(X) / double(length) * 100 + 0.5));
        return;
    }
    const int deck = currentDeck();
    const TSongInPlay* song = Services.GetSongInPlay(deck);
    if (song == nullptr || song->Song == nullptr)
        return;
    Services.SeekToFraction(deck, double(X) / double(length));
    Services.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TPlayerControls::VolumeClick(TElem* Elem, int X, int)
{
    // One handler serves two elements: a Value of -1 marks the mute button, a positive Value is
    // the volume bar's length.
    if (Elem->Value == -1) {
        if (IsMiniPlayer()) {
            post(kMute, 0);
            return;
        }
        Services.ToggleMute();
    } else {
        if (Elem->Value <= 0)
            return;
        // Rounds to whole percent, so X 30 on a bar of 80 gives 38. The clamp covers a click
        // beyond the bar's ends.
        const int volume = std::clamp(int(X * 100.0 / double(Elem->Value) + 0.5), 0, 100);
        if (IsMiniPlayer()) {
            post(kVolume, volume);
            return;
        }
        Services.SetVolume(volume);
    }
    Services.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TPlayerControls::VolumeDragStart(TElem*, int, int)
{
    if (!gElemManager)
        return;
    // Moves are measured from the drag's start, so the volume at that moment is the base for each
    // of them.
    DragStartVolume = Services.GetEngineState().Volume;
    TDragAndDrop& drag = gElemManager->DragAndDrop;
    // Must be this named type and not a lambda, because volumeDragRuns recognises the drag by the
    // handler's type.
    drag.OnDragMove = VolumeDragMoveHandler {this};
    drag.OnDrop = [this](TDragAndDrop* Drag) { VolumeDragEnd(Drag); };
}

void TPlayerControls::VolumeDragMove(TDragAndDrop* Drag)
{
    if (VolumeBarLength <= 0)
        return;
    // Delta is the whole way since the press, not the last step. Moving 20 to the right on a bar
    // of 80 adds 25, so a start volume of 40 becomes 65.
    const int volume
        = std::clamp(int(Drag->Delta.x() * 100.0 / VolumeBarLength + 0.5) + DragStartVolume, 0, 100);
    // Small moves often round to the volume already set; leaving here saves the repaint.
    if (volume == Services.GetEngineState().Volume)
        return;
    Services.SetVolume(volume);
    repaintLast();
}

void TPlayerControls::VolumeDragEnd(TDragAndDrop* Drag)
{
    Drag->OnDragMove = nullptr;
    Drag->OnDrop = nullptr;
}

bool TPlayerControls::volumeDragRuns() const
{
    if (!gElemManager || !gElemManager->DragAndDrop.IsDragging())
        return false;
    // target answers null when the tracker holds no handler or one of another type, as in another
    // view's drag. The Bar comparison then excludes a second play bar's drag.
    const auto* handler = gElemManager->DragAndDrop.OnDragMove.target<VolumeDragMoveHandler>();
    return handler != nullptr && handler->Bar == this;
}

// Value selects the option: 1 automatic gain, 2 equalizer, 3 sleep timer, 5 external player. A
// Param of 1 on the equalizer asks for its options page instead of the switch.
void TPlayerControls::OptionButtonClick(TElem* Elem, int, int)
{
    const auto value = Elem->Value;
    if (IsMiniPlayer()) {
        // The mini player has commands for the first two options alone; the remaining buttons and
        // the equalizer's options page do nothing there.
        if (value == 1)
            post(kAutoGain, 0);
        else if (value == 2 && Elem->Param != 1)
            post(kEqualizer, 0);
        return;
    }
    const QString sound = QStringLiteral("tabSoundFX");
    switch (value) {
    case 1:
        Services.ToggleAutoGain();
        // The state is read back after the toggle so that the options check box shows what the
        // engine now has.
        Services.SetOptionCheckBox(QStringLiteral("cbAmplifyAlbums"),
                                   Services.GetEngineState().AutoGainEnabled);
        break;
    case 2:
        if (Elem->Param == 1) {
            Services.ShowOptions(sound, QStringLiteral("tabEqualizer"));
        } else {
            // The new state is worked out once and given to both the engine and the check box,
            // which keeps them in step.
            const bool on = !Services.GetEngineState().EqualizerEnabled;
            Services.SetEqualizerEnabled(on);
            Services.SetOptionCheckBox(QStringLiteral("cbEqualizer"), on);
        }
        break;
    case 3:
        // A running timer is stopped by the click; otherwise the options page opens, where one can
        // be set.
        if (Services.IsSleepTimerRunning())
            Services.StopSleepTimer();
        else
            Services.ShowOptions(sound, QStringLiteral("tabSleepTimer"));
        break;
    case 5:
        // Switching off goes through the options check box; switching on opens the options page.
        if (Services.IsExtPlayerActive())
            Services.SetOptionCheckBox(QStringLiteral("cbExtPlayerEnabled"), false);
        else
            Services.ShowOptions(sound, QStringLiteral("tabExtPlayer"));
        break;
    default:
        break;
    }
    Services.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

// Like the other transport handlers below, it issues the command and requests no redraw itself.
void TPlayerControls::PlayClick(TElem*, int, int)
{
    if (IsMiniPlayer())
        post(kPlay, 0);
    else
        Services.Play();
}

void TPlayerControls::PauseClick(TElem*, int, int)
{
    if (IsMiniPlayer())
        post(kPause, 0);
    else
        Services.PlayPause();
}

void TPlayerControls::StopClick(TElem*, int, int)
{
    if (IsMiniPlayer())
        post(kStop, 0);
    else
        Services.StopPlayback(-1);
}

void TPlayerControls::NextClick(TElem*, int, int)
{
    if (IsMiniPlayer())
        post(kNext, 0);
    else
        Services.PlayNext(QStringLiteral("PlayerControls"));
}

void TPlayerControls::PreviousClick(TElem*, int, int)
{
    if (IsMiniPlayer())
        post(kPrevious, 0);
    else
        Services.PlayPrevious();
}

// Goes through Services in the mini player as well, since no command is posted for this display
// choice.
void TPlayerControls::TimeClick(TElem*, int, int)
{
    Services.SetShowRemainingTime(!Services.GetShowRemainingTime());
    Services.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TPlayerControls::WheelSeek(TElem*, bool Up, unsigned, const vcl::TPoint&)
{
    // Turning the wheel up goes back one sixth, turning it down goes forward.
    SeekSixths(Up ? -1 : 1);
}

void TPlayerControls::RepaintOnEnter(TElem*, int, int)
{
    // The flag must cover exactly this repaint. It tells the paint that replaced elements are
    // still in use by the running dispatch; left set, it would make later ordinary paints look
    // like hover repaints.
    hoverRepaint_ = true;
    repaintLast();
    hoverRepaint_ = false;
}

void TPlayerControls::RepaintOnLeave(TElem*, int, int)
{
    // Bracketed as in RepaintOnEnter, for the same reason.
    hoverRepaint_ = true;
    repaintLast();
    hoverRepaint_ = false;
}

void TPlayerControls::repaintLast()
{
    // Empty until the bar has a painted area, so early events do nothing.
    if (LastRect.IsEmpty())
        return;
    // Paint draws into the off-screen bitmap, so the copy has to follow for the result to appear.
    // The clNone colours select the defaults.
    Paint(Services.OffscreenBitmap(), LastRect, vcl::clNone, vcl::clNone, vcl::clNone, true, 4, false);
    Services.CopyToScreen(LastRect);
}
