// The song model reaches the lyrics store through its link: the store's answers, and nothing
// while no store is open.
#include "online/gui/lyrics_link.h"
#include "online/lyrics/lyrics_store.h"
#include "tags/facade/mp3_tag.h"

#include <gtest/gtest.h>

namespace {

// Artist, album and track are the same in each tag, so two tags from here differ in the title
// alone and a lookup can miss on nothing else.
TMP3Tag tag(const QString& title)
{
    TMP3Tag result;
    result.SetArtist(QStringLiteral("Artist"));
    result.SetAlbum(QStringLiteral("Album"));
    result.SetTrackText(QStringLiteral("01"));
    result.SetTitle(title);
    return result;
}

class LyricsLinkTest : public testing::Test {
protected:
    // The store is a global that outlives the fixture object. Dropping it here gives the next test
    // a start with no store, which the last test in this group depends on.
    void TearDown() override { gLyricsStore.reset(); }
    TLyricsStoreLink link_;
};

TEST_F(LyricsLinkTest, AnswersFromTheOpenStore)
{
    gLyricsStore = std::make_unique<TLyrics>(true);
    gLyricsStore->SetLyrics(tag(QStringLiteral("Sung")), QStringLiteral("la la"));
    // The bracketed word is stored like ordinary lyrics; it is this text that makes the link
    // report the song as instrumental, while "la la" does not.
    gLyricsStore->SetLyrics(tag(QStringLiteral("Played")), QStringLiteral("[Instrumental]"));
    EXPECT_TRUE(link_.HasLyrics(tag(QStringLiteral("Sung"))));
    EXPECT_FALSE(link_.IsInstrumental(tag(QStringLiteral("Sung"))));
    EXPECT_TRUE(link_.IsInstrumental(tag(QStringLiteral("Played"))));
    EXPECT_FALSE(link_.HasLyrics(tag(QStringLiteral("Silent"))));
}

TEST_F(LyricsLinkTest, MovesLyricsInTheStore)
{
    gLyricsStore = std::make_unique<TLyrics>(true);
    gLyricsStore->SetLyrics(tag(QStringLiteral("Old title")), QStringLiteral("words"));
    link_.MoveLyrics(tag(QStringLiteral("Old title")), tag(QStringLiteral("New title")));
    EXPECT_EQ(gLyricsStore->GetLyrics(tag(QStringLiteral("New title")), true), QStringLiteral("words"));
    EXPECT_FALSE(gLyricsStore->HasLyrics(tag(QStringLiteral("Old title"))));
}

TEST_F(LyricsLinkTest, WithoutAStoreThereAreNoLyricsAndNothingToMove)
{
    EXPECT_FALSE(link_.HasLyrics(tag(QStringLiteral("Sung"))));
    EXPECT_FALSE(link_.IsInstrumental(tag(QStringLiteral("Sung"))));
    // With no store the move has to return without doing anything, and the check below shows that
    // it does not create a store either.
    link_.MoveLyrics(tag(QStringLiteral("Sung")), tag(QStringLiteral("Other")));
    EXPECT_FALSE(gLyricsStore);
}

}  // namespace
