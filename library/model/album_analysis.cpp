// The album analysis: a majority vote over the songs' artists, titles, genres and years.
//
// The tallies group values with comparators that treat similar names as equal. Those are not
// orders (similarity is not transitive), so each tally is a list of groups in the order they
// were started, and a value joins the first group whose representative compares equal to it.
#include "library/model/album.h"

#include "foundation/files/wide_paths.h"
#include "foundation/text/matching_keys.h"
#include "foundation/text/text_utils.h"
#include "library/model/multi_album_settings.h"
#include "library/model/name_matching.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/model/song_orders.h"
#include "tags/facade/mp3_tag.h"

#include <functional>
#include <vector>

namespace {
// The best count is kept up to date as values arrive, so the vote needs no final pass. A group has
// to pass the best count, not just reach it, so a tie keeps the earlier winner: for A, B, B, A the
// winner is A at 1, then B at 2, and the last A only equals 2 and changes nothing.
template <typename Key>
class Tally {
public:
    explicit Tally(std::function<bool(const Key&, const Key&)> same) : same_(std::move(same)) {}

    // Counts the value; answers the representative of its group when the group's count rose
    // above the best count so far (it then becomes the best), else null.
    const Key* Count(const Key& value)
    {
        Group* group = nullptr;
        for (Group& candidate : groups_) {
            if (same_(candidate.key, value)) {
                group = &candidate;
                break;
            }
        }
        // The value that starts a group stays its representative, so the spelling that wins a vote
        // is the first one met, not the most frequent one in the group.
        if (!group) {
            groups_.push_back({value, 0});
            // The pointer is taken after the push, which may move the groups. For the same reason
            // the pointer Count answers lasts only until a later call starts a group, and callers
            // copy the value at once.
            group = &groups_.back();
        }
        ++group->count;
        if (group->count <= best_)
            return nullptr;
        best_ = group->count;
        return &group->key;
    }

    int Best() const { return best_; }

private:
    struct Group {
        Key key;
        int count;
    };
    std::function<bool(const Key&, const Key&)> same_;
    std::vector<Group> groups_;
    int best_ = 0;
};

// An artist with the key the analysis compares it by.
struct KeyedText {
    QString text;
    QString key;
};

// The comparison is case-sensitive: "Unknown" votes like a real name here, and unknownName catches
// it in any case after the vote.
bool isMissing(const QString& text)
{
    return text.isEmpty() || text == QLatin1String("unknown");
}

// The trailing slash goes first, so that the last folder of the path is what remains after the
// last separator.
QString folderName(const QString& folder)
{
    return ExtractFileNameW(ExcludeTrailingSlashW(folder));
}

// The disc-marker cuts of a multi-disc title: each marker found past the middle of the lowered
// title (positions from 1, as it was before any cut) cuts the title before it. A position past
// the end of what the earlier cuts left is not cut.
QString cutDiscMarkers(const QString& title)
{
    const QString lowered = title.toLower();
    const qsizetype half = lowered.size() / 2;
    QString result = title;
    for (const QLatin1String marker : {QLatin1String("("), QLatin1String(" cd"), QLatin1String(" disc")}) {
        // A marker that is not found gives position 0, which is never past the middle. For
        // "Greatest Hits CD 1" the size is 18 and half is 9; " cd" sits at position 14, so the
        // first 13 characters remain: "Greatest Hits".
        const qsizetype position = lowered.indexOf(marker) + 1;
        if (position > half && position <= result.size())
            result = TrimBlanks(result.left(position - 1));
    }
    return result;
}

struct Results {
    QString artist;
    QString title;
    QString genre;
    int year = 0;
    bool various = false;
    bool multi = false;
    int distinctTitles = 0;
};

// Runs the four votes in one pass over the songs, then derives the two flags from the shares of
// the winning artist and title. Expects at least one song, since the title share divides by the
// song count only after a titled song was seen.
Results countSongs(const TAlbum& album)
{
    const TSongList& songs = *album.Songs;
    const int count = songs.Count();
    const TMultiAlbumSettings& settings = *gMultiAlbumSettings;
    Results results;
    const double artistCloseness = settings.GetArtistCloseness();
    // The key is made once per song and stored with the text, so comparing against many groups
    // does not build it again.
    Tally<KeyedText> artists([artistCloseness](const KeyedText& a, const KeyedText& b) {
        return SimilarOrPrefix(a.key, b.key, 9, artistCloseness);
    });
    std::function<bool(const QString&, const QString&)> sameTitle;
    // The title comparison is chosen once per album by its song count. Above the limit it is plain
    // text equality, or the configured closeness where that is enabled; up to and including the
    // limit it is the lazy closeness.
    if (count > settings.VariousAlbumsLazyCompareSongCount) {
        if (!settings.AlbumClosenessEnabled)
            sameTitle = [](const QString& a, const QString& b) { return CompareTextAscii(a, b) == 0; };
        else
            sameTitle = [c = settings.GetAlbumCloseness()](const QString& a, const QString& b) {
                return CompareAlbumTitles(a, b, c) == 0;
            };
    } else {
        sameTitle = [c = settings.LazyAlbumCloseness](const QString& a, const QString& b) {
            return CompareAlbumTitles(a, b, c) == 0;
        };
    }
    Tally<QString> titles(sameTitle);
    Tally<QString> genres([](const QString& a, const QString& b) { return CompareTextAscii(a, b) == 0; });
    Tally<int> years([](int a, int b) { return a == b; });
    QStringList distinctTitles;
    int withArtist = 0;
    int withTitle = 0;
    for (int i = 0; i < count; ++i) {
        const TMP3Tag* tag = songs.GetSong(i)->Tag.get();
        // A song without a tag casts no vote, but it still belongs to count and so lowers the
        // title share below.
        if (!tag)
            continue;
        if (!isMissing(tag->Artist())) {
            ++withArtist;
            if (const KeyedText* best = artists.Count({tag->Artist(), ArtistNameKey(tag->Artist(), false)}))
                results.artist = best->text;
        }
        if (!isMissing(tag->Album())) {
            ++withTitle;
            if (const QString* best = titles.Count(tag->Album()))
                results.title = *best;
            // Kept apart from the tally, whose groups may merge titles that differ; analyse uses
            // this number to decide whether a disc marker may be cut.
            if (!ContainsText(tag->Album(), distinctTitles))
                distinctTitles.append(tag->Album());
        }
        const QString genre = tag->GetGenreText();
        if (!genre.isEmpty()) {
            if (const QString* best = genres.Count(genre))
                results.genre = *best;
        }
        const int year = tag->GetYearNumber();
        if (year != 0) {
            if (const int* best = years.Count(year))
                results.year = *best;
        }
    }
    results.distinctTitles = static_cast<int>(distinctTitles.size());
    const QString loweredArtist = results.artist.toLower();
    // The artist share is taken over the songs that have an artist, and the check for at least one
    // avoids dividing by zero. The name tests also catch an album whose songs all agree on
    // "Various Artists", where the share is 1.
    results.various
        = (withArtist >= 1 && double(artists.Best()) / withArtist < settings.VariousArtistsThreshold)
        || loweredArtist.contains(QLatin1String("various artists"))
        || loweredArtist == QLatin1String("various");
    // Unlike the artist share, this one is over all songs: if 4 of 10 songs share a title and the
    // others have none, it is 0.4.
    results.multi = withTitle >= 1 && count >= settings.VariousAlbumsMinSongCount
        && double(titles.Best()) / count < settings.VariousAlbumsThreshold;
    return results;
}

Results analyse(TAlbum& album)
{
    const int count = album.Songs->Count();
    Results results;
    // A single song needs no vote: its tag is taken as it is, neither flag is set and
    // distinctTitles stays 0. An album without songs, or whose only song has no tag, leaves the
    // results empty, which AnalyseAlbum turns into the unknown names.
    if (count == 1) {
        const TMP3Tag* tag = album.Songs->GetSong(0)->Tag.get();
        if (tag) {
            results.artist = tag->Artist();
            results.title = tag->Album();
            results.genre = tag->GetGenreText();
            results.year = tag->GetYearNumber();
        }
    } else if (count > 1) {
        results = countSongs(album);
    }
    if (results.various)
        results.artist = QStringLiteral("Various Artists");
    if (results.multi)
        results.title = folderName(album.Folder);
    // The song order changes for any disc marker, but the title is cut only if the songs carry
    // more than one title and the winner has over five characters. A single song therefore keeps
    // its marker.
    if (!results.multi && HasDiscMarker(results.title)) {
        album.SongOrder = 6;
        if (results.distinctTitles > 1 && results.title.size() > 5)
            results.title = cutDiscMarkers(results.title);
    }
    return results;
}

bool unknownName(const QString& name)
{
    return IsBlank(name) || name.toLower() == QLatin1String("unknown");
}

template <typename T>
bool replace(T& field, const T& value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}
}  // namespace

// Writes the analysis into the album and answers whether a flag or one of artist, title, genre and
// year changed. The song order and the newest times are updated too but do not count as a change.
bool AnalyseAlbum(TAlbum& album)
{
    const bool oldUnknownArtist = album.UnknownArtist;
    const bool oldUnknownTitle = album.UnknownTitle;
    const bool oldMulti = album.MultiAlbum;
    const bool oldVarious = album.VariousArtists;
    Results results = analyse(album);
    album.MultiAlbum = results.multi;
    album.VariousArtists = results.various;
    // The flags are set from the raw results, before the placeholders go in: "Unknown Artist"
    // would not itself pass as unknown.
    album.UnknownArtist = unknownName(results.artist);
    album.UnknownTitle = unknownName(results.title);
    if (album.UnknownArtist)
        results.artist = QStringLiteral("Unknown Artist");
    if (album.UnknownTitle)
        results.title = folderName(album.Folder);
    bool changed = oldUnknownArtist != album.UnknownArtist || oldUnknownTitle != album.UnknownTitle
        || oldMulti != album.MultiAlbum || oldVarious != album.VariousArtists;
    // replace stands left of the || on purpose: the other way round, a change already found would
    // skip the assignment.
    changed = replace(album.Artist, results.artist) || changed;
    changed = replace(album.Title, results.title) || changed;
    changed = replace(album.Genre, results.genre) || changed;
    changed = replace(album.Year, results.year) || changed;
    album.Songs->SetCompare(AutomaticSongOrder(&album));
    // Both times stay 0 when no song has a tag.
    uint64_t newestCreation = 0;
    uint64_t newestWrite = 0;
    for (int i = 0; i < album.Songs->Count(); ++i) {
        if (const TMP3Tag* tag = album.Songs->GetSong(i)->Tag.get()) {
            newestCreation = std::max(newestCreation, tag->CreationTime);
            newestWrite = std::max(newestWrite, tag->LastWriteTime);
        }
    }
    album.NewestCreationTime = newestCreation;
    album.NewestWriteTime = newestWrite;
    return changed;
}
