/*
 * Turns a TrackSpec into model objects for the tests and gives them a ratings store and a fixture.
 * A spec flows through MakeTag into a record, through MakeSong into a song over it, and through
 * AddSong into an album. The fixture starts the model before a test body and shuts it down after
 * it, then resets the globals a test may have changed.
 */
#include "tests/library/model/model_fixtures.h"

#include "library/model/album_orders.h"
#include "library/model/cover_services.h"
#include "library/model/library_links.h"
#include "library/model/model_globals.h"
#include "library/model/multi_album_settings.h"
#include "library/model/online_services.h"
#include "tags/facade/mp3_tag.h"

namespace zv::test {

std::unique_ptr<TMP3Tag> MakeTag(const TrackSpec& spec)
{
    auto tag = std::make_unique<TMP3Tag>();
    tag->SetArtist(spec.artist);
    tag->SetAlbum(spec.album);
    tag->SetTitle(spec.title);
    tag->SetTrackNumber(spec.track);
    tag->SetYear(spec.year);
    tag->SetFilePath(spec.path);
    tag->StoreGenreText(spec.genre);
    tag->Duration = spec.duration;
    tag->Rating = spec.rating;
    tag->CreationTime = spec.created;
    tag->LastWriteTime = spec.written;
    tag->Valid = true;
    return tag;
}

TSong* MakeSong(TAlbum* album, const TrackSpec& spec)
{
    return new TSong(album, MakeTag(spec));
}

TSong* AddSong(TAlbum& album, const TrackSpec& spec)
{
    TSong* song = MakeSong(&album, spec);
    album.AddSong(song);
    return song;
}

int FakeRatings::GetRating(const QString& artist, const QString& album, const QString& title, int track)
{
    // All four parts must match, so the same title under another track number is unknown and
    // answers -2.
    const auto found = ratings.find({artist, album, title, track});
    return found == ratings.end() ? -2 : found->second;
}

void FakeRatings::SetRating(const QString& artist, const QString& album, int rating, const QString& title,
                            int track)
{
    ratings[{artist, album, title, track}] = rating;
    writes.push_back({{artist, album, title, track}, rating});
}

void ModelTest::SetUp()
{
    InitLibraryModel();
}

void ModelTest::TearDown()
{
    // gMultiAlbumSettings is still used below, so the shutdown must leave that object alive.
    ShutdownLibraryModel();
    gRatings = nullptr;
    gLyricsLink = nullptr;
    gLastFMSimilar = nullptr;
    gFirstPictureFileHook = nullptr;
    gLibraryLinks = TLibraryLinks();
    gMultiAlbumSettings->SetDefaults();
    gIgnoreYearInArtistOrder = false;
}

}  // namespace zv::test
