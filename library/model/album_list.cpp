/*
 * Keeps a list of albums, finds them by folder, song path, key, or title and artist, and merges a
 * rescan into it. Two lookups can be built beside the list: the key index only speeds up
 * FindByKey, while TakeMatch and CollectMatches see nothing but the title index, so that one must
 * be built first. Once built, both grow with AddAlbum. MergeRescan pairs the albums of a new scan
 * with the listed ones and sorts them into new, changed, unchanged and removed, taking over or
 * freeing the rescanned albums on the way.
 */
#include "library/model/album_list.h"

#include "foundation/files/wide_paths.h"
#include "foundation/text/text_utils.h"
#include "library/model/album.h"
#include "library/model/album_list_iterator.h"
#include "library/model/album_orders.h"
#include "library/model/compilation.h"
#include "library/model/library_links.h"
#include "library/model/list_sort.h"
#include "library/model/model_globals.h"
#include "library/model/multi_album_settings.h"
#include "library/model/name_matching.h"
#include "library/model/rescan_match_index.h"
#include "library/model/song.h"
#include "library/model/song_disposal.h"
#include "library/model/song_list.h"

#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {
// The previous hit of IndexOfFolder and the list it was in: one hint for all lists.
const TAlbumList* gFolderHintList = nullptr;
// IndexOfFolder clamps the hint into the list and tests every album it passes, so a hint left over
// from before a removal cannot give a wrong album.
int gFolderHint = 0;

bool inFolder(const TAlbum* album, const QString& folder, bool withSubfolders)
{
    return SamePathW(album->Folder, folder) || (withSubfolders && IsPathInFolder(folder, album->Folder));
}

QString artistSearchKey(const QString& artist)
{
    return ArtistNameKey(artist, true);
}
}  // namespace

TAlbumList::TAlbumList() = default;

TAlbumList::~TAlbumList() = default;

TModelItem* TAlbumList::toItem(TAlbum* album)
{
    return album;
}

std::unique_ptr<TListIterator> TAlbumList::CreateIterator()
{
    return std::make_unique<TAlbumListIterator>(this, nullptr);
}

// Walks from the end, so that a deletion moves only entries already looked at. The artist is
// compared without regard to case, but otherwise exactly.
int TAlbumList::RemoveArtist(const QString& artist)
{
    int removed = 0;
    for (int i = Count() - 1; i >= 0; --i) {
        const TAlbum* album = GetAlbum(i);
        if (album && album->Artist.compare(artist, Qt::CaseInsensitive) == 0) {
            Delete(i);
            ++removed;
        }
    }
    return removed;
}

// Answers null for an entry that is not an album, which is why the loops in this class test the
// result.
TAlbum* TAlbumList::GetAlbum(int index) const
{
    return dynamic_cast<TAlbum*>(Get(index));
}

// With unique set, an album already listed keeps its place and its index is answered. The lookups
// are extended only if they were built; otherwise the build methods pick the album up from the
// list later.
int TAlbumList::AddAlbum(TAlbum* album, bool unique)
{
    if (unique) {
        const int index = IndexOf(album);
        if (index >= 0)
            return index;
    }
    const int index = Add(album);
    if (titleIndexValid_ && album)
        indexAlbum(album);
    if (keyIndexValid_ && album)
        keyIndexAdd(album);
    return index;
}

void TAlbumList::AddAlbums(const TAlbumList& other, bool unique, int count)
{
    // A negative count means the whole list. The count limits the entries read, not the ones
    // added, so with unique set fewer may arrive.
    const int n = count < 0 ? other.Count() : std::min(count, other.Count());
    for (int i = 0; i < n; ++i)
        AddAlbum(other.GetAlbum(i), unique);
}

void TAlbumList::AddRange(const TAlbumList& other, int from, bool backwards, int count, bool unique)
{
    if (other.Count() == 0)
        return;
    // The start is pulled into the list, which needs the check for an empty one above, as clamp
    // requires ordered bounds. From 9 backwards with count 3 in a list of 5, the albums at 4, 3
    // and 2 are added in that order.
    int index = std::clamp(from, 0, other.Count() - 1);
    for (int added = 0; (count < 0 || added < count) && index >= 0 && index < other.Count(); ++added) {
        AddAlbum(other.GetAlbum(index), unique);
        index += backwards ? -1 : 1;
    }
}

// With byArtist set, every album of the same artist goes, not just the one given.
bool TAlbumList::RemoveAlbum(TAlbum* album, bool byArtist)
{
    if (byArtist)
        return album && RemoveArtist(album->Artist) > 0;
    return Remove(album) >= 0;
}

int TAlbumList::RemoveAlbums(const TAlbumList& other)
{
    int removed = 0;
    // Stops early once as many entries are gone as the other list holds.
    for (int i = Count() - 1; i >= 0 && removed < other.Count(); --i) {
        if (other.IndexOf(Get(i)) >= 0) {
            Delete(i);
            ++removed;
        }
    }
    return removed;
}

// Setting the order already in force does not sort again; after the albums themselves changed,
// Sort has to be called directly.
void TAlbumList::SetCompare(int compare)
{
    if (compare == Compare)
        return;
    Compare = compare;
    Sort(false);
}

void TAlbumList::Sort(bool withSongs)
{
    const int order = Compare;
    const auto compare = [order](TModelItem* a, TModelItem* b) {
        return CompareAlbums(order, static_cast<TAlbum*>(a), static_cast<TAlbum*>(b));
    };
    // With scores 0, 5, 0, 2 the albums scoring 5 and 2 move to the front and only the range 0 to
    // 1 is sorted; the others follow in their previous relative order. If nothing scored, the
    // upper bound is -1 and the range is empty.
    if (order == kAlbumOrderSearchScore || order == kAlbumOrderSearchScoreTitle) {
        // Under a search's order only the albums that scored are shown. Ordering the others too,
        // most of a large library all tied at 0 and so compared by artist, took most of the
        // search's time; leaving the search sorts the whole list again.
        const auto scored = std::stable_partition(items_.begin(), items_.end(), [](TModelItem* item) {
            return static_cast<TAlbum*>(item)->SearchScore > 0;
        });
        BoundsSafeQuickSort(items_, 0, int(scored - items_.begin()) - 1, compare);
        // The items were moved directly rather than through SortItems, so the list has to be
        // marked as touched here.
        Touch();
    } else {
        SortItems(compare);
    }
    if (withSongs) {
        for (int i = 0; i < Count(); ++i) {
            if (TAlbum* album = GetAlbum(i))
                album->Songs->Sort();
        }
    }
    if (OnSorted)
        OnSorted(this);
}

int TAlbumList::CountAlbumsUnder(const QString& folder) const
{
    int count = 0;
    for (int i = 0; i < Count(); ++i) {
        const TAlbum* album = GetAlbum(i);
        count += album && IsPathInFolder(folder, album->Folder) ? 1 : 0;
    }
    return count;
}

// Adds the matching albums to the end of the target and answers how many. With remove set they
// also leave this list, which is why the walk runs backwards.
int TAlbumList::CollectAlbumsInFolder(const QString& folder, TAlbumList& target, bool withSubfolders,
                                      bool remove)
{
    int added = 0;
    for (int i = Count() - 1; i >= 0; --i) {
        TAlbum* album = GetAlbum(i);
        if (!album || !inFolder(album, folder, withSubfolders))
            continue;
        // Inserting before the albums added so far undoes the backward walk. If the target holds
        // two albums and A, B and C match, C, B and A are each inserted at index 2, which leaves
        // A, B, C after the first two.
        target.Insert(target.Count() - added, album);
        ++added;
        if (remove)
            Delete(i);
    }
    return added;
}

// Looks near the previous hit first, since successive questions often concern the same or the next
// folder, then covers the rest. When several albums match, the hint also decides which one is
// found.
int TAlbumList::IndexOfFolder(const QString& folder, bool withSubfolders) const
{
    if (gFolderHintList != this) {
        gFolderHintList = this;
        gFolderHint = 0;
    }
    // The search starts one before the hint: with a hint of 7 in a list of 10, it tests 6 to 9 and
    // then 0 to 5. The inner max keeps the bounds of clamp in order for an empty list.
    const int start = std::clamp(gFolderHint - 1, 0, std::max(0, Count() - 1));
    for (int pass = 0; pass < 2; ++pass) {
        const int from = pass == 0 ? start : 0;
        const int to = pass == 0 ? Count() : start;
        for (int i = from; i < to; ++i) {
            const TAlbum* album = GetAlbum(i);
            if (album && inFolder(album, folder, withSubfolders)) {
                gFolderHint = i;
                return i;
            }
        }
    }
    return -1;
}

TAlbum* TAlbumList::FindByFolder(const QString& folder, bool withSubfolders) const
{
    // A miss hands -1 to GetAlbum, so Get has to accept an index outside the list.
    return GetAlbum(IndexOfFolder(folder, withSubfolders));
}

// Several albums may share a folder, so the search goes on past an album that lacks the file name.
// The walk starts at the end, so the last listed album holding the song wins. On a miss both the
// answer and song are null.
TAlbum* TAlbumList::FindSongByPath(const QString& path, TSong*& song) const
{
    song = nullptr;
    const QString folder = ExtractFileDirW(path);
    const QString name = ExtractFileNameW(path);
    for (int i = Count() - 1; i >= 0; --i) {
        TAlbum* album = GetAlbum(i);
        if (!album || !SamePathW(album->Folder, folder))
            continue;
        const int index = album->FindSongIndex(name, false);
        if (index >= 0) {
            song = album->Songs->GetSong(index);
            return album;
        }
    }
    return nullptr;
}

TSong* TAlbumList::FindSongByPathAny(const QString& path) const
{
    TSong* song = nullptr;
    FindSongByPath(path, song);
    return song;
}

TAlbum* TAlbumList::FindByKey(const QString& key) const
{
    // An index entry is only a suggestion, believed if the album is still listed and still has
    // this key. Removals therefore need not update the index; a stale or absent entry just falls
    // through to the scan below.
    if (keyIndexValid_) {
        // Listed first, then asked for its key: an album that left the list may be freed.
        TAlbum* album = keyIndex_.value(key);
        if (album && IndexOf(album) >= 0 && album->GetKey() == key)
            return album;
    }
    for (int i = 0; i < Count(); ++i) {
        TAlbum* album = GetAlbum(i);
        if (album && album->GetKey() == key)
            return album;
    }
    return nullptr;
}

void TAlbumList::BuildKeyIndex()
{
    if (keyIndexValid_)
        return;
    keyIndex_.reserve(Count());
    for (int i = 0; i < Count(); ++i)
        if (TAlbum* album = GetAlbum(i))
            keyIndexAdd(album);
    keyIndexValid_ = true;
}

// Needed to get the speed back after keys changed or albums left: BuildKeyIndex does nothing while
// the index is valid, and keyIndexAdd never replaces an entry.
void TAlbumList::RebuildKeyIndex()
{
    keyIndex_.clear();
    keyIndexValid_ = false;
    BuildKeyIndex();
}

void TAlbumList::keyIndexAdd(TAlbum* album)
{
    const QString key = album->GetKey();
    // The first album with a key keeps it, so the index gives the same album as the scan from the
    // front in FindByKey.
    if (!keyIndex_.contains(key))
        keyIndex_.insert(key, album);
}

TAlbum* TAlbumList::FindByImageFolder(const QString& path) const
{
    for (int i = 0; i < Count(); ++i) {
        TAlbum* album = GetAlbum(i);
        if (album && SamePathW(album->GetImageStoreFolder(), path))
            return album;
    }
    return nullptr;
}

// A playlist path makes a new TCompilation on each call and leaves song null. Any other path is
// looked up among the library's members and song is set to the one found. Either way the album is
// added to this list, and null means nothing was found.
TAlbum* TAlbumList::OpenAlbumOrPlaylist(const QString& path, bool allowPlaylist, TSong*& song)
{
    song = nullptr;
    TAlbum* album = nullptr;
    // The size test rules out a path that is nothing but the extension.
    if (allowPlaylist && path.size() > 4 && path.endsWith(QLatin1String(".m3u"), Qt::CaseInsensitive)) {
        auto* playlist = new TCompilation(ExtractBaseNameW(path), path);
        playlist->LoadPlaylist(QString(), true);
        album = playlist;
    } else if (gLibraryCompilation) {
        album = gLibraryCompilation->Members->FindSongByPath(path, song);
    }
    if (album)
        AddAlbum(album, true);
    return album;
}

// Searches in one of three ways. A closeness of 1 or more compares the texts themselves, ignoring
// case; below that keys are compared, and firstFound picks between the first hit from the front
// and a ranked search from the end. Unless rawKeys is set, the stored TitleKey and ArtistKey are
// read, so UpdateMatchKeys must have run on the albums.
TAlbum* TAlbumList::FindByTitleAndArtist(const QString& title, const QString& artist, bool firstFound,
                                         double closeness, bool rawKeys, bool ignoreArtist) const
{
    TAlbum* fallback = nullptr;
    if (closeness >= 1.0) {
        for (int i = 0; i < Count(); ++i) {
            TAlbum* album = GetAlbum(i);
            // Comparing the sizes first rejects most titles without looking at their text.
            if (!album || album->Title.size() != title.size()
                || album->Title.compare(title, Qt::CaseInsensitive) != 0)
                continue;
            // Even when the artist may be ignored, an album by the right artist is preferred; the
            // first one with just the title is answered only if the loop finds no such album.
            if (ignoreArtist && !fallback)
                fallback = album;
            if (artist.isEmpty() || album->Artist.compare(artist, Qt::CaseInsensitive) == 0)
                return album;
        }
        return fallback;
    }
    const QString titleKey = AlbumTitleKey(title);
    const QString artistKey = artistSearchKey(artist);
    const double artistCloseness = gMultiAlbumSettings->GetArtistCloseness();
    const auto titleMatches = [&](const TAlbum* album) {
        return SimilarTexts(rawKeys ? AlbumTitleKey(album->Title) : album->TitleKey, titleKey, closeness);
    };
    const auto artistMatches = [&](const TAlbum* album) {
        if (ignoreArtist)
            return true;
        const QString key = rawKeys ? artistSearchKey(album->Artist) : album->ArtistKey;
        return SimilarOrPrefix(key, artistKey, 9, artistCloseness);
    };
    if (firstFound) {
        for (int i = 0; i < Count(); ++i) {
            TAlbum* album = GetAlbum(i);
            if (!album || !titleMatches(album))
                continue;
            if (artist.isEmpty() || artistMatches(album))
                return album;
            if (ignoreArtist && !fallback)
                fallback = album;
        }
        return fallback;
    }
    // The best candidate when no regular album matches: 3 various artists with the title, 2 a
    // folder of several albums by the artist, 1 the first folder of several albums of various
    // artists.
    TAlbum* best = nullptr;
    int bestRank = 0;
    // A regular album that matches ends the search at once, whatever was ranked before. Otherwise
    // only a higher rank replaces the best, so among equals the one nearest the end of the list
    // stays. An empty artist is compared like any other here, while the two searches above accept
    // any album for it.
    for (int i = Count() - 1; i >= 0; --i) {
        TAlbum* album = GetAlbum(i);
        if (!album)
            continue;
        const bool multi = album->MultiAlbum;
        const bool various = album->VariousArtists;
        int rank = 0;
        if (!multi && !various) {
            if (titleMatches(album) && artistMatches(album))
                return album;
        } else if (various && !multi) {
            rank = titleMatches(album) ? 3 : 0;
        } else if (multi && !various) {
            rank = artistMatches(album) ? 2 : 0;
        } else if (bestRank == 0) {
            rank = 1;
        }
        if (rank > bestRank) {
            best = album;
            bestRank = rank;
        }
    }
    return best;
}

// The keys are made first because the bucket is chosen by TitleKey. While the index is in use that
// key must not change, or TakeMatch would look for the album in the wrong bucket.
void TAlbumList::indexAlbum(TAlbum* album)
{
    album->UpdateMatchKeys();
    titleIndex_.push_back(album);
    titleBuckets_[album->TitleKey.toLower()].push_back(album);
}

// Gives the albums with fresh match keys without building the buckets; a valid title index already
// has them, and a copy of it is answered.
std::vector<TAlbum*> TAlbumList::matchKeysMade()
{
    if (titleIndexValid_)
        return titleIndex_;
    std::vector<TAlbum*> albums;
    albums.reserve(Count());
    for (int i = 0; i < Count(); ++i) {
        if (TAlbum* album = GetAlbum(i)) {
            album->UpdateMatchKeys();
            albums.push_back(album);
        }
    }
    return albums;
}

void TAlbumList::BuildTitleIndex()
{
    if (titleIndexValid_)
        return;
    titleIndex_.clear();
    titleBuckets_.clear();
    for (int i = 0; i < Count(); ++i) {
        if (TAlbum* album = GetAlbum(i))
            indexAlbum(album);
    }
    titleIndexValid_ = true;
}

// The index holds plain pointers, so it has to be dropped before its albums are freed or handed
// over elsewhere.
void TAlbumList::ClearTitleIndex()
{
    titleIndex_.clear();
    titleBuckets_.clear();
    titleIndexValid_ = false;
}

// Albums of the same key text come first (they always compare equal), then the similar ones in
// index order: a linear grouping, since the similarity of keys is not an order.
std::vector<TAlbum*> TAlbumList::titleMatches(const TAlbum& album) const
{
    std::vector<TAlbum*> matches;
    const auto bucket = titleBuckets_.constFind(album.TitleKey.toLower());
    if (bucket != titleBuckets_.constEnd())
        matches = bucket.value();
    // This walks the whole index for each question, and the find keeps albums already taken from
    // the bucket from being listed twice.
    for (TAlbum* candidate : titleIndex_) {
        if (CompareAlbumKeys(candidate, &album) == 0
            && std::find(matches.begin(), matches.end(), candidate) == matches.end())
            matches.push_back(candidate);
    }
    return matches;
}

// A file name, when given, decides alone and the artist is not looked at. Without one the artists
// must be similar, and with ignoreArtist set the answer is then false: a title by itself is not
// enough for a match.
bool TAlbumList::indexMatches(const TAlbum& candidate, const TAlbum& album, bool ignoreArtist,
                              const QString& fileName) const
{
    if (!fileName.isEmpty())
        return candidate.HasSongNamed(fileName);
    return !ignoreArtist
        && SimilarOrPrefix(candidate.ArtistKey, album.ArtistKey, 9,
                           gMultiAlbumSettings->GetArtistCloseness());
}

// Answers the first title match that also passes indexMatches, or null. With remove set the album
// leaves the index, its bucket and the list, so a later call cannot get it again; it is not freed,
// and the caller goes on using it.
TAlbum* TAlbumList::TakeMatch(const TAlbum& album, bool ignoreArtist, const QString& fileName, bool remove)
{
    for (TAlbum* candidate : titleMatches(album)) {
        if (!indexMatches(*candidate, album, ignoreArtist, fileName))
            continue;
        if (remove) {
            // The erasures rely on the album being in both places, as indexAlbum puts it there.
            // They do not disturb the loop, which runs over the copy titleMatches returned.
            titleIndex_.erase(std::find(titleIndex_.begin(), titleIndex_.end(), candidate));
            auto& bucket = titleBuckets_[candidate->TitleKey.toLower()];
            bucket.erase(std::find(bucket.begin(), bucket.end(), candidate));
            Remove(candidate);
        }
        return candidate;
    }
    return nullptr;
}

// Replaces the contents of target with the albums of a matching title. Albums of various artists
// pass without an artist test, and the matches also stay in this list.
int TAlbumList::CollectMatches(const TAlbum& album, bool ignoreArtist, TAlbumList& target)
{
    target.Clear();
    const double closeness = gMultiAlbumSettings->GetArtistCloseness();
    for (TAlbum* candidate : titleMatches(album)) {
        if (candidate->VariousArtists || ignoreArtist
            || SimilarOrPrefix(candidate->ArtistKey, album.ArtistKey, 9, closeness))
            target.AddAlbum(candidate, false);
    }
    return target.Count();
}

// Empties rescanned: its albums go to newOut or are freed after merging into their match. Matched
// albums leave this list for changedOut or unchangedOut, and those left unmatched stay here and
// are also listed in removedOut. The answer is true for new or changed albums; removals show only
// in removedOut.
bool TAlbumList::MergeRescan(TAlbumList& rescanned, std::unique_ptr<TAlbumList>& newOut,
                             TAlbumList& removedOut, TAlbumList& changedOut, TAlbumList& unchangedOut,
                             bool tagsOnly)
{
    if (!newOut)
        newOut = std::make_unique<TAlbumList>();
    // This list stands for its title index here (the keys made, as BuildTitleIndex makes them);
    // the matches come from an index of their own, since TakeMatch answers each album by a walk
    // of the whole index: a rescan of a large library would compare every album with every
    // other. A rescanned album's keys are made when its match needs them, and for every album
    // that stays (the new ones): the others are freed here.
    const std::vector<TAlbum*> indexed = matchKeysMade();
    // Each rescanned album asks by its first song's file name.
    std::vector<TAlbum*> freshAlbums(size_t(rescanned.Count()));
    std::vector<QStringView> firstNames(size_t(rescanned.Count()));
    size_t freshSongs = 0;
    for (int i = 0; i < rescanned.Count(); ++i) {
        TAlbum* fresh = rescanned.GetAlbum(i);
        freshAlbums[size_t(i)] = fresh;
        freshSongs += fresh ? size_t(fresh->Songs->Count()) : 0;
        const TSong* first = fresh ? fresh->Songs->GetSong(0) : nullptr;
        // A view does not own its text, so it can be used only while the song's tag lives; the
        // loop below reads each name before its album is merged. Without a first song or tag the
        // name stays empty.
        if (first && first->Tag)
            firstNames[size_t(i)] = first->Tag->FileNameView();
    }
    TRescanMatchIndex matches(indexed, firstNames);
    // Starts with what newOut already holds, so the duplicate check on each new album is a set
    // lookup rather than a search through the list.
    std::unordered_set<const TModelItem*> listedNew(newOut->items_.begin(), newOut->items_.end());
    // Every rescanned album lands in one of three lists, and every album of this list that is
    // not matched in the fourth: room for all of them is made before the loop, which frees the
    // rescanned albums, so that no list grows among those frees.
    for (TAlbumList* out : {newOut.get(), &changedOut, &unchangedOut})
        out->items_.reserve(out->items_.size() + size_t(rescanned.Count()));
    removedOut.items_.reserve(removedOut.items_.size() + items_.size());
    // The rescanned songs the merge drops, freed away from this thread once it is done (room
    // for all of them: growing a list of a million songs would copy it again and again).
    std::vector<TSong*> spent;
    spent.reserve(freshSongs);
    bool changed = false;
    for (int i = rescanned.Count() - 1; i >= 0; --i) {
        TAlbum* fresh = freshAlbums[size_t(i)];
        if (!fresh)
            continue;
        TAlbum* match = matches.Take(*fresh, firstNames[size_t(i)]);
        if (!match) {
            fresh->UpdateMatchKeys();
            if (listedNew.insert(fresh).second)
                newOut->AddAlbum(fresh, false);
            changed = true;
            continue;
        }
        if (match->MergeFrom(*fresh, tagsOnly, &spent)) {
            changedOut.AddAlbum(match, false);
            changed = true;
        } else {
            unchangedOut.AddAlbum(match, false);
        }
        // Songs the match took are its own now; the rest are dropped with the rescanned album.
        fresh->ReleaseTakenSongs();
        for (int s = 0; s < fresh->Songs->Count(); ++s)
            spent.push_back(fresh->Songs->GetSong(s));
        // Emptied before the delete, because its songs are now in spent and are disposed of from
        // there.
        fresh->Songs->Clear();
        delete fresh;
    }
    DisposeSongs(std::move(spent));
    ClearTitleIndex();
    rescanned.ClearTitleIndex();
    // The list still points to albums that were deleted above or now belong to newOut, so it is
    // only cleared, not freed.
    rescanned.Clear();
    // By address: the albums of a large library are not read again to be dropped.
    std::erase_if(items_, [&](const TModelItem* item) { return matches.IsTaken(item); });
    Touch();
    for (int i = 0; i < Count(); ++i)
        removedOut.AddAlbum(GetAlbum(i), false);
    return changed;
}

// Deletes the compilations in the list, except those the ArtistCompilationsHolds link claims, and
// then empties the list; ordinary albums are dropped without being freed. If the link is not set,
// no compilation counts as held. With really false nothing is deleted.
void TAlbumList::ClearAndFreeCompilations(bool really)
{
    if (really) {
        for (int i = 0; i < Count(); ++i) {
            auto* compilation = dynamic_cast<TCompilation*>(Get(i));
            const bool group = compilation && gLibraryLinks.ArtistCompilationsHolds
                && gLibraryLinks.ArtistCompilationsHolds(compilation);
            if (compilation && !group) {
                // Reset before the delete, so that no destroy callback runs while this loop is
                // still walking the list.
                compilation->OnDestroy = nullptr;
                delete compilation;
            }
        }
    }
    Clear();
}

void TAlbumList::ClearAndFreeAll(bool really)
{
    if (really) {
        // The callbacks of all albums are taken off before the first one is freed, so that FreeAll
        // does not call back once per album.
        for (int i = 0; i < Count(); ++i) {
            if (TAlbum* album = GetAlbum(i))
                album->OnDestroy = nullptr;
        }
        FreeAll();
    }
    Clear();
}

void TAlbumList::LoadRatings(bool withSongs)
{
    for (int i = 0; i < Count(); ++i) {
        if (TAlbum* album = GetAlbum(i))
            album->LoadRating(withSongs);
    }
}
