#pragma once

#include "platform/vcl/bitmap.h"
#include "theater/views/theater_view_services.h"

#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace vcl {
class TEdit;
class TForm;
class TOwnerDrawSurface;
class TPopupMenu;
}  // namespace vcl

namespace zv::test {

// A working host of the theater views' seam, standing in for the theater window: a form whose
// client is an owner-drawn surface, and an off-screen bitmap of the same size. A full redraw
// resets the element registry, paints the shown views into the off-screen bitmap, copies it to
// the surface's front picture and presents it (an animation is played on the surface in
// between). The surface's mouse moves, presses, releases, double clicks, wheel turns and keys
// go to gElemManager (when there is one) as the window hands them on. The list metrics come
// from the test font (DejaVu Sans at 96 dpi) and the colours are fixed values of the host's
// own, so pictures are the same on every machine. The audio questions are answered from
// gAudioManager when there is one, else as by an engine that never played.
//
// Every call the views make of the host is recorded, in order, as a line "NAME ARGUMENTS"
// (pointers in hexadecimal). Library changes are handed on to the library's window given to
// SetLibrary (a LibraryHost). Main thread only; needs a GUI application object.
class ViewHost : public TTheaterViewServices {
public:
    explicit ViewHost(QSize clientSize);
    ~ViewHost() override;
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    vcl::TForm& Form() const { return *form_; }

    // The views shown (not owned), painted in the order added over the whole client area.
    void AddView(TTheaterView& view);
    void RemoveView(TTheaterView& view);

    // The calls recorded so far, and a callback told of each as it is made.
    const std::vector<QString>& Calls() const { return calls_; }
    std::function<void(const QString& call)> OnCall;
    // "mnAlbumPopup" or "mnRating" for the host's menus, the name in Menus for those, "-" for
    // null, "?" for another.
    QString MenuName(const void* menu) const;

    // Where library changes go (not owned; null: nowhere).
    void SetLibrary(TTheaterFormServices* library) { library_ = library; }

    // What the host answers; tests set them.
    TDropTargetState DropTarget;
    bool SearchActive = false;
    QString SearchText;
    bool SearchSongs = false;
    TSongListOwner* PlaylistRenderer = nullptr;
    TMainPicture* Picture = nullptr;  // not owned
    bool ShowRemainingTime = false;
    // Runs inside the drag check, standing in for its nested loop, and answers whether a drag
    // took place; unset, none does.
    std::function<bool(int X, int Y)> DragCheck;

    // The play bar's window and engine. Without gAudioManager the host answers Engine and
    // InPlay (the current deck's song in play, not owned) and its engine commands change
    // Engine; with one they act on it. The window's commands are only recorded.
    TEngineState Engine;
    const TSongInPlay* InPlay = nullptr;
    TSong* LatestSong = nullptr;  // not owned
    int Mode = 3;
    bool PauseFadeOut = false;
    int VolumeBeforeFadeOut = 0;
    bool ShowBitrate = false;
    bool SleepTimerRunning = false;
    bool ExtPlayerActive = false;
    vcl::TRect MainImageBox;
    bool AlbumSearchBoxEnabled = true;
    // The album browser's part of the window (not owned); null: a window without it.
    TAlbumBrowserWindow* BrowserPart = nullptr;
    // The window's menus by name ("mnPlaylist" ...), which the viewer fills (not owned).
    std::map<QString, vcl::TPopupMenu*> Menus;

    // The window's operations.
    void RefreshChangedAlbums(TAlbumList& albums, bool redraw) override;
    void ApplyLibraryChanges(TAlbumList& newAlbums, TAlbumList& removedAlbums, int flags) override;
    void RedrawScreen(int Flags, std::unique_ptr<TAnimInfo> Anim = nullptr) override;
    // The list metrics from the host's font.
    void CalcLayout(bool Anim) override;
    void EraseHoverHighlight(bool ToScreen, bool Forget) override;
    void UpdateHoverHighlight() override;
    // Sets the rating the click offset gives on the song or album of the element's Value
    // (star width gRatingStarSize) and redraws.
    void RatingClick(TElem* Elem, int X, int Y) override;
    bool DragSongs(TSongListOwner* Owner, TSongListIterator* Songs, int X, int Y) override;
    TDropTargetState GetDropTarget() const override;
    vcl::TPopupMenu* mnAlbumPopup() override;
    vcl::TPopupMenu* mnRating() override;
    const TTheaterColorScheme& ColorScheme() const override;
    vcl::TBitmap& OffscreenBitmap() override;
    vcl::TOwnerDrawSurface& Surface() override;
    vcl::TOwnerDrawSurface& Surface() const { return *surface_; }
    TMainPicture* MainPicture() override;
    TAnimStepEvent GetAnimStep() override;
    void ResetPendingScroll() override;
    bool IsSearchActive() const override;
    QString GetSearchText() const override;
    bool GetSearchSongs() const override;
    TSongListOwner* GetCurrentPlaylistRenderer() override;
    int GetCurrentDeckIndex() override;
    const TSongInPlay* GetSongInPlay(int Deck) override;
    bool IsDeckIdle(int Deck) override;
    TAlbum* GetDeckAlbum(int Deck) override;
    TAlbum* GetLatestAlbum() override;
    TSong* GetPlayingSong() override;
    bool GetShowRemainingTime() override;
    int DisplayMode() override;
    TEngineState GetEngineState() override;
    TSong* GetLatestSong() override;
    bool IsPauseFadeOutRunning() override;
    int GetVolumeBeforeFadeOut() override;
    bool GetShowBitrate() override;
    bool IsSleepTimerRunning() override;
    bool IsExtPlayerActive() override;
    void SeekToFraction(int Deck, double Fraction) override;
    void SetVolume(int Volume) override;
    void ToggleMute() override;
    void ToggleAutoGain() override;
    void SetEqualizerEnabled(bool On) override;
    void SetShowRemainingTime(bool On) override;
    void Play() override;
    void PlayPause() override;
    void StopPlayback(int Deck) override;
    void PlayNext(const QString& Source) override;
    void PlayPrevious() override;
    // The song opened on the engine's deck; without an engine only recorded (false).
    bool PlaySongOnDeck(int Deck, TSong* Song, int StartSeconds, bool Paused) override;
    void MakeDeckCurrent(int Deck) override;
    void BeginSearch(const QString& Text, bool SearchPlus) override;
    void LocateSong(int Deck, TSong* Song) override;
    void ShowOptions(const QString& Page, const QString& Sheet) override;
    void SetOptionCheckBox(const QString& Name, bool Checked) override;
    void StopSleepTimer() override;
    void PopupPlayBarMenu() override;
    void RequestRedrawOnPlayState() override;
    // The window's guard, flash flag and verification worker: the calls are recorded.
    void SetViewSwitchGuard(bool On) override;
    void SetPanelFlash(bool On) override;
    void QueueAlbumVerification(TAlbum* Album, bool Wait) override;
    // Copies the rectangle to the surface's front picture and presents it.
    void CopyToScreen(const vcl::TRect& Rect) override;
    vcl::TRect GetMainImageBox() override;
    void SetVisualisationBounds(const vcl::TRect& Rect) override;
    bool IsAlbumSearchBoxEnabled() override;
    void SetAlbumSearchBox(bool Enabled, bool Visible) override;
    void MarkWindowActive() override;
    TAlbumBrowserWindow& BrowserWindow() override;
    // The window's answers to the song-list panels: the selection notices and the search box's
    // steps are recorded; the album search box is an edit box over the client, hidden and
    // disabled until shown (its key handler is the viewer's to set); taking the focus back
    // focuses the surface.
    void SongSelectionChanged(TModelItem* Item, bool Selected) override;
    vcl::TEdit* AlbumSearchEdit() override;
    void RestartDelayedSearch() override;
    void EndSearch() override;
    void SetEditActive(bool Active) override;
    void FocusWindow() override;
    // The menus of Menus (the call is recorded); the name edit box "eFilename", an edit box over the client, hidden and
    // disabled until a view shows it.
    vcl::TPopupMenu* FindMenu(const QString& Name) override;
    vcl::TEdit* FilenameEdit() override;

private:
    void record(const QString& call) const;
    void layOut();

    std::unique_ptr<vcl::TForm> form_;
    vcl::TOwnerDrawSurface* surface_;
    vcl::TBitmap offScreen_;
    std::unique_ptr<vcl::TPopupMenu> albumPopup_;
    std::unique_ptr<vcl::TPopupMenu> ratingMenu_;
    vcl::TEdit* searchEdit_;  // the form's
    vcl::TEdit* filenameEdit_;  // the form's
    TTheaterColorScheme colors_;
    std::vector<TTheaterView*> views_;
    mutable std::vector<QString> calls_;
    TTheaterFormServices* library_ = nullptr;
    bool painting_ = false;
};

}  // namespace zv::test
