// The album menu's outside programs and folder commands on the window: the songs of the right
// click (the browser's selected songs first) go to the outside player or to a ".m3u" "Open with"
// program (the player browsed to on the "External Player" page first) as one playlist; "Explore..." shows the song file, or the album's folder, in the
// desktop's file manager; "Scan for Changes" reads the album's folder again; the studio's
// commands go to the studio with the album's folders and song; "Album URLs" opens a link the
// user dropped on the album in the browser; "My Page" opens the user's page of the scrobbling
// service.

#include "audio/playback_manager.h"
#include "foundation/files/wide_paths.h"
#include "foundation/gui/window_helpers.h"
#include "foundation/process/command_record.h"
#include "foundation/process/instance_lookup.h"
#include "library/model/album.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "library/scan/file_manager.h"
#include "online/http/url_helpers.h"
#include "online/services/scrobbler.h"
#include "online/services/web_browser.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/menus.h"
#include "platform/xdg/file_manager.h"
#include "theater/views/album_browser.h"
#include "theater/views/theater_view_services.h"
#include "theater/window/adapters/menus_host.h"
#include "theater/window/base/settings.h"
#include "theater/window/base/window.h"
#include "theater/window/input/album_popup.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/menus/take_out.h"
#include "theater/window/options/scrobbler_page.h"
#include "theater/window/picture/album_links.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Any name of the type: the list is the type's, read once for its extension.
const QString kPlaylistType = QStringLiteral("OpenWithPlaylist.m3u");

}  // namespace

void TWindowMenuHost::PrepareFilesItems(TAlbumPopupFacts& facts)
{
    const bool active = views_.IsExtPlayerActive();
    facts.ExtPlayerPlayIn = active && settings_.ExtPlayer.ExtPlayerMenuPlayIn;
    facts.ExtPlayerEnqueue = active && settings_.ExtPlayer.ExtPlayerMenuEnqueue;
    if (!menus_)
        return;
    QStringList names;
    for (const TOpenWithProgram& program : filesOpenWith())
        names << program.Name;
    facts.FilesOpenWithEntries = !names.isEmpty();
    menus_->FillFilesOpenWith(views_.mnAlbumPopup(), names);

    albumUrlFiles_.clear();
    QStringList links;
    if (const TAlbum* album = mouse_ ? mouse_->Popup.PopupAlbum : nullptr)
        albumUrlFiles_ = AlbumLinkFiles(*album);
    for (const QString& file : albumUrlFiles_)
        links << QFileInfo(file).completeBaseName();
    facts.AlbumHasWebLinks = !links.isEmpty();
    menus_->FillAlbumUrls(views_.mnAlbumPopup(), links);
}

void TWindowMenuHost::SetExtPlayers(const QList<TExtPlayer>& players)
{
    browsedPlayers_.clear();
    for (const TExtPlayer& player : players)
        if (player.Custom)
            browsedPlayers_.append({player.Name, player.Command, QString()});
}

QList<TOpenWithProgram> TWindowMenuHost::filesOpenWith()
{
    return browsedPlayers_ + openWithPrograms(kPlaylistType);
}

void TWindowMenuHost::PrepareScrobblerItems(TAlbumPopupFacts& facts)
{
    facts.ScrobblerUser = scrobbler_ && scrobbler_->Enabled && !scrobbler_->Username.isEmpty();
}

void TWindowMenuHost::LastFmMyPage()
{
    if (scrobbler_ && !scrobbler_->Username.isEmpty())
        OpenUrlInBrowser(TScrobblerPage::UserPage(scrobbler_->Username));
}

void TWindowMenuHost::OpenAlbumLink(int index)
{
    if (index >= 0 && index < albumUrlFiles_.size())
        OpenUrlInBrowser(ReadUrlShortcut(albumUrlFiles_[index]));
}

void TWindowMenuHost::ExtPlayerEnqueue(bool enqueue)
{
    if (!gPlaybackManager || !mouse_)
        return;
    const std::unique_ptr<TSongListIterator> songs
        = TakeOutSongs(mouse_->Popup, browser_ ? browser_->GetSelectedSongs() : nullptr);
    if (!songs || !gPlaybackManager->PlayExternal(songs.get(), enqueue))
        return;
    if (settings_.ExtPlayer.ExtPlayerClearSelection && browser_)
        browser_->ClearSongSelection();
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

void TWindowMenuHost::OpenFilesWith(int index)
{
    const QList<TOpenWithProgram> programs = filesOpenWith();
    if (!mouse_ || index < 0 || index >= programs.size())
        return;
    const std::unique_ptr<TSongListIterator> songs
        = TakeOutSongs(mouse_->Popup, browser_ ? browser_->GetSelectedSongs() : nullptr);
    if (!songs)
        return;
    // The playback manager's private playlist file, which the next hand-over replaces.
    const QString playlist = gPlaybackManager ? gPlaybackManager->WritePlaylist(songs.get()) : QString();
    if (playlist.isEmpty())
        return;
    RunCommandLine(window_.Form().Handle(), programs[index].Command, playlist);
    if (browser_)
        browser_->ClearSongSelection();
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}

bool TWindowMenuHost::getStudioPaths(TStudioPaths& paths) const
{
    if (!mouse_)
        return false;
    const TPopupContext& context = mouse_->Popup;
    TAlbum* album = context.PopupAlbum ? context.PopupAlbum
        : context.PopupSong            ? context.PopupSong->Album
                                       : nullptr;
    if (!album || !gFileManager || gFileManager->CheckAlbumFolder(album->Folder) != 0)
        return false;
    TSong* song = context.PopupSong;
    if (!song && album->Songs && album->Songs->Count() > 0)
        song = album->Songs->GetSong(0);
    paths.Folder = album->Folder;
    paths.Root = gFileManager->GetStartDirectoryOf(album->Folder);
    if (paths.Root.isEmpty())
        paths.Root = GetParentFolder(album->Folder,
                                     std::min(2, int(album->Folder.count(QLatin1Char('/'))) - 1), false);
    paths.File = song && QFileInfo(song->FullPath()).isFile() ? song->FullPath() : QString();
    return true;
}

void TWindowMenuHost::ExploreFiles()
{
    TStudioPaths paths;
    if (getStudioPaths(paths))
        ShowInFileManager(paths.File.isEmpty() ? paths.Folder : paths.File);
}

void TWindowMenuHost::StudioCommand(int tag)
{
    TStudioPaths paths;
    if (!getStudioPaths(paths))
        return;
    TCommandRecord record;
    record.SetInt32(TCommandRecord::kStudioAction, tag);
    record.SetText(TCommandRecord::kRootFolder, paths.Root);
    record.SetText(TCommandRecord::kFolderToOpen, paths.Folder);
    record.SetText(TCommandRecord::kFileToSelect, paths.File);
    SendToStudioOrStart(record);
}

// The user asks after changing the folder: it is read again each time, where the views' own
// check (VerifyAlbum) reads a folder only once. A missing folder is the check's question.
void TWindowMenuHost::RescanAlbum()
{
    if (!mouse_ || !gFileManager || !mouse_->Popup.PopupAlbum)
        return;
    const QString folder = mouse_->Popup.PopupAlbum->Folder;
    const vcl::TCursor before = vcl::ScreenCursor();
    vcl::SetScreenCursor(vcl::crHourGlass);
    if (gFileManager->CheckAlbumFolder(folder) == 0)
        gFileManager->ScanFolder(folder, false);
    vcl::SetScreenCursor(before);
    views_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}
