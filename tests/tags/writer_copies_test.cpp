// The copies through which the Ogg Vorbis and ASF writers replace a file: made exclusively
// beside the real file, with its mode, never through a link, and cleaned up after a crash.
#include "platform/files/replacement_copy.h"
#include "platform/wmf/asf_editor.h"
#include "tags/ogg/ogg_vorbis.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/tones.h"
#include "tests/support/tool_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace zv::test;

namespace {

// The title is 9 + 3,000 = 3,009 characters long, meant to outgrow the room of the old one. Its
// first word is what Retitled looks for in the Ogg file.
const QString kNewTitle = QStringLiteral("Retitled ") + QString(3000, QLatin1Char('x'));

// A folder of its own under the test's folder (the tests look at its entries).
QString Folder(const QString& name)
{
    // A folder that exists already is kept with its contents, so tests that count entries need a
    // name of their own.
    const QString folder = zv::test::TempEnv::root() + QLatin1Char('/') + name;
    QDir().mkpath(folder);
    return folder;
}

// Rewrites the title so long that the writer has to copy the file whole.
bool TagThroughCopy(const QString& path)
{
    if (path.endsWith(QLatin1String(".ogg"))) {
        TOggVorbis ogg;
        if (!ogg.ReadFromFile(path))
            return false;
        ogg.Title = kNewTitle;
        return ogg.SaveToFile(path);
    }
    auto editor = wmf::WMCreateEditor();
    // The chain stops at the first step that fails, so nothing is flushed unless the title was
    // changed.
    return editor->Open(path)
        && editor->ModifyAttribute(QStringLiteral("Title"), wmf::AttributeType::String,
                                   wmf::TextValue(kNewTitle))
        && editor->Flush();
}

// Reads the file through a new object, so the answer comes from the disk and not from what the
// writer still holds. The Ogg title is compared by its beginning, the WMA title whole.
bool Retitled(const QString& path)
{
    if (path.endsWith(QLatin1String(".ogg"))) {
        TOggVorbis ogg;
        return ogg.ReadFromFile(path) && ogg.Title.startsWith(QLatin1String("Retitled"));
    }
    auto editor = wmf::WMCreateEditor();
    // The attribute is looked at while the editor it came from is still in scope.
    const wmf::Attribute* title
        = editor->Open(path) ? editor->FindAttribute(QStringLiteral("Title")) : nullptr;
    return title && wmf::ValueText(title->Value) == kNewTitle;
}

// A one-second tone as "song.<extension>" in the folder.
QString Song(const QString& folder, const QString& extension)
{
    const QString tone = extension == QLatin1String("ogg")
        ? oggTone(QStringLiteral("copies.ogg"), 1, {QStringLiteral("-c"), QStringLiteral("TITLE=Old")})
        : ffmpegTone(QStringLiteral("copies.wma"), 1,
                     {QStringLiteral("-c:a"), QStringLiteral("wmav2"), QStringLiteral("-metadata"),
                      QStringLiteral("title=Old")});
    // privateCopy gets its target relative to the test's root, hence the conversion of the
    // folder's full path. A tone that could not be made gives an empty path, which the tests check
    // first.
    return tone.isEmpty() ? QString()
                          : privateCopy(tone,
                                        QDir(zv::test::TempEnv::root()).relativeFilePath(folder)
                                            + QStringLiteral("/song.") + extension);
}

int EntriesIn(const QString& folder)
{
    // Hidden files are counted because a writer's leftover copy starts with a dot and would go
    // unnoticed otherwise.
    return int(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size());
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // ASSERT_TRUE ends only this helper, not the test that called it.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

bool IsLink(const QString& path)
{
    // lstat looks at the link itself, where the stat in ModeOf follows it to the file behind.
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

mode_t ModeOf(const QString& path)
{
    // The mask drops the file type and keeps the permission bits: 0100640 becomes 0640. A file
    // that cannot be looked at gives 0.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// The parameter is the file extension, which also picks the writer. It is part of the folder
// names, so the Ogg and WMA runs do not meet in one folder's counts.
class WriterCopies : public ::testing::TestWithParam<const char*> {
protected:
    QString Extension() const { return QString::fromLatin1(GetParam()); }
};

}  // namespace

TEST_P(WriterCopies, ALinkNamedLikeTheOldCopyIsNeverFollowed)
{
    const QString folder = Folder(QStringLiteral("link-") + Extension());
    const QString path = Song(folder, Extension());
    ASSERT_FALSE(path.isEmpty());
    const QString victim = Folder(QStringLiteral("victims")) + QStringLiteral("/other.") + Extension();
    WriteBytes(victim, "precious");
    // The link takes the name of the song with a tilde. A writer that opened that name for its
    // copy would overwrite the victim through it.
    ASSERT_TRUE(QFile::link(victim, path + QLatin1Char('~')));
    ASSERT_TRUE(TagThroughCopy(path));
    EXPECT_EQ(readFile(victim), QByteArray("precious"));
    EXPECT_TRUE(IsLink(path + QLatin1Char('~')));
    // The song must be a file of its own afterwards. Renaming the link over it would have made it
    // a link.
    EXPECT_FALSE(IsLink(path));
    EXPECT_TRUE(Retitled(path));
}

TEST_P(WriterCopies, AUserFileNamedLikeTheOldCopyIsKept)
{
    const QString path = Song(Folder(QStringLiteral("tilde-") + Extension()), Extension());
    ASSERT_FALSE(path.isEmpty());
    WriteBytes(path + QLatin1Char('~'), "my backup");
    ASSERT_TRUE(TagThroughCopy(path));
    EXPECT_EQ(readFile(path + QLatin1Char('~')), QByteArray("my backup"));
    EXPECT_TRUE(Retitled(path));
}

TEST_P(WriterCopies, TheFileKeepsItsModeAndAStaleCopyIsRemoved)
{
    const QString folder = Folder(QStringLiteral("mode-") + Extension());
    const QString path = Song(folder, Extension());
    ASSERT_FALSE(path.isEmpty());
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    // What a write killed half-way left behind.
    const QString stale = folder + QStringLiteral("/.song.") + Extension() + QStringLiteral("~zvab12cd");
    // The leftover has the form of a hidden copy of this song: a dot, the song's name, "~zv" and
    // six more characters. The next write of the same song is expected to clear it away.
    WriteBytes(stale, "half");
    ASSERT_TRUE(TagThroughCopy(path));
    EXPECT_EQ(ModeOf(path), mode_t(0640));
    EXPECT_FALSE(QFileInfo::exists(stale));
    // The one entry is the song: both the stale copy and the one just used are gone.
    EXPECT_EQ(EntriesIn(folder), 1);
}

TEST_P(WriterCopies, ASongReachedThroughALinkIsWrittenWhereItLies)
{
    const QString realFolder = Folder(QStringLiteral("real-") + Extension());
    const QString real = Song(realFolder, Extension());
    ASSERT_FALSE(real.isEmpty());
    const QString linkFolder = Folder(QStringLiteral("links-") + Extension());
    const QString link = linkFolder + QStringLiteral("/linked.") + Extension();
    ASSERT_TRUE(QFile::link(real, link));
    ASSERT_TRUE(TagThroughCopy(link));
    // Replacing the link by a file would leave the real song with its old title. So the link must
    // stay a link, the real file carry the new title, and neither folder hold a leftover copy.
    EXPECT_TRUE(IsLink(link));
    EXPECT_TRUE(Retitled(real));
    EXPECT_EQ(EntriesIn(linkFolder), 1);
    EXPECT_EQ(EntriesIn(realFolder), 1);
}

INSTANTIATE_TEST_SUITE_P(OggAndWma, WriterCopies, ::testing::Values("ogg", "wma"));

TEST(ReplacementCopy, IsCreatedWithTheFilesModeWhateverTheUmask)
{
    const QString path = Folder(QStringLiteral("copy-mode")) + QStringLiteral("/file.bin");
    WriteBytes(path, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0664), 0);
    // Under this umask a file created with 0664 would get 0600, so the mode has to be set apart
    // from the creation. The old umask is put back before the first check that could end the test.
    const mode_t saved = ::umask(077);
    TReplacementCopy copy;
    const bool opened = copy.Open(path);
    ::umask(saved);
    ASSERT_TRUE(opened);
    struct stat st {};
    // The mode is read through the copy's own descriptor, before Commit, so it must be right while
    // the copy is still being written.
    ASSERT_EQ(::fstat(copy.Handle(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0664));
    ASSERT_EQ(::write(copy.Handle(), "new", 3), 3);
    ASSERT_TRUE(copy.Commit());
    EXPECT_EQ(readFile(path), QByteArray("new"));
    EXPECT_EQ(ModeOf(path), mode_t(0664));
}

TEST(ReplacementCopy, AnUncommittedCopyLeavesNothingBehind)
{
    const QString path = Folder(QStringLiteral("copy-dropped")) + QStringLiteral("/file.bin");
    WriteBytes(path, "old");
    {
        // The inner block ends the copy's life without a Commit. Its destructor must remove the
        // copy and leave the old bytes in place, with one entry in the folder.
        TReplacementCopy copy;
        ASSERT_TRUE(copy.Open(path));
        ASSERT_EQ(::write(copy.Handle(), "new", 3), 3);
    }
    EXPECT_EQ(readFile(path), QByteArray("old"));
    EXPECT_EQ(EntriesIn(QFileInfo(path).path()), 1);
}
