// The disk action records: how a rename completes, which records give no action, the names.
#include "library/monitor/disk_action.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks how change records become disk actions, and when they become none. `FromNotify` turns an
// old-name record into a pending item that the caller owns, and `CompleteRename` then fills in
// that same item and returns whether it should be posted. The table-driven test runs this two-step
// path for pairs of file kinds. The remaining tests look at single records, at items built
// directly through the constructor, and at the action names.
struct RenameCase {
    const char* label;
    const char* oldPath;
    const char* newPath;
    bool posted;
    int action;
    const char* path;
};

class CompleteRenameTable : public testing::TestWithParam<RenameCase> {};

TEST_P(CompleteRenameTable, DecidesTheAction)
{
    const RenameCase& c = GetParam();
    std::unique_ptr<TDiskActionData> item(
        TDiskActionData::FromNotify(TDiskActionData::kNotifyOldName, QString::fromUtf8(c.oldPath), 1));
    // Stops the case here on a null item, which the checks below would otherwise dereference.
    ASSERT_TRUE(item);
    const bool posted = TDiskActionData::CompleteRename(item.get(), TDiskActionData::kNotifyNewName,
                                                        QString::fromUtf8(c.newPath));
    EXPECT_EQ(posted, c.posted);
    // A dropped rename is judged by the return value alone, so the 0 and empty path in its row are
    // never compared.
    if (c.posted) {
        EXPECT_EQ(item->ActionCode, c.action);
        EXPECT_EQ(item->Path, QString::fromUtf8(c.path));
    }
}

// The kinds on both sides decide the result: a.txt to a.mp3 is an addition under the new path,
// a.mp3 to a.txt a removal under the old one. When the kind stays the same, Path keeps the old
// name. Labels become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Renames, CompleteRenameTable,
                         testing::Values(RenameCase {"TextToMusicIsAdded", "/m/a.txt", "/m/a.mp3", true,
                                                     TDiskActionData::kAdded, "/m/a.mp3"},
                                         RenameCase {"MusicToTextIsRemoved", "/m/a.mp3", "/m/a.txt", true,
                                                     TDiskActionData::kRemoved, "/m/a.mp3"},
                                         RenameCase {"MusicToMusicIsRenamed", "/m/a.mp3", "/m/b.ogg", true,
                                                     TDiskActionData::kRenamed, "/m/a.mp3"},
                                         RenameCase {"MusicToPictureIsDropped", "/m/a.mp3", "/m/a.jpg", false,
                                                     0, ""},
                                         RenameCase {"TextToTextIsARename", "/m/a.txt", "/m/b.txt", true,
                                                     TDiskActionData::kRenamed, "/m/a.txt"}),
                         [](const auto& testInfo) { return std::string(testInfo.param.label); });

TEST(DiskAction, OnlyANewNameRecordCompletesARename)
{
    std::unique_ptr<TDiskActionData> item(
        TDiskActionData::FromNotify(TDiskActionData::kNotifyOldName, "/m/a.mp3", 1));
    // Both paths are music, a pair that would complete with a new-name record, so only the record
    // code can cause the refusal.
    EXPECT_FALSE(TDiskActionData::CompleteRename(item.get(), TDiskActionData::kNotifyAdded, "/m/b.mp3"));
}

TEST(DiskAction, PendingRenameIsNotComplete)
{
    std::unique_ptr<TDiskActionData> item(
        TDiskActionData::FromNotify(TDiskActionData::kNotifyOldName, "/m/a.mp3", 1));
    EXPECT_FALSE(item->IsComplete());
}

TEST(DiskAction, ModifiedTextFileGivesNothing)
{
    EXPECT_EQ(TDiskActionData::FromNotify(TDiskActionData::kNotifyModified, "/m/notes.txt", 1), nullptr);
}

TEST(DiskAction, LoneNewNameGivesNothing)
{
    EXPECT_EQ(TDiskActionData::FromNotify(TDiskActionData::kNotifyNewName, "/m/a.mp3", 1), nullptr);
}

// Unlike a modification, an addition yields an item even for a text file.
TEST(DiskAction, AddedTextFileIsAFile)
{
    std::unique_ptr<TDiskActionData> item(
        TDiskActionData::FromNotify(TDiskActionData::kNotifyAdded, "/m/notes.txt", 1));
    EXPECT_TRUE(item->IsFile);
}

// `FromEvent` is stricter than `FromNotify`, which accepts this same addition.
TEST(DiskAction, EventOfAnAddedTextFileGivesNothing)
{
    EXPECT_EQ(TDiskActionData::FromEvent(TDiskActionData::kAdded, "/m/notes.txt"), nullptr);
}

TEST(DiskAction, EventOfARemovalGivesNothing)
{
    // The path is music, so the null result comes from the action, not the extension.
    EXPECT_EQ(TDiskActionData::FromEvent(TDiskActionData::kRemoved, "/m/a.mp3"), nullptr);
}

TEST(DiskAction, KindCountsMusicOnceAndPicturesTwice)
{
    const TDiskActionData music(TDiskActionData::kAdded, 0, "/m/a.mp3");
    const TDiskActionData picture(TDiskActionData::kAdded, 0, "/m/a.jpg");
    EXPECT_EQ(music.Kind, 1);
    EXPECT_EQ(picture.Kind, 2);
}

TEST(DiskAction, HintZeroTakesAPathWithoutExtensionForAFolder)
{
    // With hint 0 the path text decides: "Album" has no extension, so it counts as a folder.
    const TDiskActionData item(TDiskActionData::kRemoved, 0, "/m/Album");
    EXPECT_TRUE(item.IsFolder());
}

TEST(DiskAction, FolderOfAFileIsItsParent)
{
    const TDiskActionData item(TDiskActionData::kAdded, 1, "/m/Album/a.mp3");
    EXPECT_EQ(item.GetFolder(), QStringLiteral("/m/Album"));
}

TEST(DiskAction, ActionNames)
{
    // Codes 1 to 4 are the real actions; 0 and 5 probe just outside them on either side and get
    // different names.
    const QStringList names {TDiskActionData::ActionName(0), TDiskActionData::ActionName(1),
                             TDiskActionData::ActionName(2), TDiskActionData::ActionName(3),
                             TDiskActionData::ActionName(4), TDiskActionData::ActionName(5)};
    EXPECT_EQ(names, QStringList({"unknown", "added", "removed", "modified", "renamed", "invalid"}));
}

}  // namespace
