/*
 * Checks the part that picks the large picture beside the covers: stepping through a record's
 * pictures, keeping indexes and strip starts in range, switching between album and artist
 * pictures, and storing or deleting picture files. A test gives records to main_ as AlbumRecord or
 * ArtistRecord, calls one command and reads the record's Index, the strip starts or the files
 * back. The manager's Mode decides which record counts as the main one: 1 takes the album's, 2 the
 * artist's. Index lives in the record itself, so it stays with the pictures when main_ turns to
 * another record.
 */
#include "covers/manager/album_bitmaps_link.h"
#include "covers/manager/main_picture.h"
#include "covers/store/full_image_manager.h"
#include "drawing/elem.h"
#include "foundation/files/wide_paths.h"
#include "library/model/album_texts.h"
#include "tests/covers/recording_theater.h"
#include "tests/support/event_pump.h"

#include <QFile>

namespace {

QStringList numbered(const char* prefix, int count)
{
    QStringList names;
    // numbered("p", 2) gives /m/p0.jpg and /m/p1.jpg, and a count of 0 an empty list. The two
    // arg() calls run one after the other, so a prefix must not contain a place marker such as %1,
    // which the second call would fill.
    for (int i = 0; i < count; ++i)
        names.append(QStringLiteral("/m/%1%2.jpg").arg(QString::fromUtf8(prefix)).arg(i));
    return names;
}

// The store's link for the commands that change files; it only listens.
class QuietLink : public TAlbumBitmapsLink {
public:
    void IgnoreDiskPath(const QString&) override {}
    void UnignoreDiskPath(const QString&) override {}
    void ReportAddedFile(const QString&) override {}
    // Only modified and deleted names are kept, for tests to compare. An added file leaves no
    // trace in this link, so a test cannot conclude anything about additions from it.
    void FileModified(const QString& name, bool) override { modified.append(name); }
    void FileAdded(const QString&, bool) override {}
    void FileDeleted(const QString& name, bool) override { deleted.append(name); }
    void SelectFile(const QString&) override {}
    bool CreateCopyInAlbumFolder() const override { return false; }
    bool OverwriteImageInAlbumFolder() const override { return false; }
    // A fixed answer that does not follow the manager's Mode, so a test that changes Mode still
    // gets 1 from the link.
    int MainPictureMode() const override { return 1; }
    QStringList modified;
    QStringList deleted;
};

struct StepCase {
    int count;
    int index;
    int delta;
    int expected;
};

// WithParamInterface adds GetParam() to the existing fixture, so each StepCase runs with a freshly
// built album_, manager_ and main_.
class MainPictureStepping : public MainPictureTest, public testing::WithParamInterface<StepCase> {};

TEST_P(MainPictureStepping, WrapsAtBothEnds)
{
    const StepCase& c = GetParam();
    TPicInfo* record = withPictures(&album_, pkAlbum, numbered("p", c.count));
    main_->AlbumRecord = record;
    record->Index = c.index;
    int redraws = 0;
    // The first call returns 41, a number the stepping would not produce by itself. Getting it
    // back shows that StepMainPicture redraws and hands on the redraw's result.
    main_->RequestRedraw = [&redraws] { return ++redraws + 40; };
    EXPECT_EQ(main_->StepMainPicture(c.delta), 41);
    EXPECT_EQ(record->Index, c.expected);
}

// With three pictures, 2 + 1 passes the end and gives 0, and 0 - 1 gives 2. Longer steps stay in
// range too: 1 + 5 = 6 ends at 0 and 1 - 5 = -4 at 2. A single picture steps onto itself and is
// still redrawn.
INSTANTIATE_TEST_SUITE_P(Steps, MainPictureStepping,
                         testing::Values(StepCase {3, 0, 1, 1}, StepCase {3, 2, 1, 0}, StepCase {3, 0, -1, 2},
                                         StepCase {3, 1, -1, 0}, StepCase {1, 0, 1, 0}, StepCase {3, 1, 5, 0},
                                         StepCase {3, 1, -5, 2}));

// The stored index past the end (a picture file went) becomes the last picture; one inside
// the list stays, and without pictures nothing changes.
TEST_F(MainPictureTest, ClampingTakesAStoredIndexPastTheEndBackToTheLastPicture)
{
    TPicInfo* record = withPictures(&album_, pkAlbum, {});
    main_->AlbumRecord = record;
    record->Index = 0;
    main_->ClampMainPictureIndex();
    // The last index is the count less one, which would be -1 for an empty record, so the clamp
    // has to leave such a record alone.
    EXPECT_EQ(record->Index, 0) << "no pictures: no last one to go to";

    // AlbumRecord is not set again. The checks below rely on the same album and kind leading to
    // the same record, which main_ already holds.
    record = withPictures(&album_, pkAlbum, numbered("c", 3));
    struct Case {
        int index;
        int expected;
    };
    // With three pictures 3 is the first index past the end and 7 lies well beyond it; both become
    // 2. Indexes 1 and 0 are valid and must not move.
    for (const Case c : {Case {3, 2}, Case {7, 2}, Case {1, 1}, Case {0, 0}}) {
        SCOPED_TRACE(testing::Message() << "index " << c.index);
        record->Index = c.index;
        main_->ClampMainPictureIndex();
        EXPECT_EQ(record->Index, c.expected);
    }
}

TEST_F(MainPictureTest, SteppingWithoutAPictureDoesNothing)
{
    bool redrawn = false;
    main_->RequestRedraw = [&redrawn] {
        redrawn = true;
        return 1;
    };
    // No record has been given to main_, so the answer is -1 and not the 1 that the redraw would
    // return.
    EXPECT_EQ(main_->StepMainPicture(1), -1);
    EXPECT_FALSE(redrawn);
}

TEST_F(MainPictureTest, StepByTheElementsValue)
{
    main_->AlbumRecord = withPictures(&album_, pkAlbum, numbered("p", 4));
    // The element carries the step of -1, which takes index 0 of four pictures round to 3.
    TElem back(-1, 0);
    main_->StepMainPictureClick(&back);
    EXPECT_EQ(main_->GetMainPictureIndex(), 3);
}

TEST_F(MainPictureTest, NextAndPreviousWrap)
{
    // Mode is written directly, which passes by SetMainPictureMode with its event and clamping.
    // From here on the main index is that of the artist record: 0 back to 2, on to 0, then 1,
    // which GetArtistPictureIndex reads as well.
    manager_->Mode = 2;
    main_->ArtistRecord = withPictures(&album_, pkArtist, numbered("a", 3));
    main_->ShowPreviousMainPicture();
    EXPECT_EQ(main_->GetMainPictureIndex(), 2);
    main_->ShowNextMainPicture();
    EXPECT_EQ(main_->GetMainPictureIndex(), 0);
    main_->ShowNextMainPicture();
    EXPECT_EQ(main_->GetArtistPictureIndex(), 1);
}

TEST_F(MainPictureTest, SameModeFiresNoEvent)
{
    int changes = 0;
    manager_->OnModeChange = [&changes, this](TAlbumBitmaps* sender) {
        EXPECT_EQ(sender, manager_.get());
        ++changes;
    };
    // The manager is already in mode 1, so setting it again must stay silent; only the change to 2
    // calls the handler.
    main_->SetMainPictureMode(1);
    EXPECT_EQ(changes, 0);
    main_->SetMainPictureMode(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(manager_->Mode, 2);
    EXPECT_EQ(main_->GetMainKind(), pkArtist);
}

TEST_F(MainPictureTest, ModeChangeClampsIndexesAndStrips)
{
    TPicInfo* album = withPictures(&album_, pkAlbum, numbered("p", 3));
    TPicInfo* artist = withPictures(&album_, pkArtist, numbered("a", 2));
    main_->AlbumRecord = album;
    main_->ArtistRecord = artist;
    // Both records and both strips are put out of range, one past the end and one below zero. The
    // switch to mode 2 must repair the album side as well, although the artist's pictures are the
    // main ones afterwards: 7 and 9 become 2 with three pictures, -4 and -2 become 0.
    album->Index = 7;
    artist->Index = -4;
    main_->AlbumStripStart = 9;
    main_->ArtistStripStart = -2;
    main_->SetMainPictureMode(2);
    EXPECT_EQ(album->Index, 2);
    EXPECT_EQ(artist->Index, 0);
    EXPECT_EQ(main_->AlbumStripStart, 2);
    EXPECT_EQ(main_->ArtistStripStart, 0);
}

TEST_F(MainPictureTest, StripStartStaysInsideThePictures)
{
    main_->AlbumRecord = withPictures(&album_, pkAlbum, numbered("p", 3));
    main_->SetMainPictureStripStart(10);
    EXPECT_EQ(main_->AlbumStripStart, 2);
    // Writing the field goes round the setter, so the 0 read next shows that the getter clamps
    // too.
    main_->AlbumStripStart = -3;
    EXPECT_EQ(main_->GetMainPictureStripStart(), 0);
}

TEST_F(MainPictureTest, MainPictureFiles)
{
    main_->AlbumRecord = withPictures(&album_, pkAlbum, numbered("p", 3));
    main_->ArtistRecord = withPictures(&album_, pkArtist, numbered("a", 2));
    // With true the album gives just one picture, p0 at its Index of 0, and all of the artist's
    // follow. With false the list holds every picture of the main kind alone.
    EXPECT_EQ(main_->GetMainPictureFiles(true),
              (QStringList {QStringLiteral("/m/p0.jpg"), QStringLiteral("/m/a0.jpg"),
                            QStringLiteral("/m/a1.jpg")}));
    EXPECT_EQ(main_->GetMainPictureFiles(false), numbered("p", 3));
    manager_->Mode = 2;
    EXPECT_EQ(main_->GetMainPictureFiles(false), numbered("a", 2));
    // A placeholder still has its two entries, but they must not be passed on as picture files.
    main_->ArtistRecord->IsPlaceholder = true;
    EXPECT_TRUE(main_->GetMainPictureFiles(false).isEmpty());
}

TEST_F(MainPictureTest, CountsByItemWithoutLoading)
{
    main_->AlbumRecord = withPictures(&album_, pkAlbum, numbered("p", 3));
    TAlbum other;
    other.Title = QStringLiteral("Other");
    // A null item stands for the current album record. An album without a record counts 0, and the
    // FindRecord check below proves that asking did not create one.
    EXPECT_EQ(main_->CountAlbumPictures(nullptr), 3);
    EXPECT_EQ(main_->CountAlbumPictures(&album_), 3);
    EXPECT_EQ(main_->CountAlbumPictures(&other), 0);
    EXPECT_EQ(manager_->FindRecord(&other, pkAlbum), nullptr);
}

TEST_F(MainPictureTest, DeletingAPlaceholderDoesNothing)
{
    const QString file = JoinPath(album_.Folder, QStringLiteral("folder.jpg"));
    // The temporary QFile creates an empty file and closes it at the end of the statement. The
    // file has to exist, or its survival below would prove nothing.
    QFile(file).open(QIODevice::WriteOnly);
    TPicInfo* record = withPictures(&album_, pkAlbum, {file});
    record->IsPlaceholder = true;
    main_->AlbumRecord = record;
    QuietLink link;
    EXPECT_FALSE(main_->DeleteMainPicture(&link));
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(MainPictureTest, UseAsFrontStoresTheShownPicture)
{
    const QString file = JoinPath(album_.Folder, QStringLiteral("scan.jpg"));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("picture bytes");
    // Closing writes the buffered bytes out before the store reads the file.
    f.close();
    main_->AlbumRecord = withPictures(&album_, pkAlbum, {file});
    main_->AlbumStripStart = 3;
    QuietLink link;
    EXPECT_TRUE(main_->UseMainPictureAsFront(&link));
    const QString front = TFullImageManager::FrontPicturePath(&album_, QStringLiteral("jpg"), 2);
    EXPECT_TRUE(QFile::exists(front));
    EXPECT_EQ(main_->AlbumStripStart, 0);
    // The comparison takes in the whole list, so the stored front must be reported exactly once.
    EXPECT_EQ(link.modified, QStringList {front});
}

TEST_F(MainPictureTest, FrontIsTheStoredFrontShownFirst)
{
    const QString front = TFullImageManager::FrontPicturePath(&album_, QStringLiteral("jpg"), 2);
    TPicInfo* record = withPictures(&album_, pkAlbum, {front, QStringLiteral("/m/other.jpg")});
    main_->AlbumRecord = record;
    EXPECT_TRUE(main_->IsMainPictureFront());
    // The paths stay the same and only the shown index moves, so the answer depends on which
    // picture is shown, not on the record merely holding the front.
    record->Index = 1;
    EXPECT_FALSE(main_->IsMainPictureFront());
}

TEST_F(MainPictureTest, ArtistPicturesOfAnItemWithoutRecordLeaveNone)
{
    TPicInfo* empty = manager_->GetRecord(&album_, pkArtist);
    TAlbum other;
    other.Artist = QStringLiteral("Blur");
    other.Title = QStringLiteral("Parklife");
    // Starting from an existing record makes the null below a real change. The item must neither
    // keep the former artist's record nor get a new one.
    main_->ArtistRecord = empty;
    main_->ShowArtistPicturesOf(&other);
    EXPECT_EQ(main_->ArtistRecord, nullptr);
    EXPECT_EQ(manager_->FindRecord(&other, pkArtist), nullptr);
}

TEST_F(MainPictureTest, ArtistPicturesOfAnotherArtistStartAtTheirFirst)
{
    TPicInfo* previous = withPictures(&album_, pkArtist, numbered("a", 3));
    previous->Index = 2;
    main_->ArtistRecord = previous;
    main_->ArtistStripStart = 2;
    TAlbum other;
    other.Artist = QStringLiteral("Blur");
    other.Title = QStringLiteral("Parklife");
    TPicInfo* next = withPictures(&other, pkArtist, numbered("b", 2));
    main_->ShowArtistPicturesOf(&other);
    EXPECT_EQ(main_->ArtistRecord, next);
    // The record being left is rewound from 2 to 0, so that artist starts at the first picture
    // when shown again.
    EXPECT_EQ(previous->Index, 0);
    EXPECT_EQ(main_->ArtistStripStart, 0);
}

TEST_F(MainPictureTest, FocusingAnotherArtistAsksForARefreshOnce)
{
    main_->FocusArtistOf(&album_);
    main_->FocusArtistOf(&album_);
    ASSERT_TRUE(zv::test::pumpUntil([this] { return postedCount(TAlbumBitmaps::kArtistRefresh) > 0; }, 2000));
    // The condition never holds, so this pumps events for the full 50 ms. A second refresh still
    // in the queue would arrive now and spoil the count of 1.
    zv::test::pumpUntil([] { return false; }, 50);
    EXPECT_EQ(postedCount(TAlbumBitmaps::kArtistRefresh), 1);
    EXPECT_EQ(main_->ArtistRecord, manager_->FindRecord(&album_, pkArtist));
    EXPECT_EQ(main_->ArtistRecord->Index, 0);
}

TEST_F(MainPictureTest, FocusingTheAlbumStartsItsLoad)
{
    main_->AlbumStripStart = 4;
    main_->FocusAlbumOf(&album_);
    // Stops the test here if no record was set, as the next line reads through the pointer.
    ASSERT_NE(main_->AlbumRecord, nullptr);
    EXPECT_EQ(main_->AlbumRecord->Key, TPicInfo::MakeKey(&album_, pkAlbum));
    EXPECT_EQ(main_->AlbumStripStart, 0);
}

}  // namespace
