/*
 * Checks how a play position is kept for a list: as an object in a static registry, and as a text
 * line of key, song index and position separated by bars. The parsing test uses bare objects
 * without the model, while the fixture's tests can fill the registry, so it is emptied after each
 * of them. FormatLine and ParseLine are also checked as a pair, since one must read what the other
 * writes.
 */
#include "theater/views/play_info.h"

#include "library/model/compilation.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/theater/views/recording_view_host.h"

#include <gtest/gtest.h>

namespace {

using zv::test::AddSong;

// Frees the registry before the model goes down, so that no entry reaches the next test.
class PlayInfoTest : public zv::test::ModelTest {
protected:
    void TearDown() override
    {
        TPlayInfo::FreeRegistry();
        ModelTest::TearDown();
    }
};

struct ParseCase {
    const char* line;
    const char* key;
    int index;
    int position;
};

TEST(PlayInfoParseLine, ReadsKeyIndexAndPositionByPartCount)
{
    // With three or five parts, index and position are the second and third; with six they move
    // one place on, so key|x|3|40|y|z reads them from the third and fourth.
    const ParseCase cases[] = {
        {"a|3", "", 9, 99},  // two parts: nothing changes
        {"a||b", "", 9, 99},  // the empty middle part is dropped: two parts
        {"key|3|40", "key", 3, 40},
        {"key|3|40|x|y", "key", 3, 40},
        {"key|x|3|40|y|z", "key", 3, 40},
        {"key|1|2|3|4|5|6", "key", 9, 99},  // more than six: the key alone
        {"key|abc|-5", "key", 0, 0},  // bad number 0, negative position 0
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.line);
        TPlayInfo info(nullptr, nullptr, 0);
        // 9 and 99 appear in none of the lines, so a field that still holds them was left alone by
        // ParseLine.
        info.SongIndex = 9;
        info.Position = 99;
        EXPECT_EQ(info.ParseLine(QString::fromLatin1(c.line)), QString::fromLatin1(c.key));
        EXPECT_EQ(info.SongIndex, c.index);
        EXPECT_EQ(info.Position, c.position);
    }
}

TEST_F(PlayInfoTest, RegisterTwiceAnswersOneObjectAndUpdatesIt)
{
    TAlbum album(QStringLiteral("/music/a"));
    TSong* first = AddSong(album,
                           zv::test::SongSpec(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("one"),
                                              1, QStringLiteral("/music/a/01.mp3")));
    TSong* second = AddSong(album,
                            zv::test::SongSpec(QStringLiteral("A"), QStringLiteral("B"),
                                               QStringLiteral("two"), 2, QStringLiteral("/music/a/02.mp3")));

    TPlayInfo* a = TPlayInfo::Register(0, &album, first, 10);
    // No list is passed here, so the entry has to be found through the song's own album; the
    // earlier position 10 is overwritten.
    TPlayInfo* b = TPlayInfo::Register(0, nullptr, second, 20);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(b->Song, second);
    EXPECT_EQ(b->SongIndex, album.IndexOfSong(second));
    EXPECT_EQ(b->Position, 20);
    EXPECT_EQ(TPlayInfo::Find(0, album.GetKey()), a);
}

TEST_F(PlayInfoTest, ASongOutsideTheAlbumKeepsThePosition)
{
    TAlbum album(QStringLiteral("/music/a"));
    TAlbum other(QStringLiteral("/music/b"));
    TSong* song = AddSong(album,
                          zv::test::SongSpec(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("one"),
                                             1, QStringLiteral("/music/a/01.mp3")));
    TSong* stranger = AddSong(other,
                              zv::test::SongSpec(QStringLiteral("C"), QStringLiteral("D"),
                                                 QStringLiteral("x"), 1, QStringLiteral("/music/b/01.mp3")));
    TCompilation playlist(QStringLiteral("list"), QString());
    playlist.AddAlbum(&album);

    TPlayInfo* info = TPlayInfo::Register(0, &playlist, song, 30);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->SongIndex, playlist.IndexOfSong(song));
    info->Update(&playlist, stranger, 77);
    // Not in the playlist, so the index comes from its own album; the position follows it.
    EXPECT_EQ(info->SongIndex, other.IndexOfSong(stranger));

    // This song is in neither list, so SongIndex becomes -1 and the 5 is ignored, leaving the 77
    // of the call before.
    TSong loose(nullptr);
    info->Update(&playlist, &loose, 5);
    EXPECT_EQ(info->SongIndex, -1);
    EXPECT_EQ(info->Position, 77);
}

TEST_F(PlayInfoTest, FormatLineWritesThePlaylistFileOfACompilation)
{
    TCompilation playlist(QStringLiteral("list"), QStringLiteral("/lists/mine.m3u"));
    TPlayInfo info(nullptr, nullptr, 0);
    info.SongIndex = 4;
    info.Position = 61;
    // The list comes from the argument, as info was built with null. Its playlist file, not its
    // title, becomes the key.
    EXPECT_EQ(info.FormatLine(&playlist), QStringLiteral("/lists/mine.m3u|4|61"));
    TPlayInfo back(nullptr, nullptr, 0);
    EXPECT_EQ(back.ParseLine(info.FormatLine(&playlist)), QStringLiteral("/lists/mine.m3u"));
    EXPECT_EQ(back.SongIndex, 4);
    EXPECT_EQ(back.Position, 61);
}

}  // namespace
