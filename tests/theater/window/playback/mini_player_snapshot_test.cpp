/*
 * Checks the three ways a snapshot reaches the mini player's display: a direct call, a copy-data
 * message and the update timer. Each ends in the host being told to load the play bar, then to
 * change the volume if it differs, then to repaint if asked, and the fake host logs these in that
 * order. The tests own the snapshot record and pass it by reference, so they can read back what
 * the mini player stored in it.
 */
#include "theater/window/playback/mini_player_snapshot.h"

#include "foundation/process/command_record.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/timer.h"

#include <gtest/gtest.h>

// The mini player showing the theater's snapshots: with and without a theater, what arrives
// by WM_COPYDATA, and the update timer on the fake clock.

namespace {

class TMiniHost : public TMiniPlayerSnapshotHost {
public:
    bool Theater = true;
    // The engine starts at 35, so a snapshot with volume 35 must cause no "volume" line and any
    // other value must cause one.
    int Volume = 35;
    QStringList Log;

    bool TheaterRunning() const override { return Theater; }
    void LoadIntoPlayBar(const TCommandRecord& snapshot, bool theaterRunning) override
    {
        Log << QStringLiteral("bar playing=%1 flag=%2 theater=%3 title=%4")
                   .arg(snapshot.Byte(TCommandRecord::kPlaying))
                   .arg(snapshot.Byte(TCommandRecord::kMiniPlayerFlag))
                   .arg(theaterRunning)
                   .arg(snapshot.Text(TCommandRecord::kSongTitle));
    }
    int EngineVolume() const override { return Volume; }
    // Storing the value matters: a later EngineVolume call then returns it, so showing the same
    // snapshot again would not set the volume twice.
    void SetEngineVolume(int volume) override
    {
        Volume = volume;
        Log << QStringLiteral("volume %1").arg(volume);
    }
    void Repaint() override { Log << QStringLiteral("repaint"); }
    // Hands over the log and leaves it empty, so each check sees only the lines written since the
    // previous one.
    QStringList Take() { return std::exchange(Log, {}); }
};

// Both flags are set to 1, so a row that expects 0 for them shows that they were cleared on the
// way to the play bar and were not merely absent.
TCommandRecord playingSnapshot(int volume)
{
    TCommandRecord r;
    r.SetByte(TCommandRecord::kPlaying, 1);
    r.SetByte(TCommandRecord::kMiniPlayerFlag, 1);
    r.SetInt32(TCommandRecord::kVolume, volume);
    r.SetText(TCommandRecord::kSongTitle, QStringLiteral("Hunter"));
    return r;
}

}  // namespace

// A volume of 250 is limited to 100. Without a theater the two flags reach the bar as 0 and the
// engine volume is left alone, but the title of the last snapshot stays.
TEST(MiniPlayerSnapshot, ShowsTheTheatersStateAndVolumeOnlyWhileATheaterRuns)
{
    struct Case {
        const char* name;
        bool theater;
        int snapshotVolume;
        bool repaint;
        QStringList expected;
    };
    const Case cases[] = {
        {"a theater with another volume",
         true,
         80,
         true,
         {"bar playing=1 flag=1 theater=1 title=Hunter", "volume 80", "repaint"}},
        {"a theater with the same volume",
         true,
         35,
         true,
         {"bar playing=1 flag=1 theater=1 title=Hunter", "repaint"}},
        {"a volume out of range from the other process",
         true,
         250,
         false,
         {"bar playing=1 flag=1 theater=1 title=Hunter", "volume 100"}},
        {"no theater: nothing plays and the own volume stays",
         false,
         80,
         true,
         {"bar playing=0 flag=0 theater=0 title=Hunter", "repaint"}},
        {"no theater and nothing received yet",
         false,
         0,
         true,
         {"bar playing=0 flag=0 theater=0 title=", "repaint"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TMiniHost host;
        host.Theater = c.theater;
        // Volume 0 marks the row that starts from an untouched record, so this table cannot use 0
        // as a real volume.
        TCommandRecord snapshot = c.snapshotVolume ? playingSnapshot(c.snapshotVolume) : TCommandRecord();
        TMiniPlayerSnapshot mini(nullptr, host, snapshot);
        mini.ShowNowPlaying(c.repaint);
        EXPECT_EQ(host.Take(), c.expected);
    }
}

TEST(MiniPlayerSnapshot, TakesOnlyAWholeSnapshotByCopyData)
{
    TMiniHost host;
    TCommandRecord kept;
    TMiniPlayerSnapshot mini(nullptr, host, kept);
    const TCommandRecord sent = playingSnapshot(60);
    win::COPYDATASTRUCT data;
    data.cbData = TCommandRecord::kSize;
    data.lpData = sent.data();
    EXPECT_TRUE(mini.WMCopyData(&data));
    EXPECT_EQ(host.Take(),
              (QStringList {"bar playing=1 flag=1 theater=1 title=Hunter", "volume 60", "repaint"}));

    // The record is too short and filled with nonzero bytes, so a copy of even its beginning would
    // damage the stored title. Finding "Hunter" afterwards shows that the refused message changed
    // neither the record nor the display.
    const QByteArray shortRecord(15000, '\x01');
    data.cbData = static_cast<std::uint32_t>(shortRecord.size());
    data.lpData = shortRecord.constData();
    EXPECT_FALSE(mini.WMCopyData(&data));
    EXPECT_EQ(host.Take(), QStringList());
    EXPECT_EQ(kept.Text(TCommandRecord::kSongTitle), QStringLiteral("Hunter"));
}

// The snapshot's volume equals the engine's, so a tick adds a bar line and a repaint. Counting the
// repaints counts the ticks.
TEST(MiniPlayerSnapshot, TheUpdateTimerShowsTheLastSnapshotOnEachTickWhileEnabled)
{
    vcl::FakeClock clock;
    TMiniHost host;
    TCommandRecord kept = playingSnapshot(35);
    TMiniPlayerSnapshot mini(nullptr, host, kept);
    clock.Advance(2000);
    EXPECT_EQ(host.Take(), QStringList());  // disabled at start

    mini.tmMiniPlayerUpdate->SetInterval(TMiniPlayerSnapshot::kPlayingIntervalMs);
    mini.tmMiniPlayerUpdate->SetEnabled(true);
    clock.Advance(1000);
    EXPECT_EQ(host.Take().count(QStringLiteral("repaint")), 2);
    // The interval changes while the timer is enabled. Two ticks now take 2000 ms where the
    // playing interval needed 1000; the Take() above emptied the log, so earlier ticks are not
    // counted.
    mini.tmMiniPlayerUpdate->SetInterval(TMiniPlayerSnapshot::kStoppedIntervalMs);
    clock.Advance(2000);
    EXPECT_EQ(host.Take().count(QStringLiteral("repaint")), 2);
    mini.tmMiniPlayerUpdate->SetEnabled(false);
    clock.Advance(2000);
    EXPECT_EQ(host.Take(), QStringList());
}
