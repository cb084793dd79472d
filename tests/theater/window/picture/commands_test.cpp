/*
 * Checks how a main picture is renamed on disk by template: first the table from rename tag to
 * template index, then the rename itself on real files in a temporary folder. The recording link
 * stands in for the album's bitmap manager, so the test can compare the reported paths with what
 * the folder holds afterwards. The steps of the rename test build on each other, since the second
 * picture takes the name the first one received.
 */
#include "covers/manager/album_bitmaps_link.h"
#include "theater/window/picture/commands.h"

#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class RecordingLink : public TAlbumBitmapsLink {
public:
    void IgnoreDiskPath(const QString& path) override { ignored << path; }
    void UnignoreDiskPath(const QString&) override {}
    void ReportAddedFile(const QString&) override {}
    void FileModified(const QString&, bool) override {}
    void FileAdded(const QString& name, bool) override { added << name; }
    void FileDeleted(const QString& name, bool) override { deleted << name; }
    void SelectFile(const QString&) override {}
    bool CreateCopyInAlbumFolder() const override { return true; }
    bool OverwriteImageInAlbumFolder() const override { return false; }
    int MainPictureMode() const override { return 1; }

    QStringList ignored, added, deleted;
};

// ASSERT_TRUE needs a void function and leaves only this helper when it fails, not the calling
// test. The bytes are on disk on return because the QFile closes as it goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(MainPictureCommands, EachRenameItemUsesItsOwnTemplate)
{
    // -1 stands for no template, and RenamePictureByTemplate answers it with an empty path. Index
    // 4 is the one the rename test passes.
    const std::pair<int, int> tags[]
        = {{RenameTags::kFront, -1}, {RenameTags::kBack, 1},        {RenameTags::kCD, 2},
           {RenameTags::kInlet, 3},  {RenameTags::kFrontInside, 4}, {RenameTags::kOther, -1}};
    for (const auto& [tag, index] : tags)
        EXPECT_EQ(RenameTemplateIndex(tag), index) << tag;
}

TEST(MainPictureCommands, FrontInsideRenamesWithoutReplacingAFileOfThatName)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("scan7.jpg"));
    writeFile(picture, "new picture");
    RecordingLink link;
    const QString first
        = RenamePictureByTemplate(picture, QStringLiteral("Artist"), QStringLiteral("Album"), 4, link);
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("FrontInside-Artist-Album.jpg"));
    EXPECT_EQ(zv::test::readFile(first), QByteArray("new picture"));
    EXPECT_FALSE(QFileInfo::exists(picture));
    // Whole lists are compared, so exactly one deletion and one addition may have been reported.
    // This has to come before the second rename, which uses the same link.
    EXPECT_EQ(link.deleted, QStringList {picture});
    EXPECT_EQ(link.added, QStringList {first});

    // A second picture renamed so keeps the first under another name.
    const QString second = dir.filePath(QStringLiteral("scan8.jpg"));
    writeFile(second, "second picture");
    // The same path comes back: the newcomer gets the template's name and the earlier file moves
    // aside.
    EXPECT_EQ(RenamePictureByTemplate(second, QStringLiteral("Artist"), QStringLiteral("Album"), 4, link),
              first);
    EXPECT_EQ(zv::test::readFile(first), QByteArray("second picture"));
    // The folder is listed because the test does not presume the name given to the displaced file.
    // Two files means scan8.jpg is gone and nothing was lost.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 2);
    QStringList contents;
    for (const QString& f : files)
        contents << QString::fromLatin1(zv::test::readFile(dir.filePath(f)));
    EXPECT_TRUE(contents.contains(QStringLiteral("new picture")));

    EXPECT_TRUE(RenamePictureByTemplate(dir.filePath(QStringLiteral("gone.jpg")), QStringLiteral("A"),
                                        QStringLiteral("B"), 4, link)
                    .isEmpty());
    // The file exists here, so the index of -1 alone causes the empty result.
    EXPECT_TRUE(RenamePictureByTemplate(first, QStringLiteral("A"), QStringLiteral("B"), -1, link).isEmpty());
}
