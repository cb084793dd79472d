/*
 * Holds the songs of an album or a compilation as plain pointers and does the adding, searching,
 * merging and sorting on them. AddFile, AddTag and ReadFolder wrap a track record in a new song
 * and pass it to AddSong, while MergeSongs takes over the songs of a second list. Releasing a song
 * only queues it in the shared pending vector, so the caller must also take it out of the list;
 * the object lives on until FreePendingSongs runs. Compare picks the sort order, and RatingsLoaded
 * tells loading and merging whether ratings still have to be fetched.
 */
#include "library/model/song_list.h"

#include "foundation/files/file_finder.h"
#include "foundation/files/wide_paths.h"
#include "foundation/text/compact_text.h"
#include "foundation/text/matching_keys.h"
#include "foundation/text/similarity.h"
#include "foundation/text/text_utils.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/filter.h"
#include "library/model/ratings_store.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_orders.h"
#include "library/model/song_prefetch.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_reading.h"

#include <algorithm>
#include <vector>

namespace {
// Owns the queued songs. A song may be queued once only, because FreePendingSongs deletes every
// entry.
std::vector<TSong*> gPendingSongFrees;

// "&", "\" and the double quote as "_", as file names made from titles have them.
QString normalizedTitle(const QString& title)
{
    QString text = title;
    ReplaceChars(text, u"&\\\"", u"_");
    return text;
}
}  // namespace

void AddPendingSongFree(TSong* song)
{
    if (song)
        gPendingSongFrees.push_back(song);
}

int PendingSongFreeCount()
{
    return static_cast<int>(gPendingSongFrees.size());
}

void FreePendingSongs()
{
    // The swap empties the shared vector before any destructor runs, so a song queued during the
    // loop cannot disturb the iteration; it waits for the next call.
    std::vector<TSong*> songs;
    songs.swap(gPendingSongFrees);
    for (TSong* song : songs)
        delete song;
}

TSongList::TSongList(TAlbum* album) : Album(album)
{}

TSongList::~TSongList() = default;

std::unique_ptr<TListIterator> TSongList::CreateIterator()
{
    return std::make_unique<TSongListIterator>(this, nullptr);
}

TSong* TSongList::GetSong(int index) const
{
    return static_cast<TSong*>(Get(index));
}

void TSongList::PutSong(int index, TSong* song)
{
    Put(index, song);
}

TPooled<TSongListIterator> TSongList::NewIterator()
{
    // The own iterator is made on first use and serves as the prototype from which the pooled
    // copies are cloned.
    if (!ownIterator_)
        ownIterator_ = std::make_unique<TSongListIterator>(this, nullptr);
    auto copy = ownIterator_->CloneSongIterator();
    copy->FirstSong();
    return copy;
}

int TSongList::insertPositionByTrack(const TSong* song) const
{
    // Finds the last listed song of the same album. Without one the song goes to the end of the
    // list.
    int p = -1;
    for (int i = Count() - 1; i >= 0; --i) {
        if (GetSong(i)->Album == song->Album) {
            p = i;
            break;
        }
    }
    if (p < 0)
        return Count();
    const int track = song->TrackNumber();
    if (track == 0)
        return p;
    if (GetSong(p)->TrackNumber() <= track)
        return p + 1;
    // Walks back over songs of the same album with higher track numbers. With tracks 1, 3, 5 at
    // indexes 0 to 2 and a new track 4, p starts at 2 and stays there, as track 3 is not above 4;
    // the result is 1, 3, 4, 5. Equal numbers keep the new song behind the old one.
    while (p > 0 && GetSong(p - 1)->Album == song->Album && GetSong(p - 1)->TrackNumber() > track)
        --p;
    return p;
}

int TSongList::AddSong(TSong* song, bool unique, bool insertByTrack)
{
    if (!song)
        return -1;
    if (unique) {
        const int index = IndexOf(song);
        if (index >= 0)
            return index;
    }
    // Comes after the duplicate check, so adding a song that is already listed does not mark the
    // compilation modified.
    if (auto* compilation = dynamic_cast<TCompilation*>(Album))
        compilation->Modified = true;
    if (!insertByTrack)
        return Add(song);
    const int position = insertPositionByTrack(song);
    Insert(position, song);
    return position;
}

void TSongList::AddSongs(const TSongList& other, bool unique, TFilter* filter)
{
    for (int i = 0; i < other.Count(); ++i) {
        TSong* song = other.GetSong(i);
        if (!filter || filter->Accept(song))
            AddSong(song, unique, false);
    }
}

void TSongList::AddAlbumsSongs(const TAlbumList& albums, bool unique)
{
    for (int i = 0; i < albums.Count(); ++i) {
        if (const TAlbum* album = albums.GetAlbum(i))
            AddSongs(*album->Songs, unique, nullptr);
    }
}

TSong* TSongList::AddFile(const QString& path, bool returnExisting, bool& existed)
{
    // A null result has two meanings, which `existed` tells apart: true when the path is listed
    // but `returnExisting` is off, false when no valid record could be read.
    const int index = IndexOfPath(path);
    existed = index >= 0;
    if (existed)
        return returnExisting ? GetSong(index) : nullptr;
    std::unique_ptr<TMP3Tag> track(ReadTagFromPath(path, true));
    if (!track || !track->Valid)
        return nullptr;
    auto* song = new TSong(Album, std::move(track));
    AddSong(song, true, false);
    return song;
}

TSong* TSongList::AddTag(std::unique_ptr<TMP3Tag>& track, bool returnExisting, bool& existed)
{
    // The record is moved only into a new song. When the path is listed or the record is invalid,
    // `track` still belongs to the caller.
    const int index = track ? IndexOfPath(track->FullPath()) : -1;
    existed = index >= 0;
    if (existed)
        return returnExisting ? GetSong(index) : nullptr;
    if (!track || !track->Valid)
        return nullptr;
    auto* song = new TSong(Album, std::move(track));
    AddSong(song, true, false);
    return song;
}

int TSongList::ReadFolder(const QString& folder, bool withSubfolders)
{
    std::vector<TFilePath> files;
    if (withSubfolders)
        TFileFinderW::ListPathsInTree(folder, gAudioPatterns, &files, 0, true, 0, false, 100, 0);
    else
        TFileFinderW::ListPaths(folder, gAudioPatterns, &files, 0, true, 0, false);
    int added = 0;
    for (const TFilePath& file : files) {
        std::unique_ptr<TMP3Tag> track(ReadTagFromFile(file.GetFullPath(), true, file.CreationTime,
                                                       static_cast<int64_t>(file.Size), file.LastWriteTime));
        if (!track)
            continue;
        AddSong(new TSong(Album, std::move(track)), true, false);
        ++added;
    }
    // One sort after the loop places all new songs, since AddSong appended them unsorted.
    Sort();
    return added;
}

void TSongList::LoadRatings()
{
    if (!gRatings || RatingsLoaded)
        return;
    for (int i = 0; i < Count(); ++i)
        GetSong(i)->RefreshRating();
    // An empty list stays unloaded, so songs added later still get their ratings on the next call.
    RatingsLoaded = Count() > 0;
}

void TSongList::ReleaseSong(TSong* song)
{
    AddPendingSongFree(song);
}

void TSongList::ReleaseAll()
{
    // All songs are queued before Clear drops the pointers; afterwards the list could no longer
    // reach them.
    for (int i = 0; i < Count(); ++i)
        ReleaseSong(GetSong(i));
    Clear();
}

void TSongList::RemoveSongsOfAlbum(const TAlbum* album)
{
    // Runs backwards because Delete shifts the later songs down. The songs are not queued for
    // freeing, only dropped from this list.
    for (int i = Count() - 1; i >= 0; --i) {
        if (GetSong(i)->Album == album)
            Delete(i);
    }
}

void TSongList::SetCompare(int compare)
{
    if (compare == Compare)
        return;
    Compare = compare;
    Sort();
}

void TSongList::Sort()
{
    // Order 7 leaves the songs in the order in which they were added.
    if (Compare == 7)
        return;
    const int order = Compare;
    SortItems([order](TModelItem* a, TModelItem* b) {
        return CompareSongs(order, static_cast<TSong*>(a), static_cast<TSong*>(b));
    });
}

// Works in two passes: the first pairs this list's songs with those of `other` and removes the
// pairs from `other`, the second moves over what is left there. The result tells whether a record
// was changed or a song was added or dropped.
bool TSongList::MergeSongs(TSongList& other, bool keepMissing, bool syncCompilation, bool mergeTags,
                           bool onlyAlbum, std::vector<TSong*>* spent)
{
    if (&other == this)
        return false;
    if (other.RatingsLoaded)
        RatingsLoaded = true;
    TCompilation* playlist = nullptr;
    if (syncCompilation && Album && Album->ArtistGroup && Album->ArtistGroup->IsPlaylist())
        playlist = Album->ArtistGroup;
    bool changed = false;
    PrefetchSongRecords(*this);
    PrefetchSongRecords(other);
    for (int i = Count() - 1; i >= 0; --i) {
        TSong* song = GetSong(i);
        if (onlyAlbum && song->Album != Album)
            continue;
        // The path decides first; only without a path match are album and title compared, at
        // closeness 0.9, which can still pair a file that was renamed or moved.
        int match = other.IndexOfPath(song->Tag ? song->Tag->FullPathView() : QStringView());
        if (match < 0)
            match = other.IndexOfAlbumAndTitle(song->AlbumTitle(), song->Title(), 0.9);
        if (match >= 0) {
            TSong* fresh = other.GetSong(match);
            if (mergeTags && fresh->Tag
                && song->MergeTag(*fresh->Tag, other.RatingsLoaded ? fresh->Rating : -5))
                changed = true;
            // Taking the matched song out keeps it from matching a second time and from being
            // added as new in the second pass.
            other.Delete(match);
            if (spent)
                spent->push_back(fresh);
            else
                delete fresh;
        } else if (!keepMissing) {
            // The playlist must let go of the song too, or it would keep a pointer to an object
            // queued for deletion.
            if (playlist)
                playlist->Songs->Remove(song);
            ReleaseSong(song);
            Delete(i);
            changed = true;
        }
    }
    // Has to be worked out before the loop below empties `other`.
    changed = changed || other.Count() > 0;
    while (other.Count() > 0) {
        TSong* song = other.GetSong(0);
        other.Delete(0);
        // Songs from a list without ratings fetch theirs here, because this list already counts as
        // loaded and LoadRatings would skip them.
        if (!other.RatingsLoaded && RatingsLoaded)
            song->RefreshRating();
        Add(song);
        // Must precede the playlist's AddSong, which looks for the insert position by the song's
        // album.
        song->Album = Album;
        if (playlist)
            playlist->Songs->AddSong(song, true, true);
    }
    if (playlist)
        playlist->SyncAlbumSongs(Album, true);
    if (changed)
        Sort();
    return changed;
}

int TSongList::IndexOfPath(QStringView path) const
{
    // Searches from the end, so of several songs with the same path the last is found. Songs
    // without a record are passed over.
    for (int i = Count() - 1; i >= 0; --i) {
        const TSong* song = GetSong(i);
        if (song->Tag && SameText(song->Tag->FullPathView(), path))
            return i;
    }
    return -1;
}

int TSongList::IndexOfName(const QString& fileName) const
{
    for (int i = Count() - 1; i >= 0; --i) {
        const TSong* song = GetSong(i);
        if (song->Tag && song->Tag->FileNameView() == fileName)
            return i;
    }
    return -1;
}

TSong* TSongList::FindTitle(bool fuzzy, bool normalize, int track, const QString& title) const
{
    // The track number restricts the search only when not fuzzy and within 1 to 199; any other
    // number lets every song through.
    const auto considered = [&](const TSong* song) {
        return fuzzy || track < 1 || track > 199 || song->TrackNumber() == track;
    };
    // Scores every song by its title key and ignores the track. The best must exceed 0.8, and on a
    // tie the first song wins.
    if (normalize && fuzzy) {
        const QString key = MakeSongTitleKey(title, false, 30, true);
        TSong* best = nullptr;
        double bestSimilarity = -1;
        for (int i = 0; i < Count(); ++i) {
            TSong* song = GetSong(i);
            const double similarity = TextSimilarity(key, MakeSongTitleKey(song->Title(), false, 30, true));
            if (similarity > bestSimilarity) {
                bestSimilarity = similarity;
                best = song;
            }
        }
        return bestSimilarity > 0.8 ? best : nullptr;
    }
    for (int i = 0; i < Count(); ++i) {
        TSong* song = GetSong(i);
        if (!considered(song))
            continue;
        // With a track but no title, the first song that passed the track check is the answer.
        if (track != 0 && title.isEmpty())
            return song;
        // Only the song's title is normalized, so the caller must pass one with the replacements
        // already made: "Rock & Roll" is found by "rock _ roll".
        const bool equal = normalize ? normalizedTitle(song->Title()).compare(title, Qt::CaseInsensitive) == 0
                                     : song->Title() == title;
        if (equal)
            return song;
    }
    return nullptr;
}

int TSongList::FindTitleFuzzy(const QString& title, int track, bool byTrack, double closeness) const
{
    for (int i = Count() - 1; i >= 0; --i) {
        const TSong* song = GetSong(i);
        bool match = false;
        // With `byTrack` a positive track decides alone and the title is ignored; otherwise the
        // title is compared, ignoring case at closeness 1 or more. Without `byTrack`, a closeness
        // below 1 compares titles loosely and ignores the track, while 1 or more needs the exact
        // title and the track, where -1 stands for any track.
        if (byTrack) {
            if (track > 0)
                match = song->TrackNumber() == track;
            else if (closeness >= 1.0)
                match = song->Title().compare(title, Qt::CaseInsensitive) == 0;
            else
                match = SameTextFuzzy(song->Title(), title, 60, closeness);
        } else if (closeness < 1.0) {
            match = SameTextFuzzy(song->Title(), title, 60, closeness);
        } else {
            match = song->Title() == title && (track == -1 || song->TrackNumber() == track);
        }
        if (match)
            return i;
    }
    return -1;
}

int TSongList::IndexOfAlbumAndTitle(const QString& albumTitle, const QString& title, double closeness) const
{
    for (int i = Count() - 1; i >= 0; --i) {
        const TSong* song = GetSong(i);
        if (SameTextFuzzy(song->Title(), title, 60, closeness)
            && SameTextFuzzy(song->AlbumTitle(), albumTitle, 60, closeness))
            return i;
    }
    return -1;
}

bool TSongList::ReplaceSongPath(const QString& oldPath, const QString& newPath)
{
    for (int i = 0; i < Count(); ++i) {
        if (GetSong(i)->ReplacePath(oldPath, newPath))
            return true;
    }
    return false;
}

TSong* TSongList::RemovePath(const QString& path)
{
    const int index = IndexOfPath(path);
    if (index < 0)
        return nullptr;
    TSong* song = GetSong(index);
    // The song is queued, not deleted, so the returned pointer stays usable until
    // FreePendingSongs.
    ReleaseSong(song);
    Delete(index);
    return song;
}

TSong* TSongList::UpdateTag(std::unique_ptr<TMP3Tag>& track, bool& changed)
{
    changed = false;
    if (!track)
        return nullptr;
    for (int i = 0; i < Count(); ++i) {
        TSong* song = GetSong(i);
        if (song->HasPath(track->FullPath())) {
            changed = song->AssignTag(track);
            return song;
        }
    }
    return nullptr;
}

TSong* TSongList::MergeTagOrAdd(std::unique_ptr<TMP3Tag>& track, bool& changed)
{
    // When no song has the path, UpdateTag leaves the record with `track`, so AddTag can still
    // take it.
    if (TSong* song = UpdateTag(track, changed))
        return song;
    bool existed = false;
    TSong* song = AddTag(track, false, existed);
    if (song)
        song->RefreshRating();
    changed = song != nullptr;
    return song;
}

double TSongList::AverageRating(double unratedValue) const
{
    double sum = 0;
    for (int i = 0; i < Count(); ++i) {
        const int rating = GetSong(i)->Rating;
        // Ratings below -1 count as `unratedValue`, the others are shifted by 2. Ratings 3, 1 and
        // -2 with an unrated value of 0 give (5 + 3 + 0) / 3, about 2.67.
        sum += rating < -1 ? unratedValue : rating + 2;
    }
    // A negative `unratedValue` cannot pull the result below 0, and an empty list gives 0 without
    // a division.
    sum = std::max(sum, 0.0);
    return Count() == 0 ? sum : sum / Count();
}

TSongList* TSongList::Clone() const
{
    auto* copy = new TSongList(Album);
    copy->Compare = Compare;
    copy->RatingsLoaded = RatingsLoaded;
    // Uses Add rather than AddSong, so copying a compilation's list does not mark the compilation
    // modified. The order is taken over without a sort.
    for (int i = 0; i < Count(); ++i)
        copy->Add(GetSong(i)->Clone());
    return copy;
}

double TSongList::BestMatchScore(const QString& text) const
{
    double best = 0;
    for (int i = 0; i < Count(); ++i) {
        const TSong* song = GetSong(i);
        best = std::max(best, MatchScore(text, song->Title()));
        // The artist is scored only for songs that have their own. The result is the best single
        // score, 0 for an empty list.
        if (song->HasOwnArtist())
            best = std::max(best, MatchScore(text, song->Artist()));
    }
    return best;
}

bool TSongList::AnyAccepted(TFilter* filter) const
{
    // Without a filter any song will do, so the result is then whether the list has songs; an
    // empty list gives false.
    for (int i = 0; i < Count(); ++i) {
        if (!filter || filter->Accept(GetSong(i)))
            return true;
    }
    return false;
}

std::unique_ptr<TXStringList> SongPathList(TSongListIterator& iterator)
{
    auto list = std::make_unique<TXStringList>();
    // Advances the caller's iterator itself until it has no current song, so it must be placed
    // first and is used up afterwards.
    for (; TSong* song = iterator.CurrentSong(); iterator.NextSong(1, false))
        list->AddObject(song->FullPath(), song);
    return list;
}
