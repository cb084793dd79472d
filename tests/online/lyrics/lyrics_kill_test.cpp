/*
 * Kills a child process at varying moments while it saves a lyrics store over and over, then
 * checks in the parent that the file still loads and holds one complete save. The parent writes
 * round 0 first, so a child killed before its first save ends still leaves a full store to find.
 * Every text carries its round number, which is how songs from two different saves in one file
 * would be noticed.
 */
#include "online/lyrics/lyrics_store.h"

#include "tags/toolkit/track_file_info.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <csignal>
#include <random>

#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kSongs = 3000;
constexpr int kKills = 100;

TTrackFileInfo song(int number)
{
    TTrackFileInfo info;
    info.SetArtist(QStringLiteral("Artist %1").arg(number % 50));
    info.SetAlbum(QStringLiteral("Album %1").arg(number % 200));
    info.SetTrackText(QString::number(number));
    info.SetTitle(QStringLiteral("Title %1").arg(number));
    return info;
}

// Saves the store again and again, each time with every song's lyrics changed, until killed.
[[noreturn]] void saveForever(const QString& file)
{
    TLyrics store(true);
    store.LoadFromFile(file);
    for (int round = 1;; ++round) {
        for (int i = 0; i < kSongs; ++i)
            store.SetLyrics(song(i), QStringLiteral("round %1 of song %2\r\nsecond line").arg(round).arg(i));
        store.SaveToFile();
    }
}

// Every song has lyrics of one round: a save is never seen half done.
void expectWholeStore(const QString& file)
{
    TLyrics store(true);
    ASSERT_TRUE(store.LoadFromFile(file));
    const QString first = store.GetLyrics(song(0), true);
    ASSERT_TRUE(first.startsWith(QStringLiteral("round ")));
    // For "round 12 of song 0" the field at index 1 is "12"; the loop then demands that same round
    // from every song.
    const QString round = first.section(QLatin1Char(' '), 1, 1);
    for (int i = 0; i < kSongs; ++i) {
        ASSERT_EQ(store.GetLyrics(song(i), true),
                  QStringLiteral("round %1 of song %2\r\nsecond line").arg(round).arg(i))
            << i;
    }
}

TEST(LyricsKillTest, StoreAlwaysLoadsAfterAKillDuringASave)
{
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/kill-")
        + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/Lyrics.mpc");
    {
        TLyrics store(true);
        store.LoadFromFile(file);
        for (int i = 0; i < kSongs; ++i)
            store.SetLyrics(song(i), QStringLiteral("round 0 of song %1\r\nsecond line").arg(i));
        ASSERT_TRUE(store.SaveToFile());
    }
    // The fixed seed gives the same series of delays on each run, between 1 and 40 ms.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> delayUs(1000, 40000);
    for (int kill = 0; kill < kKills; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never comes back from saveForever, so it cannot run on into the parent's
        // checks.
        if (child == 0)
            saveForever(file);
        ::usleep(static_cast<useconds_t>(delayUs(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waiting for the child's end means nothing is still writing when the file is read.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        expectWholeStore(file);
        // An ASSERT inside expectWholeStore returns only from that helper, so the loop must look
        // for the failure itself. Returning here also keeps the folder with the file that failed.
        if (testing::Test::HasFatalFailure())
            return;
    }
    QDir(folder).removeRecursively();
}

}  // namespace
