// The fast reader of the ratings file applied to the library's albums and songs.
#include "library/files/ratings.h"
#include "library/files/ratings_import.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/model_globals.h"
#include "library/model/song.h"
#include "tests/library/files/server_library.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/support/files.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using zv::test::AddSong;
using zv::test::TrackSpec;

// Imports small ratings files into the global library and checks what reaches its albums and
// songs. The server library is registered before the ratings object is created, and that object is
// released before the server is unregistered; the two steps must keep this order.
class RatingsImportTest : public zv::test::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_TRUE(server_.call("DllRegisterServer"));
        ratings_ = TRatings::Create();
        ASSERT_NE(ratings_, nullptr);
    }
    void TearDown() override
    {
        ratings_.reset();
        server_.call("DllUnregisterServer");
        ModelTest::TearDown();
    }

    // A library album (the library owns it).
    TAlbum* album(const QString& artist, const QString& title)
    {
        // The match keys are updated before the album joins the library, so the import finds it by
        // its final texts.
        auto* created = new TAlbum("/m/" + artist + "/" + title);
        created->Artist = artist;
        created->Title = title;
        created->UpdateMatchKeys();
        gLibraryCompilation->AddAlbum(created);
        return created;
    }

    TSong* song(TAlbum* owner, const QString& title, int track)
    {
        TrackSpec spec;
        spec.artist = owner->Artist;
        spec.album = owner->Title;
        spec.title = title;
        spec.track = track;
        spec.path = owner->Folder + "/" + title + ".mp3";
        return AddSong(*owner, spec);
    }

    // Wraps the given artist elements in a complete ratings document. The file is named after the
    // running test, so a second call in one test overwrites the first file.
    bool import(const QByteArray& body)
    {
        const QString name
            = zv::test::writeFile(QStringLiteral("import/%1.xml")
                                      .arg(testing::UnitTest::GetInstance()->current_test_info()->name()),
                                  "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<XML>\r\n\t<Ratings>\r\n"
                                      + body + "\t</Ratings>\r\n</XML>");
        return ImportRatingsXml(*ratings_, name);
    }

    zv::test::ServerLibrary server_;
    std::unique_ptr<TRatings> ratings_;
};

TEST_F(RatingsImportTest, AlbumAndSongRatingsReachTheLibrary)
{
    TAlbum* hits = album("Band", "Hits");
    TSong* intro = song(hits, "Intro", 1);
    ASSERT_TRUE(import("<Artist Name=\"Band\"><Album Name=\"Hits\" R=\"2\">"
                       "<Song T=\"1\" R=\"3\" Name=\"Intro\"></Song></Album></Artist>\r\n"));
    // In the file, R is the rating of the element it stands on, T is the track and Name the title.
    EXPECT_EQ(hits->Rating, 2);
    EXPECT_EQ(intro->Rating, 3);
}

TEST_F(RatingsImportTest, AlbumWithoutRatingIsMarkedLoadedAndKeepsItsRating)
{
    TAlbum* hits = album("Band", "Hits");
    hits->Rating = 1;
    ASSERT_TRUE(import("<Artist Name=\"Band\"><Album Name=\"Hits\"></Album></Artist>\r\n"));
    EXPECT_TRUE(hits->RatingLoaded);
    // Without an R the rating of 1 is left alone rather than set to 0, yet the album still counts
    // as loaded.
    EXPECT_EQ(hits->Rating, 1);
}

TEST_F(RatingsImportTest, SongWithTrackAndRatingButNoNameRatesThatTrack)
{
    TAlbum* hits = album("Band", "Hits");
    // A first track is there so that a reader that simply took the first song would fail.
    song(hits, "Intro", 1);
    TSong* second = song(hits, "Second", 2);
    ASSERT_TRUE(
        import("<Artist Name=\"Band\"><Album Name=\"Hits\"><Song T=\"2\" R=\"3\"/></Album></Artist>\r\n"));
    EXPECT_EQ(second->Rating, 3);
}

// Albums are matched by title without regard to case, and the artist does not narrow the match:
// the file names only "Band", but the album of "Other Band" is rated too.
TEST_F(RatingsImportTest, SameTitleByDifferentArtistsBothTakeTheRating)
{
    TAlbum* mine = album("Band", "Greatest Hits");
    TAlbum* theirs = album("Other Band", "greatest hits");
    ASSERT_TRUE(import("<Artist Name=\"Band\"><Album Name=\"Greatest Hits\" R=\"3\"></Album></Artist>\r\n"));
    EXPECT_EQ(mine->Rating, 3);
    EXPECT_EQ(theirs->Rating, 3);
}

// The entities are decoded before the comparison: "Salt &amp; Pepper" in the file must equal "Salt
// & Pepper" in the library.
TEST_F(RatingsImportTest, EscapedNamesMatch)
{
    TAlbum* album1 = album("Salt & Pepper", "A > B");
    ASSERT_TRUE(
        import("<Artist Name=\"Salt &amp; Pepper\"><Album Name=\"A &gt; B\" R=\"2\"></Album></Artist>\r\n"));
    EXPECT_EQ(album1->Rating, 2);
}

TEST_F(RatingsImportTest, FileOfNineteenBytesIsNotRead)
{
    const QString name = zv::test::writeFile("import/short.xml", "<XML><Artist Name=\"");
    // Pins the length the test is about, so that a changed text cannot quietly move it off 19
    // bytes.
    ASSERT_EQ(QFileInfo(name).size(), 19);
    EXPECT_FALSE(ImportRatingsXml(*ratings_, name));
}

TEST_F(RatingsImportTest, MissingFileLeavesTheFileNameAsItWas)
{
    ratings_->FileName = "/before.xml";
    EXPECT_FALSE(ImportRatingsXml(*ratings_, "/no/such/Ratings.xml"));
    // A failed import must leave the name of the earlier file in place, since the ratings object
    // goes on being used.
    EXPECT_EQ(ratings_->FileName, QStringLiteral("/before.xml"));
}

TEST_F(RatingsImportTest, FileWithoutArtistsAnswersFalse)
{
    // The wrapper alone is well formed and longer than 19 bytes, so the false answer comes from
    // the lack of artists and not from the length.
    EXPECT_FALSE(import(QByteArray()));
}

}  // namespace
