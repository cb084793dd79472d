/*
 * Checks that rating an object changes its Rating field and records the same value in the store
 * behind gRatings, and that deleting a rating does so with -2. The fixture builds one album with
 * one song and points gRatings at a FakeRatings, whose writes the tests compare in the order they
 * were made.
 */
#include "theater/window/menus/item_rating.h"

#include "tests/library/model/model_fixtures.h"
#include "theater/window/input/mouse_input.h"

#include <gtest/gtest.h>

// Rating from the theater and the rating menu's "Delete Rating": the object and the ratings
// store change together.

namespace {

using zv::test::FakeRatings;
using zv::test::TrackSpec;

class ItemRating : public zv::test::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        gRatings = &store;
        album.Artist = QStringLiteral("Ann");
        album.Title = QStringLiteral("Blue");
        TrackSpec spec;
        spec.artist = QStringLiteral("Ann");
        spec.album = QStringLiteral("Blue");
        spec.title = QStringLiteral("Rain");
        spec.track = 3;
        song = zv::test::AddSong(album, spec);
        // SetRating on the objects records nothing in the store: the first deletion in the test
        // below finds exactly one write.
        song->SetRating(2);
        album.SetRating(1);
    }

    FakeRatings store;
    TAlbum album {QStringLiteral("/music/blue")};
    TSong* song = nullptr;
};

TEST_F(ItemRating, DeleteRatingTakesTheSongElseTheAlbum)
{
    TPopupContext songRow;
    songRow.PopupSong = song;
    songRow.PopupAlbum = &album;
    TPopupContext albumOnly;
    albumOnly.PopupAlbum = &album;
    const FakeRatings::Key songKey {QStringLiteral("Ann"), QStringLiteral("Blue"), QStringLiteral("Rain"), 3};
    // An album's key has an empty title and track 0, which keeps it apart from the key of its
    // song.
    const FakeRatings::Key albumKey {QStringLiteral("Ann"), QStringLiteral("Blue"), QString(), 0};

    EXPECT_EQ(DeleteRating(songRow), song);
    EXPECT_EQ(song->Rating, -2);
    EXPECT_EQ(album.Rating, 1) << "a song row leaves its album's rating";
    ASSERT_EQ(store.writes.size(), 1u);
    EXPECT_EQ(store.writes[0], std::make_pair(songKey, -2));

    EXPECT_EQ(DeleteRating(albumOnly), &album);
    EXPECT_EQ(album.Rating, -2);
    ASSERT_EQ(store.writes.size(), 2u);
    EXPECT_EQ(store.writes[1], std::make_pair(albumKey, -2));

    // A context with neither song nor album gives null and adds no write.
    EXPECT_EQ(DeleteRating(TPopupContext()), nullptr);
    EXPECT_EQ(store.writes.size(), 2u);
}

TEST_F(ItemRating, NothingToRateChangesNothingAndWithoutAStoreTheObjectStillChanges)
{
    EXPECT_FALSE(RateItem(nullptr, 3));
    EXPECT_TRUE(store.writes.empty());

    // gRatings may be null: the store is skipped and RateItem still returns true.
    gRatings = nullptr;
    EXPECT_TRUE(RateItem(song, 3));
    EXPECT_EQ(song->Rating, 3);
}

}  // namespace
