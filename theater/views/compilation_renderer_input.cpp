// The song-list panel's buttons and lists under the mouse: the commands of the title and button
// bars, the tabs, the album list with its selection and scrolling, the album rows and captions,
// and the row covers' hover.

#include "theater/views/compilation_renderer.h"

#include "drawing/elems.h"
#include "drawing/transitions.h"
#include "foundation/files/wide_paths.h"
#include "foundation/gui/window_helpers.h"
#include "foundation/process/environment.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/log.h"
#include "library/filters/rating_filter.h"
#include "library/filters/set_filters.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "library/model/song_orders.h"
#include "platform/vcl/bitmap.h"
#include "platform/vcl/clock/clock.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/virtual_keys.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/list_metrics.h"
#include "theater/views/list_navigator.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"
#include "theater/views/view_elems.h"

#include <algorithm>

namespace comp_input {

constexpr int kTabSlideMs = 200;
constexpr int kWheelSlideMs = 100;
constexpr int kRowSlideMs = 200;
constexpr int kPageSlideMs = 300;
// The first of the eight song orders of the song-list menu.
constexpr int kFirstSongOrderCommand = 20;
constexpr int kLastSongOrderCommand = 27;
// Playlists of this many songs and more have their albums reordered by their songs.
constexpr int kReorderAlbumsMin = 3;
constexpr int kSongListMenuCommand = 0;
constexpr int kSongListExportCommand = 7;
// Menu items checked by their Tags.
constexpr int kTagShowArtist = 1;
// The tags carry the same numbers as the cases of SongListCommand that switch these options, so a
// tag and its case have to change together.
constexpr int kTagShowAlbum = 2;
constexpr int kTagRatings = 3;
constexpr int kTagRandom = 4;
constexpr int kTagRepeat = 5;
constexpr int kTagPlaylistButton = 8;
constexpr int kTagAutoAlbum = 10;
constexpr int kTagAutoArtist = 11;
constexpr int kTagLyrics = 13;
constexpr int kTagOrgTrackNumbers = 14;
constexpr int kTagSpeaker = 15;

// A name the menu doesn't have is passed over, so callers may list items without checking for them
// first.
void setItemVisible(vcl::TMenuItem* root, const char* name, bool visible)
{
    if (vcl::TMenuItem* item = root->FindByName(QLatin1String(name)))
        item->SetVisible(visible);
}

// Every item below Item, Item included.
template <typename Visit>
void forEachMenuItem(vcl::TMenuItem* item, const Visit& visit)
{
    visit(item);
    for (int i = 0; i < item->Count(); ++i)
        forEachMenuItem(item->Items(i), visit);
}


// GetKeyState sets the top bit while a key is down, which makes its result negative.
bool keyHeld(int key)
{
    return vcl::GetKeyState(key) < 0;
}

void toggleOption(TRenderFlags& options, int element)
{
    if (options.Has(element))
        options.Exclude(element);
    else
        options.Include(element);
}

// The render mode after Mode: 0 to 3, 3 to 2, 2 and 1 to 0.
int nextRenderMode(int mode)
{
    switch (mode) {
    case 0:
        return 3;
    case 3:
        return 2;
    default:
        return 0;
    }
}

}  // namespace comp_input

// The element's value picks the command. Cases that break reach the redraw at the end; those that
// return skip it.
void TCompilationRenderer::SongListCommand(TElem* Element, int X, int Y)
{
    using namespace comp_input;
    if (!Element)
        return;
    const int value = static_cast<int>(Element->GetValue());
    switch (value) {
    case kSongListMenuCommand:
        popupSongListMenu();
        break;
    case kSongListExportCommand:
        if (!GetCurrentAlbum())
            return;
        exportSongList(X, Y);
        break;
    case 1:
        SongList->ShowArtist = !SongList->ShowArtist;
        break;
    case 2:
        SongList->ShowAlbum = !SongList->ShowAlbum;
        break;
    case 3:
        toggleOption(Options, kOptionRating);
        break;
    case 4:
        RandomPlay = !RandomPlay;
        break;
    case 5:
        RepeatAll = !RepeatAll;
        break;
    case 6:
        // Both states are sorted again, because either the primary compilation or the second
        // list's may be the one on view.
        for (TCompRenderInfoSet* state : {PrimaryInfo.get(), SecondaryInfo.get()})
            if (state->Compilation)
                state->Compilation->Resort(true, true, true);
        break;
    case 8:
        TogglePlaylistButton(false);
        break;
    case 9:
        // The current item need not be an album, and the cast leaves anything else unchanged.
        if (auto* album = dynamic_cast<TAlbum*>(GetCurrentAlbum()))
            album->SetSongCompare(AutomaticSongOrder(album), true);
        break;
    case 10:
        SongList->AutoDisplayAlbum = !SongList->AutoDisplayAlbum;
        break;
    case 11:
        SongList->AutoDisplayArtist = !SongList->AutoDisplayArtist;
        break;
    case 12:
        // Repeated commands go through the modes 0, 3, 2 and back to 0; mode 1 is left for 0 and
        // not entered again from here.
        SetRenderMode(nextRenderMode(GetRenderMode()));
        return;
    case 13:
        toggleOption(Options, kOptionLyrics);
        break;
    case 14:
        SongList->UseOrgTrackNums = !SongList->UseOrgTrackNums;
        break;
    case 15:
        toggleOption(Options, kOptionSpeaker);
        break;
    case 31:
        TogglePlaylistButton(true);
        break;
    case 32:
        toggleOption(Options, kOptionSpeakerOnly);
        break;
    default:
        // The order is the distance from the first command: 20 gives order 0, 23 gives 3 and 27
        // gives 7. Other values change nothing but still redraw.
        if (value >= kFirstSongOrderCommand && value <= kLastSongOrderCommand) {
            auto* album = dynamic_cast<TAlbum*>(GetCurrentAlbum());
            if (album)
                album->SetSongCompare(value - kFirstSongOrderCommand, true);
            TCompilation* displayed = GetDisplayedCompilation();
            if (Kind == 0 && displayed && displayed->Songs->Count() >= kReorderAlbumsMin)
                displayed->OrderAlbumsBySongs();
        }
        break;
    }
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

// Check marks are set from the present options each time, by Tag and at any depth of the menu.
// Items with other tags keep the state they had.
void TCompilationRenderer::PrepareSongListMenu(vcl::TPopupMenu& Menu)
{
    using namespace comp_input;
    forEachMenuItem(Menu.Items(), [this](vcl::TMenuItem* item) {
        switch (item->Tag) {
        case kTagShowArtist:
            item->SetChecked(SongList->ShowArtist);
            break;
        case kTagShowAlbum:
            item->SetChecked(SongList->ShowAlbum);
            break;
        case kTagRatings:
            item->SetChecked(Options.Has(kOptionRating));
            break;
        case kTagRandom:
            item->SetChecked(RandomPlay);
            break;
        case kTagRepeat:
            item->SetChecked(RepeatAll);
            break;
        case kTagPlaylistButton:
            item->SetChecked(SongList->ShowPlaylistButton);
            break;
        case kTagAutoAlbum:
            item->SetChecked(SongList->AutoDisplayAlbum);
            break;
        case kTagAutoArtist:
            item->SetChecked(SongList->AutoDisplayArtist);
            break;
        case kTagLyrics:
            item->SetChecked(Options.Has(kOptionLyrics));
            break;
        case kTagOrgTrackNumbers:
            item->SetChecked(SongList->UseOrgTrackNums);
            break;
        case kTagSpeaker:
            item->SetChecked(Options.Has(kOptionSpeaker));
            break;
        default:
            break;
        }
    });
    if (vcl::TMenuItem* albumList = Menu.Items()->FindByName(QStringLiteral("mnShowAlbumList"))) {
        albumList->SetChecked(GetRenderMode() != 0);
        albumList->SetVisible(false);
    }
    setItemVisible(Menu.Items(), "mnResortSongs", Kind == 1);
    // The window sends the menu's clicks to the artist panel for a Tag other than 0.
    Menu.Tag = Kind;
    // This comes last because which separators are needed depends on the items made visible or
    // hidden above.
    TidyPopupMenuSeparators(&Menu, true);
}

void TCompilationRenderer::popupAtCursor(vcl::TPopupMenu& menu)
{
    // Through the menu's own Popup, which runs the chosen item once: the window system's menu
    // fires the item's action itself before it returns.
    const vcl::TPoint cursor = vcl::GetCursorPos();
    menu.Popup(cursor.x(), cursor.y());
}

void TCompilationRenderer::popupSongListMenu()
{
    using namespace comp_input;
    vcl::TPopupMenu* menu = services_.FindMenu(QStringLiteral("mnSongList"));
    if (!menu)
        return;
    vcl::TMenuItem* root = menu->Items();
    // These are hidden before PrepareSongListMenu runs, since that call ends by tidying the
    // separators around what is still visible.
    for (const char* name :
         {"mnShowArtist", "mnShowAlbum", "mnAutoShowAlbumName", "mnAutoShowArtistName", "mnSelectAllAlbums",
          "mnDeselectAllAlbums", "mnShowRatings", "mnShowLyrics", "mnShowPlaylistButton"})
        setItemVisible(root, name, false);
    setItemVisible(root, "mnShowOriginaltracknumbers", Kind == 0);
    PrepareSongListMenu(*menu);
    // The song orders: the current album's is checked, on the artist panel only.
    const int order = Kind == 1 ? SongCompareOfAlbum(GetCurrentAlbum()) : -1;
    for (int tag = kFirstSongOrderCommand; tag <= kLastSongOrderCommand; ++tag)
        if (vcl::TMenuItem* item = root->FindByTag(tag))
            item->SetChecked(order >= 0 && tag - kFirstSongOrderCommand == order);
    popupAtCursor(*menu);
}

// The songs are first offered as a drag, and only if DragSongs declines does the save dialog
// follow. The dialog exports the primary state's compilation.
void TCompilationRenderer::exportSongList(int x, int y)
{
    std::unique_ptr<TSongListIterator> displayed = CreateSongIterator();
    if (displayed && services_.DragSongs(this, displayed.get(), x, y))
        return;
    TCompRenderInfoSet& primary = *PrimaryInfo;
    TCompilation* c = primary.Compilation;
    if (!c)
        return;
    QString name;
    // The suggested name is the file part of the displayed title for Kind 0, else the first
    // member's artist when no album has the focus, else the current album's title. It stays empty
    // if none of these applies.
    if (Kind == 0) {
        if (TCompilation* shown = GetDisplayedCompilation())
            name = ExtractFileNameW(shown->GetTitleText());
    } else if (!primary.FocusedAlbum && c->Members->Count() > 0) {
        name = c->Members->GetAlbum(0)->GetArtistText();
    } else if (auto* current = dynamic_cast<TAlbum*>(GetCurrentAlbum())) {
        name = current->GetTitleText();
    }
    const QString section = QStringLiteral("Export");
    const QString key = QStringLiteral("LastDir");
    vcl::TFileDialogRequest request;
    request.Save = true;
    request.Filter = QStringLiteral("Playlists (*.m3u)|*.m3u|All files|*");
    request.FileName = name;
    // The settings store has one current section shared by its users, so the section found here is
    // put back after the read. Without a stored folder the request keeps its own default.
    if (gSettings) {
        const QString kept = gSettings->Section();
        gSettings->SetSection(section);
        request.InitialDir = gSettings->ReadStringValue(key, request.InitialDir);
        gSettings->SetSection(kept);
    }
    // A cancelled dialog ends here, before the remembered folder is changed.
    if (!vcl::Prompt().FileDialog(request) || request.FileName.isEmpty())
        return;
    // The next export starts where this one went.
    if (gSettings)
        gSettings->WriteSectionString(section, key, ExtractFileDirW(request.FileName));
    // A failed save is only logged; the folder chosen has been remembered by then.
    if (!c->SaveToPlaylist(request.FileName, false, primary.RatingFilter.get()))
        LogError(QStringLiteral("Could not export the songs to %1").arg(request.FileName));
}

// For a Kind other than 0 the argument makes no difference: the alternative mode is cleared and
// the button is switched. For Kind 0 each call flips just one of the two flags.
void TCompilationRenderer::TogglePlaylistButton(bool Alternative)
{
    if (Kind != 0) {
        SongList->AltButtonMode = false;
        SongList->ShowPlaylistButton = !SongList->ShowPlaylistButton;
    } else if (Alternative) {
        SongList->AltButtonMode = !SongList->AltButtonMode;
    } else {
        SongList->ShowPlaylistButton = !SongList->ShowPlaylistButton;
    }
}

void TCompilationRenderer::TabClick(TElem* Element, int /*X*/, int /*Y*/)
{
    using namespace comp_input;
    if (!Element)
        return;
    const int index = static_cast<int>(Element->GetValue());
    // The range is checked first, so SetActiveHistory gets only valid indexes. If it refuses the
    // tab, the panel is redrawn without a slide.
    if (index < 0 || index >= GetHistoryCount() || !SetActiveHistory(index)) {
        services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
        return;
    }
    // The entries slide in sideways: leftwards to the second tab, rightwards back.
    const int top = TabRect.Top;
    const vcl::TRect area = vcl::Rect(TabRect.Left, top, TabRect.Left + gColumnWidth, TabRect.Bottom);
    // The slide covers one full column: with a width of 200, the second tab gets -200 and any
    // other tab 200.
    const int distance = index == 1 ? -area.Width() : area.Width();
    auto anim = std::make_unique<TAnimInfo>(area, services_.GetAnimStep(),
                                            &services_.OffscreenBitmap().Image(), kTabSlideMs, 0, distance);
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, std::move(anim));
}

// A range takes two clicks. The first sets the anchor and toggles that album; the second gives
// every album between the two the state the anchor got. An anchor that has left the compilation
// counts as none, so the click starts a new range.
void TCompilationRenderer::SelectAlbumRange(TAlbum* A)
{
    TCompRenderInfoSet& state = *GetActiveInfoSet();
    TCompilation* c = state.Compilation;
    if (!A || !c)
        return;
    TFilterSelectedAlbums& selection = *state.SelectedAlbums;
    const int to = c->IndexOfAlbum(A);
    const int from = RangeAnchorAlbum ? c->IndexOfAlbum(RangeAnchorAlbum) : -1;
    if (from < 0 || to < 0) {
        RangeAnchorAlbum = A;
        // Read before the toggle: an album not yet selected is about to become so, and the range
        // will then select. An album already selected starts a range that removes.
        RangeSelectsAlbums = !selection.ContainsObject(A);
        selection.Toggle(A);
    } else {
        // Both ends are included and either may come first: an anchor at 5 and a click at 2 cover
        // 2, 3, 4 and 5.
        for (int i = std::min(from, to); i <= std::max(from, to); ++i) {
            TAlbum* album = c->Members->GetAlbum(i);
            if (RangeSelectsAlbums)
                selection.Add(album);
            else
                selection.Remove(album);
        }
        // The range is finished, so the next click sets a new anchor instead of stretching this
        // one.
        RangeAnchorAlbum = nullptr;
    }
    // The filter is on only while it holds something, a rule kept wherever this class changes the
    // album selection, since an empty selection stands for all albums.
    selection.Enabled = !selection.IsEmpty();
}

// An element that carries an album of this compilation is a row to drag or select. Any other
// element switches the whole selection between all albums and the deck's album.
void TCompilationRenderer::AlbumListClick(TElem* Element, int X, int Y)
{
    using namespace comp_input;
    TCompRenderInfoSet& state = *GetActiveInfoSet();
    TCompilation* c = state.Compilation;
    if (!Element || !c)
        return;
    TFilterSelectedAlbums& selection = *state.SelectedAlbums;
    auto* album = dynamic_cast<TAlbum*>(ElemObject<TModelItem>(Element->GetValue()));
    if (album && c->IndexOfAlbum(album) >= 0) {
        // The albums a drag would take: the selection in list order, or the album alone.
        TCompilation dragged {QString(), QString()};
        // Walking the members rather than the selection is what gives the drag the list's order.
        for (int i = 0; i < c->Members->Count(); ++i)
            if (selection.ContainsObject(c->Members->GetAlbum(i)))
                dragged.AddAlbum(c->Members->GetAlbum(i));
        if (dragged.Members->Count() == 0)
            dragged.AddAlbum(album);
        // The only selected album can't be toggled off by clicking it, as that would leave an
        // empty selection. The click ends before any drag is offered.
        if (selection.GetCount() == 1 && selection.ContainsObject(album))
            return;
        // The iterator walks songs, so they have to be gathered from the added albums first. Both
        // the compilation and the iterator end with this block, so DragSongs may not keep them.
        dragged.SongsFromMembers();
        auto songs = TSongListIterator::CreateForCompilation(&dragged);
        // A press that became a drag must not also change the selection.
        if (services_.DragSongs(this, songs.get(), X, Y))
            return;
        if (keyHeld(vcl::VK_SHIFT))
            SelectAlbumRange(album);
        else
            selection.Toggle(album);
        selection.Enabled = !selection.IsEmpty();
    } else {
        // Taken before the selection is cleared. With five members, a selection of five shrinks to
        // the deck's album, or to none if that album isn't in this list; a selection of zero to
        // four grows to five.
        const bool allSelected = selection.GetCount() == c->Members->Count();
        selection.Clear();
        // Songs picked one by one are dropped as well, so the new album selection stands alone.
        SongList->SelectedSongs->Clear();
        if (allSelected) {
            if (TAlbum* current = services_.GetDeckAlbum(Kind); current && c->IndexOfAlbum(current) >= 0)
                selection.Add(current);
        } else {
            selection.AddAlbums(*c->Members);
        }
        selection.Enabled = !selection.IsEmpty();
        state.FocusedAlbum = nullptr;
    }
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

// Returns false, with no redraw, when the list is already at the end it was asked to move towards.
bool TCompilationRenderer::scrollAlbums(int delta, int duration)
{
    const int first = std::clamp(FirstVisibleAlbumRow + delta, 0, GetMaxAlbumScroll());
    // The distance really moved, after clamping: from row 8 with a maximum of 10, a delta of 5
    // gives a change of 2. At a row height of 20 the slide is then -40.
    const int change = first - FirstVisibleAlbumRow;
    if (change == 0)
        return false;
    // Set before the redraw, which has to paint the list from its new first row.
    FirstVisibleAlbumRow = first;
    const int rowHeight = SongList->GetAlbumRowHeight();
    const vcl::TRect area
        = vcl::Rect(AlbumListRect.Left, AlbumListRect.Top, AlbumListRect.Right, AlbumListBottom);
    auto anim
        = std::make_unique<TAnimInfo>(area, services_.GetAnimStep(), &services_.OffscreenBitmap().Image(),
                                      duration, -change * rowHeight, 0);
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, std::move(anim));
    return true;
}

void TCompilationRenderer::ScrollAlbumsByWheel(TElem* Element, bool Up, unsigned /*Shift*/,
                                               const vcl::TPoint& /*Point*/)
{
    using namespace comp_input;
    if (!Element)
        return;
    // The element brings the scroll limit in its parameter. It stops downward turns only;
    // scrollAlbums clamps both directions.
    const int limit = static_cast<int>(Element->GetParam());
    if (!Up && FirstVisibleAlbumRow >= limit)
        return;
    scrollAlbums(Up ? -1 : 1, kWheelSlideMs);
}

// Handles single steps and repeats alike. The checks below drop calls that come too soon or no
// longer apply, and scrollAlbums does the move.
void TCompilationRenderer::AlbumScrollRepeat(TElem* Element, int /*X*/, int /*Y*/)
{
    using namespace comp_input;
    if (!Element)
        return;
    const vcl::InputState& input = vcl::Input();
    if (!input.ApplicationActive())
        return;
    const int value = static_cast<int>(Element->GetValue());
    const bool hoverRepeat = value == list_navigator::kRowUpRepeat || value == list_navigator::kRowDownRepeat
        || value == list_navigator::kPageUpRepeat || value == list_navigator::kPageDownRepeat;
    // The repeat values count only while a mouse button is held; the plain row and page values
    // pass without one.
    if (hoverRepeat && input.MouseButtons() == 0)
        return;
    const std::int64_t now = vcl::ClockMs();
    // A tick of 0 means no scroll has been accepted yet, so the first one isn't delayed. Calls
    // dropped here leave the tick alone, so the wait is measured from the last accepted one.
    if (LastAlbumScrollTick != 0 && now - LastAlbumScrollTick < kAlbumRepeatMs)
        return;
    if (gElemManager) {
        const TElem* under = gElemManager->FindRepeatElemAt(gElemManager->GetClientCursorPos());
        // A held button stops scrolling once the mouse has left the repeating elements.
        if (hoverRepeat && !under)
            return;
    }
    LastAlbumScrollTick = now;
    // A page keeps one row in common with the last view: 10 painted rows move by 9. The floor of 1
    // keeps a list with one row or none moving.
    const int page = std::max(1, AlbumRowsPainted - 1);
    int delta = 0;
    int duration = kPageSlideMs;
    switch (value) {
    case list_navigator::kRowUpRepeat:
    case list_navigator::kRowUp:
        delta = -1;
        duration = kRowSlideMs;
        break;
    case list_navigator::kRowDownRepeat:
    case list_navigator::kRowDown:
        delta = 1;
        duration = kRowSlideMs;
        break;
    case list_navigator::kPageUp:
    case list_navigator::kPageUpRepeat:
        delta = -page;
        break;
    case list_navigator::kPageDown:
    case list_navigator::kPageDownRepeat:
        delta = page;
        break;
    default:
        return;
    }
    scrollAlbums(delta, duration);
}

// The element's parameter tells which part of the row was clicked; the negative values have their
// own cases and the rest share the default. A song element stands for its album. Where songs can
// be dragged, the drag is offered first and a taken drag ends the click.
void TCompilationRenderer::AlbumRowClick(TElem* Element, int X, int Y)
{
    using namespace comp_input;
    if (!Element)
        return;
    TModelItem* object = ElemObject<TModelItem>(Element->GetValue());
    auto* song = dynamic_cast<TSong*>(object);
    TAlbum* album = song ? song->Album : dynamic_cast<TAlbum*>(object);
    TCompRenderInfoSet& state = *GetActiveInfoSet();
    TCompilation* displayed = state.Compilation;
    const int param = static_cast<int>(Element->GetParam());
    const bool ctrl = keyHeld(vcl::VK_CONTROL);
    const bool shift = keyHeld(vcl::VK_SHIFT);
    // Does nothing without an album, so the cases can call it unchecked.
    auto show = [&] {
        if (album)
            ShowAlbum(album, true, true, true, nullptr);
    };
    switch (param) {
    case -1: {
        std::unique_ptr<TSongListIterator> songs = CreateSongIterator();
        if (songs && services_.DragSongs(this, songs.get(), X, Y))
            return;
        // With a second list open the click shows the element's album. Otherwise it selects all
        // albums on the current deck, or makes this deck current and starts playback.
        if (SecondListObject) {
            show();
        } else if (IsCurrentDeck()) {
            // Comparing the counts is enough to skip the work when every member is already
            // selected.
            if (displayed && state.SelectedAlbums->GetCount() != displayed->Members->Count()) {
                state.SelectedAlbums->AddAlbums(*displayed->Members);
                state.SelectedAlbums->Enabled = !state.SelectedAlbums->IsEmpty();
            }
            // The panel flashes: one redraw with the flag, the one below without it.
            services_.SetPanelFlash(true);
            services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
            services_.SetPanelFlash(false);
        } else {
            // The deck is switched first, so that playback starts on the panel that has just
            // become current.
            services_.MakeDeckCurrent(Kind);
            StartPlayback(false, false, true, true);
        }
        break;
    }
    case -3:
        // A song's own artist is preferred to its album's, as the two can differ. The case
        // returns, so no redraw is asked for here.
        if (song || album)
            services_.BeginSearch(song ? song->Artist() : album->GetArtistText(), false);
        return;
    case -4:
        if (!album)
            return;
        // With Ctrl the second list is closed before the album's selection is toggled. Without it
        // the album is shown, unless both the panel and its active state are of Kind 0.
        if (ctrl) {
            CloseSecondList();
            SongList->ToggleSelection(album);
        } else if (Kind != 0 || state.Kind != 0) {
            show();
        }
        break;
    case -5: {
        if (!album)
            return;
        std::unique_ptr<TSongListIterator> songs = TSongListIterator::CreateForAlbum(album);
        // The filter has to be in place before FirstSong, so that the start is looked for among
        // the songs it accepts.
        songs->Filter = state.RatingFilter.get();
        songs->FirstSong();
        if (services_.DragSongs(this, songs.get(), X, Y))
            return;
        if (ctrl) {
            // Ctrl treats the album as a whole: if even one of its filtered songs is unselected,
            // all are added; only a fully selected album is removed.
            if (SongList->SelectedSongs->ContainsAll(*songs))
                SongList->SelectedSongs->RemoveAll(*songs);
            else
                SongList->SelectedSongs->AddAll(*songs);
        } else if (SecondListObject) {
            show();
        } else {
            // DragSongs had the iterator and may have moved it, so it goes back to the start. If
            // the filter accepts no song, PlaySong receives null.
            songs->FirstSong();
            PlaySong(songs->IsValid() ? songs->CurrentSong() : nullptr, -1, true, true, false, false);
        }
        break;
    }
    default: {
        if (!album)
            return;
        // No rating filter is set here, unlike in the case above, so a drag from this part offers
        // the album unfiltered.
        std::unique_ptr<TSongListIterator> songs = TSongListIterator::CreateForAlbum(album);
        songs->FirstSong();
        if (services_.DragSongs(this, songs.get(), X, Y))
            return;
        // Shift is tested first and so wins when Ctrl is held as well.
        if (shift) {
            SelectAlbumRange(album);
        } else if (!ctrl) {
            // An album that isn't the latest is shown; the latest one becomes the only selected
            // album instead.
            if (!SongList->IsLatestAlbum(album, false)) {
                show();
            } else {
                state.SelectedAlbums->Clear();
                state.SelectedAlbums->Add(album);
                state.SelectedAlbums->Enabled = true;
            }
        } else if (param != 0) {
            // Ctrl with a positive parameter, or a negative one without its own case, toggles the
            // album in the album filter. With parameter 0 the toggle goes to the song list's
            // selection below.
            TFilterSelectedAlbums& selection = *state.SelectedAlbums;
            selection.Enabled = true;
            // As in AlbumListClick, the last selected album stays selected; the click ends here
            // without a redraw.
            if (selection.GetCount() == 1 && selection.ContainsObject(album))
                return;
            selection.Toggle(album);
            selection.Enabled = !selection.IsEmpty();
        } else {
            SongList->ToggleSelection(album);
        }
        break;
    }
    }
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TCompilationRenderer::CoverHoverEnter(TElem* Element, int /*X*/, int /*Y*/)
{
    if (!Element)
        return;
    // With this option the whole panel is repainted through RepaintAnimated, and HoveredCover is
    // left as it was.
    if (Options.Has(kOptionRepaintAlone)) {
        RepaintAnimated(true, nullptr);
        return;
    }
    TModelItem* object = ElemObject<TModelItem>(Element->GetValue());
    const TElemEvent enter = TElemEvent::Of<&TCompilationRenderer::CoverHoverEnter>(this);
    const TElemEvent leave = TElemEvent::Of<&TCompilationRenderer::CoverHoverLeave>(this);
    // Entering a new cover may be reported before the old one is left, so the old one is drawn
    // back to its resting state first.
    if (HoveredCover && HoveredCover != object)
        DrawRowCover(HoveredCover, vcl::TRect(), true, true, enter, leave, 0);
    HoveredCover = object;
    DrawRowCover(object, vcl::TRect(), false, true, enter, leave, 0);
}

void TCompilationRenderer::CoverHoverLeave(TElem* Element, int /*X*/, int /*Y*/)
{
    if (!Element)
        return;
    if (Options.Has(kOptionRepaintAlone)) {
        RepaintAnimated(true, nullptr);
        return;
    }
    TModelItem* object = ElemObject<TModelItem>(Element->GetValue());
    // A late leave must not disturb a newer hover. After entering A and then B, A has already been
    // drawn back, so A's leave finds B here and does nothing.
    if (object == HoveredCover) {
        HoveredCover = nullptr;
        DrawRowCover(object, vcl::TRect(), true, true,
                     TElemEvent::Of<&TCompilationRenderer::CoverHoverEnter>(this),
                     TElemEvent::Of<&TCompilationRenderer::CoverHoverLeave>(this), 0);
    }
}
