/*
 * Checks how file events, such as deleted, renamed, added or modified pictures, are carried over
 * into the albums' picture records. Each test places records with known file names, reports one
 * event to TPictureFileChanges and reads the result from the returned flags, the item and kind it
 * fills in, and the records' pending loads. Added and modified files are merely queued here: the
 * tests look at the request and do not merge a decoded picture. The last tests run whole
 * operations, storing a front picture and deleting the shown one, with real files on disk.
 */
#include "covers/store/front_picture_store.h"
#include "covers/store/full_image_manager.h"
#include "covers/manager/picture_file_changes.h"
#include "foundation/files/wide_paths.h"
#include "foundation/text/string_list.h"
#include "library/model/album_texts.h"
#include "library/monitor/disk_action.h"
#include "tests/covers/recording_theater.h"

#include <QFile>

#include <set>

namespace {

// Creates missing parent folders first, since QFile does not. The file is closed when the object
// goes out of scope, so the bytes are on disk once this returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(ExtractFileDirW(path));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// Connects the object under test to the manager and main picture of the base fixture, which are
// constructed before it.
class PictureFileChangesTest : public MainPictureTest {
protected:
    PictureFileChangesTest() : changes_(*manager_, *main_)
    {
        store_ = TFullImageManager::AlbumStoreFolder(&album_);
        vault_ = TFullImageManager::VaultFolder(&album_);
    }

    TPictureFileChanges changes_;
    QString store_;
    QString vault_;
    // This and kind_ are filled in by the calls under test. Starting from null and 0 lets a test
    // see that an event without effect left them alone.
    TModelItem* item_ = nullptr;
    int kind_ = 0;
};

// The kinds whose record shows the deleted file, and the flags FileDeleted must return for them.
struct DeleteCase {
    std::vector<int> kindsShowingTheFile;
    int flags;
};

class FileDeletedFlags : public PictureFileChangesTest, public testing::WithParamInterface<DeleteCase> {};

// The event names the file in different letter case than the records do and must still match. The
// item is reported just when some record lost a picture.
TEST_P(FileDeletedFlags, ByTheKindsThatLostAPicture)
{
    const QString file = QStringLiteral("/m/Jazz/folder.jpg");
    // Starts at 1 because 0 is not a picture kind.
    for (int kind = 1; kind < kPictureKindCount; ++kind) {
        const bool shows
            = std::count(GetParam().kindsShowingTheFile.begin(), GetParam().kindsShowingTheFile.end(), kind)
            > 0;
        // Each record gets a second picture, so losing one does not empty it and bring
        // placeholders into play.
        withPictures(&album_, kind,
                     {shows ? file : QStringLiteral("/m/other.jpg"), QStringLiteral("/m/x.jpg")});
    }
    EXPECT_EQ(changes_.FileDeleted(QStringLiteral("/m/Jazz/Folder.JPG"), item_, false, false),
              GetParam().flags);
    EXPECT_EQ(item_, GetParam().flags ? &album_ : nullptr);
}

// Album and artist records contribute 1, the other kinds 0x400. The bits are combined and not
// added up: cover with album gives 0x401, and three kinds of the second group still give 0x400.
INSTANTIATE_TEST_SUITE_P(Kinds, FileDeletedFlags,
                         testing::Values(DeleteCase {{}, 0}, DeleteCase {{pkAlbum}, 1},
                                         DeleteCase {{pkArtist}, 1}, DeleteCase {{pkSmallCover}, 0x400},
                                         DeleteCase {{pkCover, pkAlbum}, 0x401},
                                         DeleteCase {{pkPlaylist, pkMosaic, pkCompilation}, 0x400}));

// One folder event removes a single picture per record, even though two lie below the folder:
// three pictures become two.
TEST_F(PictureFileChangesTest, DeletingAFolderTakesOnePictureBelowIt)
{
    TPicInfo* record = withPictures(&album_, pkAlbum,
                                    {QStringLiteral("/m/Jazz/scans/a.jpg"),
                                     QStringLiteral("/m/Jazz/scans/b.jpg"), QStringLiteral("/m/Jazz/c.jpg")});
    EXPECT_EQ(changes_.FileDeleted(QStringLiteral("/m/Jazz/scans"), item_, true, false), 1);
    EXPECT_EQ(record->Count(), 2);
}

// A rename changes the path inside the record and reports the same flags as a deletion, 1 for the
// album and 0x400 for the cover. Positions are tested with >= 0 because a new name may sort
// differently.
TEST_F(PictureFileChangesTest, RenamedPicturesFollowTheirFile)
{
    TPicInfo* record
        = withPictures(&album_, pkAlbum, {QStringLiteral("/m/a.jpg"), QStringLiteral("/m/b.jpg")});
    TPicInfo* cover = withPictures(&album_, pkCover, {QStringLiteral("/m/c.jpg")});
    EXPECT_EQ(changes_.FileRenamed(QStringLiteral("/m/b.jpg"), QStringLiteral("/m/front b.jpg"), false), 1);
    EXPECT_GE(record->IndexOfFile(QStringLiteral("/m/front b.jpg")), 0);
    EXPECT_EQ(record->IndexOfFile(QStringLiteral("/m/b.jpg")), -1);
    EXPECT_EQ(cover->FileNameAt(0), QStringLiteral("/m/c.jpg"));
    EXPECT_EQ(changes_.FileRenamed(QStringLiteral("/m/c.jpg"), QStringLiteral("/m/d.jpg"), false), 0x400);
}

// Just the leading folder is exchanged, so the picture under "/m/Other" keeps its path and none is
// lost.
TEST_F(PictureFileChangesTest, RenamedFolderKeepsThePicturesUnderTheirNewPaths)
{
    TPicInfo* record
        = withPictures(&album_, pkAlbum, {QStringLiteral("/m/Jazz/a.jpg"), QStringLiteral("/m/Other/b.jpg")});
    changes_.MoveAllFolders(QStringLiteral("/m/Jazz"), QStringLiteral("/m/Jazz (1978)"));
    EXPECT_EQ(record->Count(), 2);
    EXPECT_GE(record->IndexOfFile(QStringLiteral("/m/Jazz (1978)/a.jpg")), 0);
    EXPECT_GE(record->IndexOfFile(QStringLiteral("/m/Other/b.jpg")), 0);
}

// Both records show a file from the store, yet the new picture is requested for the album record
// alone; the cover holds one picture and is left as it is.
TEST_F(PictureFileChangesTest, AddedStorePictureLoadsIntoTheAlbumRecord)
{
    TPicInfo* record = withPictures(&album_, pkAlbum, {JoinPath(store_, QStringLiteral("front.jpg"))});
    TPicInfo* cover = withPictures(&album_, pkCover, {JoinPath(store_, QStringLiteral("front.jpg"))});
    const QString added = JoinPath(store_, QStringLiteral("back.jpg"));
    EXPECT_EQ(changes_.FileAdded(added, item_, false, kind_), TPictureFileChanges::kAlbumPictureAdded);
    EXPECT_EQ(kind_, pkAlbum);
    EXPECT_EQ(item_, &album_);
    ASSERT_TRUE(record->IsLoading());
    // The newest request stands at the end and must name the added file, so that a single file is
    // decoded and not the whole album.
    EXPECT_EQ(record->PendingLoads.back()->FileName, added);
    EXPECT_FALSE(cover->IsLoading());
}

TEST_F(PictureFileChangesTest, AddedArtistPicture)
{
    TPicInfo* record = withPictures(&album_, pkArtist, {QStringLiteral("/m/a.jpg")});
    const QString added = JoinPath(TArtist::GetImageFolder(&album_), QStringLiteral("queen live.jpg"));
    EXPECT_EQ(changes_.FileAdded(added, item_, false, kind_), TPictureFileChanges::kArtistPictureAdded);
    EXPECT_EQ(kind_, pkArtist);
    EXPECT_TRUE(record->IsLoading());
}

// The folder belongs to no record, so there are no flags, no item and nothing to load.
TEST_F(PictureFileChangesTest, AFileNoRecordUsesChangesNothing)
{
    withPictures(&album_, pkAlbum, {QStringLiteral("/m/a.jpg")});
    EXPECT_EQ(changes_.FileAdded(QStringLiteral("/elsewhere/x.jpg"), item_, false, kind_), 0);
    EXPECT_EQ(item_, nullptr);
}

struct VaultCase {
    const char* name;
    bool loads;
};

class AddedVaultFiles : public PictureFileChangesTest, public testing::WithParamInterface<VaultCase> {};

// The two names differ just in their second number: the one with 80 is loaded, the one with 40 is
// not. No such file is written, so the decision has to come from the path.
TEST_P(AddedVaultFiles, OnlyGoodEnoughOnesLoad)
{
    TPicInfo* record = withPictures(&album_, pkAlbum, {JoinPath(store_, QStringLiteral("front.jpg"))});
    const QString added = JoinPath(vault_, QString::fromUtf8(GetParam().name));
    changes_.FileAdded(added, item_, false, kind_);
    EXPECT_EQ(record->IsLoading(), GetParam().loads);
}

INSTANTIATE_TEST_SUITE_P(Scores, AddedVaultFiles,
                         testing::Values(VaultCase {"4-80-500x500-11-22-.jpg", true},
                                         VaultCase {"4-40-500x500-11-22-.jpg", false}));

// The file is the first picture of the cover, so the thumbnail made from it is stale and must go.
// The return value stays 0 although a load was queued and the item reported; callers cannot read
// "nothing happened" from it.
TEST_F(PictureFileChangesTest, ModifiedShownFileLoadsAgainAndOutdatesTheThumbnail)
{
    const QString first = JoinPath(album_.Folder, QStringLiteral("folder.jpg"));
    TPicInfo* cover = withPictures(&album_, pkCover, {first});
    writeFile(album_.GetThumbnailPath(), "thumb");
    EXPECT_EQ(changes_.FileModified(first, item_, false, kind_), 0);
    EXPECT_TRUE(cover->IsLoading());
    EXPECT_EQ(cover->PendingLoads.back()->FileName, first);
    EXPECT_EQ(item_, &album_);
    EXPECT_FALSE(QFile::exists(album_.GetThumbnailPath()));
}

// A later picture is loaded again too, but the thumbnail does not depend on it and stays.
TEST_F(PictureFileChangesTest, ModifiedLaterPictureKeepsTheThumbnail)
{
    const QString second = JoinPath(album_.Folder, QStringLiteral("back.jpg"));
    TPicInfo* record
        = withPictures(&album_, pkAlbum, {JoinPath(album_.Folder, QStringLiteral("folder.jpg")), second});
    writeFile(album_.GetThumbnailPath(), "thumb");
    changes_.FileModified(second, item_, false, kind_);
    EXPECT_TRUE(record->IsLoading());
    EXPECT_TRUE(QFile::exists(album_.GetThumbnailPath()));
}

// When no record shows the file, the event takes the path of an added one, which is why the kind
// is filled in and a load is queued.
TEST_F(PictureFileChangesTest, ModifiedFileNoRecordShowsIsHandledAsAdded)
{
    TPicInfo* record = withPictures(&album_, pkAlbum, {JoinPath(store_, QStringLiteral("front.jpg"))});
    const QString added = JoinPath(store_, QStringLiteral("inlay.jpg"));
    changes_.FileModified(added, item_, false, kind_);
    EXPECT_TRUE(record->IsLoading());
    EXPECT_EQ(kind_, pkAlbum);
}

// The second half takes the path off again, so the process-wide list is left without it.
TEST_F(PictureFileChangesTest, TheLinkKeepsTheIgnoreList)
{
    const QString path = JoinPath(store_, QStringLiteral("front.jpg"));
    changes_.IgnoreDiskPath(path);
    EXPECT_GE(gIgnoredDiskPaths->IndexOf(path), 0);
    changes_.UnignoreDiskPath(path);
    EXPECT_EQ(gIgnoredDiskPaths->IndexOf(path), -1);
}

// The selection goes to main_->AlbumRecord, so this has to be set before SelectFile is called.
TEST_F(PictureFileChangesTest, TheLinkSelectsInTheMainAlbumRecord)
{
    main_->AlbumRecord
        = withPictures(&album_, pkAlbum, {QStringLiteral("/m/a.jpg"), QStringLiteral("/m/b.jpg")});
    changes_.SelectFile(QStringLiteral("/m/b.jpg"));
    EXPECT_EQ(main_->AlbumRecord->Index, 1);
    manager_->Mode = 2;
    EXPECT_EQ(changes_.MainPictureMode(), 2);
}

// Runs the whole exchange: the new picture takes the place of front.jpg in the store and the
// former front moves to the vault, leaving one file in each folder.
TEST_F(PictureFileChangesTest, StoringAFrontUpdatesTheShownRecords)
{
    manager_->StoreImageCopyInAlbumDir = false;
    const QString oldFront = JoinPath(store_, QStringLiteral("front.jpg"));
    writeFile(oldFront, "old front bytes");
    TPicInfo* record = withPictures(&album_, pkAlbum, {oldFront});
    main_->AlbumRecord = record;
    const QString source = JoinPath(album_.Folder, QStringLiteral("new.jpg"));
    // Longer than the old content, 23 bytes against 15, so the two files differ in size as well.
    writeFile(source, "new front bytes, longer");
    ASSERT_TRUE(StoreFrontPicture(&album_, source, false, nullptr, &changes_));
    EXPECT_EQ(QDir(store_).entryList(QDir::Files), QStringList {QStringLiteral("front.jpg")});
    EXPECT_EQ(QDir(vault_).entryList(QDir::Files).size(), 1);
    // The shown front is decoded again, and the old one's vault copy is offered as added.
    EXPECT_TRUE(record->IsLoading());
    // Several loads may be pending at once, so their names are collected and the check does not
    // depend on their order.
    std::set<QString> loading;
    for (const auto& change : record->PendingLoads)
        loading.insert(change->FileName);
    EXPECT_EQ(loading.count(oldFront), 1u);
    // The path is still on the ignore list after the call has returned.
    EXPECT_GE(gIgnoredDiskPaths->IndexOf(oldFront), 0);
}

// Deleting happens in two stages: a shown picture first moves to the album's folder of deleted
// pictures, and deleting it from there sends it to the desktop trash.
TEST_F(PictureFileChangesTest, DeletingTheShownPictureEndsInTheTrash)
{
    const QString scan = JoinPath(album_.Folder, QStringLiteral("scan.jpg"));
    writeFile(scan, "scan bytes");
    writeFile(JoinPath(album_.Folder, QStringLiteral("other.jpg")), "keeps the album pictured");
    TPicInfo* record
        = withPictures(&album_, pkAlbum, {scan, JoinPath(album_.Folder, QStringLiteral("other.jpg"))});
    main_->AlbumRecord = record;
    ASSERT_TRUE(main_->DeleteMainPicture(&changes_));
    EXPECT_FALSE(QFile::exists(scan));
    // The window's disk event for the vanished file takes it out of the record.
    EXPECT_EQ(changes_.FileDeleted(scan, item_, false, false), TPictureFileChanges::kMainPictureChanged);
    EXPECT_EQ(record->IndexOfFile(scan), -1);

    const QStringList rejected = QDir(TFullImageManager::DeletedFolder(&album_)).entryList(QDir::Files);
    ASSERT_EQ(rejected.size(), 1);
    const QString again = JoinPath(TFullImageManager::DeletedFolder(&album_), rejected[0]);
    withPictures(&album_, pkAlbum, {again});
    // Makes the picture just placed the current one, since DeleteMainPicture acts on the current
    // picture.
    record->Index = record->Count() - 1;
    ASSERT_TRUE(main_->DeleteMainPicture(&changes_));
    EXPECT_FALSE(QFile::exists(again));
    // The trash lies below XDG_DATA_HOME as the desktop standard lays down, so the test
    // environment has to set that variable.
    const QString trash = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Trash/files");
    EXPECT_TRUE(QDir(trash).entryList(QDir::Files).contains(rejected[0]));
    // This time no disk event is reported in between: the second deletion takes the picture out of
    // the record itself.
    EXPECT_EQ(record->IndexOfFile(again), -1);
}

}  // namespace
