// The cover-art display program's exchange: zv-winpeer in another process plays the program's
// window and prints every notification it receives.
#include "theater/window/exports/cd_art_link.h"

#include "platform/win/registered_messages.h"
#include "tests/platform/win/winpeer_process.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

namespace {

// Plays the theater for TCDArtLink. Tests change the public fields between calls to Update to
// stand for a new, paused or rated song, and the link's queries read the fields as they are at
// that moment. The control methods do no work: they append a text to calls, so one list comparison
// checks which controls were reached, in which order and with which values.
class FakeCDArtHost : public TCDArtHost {
public:
    bool SongInPlay(TCDCInfo& info) override
    {
        // With no song the info stays untouched and only the false result tells the link so.
        // PlayPositionSeconds then gives -1, so both answers depend on the same pointer.
        if (!song)
            return false;
        info.Album = album;
        info.Song = song;
        info.Playing = playing;
        info.AlbumRating = albumRating;
        info.SongRating = songRating;
        return true;
    }
    QString CoverFile(const void*) override { return QStringLiteral("/music/harbour/folder.jpg"); }
    TTrackInfo TrackTexts() override
    {
        TTrackInfo info;
        info.Artist = QStringLiteral("Nova Lanterns");
        info.Track = QStringLiteral("Paper Moon");
        info.NewCover = QStringLiteral("/music/harbour/folder.jpg");
        return info;
    }
    int PlayPositionSeconds() override { return song ? position : -1; }
    QString TrackInfoPath() override { return path; }
    void PlayPause() override { calls << QStringLiteral("playpause"); }
    void StopCurrentDeck() override { calls << QStringLiteral("stop"); }
    void NextSong() override { calls << QStringLiteral("next"); }
    void PreviousSong() override { calls << QStringLiteral("previous"); }
    void ShowAndActivate() override { calls << QStringLiteral("show"); }
    void SetPlayingRating(bool forAlbum, int rating) override
    {
        calls << QStringLiteral("%1 rating %2").arg(forAlbum ? "album" : "song").arg(rating);
    }
    void ChangeVolume(int step) override { calls << QStringLiteral("volume %1").arg(step); }

    // The two ints only lend their addresses: album and song are opaque identities, and distinct
    // members give distinct non-null pointers. A test sets song to null to say that nothing plays.
    int albumObject = 0;
    int songObject = 0;
    const void* album = &albumObject;
    const void* song = &songObject;
    bool playing = true;
    int albumRating = 3;
    int songRating = -2;
    int position = 10;
    QString path = zv::test::TempEnv::root() + QStringLiteral("/track_info.txt");
    QStringList calls;
};

// The notifications the peer printed, "code value" each.
QStringList notifications(const QByteArray& output, win::UINT msg)
{
    QStringList result;
    // The space at the end belongs to the prefix: without it message 49 would also match the lines
    // of message 491. It also leaves just "code value" after the cut.
    const QByteArray prefix = "msg " + QByteArray::number(msg) + ' ';
    for (const QByteArray& line : output.split('\n')) {
        if (line.startsWith(prefix))
            result << QString::fromLatin1(line.mid(prefix.size()));
    }
    return result;
}

TEST(CDArtLink, NotifiesTheRegisteredProgramAndWritesTheTrackFile)
{
    zv::test::Peer peer;
    ASSERT_TRUE(peer.start(QStringLiteral("ThunderRT6FormDC"), QStringLiteral("CD Art Display")));
    // The number is given out at run time and is the same in each process that registers this
    // name, so the test can't write it as a constant. It is handed to the link at registration and
    // later used to pick the peer's lines.
    const win::UINT msg = win::RegisterWindowMessage(QStringLiteral("ZvPeer-CDArtNotify"));
    FakeCDArtHost host;
    TCDArtLink link(host);

    link.Update(false);  // not registered yet: nothing
    EXPECT_FALSE(QFile::exists(host.path));
    ASSERT_TRUE(link.HandleMessage(kCDArtRegister, win::WPARAM(peer.hwnd), win::LPARAM(msg)));

    link.Update(false);
    const QString file = QString::fromUtf8(zv::test::readFile(host.path));
    // The leading line break matters: "Rating=" is also the end of "TrackRating=", so only a match
    // from the start of a line proves the album's rating. The album's 3 becomes 10 and the song's
    // -2 becomes 0.
    EXPECT_TRUE(file.contains(QStringLiteral("\nRating=10\n"))) << file.toStdString();
    EXPECT_TRUE(file.contains(QStringLiteral("\nTrackRating=0\n")));
    EXPECT_TRUE(file.contains(QStringLiteral("\nCoverFile=/music/harbour/folder.jpg\n")));
    EXPECT_TRUE(file.endsWith(QStringLiteral("\nNewCover=/music/harbour/folder.jpg\n")));
    host.playing = false;  // paused
    link.Update(false);
    host.playing = true;  // resumed
    host.position = 12;
    link.Update(false);
    host.songRating = 1;  // rated from the theater
    link.Update(false);
    link.Update(true);
    link.NotifyClosing();

    // Each pair is a code and its value. In this run each Update after the registration sends 5
    // with the position, while 1 is sent only when the play state changes (1 playing, 2 paused).
    // The song's new rating 1 arrives as 7 with 6, since (1 + 2) * 2 = 6. The forced update sends
    // 5 and 4 although nothing changed.
    const QStringList expected = {"0 0",  "1 1",  "5 10",  // the new song
                                  "1 2",  "5 10",  // paused
                                  "1 1",  "5 12",  // resumed
                                  "5 12", "7 6",  "4 0",  // the song's rating
                                  "5 12", "4 0",  // forced
                                  "2 0"};
    // The peer prints from another process, so its output lags behind the calls. The closing
    // notification is the last one sent; once it is there, the whole list can be compared.
    ASSERT_TRUE(peer.waitForOutput("msg " + QByteArray::number(msg) + " 2 0"));
    EXPECT_EQ(notifications(peer.output, msg), expected);
    EXPECT_TRUE(
        QString::fromUtf8(zv::test::readFile(host.path)).contains(QStringLiteral("\nTrackRating=6\n")));
}

TEST(CDArtLink, CommandsReachTheHostAndBadValuesChangeNothing)
{
    FakeCDArtHost host;
    TCDArtLink link(host);
    // Seven commands lead to only five host calls in the list below: a command without an action
    // is still answered with true.
    for (win::WPARAM command : {1, 2, 3, 4, 10, 5, 0})
        EXPECT_TRUE(link.HandleMessage(kCDArtCommand, command, 0));
    // The rating arrives one above the display scale, and the second value picks the song (0) or
    // the album (1). So 7 means (7 - 1) / 2 - 2 = 1 for the song, 11 means 3 for the album and 1
    // means -2.
    EXPECT_TRUE(link.HandleMessage(kCDArtSetRating, 7, 0));
    EXPECT_TRUE(link.HandleMessage(kCDArtSetRating, 11, 1));
    EXPECT_TRUE(link.HandleMessage(kCDArtSetRating, 1, 0));
    // Values outside 1 to 11, and a target other than 0 or 1, count as handled but must not reach
    // the host.
    for (auto [wParam, lParam] : {std::pair {40, 0}, {12, 0}, {0, 0}, {7, 2}, {7, -1}})
        EXPECT_TRUE(link.HandleMessage(kCDArtSetRating, win::WPARAM(wParam), win::LPARAM(lParam)));
    // WPARAM is unsigned, so the step -5 travels as a huge number and has to come back negative. A
    // step of 0 makes no host call.
    EXPECT_TRUE(link.HandleMessage(kCDArtVolume, win::WPARAM(-5), 0));
    EXPECT_TRUE(link.HandleMessage(kCDArtVolume, 0, 0));
    EXPECT_TRUE(link.HandleMessage(kCDArtIgnored, 3, 3));
    // False marks a message that is not the link's own, unlike the ignored one above, which is
    // taken without any effect.
    EXPECT_FALSE(link.HandleMessage(win::WM_USER + 15, 1, 0));
    host.song = nullptr;  // nothing plays: ratings and volume stay
    EXPECT_TRUE(link.HandleMessage(kCDArtSetRating, 7, 0));
    EXPECT_TRUE(link.HandleMessage(kCDArtVolume, 5, 0));
    EXPECT_EQ(host.calls,
              (QStringList {"playpause", "stop", "next", "previous", "show", "song rating 1",
                            "album rating 3", "song rating -2", "volume -5"}));
}

// A failed write must not count as reported. If the link remembered the song anyway, the second
// Update would see nothing new and the program would miss "0 0" and "1 1".
TEST(CDArtLink, AFileThatCannotBeWrittenSkipsTheNotifications)
{
    zv::test::Peer peer;
    ASSERT_TRUE(peer.start(QStringLiteral("ThunderRT6FormDC"), QStringLiteral("CD Art Display")));
    const win::UINT msg = win::RegisterWindowMessage(QStringLiteral("ZvPeer-CDArtNotify"));
    FakeCDArtHost host;
    const QString writable = host.path;
    host.path = zv::test::TempEnv::root() + QStringLiteral("/missing/track_info.txt");
    TCDArtLink link(host);
    link.HandleMessage(kCDArtRegister, win::WPARAM(peer.hwnd), win::LPARAM(msg));
    link.Update(false);
    host.path = writable;
    link.Update(false);  // still a new song for the program
    // Comparing the whole list after its last entry has arrived also shows that the failed Update
    // sent nothing: any notification from it would stand in front.
    ASSERT_TRUE(peer.waitForOutput("msg " + QByteArray::number(msg) + " 5 10"));
    EXPECT_EQ(notifications(peer.output, msg), (QStringList {"0 0", "1 1", "5 10"}));
}

}  // namespace
