// The command-line tools as a user meets them: --help, usage errors, each bad input named in
// one line with its reason and a non-zero exit, and file names that are not valid UTF-8.
#include "tests/support/build_paths.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/tool_runner.h"
#include "tests/support/wav_writer.h"
#include "tests/tags/tag_fixtures.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using zv::test::runToolBytes;
using zv::test::ToolRun;

namespace {

// A name without a branch of its own ends up as zv-play, so another tool needs its own branch
// before tests can run it.
QString ToolPath(const QByteArray& tool)
{
    if (tool == "zv-tagdump")
        return zv::test::programPath("zv-tagdump");
    if (tool == "zv-tagedit")
        return zv::test::programPath("zv-tagedit");
    if (tool == "zv-scan")
        return zv::test::programPath("zv-scan");
    return zv::test::programPath("zv-play");
}

// Silent MPEG-1 layer III frames: an MP3 the tag library reads without decoding (417 bytes a
// frame, so 100 frames lie above the library's size floor and 20 below it).
QByteArray SilentMp3(int frames)
{
    // 100 frames make 41,700 bytes and 20 make 8,340, on either side of the 30,000 that
    // zv-tagdump's message names.
    return tagfix::MpegFrames(0xFFFB9000, frames, 417);
}

// Writes the file under its name's own bytes.
bool WriteBytes(const QByteArray& path, const QByteArray& bytes)
{
    // The system call takes the path as plain bytes, with no conversion through QString that could
    // alter a name. A file of the same name is emptied first; the folder must exist already.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    // A short write counts as a failure, so a test never starts from a truncated fixture without
    // noticing.
    const bool written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) == bytes.size();
    // The close stands first so that it runs after a failed write as well; with the operands
    // swapped the descriptor would stay open in that case.
    return ::close(fd) == 0 && written;
}

// The fixture folder's files, made once per test; paths are bytes, since some names are not
// valid UTF-8.
class ToolFailures : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept as bytes from here on, so that names which are not valid UTF-8 can be appended to
        // it.
        root_ = QFile::encodeName(zv::test::TempEnv::root()) + "/tool-failures";
        // Creates the fixture folder along with its subfolders, which WriteBytes does not do.
        ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(root_ + "/music/Album")));
        // The files of plain "x" are 40,000 bytes long, above the size floor, so a tool that
        // refuses them has to give a reason other than their size. Only short.mp3 lies below it.
        const struct {
            const char* name;
            QByteArray bytes;
        } files[] = {
            {"song.mp3", SilentMp3(100)},          {"music/Album/01 song.mp3", SilentMp3(100)},
            {"short.mp3", SilentMp3(20)},          {"text.mp3", QByteArray(40000, 'x')},
            {"notes.txt", QByteArray(40000, 'x')}, {"song.flac", QByteArray(40000, 'x')},
            {"song.m4a", QByteArray(40000, 'x')},  {"song.ogg", QByteArray(40000, 'x')},
            {"tone.wav", zv::test::toneWav(4410)},
        };
        for (const auto& f : files)
            ASSERT_TRUE(WriteBytes(root_ + '/' + f.name, f.bytes)) << f.name;
    }

    // Qt's removal of the test folder cannot name files whose names are not valid UTF-8.
    void TearDown() override
    {
        ::unlink(QByteArray(root_ + "/walk/caf\xE9.mp3").constData());
        ::unlink(QByteArray(root_ + "/d\xE9j\xE0/01 song.mp3").constData());
        ::rmdir(QByteArray(root_ + "/d\xE9j\xE0").constData());
    }

    // "{root}" in the text replaced by the fixture folder.
    QByteArray At(const char* text) const { return QByteArray(text).replace("{root}", root_); }

    // Every argument passes through At, so the tables can be written with "{root}" before the
    // folder is known. Options without the marker pass unchanged.
    ToolRun Run(const char* tool, const std::vector<const char*>& args) const
    {
        QList<QByteArray> arguments;
        for (const char* arg : args)
            arguments.append(At(arg));
        return runToolBytes(ToolPath(tool), arguments);
    }

    // Has no slash at its end; the code that appends a name supplies one. SetUp sets it before
    // each test body runs.
    QByteArray root_;
};

// One run of a tool with the failure it must report. The file and the reason may contain "{root}"
// where the test passes them through At.
struct BadInput {
    const char* tool;
    std::vector<const char*> args;
    // 1 when an input could not be handled, 2 when the command line itself is wrong.
    int exitCode;
    // The file the failure line names; null for a usage error.
    const char* file;
    // The reason after the file, or for a usage error what standard error says.
    const char* reason;
};

// The messages are spelled out here instead of being taken from the tools, so a change of wording
// there fails the tests.
const char* const kNotMusic = "not a music file (mp3, ogg, wma, flac, aac, m4a or wav)";
const char* const kNoAudio = "no tags and no audio found in it";
// The C library's text for ENOENT.
const char* const kMissing = "No such file or directory";

TEST_F(ToolFailures, EachBadInputIsNamedWithItsReasonAndFailsTheRun)
{
    // Folders that hold no file: empty, or links only that loop or lead nowhere.
    for (const char* folder : {"/empty", "/loops", "/dangling"})
        ASSERT_EQ(::mkdir(QByteArray(root_ + folder).constData(), 0755), 0);
    // "a" and "b" point at each other and can never be resolved, while "here" is the folder
    // itself. A walk that followed it without a check would go on through here/here/here.
    ASSERT_EQ(::symlink("b", QByteArray(root_ + "/loops/a").constData()), 0);
    ASSERT_EQ(::symlink("a", QByteArray(root_ + "/loops/b").constData()), 0);
    ASSERT_EQ(::symlink(".", QByteArray(root_ + "/loops/here").constData()), 0);
    // The link's name looks like music, so judging by the name alone would count it although
    // nothing can be opened behind it.
    ASSERT_EQ(::symlink("gone.mp3", QByteArray(root_ + "/dangling/song.mp3").constData()), 0);
    const char* const kNoMusic = "the folder holds no music";
    // Each row is run by itself. Rows that pair a good file or folder with a bad one make sure
    // that a success does not hide the failure: the exit code is still 1 and the bad one is named.
    // In the picture row the line names the song, and the missing picture appears within the
    // reason.
    const BadInput cases[] = {
        {"zv-tagdump", {"{root}/missing.mp3"}, 1, "{root}/missing.mp3", kMissing},
        {"zv-tagdump", {"{root}/notes.txt"}, 1, "{root}/notes.txt", kNotMusic},
        {"zv-tagdump", {"{root}/text.mp3"}, 1, "{root}/text.mp3", kNoAudio},
        {"zv-tagdump", {"--direct", "{root}/text.mp3"}, 1, "{root}/text.mp3", kNoAudio},
        {"zv-tagdump",
         {"{root}/short.mp3"},
         1,
         "{root}/short.mp3",
         "under 30,000 bytes: files this small are left out of the library"},
        {"zv-tagdump", {"{root}/song.mp3", "{root}/missing.mp3"}, 1, "{root}/missing.mp3", kMissing},
        {"zv-tagdump", {"--bogus", "{root}/song.mp3"}, 2, nullptr, "unknown option --bogus"},
        {"zv-tagdump", {}, 2, nullptr, "no file or folder given"},
        {"zv-tagdump", {"{root}/empty"}, 1, "{root}/empty", kNoMusic},
        {"zv-tagdump", {"{root}/loops"}, 1, "{root}/loops", kNoMusic},
        {"zv-tagdump", {"{root}/dangling"}, 1, "{root}/dangling", kNoMusic},
        {"zv-tagdump", {"--bench", "{root}/empty"}, 1, "{root}/empty", kNoMusic},
        {"zv-tagdump", {"{root}/song.mp3", "{root}/empty"}, 1, "{root}/empty", kNoMusic},

        {"zv-tagedit", {"{root}/missing.mp3", "--title", "T"}, 1, "{root}/missing.mp3", kMissing},
        {"zv-tagedit", {"{root}/text.mp3", "--title", "T"}, 1, "{root}/text.mp3", kNoAudio},
        {"zv-tagedit", {"{root}/notes.txt", "--title", "T"}, 1, "{root}/notes.txt", kNotMusic},
        {"zv-tagedit",
         {"{root}/song.flac", "--title", "T"},
         1,
         "{root}/song.flac",
         "FLAC tags are read-only here (tags are written to MP3, Ogg Vorbis and WMA files)"},
        {"zv-tagedit",
         {"{root}/song.m4a", "--title", "T"},
         1,
         "{root}/song.m4a",
         "M4A tags are read-only here (tags are written to MP3, Ogg Vorbis and WMA files)"},
        {"zv-tagedit",
         {"{root}/song.ogg", "--lyrics", "la la"},
         1,
         "{root}/song.ogg",
         "pictures and lyrics go into MP3 and WMA files only"},
        {"zv-tagedit",
         {"{root}/song.mp3", "--picture", "{root}/missing.jpg"},
         1,
         "{root}/song.mp3",
         "the picture {root}/missing.jpg: No such file or directory"},
        {"zv-tagedit", {"{root}/song.mp3", "--bogus", "x"}, 2, nullptr, "unknown option --bogus"},
        {"zv-tagedit", {"{root}/song.mp3", "--title"}, 2, nullptr, "--title needs a value"},
        {"zv-tagedit",
         {"{root}/song.mp3", "--track", "x"},
         2,
         nullptr,
         "--track needs a number of 0 or more"},
        {"zv-tagedit", {"--title", "T"}, 2, nullptr, "no file given"},

        {"zv-scan", {"{root}/nothere"}, 1, "{root}/nothere", kMissing},
        {"zv-scan", {"{root}/song.mp3"}, 1, "{root}/song.mp3", "Not a directory"},
        {"zv-scan", {"{root}/music", "{root}/nothere"}, 1, "{root}/nothere", kMissing},
        {"zv-scan",
         {"{root}/music", "--cache", "{root}/nothere/MusicDB.mpc"},
         1,
         "{root}/nothere/MusicDB.mpc",
         "the folder: No such file or directory"},
        {"zv-scan", {"--bogus", "{root}/music"}, 2, nullptr, "unknown option --bogus"},
        {"zv-scan", {"{root}/music", "--cache"}, 2, nullptr, "--cache needs a file"},
        {"zv-scan", {}, 2, nullptr, "no folder given"},

        {"zv-play", {"--dump", "{root}/out.wav", "{root}/missing.wav"}, 1, "{root}/missing.wav", kMissing},
        {"zv-play", {"--dump", "{root}/out.wav", "{root}/notes.txt"}, 1, "{root}/notes.txt", kNotMusic},
        {"zv-play",
         {"--dump", "{root}/out.wav", "{root}/text.mp3"},
         1,
         "{root}/text.mp3",
         "not an audio file, or a damaged one"},
        {"zv-play",
         {"--dump", "{root}/out.wav", "{root}/tone.wav", "{root}/missing.wav"},
         1,
         "{root}/missing.wav",
         kMissing},
        {"zv-play",
         {"--dump", "{root}/nothere/out.wav", "{root}/tone.wav"},
         1,
         "{root}/nothere/out.wav",
         kMissing},
        {"zv-play", {"--bogus", "{root}/tone.wav"}, 2, nullptr, "unknown option --bogus"},
        {"zv-play",
         {"--device", "x", "{root}/tone.wav"},
         2,
         nullptr,
         "--device needs a number of -1 or more"},
        {"zv-play", {"--tail", "-1", "{root}/tone.wav"}, 2, nullptr, "--tail needs a number of 0 or more"},
        {"zv-play", {"{root}/tone.wav", "--dump"}, 2, nullptr, "--dump needs a value"},
        {"zv-play", {}, 2, nullptr, "no file given"},
    };
    // Nothing in the loop stops at a failed expectation, so one run of the test shows every row
    // that is wrong. The trace holds the command line with its real paths.
    for (const BadInput& c : cases) {
        QByteArray args;
        for (const char* arg : c.args)
            args += ' ' + At(arg);
        SCOPED_TRACE(QByteArray(c.tool + args).toStdString());
        const ToolRun run = Run(c.tool, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.errors.toStdString();
        if (c.file) {
            // The newline is part of what is searched for, so extra words after the reason fail
            // the test. The first row gives "zv-tagdump: ", the full path of missing.mp3, and ":
            // No such file or directory". Other lines may stand around it.
            const QByteArray line = QByteArray(c.tool) + ": " + At(c.file) + ": " + At(c.reason) + '\n';
            EXPECT_TRUE(run.errors.contains(line)) << run.errors.toStdString();
        } else {
            // A usage error has to be the first thing on standard error, with the usage text
            // somewhere after it.
            EXPECT_TRUE(run.errors.startsWith(QByteArray(c.tool) + ": " + c.reason + '\n'))
                << run.errors.toStdString();
            EXPECT_TRUE(run.errors.contains("usage: " + QByteArray(c.tool))) << run.errors.toStdString();
        }
    }
}

// A damaged album cache is named; the library still comes from the folders and is saved sound.
TEST_F(ToolFailures, ADamagedAlbumCacheIsNamedAndRebuiltFromTheFolders)
{
    const std::vector<const char*> args = {"{root}/music", "--cache", "{root}/MusicDB.mpc"};
    // The first run has no cache to read; it creates the file that is damaged below, and its
    // output is the reference for the two later runs.
    const ToolRun first = Run("zv-scan", args);
    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
    const QString cache = QString::fromUtf8(At("{root}/MusicDB.mpc"));
    QByteArray bytes = zv::test::readFile(cache);
    ASSERT_FALSE(bytes.isEmpty());
    // Flipping a single bit in the middle keeps the file's length, so the damage has to be noticed
    // from the content. A byte 0x41, for example, becomes 0x51.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x10);
    zv::test::writeAll(cache, bytes);

    const ToolRun damaged = Run("zv-scan", args);
    // The run counts as failed although its output is complete: the exit code reports the damaged
    // cache, and the output must equal that of the first run.
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_TRUE(damaged.errors.contains(At("zv-scan: {root}/MusicDB.mpc: the album cache is damaged: the "
                                           "library is read again from its folders\n")))
        << damaged.errors.toStdString();
    EXPECT_EQ(damaged.output, first.output);
    // Success on the third run shows that the second one replaced the damaged cache, since reading
    // the same damage again would give exit code 1 again.
    const ToolRun again = Run("zv-scan", args);
    EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
    EXPECT_EQ(again.output, first.output);
}

// Help that was asked for goes to standard output with exit code 0. The same usage text after a
// mistake belongs on standard error with exit code 2.
TEST_F(ToolFailures, HelpPrintsTheUsageAndSucceeds)
{
    for (const char* tool : {"zv-tagdump", "zv-tagedit", "zv-scan", "zv-play"}) {
        SCOPED_TRACE(tool);
        for (const char* option : {"--help", "-h"}) {
            const ToolRun run = Run(tool, {option});
            EXPECT_EQ(run.exitCode, 0);
            EXPECT_TRUE(run.output.startsWith("usage: " + QByteArray(tool) + ' '))
                << run.output.toStdString();
            EXPECT_TRUE(run.errors.isEmpty()) << run.errors.toStdString();
        }
    }
}

// Names of any bytes open as the library's own walks find them: here a Latin-1 "é" (0xE9),
// given as a file, found in a folder given, and as a folder to scan.
TEST_F(ToolFailures, NamesThatAreNotUtf8Open)
{
    // "walk" is a plain name and can go through Qt. The folder made below cannot, because QString
    // does not carry a lone 0xE9 byte, so it is created by the system call.
    ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(root_) + QStringLiteral("/walk")));
    ASSERT_TRUE(WriteBytes(root_ + "/walk/caf\xE9.mp3", SilentMp3(100)));
    ASSERT_EQ(::mkdir(QByteArray(root_ + "/d\xE9j\xE0").constData(), 0755), 0);
    ASSERT_TRUE(WriteBytes(root_ + "/d\xE9j\xE0/01 song.mp3", SilentMp3(100)));

    // A hex escape takes in every hex digit that follows it. It ends correctly here because a dot
    // comes next, and in the folder's name because "j" and "/" are not hex digits; a name with a
    // letter from a to f there would need its literal split.
    const ToolRun file = Run("zv-tagdump", {"{root}/walk/caf\xE9.mp3"});
    EXPECT_EQ(file.exitCode, 0) << file.errors.toStdString();
    EXPECT_EQ(file.output.count("\"ok\":true"), 1) << file.output.toStdString();
    const ToolRun walk = Run("zv-tagdump", {"{root}/walk"});
    EXPECT_EQ(walk.exitCode, 0) << walk.errors.toStdString();
    // The folder holds just this one file, so walking it must print exactly what naming the file
    // printed, path bytes included.
    EXPECT_EQ(walk.output, file.output);
    const ToolRun scan = Run("zv-scan", {"{root}/d\xE9j\xE0"});
    EXPECT_EQ(scan.exitCode, 0) << scan.errors.toStdString();
    EXPECT_EQ(scan.output.count("\"songs\":1"), 1) << scan.output.toStdString();
}

// A file or folder the system will not let this user write. Root writes past permissions, so
// for root the immutable attribute stands in (where the file system and the rights allow it).
class ReadOnlyFiles : public ToolFailures {
protected:
    // Locks are undone after every test, even a skipped one, since otherwise the test folder could
    // not be removed.
    void TearDown() override
    {
        ToolFailures::TearDown();
        for (const QByteArray& path : locked_) {
            // The immutable attribute has to go first: while it is set, the system refuses the
            // chmod that follows, even to root.
            if (::geteuid() == 0)
                zv::test::runTool(QStringLiteral("chattr"), {QStringLiteral("-i"), QString::fromUtf8(path)});
            ::chmod(path.constData(), 0755);
        }
    }

    // Takes write permission away and, for root, also sets the immutable attribute. It returns
    // false if the path could not be locked. The mode has to be changed first, because an
    // immutable file no longer accepts a chmod.
    bool Lock(const QByteArray& path, mode_t mode)
    {
        if (::chmod(path.constData(), mode) != 0)
            return false;
        // Recorded before chattr is tried, so TearDown restores the mode even if chattr fails.
        locked_.append(path);
        // For an ordinary user the mode is enough, and the short circuit means that chattr is not
        // started.
        return ::geteuid() != 0
            || zv::test::runTool(QStringLiteral("chattr"), {QStringLiteral("+i"), QString::fromUtf8(path)});
    }

    // The paths whose mode Lock has changed, for TearDown to restore.
    QList<QByteArray> locked_;
};

TEST_F(ReadOnlyFiles, AreNamedWithTheSystemsReason)
{
    ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(root_ + "/ro-file")));
    ASSERT_TRUE(QDir().mkpath(QString::fromUtf8(root_ + "/ro-folder")));
    // Both songs must be written before the locks are set; afterwards nothing can be created in
    // ro-folder.
    ASSERT_TRUE(WriteBytes(root_ + "/ro-file/song.mp3", SilentMp3(100)));
    ASSERT_TRUE(WriteBytes(root_ + "/ro-folder/song.mp3", SilentMp3(100)));
    if (!Lock(root_ + "/ro-file/song.mp3", 0444) || !Lock(root_ + "/ro-folder", 0555))
        GTEST_SKIP() << "files cannot be made read-only for this user here (root without chattr)";
    // The two kinds of lock fail with different errors: a write refused by the mode bits gives
    // EACCES, one refused by the immutable attribute gives EPERM.
    const QByteArray denied = std::strerror(::geteuid() == 0 ? EPERM : EACCES);

    // The reasons are only beginnings here; the system's text is added when the line is built. In
    // the second row the song itself is not locked, only its folder, and the message has to say
    // so.
    const BadInput cases[] = {
        {"zv-tagedit",
         {"{root}/ro-file/song.mp3", "--title", "T"},
         1,
         "{root}/ro-file/song.mp3",
         "saving the tags failed: "},
        {"zv-tagedit",
         {"{root}/ro-folder/song.mp3", "--title", "T"},
         1,
         "{root}/ro-folder/song.mp3",
         "saving the tags failed: the folder: "},
        {"zv-scan",
         {"{root}/music", "--cache", "{root}/ro-folder/MusicDB.mpc"},
         1,
         "{root}/ro-folder/MusicDB.mpc",
         "the folder: "},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(At(c.file).toStdString());
        const ToolRun run = Run(c.tool, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // For an ordinary user the first row ends with "saving the tags failed: Permission
        // denied".
        const QByteArray line = QByteArray(c.tool) + ": " + At(c.file) + ": " + c.reason + denied + '\n';
        EXPECT_TRUE(run.errors.contains(line)) << run.errors.toStdString();
    }
}

}  // namespace
