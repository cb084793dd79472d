// The song-list panels' menu mnSongList: made once, its clicks sent to the panel that opened it;
// the power selection of the library's artists; the view-switch guard the panels raise.

#include "library/model/song_list.h"
#include "drawing/elem.h"
#include "library/groups/compilation_list.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "platform/vcl/menus.h"
#include "theater/dialogs/power_selection.h"
#include "theater/views/compilation_renderer.h"
#include "theater/window/frm_images/frm_images.h"
#include "theater/window/menus/song_list_menu.h"
#include "theater/window/playback/commands.h"

void TFrmImages::createSongListMenu()
{
    parts_.songListMenu_ = std::make_unique<vcl::TPopupMenu>(nullptr);
    parts_.songListMenu_->Name = QStringLiteral("mnSongList");
    TSongListMenuHandlers handlers;
    handlers.PanelCommand = [this](int command) { mnPlayListSongsClick(command); };
    handlers.Selection = [this](TSongSelectionCommand Command) { mnDeselectAllTracksClick(Command); };
    handlers.Resort = [this] { mnResortClick(); };
    handlers.ResortSongs = [this] { mnResortSongsClick(); };
    handlers.PowerSelect = [this] { mnPowerSelectClick(); };
    FillSongListMenu(*parts_.songListMenu_, handlers);
}

TCompilationRenderer* TFrmImages::songListMenuPanel() const
{
    // The menu's Tag is the kind of the panel that prepared it, which is its deck: the panel
    // whose check marks the user saw gets the click (the song preview and audio CD panels
    // included, rather than the artist panel in their place).
    const int kind = parts_.songListMenu_ ? parts_.songListMenu_->Tag : -1;
    if (kind < int(TRendererId::Playlist) || kind > int(TRendererId::AudioCD))
        return nullptr;
    return Renderer(TRendererId(kind));
}

void TFrmImages::mnPlayListSongsClick(int command)
{
    TCompilationRenderer* panel = songListMenuPanel();
    if (!panel)
        return;
    // The panel runs a menu command as the button of that number.
    TElem button(command, 0);
    panel->SongListCommand(&button, 0, 0);
}

void TFrmImages::mnDeselectAllTracksClick(TSongSelectionCommand Command)
{
    TCompilationRenderer* panel = songListMenuPanel();
    if (!panel)
        return;
    RunSongSelectionCommand(*panel, Command);
    RedrawScreen(kRedrawNormal);
}

void TFrmImages::mnResortClick()
{
    if (TCompilationRenderer* artist = Renderer(TRendererId::Preview))
        artist->ResortShown();
    RedrawScreen(kRedrawNormal);
}

void TFrmImages::mnResortSongsClick()
{
    TCompilationRenderer* playlist = Renderer(TRendererId::Playlist);
    TCompilation* shown = playlist ? playlist->GetDisplayedCompilation() : nullptr;
    if (shown && shown->Songs->Count() > 0) {
        shown->Resort(false, true, false);
    } else if (TCompilationRenderer* artist = Renderer(TRendererId::Preview)) {
        if (auto* album = dynamic_cast<TAlbum*>(artist->GetCurrentAlbum()))
            album->Songs->Sort();
    }
    RedrawScreen(kRedrawNormal);
}

void TFrmImages::mnPowerSelectClick()
{
    const QStringList names = gArtistCompilations ? ArtistGroupNames(*gArtistCompilations) : QStringList();
    parts_.powerSelection_.reset();
    parts_.powerSelection_ = std::make_unique<TfPowerSelection>(nullptr, *this);
    parts_.powerSelection_->ShowPowerSelection(names);
}

void TFrmImages::SetViewSwitchGuard(bool On)
{
    viewSwitchGuard_ = On;
}
