// Which songs the lyrics commands queue and the state each takes, over an album whose songs
// stand in every lyrics state, with the store answering by title.

#include "theater/window/picture/lyrics_queue.h"

#include "library/model/online_services.h"
#include "library/model/song_list.h"
#include "tags/facade/mp3_tag.h"
#include "tests/library/model/model_fixtures.h"

#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

using zv::test::TrackSpec;

// The store: lyrics for the titles in Stored, "[Instrumental]" for those in Instrumental.
class TitleLyrics : public TLyricsLink {
public:
    bool HasLyrics(const TMP3Tag& track) override
    {
        return Stored.contains(track.Title()) || Instrumental.contains(track.Title());
    }
    bool IsInstrumental(const TMP3Tag& track) override { return Instrumental.contains(track.Title()); }
    void MoveLyrics(const TMP3Tag&, const TMP3Tag&) override {}
    QSet<QString> Stored;
    QSet<QString> Instrumental;
};

class RecordingQueue : public TLyricsQueueTarget {
public:
    void QueueTrackSearch(TSong* song) override { Queued << song->Title(); }
    void ResetFailures() override { ++Resets; }
    QStringList Queued;
    int Resets = 0;
};

class LyricsQueue : public zv::test::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        lyrics.Stored = {QStringLiteral("stored now"), QStringLiteral("asked, stored")};
        lyrics.Instrumental = {QStringLiteral("asked, instrumental")};
        gLyricsLink = &lyrics;
    }

    // An album with one song per state: its title says what it stands for.
    static std::unique_ptr<TAlbum> newAlbum()
    {
        auto album = std::make_unique<TAlbum>();
        album->Folder = QStringLiteral("/music/nova");
        album->Artist = QStringLiteral("Nova Lanterns");
        album->Title = QStringLiteral("Tidewater");
        const std::pair<const char*, int> songs[] = {
            {"not asked", 0},    {"asked, stored", 0}, {"asked, instrumental", 0},
            {"queued", 1},       {"not found", 2},     {"lyrics", 3},
            {"instrumental", 4}, {"none stored", 5},   {"stored now", 5},
        };
        int track = 0;
        for (const auto& [title, state] : songs) {
            TrackSpec spec;
            spec.artist = album->Artist;
            spec.album = album->Title;
            spec.title = QLatin1String(title);
            spec.track = ++track;
            spec.path = QStringLiteral("/music/nova/%1.mp3").arg(track);
            zv::test::AddSong(*album, spec)->LyricsState = state;
        }
        return album;
    }
    static int stateOf(const TAlbum& album, const QString& title)
    {
        for (int i = 0; i < album.Songs->Count(); ++i)
            if (album.Songs->GetSong(i)->Title() == title)
                return album.Songs->GetSong(i)->LyricsState;
        return -1;
    }

    TitleLyrics lyrics;
    RecordingQueue queue;
};

TEST_F(LyricsQueue, AnAlbumQueuesTheSongsWithoutLyricsAndTakesTheOthersStatesFromTheStore)
{
    struct Case {
        bool force;
        bool retryFailed;
        QStringList queued;
    };
    const Case cases[] = {
        // The automatic search and "All Missing" without retry: songs without lyrics only.
        {false, false, {"not asked", "none stored"}},
        // "All Missing": the songs whose last search found nothing too.
        {false, true, {"not asked", "not found", "none stored"}},
        // Forced: every song not already queued.
        {true,
         false,
         {"not asked", "asked, stored", "asked, instrumental", "not found", "lyrics", "instrumental",
          "none stored", "stored now"}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<TAlbum> album = newAlbum();
        queue.Queued.clear();
        const int queued = QueueAlbumLyrics(album.get(), c.force, c.retryFailed, queue);
        EXPECT_EQ(queue.Queued, c.queued) << c.force << c.retryFailed;
        EXPECT_EQ(queued, int(c.queued.size()));
        for (const QString& title : c.queued)
            EXPECT_EQ(stateOf(*album, title), 1) << title.toStdString();
        if (!c.force) {
            // Asked from the store: lyrics stored since "none" was cached count now.
            EXPECT_EQ(stateOf(*album, QStringLiteral("asked, stored")), 3);
            EXPECT_EQ(stateOf(*album, QStringLiteral("asked, instrumental")), 4);
            EXPECT_EQ(stateOf(*album, QStringLiteral("stored now")), 3);
        }
        EXPECT_EQ(stateOf(*album, QStringLiteral("queued")), 1);
    }
    EXPECT_EQ(queue.Resets, 0) << "the album's search leaves the failure count to its caller";
}

TEST_F(LyricsQueue, ASongIsQueuedOnceAndAPlaylistAlbumQueuesNothing)
{
    const std::unique_ptr<TAlbum> album = newAlbum();
    TSong* song = album->Songs->GetSong(5);  // "lyrics": a search again on request
    EXPECT_TRUE(QueueLyricsSearch(song, queue));
    EXPECT_EQ(song->LyricsState, 1);
    EXPECT_EQ(queue.Resets, 1);
    EXPECT_FALSE(QueueLyricsSearch(song, queue)) << "already queued";
    EXPECT_EQ(queue.Queued, QStringList {QStringLiteral("lyrics")});
    EXPECT_EQ(queue.Resets, 1);

    TAlbum playlist;
    playlist.Folder = QStringLiteral("/music/lists/evening.m3u");
    TrackSpec spec;
    spec.title = QStringLiteral("entry");
    zv::test::AddSong(playlist, spec);
    EXPECT_EQ(QueueAlbumLyrics(&playlist, true, true, queue), 0);
    EXPECT_EQ(QueueAlbumLyrics(nullptr, true, true, queue), 0);
    EXPECT_EQ(queue.Queued.size(), 1);
}

}  // namespace
