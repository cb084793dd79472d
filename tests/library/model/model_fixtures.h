#pragma once

#include "library/model/album.h"
#include "library/model/ratings_store.h"
#include "library/model/song.h"

#include <gtest/gtest.h>

#include <QString>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

class TMP3Tag;

namespace zv::test {

// The fields of a track record that the model's tests set.
struct TrackSpec {
    QString artist;
    QString album;
    QString title;
    int track = 0;
    QString year;
    QString path = QStringLiteral("/music/a/01.mp3");
    QString genre;
    unsigned duration = 180;
    unsigned rating = 0;  // as stored in the file: 0 none, 1..5
    uint64_t created = 0;
    uint64_t written = 0;
};

std::unique_ptr<TMP3Tag> MakeTag(const TrackSpec& spec);
// A new song of `album` (may be null) over MakeTag(spec); the caller owns it unless it is added
// to an album.
TSong* MakeSong(TAlbum* album, const TrackSpec& spec);
// Adds a song to the album (the album owns it) and answers it.
TSong* AddSong(TAlbum& album, const TrackSpec& spec);

// A ratings store in memory that records every write.
class FakeRatings : public TRatingsStore {
public:
    using Key = std::tuple<QString, QString, QString, int>;
    int GetRating(const QString& artist, const QString& album, const QString& title, int track) override;
    void SetRating(const QString& artist, const QString& album, int rating, const QString& title,
                   int track) override;

    std::map<Key, int> ratings;
    std::vector<std::pair<Key, int>> writes;
};

// Every model test runs between InitLibraryModel and ShutdownLibraryModel, with no neighbours
// set, the default organizer settings, and the process's globals put back afterwards.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace zv::test
