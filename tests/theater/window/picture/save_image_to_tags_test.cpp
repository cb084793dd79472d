// The save-to-tags worker: each job written on the worker thread with the engine's two steps
// around it on the window thread, a failing song skipped, nothing once the program closes; and
// on the engine over the stepped device, a playing song released for the write and reopened
// where it was, unless the user put another song on its deck meanwhile.

#include "theater/window/picture/save_image_to_tags.h"

#include "audio/audio_device.h"
#include "platform/win/messages.h"
#include "tags/pictures/embedded_pictures.h"
#include "tests/audio/engine_fixture.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>

namespace {

using zv::test::AsSong;

// What the worker did, in order, and on which thread.
class SaveRecordingHost : public TSaveImageToTagsHost {
public:
    bool Closing() const override { return closing; }
    int SuspendPlaybackOf(const QString& fileName) override
    {
        // A file equal to held answers deck 1, any other answers -1. The expected steps below show
        // that a -1 is not followed by a restore.
        note(QStringLiteral("suspend ") + fileName);
        return fileName == held ? 1 : -1;
    }
    void RestorePlaybackOf(int deck, const QString& fileName) override
    {
        note(QStringLiteral("restore %1 ").arg(deck) + fileName);
    }
    void note(const QString& step)
    {
        std::lock_guard lock(mutex);
        steps << step;
        // Write steps are exempt because they belong on the worker thread. Any other step noted
        // off the window thread sets the flag, and nothing resets it, so one stray call is still
        // visible at the end.
        if (!step.startsWith(QLatin1String("write")) && !win::IsMainThread())
            offMainThread = true;
    }
    QStringList Steps()
    {
        std::lock_guard lock(mutex);
        return steps;
    }

    // Atomic because a test sets it from inside the writer, which runs on the worker thread, while
    // Closing may be read on another thread.
    std::atomic<bool> closing {false};
    QString held;  // the file a deck holds
    bool offMainThread = false;

private:
    std::mutex mutex;
    QStringList steps;
};

TEST(SaveImageToTags, EachSongIsWrittenBetweenTheEngineStepsAndAFailureSkipsOnlyThatSong)
{
    SaveRecordingHost host;
    host.held = QStringLiteral("a.mp3");
    std::atomic<bool> writerOnMainThread {false};
    TSaveImageToTags worker(host, [&](const QString& file, const QString& picture) {
        // The old value is kept in the expression, so one write on the window thread is remembered
        // whatever the later writes do.
        writerOnMainThread = writerOnMainThread || win::IsMainThread();
        host.note(QStringLiteral("write ") + file + QLatin1Char(' ') + picture);
        // The two ways to fail are both tried: b.mp3 returns false and c.mp3 throws. Neither may
        // keep d.mp3 from being written.
        if (file == QLatin1String("b.mp3"))
            return false;
        if (file == QLatin1String("c.mp3"))
            throw std::runtime_error("unreadable");
        return true;
    });
    worker.Queue(
        {QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.mp3"), QStringLiteral("d.mp3")},
        QStringLiteral("front.jpg"));
    // The engine steps have to run on this thread, so it keeps pumping events while it waits
    // instead of blocking.
    ASSERT_TRUE(zv::test::pumpUntil([&] { return worker.Idle(); }));
    // Songs go strictly one after another. Only a.mp3 is held by a deck, so it alone gets a
    // restore, with the deck number 1 that its suspend returned.
    const QStringList expected = {
        "suspend a.mp3",         "write a.mp3 front.jpg", "restore 1 a.mp3",
        "suspend b.mp3",         "write b.mp3 front.jpg", "suspend c.mp3",
        "write c.mp3 front.jpg", "suspend d.mp3",         "write d.mp3 front.jpg",
    };
    EXPECT_EQ(host.Steps(), expected);
    EXPECT_FALSE(host.offMainThread) << "the engine was called from the worker's thread";
    EXPECT_FALSE(writerOnMainThread) << "the write ran on the window thread";
}

TEST(SaveImageToTags, NothingIsWrittenOnceTheProgramClosesOrWithoutAPicture)
{
    SaveRecordingHost host;
    QStringList written;
    TSaveImageToTags worker(host, [&](const QString& file, const QString&) {
        // The list has no lock: the worker appends to it, and the test reads it only when the
        // worker is idle.
        written << file;
        // The program starts closing during the first write.
        host.closing = true;
        return true;
    });
    // An empty picture name queues nothing, so the worker is idle at once, without any pumping.
    worker.Queue({QStringLiteral("none.mp3")}, QString());
    EXPECT_TRUE(worker.Idle());
    worker.Queue({QStringLiteral("1.mp3"), QStringLiteral("2.mp3"), QStringLiteral("3.mp3")},
                 QStringLiteral("front.jpg"));
    ASSERT_TRUE(zv::test::pumpUntil([&] { return worker.Idle(); }));
    // Closing does not undo the write under way: 1.mp3 is finished, while 2.mp3 and 3.mp3, already
    // queued, are dropped.
    EXPECT_EQ(written, QStringList {QStringLiteral("1.mp3")});
    // With closing still set, a new job is refused at the door and the worker stays idle.
    worker.Queue({QStringLiteral("4.mp3")}, QStringLiteral("front.jpg"));
    EXPECT_TRUE(worker.Idle());
    EXPECT_EQ(written, QStringList {QStringLiteral("1.mp3")});
}

// The window's host on the engine itself.
class SaveEngineHost : public TSaveImageToTagsHost {
public:
    explicit SaveEngineHost(TAudioManager& engine) : engine_(engine) {}
    bool Closing() const override { return false; }
    int SuspendPlaybackOf(const QString& fileName) override
    {
        return SuspendPlaybackOfFile(engine_, fileName);
    }
    void RestorePlaybackOf(int deck, const QString& fileName) override
    {
        RestorePlaybackOfFile(engine_, deck, fileName);
    }

private:
    TAudioManager& engine_;
};

// A silent MP3 of about ten seconds without an ID3v2 tag.
QString silentLongMp3(const QString& name)
{
    const QByteArray small = zv::test::smallMp3("Song", "Artist");
    // The last 128 bytes, the size and place of an ID3v1 tag, are cut off before the audio is
    // repeated 20 times and put back once, so that no tag lands between the frames.
    const QByteArray frames = small.left(small.size() - 128);
    QByteArray bytes;
    for (int i = 0; i < 20; ++i)
        bytes += frames;
    return zv::test::writeFile(name, bytes + small.right(128));
}

QByteArray smallJpeg()
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(0xFF884422);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

class SaveImageToTagsOnTheEngine : public zv::test::EngineFixture {};

TEST_F(SaveImageToTagsOnTheEngine, ThePlayingSongIsReleasedWrittenAndReopenedAtItsSecond)
{
    engine->SetSingleBuffer(false);
    const QString song = silentLongMp3(QStringLiteral("save-to-tags/playing.mp3"));
    const QString picture = zv::test::writeFile(QStringLiteral("save-to-tags/front.jpg"), smallJpeg());
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(song)), 0, false, -1));
    // 154350 frames are 3.5 seconds at 44100 per second. The whole-second position reads 3, with
    // half a second to spare on either side.
    Step(3 * 44100 + 22050);
    ASSERT_EQ(engine->GetDeck(1)->GetPositionSeconds(), 3);

    SaveEngineHost engineHost(*engine);
    // No writer is passed, so this test goes through the worker's own tag writing and the cover
    // can be read back from the file.
    TSaveImageToTags worker(engineHost);
    worker.Queue({song}, picture);
    ASSERT_TRUE(zv::test::pumpUntil([&] { return worker.Idle(); }));

    QByteArray cover;
    ASSERT_TRUE(ReadFrontCover(song, cover));
    // The bytes must match the picture file exactly, so the image may not be encoded again on its
    // way into the tag.
    EXPECT_EQ(cover, zv::test::readFile(picture));
    TAudioDevice* deck = engine->GetDeck(1);
    EXPECT_EQ(engine->FindDeckOfFile(song), 1);
    EXPECT_EQ(deck->GetState(), TAudioDevice::kPlaying);
    // The device is not stepped after the save, so the second read here is the one the song was
    // reopened at.
    EXPECT_EQ(deck->GetPositionSeconds(), 3);
}

TEST_F(SaveImageToTagsOnTheEngine, ASongTheUserPlaysMeanwhileStaysOnTheDeckAndStillReports)
{
    engine->SetSingleBuffer(false);
    const QString song = silentLongMp3(QStringLiteral("save-to-tags/left.mp3"));
    const QString other = zv::test::WriteToneWav(QStringLiteral("save-to-tags/chosen.wav"), 20 * 44100);
    const QString picture = zv::test::writeFile(QStringLiteral("save-to-tags/front2.jpg"), smallJpeg());
    ASSERT_TRUE(engine->PlaySong(1, AsSong(Song(song)), 0, false, -1));
    Step(2 * 44100);
    TSong* chosen = AsSong(Song(other));

    SaveEngineHost engineHost(*engine);
    // While the file is written, the user plays another song on the same deck.
    TSaveImageToTags worker(engineHost, [&](const QString& file, const QString& image) {
        // The writer runs on the worker thread, so the engine call is handed to the window thread.
        // It comes after the suspend and before the restore, which then finds another file on deck
        // 1.
        win::RunOnMainThread([&] { engine->PlaySong(1, chosen, 0, false, -1); });
        return TSaveImageToTags::WritePicture(file, image);
    });
    worker.Queue({song}, picture);
    ASSERT_TRUE(zv::test::pumpUntil([&] { return worker.Idle(); }));

    EXPECT_EQ(engine->FindDeckOfFile(other), 1);
    EXPECT_EQ(engine->GetDeck(1)->GetCurrentFileName().toStdString(), other.toStdString())
        << "the written song came back over it";
    // Earlier reports are cleared so that the single position code can come only from the call
    // below. Reports must work again even when the restore leaves the deck to the other song.
    states.clear();
    engine->NotifyPosition(1);
    EXPECT_EQ(Codes(), std::vector<int> {kPlayStatePosition}) << "the play-state reports stopped";
}

}  // namespace
