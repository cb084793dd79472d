/*
 * Sorts albums into one compilation per artist key, creating a group when no existing key matches.
 * Adding one album or many goes through joinGroup, which leaves the group unsorted, so the caller
 * must follow with Resort. Each group is held twice, in groups_ with its key for lookup and in the
 * base list for indexing and iteration. LinkArtistGroups connects the shared gArtistCompilations
 * to the hooks in gLibraryLinks.
 */
#include "library/groups/compilation_list.h"

#include "foundation/text/matching_keys.h"
#include "foundation/text/text_utils.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "library/model/compilation.h"
#include "library/model/library_links.h"
#include "library/model/multi_album_settings.h"
#include "library/model/name_matching.h"

#include <unordered_set>

namespace {

// GetArtistKey and FindArtist must use the same length, or a looked-up name could yield a key that
// differs from the stored one.
constexpr int kArtistKeyLength = 30;
constexpr int kVariousTitleKeyLength = 32;

}  // namespace

// Lives until the process ends, as the groups it holds may be shown until then.
TCompilationList* const gArtistCompilations = new TCompilationList(ArtistGroupKeyCompare);

QString GetArtistKey(const TAlbum& album)
{
    // Albums of various artists are keyed by title, so they share a group when their title keys
    // match and do not all fall into one.
    if (album.VariousArtists) {
        const QString titleKey = MakeAlbumKey(album.Title, true, kVariousTitleKeyLength, true, false, true);
        return MakeArtistKey(QStringLiteral("VA ") + titleKey, true, kArtistKeyLength);
    }
    return MakeArtistKey(album.Artist, true, kArtistKeyLength);
}

int ArtistGroupKeyCompare(const QString& a, const QString& b)
{
    // The settings are read at each comparison, so a change affects later lookups but does not
    // regroup albums already placed.
    if (!gMultiAlbumSettings->ArtistClosenessEnabled)
        return CompareTextAscii(a, b);
    return CompareArtistNames(a, b, false, gMultiAlbumSettings->GetArtistCloseness(), false, true);
}

TCompilationList::TCompilationList(TKeyCompare keyCompare) : keyCompare_(std::move(keyCompare))
{}

std::unique_ptr<TListIterator> TCompilationList::CreateIterator()
{
    return std::make_unique<TCompilationListIterator>(this, nullptr);
}

TCompilation* TCompilationList::findKey(const QString& key) const
{
    // A linear search, because closeness is not an ordering and two different keys may count as
    // equal, which rules out a sorted or hashed lookup. If several groups match, the one created
    // first wins.
    for (const auto& [groupKey, group] : groups_) {
        if (keyCompare_(groupKey, key) == 0)
            return group;
    }
    return nullptr;
}

TCompilation* TCompilationList::joinGroup(TAlbum* album)
{
    const QString key = GetArtistKey(*album);
    TCompilation* group = findKey(key);
    if (!group) {
        group = new TCompilation(QString(), QString());
        group->Artist = key;
        // Both containers need the new group: without this entry the next album of the artist
        // would start another group, and without Add the group could not be reached by index.
        groups_.emplace_back(key, group);
        Add(group);
    }
    album->ArtistGroup = group;
    group->AddAlbum(album);
    return group;
}

TCompilation* TCompilationList::AddAlbum(TAlbum* album, int)
{
    TCompilation* group = joinGroup(album);
    group->Resort(true, true, false);
    return group;
}

TCompilation* TCompilationList::AddAlbums(const TAlbumList& albums, int, int start, int count)
{
    // A negative count runs to the end. The end is worked out from start before the loop raises it
    // to 0, so start -1 with count 3 takes albums 0 and 1.
    const int end = count < 0 ? albums.Count() : std::min(albums.Count(), start + count);
    TCompilation* last = nullptr;
    // Each group is sorted once, after all its new albums have joined: a sort per album made
    // loading a library quadratic in the size of its artists' groups.
    std::vector<TCompilation*> joined;
    std::unordered_set<TCompilation*> seen;
    for (int i = std::max(start, 0); i < end; ++i) {
        if (TAlbum* album = albums.GetAlbum(i)) {
            last = joinGroup(album);
            // The set detects repeats, while the vector keeps the groups in the order they were
            // first joined.
            if (seen.insert(last).second)
                joined.push_back(last);
        }
    }
    for (TCompilation* group : joined)
        group->Resort(true, true, false);
    // The group of the last album added, or null when the range held none.
    return last;
}

TCompilation* TCompilationList::FindArtist(const QString& name, bool normalise) const
{
    // Without normalise the name must already be a key in the form GetArtistKey makes.
    return findKey(normalise ? MakeArtistKey(name, true, kArtistKeyLength) : name);
}

TCompilation* TCompilationList::FindCompilationOf(const TAlbum* album, TCompilationListIterator* iterator)
{
    // The search runs on the caller's own iterator, so its position may change; without one, a
    // temporary iterator is used.
    if (iterator)
        return iterator->SeekCompilationOf(album);
    TCompilationListIterator own(this, nullptr);
    return own.SeekCompilationOf(album);
}

bool TCompilationList::RemoveAlbum(TAlbum* album)
{
    TCompilation* group = FindCompilationOf(album);
    if (!group)
        return false;
    group->RemoveAlbum(album);
    return true;
}

TCompilation* TCompilationList::GetCompilation(int index) const
{
    // The cast is unchecked and relies on the list holding compilations only, which is what
    // joinGroup adds.
    return static_cast<TCompilation*>(Get(index));
}

void LinkArtistGroups()
{
    // The lambdas capture nothing and reach the global list when called, so they can be installed
    // before it holds any group.
    gLibraryLinks.ArtistCompilationsAddAlbum = [](TAlbum* album) { gArtistCompilations->AddAlbum(album); };
    gLibraryLinks.ArtistCompilationsAddAlbums
        = [](TAlbumList* albums, int start) { gArtistCompilations->AddAlbums(*albums, 0, start, -1); };
    gLibraryLinks.ArtistCompilationsRemoveAlbum
        = [](TAlbum* album) { gArtistCompilations->RemoveAlbum(album); };
    gLibraryLinks.ArtistCompilationsHolds
        = [](const TCompilation* group) { return gArtistCompilations->IndexOf(group) >= 0; };
}
