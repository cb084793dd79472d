/*
 * Takes the album lookup from a query to changed rows, with a local fake server in place of the
 * web services. A query or release load that needs the network waits as a job in the step runner
 * until RunAll runs it and hands its answer back; in between a test can clear the lookup or start
 * another query. What the lookup shows is kept by the recording host, while the tests do the
 * matching and applying to rows themselves. Replies are cached in the global gHttpCache, so a case
 * that must reach the server again needs new caches. The last test uses the real thread runner
 * instead.
 */
#include "studio/identification/album_lookup.h"
#include "studio/rows/studio_rows.h"
#include "tests/online/online_fixture.h"
#include "tests/studio/identification/lookup_rows.h"
#include "tests/support/event_pump.h"

#include <deque>

// The album lookup against the loopback fake of the services: queries, the caches, answers that
// come late, releases chosen, loaded and applied to rows.

namespace {

using zv::test::FakeReply;

// Runs requests only when the test says, on the test's thread, so a test can let a folder change
// or a newer query happen while one is "on the way".
class TStepRunner final : public TLookupRunner {
public:
    // Stores both functions and returns at once. Neither is called here, so the caller sees the
    // state of a request that is still under way.
    void Run(std::function<TLookupAnswer()> work, std::function<void(TLookupAnswer)> done) override
    {
        jobs_.push_back({std::move(work), std::move(done)});
    }
    int Pending() const { return static_cast<int>(jobs_.size()); }
    void RunAll()
    {
        // Runs until the queue is empty and not for a count taken at the start, because done may
        // queue another job: a loaded release is followed by the request for its artist's top
        // tags.
        while (!jobs_.empty()) {
            // The job leaves the queue before it runs, so Pending() counts only those still
            // waiting, and a job queued by done lands behind them.
            auto [work, done] = std::move(jobs_.front());
            jobs_.pop_front();
            done(work());
        }
    }

private:
    std::deque<std::pair<std::function<TLookupAnswer()>, std::function<void(TLookupAnswer)>>> jobs_;
};

// Stands in for the window. The show calls keep their latest values, and the refresh, sort and
// repaint calls are noted in Calls in the order they come. A refresh touches no row here, which is
// why tests call MatchLookupTracks and ApplyLookupToRow on their own.
class TRecordingLookupHost final : public TAlbumLookupHost {
public:
    void ShowReleases(const QStringList& titles, int selected) override
    {
        Releases = titles;
        Selected = selected;
        ++ReleaseShows;
    }
    void SetReleasesEnabled(bool enabled) override { ReleasesEnabled = enabled; }
    void ShowTracks(const TLookupRelease& release) override
    {
        Tracks = static_cast<int>(release.Tracks.size());
    }
    void ShowYear(const QString& text) override { Year = text; }
    void ShowGenres(const QStringList& offered, int selected) override
    {
        Genres = offered;
        Genre = selected;
    }
    void SetLookupArtist(const QString& artist) override { LookupArtist = artist; }
    void RefreshAllRows(bool withLookup) override { Calls.append(withLookup ? "refresh+lookup" : "refresh"); }
    void RefreshLookupValues() override { Calls.append("refresh values"); }
    void ShowFocusedFields() override { Calls.append("focused"); }
    void ResortFileList() override { Calls.append("resort"); }
    TFileRow* CurrentRow() override { return Current; }
    TFileRow* FocusedRow() override { return Focused; }
    void RepaintFocusedRow() override { Calls.append("repaint"); }
    QString RememberedGenre(const QString&) override { return Remembered; }
    bool CaseInsensitive() const override { return true; }

    QStringList Releases;
    int Selected = -1;
    int ReleaseShows = 0;
    // Starts as true, so a false seen after a query must come from the lookup.
    bool ReleasesEnabled = true;
    int Tracks = 0;
    QString Year;
    QStringList Genres;
    int Genre = -1;
    QString LookupArtist;
    QStringList Calls;
    TFileRow* Current = nullptr;
    TFileRow* Focused = nullptr;
    QString Remembered;
};

// Lets fields come from the tag and from the lookup and from no other source. Setting Genre to
// false takes the lookup away from the genre field alone.
class TAllLookupSources final : public TInfoSources {
public:
    bool UseTagSource(int) const override { return true; }
    bool UseFileNameSource(int) const override { return false; }
    bool UseFolderSource(int) const override { return false; }
    bool UseFingerprintSource(int) const override { return false; }
    bool UseLookupSource(int field) const override { return field != sfGenre || Genre; }
    bool Genre = true;
};

// RequestsTo compares paths as a whole, so the order of the parameters and the plus signs for
// blanks are part of what is checked.
const QByteArray kReleaseSearch = "/ws/1/release/?type=xml&limit=50&title=Harbour+Songs&artist=Nova+Lanterns";

QByteArray ReleaseEntry(const QByteArray& id, const QByteArray& title, int score)
{
    return R"(<release id=")" + id + R"(" ext:score=")" + QByteArray::number(score) + R"("><title>)" + title
        + R"(</title><artist id="a1"><name>Nova Lanterns</name></artist></release>)";
}

QByteArray ReleaseList(const QByteArray& entries)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><metadata><release-list>)" + entries
        + "</release-list></metadata>";
}

QByteArray DetailPath(const QByteArray& id)
{
    return "/ws/1/release/" + id + "?type=xml&inc=tracks+release-events+artist";
}

// A release of `count` tracks "Song 1".. of 200 s each.
QByteArray Detail(const QByteArray& title, int count)
{
    QByteArray tracks;
    // Titles count from 1 while AssignTrack and TrackOfRow count from 0, so track 1 is "Song 2".
    // The service gives durations in milliseconds: 200000 for 200 s.
    for (int i = 1; i <= count; ++i)
        tracks
            += "<track><title>Song " + QByteArray::number(i) + "</title><duration>200000</duration></track>";
    return R"(<?xml version="1.0" encoding="UTF-8"?><metadata><release id="x"><title>)" + title
        + R"(</title><artist id="a1"><name>Nova Lanterns</name></artist><release-event-list><event date="2004-05-01"/>)"
          R"(</release-event-list><track-list>)"
        + tracks + "</track-list></release></metadata>";
}

// Of these four tags the tests expect two to be offered, folk at position 0 and indie at position
// 1. The tag mistagged is left out although it has the highest count, and so is seen live with its
// count of 3.
QByteArray TopTags()
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><toptags artist="Nova Lanterns">)"
           R"(<tag><name>mistagged</name><count>100</count></tag><tag><name>folk</name><count>80</count></tag>)"
           R"(<tag><name>indie</name><count>25</count></tag><tag><name>seen live</name><count>3</count></tag></toptags>)";
}

class AlbumLookupTest : public OnlineTest {
protected:
    void SetUp() override
    {
        OnlineTest::SetUp();
        // Served for every test, since loading a release over the network also asks for the top
        // tags of its artist.
        server_.serve("/1.0/artist/Nova+Lanterns/toptags.xml", TopTags());
    }

    TAlbumQuery Query(const QString& artist, const QString& album, const QString& title = {}) const
    {
        TAlbumQuery q;
        q.Artist = artist;
        q.Album = album;
        q.Title = title;
        return q;
    }

    // A reply cache of its own, for a case that must not see the replies of the one before.
    void FreshCaches()
    {
        // Assigning destroys the cache used so far, so no request may be under way. The counter
        // gives the new cache a folder of its own below cacheDir_, where no earlier reply can be
        // found.
        gHttpCache
            = std::make_unique<TkxHTTPCache>(cacheDir_ + QStringLiteral("/") + QString::number(++caches_));
    }

    // Counts over all the requests the server has recorded, so a test that wants the requests of
    // one step has to compare with the count from before it.
    int RequestsTo(const QByteArray& path) const
    {
        int count = 0;
        for (const auto& r : server_.requests())
            count += r.path == path ? 1 : 0;
        return count;
    }

    TRecordingLookupHost host_;
    TAllLookupSources sources_;
    TLookupRows rows_;
    TStepRunner runner_;
    // Declared after the host, sources, rows and runner it is built with, so it is constructed
    // after them and destroyed before them.
    TAlbumLookup lookup_ {host_, sources_, rows_, runner_};
    int caches_ = 0;
};

TEST_F(AlbumLookupTest, QueryListsReleasesWhenTheAnswerComes)
{
    server_.serve(kReleaseSearch,
                  ReleaseList(ReleaseEntry("r-1", "Harbour Songs", 100)
                              + ReleaseEntry("r-2", "Harbour Songs (Deluxe)", 95)
                              + ReleaseEntry("r-3", "Winter Field", 90)
                              + ReleaseEntry("r-4", "Harbour Songs", 70)));
    std::vector<bool> answers;
    // The result false means that nothing was listed at once. Until RunAll the list is disabled,
    // the lookup is busy and the callback has not been called.
    EXPECT_FALSE(lookup_.AlbumQuery(Query(QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs")),
                                    [&](bool listed) { answers.push_back(listed); }));
    EXPECT_FALSE(host_.ReleasesEnabled);
    EXPECT_TRUE(lookup_.IsBusy());
    EXPECT_EQ(runner_.Pending(), 1);

    runner_.RunAll();
    EXPECT_EQ(answers, std::vector<bool> {true});
    EXPECT_TRUE(host_.ReleasesEnabled);
    // "Winter Field" is not the album asked for; the fourth scores below 80.
    EXPECT_EQ(host_.Releases,
              (QStringList {QStringLiteral("Harbour Songs"), QStringLiteral("Harbour Songs (Deluxe)")}));
    EXPECT_EQ(host_.Selected, 0);
    // Titles and addresses run in parallel after the filtering, so index 1 must be r-2, the
    // release shown as Deluxe.
    EXPECT_EQ(lookup_.ReleaseUrls().at(1),
              QStringLiteral("http://musicbrainz.org") + QLatin1String(DetailPath("r-2")));
    EXPECT_EQ(host_.LookupArtist, QStringLiteral("Nova Lanterns"));

    // The same query again does nothing at all.
    const int shows = host_.ReleaseShows;
    // False again, but for another reason than the first time: the query is the current one, so
    // there is no job, no new display and no second callback.
    EXPECT_FALSE(lookup_.AlbumQuery(Query(QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs")),
                                    [&](bool listed) { answers.push_back(listed); }));
    EXPECT_EQ(runner_.Pending(), 0);
    EXPECT_EQ(host_.ReleaseShows, shows);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(RequestsTo(kReleaseSearch), 1);

    // After another query the first comes from the caches, at once.
    lookup_.AlbumQuery(Query(QStringLiteral("Grey Orchard"), {}));
    runner_.RunAll();
    // True now, with nothing queued: the list came from the caches during the call itself, and the
    // request count stays at 1.
    EXPECT_TRUE(lookup_.AlbumQuery(Query(QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs"))));
    EXPECT_EQ(runner_.Pending(), 0);
    EXPECT_EQ(RequestsTo(kReleaseSearch), 1);
}

TEST_F(AlbumLookupTest, LateAnswersAreDropped)
{
    server_.serve(kReleaseSearch, ReleaseList(ReleaseEntry("r-1", "Harbour Songs", 100)));
    int answers = 0;
    lookup_.AlbumQuery(Query(QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs")),
                       [&](bool) { ++answers; });
    lookup_.Clear();  // a new folder
    EXPECT_TRUE(host_.ReleasesEnabled);
    // The job is not taken back by Clear. It still runs and its answer is handed over, and it is
    // there that the lookup must recognise it as outdated and leave host and callback alone.
    runner_.RunAll();
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(host_.Releases.isEmpty());
    EXPECT_TRUE(lookup_.ReleaseUrls().isEmpty());

    // A newer query wins over an older one still on the way.
    server_.serve("/ws/1/release/?type=xml&limit=50&title=Winter+Field&artist=Nova+Lanterns",
                  ReleaseList(ReleaseEntry("r-5", "Winter Field", 100)));
    lookup_.AlbumQuery(Query(QStringLiteral("Nova Lanterns"), QStringLiteral("Winter Field")),
                       [&](bool) { ++answers; });
    lookup_.AlbumQuery(Query(QStringLiteral("Grey Orchard"), {}));
    // Both jobs run in the order they were asked. The Winter Field answer comes in first, but Grey
    // Orchard is already the current query by then. The newer call has no callback, so answers
    // could only be raised by the older one.
    runner_.RunAll();
    EXPECT_EQ(answers, 0);
    EXPECT_TRUE(host_.Releases.isEmpty());
}

TEST_F(AlbumLookupTest, FailedAndEmptyAnswersListNothing)
{
    FakeReply error;
    error.status = 503;
    error.body = "<html>busy</html>";
    FakeReply noReleases;
    noReleases.body = R"(<?xml version="1.0"?><metadata><artist-list/></metadata>)";
    FakeReply cut;
    cut.body = ReleaseList(ReleaseEntry("r-1", "Harbour Songs", 100));
    cut.cutAfter = 60;
    struct TCase {
        const char* Name;
        FakeReply Reply;
    };
    for (const TCase& c :
         {TCase {"error page", error}, TCase {"no release", noReleases}, TCase {"cut short", cut}}) {
        SCOPED_TRACE(c.Name);
        server_.serve(kReleaseSearch, c.Reply);
        // The three cases ask the same query. Without new caches and a new lookup the later ones
        // could be answered from an earlier reply or be skipped as a repeat of the current query.
        FreshCaches();
        TAlbumLookup lookup(host_, sources_, rows_, runner_);
        std::vector<bool> answers;
        lookup.AlbumQuery(Query(QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs")),
                          [&](bool listed) { answers.push_back(listed); });
        runner_.RunAll();
        // A failure is reported too, once and with false, so a caller waiting for the answer is
        // not left hanging; the release list is enabled again as well.
        EXPECT_EQ(answers, std::vector<bool> {false});
        EXPECT_TRUE(lookup.ReleaseTitles().isEmpty());
        EXPECT_TRUE(host_.ReleasesEnabled);
    }
}

TEST_F(AlbumLookupTest, CacheOnlyQueryAsksNothing)
{
    std::vector<bool> answers;
    EXPECT_FALSE(lookup_.AlbumQuery(
        [&] {
            TAlbumQuery q = Query(QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs"));
            q.CacheOnly = true;
            // The retry with the artist alone is allowed here on purpose: it has to stay off the
            // network as well, which the request count of 0 shows.
            q.RetryArtistOnly = true;
            return q;
        }(),
        [&](bool listed) { answers.push_back(listed); }));
    // The answer came during the call itself, as RunAll was not used.
    EXPECT_EQ(answers, std::vector<bool> {false});
    EXPECT_EQ(runner_.Pending(), 0);
    EXPECT_EQ(server_.requestCount(), 0);
}

TEST_F(AlbumLookupTest, TrackSearchOrdersByDuration)
{
    // The query below gives its duration in seconds, and 200 has to appear in the path as 200000
    // milliseconds.
    const QByteArray path
        = "/ws/1/track/?type=xml&limit=50&artist=Nova+Lanterns&title=Paper+Moon&duration=200000"
          "&inc=releases";
    auto track = [](const QByteArray& title, int ms, const QByteArray& release) {
        return R"(<track id="t" ext:score="100"><title>)" + title + "</title><duration>"
            + QByteArray::number(ms) + R"(</duration><release-list><release id=")" + release + R"("><title>)"
            + release + "</title></release></release-list></track>";
    };
    server_.serve(path,
                  R"(<?xml version="1.0"?><metadata><track-list>)" + track("Paper Moon", 260000, "Far")
                      + track("Low Tide", 200000, "Other Title") + track("Paper Moon", 203000, "Near")
                      + track("Paper Moon", 199000, "Nearest") + "</track-list></metadata>");
    TAlbumQuery q = Query(QStringLiteral("Nova Lanterns"), {}, QStringLiteral("Paper Moon"));
    q.Duration = 200;
    lookup_.AlbumQuery(q);
    runner_.RunAll();
    // Sorted by distance from 200000 ms among the tracks with the wanted title: Nearest is off by
    // 1000, Near by 3000 and Far by 60000. Low Tide has exactly the right length, but its title is
    // another one, so its release comes last.
    EXPECT_EQ(lookup_.ReleaseTitles(),
              (QStringList {QStringLiteral("Nearest"), QStringLiteral("Near"), QStringLiteral("Far"),
                            QStringLiteral("Other Title")}));
}

TEST_F(AlbumLookupTest, ReleaseLoadedMatchedAndApplied)
{
    // Five rows meet a release of four tracks: the three numbered ones and Song 4 find their
    // tracks, while the stranger resembles none in title or length and has to stay without one.
    rows_.AddNumbered(3, QStringLiteral("Nova Lanterns"), {});
    TFileRow& fixed = rows_.Add({QStringLiteral("Song 4"), 200, QStringLiteral("Nova Lanterns"), {}, {}});
    TFileRow& stranger
        = rows_.Add({QStringLiteral("Nothing Alike Here"), 31, QStringLiteral("Nova Lanterns"), {}, {}});
    server_.serve(DetailPath("r-1"), Detail("Harbour Songs", 4));

    std::vector<bool> loaded;
    const QString url = QStringLiteral("http://musicbrainz.org") + QLatin1String(DetailPath("r-1"));
    // A load from the caches alone reports false at once and queues nothing, so it can be followed
    // by a real load of the same address.
    EXPECT_FALSE(lookup_.LoadRelease(url, true, [&](bool ok) { loaded.push_back(ok); }));  // nothing cached
    EXPECT_EQ(runner_.Pending(), 0);
    lookup_.LoadRelease(url, false, [&](bool ok) { loaded.push_back(ok); });
    runner_.RunAll();  // the release, then its artist's top tags
    EXPECT_EQ(loaded, (std::vector<bool> {false, true}));
    EXPECT_EQ(host_.Tracks, 4);
    // Cut from the release event's full date, 2004-05-01.
    EXPECT_EQ(host_.Year, QStringLiteral("2004"));
    EXPECT_EQ(host_.Genres, (QStringList {QStringLiteral("folk"), QStringLiteral("indie")}));
    EXPECT_EQ(lookup_.SelectedGenre(), QStringLiteral("folk"));

    lookup_.MatchLookupTracks(false, false);
    EXPECT_EQ(lookup_.Assignment().MatchedCount, 4);
    // Set after the match, so the row keeps its track and the mark has to be respected when the
    // values are applied.
    fixed.State |= FixedBit(TRowField::Album);  // typed by the user after the match
    fixed.Texts[kColAlbum] = QStringLiteral("Typed By Hand");

    TFileRow& second = rows_.Row(1);
    // The result tells whether the row changed. The second call on the same row further down
    // returns false because its texts and marks are in place already.
    EXPECT_TRUE(lookup_.ApplyLookupToRow(second));
    EXPECT_TRUE(second.HasBits(kLookupMatchedBit));
    EXPECT_EQ(second.Texts[kColAlbum], QStringLiteral("Harbour Songs"));
    // The second row holds track index 1, which is number 2, written with two digits.
    EXPECT_EQ(second.Texts[kColTrack], QStringLiteral("02"));
    EXPECT_EQ(second.Texts[kColYear], QStringLiteral("2004"));
    EXPECT_EQ(second.Texts[kColGenre], QStringLiteral("Folk"));  // as the tag will write it
    EXPECT_TRUE(second.HasBits(LookupBit(TRowField::Album)));
    EXPECT_TRUE(second.HasBits(SummaryBit(TRowField::Album)));
    EXPECT_FALSE(second.HasBits(LookupBit(TRowField::Title)));  // the tag already says it
    EXPECT_FALSE(lookup_.ApplyLookupToRow(second));  // nothing left to change

    // A fixed field holds back only itself: the album stays as typed, but the track number still
    // arrives, so the call reports a change.
    EXPECT_TRUE(lookup_.ApplyLookupToRow(fixed));
    EXPECT_EQ(fixed.Texts[kColAlbum], QStringLiteral("Typed By Hand"));
    EXPECT_EQ(fixed.Texts[kColTrack], QStringLiteral("04"));

    // The mark is set by hand so that there is something to take away. The row has no track, so
    // applying clears a stale mark and leaves the texts alone, and the clearing alone counts as a
    // change.
    stranger.State |= kLookupMatchedBit;
    EXPECT_TRUE(lookup_.ApplyLookupToRow(stranger));
    EXPECT_FALSE(stranger.HasBits(kLookupMatchedBit));
    EXPECT_TRUE(stranger.Texts[kColAlbum].isEmpty());

    // A second load of the same release comes from the detail cache.
    EXPECT_TRUE(lookup_.LoadRelease(url, true));
    // Three loads made one request: the first was limited to the caches and found nothing, the
    // second asked the server and the third was served from what that one had left.
    EXPECT_EQ(RequestsTo(DetailPath("r-1")), 1);
}

// A row shows the genre as its tag will write it, so once the row is saved and refreshed it
// equals its tag: a name of the genre table takes the table's spelling, any other stays as
// offered; by a match and by a track assigned by hand.
TEST_F(AlbumLookupTest, AGenreIsProposedAsTheTagWritesItSoASavedRowEqualsItsTag)
{
    rows_.AddNumbered(2, QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs"));
    server_.serve(DetailPath("r-1"), Detail("Harbour Songs", 2));
    lookup_.LoadRelease(QStringLiteral("http://musicbrainz.org") + QLatin1String(DetailPath("r-1")), false);
    runner_.RunAll();
    lookup_.MatchLookupTracks(false, false);
    // Offered is the position in the offered genres, folk at 0 and indie at 1. The cases by hand
    // use row 1 and AssignTrack, the others row 0 and ApplyLookupToRow, so both ways into the
    // genre text are covered.
    const struct {
        int Offered;
        bool ByHand;
        QString Shown;
    } cases[] = {
        {0, false, QStringLiteral("Folk")},  // "folk" is the table's "Folk"
        {1, false, QStringLiteral("indie")},  // not a table name
        {0, true, QStringLiteral("Folk")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.Shown + (c.ByHand ? " by hand" : "")).toStdString());
        lookup_.SelectGenre(c.Offered);
        TFileRow& row = rows_.Row(c.ByHand ? 1 : 0);
        if (c.ByHand) {
            host_.Focused = &row;
            lookup_.AssignTrack(1);
        } else {
            lookup_.ApplyLookupToRow(row);
        }
        EXPECT_EQ(row.Texts[kColGenre], c.Shown);
        // Plays a save in memory: the row goes into its tag, the marks are cleared and the lookup
        // is applied again. If the row showed "folk" while its tag gave back "Folk", the two would
        // differ after every save and the row would be marked anew each time.
        TStudioRows::RowToTag(row, *row.Tag, true);  // what a save writes
        EXPECT_EQ(row.Tag->GetGenreText(), c.Shown);
        row.State = 0;  // the save's refresh clears the marks
        lookup_.ApplyLookupToRow(row);
        EXPECT_FALSE(TStudioRows::RowFieldDiffers(row, -1, false));
        EXPECT_FALSE(row.HasBits(SummaryBit(TRowField::Genre)));
    }
}

TEST_F(AlbumLookupTest, TrackAssignedByHandIsFixedOnTheFocusedRow)
{
    TFileRow& row = rows_.Add({QStringLiteral("Something Else"), 31, QStringLiteral("Unknown"), {}, {}});
    server_.serve(DetailPath("r-1"), Detail("Harbour Songs", 3));
    lookup_.LoadRelease(QStringLiteral("http://musicbrainz.org") + QLatin1String(DetailPath("r-1")), false);
    runner_.RunAll();
    lookup_.AssignTrack(1);  // no focused row: nothing
    EXPECT_EQ(row.State, 0u);

    host_.Focused = &row;
    sources_.Genre = false;
    // Drops the calls made by the load, so the list checked below holds those of AssignTrack
    // alone.
    host_.Calls.clear();
    lookup_.AssignTrack(1);
    EXPECT_EQ(row.Texts[kColTitle], QStringLiteral("Song 2"));
    EXPECT_EQ(row.Texts[kColTrack], QStringLiteral("02"));
    EXPECT_EQ(row.Texts[kColArtist], QStringLiteral("Nova Lanterns"));
    EXPECT_EQ(row.Texts[kColYear], QStringLiteral("2004"));
    EXPECT_TRUE(row.Texts[kColGenre].isEmpty());  // the genre field is off for the lookup
    EXPECT_TRUE(row.HasBits(kLookupMatchedBit));
    // An assignment by hand fixes the fields it fills, as if the user had typed them. The genre
    // was not filled, so it must not be fixed either.
    EXPECT_TRUE(row.IsFixed(TRowField::Title));
    EXPECT_FALSE(row.IsFixed(TRowField::Genre));
    EXPECT_TRUE(row.HasBits(SummaryBit(TRowField::Title)));
    // The assignment is kept by the row's full path, with the track counted from 0; -1 stands for
    // a row without a track.
    EXPECT_EQ(lookup_.Assignment().TrackOfRow.value(row.FullPath, -1), 1);
    EXPECT_EQ(host_.Calls, (QStringList {QStringLiteral("repaint"), QStringLiteral("focused")}));
    // A refresh that matches again keeps what the user fixed.
    lookup_.MatchLookupTracks(false, false);
    // By its own data, "Something Else" with 31 s, the row has little in common with a 200 s track
    // named Song 2, so it is the fixed fields that hold the title through the new match.
    lookup_.ApplyLookupToRow(row);
    EXPECT_EQ(row.Texts[kColTitle], QStringLiteral("Song 2"));
}

// The remembered genre is preselected; another genre chosen by hand reaches the matched rows
// without a new match (a row the user moved to another track keeps it).
TEST_F(AlbumLookupTest, RememberedGenreIsChosenWhenOfferedAndAChosenGenreKeepsTheMatch)
{
    host_.Remembered = QStringLiteral("Indie");
    rows_.AddNumbered(2, QStringLiteral("Nova Lanterns"), {});
    server_.serve(DetailPath("r-1"), Detail("Harbour Songs", 2));
    lookup_.LoadRelease(QStringLiteral("http://musicbrainz.org") + QLatin1String(DetailPath("r-1")), false);
    runner_.RunAll();
    // The remembered "Indie" finds the offered "indie" at position 1 in spite of the case, and the
    // selected genre keeps the offered spelling.
    EXPECT_EQ(host_.Genre, 1);
    EXPECT_EQ(lookup_.SelectedGenre(), QStringLiteral("indie"));

    lookup_.MatchLookupTracks(false, false);
    TFileRow& first = rows_.Row(0);
    host_.Focused = &first;
    lookup_.AssignTrack(1);  // by hand: the first row is the second track
    host_.Calls.clear();
    lookup_.SelectGenre(0);
    // Only the values are refreshed. A new match would go by the title Song 1 and put the first
    // row back on track 0, losing the choice made by hand.
    EXPECT_EQ(host_.Calls, QStringList {QStringLiteral("refresh values")});
    EXPECT_EQ(lookup_.SelectedGenre(), QStringLiteral("folk"));
    EXPECT_EQ(lookup_.Assignment().TrackOfRow.value(first.FullPath, -1), 1);
    TFileRow& second = rows_.Row(1);
    lookup_.ApplyLookupToRow(second);
    EXPECT_EQ(second.Texts[kColGenre], QStringLiteral("Folk"));

    lookup_.SelectGenre(5);  // beyond the offer: no genre
    EXPECT_TRUE(lookup_.SelectedGenre().isEmpty());
}

TEST_F(AlbumLookupTest, ChooseReleaseTakesTheOneMatchingMostRows)
{
    rows_.AddNumbered(5, QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs"));
    struct TCase {
        std::vector<int> Tracks;  // per release
        int Expected;
        bool Compared;
    };
    for (const TCase& c : {
             TCase {{2, 5, 9}, 1, true},  // 5 rows: the second matches all
             TCase {{5, 9}, 0, true},  // both match 5: fewer tracks wins
             TCase {{9, 5}, 1, true},
             TCase {{1, 5, 5, 5, 5, 5, 5}, 0, false},  // 7 releases: the first, without trying the others
         }) {
        SCOPED_TRACE(c.Tracks.size());
        FreshCaches();
        // A new lookup for each case, since all the cases send the same search and a lookup does
        // not repeat its current query.
        TAlbumLookup lookup(host_, sources_, rows_, runner_);
        QByteArray entries;
        for (size_t i = 0; i < c.Tracks.size(); ++i) {
            // The case's cache number is part of the id, so no detail path of one case is the same
            // as in another, and each release keeps its own track count.
            const QByteArray id = "c" + QByteArray::number(caches_) + "-" + QByteArray::number(i);
            entries += ReleaseEntry(id, "Harbour Songs", 100);
            server_.serve(DetailPath(id), Detail("Harbour Songs", c.Tracks[i]));
            // The comparison loads only what the caches hold: fill them as an earlier look would.
            lookup.LoadRelease(QStringLiteral("http://musicbrainz.org") + QLatin1String(DetailPath(id)),
                               false);
            runner_.RunAll();
        }
        server_.serve(kReleaseSearch, ReleaseList(entries));
        host_.Calls.clear();
        lookup.AutoAlbumSearch(QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs"), {}, false);
        runner_.RunAll();
        // For {2, 5, 9} the releases match 2, 5 and 5 of the five rows, and the tie goes to 5
        // tracks over 9, index 1. With seven releases a comparison would also pick index 1, as the
        // first has just one track, so the expected 0 proves that none was made.
        EXPECT_EQ(host_.Selected, c.Expected);
        EXPECT_EQ(lookup.SelectedRelease(), c.Expected);
        // The release left loaded must be the chosen one and not the last one tried during the
        // comparison.
        EXPECT_EQ(static_cast<int>(lookup.Release().Tracks.size()),
                  c.Tracks[static_cast<size_t>(c.Expected)]);
        ASSERT_FALSE(host_.Calls.isEmpty());
        EXPECT_TRUE(host_.Calls.contains(QStringLiteral("resort")));
        // A plain "refresh" as the first call is the sign that the releases were compared; without
        // a comparison the calls begin with another one.
        EXPECT_EQ(host_.Calls.first() == QStringLiteral("refresh"), c.Compared);
    }
}

TEST_F(AlbumLookupTest, AutoSearchFallsBackToArtistAndTitle)
{
    // No duration in this path, unlike the track search with a known length above: AutoAlbumSearch
    // is given only texts.
    const QByteArray byTitle
        = "/ws/1/track/?type=xml&limit=50&artist=Nova+Lanterns&title=Paper+Moon&inc=releases";
    // A well-formed answer without releases, which is what sends the search on to artist and
    // title.
    server_.serve(kReleaseSearch, ReleaseList({}));
    server_.serve(byTitle,
                  R"(<?xml version="1.0"?><metadata><track-list><track ext:score="100"><title>Paper Moon)"
                  R"(</title><duration>1000</duration><release-list><release id="r-9"><title>Singles</title>)"
                  R"(</release></release-list></track></track-list></metadata>)");
    lookup_.AutoAlbumSearch(QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs"),
                            QStringLiteral("Paper Moon"), false);
    runner_.RunAll();
    EXPECT_EQ(lookup_.ReleaseTitles(), QStringList {QStringLiteral("Singles")});
    EXPECT_EQ(RequestsTo(byTitle), 1);
}

// A new folder's search from the caches lists and loads the album without asking its genres;
// "Search Brainz Album" on the same texts then repeats no query but makes the choice again,
// now with the network, and the genres come.
TEST_F(AlbumLookupTest, AutoSearchRepeatedChoosesAgain)
{
    rows_.AddNumbered(2, QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs"));
    server_.serve(kReleaseSearch, ReleaseList(ReleaseEntry("r-1", "Harbour Songs", 100)));
    server_.serve(DetailPath("r-1"), Detail("Harbour Songs", 2));
    const auto search = [&](bool cacheOnly) {
        lookup_.AutoAlbumSearch(QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs"), {},
                                cacheOnly);
        runner_.RunAll();
    };
    search(false);  // fills the reply cache
    // Clear forgets the query and the release but not the cached replies, so the next search can
    // do without the network.
    lookup_.Clear();
    search(true);
    EXPECT_TRUE(lookup_.Release().Loaded);
    EXPECT_TRUE(host_.Genres.isEmpty());
    // Taken before the repeated search, so the last check counts only what that search adds, which
    // must be nothing.
    const int searches = RequestsTo(kReleaseSearch);
    search(false);
    EXPECT_EQ(host_.Genres, (QStringList {QStringLiteral("folk"), QStringLiteral("indie")}));
    EXPECT_EQ(RequestsTo(kReleaseSearch), searches);
}

TEST_F(AlbumLookupTest, SelectedReleaseIsRememberedForTheRow)
{
    rows_.AddNumbered(1, QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs"));
    host_.Current = &rows_.Row(0);
    // Title and score are the same for both releases, so only the number of tracks, 1 or 2, tells
    // which one was loaded.
    server_.serve(
        kReleaseSearch,
        ReleaseList(ReleaseEntry("r-1", "Harbour Songs", 100) + ReleaseEntry("r-2", "Harbour Songs", 100)));
    server_.serve(DetailPath("r-1"), Detail("Harbour Songs", 1));
    server_.serve(DetailPath("r-2"), Detail("Harbour Songs", 2));
    lookup_.AlbumQuery(Query(QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs")));
    runner_.RunAll();
    // Chosen by hand while row 0 is the host's current row, the row this choice is remembered for.
    lookup_.SelectRelease(1);
    runner_.RunAll();
    EXPECT_EQ(lookup_.Release().Tracks.size(), 2u);

    // Later, entering the tab again: the remembered release is loaded for the same row.
    lookup_.Clear();
    // Limited to the caches, so the result is there when the call returns and no RunAll follows.
    lookup_.AutoAlbumLookup(QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs"),
                            QStringLiteral("Song 1"), true);
    // An automatic choice would not lead here: both releases match the single row, and the tie
    // would go to the one with fewer tracks, index 0. Index 1 can only come from the remembered
    // selection.
    EXPECT_EQ(lookup_.SelectedRelease(), 1);
    EXPECT_EQ(lookup_.Release().Tracks.size(), 2u);
}

TEST_F(AlbumLookupTest, ThreadRunnerDeliversOnTheWindowThreadAndDropsAfterAClose)
{
    FakeReply slow;
    slow.body = ReleaseList(ReleaseEntry("r-1", "Harbour Songs", 100));
    // Long enough for Clear, or the end of the lookup's life, to come while the server still holds
    // the request.
    slow.delayMs = 200;
    server_.serve(kReleaseSearch, slow);
    server_.serve("/ws/1/release/?type=xml&limit=50&title=Winter+Field&artist=Nova+Lanterns", slow);
    // Lives outside both blocks, so it outlasts the lookups whose requests it carries.
    auto runner = MakeThreadLookupRunner();
    bool listed = false;
    {
        TAlbumLookup lookup(host_, sources_, rows_, *runner);
        lookup.AlbumQuery(Query(QStringLiteral("Nova Lanterns"), QStringLiteral("Harbour Songs")),
                          [&](bool l) { listed = l; });
        // The answer is delivered through this thread's event loop, so the loop has to be pumped
        // while waiting; simply blocking here would keep it from arriving.
        ASSERT_TRUE(zv::test::pumpUntil([&] { return listed; }));
        EXPECT_EQ(host_.Releases, QStringList {QStringLiteral("Harbour Songs")});

        // A folder change while the server holds the next request: its answer is not applied.
        lookup.Clear();
        lookup.AlbumQuery(Query(QStringLiteral("Nova Lanterns"), QStringLiteral("Winter Field")),
                          [&](bool) { ADD_FAILURE() << "answer of a forgotten query"; });
        // Forgets the query before its reply is due. The lookup is destroyed right after, so the
        // late answer must neither reach the callback nor touch the lookup.
        lookup.Clear();
    }
    // The lookup is gone (the window closed) with a request of it still running.
    FakeReply slower = slow;
    slower.delayMs = 300;
    server_.serve("/ws/1/release/?type=xml&limit=50&artist=Grey+Orchard", slower);
    {
        TAlbumLookup lookup(host_, sources_, rows_, *runner);
        lookup.AlbumQuery(Query(QStringLiteral("Grey Orchard"), {}),
                          [&](bool) { ADD_FAILURE() << "answer after the close"; });
    }
    runner.reset();  // waits for the requests
    // Delivers whatever was posted before the runner ended. An answer still bound to one of the
    // destroyed lookups would come out here and fail in its callback.
    QCoreApplication::processEvents();
    EXPECT_TRUE(host_.Releases.isEmpty());
}

}  // namespace
