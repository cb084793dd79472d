/*
 * Implements one album: filling it from a file or folder, changing its songs, merging a rescan
 * into it and carrying its rating and match keys along when its names change. LoadFromFolder reads
 * the songs, Reanalyse derives the names and flags from them and sorts, and the ratings are loaded
 * last. RemoveSongFile, UpdateSongTag and MergeSongTag repeat the analysis and the sort after a
 * change, while AddSong, AddSongFile and AdoptSongs leave that to the caller. SongIterator refers
 * to the list in Songs, so the two must be replaced together. The name search keeps one position
 * shared by all albums, without a lock.
 */
#include "library/model/album.h"

#include "foundation/files/digests.h"
#include "foundation/files/find_search.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/text/compact_text.h"
#include "foundation/text/text_utils.h"
#include "library/model/compilation.h"
#include "library/model/library_links.h"
#include "library/model/name_matching.h"
#include "library/model/ratings_store.h"
#include "library/model/song.h"
#include "library/model/song_iterators.h"
#include "library/model/song_list.h"
#include "library/model/song_orders.h"
#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_reading.h"

#include <algorithm>

namespace {
// The previous hit of FindSongIndex by name: one hint for all albums.
int gSongNameHint = 0;

// -2 stands for no rating, the same value a new or reset album carries, so a missing ratings store
// looks like an unrated album.
int storedRating(const QString& artist, const QString& title)
{
    return gRatings ? gRatings->GetAlbumRatingByName(artist, title) : -2;
}

// "m3u" in any case. Only the ASCII letters fold to 'm' and 'u', so a plain scan finds what a
// case-insensitive search finds, without folding every character: the album orders ask this of
// both albums at every comparison.
bool containsM3u(QStringView text)
{
    // Texts shorter than three characters never enter the loop. In "LIST.M3U" the match is at i =
    // 5; a match in the middle of the text counts as well.
    for (qsizetype i = 0; i + 2 < text.size(); ++i) {
        if ((text[i].unicode() | 0x20) == u'm' && text[i + 1] == u'3'
            && (text[i + 2].unicode() | 0x20) == u'u')
            return true;
    }
    return false;
}
}  // namespace

// Members are initialised in the order the class declares them, so Songs has to stay declared
// before SongIterator, which takes its pointer here.
TAlbum::TAlbum(const QString& folder)
    : Folder(folder), Songs(std::make_unique<TSongList>(this)),
      SongIterator(std::make_unique<TSongListIterator>(Songs.get(), nullptr))
{}

TAlbum::~TAlbum()
{
    // The handler is moved out first, so it cannot fire twice and may assign OnDestroy without
    // destroying itself while it runs. It still sees the album with its songs, but the part of a
    // derived class is already gone, so virtual calls reach the TAlbum versions.
    if (OnDestroy) {
        const auto handler = std::move(OnDestroy);
        OnDestroy = nullptr;
        handler(this);
    }
    // The iterator goes before the songs it refers to.
    SongIterator.reset();
    if (Songs)
        Songs->FreeAll();
}

TAlbum* TAlbum::CreateFromFile(const QString& path, bool withSong)
{
    auto* album = new TAlbum();
    TWin32FindDataW data;
    if (path.isEmpty() || !TWinExtW::GetFileFindData(path, data))
        return album;
    // These times stand only when no tag record can be read; otherwise FillFromTag replaces them
    // with the record's.
    album->NewestCreationTime = data.ftCreationTime;
    album->NewestWriteTime = data.ftLastWriteTime;
    std::unique_ptr<TMP3Tag> track(ReadTagFromFindData(path, true, data));
    if (track)
        album->FillFromTag(track, false, withSong);
    return album;
}

TAlbum* TAlbum::CreateFromFolder(const QString& folder, bool withRatings)
{
    auto* album = new TAlbum(folder);
    album->LoadFromFolder(folder, withRatings);
    return album;
}

void TAlbum::Reset()
{
    Year = 0;
    Title.clear();
    Artist.clear();
    Genre.clear();
    RatingLoaded = false;
    SongOrder = -1;
    IsSplit = false;
    ArtistGroup = nullptr;
    UnknownArtist = false;
    UnknownTitle = false;
    VariousArtists = false;
    MultiAlbum = false;
    NewestCreationTime = 0;
    NewestWriteTime = 0;
    Folder.clear();
    OnDestroy = nullptr;
    Rating = -2;
    Verified = false;
    PlayedSeconds = 0;
    PlayCount = 0;
    LastPlayed = 0;
    TitleKey.clear();
    ArtistKey.clear();
    keyedTitle_.clear();
    keyedArtist_.clear();
    keysMade_ = false;
    SearchScore = 0;
}

int TAlbum::LoadRating(bool withSongs)
{
    // Without a store nothing is marked as loaded, so a later call tries again. After
    // LoadRating(false), a call with songs passes this test while the songs' ratings are missing,
    // and reads the album rating once more along with them.
    if (!gRatings || (RatingLoaded && (!withSongs || Songs->RatingsLoaded)))
        return Rating;
    Rating = gRatings->GetAlbumRating(this);
    RatingLoaded = true;
    if (withSongs)
        Songs->LoadRatings();
    return Rating;
}

bool TAlbum::EnsureLoaded()
{
    return true;
}

QString TAlbum::GetKey() const
{
    // GetThumbnailName builds the picture's file name from this number, so a change of folder,
    // artist or title, or of the order in which they are joined here, leads to another file.
    const QByteArray bytes = (Folder + Artist + Title).toUtf8();
    if (bytes.isEmpty())
        return QStringLiteral("0");
    return QString::number(CRC32OfBuffer(bytes.constData(), bytes.size()));
}

QString TAlbum::GetThumbnailName() const
{
    return MakeValidFileName(GetKey(), false) + QStringLiteral(".jpg");
}

bool TAlbum::SetSongCompare(int order, bool resort)
{
    if (order == Songs->Compare)
        return false;
    Songs->Compare = order;
    SongOrder = SongCompareModeOf(order);
    // Without resort the list already carries the new order while its songs keep their old places
    // until the next sort.
    if (resort)
        Songs->Sort();
    MarkAlbumCacheModified();
    return true;
}

void TAlbum::RenameFolder(const QString& oldFolder, const QString& newFolder)
{
    if (IsPlaylist() || !IsPathInFolder(oldFolder, Folder))
        return;
    Folder = RebasePath(Folder, oldFolder, newFolder);
    for (int i = 0; i < Songs->Count(); ++i)
        Songs->GetSong(i)->RebasePath(oldFolder, newFolder);
}

int TAlbum::AddSong(TSong* song)
{
    if (song)
        song->Album = this;
    return Songs->AddSong(song, true, false);
}

TSongListIterator* TAlbum::GetSongIterator()
{
    // Each album has one such iterator, and every call moves it back to the start. Nested or
    // overlapping walks need an iterator of their own, as GetPlaytime makes.
    SongIterator->FirstSong();
    return SongIterator.get();
}

int TAlbum::IndexOfTitle(const QString& title) const
{
    for (int i = 0; i < Songs->Count(); ++i) {
        if (CompareTextAscii(Songs->GetSong(i)->Title(), title) == 0)
            return i;
    }
    return -1;
}

int TAlbum::IndexOfSong(const TSong* song) const
{
    return Songs->IndexOf(song);
}

TAlbum* TAlbum::CreateEmptyCopy() const
{
    return new TAlbum(Folder);
}

bool TAlbum::IsPlaylist() const
{
    // The text may stand anywhere, so a folder whose name merely contains "m3u" makes the album a
    // playlist too, and RenameFolder then leaves it alone.
    return containsM3u(Folder) || containsM3u(Title);
}

QString TAlbum::GetThumbnailPath() const
{
    return JoinPath(gThumbsDir, GetThumbnailName());
}

int TAlbum::LoadFromFolder(const QString& folder, bool withRatings)
{
    Folder = folder;
    // An album that already has songs takes the new folder and nothing more: no reading, analysis
    // or rating load follows.
    if (Songs->Count() > 0)
        return Songs->Count();
    Songs->ReadFolder(folder, false);
    // Must precede LoadRating, because it clears RatingLoaded.
    Reanalyse();
    if (withRatings)
        LoadRating(true);
    return Songs->Count();
}

void TAlbum::Reanalyse()
{
    Verified = true;
    RatingLoaded = false;
    // An album without songs keeps its names and flags, since there is nothing to derive them
    // from.
    if (Songs->Count() > 0) {
        AnalyseAlbum(*this);
        Songs->Sort();
    }
}

void TAlbum::FillFromTag(std::unique_ptr<TMP3Tag>& track, bool loadRatings, bool addAsSong)
{
    Artist = track->Artist();
    Title = track->Album();
    Year = track->GetYearNumber();
    Folder = StripPathLevels(track->FullPath(), 1);
    Genre = track->GetGenreText();
    NewestCreationTime = track->CreationTime;
    NewestWriteTime = track->LastWriteTime;
    RatingLoaded = false;
    // Last use of the record: it moves into the new song and the caller's pointer becomes empty,
    // so every field has to be read above this.
    if (addAsSong)
        AddSong(new TSong(this, std::move(track)));
    if (loadRatings)
        LoadRating(addAsSong);
}

void TAlbum::CopyTo(TAlbum& target, bool withSongs) const
{
    target.Year = Year;
    target.Title = Title;
    target.Artist = Artist;
    target.Genre = Genre;
    target.RatingLoaded = RatingLoaded;
    target.SongOrder = SongOrder;
    target.IsSplit = IsSplit;
    // Copies the pointer only; the target is not added to that group's members.
    target.ArtistGroup = ArtistGroup;
    target.UnknownArtist = UnknownArtist;
    target.UnknownTitle = UnknownTitle;
    target.VariousArtists = VariousArtists;
    target.MultiAlbum = MultiAlbum;
    target.NewestCreationTime = NewestCreationTime;
    target.NewestWriteTime = NewestWriteTime;
    target.Folder = Folder;
    // The source's handler must not fire for the copy, and a handler the target had is dropped.
    target.OnDestroy = nullptr;
    target.Rating = Rating;
    target.Verified = Verified;
    target.PlayedSeconds = PlayedSeconds;
    target.PlayCount = PlayCount;
    target.LastPlayed = LastPlayed;
    target.TitleKey = TitleKey;
    target.ArtistKey = ArtistKey;
    target.keyedTitle_ = keyedTitle_;
    target.keyedArtist_ = keyedArtist_;
    target.keysMade_ = keysMade_;
    target.SearchScore = SearchScore;
    if (!withSongs)
        return;
    // The iterator goes first because it refers to the list being replaced. The target must be
    // another album: copying onto itself would free the songs before they are cloned.
    target.SongIterator.reset();
    target.Songs->FreeAll();
    target.Songs.reset(Songs->Clone());
    target.SongIterator = std::make_unique<TSongListIterator>(target.Songs.get(), nullptr);
}

TAlbum* TAlbum::Copy(bool withSongs) const
{
    auto* copy = new TAlbum();
    CopyTo(*copy, withSongs);
    return copy;
}

TSong* TAlbum::AddSongFile(const QString& path, bool returnExisting)
{
    bool existed = false;
    TSong* song = Songs->AddFile(path, returnExisting, existed);
    if (!song)
        return nullptr;
    // A song already present in a list with loaded ratings keeps its rating; a new song, or one
    // from a list without ratings, gets it now.
    if (!(existed && Songs->RatingsLoaded))
        song->RefreshRating();
    song->Album = this;
    return song;
}

int TAlbum::FindSongIndex(const QString& text, bool byPath) const
{
    const int count = Songs->Count();
    if (byPath) {
        for (int i = 0; i < count; ++i) {
            const TMP3Tag* tag = Songs->GetSong(i)->Tag.get();
            // A song without a tag record counts as an empty path, so only an empty text finds it.
            if ((tag ? tag->FullPathView() : QStringView()) == text)
                return i;
        }
        return -1;
    }
    // Songs are usually looked up in list order, so the search starts after the previous hit.
    if (gSongNameHint + 1 >= count)
        gSongNameHint = -1;
    for (int step = 0; step < count; ++step) {
        // With 10 songs and the previous hit at 3, the order is 4 to 9, then 0 to 3, so the
        // previous hit is tried last. A hit at 9, or one left by a longer album, restarts the
        // search at 0.
        const int i = (gSongNameHint + 1 + step) % count;
        const TMP3Tag* tag = Songs->GetSong(i)->Tag.get();
        if ((tag ? tag->FileNameView() : QStringView()) == text) {
            gSongNameHint = i;
            return i;
        }
    }
    return -1;
}

bool TAlbum::HasSongNamed(QStringView name) const
{
    // From the first song: a rescan asks with its first song's name, which is most often the
    // first song here too.
    for (int i = 0; i < Songs->Count(); ++i) {
        const TSong* song = Songs->GetSong(i);
        if (song->Tag && SameText(song->Tag->FileNameView(), name))
            return true;
    }
    return false;
}

bool TAlbum::ReplaceSongPath(const QString& oldPath, const QString& newPath)
{
    for (int i = 0; i < Songs->Count(); ++i) {
        if (Songs->GetSong(i)->ReplacePath(oldPath, newPath))
            return true;
    }
    return false;
}

bool TAlbum::RemoveSongFile(const QString& path)
{
    if (Songs->Count() == 0)
        return false;
    TSong* song = Songs->RemovePath(path);
    if (!song)
        return false;
    AnalyseAlbum(*this);
    Songs->Sort();
    // A playlist group has a song list of its own, which would otherwise keep the song after it
    // left the album.
    if (ArtistGroup && ArtistGroup->IsPlaylist())
        ArtistGroup->Songs->Remove(song);
    return true;
}

TSong* TAlbum::UpdateSongTag(std::unique_ptr<TMP3Tag>& track, bool& changed)
{
    TSong* song = Songs->UpdateTag(track, changed);
    if (song) {
        AnalyseAlbum(*this);
        Songs->Sort();
    }
    return song;
}

TSong* TAlbum::MergeSongTag(std::unique_ptr<TMP3Tag>& track, bool& changed)
{
    TSong* song = Songs->MergeTagOrAdd(track, changed);
    // Replaces the list's answer: a record that found or made a song counts as a change even when
    // it brought nothing new.
    changed = song != nullptr;
    if (song) {
        AnalyseAlbum(*this);
        Songs->Sort();
    }
    return song;
}

void TAlbum::AdoptSongs(const TSongList& songs)
{
    // The source list is left as it is, so the caller must empty it before its album is destroyed,
    // or the songs would be freed under their new owner.
    for (int i = 0; i < songs.Count(); ++i) {
        TSong* song = songs.GetSong(i);
        song->Album = this;
        Songs->AddSong(song, true, false);
    }
}

bool TAlbum::PlaytimeReaches(int seconds, TFilter* filter)
{
    if (Songs->Count() == 0)
        return false;
    int total = 0;
    TSongListIterator iterator(Songs.get(), filter);
    for (iterator.FirstSong(); TSong* song = iterator.CurrentSong(); iterator.NextSong(1, false)) {
        total += song->Duration();
        // Stops at the first song that reaches the limit. An empty album, or a filter that lets no
        // song through, gives false even for 0 seconds.
        if (total >= seconds)
            return true;
    }
    return false;
}

int TAlbum::GetPlaytime(TFilter* filter)
{
    int total = 0;
    TSongListIterator iterator(Songs.get(), filter);
    for (iterator.FirstSong(); TSong* song = iterator.CurrentSong(); iterator.NextSong(1, false))
        total += song->Duration();
    return total;
}

void TAlbum::ReleaseTakenSongs()
{
    // Runs from the end because a removal moves the later songs down one place. It relies on the
    // taking album having set itself as the song's Album.
    for (int s = Songs->Count() - 1; s >= 0; --s) {
        if (Songs->GetSong(s)->Album != this)
            Songs->Delete(s);
    }
}

bool TAlbum::MergeFrom(TAlbum& rescanned, bool tagsOnly, std::vector<TSong*>* spent)
{
    if (&rescanned == this)
        return false;
    bool changed = false;
    // In this mode the rescan's folder, times and flags are not copied; names change only through
    // the analysis in MergeSongTag.
    if (tagsOnly) {
        for (int i = 0; i < rescanned.Songs->Count(); ++i) {
            bool songChanged = false;
            MergeSongTag(rescanned.Songs->GetSong(i)->Tag, songChanged);
            changed = changed || songChanged;
        }
        return changed;
    }
    IsSplit = rescanned.IsSplit;
    Verified = true;
    // An empty rescan empties this album and always counts as a change. MultiAlbum and
    // VariousArtists then stay as they were, while the unknown flags below are taken in both
    // cases.
    if (rescanned.Songs->Count() == 0) {
        Songs->ReleaseAll();
        changed = true;
    } else {
        if (MultiAlbum != rescanned.MultiAlbum || VariousArtists != rescanned.VariousArtists) {
            MultiAlbum = rescanned.MultiAlbum;
            VariousArtists = rescanned.VariousArtists;
            changed = true;
        }
        if (Songs->MergeSongs(*rescanned.Songs, false, true, true, false, spent))
            changed = true;
    }
    if (UnknownTitle != rescanned.UnknownTitle || UnknownArtist != rescanned.UnknownArtist) {
        UnknownTitle = rescanned.UnknownTitle;
        UnknownArtist = rescanned.UnknownArtist;
        changed = true;
    }
    if (SetTitleAndArtist(rescanned.Artist, rescanned.Title)) {
        // Keys made from the old names would leave the album under them in every title search.
        UpdateMatchKeys();
        changed = true;
    }
    if (Genre != rescanned.Genre) {
        Genre = rescanned.Genre;
        changed = true;
    }
    if (!SamePathW(Folder, rescanned.Folder)) {
        Folder = rescanned.Folder;
        changed = true;
    }
    if (Year != rescanned.Year) {
        Year = rescanned.Year;
        changed = true;
    }
    // A time is filled in only while it is missing, so a rescan does not move the date added of an
    // album that has both times.
    if (NewestCreationTime == 0 && rescanned.NewestCreationTime != 0) {
        NewestCreationTime = rescanned.NewestCreationTime;
        changed = true;
    }
    if (NewestWriteTime == 0 && rescanned.NewestWriteTime != 0) {
        NewestWriteTime = rescanned.NewestWriteTime;
        changed = true;
    }
    // Only order 2 passes from the rescan; with any other value this album keeps its own order.
    // AutomaticSongOrder receives the album, so this waits until the names, flags and songs are
    // merged.
    if (rescanned.SongOrder == 2 && SongOrder != 2) {
        SongOrder = 2;
        Songs->Compare = AutomaticSongOrder(this);
        Songs->Sort();
        changed = true;
    }
    if (changed)
        MarkAlbumCacheModified();
    return changed;
}

bool TAlbum::SetTitleAndArtist(const QString& artist, const QString& title)
{
    if (artist == Artist && title == Title)
        return false;
    // Must run while Artist and Title still hold the old names. Without a loaded rating the store
    // is not consulted and only the names change. The match keys are left to the caller.
    if (RatingLoaded) {
        const int current = storedRating(Artist, Title);
        const int renamed = storedRating(artist, title);
        // The store wins over the value held here. With Rating 3, a stored 4 under the old names
        // and nothing under the new ones, Rating becomes 4 and 4 is then stored under the new
        // names. Had the new names held 5, Rating would become 5 and nothing would be written.
        if (current != -2 && current != Rating)
            Rating = current;
        if (renamed != Rating) {
            if (renamed != -2)
                Rating = renamed;
            else if (Rating != -2 && gRatings)
                gRatings->SetRating(artist, title, Rating, QString(), 0);
        }
    }
    Artist = artist;
    Title = title;
    return true;
}

void TAlbum::UpdateMatchKeys()
{
    // An album without title and artist already equals the empty keyed texts, so it is keysMade_
    // that forces the first computation, also after Reset.
    if (keysMade_ && Title == keyedTitle_ && Artist == keyedArtist_)
        return;
    TitleKey = AlbumTitleKey(Title);
    ArtistKey = ArtistNameKey(Artist, true);
    keyedTitle_ = Title;
    keyedArtist_ = Artist;
    keysMade_ = true;
}

uint64_t TAlbum::GetDateAdded() const
{
    // The result is 0 while either time is still unknown.
    return std::min(NewestCreationTime, NewestWriteTime);
}

int SongCompareOfAlbum(const TModelItem* item)
{
    // The cast gives null both for a null item and for an item that is no album, so both end in
    // -1.
    const auto* album = dynamic_cast<const TAlbum*>(item);
    return album ? album->Songs->Compare : -1;
}
