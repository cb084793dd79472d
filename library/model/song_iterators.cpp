/*
 * Walks the songs of a list, or one lone song, through an optional filter, and answers questions
 * about what the walk yields. Counting, path lists, album lists and the summary run on a pooled
 * clone from walker(), so the iterator's own position stays put; the Locate methods and SeekRandom
 * are the ones that move it. The single-song variant has no list and overrides the stepping
 * methods, using Index 0 for "on the song" and -1 for "off it".
 */
#include "library/model/song_iterators.h"

#include "foundation/system/random_mt.h"
#include "foundation/text/text_utils.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/cover_services.h"
#include "library/model/filter.h"
#include "library/model/filter_in_exclude.h"
#include "library/model/song.h"
#include "library/model/song_list.h"

TSongListIterator::TSongListIterator(TXList* list, TFilter* filter) : TListIterator(list, filter)
{}

std::unique_ptr<TSongListIterator> TSongListIterator::CreateForAlbum(TAlbum* album)
{
    // A null album still yields an iterator, but with a null List, which LocateSong and SeekRandom
    // test for.
    return std::make_unique<TSongListIterator>(album ? album->Songs.get() : nullptr, nullptr);
}

std::unique_ptr<TSongListIterator> TSongListIterator::CreateForCompilation(TCompilation* compilation)
{
    return CreateForAlbum(compilation);
}

std::unique_ptr<TSongListIterator> TSongListIterator::CreateForSong(TSong* song)
{
    return std::make_unique<TSingleSongIterator>(song, nullptr);
}

TPooled<TSongListIterator> TSongListIterator::CloneSongIterator() const
{
    auto copy = TakePooled<TSongListIterator>();
    copyBase(*copy);
    return copy;
}

TSongListIterator* TSongListIterator::ClearSongFilter()
{
    ClearFilter();
    return this;
}

TPooled<TSongListIterator> TSongListIterator::walker() const
{
    auto copy = CloneSongIterator();
    // The loops over a walker end at a null CurrentSong; a wrapping clone could start over and
    // never give one.
    copy->Wrap = false;
    copy->FirstSong();
    copy->SkipInvalidForward();
    return copy;
}

// Honours the filter and leaves Index alone when no song of the album is found. LocateSong and
// LocateTitle differ: they search the raw list and may land on a song the filter rejects.
bool TSongListIterator::LocateAlbum(const TAlbum* album)
{
    for (auto copy = walker(); TSong* song = copy->CurrentSong(); copy->NextSong(1)) {
        if (song->Album == album) {
            Index = copy->Index;
            return true;
        }
    }
    return false;
}

void TSongListIterator::LocateSong(const TSong* song)
{
    Index = List ? List->IndexOf(song) : -1;
}

void TSongListIterator::LocateTitle(const QString& title)
{
    Index = -1;
    for (int i = 0; i < count(); ++i) {
        const auto* song = static_cast<const TSong*>(List->Get(i));
        if (CompareTextAscii(song->Title(), title) == 0) {
            Index = i;
            return;
        }
    }
}

TSong* TSongListIterator::CurrentSong() const
{
    return static_cast<TSong*>(Current());
}

TSongListIterator* TSongListIterator::NextSong(int n, bool raw)
{
    Next(n, raw);
    return this;
}

TSongListIterator* TSongListIterator::PriorSong(int n)
{
    Prior(n);
    return this;
}

TSongListIterator* TSongListIterator::FirstSong()
{
    First();
    return this;
}

TSongListIterator* TSongListIterator::LastSong()
{
    Last();
    return this;
}

// Counts the rows of a listing in which a change of artist or album between neighbours adds rows.
// For three songs where only the third changes both, with both flags set, the answer is 3 + 2 = 5,
// or 4 with oneRowPerChange. The first song adds no extra row.
int TSongListIterator::CountSongs(bool albumRows, bool artistRows, bool oneRowPerChange) const
{
    int rows = 0;
    const TSong* previous = nullptr;
    for (auto copy = walker(); const TSong* song = copy->CurrentSong(); copy->NextSong(1)) {
        ++rows;
        if (previous) {
            const bool artistChanged
                = artistRows && CompareTextAscii(song->Artist(), previous->Artist()) != 0;
            const bool albumChanged
                = albumRows && CompareTextAscii(song->AlbumTitle(), previous->AlbumTitle()) != 0;
            if (artistChanged && albumChanged)
                rows += oneRowPerChange ? 1 : 2;
            else if (artistChanged || albumChanged)
                rows += 1;
        }
        previous = song;
    }
    return rows;
}

bool TSongListIterator::SeekRandom(TFilterInExclude* excludeSet, bool addCurrent)
{
    if (excludeSet)
        AppendFilterToIterator(*this, excludeSet);
    int n = CountSongs(false, false, false);
    int recent = -1;
    // Up to 99 songs, recent is the current song's place among those that pass the filter (the
    // third of five gives 2), or 0 without a current song; in longer lists it stays -1, which
    // spares the second walk.
    if (n <= 99) {
        recent = 0;
        const TSong* current = CurrentSong();
        if (current) {
            for (auto copy = walker(); copy->CurrentSong() && copy->CurrentSong() != current;
                 copy->NextSong(1))
                ++recent;
        }
    }
    if (addCurrent && excludeSet) {
        TSong* current = CurrentSong();
        // Add answers true when the song was not yet in the set; the walk then has one song fewer,
        // so n must follow or the choice could run past the end.
        if (current && excludeSet->Add(current))
            --n;
    }
    bool found = false;
    if (n > 0 && List) {
        const int choice = RandomNotRecent(n, recent);
        FirstSong();
        if (n > 1 && choice > 0)
            NextSong(choice);
        found = CurrentSong() != nullptr;
    }
    // The set was appended for this search alone; left on, it would go on filtering later walks.
    if (excludeSet)
        RemoveFilterFromIterator(*this, excludeSet);
    return found;
}

std::unique_ptr<TAlbumList> TSongListIterator::AlbumsOf()
{
    auto albums = std::make_unique<TAlbumList>();
    for (auto copy = walker(); TSong* song = copy->CurrentSong(); copy->NextSong(1)) {
        if (song->Album)
            albums->AddAlbum(song->Album, true);
    }
    return albums;
}

// Pictures are looked up when the album changes from one song to the next, so songs ordered A, A,
// B, A ask three times and A's picture is added twice. The result counts pictures as well as
// songs.
int TSongListIterator::AddPaths(TXStringList& strings, bool withPictures)
{
    int added = 0;
    const TAlbum* lastAlbum = nullptr;
    for (auto copy = walker(); TSong* song = copy->CurrentSong(); copy->NextSong(1)) {
        if (withPictures && song->Album != lastAlbum) {
            lastAlbum = song->Album;
            const QString picture = GetFirstPictureFile(song, 1);
            if (!picture.isEmpty()) {
                strings.Add(picture);
                ++added;
            }
        }
        strings.Add(song->FullPath());
        ++added;
    }
    return added;
}

std::unique_ptr<TXStringList> TSongListIterator::PathList(bool withPictures)
{
    auto list = std::make_unique<TXStringList>();
    AddPaths(*list, withPictures);
    return list;
}

std::unique_ptr<TSongList> TSongListIterator::SongListOf()
{
    auto songs = std::make_unique<TSongList>(nullptr);
    for (auto copy = walker(); TSong* song = copy->CurrentSong(); copy->NextSong(1))
        songs->AddSong(song, false, false);
    return songs;
}

// Each song is compared with the first one only. Albums in different artist groups give "Various
// Albums", several albums of one group the first album's artist, several songs of one album its
// title, and a lone song "artist - title". Two null groups count as the same group.
QString TSongListIterator::Summary()
{
    const TSong* first = nullptr;
    int songs = 0;
    bool severalAlbums = false;
    bool severalGroups = false;
    for (auto copy = walker(); const TSong* song = copy->CurrentSong(); copy->NextSong(1)) {
        if (!first) {
            first = song;
        } else if (song->Album != first->Album) {
            severalAlbums = true;
            const TCompilation* group = song->Album ? song->Album->ArtistGroup : nullptr;
            const TCompilation* firstGroup = first->Album ? first->Album->ArtistGroup : nullptr;
            severalGroups = severalGroups || group != firstGroup;
        }
        ++songs;
    }
    if (!first)
        return QStringLiteral("Empty");
    if (severalGroups)
        return QStringLiteral("Various Albums");
    const TAlbum* album = first->Album;
    if (severalAlbums)
        return album ? album->Artist : QString();
    if (songs > 1)
        return album ? album->Title : QString();
    return (album ? album->Artist : QString()) + QStringLiteral(" - ") + first->Title();
}

TSingleSongIterator::TSingleSongIterator(TSong* song, TFilter* filter)
    : TSongListIterator(nullptr, filter), Song(song)
{}

bool TSingleSongIterator::IsValid() const
{
    return Song && Index == 0 && (Filter == nullptr || Filter->Accept(Song));
}

TSong* TSingleSongIterator::CurrentSong() const
{
    return IsValid() ? Song : nullptr;
}

// The fields are copied by hand, and release() passes the pooled object on to the base-typed
// pointer.
TPooled<TSongListIterator> TSingleSongIterator::CloneSongIterator() const
{
    auto copy = TakePooled<TSingleSongIterator>();
    copy->Song = Song;
    copy->Index = Index;
    copy->Filter = Filter;
    return TPooled<TSongListIterator>(copy.release());
}

// Any step toggles between on and off whatever its size, so a walk from FirstSong meets the song
// once and then null.
TSongListIterator* TSingleSongIterator::NextSong(int, bool)
{
    Index = Index == -1 ? 0 : -1;
    return this;
}

TSongListIterator* TSingleSongIterator::PriorSong(int)
{
    Index = Index == -1 ? 0 : -1;
    return this;
}

TSongListIterator* TSingleSongIterator::FirstSong()
{
    Index = 0;
    return this;
}

TSongListIterator* TSingleSongIterator::LastSong()
{
    Index = 0;
    return this;
}

// Ignores Index, so the song is counted even when the iterator stands off it.
int TSingleSongIterator::CountSongs(bool, bool, bool) const
{
    return Song && (Filter == nullptr || Filter->Accept(Song)) ? 1 : 0;
}

void TSingleSongIterator::ResetForPool()
{
    TSongListIterator::ResetForPool();
    // Cleared so that a reused iterator does not start out with the previous user's song.
    Song = nullptr;
}
