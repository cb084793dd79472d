/*
 * Runs zv-tagedit as a separate process on generated MP3 files and checks that its saves are all
 * or nothing. TagEdit waits for a run to end, while Spawn returns at once so that the caller can
 * kill the process. One scenario lets two threads save the same file in competition; the other
 * first records the result of undisturbed saves, then kills further ones and compares bytes. Both
 * work in folders emptied beforehand, since they count the files left next to the song.
 */
#include "tests/tools/save_scenarios.h"

#include "tags/facade/mp3_tag.h"
#include "tags/facade/tag_reading.h"
#include "tags/id3v1/id3v1_tag.h"
#include "tests/support/build_paths.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/tones.h"
#include "tests/support/tool_runner.h"
#include "tests/tags/tag_fixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using zv::test::readFile;
using zv::test::writeFile;

namespace {

const QString kTagEdit = zv::test::programPath("zv-tagedit");

// Starts zv-tagedit; its process id, or -1.
pid_t Spawn(const QStringList& arguments)
{
    std::vector<QByteArray> args {QFile::encodeName(kTagEdit)};
    for (const QString& argument : arguments)
        args.push_back(argument.toLocal8Bit());
    // These pointers lead into the byte arrays of args, which must stay unchanged until
    // posix_spawn has returned. The list ends with a null pointer, as exec requires.
    std::vector<char*> argv;
    for (QByteArray& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawn returns an error number instead of setting errno, and pid is not dependable
    // after a failure, so it is reset.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Names in the file's folder other than the file.
QStringList Beside(const QString& path)
{
    // Hidden files are listed too, so a leftover whose name starts with a dot is counted.
    QStringList names = QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden);
    names.removeAll(QFileInfo(path).fileName());
    return names;
}

QString Folder(const QString& name)
{
    const QString folder = zv::test::TempEnv::root() + QLatin1Char('/') + name;
    // Leftovers of an earlier run would otherwise be counted by Beside.
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return folder;
}

}  // namespace

int TagEdit(const QStringList& arguments, QStringList* lines)
{
    QList<QByteArray> args;
    for (const QString& argument : arguments)
        args.append(argument.toUtf8());
    const zv::test::ToolRun run = zv::test::runToolBytes(kTagEdit, args);
    if (lines)
        *lines = QString::fromUtf8(run.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run.exitCode;
}

QString Mp3Tone(const QString& name, int seconds)
{
    return zv::test::ffmpegTone(name, seconds,
                                {QStringLiteral("-c:a"), QStringLiteral("libmp3lame"), QStringLiteral("-b:a"),
                                 QStringLiteral("128k")});
}

QString Mp3Around(const QString& name, const QByteArray& head, const QByteArray& tail)
{
    // The tone has a fixed name, so every fixture is built around the same cached audio and
    // differs only in its tags.
    const QString tone = Mp3Tone(QStringLiteral("tagedit-tone.mp3"), 2);
    return writeFile(name, head + readFile(tone) + tail);
}

QByteArray Mp3Audio(const QString& path)
{
    const QByteArray bytes = readFile(path);
    TID3v1 v1;
    v1.ReadFromFile(path);
    const int64_t head = tagfix::TagLength(bytes);
    // With 33,000 bytes in all, a 1,000-byte tag in front and 128 bytes of end tags, this takes
    // 31,872 bytes from offset 1,000.
    return bytes.mid(head, bytes.size() - head - v1.EndTagsSize());
}

void CheckTwoSavers(int rounds)
{
    Folder(QStringLiteral("race"));
    const QString path = Mp3Around(QStringLiteral("race/song.mp3"), {}, {});
    const QByteArray audio = Mp3Audio(path);
    // Title lengths jump about within 1 to 2,000: rounds 0 to 3 give 1, 798, 1,595 and 392
    // letters. Each writer uses one letter only, which shows later whose title was kept.
    auto saver = [&](char who) {
        for (int i = 0; i < rounds; ++i)
            TagEdit({path, QStringLiteral("--title"),
                     QString(QChar::fromLatin1(who)).repeated(1 + (i * 797) % 2000)});
    };
    std::thread a(saver, 'a');
    std::thread b(saver, 'b');
    // Both threads are joined before the first ASSERT, which returns on failure; destroying a
    // thread still joinable would end the whole test program.
    a.join();
    b.join();
    const std::unique_ptr<TMP3Tag> tag(ReadTagFromPath(path, false));
    ASSERT_TRUE(tag);
    ASSERT_FALSE(tag->Title().isEmpty());
    // Rebuilds the title from its first letter and its length, so a mix of both writers' letters
    // fails. The check for an empty title above makes the index valid.
    EXPECT_EQ(tag->Title(), QString(tag->Title().size(), tag->Title()[0]));
    EXPECT_EQ(Mp3Audio(path), audio);
    EXPECT_TRUE(Beside(path).isEmpty()) << Beside(path).join(u' ').toStdString();
}

void CheckKilledSaves(int kills)
{
    // A 2.3 tag with room to spare, so a short title fits in place.
    const QByteArray head = tagfix::Id3v2Tag(
        3, tagfix::Id3v2Frame(3, "TIT2", tagfix::TextData(0, "Old title")) + QByteArray(2000, '\0'));
    const QString pristine = Mp3Around(QStringLiteral("kill-pristine.mp3"), head, {});
    const QByteArray old = readFile(pristine);
    // Shows that the fixture is sound before any save, so a later decoding failure points to the
    // save.
    ASSERT_TRUE(zv::test::decodesCleanly(pristine));
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(0xFF336699);
    const QString picture = zv::test::TempEnv::root() + QStringLiteral("/kill-cover.jpg");
    ASSERT_TRUE(image.save(picture, "JPEG"));

    // The second title's 6,000 letters exceed the 2,000 spare bytes, so the tag has to grow. The
    // order matters: the end of the scenario picks modes 1 and 2 by index.
    const QList<QStringList> modes = {
        {QStringLiteral("--title"), QStringLiteral("New title")},
        {QStringLiteral("--title"), QString(6000, u'g')},
        {QStringLiteral("--picture"), picture, QStringLiteral("--lyrics"), QStringLiteral("la la la")},
    };
    // Both lists are indexed by mode. Comparing with results relies on a save of the same input
    // giving the same bytes each time.
    QList<QByteArray> results;
    QList<qint64> durations;
    for (const QStringList& mode : modes) {
        const QString path = Folder(QStringLiteral("kill-new")) + QStringLiteral("/song.mp3");
        QFile::copy(pristine, path);
        QElapsedTimer timer;
        timer.start();
        ASSERT_EQ(TagEdit(QStringList {path} + mode), 0);
        // Microseconds, the unit usleep takes. A mode measured at 40,000 is later killed between
        // 20,000 and 44,000 after its start, so a kill may also come after the save is complete.
        durations.append(timer.nsecsElapsed() / 1000);
        results.append(readFile(path));
        // If a mode changed nothing, old and new could not be told apart in the kill loop.
        ASSERT_NE(results.last(), old);
        ASSERT_TRUE(zv::test::decodesCleanly(path));
    }

    // One folder for every run, so that what a killed save leaves is there for the next save.
    const QString path = Folder(QStringLiteral("kill")) + QStringLiteral("/song.mp3");
    int sawOld = 0, sawNew = 0, mostLeft = 0;
    for (int i = 0; i < kills; ++i) {
        // Takes the modes in turn: 200 kills give 67, 67 and 66 runs.
        const int mode = i % int(modes.size());
        // QFile::copy does not overwrite, so the song is removed first; files beside it stay.
        QFile::remove(path);
        QFile::copy(pristine, path);
        const pid_t pid = Spawn(QStringList {path} + modes[mode]);
        ASSERT_GT(pid, 0);
        // Most of a run is the program's start; the kills fall in its later part, where it saves.
        const qint64 d = durations[mode];
        ::usleep(useconds_t(d / 2 + QRandomGenerator::global()->bounded(d * 6 / 10 + 1)));
        ::kill(pid, SIGKILL);
        // Waiting makes sure the process is gone before the file is read, and reaps it. Until then
        // its id cannot be reused, so the kill above reaches no other process even if the save had
        // already ended.
        int status = 0;
        ::waitpid(pid, &status, 0);
        const QByteArray now = readFile(path);
        const bool isOld = now == old;
        const bool isNew = now == results[mode];
        EXPECT_TRUE(isOld || isNew) << "kill " << i << " of mode " << mode << " left " << now.size()
                                    << " bytes";
        sawOld += isOld;
        sawNew += isNew;
        // Leftovers can pile up over the runs, so this keeps the highest count seen after a kill.
        mostLeft = std::max(mostLeft, int(Beside(path).size()));
    }
    // The next saves that copy the file (a tag that grows, a picture) remove what the killed
    // ones left; nothing else lies in the folder.
    QFile::remove(path);
    // Starts from the old file again, so that the first save below has to grow the tag.
    QFile::copy(pristine, path);
    ASSERT_EQ(TagEdit(QStringList {path} + modes[1]), 0);
    ASSERT_EQ(TagEdit(QStringList {path} + modes[2]), 0);
    EXPECT_TRUE(Beside(path).isEmpty()) << Beside(path).join(u' ').toStdString();
    // When every check in the loop passed, the old and new counts add up to the number of kills.
    std::printf("killed %d saves: %d left the old file, %d the new one; at most %d files of ours lay "
                "beside it at once\n",
                kills, sawOld, sawNew, mostLeft);
}
