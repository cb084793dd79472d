#pragma once

// What the theater's context menus show for the element that was right-clicked: the album
// menu's item visibility as a pure function of the element's popup kind bits and a few facts
// of the moment, and the small preparations of the playlist, artist-information and start-folder
// menus. The window fills the facts (it alone knows the renderers, the picture shown and the
// options) and applies the answer to its menu by item name. Window thread only.

#include <QString>

#include <map>

namespace vcl {
class TMenuItem;
}

// The popup kind bits the painters register with an element's menu.
namespace popup_kind {
inline constexpr int kAlbum = 0x00001;
inline constexpr int kHistoryCell = 0x00002;
inline constexpr int kPlaylistTab = 0x00004;
inline constexpr int kQueueEntry = 0x00008;
inline constexpr int kPlaylistFile = 0x00020;
inline constexpr int kNewPlaylistArea = 0x00040;
inline constexpr int kArtistInfo = 0x00080;
inline constexpr int kMainPicture = 0x00200;
inline constexpr int kSong = 0x00400;
inline constexpr int kPlaylistHistoryCell = 0x00800;
inline constexpr int kNoPictureMenu = 0x01000;
inline constexpr int kInfoText = 0x02000;
inline constexpr int kBrowserAlbum = 0x04000;
inline constexpr int kSelectedAlbums = 0x08000;
// An artist link of the information text: searched as the link's text, without album.
inline constexpr int kArtistLink = 0x20000;
}  // namespace popup_kind

// The facts of the moment the album menu depends on besides the kind bits.
struct TAlbumPopupFacts {
    int Kind = 0;
    bool HasSong = false;  // the context holds a song
    bool HasAlbum = false;  // the context holds an album
    bool HasCompilation = false;  // the context holds a compilation
    bool HasItemOrOwner = false;  // the element carries an item or an owner
    bool CustomRendererIdle = false;  // the custom playlist renderer is idle
    bool CustomRendererQueueMode = false;  // ... and shows its queues
    bool ContextIsArtistRenderer = false;  // the context renderer is the artist playlist renderer
    bool ExtPlayerPlayIn = false;  // cbExtPlayerMenuPlayIn
    bool ExtPlayerEnqueue = false;  // cbExtPlayerMenuEnqueue
    bool AlbumHasWebLinks = false;  // "*.url" files of the album or the program's link list
    bool ScrobblerUser = false;  // scrobbler enabled and a user name entered
    bool MainPictureShowsLyrics = false;
    bool PictureFileShown = false;  // the main picture shows a picture that has a file
    bool AlbumPictureModeShown = false;
    bool PictureIsFront = false;  // the shown picture is already the album's front picture
    bool ImageOpenWithEntries = false;  // the picture open-with list has entries
    bool FilesOpenWithEntries = false;  // the files open-with list has entries
    bool ClickedInCompilation = true;  // the clicked song or album belongs to the context list
};

// The tag of "Select All" and "Clear Selection" over the browser's selected albums, which they
// clear too.
inline constexpr int kBrowserSelectionTag = -2;

// The album menu's answer: visibility and enabling by item name (items not named keep the
// menu's defaults), caption help ids and tags.
struct TAlbumPopupState {
    std::map<QString, bool> Visible;
    std::map<QString, bool> Enabled;
    std::map<QString, int> CaptionHelpId;
    std::map<QString, int> Tag;
    bool visible(const QString& name) const;
};

// The album menu (mnAlbumPopup) for these facts, the selection rule applied last.
TAlbumPopupState AlbumPopupState(const TAlbumPopupFacts& facts);

// Applies a state to a menu's items found by name (captions from the help texts), then hides
// the separators that would lead, trail or follow another separator among the visible items.
void ApplyPopupState(vcl::TMenuItem* root, const TAlbumPopupState& state);
void HideRedundantSeparators(vcl::TMenuItem* root);

// The playlist menu: "new playlist" only over the empty area, the list commands only elsewhere.
TAlbumPopupState PlaylistPopupState(int kind);
// The artist-information menu: browse, play and shuffle (the albums, the similar artists, the best
// songs) only with an item; loading albums never.
TAlbumPopupState ArtistInfoPopupState(bool hasItem);
// The start-folder menu: refresh or cancel, by whether the folder scanner runs.
TAlbumPopupState StartDirPopupState(bool scanning);
