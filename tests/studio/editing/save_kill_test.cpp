#include "tests/studio/editing/save_fixture.h"

#include "tags/id3v1/id3v1_tag.h"
#include "tags/id3v2/id3v2_tag.h"
#include "tests/support/build_paths.h"
#include "tests/support/files.h"
#include "tests/support/program_runner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <sys/stat.h>

// A save killed at any moment: a child process saves 200 rows (growing tags, every other file
// renamed; or a new artist of the old length, written in place) and is killed with SIGKILL after
// a random number of written files. Every file must
// then be there once, under its old or its new name, with its old or its new tags and its own
// audio bytes; the next save must leave no temporary copy behind.

namespace {

constexpr int kFiles = 200;

QString ChildProgram()
{
    return zv::test::buildPath("tests/studio/editing/studio_save_child");
}

// The two saves the test kills: growing tags with every other file renamed (each file copied
// whole), or a new artist of the old one's length in files with both tags (written in place).
enum class TKilledSave { GrowingAndRenamed, ArtistInPlace };

void MakeFolder(const QString& folder, TKilledSave save)
{
    for (int i = 0; i < kFiles; ++i) {
        QFile file(QDir(folder).filePath(QStringLiteral("%1.mp3").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray artist = QStringLiteral("Old %1").arg(i).toUtf8();
        if (save == TKilledSave::ArtistInPlace)
            file.write(savefix::Id3v2Bytes("Song", artist));
        file.write(savefix::Mp3Bytes(savefix::AudioFrames(i), "Song", artist, "Harbour"));
    }
}

// Each file once, whole, with one of its two tag states; `newArtist` names the save's artists.
// After a kill a file may still have its old tags and side files of ours may be left; after a
// save that ran to its end neither.
void CheckFolder(const QString& folder, const QString& newArtist, bool afterKill, const std::string& round,
                 TKilledSave save = TKilledSave::GrowingAndRenamed)
{
    QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (int i = 0; i < kFiles; ++i) {
        const QString plain = QStringLiteral("%1.mp3").arg(i);
        const QString renamed = QStringLiteral("renamed %1.mp3").arg(i);
        const bool hasPlain = entries.removeAll(plain) > 0;
        const bool hasRenamed = entries.removeAll(renamed) > 0;
        ASSERT_NE(hasPlain, hasRenamed) << round << ": file " << i << " must be there exactly once";
        const QString path = QDir(folder).filePath(hasPlain ? plain : renamed);
        const QByteArray bytes = zv::test::readFile(path);
        const QByteArray audio = savefix::AudioFrames(i);
        const qsizetype at = bytes.indexOf(audio);
        ASSERT_GE(at, 0) << round << ": audio of file " << i;
        EXPECT_EQ(bytes.lastIndexOf(audio), at) << round << ": audio of file " << i << " once";
        const TMP3Tag tag = savefix::ReadTags(path);
        if (save == TKilledSave::ArtistInPlace) {
            // The ID3v1 record is written first: a new ID3v2 artist never stands beside an old
            // record, and either way every reader sees the ID3v2 artist.
            const QString newOne = newArtist + QStringLiteral(" %1").arg(i);
            const QString oldOne = QStringLiteral("Old %1").arg(i);
            TID3v2 v2;
            TID3v1 v1;
            ASSERT_TRUE(v2.ReadFromFile(path) && v2.Exists) << round << ": file " << i;
            ASSERT_TRUE(v1.ReadFromFile(path) && v1.Exists) << round << ": file " << i;
            EXPECT_TRUE(v2.Artist == newOne || (afterKill && v2.Artist == oldOne)) << round << ": file " << i;
            if (v2.Artist == newOne) {
                EXPECT_EQ(v1.Artist, newOne) << round << ": file " << i;
            }
            EXPECT_EQ(tag.Artist(), v2.Artist) << round << ": file " << i;
            EXPECT_EQ(tag.Title(), u"Song") << round << ": file " << i;
        } else if (afterKill && tag.Artist() == QStringLiteral("Old %1").arg(i)) {
            EXPECT_EQ(tag.Title(), u"Song") << round << ": file " << i;
        } else {
            EXPECT_EQ(tag.Artist(), newArtist + QStringLiteral(" %1").arg(i)) << round << ": file " << i;
            EXPECT_EQ(tag.Title(), QStringLiteral("A title far too long for an ID3v1 record %1").arg(i))
                << round << ": file " << i;
        }
    }
    for (const QString& left : std::as_const(entries)) {
        EXPECT_TRUE(afterKill && left.startsWith(u'.') && left.contains(QStringLiteral("~zv")))
            << round << ": unexpected file " << left.toStdString();
    }
}

// The inode of each of the files "<n>.mp3", 0 for a missing one.
std::vector<ino_t> FileNodes(const QString& folder)
{
    std::vector<ino_t> nodes;
    for (int i = 0; i < kFiles; ++i) {
        struct stat st {};
        const QString path = QDir(folder).filePath(QStringLiteral("%1.mp3").arg(i));
        nodes.push_back(::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0);
    }
    return nodes;
}

void KillRounds(int rounds, TKilledSave save = TKilledSave::GrowingAndRenamed)
{
    const bool artistOnly = save == TKilledSave::ArtistInPlace;
    // Same-length artists keep the in-place saves in place, also on the save after the kill.
    const QString killed = QStringLiteral("New");
    const QString finalArtist = artistOnly ? QStringLiteral("Fin") : QStringLiteral("Final");
    const QStringList killedArgs = {killed, artistOnly ? QStringLiteral("artist") : QStringLiteral("rename")};
    QStringList finalArgs = {finalArtist};
    if (artistOnly)
        finalArgs << QStringLiteral("artist");
    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(0, kFiles + 1);
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        MakeFolder(dir.path(), save);
        const std::vector<ino_t> madeAs = FileNodes(dir.path());
        const int savedBeforeKill = moment(random);
        const std::string name = "seed " + std::to_string(seed) + " round " + std::to_string(round)
            + " kill after " + std::to_string(savedBeforeKill);
        {
            zv::test::ProgramRun child(ChildProgram(), QStringList {dir.path()} + killedArgs);
            ASSERT_TRUE(child.started()) << name;
            ASSERT_TRUE(child.waitForOutput(
                [savedBeforeKill](const QByteArray& out) {
                    return out.contains("done")
                        || (out.contains("begin") && out.count("saved\n") >= savedBeforeKill);
                },
                60000))
                << name;
            child.kill();
        }
        CheckFolder(dir.path(), killed, true, name, save);
        if (::testing::Test::HasFailure())
            return;

        // The next save rewrites every file and takes the leftovers of the killed one with it.
        zv::test::ProgramRun next(ChildProgram(), QStringList {dir.path()} + finalArgs);
        ASSERT_TRUE(next.started()) << name;
        ASSERT_TRUE(next.outputContains("done", 60000)) << name << next.errors().toStdString();
        ASSERT_TRUE(next.finished()) << name;
        EXPECT_TRUE(next.errors().isEmpty()) << name << next.errors().toStdString();
        CheckFolder(dir.path(), finalArtist, false, name + " next save", save);
        // In place all along: each file is still the one made.
        if (artistOnly) {
            EXPECT_EQ(FileNodes(dir.path()), madeAs) << name;
        }
        if (::testing::Test::HasFailure())
            return;
    }
}

}  // namespace

TEST(SaveKill, TwentyKills)
{
    KillRounds(20);
}

TEST(SaveKill, TwoHundredKills)
{
    KillRounds(200);
}

TEST(SaveKill, TwentyKillsInPlace)
{
    KillRounds(20, TKilledSave::ArtistInPlace);
}

TEST(SaveKill, TwoHundredKillsInPlace)
{
    KillRounds(200, TKilledSave::ArtistInPlace);
}
