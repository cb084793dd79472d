// The ratings adapter over the real server, created through the registry: reading and writing
// ratings, refused ratings, saving with its backup, and a missing server.
#include "library/files/ratings.h"
#include "tests/library/files/server_library.h"

#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>


namespace {

using zv::test::ServerLibrary;

// Drives a TRatings object against a registered server, with a Ratings.xml path in a folder of the
// test's own. SetUp registers the server before it asks the factory for the object, because
// creation depends on the registration, and then loads the file; TearDown undoes this in reverse.
// The tests write with SetRating, read with GetRating, and watch IsModified and the files on disk
// around Save. A second fixture loads broken XML to provoke refusals, and one plain test runs with
// nothing registered.
class RatingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body, but TearDown still runs, so it has to cope
        // with a null ratings_.
        ASSERT_TRUE(library_.call("DllRegisterServer"));
        folder_ = zv::test::TempEnv::root() + "/ratings-"
            + testing::UnitTest::GetInstance()->current_test_info()->name();
        ASSERT_TRUE(QDir().mkpath(folder_));
        file_ = folder_ + "/Ratings.xml";
        ratings_ = TRatings::Create();
        ASSERT_NE(ratings_, nullptr);
        ratings_->Load(file_);
    }
    void TearDown() override
    {
        // The object goes first, so that none of the server's objects is held when the server is
        // unregistered and its library closed.
        ratings_.reset();
        library_.call("DllUnregisterServer");
    }

    // Declared before ratings_, so it is destroyed after it and the library handle outlives the
    // object.
    ServerLibrary library_;
    QString folder_;
    QString file_;
    std::unique_ptr<TRatings> ratings_;
};

TEST_F(RatingsTest, RatingSetIsReadBack)
{
    // The rating is the third argument here, before title and track; GetRating takes the same key
    // without it.
    ratings_->SetRating("Band", "Hits", 3, "Intro", 1);
    // The key is written in another case than it was stored in, so the lookup must ignore case in
    // artist, album and title.
    EXPECT_EQ(ratings_->GetRating("band", "HITS", "intro", 1), 3);
}

TEST_F(RatingsTest, AlbumRatingUsesAnEmptyTitleAndTrackZero)
{
    ratings_->SetRating("Band", "Hits", 2, "", 0);
    EXPECT_EQ(ratings_->GetRating("Band", "Hits", "", 0), 2);
}

TEST_F(RatingsTest, UnknownSongIsUnrated)
{
    // An unrated song is an ordinary answer, -2, and not an exception; only a server without a
    // loaded file raises on reading.
    EXPECT_EQ(ratings_->GetRating("Band", "Hits", "Nothing", 0), -2);
}

TEST_F(RatingsTest, AcceptedRatingMarksTheStoreModified)
{
    ratings_->SetRating("Band", "Hits", 3, "Intro", 1);
    EXPECT_TRUE(ratings_->IsModified());
}

TEST_F(RatingsTest, SaveWithoutChangeOrNameWritesNothing)
{
    // With any existing file gone, a file found after Save can only have been written by Save.
    QFile::remove(file_);
    ratings_->Save(QString());
    EXPECT_FALSE(QFile::exists(file_));
}

TEST_F(RatingsTest, SaveWritesTheRatingAndClearsModified)
{
    ratings_->SetRating("Band", "Hits", 3, "Intro", 1);
    // A null name means the file given to Load.
    ratings_->Save(QString());
    EXPECT_TRUE(zv::test::readFile(file_).contains("Intro"));
    EXPECT_FALSE(ratings_->IsModified());
}

TEST_F(RatingsTest, SaveKeepsADailyBackupOfTheOldFile)
{
    // Read before the change, so that the backup can be compared byte for byte with what the save
    // replaced.
    const QByteArray before = zv::test::readFile(file_);
    ratings_->SetRating("Band", "Hits", 3, "Intro", 1);
    ratings_->Save(QString());
    EXPECT_EQ(zv::test::readFile(folder_ + "/Ratings.bk1"), before);
}

TEST_F(RatingsTest, FailedSaveRaisesAndStaysModified)
{
    ratings_->SetRating("Band", "Hits", 3, "Intro", 1);
    // The folder "missing" is never created, so the file cannot be written. The change must stay
    // pending, or a later save would take it for already stored.
    EXPECT_THROW(ratings_->Save(folder_ + "/missing/Ratings.xml"), ERatingsError);
    EXPECT_TRUE(ratings_->IsModified());
}

TEST_F(RatingsTest, FileNameIsTheLoadedFile)
{
    EXPECT_EQ(ratings_->GetFileName(), file_);
}

TEST(RatingsWithoutServer, NoServerGivesNoRatingsAndNoCrash)
{
    // This relies on the fixtures' TearDown having unregistered the server, since tests may share
    // one process.
    EXPECT_EQ(TRatings::Create(), nullptr);
}

// A server that has no ratings file loaded (here: a file that is not well-formed) refuses
// every rating.
class UnloadedRatingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(library_.call("DllRegisterServer"));
        ratings_ = TRatings::Create();
        ASSERT_NE(ratings_, nullptr);
        ratings_->Load(zv::test::writeFile("unloaded/Ratings.xml", "<XML><Ratings>"));
    }
    void TearDown() override
    {
        ratings_.reset();
        library_.call("DllUnregisterServer");
    }

    ServerLibrary library_;
    std::unique_ptr<TRatings> ratings_;
};

TEST_F(UnloadedRatingsTest, ReadRaises)
{
    EXPECT_THROW(ratings_->GetRating("Band", "Hits", "Intro", 1), ERatingsError);
}

TEST_F(UnloadedRatingsTest, RefusedRatingRaises)
{
    EXPECT_THROW(ratings_->SetRating("Band", "Hits", 3, "Intro", 1), ERatingsError);
}

TEST_F(UnloadedRatingsTest, RefusedRatingLeavesTheStoreUnmodified)
{
    // That the call raises is checked by the test above; here the exception is swallowed to reach
    // the flag. Any other exception type still fails the test.
    try {
        ratings_->SetRating("Band", "Hits", 3, "Intro", 1);
    } catch (const ERatingsError&) {
    }
    EXPECT_FALSE(ratings_->IsModified());
}

}  // namespace
