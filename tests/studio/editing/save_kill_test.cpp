#include "tests/studio/editing/save_fixture.h"
#include "tests/support/files.h"
#include "tests/support/program_runner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

// A save killed at any moment: a child process saves 200 rows (growing tags, every other file
// renamed) and is killed with SIGKILL after a random number of written files. Every file must
// then be there once, under its old or its new name, with its old or its new tags and its own
// audio bytes; the next save must leave no temporary copy behind.

namespace {

constexpr int kFiles = 200;

QString ChildProgram()
{
    return QStringLiteral(ZV_BINARY_DIR "/tests/studio/editing/studio_save_child");
}

void MakeFolder(const QString& folder)
{
    for (int i = 0; i < kFiles; ++i) {
        QFile file(QDir(folder).filePath(QStringLiteral("%1.mp3").arg(i)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        const QByteArray artist = QStringLiteral("Old %1").arg(i).toUtf8();
        file.write(savefix::Mp3Bytes(savefix::AudioFrames(i), "Song", artist, "Harbour"));
    }
}

// Each file once, whole, with one of its two tag states; `newArtist` names the save's artists.
// After a kill a file may still have its old tags and side files of ours may be left; after a
// save that ran to its end neither.
void CheckFolder(const QString& folder, const QString& newArtist, bool afterKill, const std::string& round)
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
        if (afterKill && tag.Artist == QStringLiteral("Old %1").arg(i)) {
            EXPECT_EQ(tag.Title, u"Song") << round << ": file " << i;
        } else {
            EXPECT_EQ(tag.Artist, newArtist + QStringLiteral(" %1").arg(i)) << round << ": file " << i;
            EXPECT_EQ(tag.Title, QStringLiteral("A title far too long for an ID3v1 record %1").arg(i))
                << round << ": file " << i;
        }
    }
    for (const QString& left : std::as_const(entries)) {
        EXPECT_TRUE(afterKill && left.startsWith(u'.') && left.contains(QStringLiteral("~zv")))
            << round << ": unexpected file " << left.toStdString();
    }
}

void KillRounds(int rounds)
{
    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> moment(0, kFiles + 1);
    for (int round = 0; round < rounds; ++round) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        MakeFolder(dir.path());
        const int savedBeforeKill = moment(random);
        const std::string name = "seed " + std::to_string(seed) + " round " + std::to_string(round)
            + " kill after " + std::to_string(savedBeforeKill);
        {
            zv::test::ProgramRun child(ChildProgram(),
                                       {dir.path(), QStringLiteral("New"), QStringLiteral("rename")});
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
        CheckFolder(dir.path(), QStringLiteral("New"), true, name);
        if (::testing::Test::HasFailure())
            return;

        // The next save rewrites every file and takes the leftovers of the killed one with it.
        zv::test::ProgramRun next(ChildProgram(), {dir.path(), QStringLiteral("Final")});
        ASSERT_TRUE(next.started()) << name;
        ASSERT_TRUE(next.outputContains("done", 60000)) << name << next.errors().toStdString();
        ASSERT_TRUE(next.finished()) << name;
        EXPECT_TRUE(next.errors().isEmpty()) << name << next.errors().toStdString();
        CheckFolder(dir.path(), QStringLiteral("Final"), false, name + " next save");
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
