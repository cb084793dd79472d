// The playlist panel's playlists: names and files of new playlists, new, add, import, save,
// remove, delete and clear, and the playlist menu's commands.

#include "covers/manager/album_bitmaps.h"
#include "covers/manager/main_picture.h"
#include "covers/manager/pic_info.h"
#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/safe_save.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/help_texts.h"
#include "foundation/text/log.h"
#include "library/files/winamp_playlist.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "platform/vcl/cursors.h"
#include "platform/vcl/prompt.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/remembered_selections.h"
#include "theater/views/theater_view_services.h"

#include <QFile>

#include <algorithm>
#include <memory>

namespace {

// Help texts: the base name of unnamed playlists, the delete question's text and caption, and
// the question before a queue is emptied.
constexpr int kUnnamedBaseText = 704;
constexpr int kDeleteQuestionText = 705;
constexpr int kDeleteQuestionCaption = 706;
constexpr int kClearQueueText = 770;
constexpr int kClearQueueCaption = 771;
// Unnamed playlists are numbered up to this.
constexpr int kMaxUnnamedNumber = 1000;

namespace command {
constexpr int kAddPlaylist = 1;
constexpr int kSave = 2;
// This value and the clearing command's come from the class; they must differ from the numbers
// here, since equal case labels in PlaylistMenuCommand do not compile.
constexpr int kNewPlaylist = TCompilationRenderer::kPlaylistNewCommand;
constexpr int kRemovePlaylist = 4;
constexpr int kDeleteFromDisk = 5;
constexpr int kRenamePlaylist = 6;
constexpr int kRemoveAllSongs = TCompilationRenderer::kPlaylistClearCommand;
constexpr int kExportPlaylist = 8;
constexpr int kImportPlaylist = 9;
// From the title bar: its menu button, and the reload of the playlist's pictures.
constexpr int kTitleMenu = 0;
constexpr int kReloadPictures = 40;
}  // namespace command

const QString kPlaylistExt = QStringLiteral(".m3u");

// Gives an empty text while gHelpInfos is null; unnamed playlists are then called just "(1)",
// "(2)" and so on.
QString HelpText(int id)
{
    return gHelpInfos ? gHelpInfos->GetHelpText(id) : QString();
}

QString PlaylistFileOf(const QString& folder, const QString& base)
{
    return JoinPath(folder, base + kPlaylistExt);
}

// Whether the tab lists a playlist whose file has that base name (case ignored).
bool TabHoldsName(const TAlbumHistory& tab, const QString& base)
{
    for (int i = 0; i < tab.GetCount(); ++i) {
        // Entries that are not compilations fail the cast and are passed over. Folder and
        // extension play no part, so a listed mix.M3U from elsewhere also takes the name "Mix".
        const auto* playlist = dynamic_cast<const TCompilation*>(tab.GetEntry(i));
        if (playlist && ExtractBaseNameW(playlist->PlaylistFile).compare(base, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The busy cursor for the life of the object, the normal one afterwards.
class TBusyCursor {
public:
    TBusyCursor() { vcl::SetScreenCursor(vcl::crHourGlass); }
    // Sets the normal cursor, not the one that was there before, so an inner object would end the
    // hourglass of an outer one.
    ~TBusyCursor() { vcl::SetScreenCursor(vcl::crDefault); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// The playlist file chosen in the open or save dialog; empty when cancelled.
QString AskPlaylistFile(bool save, const QString& folder, const QString& name)
{
    vcl::TFileDialogRequest request;
    request.Save = save;
    request.Filter = QStringLiteral("Playlists (*.m3u)|*.m3u|All files|*");
    request.InitialDir = folder;
    request.FileName = name;
    return vcl::Prompt().FileDialog(request) ? request.FileName : QString();
}

}  // namespace

// Works out a file for a playlist without a usable name, such as the base text plus "(3).m3u". A
// counter of -1 means that no number was looked up yet; later calls just add one, and
// MakeUniqueFileName settles a clash with a file that is already there. A call has lasting
// effects: it moves the counter and deletes a picture.
QString TCompilationRenderer::nextUnnamedFile(const QString& folder)
{
    const QString base = HelpText(kUnnamedBaseText);
    auto numbered
        = [&](int n) { return JoinPath(folder, base + QStringLiteral("(%1)").arg(n) + kPlaylistExt); };
    if (UnnamedPlaylistCounter == -1) {
        // The first free number; a missing "(1)" file counts as 1 as well.
        UnnamedPlaylistCounter = std::max(1, NextCopyNumber(numbered(1)));
        UnnamedPlaylistCounter = std::min(UnnamedPlaylistCounter, kMaxUnnamedNumber);
    } else {
        ++UnnamedPlaylistCounter;
    }
    const QString file = MakeUniqueFileName(numbered(UnnamedPlaylistCounter));
    // A .bmp of this base name can be left from an earlier playlist; it goes now, so the new one
    // does not start with a foreign picture.
    DeleteFileSafe(ChangeFileExtW(file, QStringLiteral(".bmp")), true);
    return file;
}

// Returns a base name without folder or extension, empty when there is no such tab. The name has
// to be free twice: the first step avoids files on the disk, the loop avoids listed playlists,
// which may have no file yet or lie in another folder.
QString TCompilationRenderer::MakePlaylistFileName(const QString& Name_, int TabIndex)
{
    const TAlbumHistory* tab = tabAt(TabIndex);
    if (!tab)
        return QString();
    const QString valid = MakeValidFileName(Name_, false);
    const QString file = valid.isEmpty() ? nextUnnamedFile(tab->Folder)
                                         : MakeUniqueFileName(PlaylistFileOf(tab->Folder, valid));
    const QString base = ExtractBaseNameW(file);
    QString name = base;
    // If "Mix" is listed, the next try is "Mix - 0", then "Mix - 1". The number is added to base
    // and not to the last try, so suffixes do not pile up.
    for (int n = 0; TabHoldsName(*tab, name); ++n)
        name = base + QStringLiteral(" - %1").arg(n);
    return name;
}

// A valid name is taken as it is, without a search for a free one, which is MakePlaylistFileName's
// work. With AddToTab false the new object is not handed to the tab, so the caller has to keep and
// free it.
TCompilation* TCompilationRenderer::CreatePlaylist(const QString& Name_, bool Show, int TabIndex,
                                                   bool AddToTab)
{
    TAlbumHistory* tab = tabAt(TabIndex);
    if (!tab)
        return nullptr;
    tab->SavePlaylists();
    const QString valid = MakeValidFileName(Name_, false);
    const QString file = valid.isEmpty() ? nextUnnamedFile(tab->Folder) : PlaylistFileOf(tab->Folder, valid);
    auto* playlist = new TCompilation(file, file);
    if (AddToTab) {
        tab->Insert(playlist, nullptr, 0, false);
        if (Show)
            ShowHistoryEntry(-1);
    }
    return playlist;
}

TCompilation* TCompilationRenderer::NewPlaylist(const QString& Name_, int TabIndex, bool AddAndShow)
{
    if (!AddAndShow)
        return CreatePlaylist(Name_, false, -1, false);
    const int tabIndex = TabIndex == -1 ? ActiveHistory : TabIndex;
    TCompilation* shown = GetShownCompilation();
    // An empty playlist that has a file is taken out of the tab first; DeleteFile is false, so the
    // file stays. DeletePlaylist frees the object, so shown must not be used after this.
    if (tabIndex == ActiveHistory && shown && shown->IsPlaylist() && FileExistsW(shown->PlaylistFile)
        && shown->Members->Count() == 0)
        DeletePlaylist(shown, false, true);
    TCompilation* playlist = CreatePlaylist(Name_, tabIndex == ActiveHistory, -1, true);
    if (!playlist)
        return nullptr;
    DeleteFileSafe(playlist->GetThumbnailName(), true);
    ShowAlbum(playlist, false, true, false, nullptr);
    return playlist;
}

bool TCompilationRenderer::AddPlaylistFile(int TabIndex, const QString& Path)
{
    TAlbumHistory* tab = tabAt(TabIndex);
    return tab && tab->AddPlaylistFile(Path, true) != nullptr;
}

// Takes a playlist out of the tab and frees it, so the caller's pointer is dead after a true
// result, except after the early return that keeps the tab's last empty playlist. False means that
// nothing was touched: no tab, a null pointer or a playlist the tab does not list.
bool TCompilationRenderer::DeletePlaylist(TCompilation* Playlist, bool DeleteFile, bool ReplaceWithNew)
{
    TAlbumHistory* tab = tabAt(-1);
    if (!tab || !Playlist || tab->IndexOf(Playlist) < 0)
        return false;
    // A sole entry that is empty and has no file is kept: removing it would just lead to another
    // empty playlist being created below.
    if (!FileExistsW(Playlist->PlaylistFile) && Playlist->Members->Count() == 0 && tab->GetCount() == 1)
        return true;

    TBusyCursor busy;
    if (DeleteFile) {
        DeleteFileSafe(Playlist->PlaylistFile, true);
        DeleteFileSafe(Playlist->GetThumbnailName(), true);
    }
    // The tab owned the playlist: it is freed once nothing shows it any more.
    std::unique_ptr<TCompilation> removed(Playlist);
    // From here the holders of the pointer let go in turn: the tab, its focus, the remembered
    // selections and both info sets. removed is destroyed before busy, so the hourglass stays up
    // while the playlist is freed.
    tab->RemoveEntry(Playlist);
    if (tab->FocusItem == Playlist)
        tab->FocusItem = nullptr;
    Selections->Forget(Playlist);
    if (Playlist == GetShownCompilation()) {
        PrimaryInfo->SetCompilation(nullptr, false);
        PrimaryInfo->FocusedAlbum = nullptr;
        // The tab is not left empty: if this was its last entry, an unnamed playlist is created
        // and shown even with ReplaceWithNew false.
        if (ReplaceWithNew || tab->GetCount() == 0)
            CreatePlaylist(QString(), true, -1, true);
        else
            ShowHistoryEntry(-1);
    }
    if (SecondaryInfo->Compilation == Playlist) {
        SecondaryInfo->SetCompilation(nullptr, false);
        CloseSecondList();
    }
    return true;
}

bool TCompilationRenderer::ConfirmPlaylistDelete(const QString& NameFile) const
{
    const QString text
        = HelpText(kDeleteQuestionText).replace(QStringLiteral("%s"), ExtractBaseNameW(NameFile));
    return vcl::Prompt().MessageBox(text, HelpText(kDeleteQuestionCaption),
                                    vcl::MB_YESNO | vcl::MB_ICONWARNING)
        == vcl::IDYES;
}

void TCompilationRenderer::ClearPlaylist(TCompilation* C)
{
    if (!IsPlaylistKind() || !C)
        return;
    // Taking from the end keeps the indices of the remaining albums. The loop relies on
    // RemoveAlbum lowering the count; otherwise it would not end.
    while (C->Members->Count() > 0)
        C->RemoveAlbum(C->Members->GetAlbum(C->Members->Count() - 1));
    C->Modified = true;
    FirstVisibleAlbumRow = 0;
    PrimaryInfo->FocusedAlbum = nullptr;
    SecondaryInfo->FocusedAlbum = nullptr;
}

// Brings playlists into the tab's folder and lists them, starting with the last of Files. A copy
// is built from the lines that LoadPlaylist returns, not from the raw bytes, and is written as
// UTF-8 with CR LF after each line.
void TCompilationRenderer::ImportPlaylists(const QStringList& Files)
{
    TAlbumHistory* tab = tabAt(-1);
    if (!tab)
        return;
    for (qsizetype i = Files.size() - 1; i >= 0; --i) {
        const QString& source = Files[i];
        const QString target = JoinPath(tab->Folder, ExtractFileNameW(source));
        // A file that already lies in the tab's folder has target equal to source; it is neither
        // asked about nor rewritten, just added.
        if (FileExistsW(target) && target != source) {
            const QString text = QStringLiteral("Playlist already exists:\n\r") + ExtractFileNameW(source)
                + QStringLiteral("\n\r\n\r") + QStringLiteral("Do you want to overwrite it ?");
            const int answer
                = vcl::Prompt().MessageBox(text, text, vcl::MB_YESNOCANCEL | vcl::MB_ICONWARNING);
            // No skips this file and goes on; Cancel ends the whole import, though files handled
            // before it stay imported.
            if (answer == vcl::IDNO)
                continue;
            if (answer != vcl::IDYES)
                return;
        }
        if (target != source) {
            bool relative = false;
            const QStringList lines = TWinampPlaylist::LoadPlaylist(source, relative, true);
            QByteArray content;
            for (const QString& line : lines)
                content += line.toUtf8() + "\r\n";
            // A copy that could not be written is logged and not listed; the next file still gets
            // its turn.
            if (!SaveFileSafely(target, content, 0)) {
                LogError(QStringLiteral("Could not import the playlist %1 to %2").arg(source, target));
                continue;
            }
        }
        tab->AddPlaylistFile(target, true);
    }
}

// Runs the command whose number is the element's Value. A case that leaves by return, as after a
// cancelled file dialog, skips the cursor reset and the redraw at the bottom; a case that leaves
// by break gets both.
void TCompilationRenderer::PlaylistMenuCommand(TElem* Element)
{
    if (!Element)
        return;
    TCompilation* displayed = GetDisplayedCompilation();
    switch (Element->Value) {
    case command::kAddPlaylist:
    case command::kImportPlaylist: {
        const QString file = AskPlaylistFile(false, GetPlaylistFolder(), QString());
        if (file.isEmpty())
            return;
        {
            // The block around this object ends the hourglass before ShowHistoryEntry runs.
            TBusyCursor busy;
            if (Element->Value == command::kImportPlaylist)
                ImportPlaylists(QStringList {file});
            else
                AddPlaylistFile(-1, file);
        }
        ShowHistoryEntry(-1);
        break;
    }
    case command::kSave: {
        if (!displayed)
            return;
        QString file = AskPlaylistFile(true, GetPlaylistFolder(), ExtractFileNameW(displayed->PlaylistFile));
        if (file.isEmpty())
            return;
        // A typed "Mix" becomes Mix.m3u, while "Mix.txt" keeps its own extension.
        if (ExtractFileExtW(file).isEmpty())
            file += kPlaylistExt;
        TBusyCursor busy;
        if (!displayed->SaveToPlaylist(file, true, nullptr))
            LogError(QStringLiteral("Could not save the playlist %1").arg(file));
        break;
    }
    case command::kNewPlaylist:
        NewPlaylist(QString(), ActiveHistory, true);
        break;
    case command::kRemovePlaylist:
        DeletePlaylist(displayed, false, false);
        break;
    case command::kDeleteFromDisk: {
        if (!displayed)
            return;
        const TCompilation* shown = GetShownCompilation();
        // The question is asked just when there is a file to lose; a playlist without one goes at
        // once.
        if (FileExistsW(displayed->PlaylistFile)
            && !ConfirmPlaylistDelete(shown ? shown->PlaylistFile : displayed->PlaylistFile))
            break;
        DeletePlaylist(displayed, true, false);
        break;
    }
    case command::kRemoveAllSongs: {
        // The tab with index 0 is cleared without a question; in the others just a Yes goes on.
        // ClearPlaylist itself turns down a null compilation.
        if (ActiveHistory != 0
            && vcl::Prompt().MessageBox(HelpText(kClearQueueText), HelpText(kClearQueueCaption),
                                        vcl::MB_YESNO | vcl::MB_ICONWARNING)
                != vcl::IDYES)
            break;
        ClearPlaylist(GetActiveInfoSet()->Compilation);
        break;
    }
    case command::kRenamePlaylist:
        BeginRename();
        break;
    case command::kExportPlaylist:
        if (!GetCurrentAlbum())
            return;
        exportSongList(0, 0);
        break;
    case command::kTitleMenu: {
        // The playlist panel's own menu; the other panels share the song-list menu's items.
        vcl::TPopupMenu* menu = services_.FindMenu(Kind == 0 ? QStringLiteral("mnPlaylist")
                                                             : QStringLiteral("mnPreviewHeader"));
        if (!menu)
            return;
        if (Kind != 0)
            PrepareSongListMenu(*menu);
        popupAtCursor(*menu);
        break;
    }
    case command::kReloadPictures:
        if (displayed && services_.MainPicture())
            services_.MainPicture()->Manager().ReloadPictures(displayed, pkCompilation);
        break;
    default:
        return;
    }
    vcl::SetScreenCursor(vcl::crDefault);
    services_.RedrawScreen(TTheaterViewServices::kRedrawNormal, nullptr);
}
