// The song-list panels' title menus and the playlist name box. mnPlaylist carries the playlist
// panel's commands as item Tags: the panel's own command table acts on its active tab, so the
// window only hands the Tag over. A tab's right click offers the list commands; the area for a
// new playlist offers "New Playlist" alone. mnPreviewHeader carries the song-list items of the
// other panels, checked and tagged by the panel that pops it up.

#include "drawing/elem.h"
#include "foundation/gui/window_helpers.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/std_controls.h"
#include "theater/views/compilation_renderer.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/input/album_popup.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/input/popup.h"
#include "theater/window/playback/commands.h"

namespace {

struct TTaggedItem {
    const char* name;  // nullptr: a separator
    const char* caption;
    int tag;
};

// The playlist panel's commands by Tag; "Save" is kept for the command table but not offered.
constexpr TTaggedItem kPlaylistItems[] = {
    {"mnPlayListNew", "New Playlist", TCompilationRenderer::kPlaylistNewCommand},
    {nullptr, nullptr, 0},
    {"mnPlayListAdd", "Add Playlist..", 1},
    {"mnPlayListImport", "Import Playlist...", 9},
    {"mnPlayListSave", "Save", 2},
    {"mnPlayListExport", "Export Playlist...", 8},
    {nullptr, nullptr, 0},
    {"mnPlayListRename", "Rename Playlist", 6},
    {"mnPlayListClear", "Remove all Songs", TCompilationRenderer::kPlaylistClearCommand},
    {nullptr, nullptr, 0},
    {"mnPlayListRemove", "Remove Playlist", 4},
    {"mnPlayListDelete", "Delete Playlist from Disk", 5},
};

// The song-list commands a panel's title menu offers, by Tag.
constexpr TTaggedItem kHeaderItems[] = {
    {"mnHeaderRandom", "Shuffle", 4},
    {"mnHeaderRepeat", "Repeat All", 5},
    {nullptr, nullptr, 0},
    {"mnHeaderShowArtist", "Show Artist", 1},
    {"mnHeaderShowAlbum", "Show Album", 2},
    {"mnHeaderShowRatings", "Show Rating", 3},
    {"mnHeaderShowLyrics", "Show Lyrics", 13},
    {"mnHeaderShowSpeaker", "Show Speaker", 15},
    {nullptr, nullptr, 0},
    {"mnHeaderExport", "Export as Playlist...", 7},
};

template <std::size_t N>
void addTaggedItems(vcl::TPopupMenu& menu, const TTaggedItem (&items)[N], const vcl::TNotifyEvent& click)
{
    for (const TTaggedItem& item : items) {
        if (!item.name) {
            AddMenuItem(menu.Items(), QStringLiteral("-"), 0, nullptr);
            continue;
        }
        AddMenuItem(menu.Items(), QLatin1String(item.caption), item.tag, click)->Name
            = QLatin1String(item.name);
    }
}

constexpr int kNameBoxHeight = 22;

}  // namespace

void TFrmImages::createPlaylistMenus()
{
    parts_.playlistMenu_ = std::make_unique<vcl::TPopupMenu>(this);
    parts_.playlistMenu_->Name = QStringLiteral("mnPlaylist");
    addTaggedItems(*parts_.playlistMenu_, kPlaylistItems,
                   [this](vcl::TComponent* sender) { mnPlayListClick(sender); });
    parts_.playlistMenu_->Items()->FindByName(QStringLiteral("mnPlayListSave"))->SetVisible(false);
    // The right click's element tells its kind; the title bar's button opens the menu on the
    // shown playlist, as a tab does.
    parts_.playlistMenu_->OnPopup = [this](vcl::TComponent*) {
        const bool rightClick
            = parts_.popup_ && parts_.mouse_ && parts_.Popup().OpenPopup == parts_.playlistMenu_.get();
        ApplyPopupState(parts_.playlistMenu_->Items(),
                        PlaylistPopupState(rightClick ? parts_.Mouse().Popup.PopupKind : 0));
    };

    parts_.previewHeaderMenu_ = std::make_unique<vcl::TPopupMenu>(this);
    parts_.previewHeaderMenu_->Name = QStringLiteral("mnPreviewHeader");
    addTaggedItems(*parts_.previewHeaderMenu_, kHeaderItems,
                   [this](vcl::TComponent* sender) { mnPreviewHeaderClick(sender); });
    // The panel tags the menu with its kind before it opens; the artist panel never shows the
    // artist's name in its rows.
    parts_.previewHeaderMenu_->OnPopup = [this](vcl::TComponent*) {
        parts_.previewHeaderMenu_->Items()
            ->FindByName(QStringLiteral("mnHeaderShowArtist"))
            ->SetVisible(parts_.previewHeaderMenu_->Tag != int(TRendererId::Preview));
    };

    eFilename = new vcl::TEdit(this);
    eFilename->Name = QStringLiteral("eFilename");
    eFilename->SetParent(this);
    eFilename->SetBounds(0, 0, 100, kNameBoxHeight);
    eFilename->SetVisible(false);
    eFilename->SetEnabled(false);
}

void TFrmImages::mnPlayListClick(vcl::TComponent* Sender)
{
    TCompilationRenderer* custom = Renderer(TRendererId::Playlist);
    if (!custom)
        return;
    TElem command(Sender->Tag, 0);
    custom->PlaylistMenuCommand(&command);
}

void TFrmImages::mnPreviewHeaderClick(vcl::TComponent* Sender)
{
    const int kind = parts_.previewHeaderMenu_->Tag;
    if (kind < 0 || kind >= int(renderers_.size()) || !renderers_[std::size_t(kind)])
        return;
    TElem command(Sender->Tag, 0);
    renderers_[std::size_t(kind)]->SongListCommand(&command, 0, 0);
}
