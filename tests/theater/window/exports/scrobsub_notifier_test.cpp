/*
 * Checks which calls TScrobSubNotifier makes to its binding for a series of play events, using a
 * binding that writes each call down as text. An event passes the notifier's filters first, then
 * the binding is initialised if that has not succeeded yet, and only then is the song started,
 * paused, resumed or stopped. Terminate ends the session. The fixture and the binding share the
 * call list and the availability flag by reference, so a test can change the library's presence
 * midway.
 */
#include "theater/window/exports/scrobsub_notifier.h"

#include "tests/support/log_capture.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

class RecordingBinding : public TScrobSubBinding {
public:
    // Keeps references because the notifier takes ownership of the binding: the test reads the
    // calls and switches availability without reaching into it.
    explicit RecordingBinding(QStringList& calls, bool& available) : calls_(calls), available_(available) {}
    bool Init(const QString& clientId, quintptr user) override
    {
        calls_ << QStringLiteral("init %1 %2").arg(clientId).arg(user);
        return available_;
    }
    void Start(const QString& artist, const QString& title, const QString& album, int length,
               const QString& path) override
    {
        calls_ << QStringLiteral("start %1|%2|%3|%4|%5").arg(artist, title, album).arg(length).arg(path);
    }
    void Pause() override { calls_ << QStringLiteral("pause"); }
    void Resume() override { calls_ << QStringLiteral("resume"); }
    void Stop() override { calls_ << QStringLiteral("stop"); }
    void Term() override { calls_ << QStringLiteral("term"); }

private:
    QStringList& calls_;
    bool& available_;
};

// The id is passed separately from the texts. The song is tagged by default; a test that needs an
// untagged one clears the flag on a copy.
TScrobSubSong song(const void* id, const QString& title)
{
    TScrobSubSong s;
    s.Id = id;
    s.HasTag = true;
    s.Artist = QStringLiteral("Nova Lanterns");
    s.Title = title;
    s.Album = QStringLiteral("Harbour Songs");
    s.LengthSeconds = 215;
    s.Path = QStringLiteral("/music/") + title + QStringLiteral(".mp3");
    return s;
}

class ScrobSubNotifierTest : public testing::Test {
protected:
    // The list and the flag come before the notifier, whose binding refers to them, so they are
    // built first and destroyed last.
    QStringList calls_;
    bool available_ = true;
    TScrobSubNotifier notifier_ {std::make_unique<RecordingBinding>(calls_, available_), 42};
    int a_ = 0, b_ = 0;
    TScrobSubSong first_ = song(&a_, QStringLiteral("One"));
    TScrobSubSong second_ = song(&b_, QStringLiteral("Two"));
};

TEST_F(ScrobSubNotifierTest, PauseAndResumeOfOneSongStartItOnce)
{
    zv::test::LogCapture log;
    notifier_.Notify(true, 1, &first_, 0);
    notifier_.Notify(true, 2, &first_, 0);
    notifier_.Notify(true, 1, &first_, 0);
    notifier_.Notify(true, 7, &first_, 0);  // not a play state: forgotten
    notifier_.Notify(true, 1, &second_, 0);  // the next song
    // This song was started before, but another one came between, so it gets a fresh start instead
    // of a resume, after a stop for the song it replaces.
    notifier_.Notify(true, 1, &first_, 1);  // another deck
    notifier_.Notify(true, 3, &first_, 1);
    notifier_.Terminate();
    EXPECT_EQ(
        calls_,
        (QStringList {"init qzk 42", "start Nova Lanterns|One|Harbour Songs|215|/music/One.mp3", "pause",
                      "resume", "stop", "start Nova Lanterns|Two|Harbour Songs|215|/music/Two.mp3", "stop",
                      "start Nova Lanterns|One|Harbour Songs|215|/music/One.mp3", "stop", "stop", "term"}));
    EXPECT_EQ(log.takeLines(),
              (QStringList {"Initializing ScrobSub", "ScrobSub initialized", "Terminating ScrobSub",
                            "ScrobSub terminated"}));
}

TEST_F(ScrobSubNotifierTest, PreviewsUntaggedSongsAndASwitchedOffScrobblerAreNeverReported)
{
    TScrobSubSong untagged = first_;
    untagged.HasTag = false;
    notifier_.Notify(true, 1, &first_, 2);  // the preview deck
    notifier_.Notify(true, 1, &first_, 3);  // an audio CD
    notifier_.Notify(true, 1, &untagged, 0);
    notifier_.Notify(false, 1, &first_, 0);
    notifier_.Notify(true, 1, nullptr, 0);
    // No event passed the filters, so the binding was never initialised, and Terminate must not
    // send it a stop or a term either.
    notifier_.Terminate();
    EXPECT_TRUE(calls_.isEmpty()) << calls_.join(QLatin1Char(',')).toStdString();
}

TEST_F(ScrobSubNotifierTest, AnAbsentLibraryDropsEventsAndIsLoggedOnce)
{
    zv::test::LogCapture log;
    available_ = false;
    notifier_.Notify(true, 1, &first_, 0);
    notifier_.Notify(true, 2, &first_, 0);
    // Initialisation is tried again for each event, as the two init calls show, but the error line
    // below appears only once. The events themselves are dropped, not kept for later.
    EXPECT_EQ(calls_, (QStringList {"init qzk 42", "init qzk 42"}));
    EXPECT_EQ(log.takeLines(),
              (QStringList {"Initializing ScrobSub", "ERROR: ScrobSub initialization failed",
                            "Initializing ScrobSub"}));
    available_ = true;  // the next event tries again
    // The flag is read at each Init, so this attempt succeeds. The song gets a full start, as the
    // earlier dropped events did not count as reported.
    notifier_.Notify(true, 1, &first_, 0);
    EXPECT_EQ(calls_.last(), QStringLiteral("start Nova Lanterns|One|Harbour Songs|215|/music/One.mp3"));
    // The real binding is expected to fail here, which holds only where the library is absent.
    TScrobSubNotifier system(MakeSystemScrobSubBinding(), 0);
    EXPECT_FALSE(system.Initialise());
}

}  // namespace
