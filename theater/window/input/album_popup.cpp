/*
 * Works out which items of the theater's context menus show, are enabled, carry a tag or take a
 * new caption, and puts such an answer onto a real menu. AlbumPopupState passes one state through
 * several helper rules, and a later write to an item name replaces an earlier one, so the order of
 * those calls matters. ApplyPopupState then looks each name up in the menu and tidies the
 * separators once visibility is settled. The functions that build a state touch no menu.
 */
#include "theater/window/input/album_popup.h"

#include "foundation/process/help_texts.h"
#include "foundation/text/log.h"
#include "platform/vcl/menus.h"

#include <initializer_list>

using namespace popup_kind;

// A name no rule has written also answers false, although ApplyPopupState leaves such an item at
// its menu default. The lookup uses find because operator[] would add the name to the map.
bool TAlbumPopupState::visible(const QString& name) const
{
    const auto it = Visible.find(name);
    return it != Visible.end() && it->second;
}

namespace {

void setVisible(TAlbumPopupState& state, std::initializer_list<const char*> names, bool visible)
{
    for (const char* name : names)
        state.Visible[QLatin1String(name)] = visible;
}

// True when at least one of the bits is set, not all of them: kind 0x00401 matches kAlbum |
// kHistoryCell through the album bit alone.
bool has(int kind, int bits)
{
    return (kind & bits) != 0;
}

// The picture items below mnImage.
void pictureItems(TAlbumPopupState& s, const TAlbumPopupFacts& f, bool album, bool artistInfo,
                  bool mainPicture)
{
    const int k = f.Kind;
    // An album offers picture items on the main picture or on a browser cover, artist information
    // only on the main picture. While the main picture shows lyrics these items give way to those
    // of lyricsItems, which tests the same fact the other way round.
    const bool image = ((album && (mainPicture || has(k, kBrowserAlbum))) || (artistInfo && mainPicture))
        && !has(k, kNoPictureMenu | kInfoText) && !(mainPicture && f.MainPictureShowsLyrics);
    setVisible(s, {"mnImage", "mnImageSearch"}, image);
    s.CaptionHelpId[QStringLiteral("mnImage")] = artistInfo ? 783 : 784;
    setVisible(s, {"mnImageSetFront"}, image && mainPicture);
    // Written even when the item is hidden, so the enabled state depends only on the picture facts
    // and not on the kind bits.
    s.Enabled[QStringLiteral("mnImageSetFront")]
        = f.PictureFileShown && f.AlbumPictureModeShown && !f.PictureIsFront;
    // The album bit is tested again because image can also be true for artist information without
    // an album.
    setVisible(s, {"mnAutoArtSearch", "mnAutoArtBatchSearch"}, image && has(k, kAlbum));
    setVisible(s, {"mnImageDelete", "mnImageEdit"}, image && f.PictureFileShown && mainPicture);
    // The renames name the file after the album: only for an album picture. The sub-menu also
    // holds the file names' options, which need only an album.
    setVisible(s, {"mnImageRename", "mnImageRenameOptions"}, image && has(k, kAlbum));
    setVisible(s,
               {"mnImageIsFront", "mnImageIsBack", "mnImageIsCD", "mnImageIsInlet", "mnImageIsFrontInside"},
               image && f.PictureFileShown && mainPicture && f.AlbumPictureModeShown);
    setVisible(s, {"mnImageOpenWith"}, image && f.PictureFileShown && mainPicture && f.ImageOpenWithEntries);
    // A true image already implies an album or artist-information bit, so the history cell test is
    // what decides here.
    setVisible(s, {"mnMainImageRefresh"},
               image && has(k, kAlbum | kArtistInfo | kMainPicture) && !has(k, kHistoryCell));
    // Does not depend on image: the two facts alone decide, whatever element was clicked.
    setVisible(s, {"mnImageStoreInFiles"}, f.AlbumPictureModeShown && f.PictureFileShown);
}

void lyricsItems(TAlbumPopupState& s, const TAlbumPopupFacts& f, bool album, bool song, bool mainPicture)
{
    const int k = f.Kind;
    // Away from the main picture a song is required; on it, the lyrics must be showing, and then
    // an album without a song is enough. In that last case edit stays false, so searching is
    // offered but not editing, clearing, copying or pasting.
    const bool lyrics = (song || album) && !has(k, kHistoryCell | kPlaylistTab | kPlaylistHistoryCell)
        && (!mainPicture || f.MainPictureShowsLyrics) && (mainPicture || song) && !has(k, kBrowserAlbum);
    const bool edit = lyrics && song;
    setVisible(s, {"mnLyrics", "mnLyricsSearch"}, lyrics);
    setVisible(s, {"mnLyricsSearchAuto", "mnLyricsEdit", "mnLyricsClear", "mnLyricsSongInstrumental"}, edit);
    setVisible(s, {"mnLyricsSearchAllAuto"}, lyrics && (song || album));
    setVisible(s, {"mnLyricsCopy", "mnLyricsPaste"}, edit && mainPicture);
}

void listItems(TAlbumPopupState& s, const TAlbumPopupFacts& f)
{
    const int k = f.Kind;
    // A history cell counts as an album's only without the main picture, song and playlist history
    // bits. For example, kHistoryCell | kSong hides the item.
    setVisible(s, {"mnRemoveAlbum"},
               has(k, kHistoryCell) && !has(k, kMainPicture | kSong | kPlaylistHistoryCell));
    setVisible(s, {"mnRemoveArtist"},
               has(k, kHistoryCell) && !has(k, kPlaylistHistoryCell) && !f.HasCompilation);
    setVisible(s, {"mnPlaylistEditFilename"}, has(k, kPlaylistFile));
    setVisible(s, {"mnPlaylistClear2", "mnDeletePlaylist", "mnRemovePlaylist"}, has(k, kPlaylistTab));
    setVisible(s, {"mnNewPlaylist", "mnPlayListClear"}, has(k, kPlaylistTab | kPlaylistFile));
    // A playlist tab, or a history cell that is not a playlist's, qualifies, but in both cases
    // only with a compilation in the context.
    setVisible(s, {"mnPlaylistRefreshImage"},
               (has(k, kPlaylistTab) || (has(k, kHistoryCell) && !has(k, kPlaylistHistoryCell)))
                   && f.HasCompilation);
}

// Overrides what the earlier rules wrote, so it has to run after them. With several albums
// selected, the caller's album flag is false and the items that depend on it would otherwise stay
// hidden.
void selectionRule(TAlbumPopupState& s, const TAlbumPopupFacts& f, bool album, bool inList, bool mainPicture)
{
    const int k = f.Kind;
    const QString selectAll = QStringLiteral("mnSelectAll");
    const QString clear = QStringLiteral("mnClearSelection");
    if (has(k, kSelectedAlbums)) {
        setVisible(s, {"mnSelectAll", "mnClearSelection"}, true);
        if (has(k, kBrowserAlbum)) {
            // Replaces the 0 that AlbumPopupState wrote before, which marks a song list's own
            // selection.
            s.Tag[selectAll] = kBrowserSelectionTag;
            s.Tag[clear] = kBrowserSelectionTag;
        }
        setVisible(s, {"mnAlbumAddToPlaylist"}, !inList && f.CustomRendererIdle);
        // The one place that can show this item, since AlbumPopupState hides it first.
        setVisible(s, {"mnPlayInQueue"}, !inList && f.CustomRendererQueueMode);
        setVisible(s, {"mnEnqueue"}, false);
        setVisible(s, {"mnExtPlayerPlayIn"}, f.ExtPlayerPlayIn);
        setVisible(s, {"mnExtPlayerEnqueue"}, f.ExtPlayerEnqueue);
    } else if (album && !has(k, kBrowserAlbum) && !mainPicture) {
        setVisible(s, {"mnSelectAll", "mnClearSelection"}, true);
    }
    // Comes after both branches, so removal stays hidden for a click outside the context list,
    // whatever was decided before.
    if (!f.ClickedInCompilation)
        setVisible(s, {"mnRemoveFromPlaylist", "mnRemoveAlbumFromPlaylist"}, false);
}

}  // namespace

TAlbumPopupState AlbumPopupState(const TAlbumPopupFacts& f)
{
    TAlbumPopupState s;
    const int k = f.Kind;
    // A multiple selection is not treated as an album even when its album bit is set: kind 0x08001
    // gives album false and selected true. Rules that should cover both name both, or test the raw
    // bit.
    const bool album = has(k, kAlbum) && !has(k, kSelectedAlbums);
    const bool selected = has(k, kSelectedAlbums);
    const bool inList = has(k, kPlaylistTab | kQueueEntry | kPlaylistFile);
    const bool artistInfo = has(k, kArtistInfo);
    const bool mainPicture = has(k, kMainPicture);
    const bool song = f.HasSong;

    const bool showAlbums = artistInfo && f.HasItemOrOwner;
    setVisible(s, {"mnArtistShowAlbums"}, showAlbums);
    setVisible(s, {"mnArtistShowSimilar"}, (album || showAlbums) && !mainPicture);
    // Hidden explicitly, because an item left out of the state would keep its menu default. Of
    // these, only mnPlayInQueue can be shown again, by selectionRule.
    setVisible(s,
               {"mnPlayback", "mnPlayInArtistPlaylist", "mnShowInArtistPlaylist", "mnQuickEnqueue",
                "mnHistoryHeader", "mnPlaylistsHeader", "mnImageFileIs", "mnImageStoreInFile",
                "mnAutoArtSearchKeepAll", "mnAlbumArtSearchGoogleAuto", "mnBurnAudioCD", "mnBurnDataCD",
                "mnStudioExplore2", "mnStudioRename2", "mnFilesMoveTo", "mnPlayInQueue", "mnEnqueue",
                "mnInternetArtistURLs"},
               false);
    setVisible(s, {"mnAddToNewPlaylist", "mnAlbumAddToPlaylist"},
               (album || selected || song || artistInfo) && !inList && !mainPicture && f.CustomRendererIdle);
    // Removing the single entry is also withheld in the artist playlist renderer, while removing
    // the album below is not.
    setVisible(s, {"mnRemoveFromPlaylist"},
               (album || selected || song) && inList && !mainPicture && !f.ContextIsArtistRenderer);
    setVisible(s, {"mnRemoveAlbumFromPlaylist"}, (album || selected || song) && inList && !mainPicture);
    // A song takes precedence, then artist information standing alone, then everything else. Kind
    // kArtistInfo | kPlaylistTab without a song gives 782; adding kAlbum gives 781.
    s.CaptionHelpId[QStringLiteral("mnRemoveAlbumFromPlaylist")] = song ? 780
        : (artistInfo && !album && !selected)                           ? 782
                                                                        : 781;
    setVisible(s, {"mnExtPlayerPlayIn"}, (album || song || artistInfo) && f.ExtPlayerPlayIn);
    setVisible(s, {"mnExtPlayerEnqueue"}, (album || song || artistInfo) && f.ExtPlayerEnqueue);
    setVisible(s, {"mnInternet"}, (album || artistInfo) && f.AlbumHasWebLinks);
    setVisible(s, {"mnLastFMMyPage", "N1"}, f.ScrobblerUser);
    setVisible(s, {"mnInternetQueryArtist"}, album || artistInfo);
    setVisible(s, {"mnInternetQueryAlbum"}, album);
    // Tests the raw bits, so the item also shows for a selection that carries the album bit.
    // Without an album in the context it shows but is disabled.
    const bool urls = has(k, kAlbum | kHistoryCell | kArtistInfo | kSong);
    // The artist's links have no source: only the album's list shows.
    setVisible(s, {"mnInternetAlbumURLs"}, urls);
    s.Enabled[QStringLiteral("mnInternetAlbumURLs")] = f.HasAlbum;
    const bool info = artistInfo && mainPicture && has(k, kInfoText);
    setVisible(s, {"mnInfo", "mnInfoSearch", "mnInfoEdit", "mnInfoCopy", "mnInfoPaste"}, info);
    lyricsItems(s, f, album, song, mainPicture);
    setVisible(s, {"mnSelectAll", "mnClearSelection"}, song && !mainPicture);
    // A song list's own selection; the browser's selection below tags them.
    s.Tag[QStringLiteral("mnSelectAll")] = 0;
    s.Tag[QStringLiteral("mnClearSelection")] = 0;
    pictureItems(s, f, album, artistInfo, mainPicture);
    listItems(s, f);
    // Differs from toGo in one case: artist information on the main picture, with nothing else to
    // act on, gets mnToGo but not mnFiles.
    const bool files
        = inList || album || f.HasCompilation || (artistInfo && !mainPicture) || song || selected;
    const bool toGo = inList || album || f.HasCompilation || artistInfo || song || selected;
    setVisible(s, {"mnFiles"}, files);
    setVisible(s, {"mnToGo"}, toGo);
    setVisible(s, {"mnFilesRefresh", "mnFilesManageFolder"}, album);
    setVisible(s, {"mnFilesExplore", "mnStudioEditTags2", "mnStudioSearchInternet2"}, album || song);
    setVisible(s, {"mnFilesOpenWith"}, files && toGo && f.FilesOpenWithEntries);
    // Must stay behind the calls above, because it rewrites visibility and tags they have set.
    selectionRule(s, f, album, inList, mainPicture);
    return s;
}

TAlbumPopupState PlaylistPopupState(int kind)
{
    TAlbumPopupState s;
    const bool newArea = has(kind, kNewPlaylistArea);
    setVisible(s, {"mnPlayListNew"}, newArea);
    setVisible(
        s,
        {"mnPlayListRemove", "mnPlayListDelete", "mnPlayListExport", "mnPlayListRename", "mnPlayListClear"},
        !newArea);
    return s;
}

TAlbumPopupState ArtistInfoPopupState(bool hasItem)
{
    TAlbumPopupState s;
    setVisible(s,
               {"mnArtistBrowseTo", "mnArtistPlay2", "mnArtistShuffle2", "mnArtistShuffleSimilar2",
                "mnArtistPlayBest2", "mnArtistShuffleBest2"},
               hasItem);
    setVisible(s, {"mnArtistLoadAlbums2"}, false);
    return s;
}

TAlbumPopupState StartDirPopupState(bool scanning)
{
    TAlbumPopupState s;
    // Refresh and cancel take opposite values, so exactly one of the two is enabled.
    s.Enabled[QStringLiteral("mnStartDirRefresh")] = !scanning;
    s.CaptionHelpId[QStringLiteral("mnStartDirRefresh")] = scanning ? 785 : 786;
    s.Enabled[QStringLiteral("mnCancelScan")] = scanning;
    return s;
}

namespace {

// A rule naming an item its menu does not have is a fault of the menu's making: logged.
vcl::TMenuItem* itemOf(vcl::TMenuItem* root, const QString& name)
{
    // On null the callers skip just that entry; the remaining entries are still applied.
    vcl::TMenuItem* item = root->FindByName(name);
    if (!item)
        LogWarning(QStringLiteral("Menu item not found: ") + name);
    return item;
}

}  // namespace

// Does nothing without a menu. The state's maps are independent of each other, so an item may
// appear in several of them.
void ApplyPopupState(vcl::TMenuItem* root, const TAlbumPopupState& state)
{
    if (!root)
        return;
    for (const auto& [name, visible] : state.Visible)
        if (vcl::TMenuItem* item = itemOf(root, name))
            item->SetVisible(visible);
    for (const auto& [name, enabled] : state.Enabled)
        if (vcl::TMenuItem* item = itemOf(root, name))
            item->SetEnabled(enabled);
    for (const auto& [name, tag] : state.Tag)
        if (vcl::TMenuItem* item = itemOf(root, name))
            item->Tag = tag;
    // A help file without the text keeps the item's own caption rather than blanking it.
    if (gHelpInfos)
        for (const auto& [name, id] : state.CaptionHelpId)
            if (vcl::TMenuItem* item = itemOf(root, name); item && !gHelpInfos->GetHelpText(id).isEmpty())
                item->SetCaption(gHelpInfos->GetHelpText(id));
    // Has to follow the visibility loop, since it reads which items are visible.
    HideRedundantSeparators(root);
}

// Each separator is hidden first and shown again only when a visible item stands before it and
// another follows. With item, line A, line B, hidden item, item, line C, only line A ends up
// visible: B follows a waiting separator and nothing comes after C.
void HideRedundantSeparators(vcl::TMenuItem* root)
{
    if (!root)
        return;
    vcl::TMenuItem* pending = nullptr;  // a separator shown only when a visible item follows it
    bool anyBefore = false;
    for (int i = 0; i < root->Count(); ++i) {
        vcl::TMenuItem* item = root->Items(i);
        if (item->IsLine()) {
            item->SetVisible(false);
            // A leading separator never starts waiting, and in a run of separators the first one
            // is kept.
            if (anyBefore && !pending)
                pending = item;
            continue;
        }
        // Submenus are tidied even when their parent item is hidden; the parent's own visibility
        // is not changed by it.
        if (item->Count() > 0)
            HideRedundantSeparators(item);
        // A hidden item leaves the waiting separator as it is, so separators around hidden items
        // collapse into one.
        if (!item->Visible())
            continue;
        if (pending)
            pending->SetVisible(true);
        pending = nullptr;
        anyBefore = true;
    }
}
