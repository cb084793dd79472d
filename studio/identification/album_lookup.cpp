/*
 * Finds the release that matches the studio's rows and proposes its artist, album, year, genre,
 * title and track number to them. A query goes from AlbumQuery through caches or the runner to
 * ListReleases; LoadRelease then reads one listed release into release_, and ApplyLookupToRow
 * copies its values into the rows that assignment_ maps to a track. Network work runs in the
 * runner and touches no members; its answer is applied only while the object lives and generation_
 * is unchanged. A new query or Clear raises generation_, so late answers fall away without calling
 * their callback. The entry points AutoAlbumSearch, AutoAlbumLookup and SelectRelease chain these
 * steps through callbacks, which run at once when a cache has the answer.
 */
#include "studio/identification/album_lookup.h"

#include "foundation/text/matching_keys.h"
#include "foundation/text/similarity.h"
#include "foundation/text/string_list.h"
#include "online/identify/musicbrainz.h"
#include "online/identify/musicbrainz_requests.h"
#include "studio/rows/studio_rows.h"
#include "studio/rows/tag_fields.h"
#include "tags/facade/tag_genres.h"

#include <cstdint>

namespace albumlookup {

// The stored and the newly built lookup texts are compared in IsRepeatedQuery, so both have to be
// made with this same length.
constexpr int kLookupLength = 30;
constexpr int kMinScore = 80;

// The genre as a tag writes it: a name of the tag's genre table, in any case, is saved as the
// table's spelling ("folk" reads back as "Folk"). A row proposes that spelling, so a saved row
// holds what its tag then reads and does not stay "unsaved".
QString GenreAsWritten(const QString& genre)
{
    // An empty genre skips the table. The table's last index is treated like no match, so such a
    // text is returned as it came in.
    const int index = genre.isEmpty() ? -1 : GenreIndexOf(genre, -1);
    return index >= 0 && index < kTagGenreCount - 1 ? TagGenreName(index) : genre;
}

// The list's object slot holds the number itself, cast to a pointer; it points at nothing and must
// not be dereferenced or freed.
int NumberOf(const TXStringList& list, int index)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(list.GetObject(index)));
}

// One search hit. TrackTitle stays empty and DurationMs 0 when the answer listed releases without
// track titles.
struct TEntry {
    QString TrackTitle;
    QString Id;
    QString ReleaseTitle;
    int DurationMs = 0;
};

// Position 1, 2, ... takes the remaining entry nearest the file's duration (the earlier one on a
// tie); with a title only entries of that title compete, the others keep their order behind them.
std::vector<TEntry> OrderByDuration(std::vector<TEntry> entries, int durationMs, const QString& title)
{
    std::vector<TEntry> competing;
    std::vector<TEntry> rest;
    for (TEntry& e : entries) {
        if (title.isEmpty() || IsSameTitle(e.TrackTitle, title, false, 0.5))
            competing.push_back(std::move(e));
        else
            rest.push_back(std::move(e));
    }
    // For a file of 200000 ms and entries of 190000, 205000 and 210000 ms, 205000 goes first (5000
    // away). The other two are both 10000 away, and the strict comparison keeps the earlier,
    // 190000, ahead.
    std::vector<TEntry> ordered;
    while (!competing.empty()) {
        size_t best = 0;
        for (size_t i = 1; i < competing.size(); ++i) {
            if (std::abs(competing[i].DurationMs - durationMs)
                < std::abs(competing[best].DurationMs - durationMs))
                best = i;
        }
        ordered.push_back(std::move(competing[best]));
        competing.erase(competing.begin() + static_cast<std::ptrdiff_t>(best));
    }
    for (TEntry& e : rest)
        ordered.push_back(std::move(e));
    return ordered;
}

// A comparison result of 0 means alike within the threshold. Callers take the first stored key
// that passes, so the order of the stored keys decides between several similar ones.
bool SameFuzzyKey(const QString& a, const QString& b, double threshold)
{
    return CompareTextFuzzy(a, b, 100, threshold) == 0;
}

// The address a query asks when nothing is cached; empty when it has nothing to ask.
QString QueryUrl(const QString& artist, const QString& album, const QString& title, bool ignoreAlbum,
                 int duration)
{
    // A title wins over the album, which is then not asked for at all. Durations arrive in seconds
    // and are sent in milliseconds, 215 becoming 215000; an unknown one is passed as 0.
    if (!title.isEmpty())
        return TrackSearchUrl(artist, title, duration > 0 ? duration * 1000 : 0);
    if (!artist.isEmpty() && !album.isEmpty() && !ignoreAlbum)
        return ReleaseSearchUrl(artist, album);
    if (!artist.isEmpty())
        return ReleaseSearchUrl(artist, {});
    // Reached only without an artist. The album is then the one thing to ask for, so it is used
    // even when ignoreAlbum is set.
    if (!album.isEmpty())
        return ReleaseSearchUrl({}, album);
    return {};
}

// AlbumQuery, its background work and IsRepeatedQuery all build the artist text here, so that
// their texts can be compared with each other.
QString ArtistLookupOf(const QString& artist)
{
    return MakeArtistLookup(artist, kLookupLength, QStringLiteral("+"), QStringLiteral("the "));
}

}  // namespace albumlookup

using namespace albumlookup;

TAlbumLookup::TAlbumLookup(TAlbumLookupHost& host, const TInfoSources& sources, const TRowListView& rows,
                           TLookupRunner& runner)
    : host_(host), sources_(sources), rows_(rows), runner_(runner)
{}

// Empties the release list, the loaded tracks and the genres together with what the window shows
// of them. The last query texts, the caches and generation_ stay, so AlbumQuery and ListReleases
// can call this in the middle of a query.
void TAlbumLookup::ResetState()
{
    releaseTitles_.clear();
    releaseUrls_.clear();
    selected_ = -1;
    offeredGenres_.clear();
    selectedGenre_ = -1;
    release_.Tracks.clear();
    release_.TotalDuration = 0;
    release_.Genres.clear();
    assignment_ = {};
    host_.ShowReleases({}, -1);
    host_.ShowTracks(release_);
    host_.ShowGenres({}, -1);
    host_.ShowYear(QStringLiteral("no year"));
}

// Called after a query that brought nothing: with these texts gone, a query naming an artist or
// album no longer counts as repeated and can be asked again.
void TAlbumLookup::ForgetArtistAndAlbum()
{
    lastArtist_.clear();
    lastAlbum_.clear();
}

void TAlbumLookup::Clear()
{
    // Answers still under way now carry an old generation and return before they reset busy_ or
    // enable the list, so both have to be done here.
    ++generation_;
    busy_ = false;
    host_.SetReleasesEnabled(true);
    ResetState();
    lastArtist_.clear();
    lastAlbum_.clear();
    lastTitle_.clear();
}

// Returns true only when releases were listed before returning. False can also mean that a request
// has started, whose result comes through `then`. A repeated query returns false without calling
// `then`, so a caller that needs the callback has to test IsRepeatedQuery first.
bool TAlbumLookup::AlbumQuery(const TAlbumQuery& query, const std::function<void(bool)>& then)
{
    const auto report = [&then](bool listed) {
        if (then)
            then(listed);
        return listed;
    };
    // With true the spelling is taken without a request, as this runs on the window thread; the
    // background work below asks again with false.
    queryArtist_ = TMetaBrainz::LookupArtistName(query.Artist, true);
    host_.SetLookupArtist(queryArtist_);
    const QString artistText = ArtistLookupOf(queryArtist_);
    const QString albumText = MakeAlbumLookup(query.Album, kLookupLength, {}, QStringLiteral("+"));
    const QString titleText = MakeTitleLookup(query.Title);
    // This leaves before generation_ is raised, so a request already running for the same query
    // keeps its right to deliver.
    if (IsRepeatedQuery(query))
        return false;

    ++generation_;
    busy_ = false;
    host_.SetReleasesEnabled(true);
    ResetState();
    lastArtist_ = artistText;
    lastAlbum_ = albumText;
    lastTitle_ = titleText;

    // The cache is searched by similarity, so a slightly different spelling of artist, album or
    // title can reuse an earlier answer.
    const QString key = artistText + albumText + titleText;
    QByteArray xml;
    for (const TCachedQuery& cached : queryCache_) {
        if (SameFuzzyKey(cached.Key, key, 0.88)) {
            xml = cached.Xml;
            break;
        }
    }
    if (xml.isEmpty() && !artistText.isEmpty() && !albumText.isEmpty())
        xml = FetchCached(ReleaseSearchUrl(artistText, albumText), true);
    else if (xml.isEmpty() && !artistText.isEmpty() && !titleText.isEmpty())
        xml = FetchCached(TrackSearchUrl(artistText, titleText, 0), true);
    // A cached answer ends the query even when no release in it passes the filter; no request
    // follows.
    if (!xml.isEmpty())
        return report(ListReleases(xml, query, titleText));

    if (query.CacheOnly) {
        // The inner query has no album and no retry flag, so this goes one level deep at most. It
        // gets no callback, which leaves the single report to the outer call. When it succeeds,
        // the artist-only texts are the ones remembered as the last query.
        if (query.RetryArtistOnly && !query.Album.isEmpty()) {
            TAlbumQuery artistOnly = query;
            artistOnly.Album.clear();
            artistOnly.RetryArtistOnly = false;
            if (AlbumQuery(artistOnly))
                return report(true);
        }
        ForgetArtistAndAlbum();
        return report(false);
    }

    if (QueryUrl(artistText, albumText, titleText, query.IgnoreAlbum, query.Duration).isEmpty())
        return report(false);
    busy_ = true;
    host_.SetReleasesEnabled(false);
    // The value is copied, so that `done` can compare the generation it started under with the
    // current one.
    const uint64_t generation = generation_;
    // Everything is captured by value and `this` is left out: the object may be destroyed or given
    // another query while the work runs.
    auto work = [query, albumText, titleText] {
        // The service's spelling of the artist may need a request of its own: it is asked here,
        // off the window thread, with the query built from it.
        TLookupAnswer answer;
        answer.ArtistSpelling = TMetaBrainz::LookupArtistName(query.Artist, false);
        answer.Xml = FetchCached(QueryUrl(ArtistLookupOf(answer.ArtistSpelling), albumText, titleText,
                                          query.IgnoreAlbum, query.Duration),
                                 false);
        return answer;
    };
    auto done = [this, life = std::weak_ptr<char>(life_), generation, query, key, titleText,
                 then](const TLookupAnswer& answer) {
        // The order matters: generation_ is a member and may be read only once life_ is known to
        // exist.
        if (life.expired() || generation != generation_)
            return;
        busy_ = false;
        host_.SetReleasesEnabled(true);
        // The service's spelling replaces the provisional one, and AskGenres later uses it for
        // releases by various artists.
        if (!answer.ArtistSpelling.isEmpty() && answer.ArtistSpelling != queryArtist_) {
            queryArtist_ = answer.ArtistSpelling;
            host_.SetLookupArtist(queryArtist_);
        }
        bool listed = false;
        if (answer.Xml.isEmpty()) {
            ForgetArtistAndAlbum();
        } else {
            // Only an answer with a release element at position 2 or later is kept; a missing one
            // gives -1. The key is the one built before the request, so the same query finds the
            // answer in the loop above.
            if (answer.Xml.indexOf("<release") >= 2)
                queryCache_.push_back({key, answer.Xml});
            listed = ListReleases(answer.Xml, query, titleText);
        }
        if (then)
            then(listed);
    };
    runner_.Run(std::move(work), std::move(done));
    return false;
}

// Compares the prepared texts, not the raw ones, so they must be built exactly as in AlbumQuery.
// Duration, CacheOnly and IgnoreAlbum take no part: a query differing only in those counts as
// repeated.
bool TAlbumLookup::IsRepeatedQuery(const TAlbumQuery& query) const
{
    return ArtistLookupOf(TMetaBrainz::LookupArtistName(query.Artist, true)) == lastArtist_
        && MakeAlbumLookup(query.Album, kLookupLength, {}, QStringLiteral("+")) == lastAlbum_
        && MakeTitleLookup(query.Title) == lastTitle_;
}

bool TAlbumLookup::ListReleases(const QByteArray& xml, const TAlbumQuery& query, const QString& titleText)
{
    TMusicBrainzXML doc;
    doc.Parse(xml);
    TXStringList trackTitles;
    TXStringList ids;
    TXStringList titles;
    const QString albumHint = query.IgnoreAlbum ? QString() : query.Album;
    TMetaBrainz::ParseSearchResult(doc, albumHint, kMinScore, &trackTitles, ids, titles);
    std::vector<TEntry> entries;
    for (int i = 0; i < ids.Count(); ++i) {
        // The object slot of an id is read as a duration only when the answer has track titles;
        // otherwise the duration is 0.
        entries.push_back({i < trackTitles.Count() ? trackTitles.Get(i) : QString(), ids.Get(i),
                           titles.Get(i), trackTitles.Count() > 0 ? NumberOf(ids, i) : 0});
    }
    // Returning before ResetState leaves the state as it was when nothing usable was found.
    if (entries.empty())
        return false;
    // The prepared title text only decides whether a title counts; the comparison itself uses the
    // title as given. Without track titles there are no durations to sort by, and the answer's
    // order stays.
    if (query.Duration > 0 && trackTitles.Count() > 0)
        entries = OrderByDuration(std::move(entries), query.Duration * 1000,
                                  titleText.isEmpty() ? QString() : query.Title);

    ResetState();
    // Both lists are filled in step, so one index names the same release in releaseTitles_ and
    // releaseUrls_, and in the window's list.
    for (const TEntry& e : entries) {
        releaseTitles_.append(e.ReleaseTitle);
        releaseUrls_.append(ReleaseDetailUrl(e.Id));
    }
    // The first release is only marked here; its tracks are loaded later by the caller's next
    // step.
    selected_ = 0;
    host_.ShowReleases(releaseTitles_, selected_);
    return true;
}

// Returns true only when a cached release was loaded at once. Otherwise `then` reports the
// outcome, unless a newer query or Clear has overtaken the request. The old tracks and assignment
// go first, so a failed load leaves no rows mapped to another release's tracks.
bool TAlbumLookup::LoadRelease(const QString& url, bool cacheOnly, const std::function<void(bool)>& then)
{
    const auto report = [&then](bool loaded) {
        if (then)
            then(loaded);
        return loaded;
    };
    release_.Tracks.clear();
    release_.TotalDuration = 0;
    assignment_ = {};
    host_.ShowTracks(release_);

    const QString cacheKey = url.toLower();
    QByteArray xml = detailCache_.value(cacheKey);
    if (xml.isEmpty())
        xml = FetchCached(url, true);
    if (!xml.isEmpty()) {
        // A cache-only load asks for no genres, so ChooseRelease can run through several releases
        // without starting a genre request for each.
        const bool loaded = ApplyRelease(xml, !cacheOnly);
        // The answer is stored only after it could be read as a release, so an unreadable one is
        // not kept in this cache.
        if (loaded)
            detailCache_.insert(cacheKey, xml);
        return report(loaded);
    }
    if (cacheOnly)
        return report(false);

    // The generation is copied but not raised: loading a release belongs to the current query and
    // must not discard its other answers.
    const uint64_t generation = generation_;
    busy_ = true;
    auto work = [url] {
        TLookupAnswer answer;
        answer.Xml = FetchCached(url, false);
        return answer;
    };
    auto done
        = [this, life = std::weak_ptr<char>(life_), generation, cacheKey, then](const TLookupAnswer& answer) {
              if (life.expired() || generation != generation_)
                  return;
              busy_ = false;
              const bool loaded = ApplyRelease(answer.Xml, true);
              if (loaded)
                  detailCache_.insert(cacheKey, answer.Xml);
              if (then)
                  then(loaded);
          };
    runner_.Run(std::move(work), std::move(done));
    return false;
}

// release_ has to be filled before AskGenres, which takes the artist from it. On failure the
// window is not updated and no genres are asked for.
bool TAlbumLookup::ApplyRelease(const QByteArray& xml, bool withGenres)
{
    if (!ReadLookupRelease(xml, release_))
        return false;
    host_.ShowTracks(release_);
    host_.ShowYear(release_.Year.isEmpty() ? QStringLiteral("no year") : release_.Year);
    if (withGenres)
        AskGenres();
    return true;
}

void TAlbumLookup::AskGenres()
{
    // A various-artists name has no genres of its own, so the artist that was searched for is
    // asked about instead.
    const QString artist = IsVariousArtists(release_.Artist) ? queryArtist_ : release_.Artist;
    const uint64_t generation = generation_;
    const QString albumArtist = release_.Artist;
    auto work = [artist] {
        TLookupAnswer answer;
        TXStringList tags;
        TMetaBrainz::GetArtistTopTags(artist, tags);
        for (int i = 0; i < tags.Count(); ++i)
            answer.Tags.append({tags.Get(i), NumberOf(tags, i)});
        return answer;
    };
    auto done
        = [this, life = std::weak_ptr<char>(life_), generation, albumArtist](const TLookupAnswer& answer) {
              // Loading another release of the same list does not change generation_. The artist
              // is therefore compared too, or genres of the previous release could be shown for
              // this one.
              if (life.expired() || generation != generation_ || albumArtist != release_.Artist)
                  return;
              release_.Genres = answer.Tags;
              offeredGenres_ = OfferedLookupGenres(answer.Tags);
              // The remembered genre is looked up under the release's artist, even when the tags
              // were asked for under the searched one.
              selectedGenre_ = ChooseLookupGenre(offeredGenres_, host_.RememberedGenre(release_.Artist));
              host_.ShowGenres(offeredGenres_, selectedGenre_);
              if (selectedGenre_ >= 0)
                  host_.RefreshAllRows(true);
          };
    runner_.Run(std::move(work), std::move(done));
}

QString TAlbumLookup::SelectedGenre() const
{
    return selectedGenre_ >= 0 && selectedGenre_ < offeredGenres_.size() ? offeredGenres_.at(selectedGenre_)
                                                                         : QString();
}

// An index outside the list becomes -1, for which SelectedGenre returns an empty text, and then no
// genre is proposed to the rows.
void TAlbumLookup::SelectGenre(int index)
{
    selectedGenre_ = index >= 0 && index < offeredGenres_.size() ? index : -1;
    host_.RefreshLookupValues();
}

void TAlbumLookup::ApplyChosenRelease()
{
    host_.RefreshAllRows(true);
    host_.ShowFocusedFields();
    host_.ResortFileList();
}

// Picks the listed release that fits the rows best and loads it. With one release, or more than
// six, the first is taken without comparing.
void TAlbumLookup::ChooseRelease(bool cacheOnly)
{
    const int count = static_cast<int>(releaseUrls_.size());
    if (count == 0)
        return;
    int best = 0;
    if (count >= 2 && count <= 6) {
        host_.RefreshAllRows(false);
        int bestMatched = 0;
        int bestTracks = 100;
        for (int i = 0; i < count; ++i) {
            // A release that is not in the caches cannot be compared; it is passed over.
            if (!LoadRelease(releaseUrls_.at(i), true))
                continue;
            // The leading :: is needed because the member of the same name hides the free
            // function. Calling the free one also leaves assignment_ alone during the comparison.
            const int matched = ::MatchLookupTracks(release_, rows_, MatchOptions).MatchedCount;
            const int tracks = static_cast<int>(release_.Tracks.size());
            // More matched rows win, then fewer tracks. If releases of 12, 10 and 9 tracks match
            // 10, 10 and 9 rows, the second is chosen: it ties with the first at 10 matches but
            // has fewer tracks.
            if (matched > bestMatched || (matched == bestMatched && tracks < bestTracks)) {
                best = i;
                bestMatched = matched;
                bestTracks = tracks;
            }
        }
    }
    selected_ = best;
    host_.ShowReleases(releaseTitles_, best);
    // The comparison left the last cached release in release_, so the best one is loaded again.
    // The callback may capture a bare `this` because LoadRelease tests life_ before it calls a
    // delayed callback.
    LoadRelease(releaseUrls_.at(best), cacheOnly, [this](bool loaded) {
        if (loaded)
            ApplyChosenRelease();
    });
}

void TAlbumLookup::AutoAlbumSearch(const QString& artist, const QString& album, const QString& title,
                                   bool cacheOnly)
{
    if (artist.isEmpty())
        return;
    // The result flag is ignored: ChooseRelease returns by itself when the list is empty.
    auto choose = [this, life = std::weak_ptr<char>(life_), cacheOnly](bool) {
        if (!life.expired())
            ChooseRelease(cacheOnly);
    };
    TAlbumQuery query;
    query.Artist = artist;
    query.CacheOnly = cacheOnly;
    if (album.isEmpty())
        query.Title = title;
    else
        query.Album = album;
    // The releases of the same query are listed already: the choice among them is made again
    // (now perhaps with the network), as no answer will come to make it.
    if (IsRepeatedQuery(query)) {
        ChooseRelease(cacheOnly);
        return;
    }
    if (album.isEmpty()) {
        AlbumQuery(query, choose);
        return;
    }
    // When the album brings nothing, a second query asks for artist and title. `choose` runs once,
    // after whichever query comes last; the copied query keeps CacheOnly.
    AlbumQuery(query, [this, life = std::weak_ptr<char>(life_), query, title, choose](bool listed) {
        if (life.expired())
            return;
        if (listed || title.isEmpty()) {
            choose(listed);
            return;
        }
        TAlbumQuery byTitle = query;
        byTitle.Album.clear();
        byTitle.Title = title;
        AlbumQuery(byTitle, choose);
    });
}

// Lists the artist's releases and loads the one remembered for a similar row, or else the first.
// The title is used only in the memory key, not in the query. For a repeated query nothing happens
// and `loaded` is not called, as AlbumQuery then skips its callback.
void TAlbumLookup::AutoAlbumLookup(const QString& artist, const QString& album, const QString& title,
                                   bool cacheOnly, const std::function<void()>& loaded)
{
    if (host_.CurrentRow() == nullptr || (artist.isEmpty() && album.isEmpty()))
        return;
    TAlbumQuery query;
    query.Artist = artist;
    query.Album = album;
    // AlbumQuery acts on this flag only when CacheOnly is set.
    query.RetryArtistOnly = true;
    query.CacheOnly = cacheOnly;
    query.IgnoreAlbum = true;
    const QString key = artist + album + title;
    AlbumQuery(query, [this, life = std::weak_ptr<char>(life_), key, cacheOnly, loaded](bool listed) {
        if (life.expired() || !listed || host_.CurrentRow() == nullptr)
            return;
        int index = 0;
        for (const auto& [rememberedKey, rememberedIndex] : remembered_) {
            if (SameFuzzyKey(rememberedKey, key, 0.7)) {
                index = rememberedIndex;
                break;
            }
        }
        // The remembered index may come from a longer list: 4 with three releases becomes 2. It
        // cannot fall below 0, since `listed` guarantees at least one release.
        selected_ = std::min(index, static_cast<int>(releaseUrls_.size()) - 1);
        host_.ShowReleases(releaseTitles_, selected_);
        LoadRelease(releaseUrls_.at(selected_), cacheOnly, [life, loaded](bool ok) {
            if (ok && loaded && !life.expired())
                loaded();
        });
    });
}

// Joins artist, album and title in the same order as the key in AutoAlbumLookup; another order
// would keep a remembered choice from being found again.
QString TAlbumLookup::RowKey() const
{
    const TFileRow* row = host_.CurrentRow();
    return row == nullptr ? QString()
                          : row->Texts[kColArtist] + row->Texts[kColAlbum] + row->Texts[kColTitle];
}

void TAlbumLookup::SelectRelease(int index)
{
    if (host_.CurrentRow() == nullptr || index < 0 || index >= releaseUrls_.size())
        return;
    selected_ = index;
    // The key is taken before loading, because the current row or its texts may be different by
    // the time the answer arrives.
    const QString key = RowKey();
    LoadRelease(releaseUrls_.at(index), false,
                [this, life = std::weak_ptr<char>(life_), key, index](bool loaded) {
                    if (life.expired() || !loaded)
                        return;
                    host_.RefreshAllRows(true);
                    host_.ShowFocusedFields();
                    bool found = false;
                    // A similar key is updated in place instead of added again; AutoAlbumLookup
                    // stops at the first match and would otherwise keep finding the older choice.
                    for (auto& [rememberedKey, rememberedIndex] : remembered_) {
                        if (SameFuzzyKey(rememberedKey, key, 0.7)) {
                            rememberedIndex = index;
                            found = true;
                            break;
                        }
                    }
                    if (!found)
                        remembered_.emplace_back(key, index);
                    host_.ResortFileList();
                });
}

// Gives the focused row the chosen track by hand, overwriting its texts at once. ApplyLookupToRow
// is the automatic counterpart and spares the fields fixed here.
void TAlbumLookup::AssignTrack(int index)
{
    TFileRow* row = host_.FocusedRow();
    if (row == nullptr || !release_.Loaded || index < 0 || index >= static_cast<int>(release_.Tracks.size()))
        return;
    const TLookupTrack& track = release_.Tracks[static_cast<size_t>(index)];
    const QString artist = !release_.PerTrackArtists ? release_.Artist : track.Artist;
    const QString genre = GenreAsWritten(SelectedGenre());
    // Track numbers come from the position in the list, padded to two digits: index 0 gives "01",
    // index 11 gives "12". A genre differing from the row's only in case is left out, so it is
    // neither rewritten nor fixed.
    const struct {
        int Field;
        TRowField RowField;
        QString Text;
        bool Present;
    } values[] = {
        {sfYear, TRowField::Year, release_.Year, !release_.Year.isEmpty()},
        {sfArtist, TRowField::Artist, artist, !artist.isEmpty()},
        {sfAlbum, TRowField::Album, release_.Title, true},
        {sfTrack, TRowField::Track, QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0')), true},
        {sfTitle, TRowField::Title, track.Title, true},
        {sfGenre, TRowField::Genre, genre,
         !genre.isEmpty() && genre.compare(row->Texts[kColGenre], Qt::CaseInsensitive) != 0},
    };
    row->State |= kLookupMatchedBit;
    for (const auto& v : values) {
        if (!v.Present || !sources_.UseLookupSource(v.Field))
            continue;
        row->Texts[static_cast<size_t>(FieldColumn(v.RowField))] = v.Text;
        // The fixed bit protects the value: ApplyLookupToRow skips fields for which IsFixed holds.
        row->State |= FixedBit(v.RowField);
    }
    TStudioRows::UpdateSummaryBits(*row);
    host_.RepaintFocusedRow();
    host_.ShowFocusedFields();
    // Recorded under the row's path, so that a later ApplyLookupToRow still finds this track for
    // the row.
    assignment_.TrackOfRow.insert(row->FullPath, index);
    host_.ShowTracks(release_);
}

// Replaces the whole assignment, including entries AssignTrack has added. The two flags go into a
// copy, leaving MatchOptions as set; without a loaded release the assignment becomes empty.
void TAlbumLookup::MatchLookupTracks(bool close, bool loose)
{
    TLookupMatchOptions options = MatchOptions;
    options.Close = close;
    options.Loose = loose;
    assignment_ = release_.Loaded ? ::MatchLookupTracks(release_, rows_, options) : TLookupAssignment {};
}

// Writes the assigned track's values into the row and returns whether its texts or state changed.
// It relies on an assignment made beforehand, by MatchLookupTracks or AssignTrack.
bool TAlbumLookup::ApplyLookupToRow(TFileRow& row)
{
    if (row.Tag == nullptr || !release_.Loaded)
        return false;
    const auto before = row.Texts;
    const uint32_t stateBefore = row.State;
    const auto it = assignment_.TrackOfRow.constFind(row.FullPath);
    // A row without a track, or whose index lies beyond the loaded tracks, loses its matched bit
    // but keeps its texts.
    if (it == assignment_.TrackOfRow.constEnd() || *it >= static_cast<int>(release_.Tracks.size())) {
        row.State &= ~kLookupMatchedBit;
        return row.State != stateBefore;
    }
    row.State |= kLookupMatchedBit;
    // The per-field bits are rebuilt from nothing, so a field whose source is switched off or
    // which is fixed does not keep an old lookup bit.
    row.State &= ~kAllLookupBits;
    const int index = *it;
    const TLookupTrack& track = release_.Tracks[static_cast<size_t>(index)];
    const Qt::CaseSensitivity caseRule = host_.CaseInsensitive() ? Qt::CaseInsensitive : Qt::CaseSensitive;

    struct TValue {
        int Field;
        TRowField RowField;
        QString Text;
        bool Present;
        Qt::CaseSensitivity Compare;
    };
    // A track without an artist of its own falls back to the release's artist, so the row is not
    // given an empty one.
    const QString artist
        = release_.PerTrackArtists && !track.Artist.isEmpty() ? track.Artist : release_.Artist;
    const QString genre = GenreAsWritten(SelectedGenre());
    // Each value carries its own comparison: year and track must match exactly, genre ignores
    // case, and the others follow the window's option.
    const TValue values[] = {
        {sfArtist, TRowField::Artist, artist, true, caseRule},
        {sfAlbum, TRowField::Album, release_.Title, true, caseRule},
        {sfYear, TRowField::Year, release_.Year, !release_.Year.isEmpty(), Qt::CaseSensitive},
        {sfGenre, TRowField::Genre, genre, !release_.Genres.isEmpty() && !genre.isEmpty(),
         Qt::CaseInsensitive},
        {sfTitle, TRowField::Title, track.Title, true, caseRule},
        {sfTrack, TRowField::Track, QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0')), true,
         Qt::CaseSensitive},
    };
    for (const TValue& v : values) {
        if (!v.Present || !sources_.UseLookupSource(v.Field) || row.IsFixed(v.RowField))
            continue;
        const int column = FieldColumn(v.RowField);
        QString& text = row.Texts[static_cast<size_t>(column)];
        // A text equal under the field's rule is kept as it stands: with case ignored, "ABBA" does
        // not replace "Abba".
        if (text.compare(v.Text, v.Compare) != 0)
            text = v.Text;
        // The bit tells whether the row now differs from its tag, not whether the text was just
        // changed, so repeating the call with the same data gives the same bits.
        if (text.compare(TagColumnText(*row.Tag, column), v.Compare) != 0)
            row.State |= LookupBit(v.RowField);
        else
            row.State &= ~OtherSourceBit(v.RowField);
    }
    // Runs after the field bits are final and before the comparison with the old state, so a
    // change in the summary bits also counts as a change of the row.
    TStudioRows::UpdateSummaryBits(row);
    return row.Texts != before || row.State != stateBefore;
}
