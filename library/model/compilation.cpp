/*
 * Implements an album assembled from other albums: Members holds the albums and Songs the songs
 * listed from them, and the two are edited separately, so a member may have no listed song.
 * Content arrives by album, by song or by file path, and a playlist file can fill both lists on
 * demand and be written back from Songs. Modified ties these together, since it decides whether a
 * save writes and whether an emptied playlist is read again. Changes go out through Notify, which
 * gathers them while Loading is set and otherwise passes them to the listeners and, for
 * gLibraryCompilation, to the artist compilations.
 */
#include "library/model/compilation.h"

#include "foundation/files/file_copy.h"
#include "foundation/files/file_operations.h"
#include "foundation/files/wide_paths.h"
#include "foundation/system/system_services.h"
#include "foundation/text/log.h"
#include "library/model/album_list.h"
#include "library/model/compilation_iterator.h"
#include "library/model/filter_in_exclude.h"
#include "library/model/library_links.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/model/song_orders.h"

#include <QFile>

#include <algorithm>

namespace {
// Milliseconds spent in LoadPlaylist, summed over all compilations and never reset here.
qint64 gPlaylistLoadingTime = 0;
}

// The compare fields are set directly rather than through SetSongCompare, so a new object is
// neither marked Modified nor announced.
TCompilation::TCompilation(const QString& title, const QString& playlistFile)
    : PlaylistFile(playlistFile), Members(std::make_unique<TAlbumList>()),
      Exclusions(std::make_unique<TFilterInExclude>(true, true))
{
    Title = title;
    Songs->Compare = kCompilationSongCompare;
    Members->Compare = kAlbumOrderYear;
    // The iterator gets a bare pointer to Exclusions, so Exclusions must exist before it and
    // outlive it.
    OwnIterator = std::make_unique<TCompilationIterator>(this, true, Exclusions.get(), nullptr);
    OwnIterator->Wrap = true;
}

TCompilation::~TCompilation()
{
    // The hook runs first, while the lists can still be looked at. It is loaded once, so the test
    // and the call use the same pointer.
    if (auto* hook = gCompilationFreedHook.load())
        hook(this);
    Songs->Clear();
    // Goes before Exclusions, whose pointer it was given.
    OwnIterator.reset();
    Members.reset();
    listeners_.clear();
    Exclusions.reset();
}

qint64 TCompilation::PlaylistLoadingTime()
{
    return gPlaylistLoadingTime;
}

// True only when this call loaded something; an already filled playlist gives false.
bool TCompilation::EnsureLoaded()
{
    if (!PlaylistFile.isEmpty()) {
        // Without the Modified test, a playlist whose last album was removed by hand would fill
        // itself again from the file.
        if (Members->Count() == 0 && !Modified)
            return LoadPlaylist(PlaylistFile, true) > 0;
        return false;
    }
    bool any = false;
    for (int i = 0; i < Members->Count(); ++i) {
        // The call stands left of the ||, so the remaining members are loaded even after one has
        // returned true.
        if (TAlbum* member = Members->GetAlbum(i))
            any = member->EnsureLoaded() || any;
    }
    return any;
}

QString TCompilation::GetKey() const
{
    return GetThumbnailName();
}

// The picture lies beside the playlist: "Rock.m3u" gives "Rock.bmp". Empty without a playlist
// file.
QString TCompilation::GetThumbnailName() const
{
    return PlaylistFile.isEmpty() ? QString() : ChangeFileExtW(PlaylistFile, QStringLiteral(".bmp"));
}

// Returns false without sorting when the order is already set, even if the songs were added out of
// order since. With resort off, only later sorting uses the new order.
bool TCompilation::SetSongCompare(int order, bool resort)
{
    if (order == Songs->Compare)
        return false;
    Songs->Compare = order;
    SongOrder = SongCompareModeOf(order);
    if (resort)
        Songs->Sort();
    Modified = true;
    Notify(kOrderChanged, nullptr, 0);
    return true;
}

void TCompilation::RenameFolder(const QString& oldFolder, const QString& newFolder)
{
    for (int i = 0; i < Members->Count(); ++i) {
        if (TAlbum* member = Members->GetAlbum(i))
            member->RenameFolder(oldFolder, newFolder);
    }
    TAlbum::RenameFolder(oldFolder, newFolder);
}

// Hands out the one shared iterator, rewound to the first song. It stays owned by this object, and
// a second call moves it under the first caller; NextSongAfter clones it for that reason.
TSongListIterator* TCompilation::GetSongIterator()
{
    OwnIterator->FirstSong();
    return OwnIterator.get();
}

// The index counts within the member that has the title, not over all members: a hit at 2 in the
// second album gives 2, however long the first album is.
int TCompilation::IndexOfTitle(const QString& title) const
{
    for (int i = 0; i < Members->Count(); ++i) {
        const TAlbum* member = Members->GetAlbum(i);
        const int index = member ? member->IndexOfTitle(title) : -1;
        if (index != -1)
            return index;
    }
    return -1;
}

int TCompilation::IndexOfSong(const TSong* song) const
{
    for (int i = 0; i < Members->Count(); ++i) {
        const TAlbum* member = Members->GetAlbum(i);
        const int index = member ? member->IndexOfSong(song) : -1;
        if (index != -1)
            return index;
    }
    return -1;
}

// Empties the lists only: texts and playlist file stay, Modified is not set here and no notice is
// sent, unlike CopyFrom(nullptr).
void TCompilation::Clear()
{
    Members->Clear();
    Exclusions->Clear();
    Songs->Clear();
}

void TCompilation::takeTexts(const TAlbum& album)
{
    Title = album.Title;
    Folder = album.Folder;
    Artist = album.Artist;
    Genre = album.Genre;
}

void TCompilation::CopyFrom(TAlbum* other)
{
    // Copying from itself would clear the lists before they are read.
    if (other == this)
        return;
    Songs->Clear();
    Members->Clear();
    // AddAlbum fills only empty texts, so takeTexts must follow to replace the old ones. For null,
    // the texts of a default album reset them.
    if (other) {
        AddAlbum(other);
        takeTexts(*other);
    } else {
        takeTexts(TAlbum());
    }
    Modified = true;
    Notify(kContentsReplaced, other, 0);
}

// Without a member this just empties Songs and reports kContentsReplaced with a null album.
void TCompilation::ReplaceByFirstMember()
{
    Songs->Clear();
    TAlbum* first = Members->GetAlbum(0);
    if (first) {
        // The member reads its songs again; the old ones may still be shown, so they wait in the
        // pending list.
        first->Songs->ReleaseAll();
        first->EnsureLoaded();
        // AddAlbum refuses an album that is already a member, so Members has to be emptied before
        // first is added back.
        Members->Clear();
        AddAlbum(first);
        takeTexts(*first);
    }
    Notify(kContentsReplaced, first, 0);
}

// Returns false for null or an existing member. A compilation is dissolved: its members and listed
// songs are taken over, but it does not become a member itself.
bool TCompilation::AddAlbum(TAlbum* album)
{
    if (!album || IndexOfAlbum(album) >= 0)
        return false;
    auto* compilation = dynamic_cast<TCompilation*>(album);
    if (Folder.isEmpty())
        Folder = compilation ? album->Folder : ExtractFolderW(album->Folder);
    if (Genre.isEmpty())
        Genre = album->Genre;
    if (Artist.isEmpty())
        Artist = album->Artist;
    // Year 0 takes the album's year as it is; after that the smaller one stays. Adding 1999, 1985
    // and 2003 in turn gives 1999, 1985 and 1985.
    Year = Year == 0 ? album->Year : std::min(Year, album->Year);
    const int before = Members->Count();
    if (compilation) {
        // A playlist may not have been read yet, and both its Members and its Songs are copied
        // below.
        compilation->EnsureLoaded();
        for (int i = 0; i < compilation->Members->Count(); ++i)
            Members->AddAlbum(compilation->Members->GetAlbum(i), true);
    } else {
        Members->AddAlbum(album, true);
    }
    for (int i = 0; i < album->Songs->Count(); ++i)
        Songs->AddSong(album->Songs->GetSong(i), true, false);
    Modified = true;
    Notify(kAlbumsAdded, album, before);
    return true;
}

// Adds many albums with a single notice: a null album and the old member count as index, from
// which Notify lets the artist compilations pick up the additions. Unlike AddAlbum, it adds a
// compilation as a member and leaves Folder, Artist, Genre and Year alone.
void TCompilation::AddAlbumList(const TAlbumList& albums, TFilter* songFilter)
{
    const int before = Members->Count();
    for (int i = 0; i < albums.Count(); ++i) {
        TAlbum* album = albums.GetAlbum(i);
        if (!album || IndexOfAlbum(album) >= 0)
            continue;
        Members->AddAlbum(album, true);
        Songs->AddSongs(*album->Songs, true, songFilter);
    }
    if (Members->Count() != before) {
        Modified = true;
        Notify(kAlbumsAdded, nullptr, before);
    }
}

// True only when the album is new here; moving an existing member gives false. Songs are not
// touched in either case.
bool TCompilation::InsertAlbum(TAlbum* album, int index)
{
    const int current = IndexOfAlbum(album);
    if (current < 0) {
        // A new album with an index out of range goes to the end.
        if (index < 0 || index > Members->Count())
            index = Members->Count();
        Members->Insert(index, album);
        Modified = true;
        Notify(kAlbumsAdded, album, index);
        return true;
    }
    if (current == index)
        return false;
    // The index refers to the list before the album is taken out. Moving A in A B C D to index 3,
    // in front of D, becomes 2 and gives B C A D.
    if (index > current)
        --index;
    // For a move, a negative index means the front, unlike for a new album.
    Members->Move(current, std::clamp(index, 0, Members->Count() - 1));
    Modified = true;
    return false;
}

// Takes the album out together with its listed songs and its exclusions. Returns its former index,
// or -1 if it was no member.
int TCompilation::RemoveAlbum(TAlbum* album)
{
    if (!album)
        return -1;
    for (int i = 0; i < album->Songs->Count(); ++i)
        Exclusions->Remove(album->Songs->GetSong(i));
    Exclusions->Remove(album);
    if (Exclusions->IsEmpty())
        Exclusions->SetEnabled(false);
    const int before = Members->Count();
    // Must be read before the album leaves Members, as listeners and the caller get the old
    // position.
    const int index = IndexOfAlbum(album);
    Songs->RemoveSongsOfAlbum(album);
    Members->Remove(album);
    // With no member left, the texts are reset too, so listeners get kContentsReplaced before
    // kAlbumRemoved.
    if (Members->Count() == 0)
        CopyFrom(nullptr);
    if (Members->Count() != before) {
        Notify(kAlbumRemoved, album, index);
        Modified = true;
    }
    return index;
}

// Works backwards so that removals don't shift the entries still to come, should albums be this
// object's own Members. For 5 albums, from 3 and count 4, last is 4, and entries 4 and 3 are
// removed. Returns how many members really went.
int TCompilation::RemoveAlbumRange(const TAlbumList& albums, int from, int count)
{
    const int before = Members->Count();
    const int last = std::min(albums.Count(), from + count) - 1;
    for (int i = last; i >= from && i >= 0; --i)
        RemoveAlbum(albums.GetAlbum(i));
    return before - Members->Count();
}

// Touches Members only, so songs and exclusions of the album stay, unlike with RemoveAlbum. The
// index sent is always 0 and says nothing about the position.
void TCompilation::DropMember(TAlbum* album, bool byArtist)
{
    const int before = Members->Count();
    Members->RemoveAlbum(album, byArtist);
    if (Members->Count() != before) {
        Modified = true;
        Notify(kAlbumRemoved, album, 0);
    }
}

void TCompilation::DropMemberRange(const TAlbumList& albums, int from, int count)
{
    const int last = std::min(albums.Count(), from + count) - 1;
    for (int i = last; i >= from && i >= 0; --i)
        DropMember(albums.GetAlbum(i), false);
}

int TCompilation::IndexOfAlbum(const TAlbum* album) const
{
    return Members->IndexOf(album);
}

TAlbum* TCompilation::FindMember(const QString& artist, const QString& title) const
{
    for (int i = 0; i < Members->Count(); ++i) {
        TAlbum* member = Members->GetAlbum(i);
        if (member && member->Artist.compare(artist, Qt::CaseInsensitive) == 0
            && member->Title.compare(title, Qt::CaseInsensitive) == 0)
            return member;
    }
    return nullptr;
}

// Finds only members that are compilations, and the path must match in case, while the title
// searches ignore case.
TCompilation* TCompilation::FindMemberByPath(const QString& path) const
{
    for (int i = 0; i < Members->Count(); ++i) {
        auto* member = dynamic_cast<TCompilation*>(Members->Get(i));
        if (member && member->PlaylistFile == path)
            return member;
    }
    return nullptr;
}

TCompilation* TCompilation::FindMemberByTitle(const QString& title) const
{
    for (int i = 0; i < Members->Count(); ++i) {
        auto* member = dynamic_cast<TCompilation*>(Members->Get(i));
        if (member && member->Title.compare(title, Qt::CaseInsensitive) == 0)
            return member;
    }
    return nullptr;
}

TAlbum* TCompilation::FindAlbumByTitleAndFolder(const QString& title, const QString& folder) const
{
    for (int i = 0; i < Members->Count(); ++i) {
        TAlbum* member = Members->GetAlbum(i);
        if (member && member->Folder == folder && member->Title.compare(title, Qt::CaseInsensitive) == 0)
            return member;
    }
    return nullptr;
}

// Searches the members' own lists, so it also finds songs that were taken out of Songs. The track
// number is compared first, which spares the text comparisons for other tracks.
TSong* TCompilation::FindSong(const QString& fileName, const QString& title, const QString& artist,
                              int track) const
{
    for (int i = 0; i < Members->Count(); ++i) {
        const TAlbum* member = Members->GetAlbum(i);
        if (!member)
            continue;
        for (int s = 0; s < member->Songs->Count(); ++s) {
            TSong* song = member->Songs->GetSong(s);
            if (song->TrackNumber() == track && song->FileName().compare(fileName, Qt::CaseInsensitive) == 0
                && song->Title().compare(title, Qt::CaseInsensitive) == 0
                && song->Artist().compare(artist, Qt::CaseInsensitive) == 0)
                return song;
        }
    }
    return nullptr;
}

// The first member with a match wins; later members are not searched for a better one.
TSong* TCompilation::FindSongInMembers(bool fuzzy, bool normalize, int track, const QString& title) const
{
    for (int i = 0; i < Members->Count(); ++i) {
        const TAlbum* member = Members->GetAlbum(i);
        if (TSong* song = member ? member->Songs->FindTitle(fuzzy, normalize, track, title) : nullptr)
            return song;
    }
    return nullptr;
}

int TCompilation::CollectAlbumsInFolder(const QString& folder, bool withSubfolders, TAlbumList& target)
{
    return Members->CollectAlbumsInFolder(folder, target, withSubfolders, false);
}

// Asks whether the song is listed here, whereas IndexOfSong searches the members and also finds
// unlisted songs.
bool TCompilation::ContainsSong(const TSong* song) const
{
    return Songs->IndexOf(song) >= 0;
}

int TCompilation::AddSong(TSong* song)
{
    if (!song)
        return -1;
    // AddAlbum lists the album's other songs as well: one song of a new album with 12 songs brings
    // all 12. TakeSong avoids that.
    if (song->Album && IndexOfAlbum(song->Album) < 0)
        AddAlbum(song->Album);
    const int index = Songs->AddSong(song, true, false);
    Exclusions->Remove(song);
    Modified = true;
    return index;
}

// Makes the album a member but lists only this song. Sends no notice and leaves the exclusions as
// they are.
int TCompilation::TakeSong(TSong* song)
{
    if (!song)
        return -1;
    if (song->Album && IndexOfAlbum(song->Album) < 0)
        Members->AddAlbum(song->Album, true);
    Modified = true;
    return Songs->AddSong(song, true, false);
}

// Finds the song in list before which the given one belongs, so that songs of an album keep the
// album's order. With album order a b c d and list a d x, b goes before d; with list a b x, d goes
// before x. Null means there is no such song, for example when none of the album is listed.
TSong* TCompilation::FindInsertPoint(const TSong* song, const TSongList* list)
{
    if (!song || !song->Album || !list)
        return nullptr;
    // The album's own list is kept in its song order.
    const TSongList& order = *song->Album->Songs;
    const int rank = order.IndexOf(song);
    int lastOfAlbum = -1;
    for (int i = 0; i < list->Count(); ++i) {
        TSong* listed = list->GetSong(i);
        if (listed == song || listed->Album != song->Album)
            continue;
        // A song missing from its album's list has rank -1 and no place in the order, so it goes
        // behind the last listed song of the album.
        if (rank >= 0 && order.IndexOf(listed) > rank)
            return listed;
        lastOfAlbum = i;
    }
    if (lastOfAlbum < 0)
        return nullptr;
    // The song itself, when listed there, is where it goes already: the one after it follows.
    TSong* next = list->GetSong(lastOfAlbum + 1);
    return next == song ? list->GetSong(lastOfAlbum + 2) : next;
}

// A null song turns the exclusion filter off and changes nothing else. When including, an unlisted
// or null before puts the song where AddSong does.
void TCompilation::IncludeSong(TSong* song, bool include, TSong* before)
{
    if (!song) {
        Exclusions->SetEnabled(false);
        return;
    }
    if (!include) {
        Songs->Remove(song);
    } else {
        const int at = before ? Songs->IndexOf(before) : -1;
        if (Songs->IndexOf(song) < 0) {
            if (at >= 0)
                Songs->Insert(at, song);
            else
                Songs->AddSong(song, true, false);
        }
    }
    // An album stays a member only while one of its songs is listed. Its removal here sends no
    // notice.
    bool albumListed = false;
    for (int i = 0; i < Songs->Count() && !albumListed; ++i)
        albumListed = Songs->GetSong(i)->Album == song->Album;
    if (!albumListed)
        Members->Remove(song->Album);
    Modified = true;
}

// The album stays a member even when its last song goes, unlike with IncludeSong.
bool TCompilation::RemoveSong(TSong* song)
{
    Exclusions->Remove(song);
    const bool listed = Songs->Remove(song) >= 0;
    if (listed)
        Modified = true;
    return listed;
}

void TCompilation::MoveSong(int from, int to)
{
    // Both positions must be existing entries, so Count() is not accepted as the end.
    if (from < 0 || from >= Songs->Count() || to < 0 || to >= Songs->Count())
        return;
    TSong* song = Songs->GetSong(from);
    Songs->Move(from, to);
    Modified = true;
    // A hand-made order: neither list may sort it away again.
    Songs->SetCompare(7);
    if (song->Album)
        song->Album->Songs->SetCompare(7);
}

// Gives the next song in play order that is also in list, or simply the next one if list is null.
// Null when the song can't be located or no other song fits.
TSong* TCompilation::NextSongAfter(TSong* song, const TSongList* list)
{
    // A clone, so that the position of the shared iterator is not disturbed.
    auto copy = OwnIterator->CloneSongIterator();
    copy->LocateSong(song);
    if (copy->CurrentSong() != song)
        return nullptr;
    // OwnIterator wraps, so the walk needs its own end: this limit, or arriving back at the song.
    const int steps = Songs->Count();
    for (int i = 0; i < steps; ++i) {
        TSong* next = copy->NextSong(1)->CurrentSong();
        if (!next || next == song)
            return nullptr;
        if (!list || list->IndexOf(next) >= 0)
            return next;
    }
    return nullptr;
}

// Finds the song among the members or opens its album or playlist. Returns null if nothing was
// found, but also when a listed song was merely moved, so null does not always mean failure.
TSong* TCompilation::AddSongFile(const QString& path, TModelItem* before, bool quiet, bool allowDuplicate,
                                 bool lookOnly)
{
    const int membersBefore = Members->Count();
    TSong* song = Members->FindSongByPathAny(path);
    if (!song)
        Members->OpenAlbumOrPlaylist(path, false, song);
    if (!song)
        return nullptr;
    // The way playlists are loaded: always appended, without a duplicate check, so a file named
    // twice in the playlist is listed twice.
    if (quiet) {
        Songs->Add(song);
        return song;
    }
    const bool listed = Songs->IndexOf(song) >= 0;
    auto* beforeSong = dynamic_cast<TSong*>(before);
    if (allowDuplicate || !listed) {
        if (!lookOnly) {
            const int at = beforeSong ? Songs->IndexOf(beforeSong) : -1;
            if (at >= 0)
                Songs->Insert(at, song);
            else
                Songs->AddSong(song, !allowDuplicate, false);
        }
        Modified = true;
        // Opening the path may have brought in a new member, which is reported even when lookOnly
        // keeps the song out of Songs.
        if (Members->Count() != membersBefore)
            Notify(kAlbumsAdded, song->Album, membersBefore);
        return song;
    }
    if (before && before != song) {
        // Taken out before the target is looked up, since removal shifts positions. Moving a
        // before d in a b c d finds d at 2 and gives b c a d; the old index 3 would put a behind
        // d.
        Songs->Remove(song);
        const int at = beforeSong ? Songs->IndexOf(beforeSong) : -1;
        // Passing the compilation itself as before means the end of the list.
        if (before == this || at < 0)
            Songs->Add(song);
        else
            Songs->Insert(at, song);
        Modified = true;
        return nullptr;
    }
    return song;
}

TSong* TCompilation::AddSongFiles(const QStringList& paths, TAlbumList* albumsOut, TModelItem* before,
                                  bool lookOnly)
{
    TSong* first = nullptr;
    for (const QString& path : paths) {
        TSong* song = AddSongFile(path, before, false, false, lookOnly);
        // Moved songs come back as null too, so they count neither as first nor for albumsOut.
        if (!song)
            continue;
        if (!first)
            first = song;
        if (albumsOut && song->Album)
            albumsOut->AddAlbum(song->Album, true);
    }
    return first;
}

// Starts at the iterator's current song, so the caller has to position it first.
TSong* TCompilation::AddIteratedSongs(TSongListIterator& iterator, TModelItem* before, bool lookOnly)
{
    TSong* first = nullptr;
    for (; TSong* song = iterator.CurrentSong(); iterator.NextSong(1)) {
        TSong* added = AddSongFile(song->FullPath(), before, false, false, lookOnly);
        if (!first)
            first = added;
        // A wrapping iterator never runs out of current songs, so the end must be tested here.
        if (iterator.HasNoNext())
            break;
    }
    return first;
}

// Appends the file's songs to those already listed; nothing is cleared first. Returns the number
// of entries found, with repeated ones counted again.
int TCompilation::LoadPlaylist(const QString& path, bool notify)
{
    const QString file = path.isEmpty() ? PlaylistFile : path;
    if (file.isEmpty()) {
        LogWarning(QStringLiteral("Empty playlist filename provided"));
        return 0;
    }
    if (!FileExistsW(file))
        return 0;
    // From here Notify only gathers the kinds of change, so listeners are not called for every
    // album opened.
    Loading = true;
    const qint64 started = GetTimeMs64();
    QStringList entries;
    if (gLibraryLinks.ReadPlaylist)
        entries = gLibraryLinks.ReadPlaylist(file, RelativePaths);
    int found = 0;
    for (const QString& entry : entries) {
        if (AddSongFile(entry, nullptr, true, true, false))
            ++found;
    }
    gPlaylistLoadingTime += GetTimeMs64() - started;
    if (notify)
        EndLoading();
    else
        PendingChanges = 0;
    // If no entry was found, the former file and title stay.
    if (found > 0) {
        PlaylistFile = file;
        Title = file;
    }
    // Set after EndLoading, so that changes made by listeners during loading don't count as
    // unsaved either.
    Modified = false;
    return found;
}

// Writes to path, else to the playlist file, else to Title. Songs are written in listed order,
// without those the filter rejects.
bool TCompilation::SaveToPlaylist(const QString& path, bool remember, TFilter* filter)
{
    const QString target = !path.isEmpty() ? path : (!PlaylistFile.isEmpty() ? PlaylistFile : Title);
    if (target.isEmpty())
        return false;
    if (Songs->Count() == 0)
        QFile::remove(GetThumbnailName());
    // Nothing to write counts as success. Another target is written even when nothing changed.
    if (target == PlaylistFile && !Modified)
        return true;
    QStringList paths;
    TSongListIterator iterator(Songs.get(), filter);
    for (iterator.FirstSong(); TSong* song = iterator.CurrentSong(); iterator.NextSong(1))
        paths.append(song->FullPath());
    const bool written
        = gLibraryLinks.WritePlaylist && gLibraryLinks.WritePlaylist(target, paths, RelativePaths);
    // Without remember this is just a copy elsewhere: the object keeps its file and its unsaved
    // state.
    if (written && remember) {
        Title = ExtractBaseNameW(target);
        PlaylistFile = target;
        Modified = false;
    }
    return written;
}

// Renames the playlist on disk with its picture. An existing file at the new path is never
// replaced, and a failed move leaves everything as it was.
bool TCompilation::SetPlaylistFile(const QString& newPath)
{
    if (newPath == PlaylistFile)
        return true;
    if (newPath.isEmpty() || FileExistsW(newPath))
        return false;
    if (!PlaylistFile.isEmpty() && FileExistsW(PlaylistFile) && !MovePathW(PlaylistFile, newPath))
        return false;
    Modified = true;
    // Must be read before PlaylistFile changes, because the picture name is derived from it.
    const QString oldPicture = GetThumbnailName();
    const QString newPicture = ChangeFileExtW(newPath, QStringLiteral(".bmp"));
    if (!oldPicture.isEmpty() && FileExistsW(oldPicture)) {
        QFile::remove(newPicture);
        MovePathW(oldPicture, newPicture);
    }
    PlaylistFile = newPath;
    Title = ExtractBaseNameW(newPath);
    return true;
}

void TCompilation::AddChangeListener(void* owner, const TChangeListener& handler)
{
    const auto known = std::find_if(listeners_.begin(), listeners_.end(),
                                    [owner](const Listener& listener) { return listener.owner == owner; });
    // One handler per owner: a second registration is ignored, so to change the handler the owner
    // must be removed first.
    if (known == listeners_.end())
        listeners_.push_back({owner, handler});
}

void TCompilation::RemoveChangeListener(void* owner)
{
    std::erase_if(listeners_, [owner](const Listener& listener) { return listener.owner == owner; });
}

void TCompilation::Notify(unsigned char kind, TAlbum* album, int index)
{
    // Silent drops the notice for good, while Loading below only postpones it.
    if (Silent)
        return;
    if (Loading) {
        // Kinds are combined as bits, while album and index are lost; EndLoading later sends null
        // and 0. For added albums in the library, that hands over Members from index 0 on.
        PendingChanges |= kind;
        return;
    }
    if (this == gLibraryCompilation) {
        if ((kind & kAlbumsAdded) != 0) {
            if (album && gLibraryLinks.ArtistCompilationsAddAlbum)
                gLibraryLinks.ArtistCompilationsAddAlbum(album);
            else if (!album && gLibraryLinks.ArtistCompilationsAddAlbums)
                gLibraryLinks.ArtistCompilationsAddAlbums(Members.get(), index);
        }
        if ((kind & kAlbumRemoved) != 0 && album) {
            if (gLibraryLinks.ArtistCompilationsRemoveAlbum)
                gLibraryLinks.ArtistCompilationsRemoveAlbum(album);
            gSharedAlbumList->AddAlbum(album, true);
        }
    }
    // A copy, so handlers may add or remove listeners without upsetting the loop; such changes
    // count from the next notice.
    const std::vector<Listener> listeners = listeners_;
    for (const Listener& listener : listeners)
        listener.handler(this, kind, index, album);
}

void TCompilation::EndLoading()
{
    // Has to be cleared first, or Notify would only store the pending kinds again.
    Loading = false;
    const unsigned char pending = PendingChanges;
    PendingChanges = 0;
    // If nothing was gathered, kLoadingEnded is not sent either.
    if (pending != 0) {
        Notify(pending, nullptr, 0);
        Notify(kLoadingEnded, nullptr, 0);
    }
}

void TCompilation::Resort(bool albums, bool songs, bool withAlbumSongs)
{
    if (albums)
        Members->Sort(withAlbumSongs);
    if (songs)
        Songs->Sort();
    Modified = true;
    Notify(kOrderChanged, nullptr, 0);
}

// Puts members without listed songs first, then the others in the order of their first listed
// song. Members A B C with songs of C, A, C become B C A. Neither sets Modified nor sends a
// notice.
void TCompilation::OrderAlbumsBySongs()
{
    std::vector<TAlbum*> order;
    for (int i = 0; i < Members->Count(); ++i) {
        TAlbum* member = Members->GetAlbum(i);
        bool hasSongs = false;
        for (int s = 0; s < Songs->Count() && !hasSongs; ++s)
            hasSongs = Songs->GetSong(s)->Album == member;
        if (!hasSongs)
            order.push_back(member);
    }
    for (int s = 0; s < Songs->Count(); ++s) {
        TAlbum* album = Songs->GetSong(s)->Album;
        // Skips albums that are no members and those already placed by an earlier song.
        if (IndexOfAlbum(album) >= 0 && std::find(order.begin(), order.end(), album) == order.end())
            order.push_back(album);
    }
    Members->Clear();
    for (TAlbum* album : order)
        Members->Append(album);
}

// Rebuilds Members from the listed songs, so albums without a listed song drop out and songs
// without an album are passed over.
int TCompilation::MembersFromSongs()
{
    Members->Clear();
    for (int i = 0; i < Songs->Count(); ++i) {
        if (TAlbum* album = Songs->GetSong(i)->Album)
            Members->AddAlbum(album, true);
    }
    return Members->Count();
}

// The reverse of MembersFromSongs: lists every song of every member again, including those taken
// out by hand.
int TCompilation::SongsFromMembers()
{
    Songs->Clear();
    for (int i = 0; i < Members->Count(); ++i) {
        if (const TAlbum* member = Members->GetAlbum(i)) {
            for (int s = 0; s < member->Songs->Count(); ++s)
                Songs->Add(member->Songs->GetSong(s));
        }
    }
    return Songs->Count();
}

// Brings the listed songs of one member in line with its own list, comparing paths, so another
// song object for the same file counts as the same song. Returns the net change: 2 gone and 3 new
// give 1. With removeOnly the result is zero or negative.
int TCompilation::SyncAlbumSongs(TAlbum* album, bool removeOnly)
{
    if (!album || IndexOfAlbum(album) < 0)
        return 0;
    int count = 0;
    // Backwards, as each deletion shifts the songs behind it.
    for (int i = Songs->Count() - 1; i >= 0; --i) {
        const TSong* song = Songs->GetSong(i);
        if (song->Album == album && album->Songs->IndexOfPath(song->FullPath()) < 0) {
            Songs->Delete(i);
            --count;
        }
    }
    if (removeOnly)
        return count;
    for (int i = 0; i < album->Songs->Count(); ++i) {
        TSong* song = album->Songs->GetSong(i);
        if (Songs->IndexOfPath(song->FullPath()) < 0) {
            Songs->AddSong(song, false, true);
            ++count;
        }
    }
    if (count != 0)
        Modified = true;
    return count;
}

// Title holds the full path after LoadPlaylist but only the base name after saving or renaming, so
// it is reduced here.
QString TCompilation::GetPlaylistName() const
{
    return ExtractBaseNameW(Title);
}

// Names each artist group once, at its first member, and withTitles adds only that member's title.
// Albums One and Two of X and Three of Y give "X + Three's artist" in the sense of "X + Y", or
// with titles "X + One + Y + Three".
QString TCompilation::JoinMemberArtists(bool withTitles, const QString& separator) const
{
    QString text;
    std::vector<const TCompilation*> used;
    const TCompilation* last = nullptr;
    for (int i = 0; i < Members->Count(); ++i) {
        const TAlbum* member = Members->GetAlbum(i);
        if (!member)
            continue;
        const TCompilation* group = member->ArtistGroup;
        const bool first = i == 0;
        if (!first && (group == last || std::find(used.begin(), used.end(), group) != used.end()))
            continue;
        if (!first)
            text += separator;
        text += group ? group->Artist : member->Artist;
        if (withTitles)
            text += separator + member->Title;
        used.push_back(group);
        last = group;
    }
    return text;
}

QString TCompilation::GetArtistSummary() const
{
    const TAlbum* first = Members->GetAlbum(0);
    if (!first)
        return QString();
    // The first member alone decides whether titles are shown, as artist names say little for
    // albums by various artists.
    const bool withTitles
        = first->VariousArtists || first->Artist.contains(QLatin1String("various"), Qt::CaseInsensitive);
    return JoinMemberArtists(withTitles, QStringLiteral(" + "));
}

// Acts on Members only; Songs and Modified are not changed here and no notice is sent.
void TCompilation::FreeMembers(bool really)
{
    Members->ClearAndFreeAll(really);
}

void TCompilation::FreeMemberCompilations(bool really)
{
    Members->ClearAndFreeCompilations(really);
}
