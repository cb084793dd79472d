#pragma once

// The views' test window: a host of the seam that records what the views ask of the window
// (redraws, drags, library changes, rating clicks), answers the play state the test sets, and
// paints onto a surface and an off-screen bitmap of its own. Also the recording song-list owner.

#include "audio/song_in_play.h"
#include "drawing/elems.h"
#include "drawing/skin_manager.h"
#include "library/model/album_list.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/canvas_recorder.h"
#include "platform/vcl/std_controls.h"
#include "platform/vcl/surface.h"
#include "tests/library/model/model_fixtures.h"
#include "theater/views/song_list_owner.h"
#include "theater/views/theater_view_services.h"

#include <QHash>

#include <functional>
#include <memory>
#include <vector>

namespace zv::test {

class RecordingViewHost : public TTheaterViewServices {
public:
    RecordingViewHost();
    ~RecordingViewHost() override;

    void RefreshChangedAlbums(TAlbumList& albums, bool redraw) override;
    void ApplyLibraryChanges(TAlbumList& newAlbums, TAlbumList& removedAlbums, int flags) override;
    void RedrawScreen(int Flags, std::unique_ptr<TAnimInfo> Anim) override;
    void CalcLayout(bool Anim) override;
    void EraseHoverHighlight(bool ToScreen, bool Forget) override;
    void UpdateHoverHighlight() override;
    void RatingClick(TElem* Elem, int X, int Y) override;
    bool DragSongs(TSongListOwner* Owner, TSongListIterator* Songs, int X, int Y) override;
    TDropTargetState GetDropTarget() const override { return drop; }
    vcl::TPopupMenu* mnAlbumPopup() override { return nullptr; }
    vcl::TPopupMenu* mnRating() override { return nullptr; }
    const TTheaterColorScheme& ColorScheme() const override { return scheme; }
    vcl::TBitmap& OffscreenBitmap() override { return offscreen; }
    vcl::TOwnerDrawSurface& Surface() override { return surface; }
    TMainPicture* MainPicture() override { return mainPicture; }
    void PreloadThumbnail(TAlbum* Album) override { preloaded.push_back(Album); }
    TAnimStepEvent GetAnimStep() override { return TAnimStepEvent(); }
    void ResetPendingScroll() override { ++pendingScrollResets; }
    bool IsSearchActive() const override { return searchActive; }
    QString GetSearchText() const override { return searchText; }
    bool GetSearchSongs() const override { return searchSongs; }
    TSongListOwner* GetCurrentPlaylistRenderer() override { return playlistRenderer; }
    int GetCurrentDeckIndex() override { return currentDeck; }
    const TSongInPlay* GetSongInPlay(int Deck) override;
    bool IsDeckIdle(int Deck) override { return Deck != currentDeck || !inPlay.Playing; }
    TAlbum* GetDeckAlbum(int Deck) override;
    TAlbum* GetLatestAlbum() override { return latestAlbum; }
    TSong* GetPlayingSong() override { return currentDeck == playingDeck ? inPlay.Song : nullptr; }
    bool GetShowRemainingTime() override { return remainingTime; }
    bool PlaySongOnDeck(int Deck, TSong* Song, int StartSeconds, bool Paused) override;
    TEngineState GetEngineState() override { return engine; }
    void Play() override { ++resumes; }
    void StopPlayback(int Deck) override { stops.push_back(Deck); }
    void RequestRedrawOnPlayState() override { ++redrawRequests; }
    void SetViewSwitchGuard(bool On) override
    {
        viewSwitchGuard = On;
        guardChanges.push_back(On);
    }
    void SetPanelFlash(bool On) override { panelFlash = On; }
    void QueueAlbumVerification(TAlbum* Album, bool Wait) override { verifications.push_back({Album, Wait}); }
    TSong* GetLatestSong() override { return inPlay.Song; }
    void MakeDeckCurrent(int Deck) override { currentDeck = Deck; }
    void StoreLyrics(TSong* Song, const QString& Text, int State) override
    {
        lyricsCalls.push_back({Song, QStringLiteral("store"), Text, State});
    }
    void LookUpLyrics(TSong* Song) override
    {
        lyricsCalls.push_back({Song, QStringLiteral("look up"), {}, 0});
    }
    void SeekSixths(int Delta) override { seeks.push_back(Delta); }
    vcl::TPopupMenu* FindMenu(const QString& Name) override { return menus.value(Name); }
    vcl::TEdit* FilenameEdit() override { return filenameEdit.get(); }
    std::function<void()> GetClickOutsideHandler() override { return clickOutside; }
    void SetClickOutsideHandler(std::function<void()> Handler) override { clickOutside = std::move(Handler); }
    void SetEditActive(bool Active) override { editActive = Active; }
    void FocusWindow() override { ++windowFocused; }
    void WindowKeyDown(int& Key, vcl::TShiftState /*Shift*/) override { windowKeys.push_back(Key); }
    void WindowKeyUp(int& Key, vcl::TShiftState /*Shift*/) override { windowKeys.push_back(-Key); }
    void SongSelectionChanged(TModelItem* Item, bool Selected) override
    {
        selectionChanges.push_back({Item, Selected});
    }
    vcl::TEdit* AlbumSearchEdit() override { return searchEdit.get(); }
    void RestartDelayedSearch() override { ++delayedSearches; }
    void EndSearch() override { ++searchesEnded; }

    // The scheme's fixed colours: white song rows with black text, a grey main area.
    TTheaterColorScheme scheme;
    vcl::TBitmap offscreen {400, 300};
    vcl::TOwnerDrawSurface surface;
    TDropTargetState drop;
    // The song in play is on playingDeck; currentDeck is the engine's current one.
    TSongInPlay inPlay;
    int playingDeck = 1;
    int currentDeck = 0;
    TAlbum* latestAlbum = nullptr;
    // The album search (its text, and whether it searches songs too) and the time display.
    bool searchActive = false;
    QString searchText;
    bool searchSongs = false;
    bool remainingTime = false;
    TMainPicture* mainPicture = nullptr;  // not owned

    // What a redraw does besides being counted (a repaint that frees the elements, say).
    std::function<void()> onRedraw;
    int redraws = 0;
    int animatedRedraws = 0;
    int pendingScrollResets = 0;
    std::vector<TAlbum*> removedAlbums;
    std::vector<TAlbum*> preloaded;
    std::vector<std::intptr_t> ratingClicks;
    // What a drag check does while it waits (a repaint, say); it answers whether a drag began.
    std::function<bool(TSongListIterator* Songs)> onDrag;
    int drags = 0;

    // The songs the views opened on a deck; the engine answers playAnswer, and a song it takes
    // becomes the song in play on that deck (inPlay, playingDeck).
    struct DeckPlay {
        int deck = 0;
        TSong* song = nullptr;
        int start = 0;
        bool paused = false;
        // The view-switch guard was up when the song was opened.
        bool guardUp = false;
    };
    std::vector<DeckPlay> deckPlays;
    bool playAnswer = true;
    TEngineState engine;
    int resumes = 0;
    std::vector<int> stops;
    int redrawRequests = 0;
    // The view-switch guard as the views left it, and every raise (true) and lowering (false).
    bool viewSwitchGuard = false;
    std::vector<bool> guardChanges;
    // The panel-flash flag, and the redraws made while it was set.
    bool panelFlash = false;
    int flashedRedraws = 0;
    // The albums queued for verification, in order.
    struct Verification {
        TAlbum* album = nullptr;
        bool wait = false;
        bool operator==(const Verification&) const = default;
    };
    std::vector<Verification> verifications;

    // The song-list panels' input: the playlist panel the artist panel adds to, the lyrics
    // asked for in order, the play bar's seeks and the window's menus by name (not owned).
    TSongListOwner* playlistRenderer = nullptr;
    struct LyricsCall {
        TSong* song = nullptr;
        QString what;
        QString text;
        int state = 0;
    };
    std::vector<LyricsCall> lyricsCalls;
    std::vector<int> seeks;
    QHash<QString, vcl::TPopupMenu*> menus;
    // The name box (null unless a test makes one), the click-beside handler, the edit flag,
    // the focus taken back, and the keys passed on (key-ups negative).
    std::unique_ptr<vcl::TEdit> filenameEdit;
    std::function<void()> clickOutside;
    bool editActive = false;
    int windowFocused = 0;
    std::vector<int> windowKeys;
    // The selection changes told, the album search box (null unless a test makes one), the
    // delayed searches restarted and the searches ended.
    struct SelectionChange {
        TModelItem* item = nullptr;
        bool selected = false;
    };
    std::vector<SelectionChange> selectionChanges;
    std::unique_ptr<vcl::TEdit> searchEdit;
    int delayedSearches = 0;
    int searchesEnded = 0;
};

// The song-list owner of the tests: records the calls and answers what the test sets.
class RecordingOwner : public TSongListOwner {
public:
    void ShowPlayingSong(bool Redraw, bool Keep) override;
    std::unique_ptr<TSongListIterator> CreateSongIterator() override;
    void DrawAlbumTitle(vcl::TCanvas& Canvas, const vcl::TRect& Rect, TAlbum* Album, vcl::TColor BackColor,
                        vcl::TColor TextColor, int HelpId, std::intptr_t Param) override;
    vcl::TColor DimColor(vcl::TColor Color) override { return Color; }
    int GetSpeakerColumnWidth() override { return 18; }
    TCompilation* GetDisplayedCompilation() override { return displayed; }
    bool HasSecondList() override { return secondList; }
    TModelItem* GetSecondFocusedItem() override { return nullptr; }

    // One DrawAlbumTitle call: where, which album, in which colours, with which element.
    struct TitleCall {
        vcl::TRect rect;
        TAlbum* album = nullptr;
        vcl::TColor back = 0;
        vcl::TColor text = 0;
        int helpId = 0;
        std::intptr_t param = 0;
    };
    std::vector<TitleCall> titles;
    TCompilation* displayed = nullptr;
    bool secondList = false;
    int showPlayingSongCalls = 0;
    // What ShowPlayingSong does (scrolls the renderer, say).
    std::function<void()> onShowPlayingSong;
};

// The registry, the default skin and the test font for one test; restored afterwards.
class ViewEnvironment {
public:
    ViewEnvironment();
    ~ViewEnvironment();
    ViewEnvironment(const ViewEnvironment&) = delete;
    ViewEnvironment& operator=(const ViewEnvironment&) = delete;

    std::unique_ptr<TSkinManager> skin;
};

// The record of a song of the tests: artist, album, title, track number and file.
TrackSpec SongSpec(const QString& artist, const QString& album, const QString& title, int track,
                   const QString& path);

// One TextOut of the recording canvas: where and what.
struct TextCall {
    int x = 0;
    int y = 0;
    QString text;
    bool bold = false;
    QString color;  // the font colour as the recorder writes it
};
std::vector<TextCall> TextCalls(const vcl::TCanvasRecorder& recorder);

// Every element registered so far: the pool's used slots, then the registered lists' elements.
std::vector<const TElem*> RegisteredElems();

}  // namespace zv::test
