// The song-list panel's settings section, its tab files and the playlist named on the command
// line.

#include "audio/song_in_play.h"
#include "foundation/system/settings_store.h"
#include "foundation/system/system_services.h"
#include "library/filters/rating_filter.h"
#include "library/filters/set_filters.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "theater/views/album_history.h"
#include "theater/views/comp_render_info_set.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/history_pruning.h"
#include "theater/views/remembered_selections.h"
#include "theater/views/setting_keys.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/theater_view_services.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace {

// Tab files hold at most this many entries, and a tab keeps at most a tenth of them as albums.
constexpr int kHistoryLastIndex = 200;
constexpr int kHistoryAlbumLimit = kHistoryLastIndex / 10;
// The entry the history pruning starts from when the settings are saved.
constexpr int kPruneStart = 5;
// What is written as the rating filter when nothing is in play (unrated songs included, no
// minimum).
constexpr int kIdleRatingFilter = 129;

using theater_settings::Key;

// Sets or clears the flag explicitly, so the outcome does not depend on what the option set held
// before; the fallback applies when the key is absent.
void ReadOption(TkxIniFile& settings, const char* name, bool fallback, TRenderFlags& options, int element)
{
    if (settings.ReadBoolValue(Key(name), fallback))
        options.Include(element);
    else
        options.Exclude(element);
}

}  // namespace

// Restores the panel in dependent steps: display options and rating filter first, then the tab
// files, whose first entry may be shown at once, and last the remembered song. Moving the tabs
// ahead of the options would show that entry under the old values.
void TCompilationRenderer::LoadSettings(TkxIniFile& Settings, const QString& Section_, const QString& File0,
                                        const QString& File1, bool LoadPlaylists)
{
    Section = Section_;
    Settings.SetSection(Section);
    SongList->ShowArtist = Settings.ReadBoolValue(Key("Show Artist"), false);
    SongList->ShowAlbum = Settings.ReadBoolValue(Key("Show Album"), false);
    ReadOption(Settings, "Show Rating", true, Options, kOptionRating);
    ReadOption(Settings, "Show Lyrics", true, Options, kOptionLyrics);
    ReadOption(Settings, "Show Speaker", false, Options, kOptionSpeaker);
    ReadOption(Settings, "Show Speaker only", false, Options, kOptionSpeakerOnly);
    // Taken after the four flags above have been read, so the defaults match the loaded options.
    SongList->DefaultOptions = Options;
    // Without a stored value the button is shown only on the panel of Kind 1.
    SongList->ShowPlaylistButton = Settings.ReadBoolValue(Key("Show PlaylistButton"), Kind == 1);
    RandomPlay = Settings.ReadBoolValue(Key("Random Play"), false);
    RepeatAll = Settings.ReadBoolValue(Key("Repeat All"), true);
    // A stored value outside the range is pulled to its nearest end, so 7 becomes 3 and -2 becomes
    // 0.
    SongList->RenderMode = std::clamp(Settings.ReadIntegerValue(Key("RenderMode2"), 3), 0, 3);
    SongList->UseOrgTrackNums = Settings.ReadBoolValue(Key("UseOrgTrackNums"), false);
    SongList->TotalTimeMode = Settings.ReadIntegerValue(Key("TotalTimeMode"), 0);
    // The filter has to be filled before the tabs are loaded, since ShowAlbum passes it to
    // FirstSong when it picks a song for the entry.
    TFilterRating& rating = *PrimaryInfo->RatingFilter;
    rating.IncludeUnrated = Settings.ReadBoolValue(Key("IncludeUnrated"), true);
    rating.MinRating = Settings.ReadIntegerValue(Key("FilterMin"), -1);
    // The current value serves as the fallback here, so a missing key leaves the setting as it
    // was.
    SongList->AutoDisplayAlbum = Settings.ReadBoolValue(Key("AutoDisplayAlbum"), SongList->AutoDisplayAlbum);
    SongList->AutoDisplayArtist
        = Settings.ReadBoolValue(Key("AutoDisplayArtist"), SongList->AutoDisplayArtist);
    // The index is limited to the existing tabs: with two tabs a stored 5 becomes 1. The inner max
    // keeps the upper bound at 0 when there are no tabs, because std::clamp requires its bounds in
    // order.
    ActiveHistory = std::clamp(Settings.ReadIntegerValue(Key("ActiveHistory"), 0), 0,
                               std::max(0, GetHistoryCount() - 1));

    try {
        if (!File0.isEmpty() && GetHistoryCount() > 0) {
            TAlbumHistory& first = *Histories[0];
            // The first tab decides what the panel opens with: its front entry if it has one, or a
            // newly created playlist if the tab loaded empty and the panel is of Kind 0. A failed
            // load does neither.
            if (first.LoadFromFile(File0, kHistoryLastIndex, LoadPlaylists)) {
                if (first.GetCount() > 0)
                    ShowHistoryEntry(0);
                else if (Kind == 0)
                    CreatePlaylist(QString(), true, -1, true);
            }
        }
        if (!File1.isEmpty() && GetHistoryCount() > 1)
            Histories[1]->LoadFromFile(File1, kHistoryLastIndex, LoadPlaylists);
    } catch (const std::exception&) {
        // A tab file that cannot be read leaves what was read of it.
    }

    // Selected again so that the reads below do not depend on which section was left current by
    // the tab loading.
    Settings.SetSection(Section);
    const QString songFile = Settings.ReadStringValue(Key("SongFile"), QString());
    int position = Settings.ReadIntegerValue(Key("Position"), 0);
    // While the external player is active, the remembered song starts from its beginning instead
    // of the stored position.
    if (services_.IsExtPlayerActive())
        position = 0;
    // This comes after the tabs, so the remembered song has the last word over one started by
    // showing the front entry.
    if (!songFile.isEmpty())
        PlaySongFile(songFile, position, true);
}

// Writes the selections, then the tabs, then the panel's own values. All steps share one try
// block, so a standard exception in one of them skips those after it and does not reach the
// caller.
void TCompilationRenderer::SaveSettings(TkxIniFile& Settings, bool PruneHistory_)
{
    try {
        TCompilation* shown = GetShownCompilation();
        // Ticked albums and excluded songs are stored for the shown compilation, and only on
        // panels of Kind 0 and 1.
        if ((Kind == 0 || Kind == 1) && shown)
            Selections->SaveSelections(shown, *PrimaryInfo->SelectedAlbums, *SongList->ExcludedSongs);
        // Pruning precedes the loop below so that the tab file is written from the shortened
        // history.
        if (PruneHistory_ && GetHistoryCount() > 0)
            PruneHistory(*Histories[0], kPruneStart);
        for (const auto& tab : Histories) {
            // A tab without a file name is skipped whole, so its playlists are not saved here
            // either.
            if (tab->FileName.isEmpty())
                continue;
            // The tab's list of entries and the playlists themselves are saved by separate calls;
            // both are needed.
            tab->SaveToFile(tab->FileName, kHistoryLastIndex, kHistoryAlbumLimit);
            tab->SavePlaylists();
        }

        // Selected only now, after the tabs are saved, so that the writes below land in this
        // panel's section.
        Settings.SetSection(Section);
        const TFilterRating& rating = *PrimaryInfo->RatingFilter;
        Settings.WriteIntegerValue(Key("FilterMin"), rating.MinRating);
        Settings.WriteBoolValue(Key("IncludeUnrated"), rating.IncludeUnrated);
        Settings.WriteIntegerValue(Key("Focus"), PrimaryInfo->GetFocusIndex());
        Settings.WriteBoolValue(Key("UseOrgTrackNums"), SongList->UseOrgTrackNums);
        Settings.WriteIntegerValue(Key("RenderMode2"), SongList->RenderMode);
        Settings.WriteIntegerValue(Key("TotalTimeMode"), SongList->TotalTimeMode);
        Settings.WriteBoolValue(Key("Show Artist"), SongList->ShowArtist);
        Settings.WriteBoolValue(Key("Show Album"), SongList->ShowAlbum);
        Settings.WriteBoolValue(Key("Show Rating"), Options.Has(kOptionRating));
        Settings.WriteBoolValue(Key("Show Speaker"), Options.Has(kOptionSpeaker));
        Settings.WriteBoolValue(Key("Show Speaker only"), Options.Has(kOptionSpeakerOnly));
        Settings.WriteBoolValue(Key("Show Lyrics"), Options.Has(kOptionLyrics));
        Settings.WriteBoolValue(Key("Show PlaylistButton"), SongList->ShowPlaylistButton);
        Settings.WriteBoolValue(Key("Random Play"), RandomPlay);
        Settings.WriteBoolValue(Key("Repeat All"), RepeatAll);
        Settings.WriteBoolValue(Key("AutoDisplayAlbum"), SongList->AutoDisplayAlbum);
        Settings.WriteBoolValue(Key("AutoDisplayArtist"), SongList->AutoDisplayArtist);
        Settings.WriteIntegerValue(Key("ActiveHistory"), ActiveHistory);

        const TSongInPlay* inPlay = services_.GetSongInPlay(Kind);
        // The deck's record can exist without a song, so both are checked before the path is
        // taken.
        if (inPlay && inPlay->Song) {
            Settings.WriteStringValue(Key("SongFile"), inPlay->Song->FullPath());
            Settings.WriteIntegerValue(Key("Position"), inPlay->Position);
            Settings.WriteIntegerValue(Key("RatingFilter"), rating.GetPackedMinimum());
            // No focused album means the whole compilation is shown, as ShowAlbum leaves it for a
            // playlist shown as itself.
            Settings.WriteBoolValue(Key("ShowAll"), PrimaryInfo->FocusedAlbum == nullptr);
        } else {
            Settings.WriteIntegerValue(Key("Album"), 0);
            Settings.WriteIntegerValue(Key("Song"), 0);
            // Zeroed so that a position saved for an earlier song is not applied at the next load.
            Settings.WriteIntegerValue(Key("Position"), 0);
            Settings.WriteBoolValue(Key("ArtistFocused"), false);
            Settings.WriteIntegerValue(Key("RatingFilter"), kIdleRatingFilter);
        }
    } catch (const std::exception&) {
        // Saving is done as the window closes: nothing of it may stop the closing.
    }
}

// Looks for an m3u argument and shows the matching playlist from the tabs, playing it. Only the
// panel of Kind 0 reacts, and a path that no tab knows changes nothing.
void TCompilationRenderer::OpenCommandLinePlaylist(const QStringList& Arguments)
{
    if (Kind != 0)
        return;
    const int index = FindCommandLineSwitch(QStringLiteral("*.m3u"), Arguments);
    if (index < 0)
        return;
    QString path = Arguments[index];
    // Everything from the first quotation mark on is cut off, so mix.m3u" /x becomes mix.m3u.
    const qsizetype quote = path.indexOf(QLatin1Char('"'));
    if (quote >= 0)
        path.truncate(quote);
    for (const auto& tab : Histories) {
        // A relative path is resolved against each tab's own folder in turn, so the same argument
        // can name a different file per tab. Cleaning then removes dot segments before the lookup:
        // folder Lists with sub/../mix.m3u gives Lists/mix.m3u.
        const QString full = QFileInfo(path).isRelative() ? QDir(tab->Folder).filePath(path) : path;
        if (TCompilation* playlist = tab->FindPlaylistByPath(QDir::cleanPath(full))) {
            // The first tab holding the playlist wins. The flags keep an already shown list, reset
            // shuffle and start playing.
            ShowAlbum(playlist, true, true, true, nullptr);
            return;
        }
    }
}
