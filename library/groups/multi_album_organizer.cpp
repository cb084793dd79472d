/*
 * Splits a folder's songs into albums by title and moves the settings that steer this to and from
 * the settings store. SplitFolder deals the songs out to the albums of a target list, lets
 * mergeSmallPieces join the weak ones (tooSmall is its size test) and then analyses what is left.
 * ReorganizeFolder applies this to albums already in the library: it clones their songs, splits
 * the clones and merges the pieces back with MergeRescan. One organizer object serves the process
 * and is also reached through gMultiAlbumSettings, so LoadSettings changes what the analysis
 * reads.
 */
#include "library/groups/multi_album_organizer.h"

#include "foundation/files/wide_paths.h"
#include "foundation/system/settings_store.h"
#include "foundation/text/log.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/library_links.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/theater_form_services.h"
#include "tags/facade/mp3_tag.h"

#include <cmath>
#include <exception>
#include <memory>
#include <vector>

namespace {

const QString kMultiAlbumsSection = QStringLiteral("MultiAlbums");

// Fractions are stored as whole hundredths, the form the options page shows.
double readPercent(TkxIniFile& settings, const QString& ident, double current)
{
    // Rounded, not cast, because the product can land just below the whole number: 0.29 * 100 is
    // 28.999999999999996, which a cast would turn into 28. The fallback passes through the same
    // rounding, so a current value of 0.333 comes back as 0.33.
    return settings.ReadIntegerValue(ident, static_cast<int>(std::lround(current * 100))) / 100.0;
}

void writePercent(TkxIniFile& settings, const QString& ident, double value)
{
    settings.WriteIntegerValue(ident, static_cast<int>(std::lround(value * 100)));
}

// Made once and never freed, so the analysis may read the settings until the very end.
TMultiAlbumOrganizer* makeOrganizer()
{
    auto* organizer = new TMultiAlbumOrganizer();
    // Code that knows only the settings base reads this same object through the pointer.
    gMultiAlbumSettings = organizer;
    return organizer;
}

}  // namespace

TMultiAlbumOrganizer* const gMultiAlbumOrganizer = makeOrganizer();

void TMultiAlbumOrganizer::LoadSettings(TkxIniFile& settings)
{
    settings.SetSection(kMultiAlbumsSection);
    BigDir = settings.ReadBoolValue(QStringLiteral("BigDir"), false);
    Enabled = settings.ReadBoolValue(QStringLiteral("Enabled"), Enabled);
    // Read before AlbumCloseness, because the fallback there is the effective closeness, which
    // depends on this switch. ArtistClosenessEnabled and ArtistCloseness keep the same order.
    AlbumClosenessEnabled
        = settings.ReadBoolValue(QStringLiteral("AlbumClosenessEnabled"), AlbumClosenessEnabled);
    LazyAlbumCloseness = readPercent(settings, QStringLiteral("LazyAlbumCloseness"), LazyAlbumCloseness);
    // The fallbacks are the effective values, so a store that only switched closeness off
    // also loads a closeness of 1.0.
    AlbumCloseness = readPercent(settings, QStringLiteral("AlbumCloseness"), GetAlbumCloseness());
    ArtistClosenessEnabled
        = settings.ReadBoolValue(QStringLiteral("ArtistClosenessEnabled"), ArtistClosenessEnabled);
    ArtistCloseness = readPercent(settings, QStringLiteral("ArtistCloseness"), GetArtistCloseness());
    MinResultFileCountEnabled
        = settings.ReadBoolValue(QStringLiteral("MinResultFileCountEnabled"), MinResultFileCountEnabled);
    MaximumAlbumCreation = settings.ReadBoolValue(QStringLiteral("MaximumAlbumCreation"), true);
    MinResultFileCount = settings.ReadIntegerValue(QStringLiteral("MinResultFileCount"), MinResultFileCount);
    MinResultPlaytimeEnabled
        = settings.ReadBoolValue(QStringLiteral("MinResultPlaytimeEnabled"), MinResultPlaytimeEnabled);
    MinResultPlaytime = settings.ReadIntegerValue(QStringLiteral("MinResultPlaytime"), MinResultPlaytime);
    VariousArtistsThreshold
        = readPercent(settings, QStringLiteral("VariousArtistsThreshold"), VariousArtistsThreshold);
    VariousAlbumsThreshold
        = readPercent(settings, QStringLiteral("VariousAlbumsThreshold"), VariousAlbumsThreshold);
    VariousAlbumsMinSongCount
        = settings.ReadIntegerValue(QStringLiteral("VariousAlbumsMinSongCount"), VariousAlbumsMinSongCount);
    VariousAlbumsLazyCompareSongCount = settings.ReadIntegerValue(
        QStringLiteral("VariousAlbumsLazyCompareSongCount"), VariousAlbumsLazyCompareSongCount);
}

void TMultiAlbumOrganizer::SaveSettings(TkxIniFile& settings) const
{
    settings.SetSection(kMultiAlbumsSection);
    settings.WriteBoolValue(QStringLiteral("BigDir"), BigDir);
    settings.WriteBoolValue(QStringLiteral("Enabled"), Enabled);
    settings.WriteBoolValue(QStringLiteral("AlbumClosenessEnabled"), AlbumClosenessEnabled);
    // The field itself is written, not the effective value, so switching closeness off does not by
    // itself replace the stored percentage.
    writePercent(settings, QStringLiteral("AlbumCloseness"), AlbumCloseness);
    writePercent(settings, QStringLiteral("LazyAlbumCloseness"), LazyAlbumCloseness);
    settings.WriteBoolValue(QStringLiteral("ArtistClosenessEnabled"), ArtistClosenessEnabled);
    writePercent(settings, QStringLiteral("ArtistCloseness"), ArtistCloseness);
    settings.WriteBoolValue(QStringLiteral("MinResultFileCountEnabled"), MinResultFileCountEnabled);
    settings.WriteBoolValue(QStringLiteral("MaximumAlbumCreation"), MaximumAlbumCreation);
    settings.WriteIntegerValue(QStringLiteral("MinResultFileCount"), MinResultFileCount);
    settings.WriteBoolValue(QStringLiteral("MinResultPlaytimeEnabled"), MinResultPlaytimeEnabled);
    settings.WriteIntegerValue(QStringLiteral("MinResultPlaytime"), MinResultPlaytime);
    writePercent(settings, QStringLiteral("VariousArtistsThreshold"), VariousArtistsThreshold);
    writePercent(settings, QStringLiteral("VariousAlbumsThreshold"), VariousAlbumsThreshold);
    settings.WriteIntegerValue(QStringLiteral("VariousAlbumsMinSongCount"), VariousAlbumsMinSongCount);
    settings.WriteIntegerValue(QStringLiteral("VariousAlbumsLazyCompareSongCount"),
                               VariousAlbumsLazyCompareSongCount);
}

int TMultiAlbumOrganizer::SplitFolder(TSongList& songs, const QString& folder, TAlbumList& target)
{
    if (!Enabled || songs.Count() <= 1)
        return 0;
    const int before = target.Count();
    // The search runs over target while it grows: the first song of a title creates the album and
    // later songs find it. Titles A, B, A give two albums, the third song joining the first.
    // Albums that were in target before the call can take songs too.
    for (int i = 0; i < songs.Count(); ++i) {
        TSong* song = songs.GetSong(i);
        if (!song || !song->Tag)
            continue;
        TAlbum* album = target.FindByTitleAndArtist(song->Tag->Album(), QString(), false, GetAlbumCloseness(),
                                                    true, true);
        if (!album) {
            const QString songFolder = ExtractFileDirW(song->Tag->FullPath());
            album = new TAlbum(songFolder.isEmpty() ? folder : songFolder);
            album->IsSplit = true;
            album->Verified = true;
            // Gives the new album the title that the search for the next song compares with. The
            // last argument is false, so the tag record stays with the song.
            album->FillFromTag(song->Tag, false, false);
            target.Append(album);
        }
        // Set by hand because the song goes straight into the list; TAlbum::AddSong, which would
        // set it, is bypassed.
        song->Album = album;
        album->Songs->AddSong(song, false, false);
    }
    // Set before the merge, whose analysis sees the album, and set again afterwards because
    // merging can leave a single album.
    for (int i = 0; i < target.Count(); ++i)
        target.GetAlbum(i)->IsSplit = target.Count() > 1;
    // One enabled minimum test is enough to get here, but tooSmall needs both, so with just one
    // enabled only pieces of unknown title are merged. With neither enabled and BigDir off, those
    // stay separate too.
    if ((target.Count() > 1 && (MinResultFileCountEnabled || MinResultPlaytimeEnabled)) || BigDir)
        mergeSmallPieces(target);
    for (int i = 0; i < target.Count(); ++i) {
        TAlbum& album = *target.GetAlbum(i);
        album.IsSplit = target.Count() > 1;
        // Merged songs can change the majority, so the analysis runs again on the final song
        // lists. The match keys come last because they are made from the title and artist it
        // settles.
        AnalyseAlbum(album);
        album.UpdateMatchKeys();
    }
    // Counted after merging: five titles of which two were merged away give 3 for a target that
    // started empty.
    return target.Count() - before;
}

bool TMultiAlbumOrganizer::tooSmall(TAlbum& album) const
{
    // Both tests must fail, and the playtime limit is in minutes. With limits of 3 files and 10
    // minutes, two songs of 590 seconds together are too small, while two songs of 600 seconds are
    // not. With MaximumAlbumCreation the file limit is 1, so an album holding a song is not too
    // small.
    const int minimumFiles = MaximumAlbumCreation ? 1 : MinResultFileCount;
    return MinResultFileCountEnabled && album.Songs->Count() < minimumFiles && MinResultPlaytimeEnabled
        && album.GetPlaytime(nullptr) < MinResultPlaytime * 60;
}

void TMultiAlbumOrganizer::mergeSmallPieces(TAlbumList& target) const
{
    // The first candidate of each key stays; later ones hand it their songs. Artists are
    // grouped by their lower-case text, in the order met.
    std::vector<std::pair<QString, TAlbum*>> registered;
    for (int i = 0; i < target.Count(); ++i) {
        TAlbum* album = target.GetAlbum(i);
        // Must come before the candidate test, which reads the artist, the flags and the title
        // state that the analysis derives.
        AnalyseAlbum(*album);
        const bool candidate
            = BigDir || (!album->VariousArtists && (tooSmall(*album) || album->UnknownTitle));
        if (!candidate)
            continue;
        const QString key = album->Artist.toLower();
        TAlbum* first = nullptr;
        // With BigDir every album is a candidate and the artist key is ignored, so the first album
        // collects all the others.
        if (BigDir && !registered.empty()) {
            first = registered.front().second;
        } else {
            for (const auto& [registeredKey, registeredAlbum] : registered) {
                if (registeredKey == key) {
                    first = registeredAlbum;
                    break;
                }
            }
        }
        if (!first) {
            registered.emplace_back(key, album);
            continue;
        }
        // The receiving album is not tested again: it keeps taking later candidates of its artist
        // even when it has grown past the limits.
        first->AdoptSongs(*album->Songs);
        // The list must be emptied before the delete, since the album's destructor frees the songs
        // still in it and these now belong to the first album.
        album->Songs->Clear();
        delete album;
        // An empty slot keeps the positions steady while the loop runs. The slots are removed
        // afterwards from the end, so a removal does not shift entries still to be visited.
        target.PutAt(i, nullptr);
    }
    for (int i = target.Count() - 1; i >= 0; --i) {
        if (!target.Get(i))
            target.DeleteAt(i);
    }
}

bool TMultiAlbumOrganizer::ReorganizeFolder(const QString& folder)
{
    TAlbumList collected;
    TSongList gathered;
    std::unique_ptr<TSongList> copies;
    TAlbumList pieces;
    try {
        gLibraryCompilation->Members->CollectAlbumsInFolder(folder, collected, false, false);
        for (int i = 0; i < collected.Count(); ++i)
            gathered.AddSongs(*collected.GetAlbum(i)->Songs, false, nullptr);
        copies.reset(gathered.Clone());
        if (SplitFolder(*copies, folder, pieces) == 0) {
            // The copies went to no album.
            copies->FreeAll();
            MarkAlbumCacheModified();
            return false;
        }
        std::unique_ptr<TAlbumList> newAlbums;
        TAlbumList removed;
        TAlbumList changed;
        TAlbumList unchanged;
        const bool libraryChanged
            = collected.MergeRescan(pieces, newAlbums, removed, changed, unchanged, false);
        if (libraryChanged && gTheaterForm) {
            gTheaterForm->RefreshChangedAlbums(changed, true);
            gTheaterForm->ApplyLibraryChanges(*newAlbums, removed, 0);
        } else if (newAlbums) {
            // No window takes them: the pieces that matched nothing are not the library's.
            newAlbums->FreeAll();
        }
        // newAlbums can still be null here, hence the test before its count.
        if ((newAlbums && newAlbums->Count() > 0) || removed.Count() > 0 || changed.Count() > 0)
            MarkAlbumCacheModified();
        return libraryChanged;
    } catch (const std::exception&) {
        LogError(QStringLiteral("Error organizing directory: ") + folder);
        return false;
    }
}
