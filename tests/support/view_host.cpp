/*
 * Paints theater views in a plain form and answers what they ask of their window, so that a test
 * can look at both the picture and the calls. RedrawScreen has the added views paint into one
 * off-screen bitmap and copies that to the surface. A call worth checking goes through record as a
 * line of text before its answer or effect. Playback calls go to the global audio manager while
 * there is one; without it the host's own members or fixed values answer. The constructor also
 * sets the shared line heights that the views measure with.
 */
#include "tests/support/view_host.h"

#include "audio/audio_manager.h"
#include "drawing/elems.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/surface.h"
#include "tests/support/surface_input.h"
#include "tests/support/test_font.h"
#include "theater/views/list_metrics.h"

#include <QEvent>
#include <QLineEdit>

#include <algorithm>

namespace zv::test {
namespace {

// Where the album search box sits when shown: over the client's top left corner (a panel's title
// bar), for the host has no filter row to hold it.
constexpr int kSearchBoxLeft = 8;
constexpr int kSearchBoxTop = 4;
constexpr int kSearchBoxWidth = 160;
constexpr int kSearchBoxHeight = 22;

// Addresses are written in hex, so a test can tell which object a call named; null gives 0x0.
QString pointerText(const void* pointer)
{
    return QStringLiteral("0x") + QString::number(reinterpret_cast<quintptr>(pointer), 16);
}

QString flagText(bool flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

// The host's colours: dark lists with light text, stars in amber.
TTheaterColorScheme hostColors()
{
    // Sets just the background and the text colour; the other parts of an element keep their
    // defaults.
    const auto elem = [](vcl::TColor back, vcl::TColor text) {
        TColorSchemeElem result;
        result.Color = back;
        result.Font.Color = text;
        return result;
    };
    TTheaterColorScheme colors;
    colors.clrMain = elem(vcl::RGB(24, 26, 32), vcl::RGB(230, 230, 230));
    colors.clrSongs = elem(vcl::RGB(32, 34, 42), vcl::RGB(215, 215, 220));
    colors.clrSongsSeparator = elem(vcl::RGB(52, 54, 66), vcl::RGB(160, 160, 170));
    colors.clrSongHeader = elem(vcl::RGB(44, 46, 58), vcl::RGB(240, 240, 245));
    colors.clrRating = elem(vcl::RGB(250, 196, 40), vcl::RGB(250, 196, 40));
    colors.clrArtistAlbumInfo = elem(vcl::RGB(28, 30, 38), vcl::RGB(200, 205, 215));
    colors.clrFrames = elem(vcl::RGB(70, 74, 90), vcl::RGB(200, 200, 210));
    colors.clrPlaylistFocusFrame = elem(vcl::RGB(90, 120, 200), vcl::RGB(255, 255, 255));
    colors.clrDummy = elem(vcl::RGB(36, 38, 46), vcl::RGB(120, 120, 130));
    colors.clrPlaylistHeader = elem(vcl::RGB(40, 42, 54), vcl::RGB(235, 235, 240));
    colors.clrPlayBar = elem(vcl::RGB(20, 22, 28), vcl::RGB(225, 225, 230));
    colors.clrPlayBarControls = elem(vcl::RGB(60, 64, 80), vcl::RGB(245, 245, 250));
    colors.clrAlbumBrowser = elem(vcl::RGB(16, 16, 20), vcl::RGB(220, 220, 225));
    colors.clrAlbumBrowserMirrorFont = elem(vcl::RGB(16, 16, 20), vcl::RGB(110, 110, 120));
    colors.clrPreviewBands = elem(vcl::RGB(48, 52, 70), vcl::RGB(230, 230, 235));
    colors.clrAlbumBrowserScrollControls = elem(vcl::RGB(56, 60, 76), vcl::RGB(235, 235, 240));
    return colors;
}

// The window keeps its search box in the filter row, shown while disabled. The host's box stands
// over what the views paint, so it shows only while it takes typing: what disables it (Esc in
// it) also hides it.
class HiddenWhenDisabled : public QObject {
public:
    // Made a child of the edit widget, so it is deleted with the box it watches and box_ does not
    // outlive its use.
    explicit HiddenWhenDisabled(vcl::TEdit* box) : QObject(box->Edit()), box_(box)
    {
        box->Edit()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt sends EnabledChange after the state has changed, so isEnabled already tells the new
        // one. Enabling the box does not show it again; whoever enables it must do that.
        if (event->type() == QEvent::EnabledChange && !box_->Edit()->isEnabled())
            box_->SetVisible(false);
        // The event is only watched: false lets the widget handle it as usual.
        return false;
    }

private:
    vcl::TEdit* box_;
};

}  // namespace

// The initialisers give the form first, since the menus and edit boxes are built with it as their
// owner. The steps in the body depend on order as well: the font comes before any measuring, and
// the surface exists before it is sized and given its input object.
ViewHost::ViewHost(QSize clientSize)
    : form_(std::make_unique<vcl::TForm>(nullptr, QStringLiteral("TfrmViewHost"))),
      offScreen_(clientSize.width(), clientSize.height()),
      albumPopup_(std::make_unique<vcl::TPopupMenu>(form_.get())),
      ratingMenu_(std::make_unique<vcl::TPopupMenu>(form_.get())), searchEdit_(new vcl::TEdit(form_.get())),
      filenameEdit_(new vcl::TEdit(form_.get())), colors_(hostColors())
{
    loadTestFont();
    form_->SetCaption(QStringLiteral("Zorvane view"));
    surface_ = form_->CreateSurface();
    form_->SetClientSize(clientSize.width(), clientSize.height());
    // The form's layout gives the surface its size only once shown; the views paint before.
    surface_->resize(clientSize);
    new TSurfaceInput(*surface_);  // owned by the surface
    searchEdit_->Name = QStringLiteral("eAlbumSearch");
    searchEdit_->SetParent(form_.get());
    searchEdit_->SetBounds(kSearchBoxLeft, kSearchBoxTop, kSearchBoxWidth, kSearchBoxHeight);
    // Both are set before the filter below is installed, so the filter sees only later changes.
    searchEdit_->SetEnabled(false);
    searchEdit_->SetVisible(false);
    new HiddenWhenDisabled(searchEdit_);  // owned by the box
    // It shares the search box's place, so the two would cover each other if both were shown.
    filenameEdit_->Name = QStringLiteral("eFilename");
    filenameEdit_->SetParent(form_.get());
    filenameEdit_->SetBounds(kSearchBoxLeft, kSearchBoxTop, kSearchBoxWidth, kSearchBoxHeight);
    filenameEdit_->SetEnabled(false);
    filenameEdit_->SetVisible(false);
    // The host stands in for the theater window, the application's main form: what is sized by
    // the main form (the covers view's cells) is sized by the host's.
    if (!vcl::Application().MainForm())
        vcl::Application().SetMainForm(form_.get());
    // Views may measure themselves before the first CalcLayout, so the line heights must be ready
    // when the constructor ends.
    layOut();
}

// The menus have the form as their owner, so they are destroyed first, while it still exists.
ViewHost::~ViewHost()
{
    ratingMenu_.reset();
    albumPopup_.reset();
    form_.reset();
}

// Keeps the address only, so a view must be removed before it is destroyed. Views paint in the
// order they were added, and where two overlap the later one ends up on top.
void ViewHost::AddView(TTheaterView& view)
{
    views_.push_back(&view);
}

void ViewHost::RemoveView(TTheaterView& view)
{
    // A view that was never added is simply not found, and one added twice loses both entries.
    std::erase(views_, &view);
}

// Turns a menu address back into a name for a test to compare: a dash for null, a question mark
// for a menu the host does not know. The host's own two menus are tried before those in Menus. The
// lookup itself is not recorded.
QString ViewHost::MenuName(const void* menu) const
{
    if (menu == nullptr)
        return QStringLiteral("-");
    if (menu == albumPopup_.get())
        return QStringLiteral("mnAlbumPopup");
    if (menu == ratingMenu_.get())
        return QStringLiteral("mnRating");
    for (const auto& [name, named] : Menus)
        if (menu == named)
            return name;
    return QStringLiteral("?");
}

// The call is in the list before OnCall runs, so a callback finds its own call as the last entry.
// It also runs before the calling method does its work, and so can still change the members that
// method answers from.
void ViewHost::record(const QString& call) const
{
    calls_.push_back(call);
    if (OnCall)
        OnCall(call);
}

// Measures the songs font on a throwaway canvas and stores the result in globals, which makes the
// last host to lay out decide for all views. A text height of 15 gives lines of 18 and captions of
// 22.
void ViewHost::layOut()
{
    vcl::TCanvas measure;
    measure.Font = colors_.clrSongs.Font;
    gLineHeight = measure.TextHeight(QStringLiteral("Wg")) + 3;
    gCaptionHeight = gLineHeight + 4;
}

// Without a library_ the request is recorded and nothing else happens, so views can be tested with
// no library behind them.
void ViewHost::RefreshChangedAlbums(TAlbumList& albums, bool redraw)
{
    record(QStringLiteral("RefreshChangedAlbums %1 %2").arg(pointerText(&albums), flagText(redraw)));
    if (library_)
        library_->RefreshChangedAlbums(albums, redraw);
}

// The flags are recorded as a plain number and passed on unchanged.
void ViewHost::ApplyLibraryChanges(TAlbumList& newAlbums, TAlbumList& removedAlbums, int flags)
{
    record(QStringLiteral("ApplyLibraryChanges %1 %2 %3")
               .arg(pointerText(&newAlbums), pointerText(&removedAlbums))
               .arg(flags));
    if (library_)
        library_->ApplyLibraryChanges(newAlbums, removedAlbums, flags);
}

// Paints all views anew and shows the result, with or without an animation. The off-screen bitmap
// holds the finished picture before anything reaches the surface, so half-painted views are not
// shown.
void ViewHost::RedrawScreen(int Flags, std::unique_ptr<TAnimInfo> Anim)
{
    record(QStringLiteral("RedrawScreen %1 %2").arg(Flags).arg(flagText(Anim != nullptr)));
    // A view may ask for a redraw while it is being painted. Such a request is recorded but
    // dropped, since painting again from here would recurse. It is not made up for later.
    if (painting_)
        return;
    painting_ = true;
    if (gElemManager)
        gElemManager->ResetElems(false);
    vcl::TCanvas& canvas = offScreen_.Canvas();
    const vcl::TRect client = vcl::Rect(0, 0, offScreen_.Width(), offScreen_.Height());
    // The whole area is filled first, so places that no view paints do not keep the previous
    // picture.
    canvas.Brush.Style = vcl::TBrushStyle::bsSolid;
    canvas.Brush.Color = colors_.clrMain.Color;
    canvas.FillRect(client);
    // Each view gets the full client area and has to limit itself to its own part.
    for (TTheaterView* view : views_)
        view->Paint(canvas, client);
    vcl::TCanvas& front = surface_->Canvas();
    if (Anim) {
        // Everything but the sliding block shows the new picture at once; the block slides from
        // its old picture to the new one on the surface.
        Anim->Capture(offScreen_.Image(), true);
        front.CopyRect(client, canvas, client);
        if (!Anim->OldPicture.isNull())
            front.Draw(Anim->Rect.Left, Anim->Rect.Top, Anim->OldPicture);
        surface_->PresentAll();
        Anim->Window = surface_;
        Anim->Play(nullptr, front, 0);
    }
    // Runs after an animation too, so the surface ends up equal to the off-screen bitmap whatever
    // the last step left there.
    front.CopyRect(client, canvas, client);
    surface_->PresentAll();
    // Cleared only now, so redraws requested while the animation plays are dropped as well.
    painting_ = false;
}

// Only the line heights are measured again. Anim is recorded but starts nothing, and no redraw
// follows.
void ViewHost::CalcLayout(bool Anim)
{
    record(QStringLiteral("CalcLayout %1").arg(flagText(Anim)));
    layOut();
}

void ViewHost::EraseHoverHighlight(bool ToScreen, bool Forget)
{
    record(QStringLiteral("EraseHoverHighlight %1 %2").arg(flagText(ToScreen), flagText(Forget)));
}

void ViewHost::UpdateHoverHighlight()
{
    record(QStringLiteral("UpdateHoverHighlight"));
}

// Turns the click's place into a rating and stores it in the clicked song or album. With a star
// size of 10, X up to 10 gives -1, 11 to 20 gives 0, 21 to 29 gives 1 and 30 to 39 gives 2.
void ViewHost::RatingClick(TElem* Elem, int X, int Y)
{
    const int star = gRatingStarSize;
    const int rating = X <= star ? -1 : X <= 2 * star ? 0 : (X - 2 * star) / star + 1;
    // The cast adjusts no address, so Value must hold a pointer to the TModelItem itself, not to a
    // derived class that might start elsewhere.
    auto* item = reinterpret_cast<TModelItem*>(Elem->Value);
    record(QStringLiteral("RatingClick %1 %2 %3 rating=%4").arg(pointerText(item)).arg(X).arg(Y).arg(rating));
    // The dynamic casts sort out what was clicked. A null item or another kind matches neither, so
    // no rating is set, yet the redraw below still happens.
    if (auto* song = dynamic_cast<TSong*>(item))
        song->SetRating(rating);
    else if (auto* album = dynamic_cast<TAlbum*>(item))
        album->SetRating(rating);
    RedrawScreen(kRedrawNormal);
}

// The test decides the outcome through DragCheck; without one, no drag takes place. The songs are
// recorded by the address of their iterator, which is not walked here.
bool ViewHost::DragSongs(TSongListOwner* Owner, TSongListIterator* Songs, int X, int Y)
{
    record(QStringLiteral("DragSongs %1 %2 %3 %4").arg(pointerText(Owner), pointerText(Songs)).arg(X).arg(Y));
    return DragCheck ? DragCheck(X, Y) : false;
}

TDropTargetState ViewHost::GetDropTarget() const
{
    record(QStringLiteral("GetDropTarget"));
    return DropTarget;
}

vcl::TPopupMenu* ViewHost::mnAlbumPopup()
{
    record(QStringLiteral("mnAlbumPopup"));
    return albumPopup_.get();
}

vcl::TPopupMenu* ViewHost::mnRating()
{
    record(QStringLiteral("mnRating"));
    return ratingMenu_.get();
}

// Asking for the colours counts as a call, so painting a view adds such lines to the list between
// those of its actions.
const TTheaterColorScheme& ViewHost::ColorScheme() const
{
    record(QStringLiteral("ColorScheme"));
    return colors_;
}

// This is the bitmap RedrawScreen paints into. What a view draws here directly reaches the surface
// with CopyToScreen or the next redraw, though a redraw first paints over it.
vcl::TBitmap& ViewHost::OffscreenBitmap()
{
    record(QStringLiteral("OffscreenBitmap"));
    return offScreen_;
}

vcl::TOwnerDrawSurface& ViewHost::Surface()
{
    record(QStringLiteral("Surface"));
    return *surface_;
}

TMainPicture* ViewHost::MainPicture()
{
    record(QStringLiteral("MainPicture"));
    return Picture;
}

// The step function handed out returns true at once and leaves its second argument untouched, so
// it adds no waiting to a test.
TAnimStepEvent ViewHost::GetAnimStep()
{
    record(QStringLiteral("GetAnimStep"));
    return [](int, int&) { return true; };
}

void ViewHost::ResetPendingScroll()
{
    record(QStringLiteral("ResetPendingScroll"));
}

// SearchActive is the test's to set; of the host's methods here, EndSearch alone changes it.
bool ViewHost::IsSearchActive() const
{
    record(QStringLiteral("IsSearchActive"));
    return SearchActive;
}

QString ViewHost::GetSearchText() const
{
    record(QStringLiteral("GetSearchText"));
    return SearchText;
}

bool ViewHost::GetSearchSongs() const
{
    record(QStringLiteral("GetSearchSongs"));
    return SearchSongs;
}

TSongListOwner* ViewHost::GetCurrentPlaylistRenderer()
{
    record(QStringLiteral("GetCurrentPlaylistRenderer"));
    return PlaylistRenderer;
}

// Deck 1 is the answer without audio, in step with GetSongInPlay, which then knows a song on deck
// 1 only.
int ViewHost::GetCurrentDeckIndex()
{
    record(QStringLiteral("GetCurrentDeckIndex"));
    // The global is atomic and is read once into a local, so the null check and the call use the
    // same pointer. The other playback methods do likewise.
    TAudioManager* audio = gAudioManager.load();
    return audio != nullptr ? audio->GetCurrentDeckIndex() : 1;
}

const TSongInPlay* ViewHost::GetSongInPlay(int Deck)
{
    record(QStringLiteral("GetSongInPlay %1").arg(Deck));
    TAudioManager* audio = gAudioManager.load();
    // With an audio manager present its answer counts even when it is null; InPlay is not a
    // fallback for an empty deck.
    if (audio != nullptr)
        return audio->GetSongInPlay(Deck);
    return Deck == 1 ? InPlay : nullptr;
}

// Without audio both decks count as idle, even while InPlay names a song.
bool ViewHost::IsDeckIdle(int Deck)
{
    record(QStringLiteral("IsDeckIdle %1").arg(Deck));
    TAudioManager* audio = gAudioManager.load();
    return audio == nullptr || audio->IsDeckIdle(Deck);
}

TAlbum* ViewHost::GetDeckAlbum(int Deck)
{
    record(QStringLiteral("GetDeckAlbum %1").arg(Deck));
    TAudioManager* audio = gAudioManager.load();
    return audio != nullptr ? audio->GetDeckAlbum(Deck) : nullptr;
}

TAlbum* ViewHost::GetLatestAlbum()
{
    record(QStringLiteral("GetLatestAlbum"));
    TAudioManager* audio = gAudioManager.load();
    return audio != nullptr ? audio->GetLatestAlbum() : nullptr;
}

// The song comes from InPlay without audio, so a test that sets InPlay gets matching answers here
// and from GetSongInPlay(1).
TSong* ViewHost::GetPlayingSong()
{
    record(QStringLiteral("GetPlayingSong"));
    TAudioManager* audio = gAudioManager.load();
    if (audio != nullptr)
        return audio->GetPlayingSong();
    return InPlay != nullptr ? InPlay->Song : nullptr;
}

bool ViewHost::GetShowRemainingTime()
{
    record(QStringLiteral("GetShowRemainingTime"));
    TAudioManager* audio = gAudioManager.load();
    return audio != nullptr ? audio->ShowRemainingTime : ShowRemainingTime;
}

// Not recorded, unlike the questions above; a test cannot see from the calls that a view asked.
int ViewHost::DisplayMode()
{
    return Mode;
}

// Without audio this is the Engine member, which the volume, mute, gain and equalizer methods
// below change. A view thus reads back what it has just set, as it would with real audio.
TEngineState ViewHost::GetEngineState()
{
    TAudioManager* audio = gAudioManager.load();
    return audio == nullptr ? Engine : EngineStateOf(*audio);
}

TSong* ViewHost::GetLatestSong()
{
    record(QStringLiteral("GetLatestSong"));
    TAudioManager* audio = gAudioManager.load();
    return audio != nullptr ? audio->GetLatestSong() : LatestSong;
}

bool ViewHost::IsPauseFadeOutRunning()
{
    return PauseFadeOut;
}

int ViewHost::GetVolumeBeforeFadeOut()
{
    return VolumeBeforeFadeOut;
}

bool ViewHost::GetShowBitrate()
{
    return ShowBitrate;
}

bool ViewHost::IsSleepTimerRunning()
{
    return SleepTimerRunning;
}

bool ViewHost::IsExtPlayerActive()
{
    return ExtPlayerActive;
}

// The fraction is written with four decimals, so 0.5 appears as 0.5000 and a test can compare the
// text exactly. Without audio nothing moves.
void ViewHost::SeekToFraction(int Deck, double Fraction)
{
    record(QStringLiteral("SeekToFraction %1 %2").arg(Deck).arg(Fraction, 0, 'f', 4));
    if (TAudioManager* audio = gAudioManager.load())
        audio->SeekToFraction(Deck, Fraction);
}

// The value is stored as given; no range is applied here on either path.
void ViewHost::SetVolume(int Volume)
{
    record(QStringLiteral("SetVolume %1").arg(Volume));
    if (TAudioManager* audio = gAudioManager.load())
        audio->SetVolume(Volume);
    else
        Engine.Volume = Volume;
}

void ViewHost::ToggleMute()
{
    record(QStringLiteral("ToggleMute"));
    if (TAudioManager* audio = gAudioManager.load())
        audio->ToggleMute();
    else
        Engine.Muted = !Engine.Muted;
}

void ViewHost::ToggleAutoGain()
{
    record(QStringLiteral("ToggleAutoGain"));
    if (TAudioManager* audio = gAudioManager.load())
        audio->ToggleAutoGain();
    else
        Engine.AutoGainEnabled = !Engine.AutoGainEnabled;
}

// Without audio, both the general switch and the current deck's switch follow On, so the two do
// not disagree in the state views read.
void ViewHost::SetEqualizerEnabled(bool On)
{
    record(QStringLiteral("SetEqualizerEnabled %1").arg(flagText(On)));
    if (TAudioManager* audio = gAudioManager.load())
        audio->SetEqualizerEnabled(On);
    else
        Engine.EqualizerEnabled = Engine.EqualizerOnCurrentDeck = On;
}

void ViewHost::SetShowRemainingTime(bool On)
{
    record(QStringLiteral("SetShowRemainingTime %1").arg(flagText(On)));
    if (TAudioManager* audio = gAudioManager.load())
        audio->ShowRemainingTime = On;
    else
        ShowRemainingTime = On;
}

// False means that nothing was started, which is always so without audio. The song is recorded as
// bare hex digits, without the 0x that the other calls write.
bool ViewHost::PlaySongOnDeck(int Deck, TSong* Song, int StartSeconds, bool Paused)
{
    record(QStringLiteral("PlaySongOnDeck %1 %2 %3 %4")
               .arg(Deck)
               .arg(quintptr(Song), 0, 16)
               .arg(StartSeconds)
               .arg(flagText(Paused)));
    TAudioManager* audio = gAudioManager.load();
    // A negative start becomes 0 for the audio manager, while the record keeps the number the view
    // gave: -5 is recorded as -5 and plays from 0.
    return audio != nullptr && audio->PlaySong(Deck, Song, std::max(StartSeconds, 0), Paused, -1);
}

void ViewHost::MakeDeckCurrent(int Deck)
{
    record(QStringLiteral("MakeDeckCurrent %1").arg(Deck));
    if (TAudioManager* audio = gAudioManager.load())
        audio->SetCurrentDeckIndex(Deck);
}

// Recorded only, even with an audio manager present, as are the pause, stop, next and previous
// orders after it. A test that needs the effect has to bring it about itself.
void ViewHost::Play()
{
    record(QStringLiteral("Play"));
}

void ViewHost::PlayPause()
{
    record(QStringLiteral("PlayPause"));
}

void ViewHost::StopPlayback(int Deck)
{
    record(QStringLiteral("StopPlayback %1").arg(Deck));
}

void ViewHost::PlayNext(const QString& Source)
{
    record(QStringLiteral("PlayNext %1").arg(Source));
}

void ViewHost::PlayPrevious()
{
    record(QStringLiteral("PlayPrevious"));
}

// The text comes last in the record because it may hold spaces; the flag before it can still be
// read off. SearchActive and SearchText do not change, so a test sets them when the view should
// see a running search.
void ViewHost::BeginSearch(const QString& Text, bool SearchPlus)
{
    record(QStringLiteral("BeginSearch %1 %2").arg(flagText(SearchPlus), Text));
}

void ViewHost::LocateSong(int Deck, TSong* Song)
{
    record(QStringLiteral("LocateSong %1 %2").arg(Deck).arg(pointerText(Song)));
}

void ViewHost::ShowOptions(const QString& Page, const QString& Sheet)
{
    record(QStringLiteral("ShowOptions %1 %2").arg(Page, Sheet));
}

void ViewHost::SetOptionCheckBox(const QString& Name, bool Checked)
{
    record(QStringLiteral("SetOptionCheckBox %1 %2").arg(Name, flagText(Checked)));
}

// The flag is cleared as well, so that IsSleepTimerRunning agrees at the view's next question.
void ViewHost::StopSleepTimer()
{
    record(QStringLiteral("StopSleepTimer"));
    SleepTimerRunning = false;
}

void ViewHost::PopupPlayBarMenu()
{
    record(QStringLiteral("PopupPlayBarMenu"));
}

void ViewHost::RequestRedrawOnPlayState()
{
    record(QStringLiteral("RequestRedrawOnPlayState"));
}

void ViewHost::SetViewSwitchGuard(bool On)
{
    record(QStringLiteral("SetViewSwitchGuard %1").arg(flagText(On)));
}

void ViewHost::SetPanelFlash(bool On)
{
    record(QStringLiteral("SetPanelFlash %1").arg(flagText(On)));
}

void ViewHost::QueueAlbumVerification(TAlbum* Album, bool Wait)
{
    record(QStringLiteral("QueueAlbumVerification %1 %2").arg(pointerText(Album), flagText(Wait)));
}

// Shows one part of the off-screen bitmap as it stands, without having the views paint. The
// rectangle is the same on both sides, as the bitmap and the surface share their coordinates.
void ViewHost::CopyToScreen(const vcl::TRect& Rect)
{
    record(QStringLiteral("CopyToScreen %1,%2,%3,%4")
               .arg(Rect.Left)
               .arg(Rect.Top)
               .arg(Rect.Right)
               .arg(Rect.Bottom));
    surface_->Canvas().CopyRect(Rect, offScreen_.Canvas(), Rect);
    surface_->Present(Rect);
}

vcl::TRect ViewHost::GetMainImageBox()
{
    return MainImageBox;
}

// The bounds are only written down, as left, top, right and bottom rather than as a size.
void ViewHost::SetVisualisationBounds(const vcl::TRect& Rect)
{
    record(QStringLiteral("SetVisualisationBounds %1,%2,%3,%4")
               .arg(Rect.Left)
               .arg(Rect.Top)
               .arg(Rect.Right)
               .arg(Rect.Bottom));
}

bool ViewHost::IsAlbumSearchBoxEnabled()
{
    return AlbumSearchBoxEnabled;
}

// Only the flag behind IsAlbumSearchBoxEnabled changes. The edit box itself is left alone, and
// Visible goes no further than the record.
void ViewHost::SetAlbumSearchBox(bool Enabled, bool Visible)
{
    record(QStringLiteral("SetAlbumSearchBox %1 %2").arg(flagText(Enabled), flagText(Visible)));
    AlbumSearchBoxEnabled = Enabled;
}

void ViewHost::MarkWindowActive()
{
    record(QStringLiteral("MarkWindowActive"));
}

void ViewHost::SongSelectionChanged(TModelItem* Item, bool Selected)
{
    record(QStringLiteral("SongSelectionChanged %1 %2").arg(pointerText(Item), flagText(Selected)));
}

// The real edit box, so a test can type into it. It starts disabled and hidden, and a view that
// wants it must enable and show it.
vcl::TEdit* ViewHost::AlbumSearchEdit()
{
    return searchEdit_;
}

void ViewHost::RestartDelayedSearch()
{
    record(QStringLiteral("RestartDelayedSearch"));
}

// SearchText keeps its value, so GetSearchText still returns the old text after the search has
// ended.
void ViewHost::EndSearch()
{
    record(QStringLiteral("EndSearch"));
    SearchActive = false;
}

void ViewHost::SetEditActive(bool Active)
{
    record(QStringLiteral("SetEditActive %1").arg(flagText(Active)));
}

// Looks in Menus alone: the host's own album and rating menus are not found here unless the test
// put them there. A missing name gives null and, as find is used, adds no entry.
vcl::TPopupMenu* ViewHost::FindMenu(const QString& Name)
{
    record(QStringLiteral("FindMenu ") + Name);
    const auto found = Menus.find(Name);
    return found == Menus.end() ? nullptr : found->second;
}

vcl::TEdit* ViewHost::FilenameEdit()
{
    return filenameEdit_;
}

// Besides the record, the surface asks Qt for the keyboard focus, so keys then go to the views
// rather than to an edit box.
void ViewHost::FocusWindow()
{
    record(QStringLiteral("FocusWindow"));
    surface_->setFocus();
}

// A test may supply its own part through BrowserPart; otherwise the base class answers.
TAlbumBrowserWindow& ViewHost::BrowserWindow()
{
    return BrowserPart ? *BrowserPart : TTheaterViewServices::BrowserWindow();
}

}  // namespace zv::test
