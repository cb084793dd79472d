/*
 * Checks the album picture record: its keys and sizes per kind, the merging of finished loads,
 * selection, removal, renaming and status texts. The merge tests follow one path: a record is
 * filled by hand, AddPendingLoad hands out a change, the test puts pictures into its Result as a
 * decoder would, and ApplyLoad merges them. The fixture points the global image and thumbnail
 * folders into a temporary directory, and a fake picture service records placeholder requests.
 * Window colours, picture sizes and the service pointer are process-wide, so a test that alters
 * them has to set them again before it ends.
 */
#include "covers/pictures/image_pool.h"
#include "covers/manager/pic_info.h"
#include "covers/manager/pic_info_main_change.h"
#include "drawing/bitmap32.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "library/model/album.h"
#include "library/model/album_texts.h"
#include "tests/covers/fake_picture_services.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_env.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// A picture of the merge table: a bare file name and the byte size its decoded bitmap claims to
// have. An empty name stands for a placeholder picture, which has no file.
struct TPic {
    const char* name;
    qint64 size;
};

// Wraps a bitmap that the record entry holds itself, not one shared through gImagePool. Name and
// size are simply written into it, so no file has to exist and the size can differ from the one on
// disk. The merge looks at both values, while the 4x4 pixels stay unused.
std::unique_ptr<TRecordPicture> ownedPicture(const QString& name, qint64 size)
{
    auto bitmap = std::make_shared<TBitmap32>();
    bitmap->SetSize(4, 4);
    bitmap->SourceFileName = name;
    bitmap->FileSize = size;
    return std::make_unique<TRecordPicture>(bitmap);
}

// The record's file names in order, joined by "|" (readable in a failure message).
std::string namesOf(const TPicInfo& record)
{
    QStringList names;
    record.AddFileNames(names, -1);
    return names.join(QLatin1Char('|')).toStdString();
}

std::string joined(const QStringList& names)
{
    return names.join(QLatin1Char('|')).toStdString();
}

// Writes a one-colour PNG and returns its path. Calling it again with the same folder and name
// replaces the content, which is how the reload test imitates a file edited on disk.
QString pictureFile(const QString& folder, const char* name, QRgb colour)
{
    QDir().mkpath(folder);
    const QString path = JoinPath(folder, QString::fromUtf8(name));
    QFile::remove(path);
    // PNG is lossless and the area is one flat colour, so a test can compare a pixel such as (10,
    // 10) exactly, even if the picture was scaled while loading.
    QImage image(600, 600, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "PNG");
    return path;
}

// Gives each test a fresh album and a fake placeholder service. The two folder globals are shared
// by the whole process, so the constructor saves them before redirecting and the destructor puts
// them back, also when an assertion ended the test early.
class PicInfoTest : public ::testing::Test {
protected:
    PicInfoTest()
    {
        savedImages_ = gImagesDir;
        savedThumbs_ = gThumbsDir;
        gImagesDir = zv::test::TempEnv::root() + QStringLiteral("/pic-images");
        gThumbsDir = zv::test::TempEnv::root() + QStringLiteral("/pic-thumbs");
        // Has to exist beforehand because the thumbnail test opens its file directly with QFile,
        // which does not create missing folders.
        QDir().mkpath(gThumbsDir);
        album_.Folder = zv::test::TempEnv::root() + QStringLiteral("/music/Queen - Jazz");
        album_.Artist = QStringLiteral("Queen");
        album_.Title = QStringLiteral("Jazz");
    }
    ~PicInfoTest() override
    {
        gImagesDir = savedImages_;
        gThumbsDir = savedThumbs_;
    }

    // Builds a path inside the album's image store without creating a file. The tests that use it
    // depend on where the path lies, not on any content there.
    QString storeFile(const char* name) const
    {
        return JoinPath(album_.GetImageStoreFolder(), QString::fromUtf8(name));
    }

    TAlbum album_;
    // Counts placeholder requests and keeps the arguments of the latest one, so a test can tell
    // both whether the record asked for a placeholder and in which style and size.
    FakePictureServices placeholders_;

private:
    QString savedImages_;
    QString savedThumbs_;
};

// The prefix keeps records of different kinds apart although they belong to one album; the album
// kind has none. The artist kind is built on the artist's image folder instead of the album key,
// so albums that resolve to the same folder get the same key. Kind 0 yields an empty key.
TEST_F(PicInfoTest, KeysCarryTheKindPrefixInFrontOfTheAlbumKey)
{
    const QString key = album_.GetKey();
    const struct {
        int kind;
        QString expected;
    } cases[] = {
        {pkCover, QStringLiteral("#") + key},
        {pkAlbum, key},
        {pkArtist, QStringLiteral("$") + TArtist::GetImageFolder(&album_)},
        {pkPlaylist, QStringLiteral("%") + key},
        {pkSmallCover, QStringLiteral("*") + key},
        {pkMosaic, QStringLiteral("_") + key},
        {pkCompilation, QStringLiteral("=") + key},
        {0, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TPicInfo::MakeKey(&album_, c.kind), c.expected) << "kind " << c.kind;
    // A missing album gives an empty key instead of a crash, so callers can ask before an album is
    // known.
    EXPECT_TRUE(TPicInfo::MakeKey(nullptr, pkCover).isEmpty());
}

TEST(PicInfoKinds, SizesTolerancesAndSinglePictures)
{
    // The cover size is odd on purpose: 201 goes in and the table expects 202 for the cover kind,
    // while the even sizes 500 and 90 come back unchanged.
    SetPictureSizes(201, 500, 90);
    const struct {
        int kind;
        int size;
        double tolerance;
        bool single;
    } cases[] = {
        {0, 0, 0.0, false},          {pkCover, 202, 0.15, true},     {pkAlbum, 500, 0.15, false},
        {pkArtist, 500, 0.0, false}, {pkPlaylist, 90, 0.15, false},  {pkSmallCover, 90, 0.15, true},
        {pkMosaic, 90, 0.0, false},  {pkCompilation, 90, 0.0, true},
    };
    // Width and height are checked against the same number because pictures of each kind are
    // square here, and kind 0 has size 0.
    for (const auto& c : cases) {
        EXPECT_EQ(TPicInfo::KindWidth(c.kind), c.size) << "kind " << c.kind;
        EXPECT_EQ(TPicInfo::KindHeight(c.kind), c.size) << "kind " << c.kind;
        EXPECT_DOUBLE_EQ(TPicInfo::KindFillTolerance(c.kind), c.tolerance) << "kind " << c.kind;
        EXPECT_EQ(TPicInfo::IsSinglePictureKind(c.kind), c.single) << "kind " << c.kind;
        EXPECT_EQ(TPicInfo::KindInset(c.kind), 0);
    }
    // The sizes outlast this test, so the odd cover size is replaced before other tests in the
    // process run.
    SetPictureSizes(200, 500, 90);
}

// The second constructor argument ends up in SearchState. Index -1 means that no picture is
// selected, and lookups outside the list answer with null or an empty name, so callers need no
// bounds check of their own.
TEST_F(PicInfoTest, NewRecordIsUnloadedWithoutPictures)
{
    TPicInfo record(&album_, 1, pkAlbum);
    EXPECT_TRUE(record.Unloaded);
    EXPECT_EQ(record.Index, -1);
    EXPECT_EQ(record.SearchState, 1);
    EXPECT_FALSE(record.HasPictures());
    EXPECT_EQ(record.BitmapAt(0), nullptr);
    EXPECT_TRUE(record.FileNameAt(-1).isEmpty());
}

TEST_F(PicInfoTest, PendingLoadCarriesKindAndForceReload)
{
    TPicInfo record(&album_, 0, pkAlbum);
    // Set before the load is requested, because the change's Result takes the flag over from the
    // record.
    record.ForceReload = true;
    // Kind -1 means the record's own kind, here pkAlbum; the second request below names pkCover
    // and gets that instead. The Result is a record of its own, with SearchState 0.
    TPicInfoChange* change = record.AddPendingLoad(-1, QStringLiteral("/x/a.jpg"));
    EXPECT_TRUE(record.IsLoading());
    EXPECT_EQ(change->Target, &record);
    EXPECT_EQ(change->Result->Kind, pkAlbum);
    EXPECT_TRUE(change->Result->ForceReload);
    EXPECT_EQ(change->Result->SearchState, 0);
    TPicInfoChange* other = record.AddPendingLoad(pkCover, QString());
    EXPECT_EQ(other->Result->Kind, pkCover);
}

// The merge of a finished load, one row per rule.
struct TMergeCase {
    const char* title;
    int kind;
    // What the record holds when the load finishes.
    std::vector<TPic> before;
    bool beforePlaceholder;
    const char* changeFile;  // "" for a full load
    // What the finished load brings along, before it is merged.
    std::vector<TPic> result;
    bool resultPlaceholder;
    // The return value of ApplyLoad. False does not mean that the record stayed as it was: the
    // last row puts a placeholder on an empty record, and the row with p3.jpg swaps the cover
    // picture, yet both expect false.
    bool expectedReturn;
    // Bare names in record order; an empty string stands for a placeholder entry.
    QStringList expectedNames;
    bool expectedPlaceholder;
    bool expectedMarked;
    // Expected when the first album picture is new or was updated, since the covers are then out
    // of date.
    bool expectedRefreshCovers;
    int expectedPlaceholderCalls;
    QString expectedLog;  // a line the merge must log, empty for none
};

// Runs each row through the same steps: fill the record, request a load, fill its Result, merge,
// then compare names, flags, placeholder requests and log. A full load and a load of one named
// file follow different rules, so most situations appear in both forms.
TEST_F(PicInfoTest, MergeOfAFinishedLoad)
{
    // Files of different sizes on disk, so that the picture order (larger first) is fixed:
    // p1 before p2. The sizes in the table are the ones the decoded pictures carry.
    const QString folder = zv::test::TempEnv::root() + QStringLiteral("/merge");
    QDir().mkpath(folder);
    for (const auto& [name, bytes] : {std::pair {"p1.jpg", 300}, std::pair {"p2.jpg", 200}}) {
        QFile file(JoinPath(folder, QString::fromUtf8(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(bytes, 'x'));
    }
    // Keeps an empty name empty. Joined with the folder it would become a path, and a full load or
    // a placeholder would then look like a named file.
    const auto path = [&folder](const char* name) {
        return *name ? JoinPath(folder, QString::fromUtf8(name)) : QString();
    };
    const QString a = QStringLiteral("p1.jpg");
    const QString b = QStringLiteral("p2.jpg");
    // Examples: for the several-picture kind, p1 with 10 bytes plus a loaded p2 with 20 gives p1
    // and p2, but p2 with 10 counts as a double and only p1 stays. A loaded p1 with 11 bytes
    // updates the existing p1, so the list still has one entry. For the cover kind the loaded p2
    // replaces p1 outright. In the log texts %1 is filled with the temporary folder.
    const TMergeCase cases[] = {
        {"empty full load turns pictures into a placeholder",
         pkCover,
         {{"p1.jpg", 10}},
         false,
         "",
         {},
         false,
         true,
         {QString()},
         true,
         false,
         false,
         1,
         QStringLiteral("Album-Bitmaps: all images deleted")},
        {"empty full load leaves a placeholder alone",
         pkAlbum,
         {{"", 0}},
         true,
         "",
         {},
         false,
         false,
         {QString()},
         true,
         false,
         false,
         0,
         QString()},
        {"named file that gave nothing leaves the record",
         pkAlbum,
         {{"p1.jpg", 10}},
         false,
         "p2.jpg",
         {},
         false,
         false,
         {a},
         false,
         false,
         false,
         0,
         QStringLiteral("ERROR: Album-Bitmaps: couldn't load new bitmap file:%1/p2.jpg")},
        {"single kind holds exactly the new picture",
         pkCover,
         {{"p1.jpg", 10}},
         false,
         "",
         {{"p2.jpg", 20}},
         false,
         true,
         {b},
         false,
         false,
         false,
         0,
         QString()},
        {"several kind adds the new picture",
         pkAlbum,
         {{"p1.jpg", 10}},
         false,
         "",
         {{"p2.jpg", 20}},
         false,
         true,
         {a, b},
         false,
         false,
         false,
         0,
         QString()},
        {"placeholder gives way to real pictures",
         pkAlbum,
         {{"", 0}},
         true,
         "",
         {{"p2.jpg", 20}},
         false,
         true,
         {b},
         false,
         false,
         false,
         0,
         QString()},
        {"equal file sizes keep one picture",
         pkAlbum,
         {{"p1.jpg", 10}},
         false,
         "",
         {{"p2.jpg", 10}},
         false,
         true,
         {a},
         false,
         false,
         false,
         0,
         QStringLiteral("double image(s) deleted, nType: 2")},
        {"named cover file present marks the record",
         pkCover,
         {{"p1.jpg", 10}},
         false,
         "p2.jpg",
         {{"p2.jpg", 20}},
         false,
         true,
         {b},
         false,
         true,
         false,
         0,
         QString()},
        {"named cover file absent is not shown",
         pkCover,
         {{"p1.jpg", 10}},
         false,
         "p3.jpg",
         {{"p2.jpg", 20}},
         false,
         false,
         {b},
         false,
         false,
         false,
         0,
         QString()},
        {"named album file that becomes first refreshes the covers",
         pkAlbum,
         {},
         false,
         "p2.jpg",
         {{"p2.jpg", 20}},
         false,
         true,
         {b},
         false,
         true,
         true,
         0,
         QString()},
        {"updated first album picture refreshes the covers",
         pkAlbum,
         {{"p1.jpg", 10}},
         false,
         "",
         {{"p1.jpg", 11}},
         false,
         true,
         {a},
         false,
         false,
         true,
         0,
         QString()},
        {"playlist picture by name is shown but not marked",
         pkPlaylist,
         {},
         false,
         "p2.jpg",
         {{"p2.jpg", 20}},
         false,
         true,
         {b},
         false,
         false,
         false,
         0,
         QString()},
        {"named file that gave a placeholder leaves real pictures",
         pkAlbum,
         {{"p1.jpg", 10}},
         false,
         "p2.jpg",
         {{"", 0}},
         true,
         false,
         {a},
         false,
         false,
         false,
         0,
         QStringLiteral("ERROR: Album-Bitmaps: couldn't load new bitmap file:%1/p2.jpg")},
        {"named file that gave a placeholder shows it on an empty record",
         pkAlbum,
         {},
         false,
         "p2.jpg",
         {{"", 0}},
         true,
         false,
         {QString()},
         true,
         false,
         false,
         0,
         QString()},
    };
    for (const TMergeCase& c : cases) {
        SCOPED_TRACE(c.title);
        // The fixture lives for the whole table, so the counter has to start at zero for each row.
        placeholders_.placeholderCalls = 0;
        // A new capture per row keeps messages of one merge from being counted against the next.
        zv::test::LogCapture log;
        TPicInfo record(&album_, 0, c.kind);
        for (const TPic& p : c.before)
            record.AddPicture(ownedPicture(path(p.name), p.size));
        record.IsPlaceholder = c.beforePlaceholder;
        // Adding pictures does not clear this flag, so a record filled by hand has to be declared
        // loaded explicitly.
        record.Unloaded = false;
        TPicInfoChange* change = record.AddPendingLoad(-1, path(c.changeFile));
        for (const TPic& p : c.result)
            change->Result->AddPicture(ownedPicture(path(p.name), p.size));
        change->Result->IsPlaceholder = c.resultPlaceholder;

        // The merge takes the change off the record's pending loads, which the next line confirms.
        // After this call the test no longer touches the change.
        EXPECT_EQ(record.ApplyLoad(change), c.expectedReturn);
        EXPECT_FALSE(record.IsLoading());
        QStringList expectedNames;
        // A placeholder has no path, so its empty name is compared as it is and not joined with
        // the folder.
        for (const QString& name : c.expectedNames)
            expectedNames.append(name.isEmpty() ? name : JoinPath(folder, name));
        EXPECT_EQ(namesOf(record), joined(expectedNames));
        EXPECT_EQ(record.IsPlaceholder, c.expectedPlaceholder);
        EXPECT_EQ(record.Marked, c.expectedMarked);
        EXPECT_EQ(record.RefreshCovers, c.expectedRefreshCovers);
        EXPECT_EQ(placeholders_.placeholderCalls, c.expectedPlaceholderCalls);
        EXPECT_FALSE(record.Unloaded);
        // Taken once and used by both branches. A row without an expected message demands an empty
        // log, so an unexpected error line fails it even if the pictures came out right.
        const QStringList lines = log.takeLines();
        if (!c.expectedLog.isEmpty())
            EXPECT_TRUE(lines.contains(c.expectedLog.arg(folder)))
                << lines.join(QLatin1Char('|')).toStdString();
        else
            EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('|')).toStdString();
    }
}

// The change was requested by another record, so this one does not find it among its own pending
// loads. It must refuse without taking the pictures, without counting as loaded, and without
// disturbing the load that the other record still waits for.
TEST_F(PicInfoTest, MergeIgnoresAChangeThatIsNoLongerPending)
{
    TPicInfo record(&album_, 0, pkAlbum);
    TPicInfo other(&album_, 0, pkAlbum);
    TPicInfoChange* foreign = other.AddPendingLoad(-1, QString());
    foreign->Result->AddPicture(ownedPicture(QStringLiteral("p1.jpg"), 10));
    EXPECT_FALSE(record.ApplyLoad(foreign));
    EXPECT_FALSE(record.HasPictures());
    EXPECT_TRUE(record.Unloaded);
    EXPECT_TRUE(other.IsLoading());
}

// A full load that finds nothing replaces the real picture with a placeholder. For the artist kind
// the request must ask for the artist style, not be derived from a cover, and use the main picture
// size in both directions.
TEST_F(PicInfoTest, ArtistPlaceholderOfAnEmptyLoadIsArtistStyle)
{
    TPicInfo record(&album_, 0, pkArtist);
    record.AddPicture(ownedPicture(QStringLiteral("p1.jpg"), 10));
    record.Unloaded = false;
    // The Result is left empty and merged at once, which is the shortest way to a load that found
    // no pictures.
    record.ApplyLoad(record.AddPendingLoad(-1, QString()));
    EXPECT_EQ(placeholders_.placeholderCalls, 1);
    EXPECT_TRUE(placeholders_.lastArtistStyle);
    EXPECT_FALSE(placeholders_.lastFromCover);
    EXPECT_EQ(placeholders_.lastSize, QSize(gMainPictureSize, gMainPictureSize));
}

// A single file loaded by name from the album's store takes over the selection: Index points at
// the first file before the merge, and the second is current afterwards.
TEST_F(PicInfoTest, NamedStoreFileOfTheAlbumBecomesCurrent)
{
    const QString first = storeFile("01 front.jpg");
    const QString second = storeFile("02 back.jpg");
    TPicInfo record(&album_, 0, pkAlbum);
    record.AddPicture(ownedPicture(first, 10));
    record.Unloaded = false;
    record.Index = 0;
    TPicInfoChange* change = record.AddPendingLoad(-1, second);
    // The size differs from the 10 bytes of the first picture; with equal sizes the merge would
    // drop one of them as a double.
    change->Result->AddPicture(ownedPicture(second, 20));
    ASSERT_TRUE(record.ApplyLoad(change));
    EXPECT_EQ(record.GetCurrentFileName(), second);
}

// Counterpart of the store case: the new file is added and ApplyLoad returns true, but the
// selection stays on the old picture. The file name is compared instead of Index, because
// inserting a picture may shift positions.
TEST_F(PicInfoTest, NamedFileOutsideTheStoreKeepsTheCurrentPicture)
{
    TPicInfo record(&album_, 0, pkAlbum);
    record.AddPicture(ownedPicture(QStringLiteral("/elsewhere/a.jpg"), 10));
    record.Unloaded = false;
    record.Index = 0;
    TPicInfoChange* change = record.AddPendingLoad(-1, QStringLiteral("/elsewhere/b.jpg"));
    change->Result->AddPicture(ownedPicture(QStringLiteral("/elsewhere/b.jpg"), 20));
    ASSERT_TRUE(record.ApplyLoad(change));
    EXPECT_EQ(record.GetCurrentFileName(), QStringLiteral("/elsewhere/a.jpg"));
}

// Loads the same file twice through the pool with different content in between. The record must
// keep its entry object, show the new pixels and end up as the single holder of the pooled image.
TEST_F(PicInfoTest, ReloadedPooledPictureKeepsItsObjectAndShowsTheNewContent)
{
    const QString file
        = pictureFile(zv::test::TempEnv::root() + QStringLiteral("/reload"), "cover.png", 0xffff0000);
    TPicInfo record(&album_, 0, pkAlbum);
    record.AddPicture(std::make_unique<TRecordPicture>(
        gImagePool->GetImage(file, pkAlbum, 0, 0, 2.0, gMainPictureSize, gMainPictureSize), pkAlbum));
    record.Unloaded = false;
    // A bare pointer kept just to compare identity after the merge; the record remains the owner.
    const TRecordPicture* entry = record.Pictures.front().get();
    // This shared pointer keeps the red bitmap alive through the reload, as a window still
    // painting it would.
    const std::shared_ptr<const TBitmap32> old = record.BitmapAt(0);
    ASSERT_NE(old, nullptr);

    pictureFile(zv::test::TempEnv::root() + QStringLiteral("/reload"), "cover.png", 0xff0000ff);
    TPicInfoChange* change = record.AddPendingLoad(-1, file);
    change->Result->AddPicture(std::make_unique<TRecordPicture>(
        gImagePool->GetImage(file, pkAlbum, 0, 0, 2.0, gMainPictureSize, gMainPictureSize), pkAlbum));
    ASSERT_TRUE(record.ApplyLoad(change));

    ASSERT_EQ(record.Count(), 1);
    EXPECT_EQ(record.Pictures.front().get(), entry);
    // Both the record's entry and the load's Result asked the pool for this file, so a count of 1
    // shows that the merge gave one of the two holds back.
    EXPECT_EQ(gImagePool->HolderCount(file, pkAlbum), 1);
    // The old bitmap stays red while the record already shows blue: a reload hands out a new
    // bitmap and does not paint over one that others may still be reading.
    EXPECT_EQ(old->Pixel(10, 10), 0xffff0000u);
    EXPECT_EQ(record.BitmapAt(0)->Pixel(10, 10), 0xff0000ffu);
    record.Release();
    EXPECT_EQ(gImagePool->HolderCount(file, pkAlbum), 0);
}

// The record holds its own bitmap of a file and a full load brings the same file from the pool.
// The match goes by file name, so the entry object stays, takes over the pooled image and no
// second entry appears, although the 10 bytes claimed above are not the size of the PNG.
TEST_F(PicInfoTest, OwnedPictureTakesOverTheNewContentOfTheSameFile)
{
    const QString file
        = pictureFile(zv::test::TempEnv::root() + QStringLiteral("/takeover"), "cover.png", 0xff00ff00);
    TPicInfo record(&album_, 0, pkAlbum);
    record.AddPicture(ownedPicture(file, 10));
    record.Unloaded = false;
    const TRecordPicture* entry = record.Pictures.front().get();
    TPicInfoChange* change = record.AddPendingLoad(-1, QString());
    change->Result->AddPicture(std::make_unique<TRecordPicture>(
        gImagePool->GetImage(file, pkAlbum, 0, 0, 2.0, gMainPictureSize, gMainPictureSize), pkAlbum));
    ASSERT_TRUE(record.ApplyLoad(change));
    ASSERT_EQ(record.Count(), 1);
    EXPECT_EQ(record.Pictures.front().get(), entry);
    EXPECT_NE(record.Pictures.front()->Pooled(), nullptr);
    EXPECT_EQ(gImagePool->HolderCount(file, pkAlbum), 1);
    // Releasing the record must also give back the hold it took over in the merge, otherwise the
    // count would stay at 1.
    record.Release();
    EXPECT_EQ(gImagePool->HolderCount(file, pkAlbum), 0);
}

// SelectFile returns the position of the file and, for the album kind, also makes it current. An
// empty name asks for the current position and changes nothing.
TEST_F(PicInfoTest, SelectFile)
{
    TPicInfo record(&album_, 0, pkAlbum);
    record.AddPicture(ownedPicture(QStringLiteral("/p/a.jpg"), 1));
    record.AddPicture(ownedPicture(QStringLiteral("/p/b.jpg"), 2));
    record.Index = 1;
    EXPECT_EQ(record.SelectFile(QString()), 1);
    EXPECT_EQ(record.Index, 1);
    // Index 7 is past the two pictures, so the answer is clamped to the last position, 1, while
    // Index itself keeps the 7.
    record.Index = 7;
    EXPECT_EQ(record.SelectFile(QString()), 1);
    EXPECT_EQ(record.Index, 7);
    // File names match regardless of letter case.
    EXPECT_EQ(record.SelectFile(QStringLiteral("/P/A.JPG")), 0);
    EXPECT_EQ(record.Index, 0);

    // The cover kind finds the file as well, but its Index stays at -1 and IndexOfMainFile does
    // not report it. IndexOfFile has no such restriction.
    TPicInfo cover(&album_, 0, pkCover);
    cover.AddPicture(ownedPicture(QStringLiteral("/p/a.jpg"), 1));
    cover.Index = -1;
    EXPECT_EQ(cover.SelectFile(QStringLiteral("/p/a.jpg")), 0);
    EXPECT_EQ(cover.Index, -1);
    EXPECT_EQ(cover.IndexOfMainFile(QStringLiteral("/p/a.jpg")), -1);
    EXPECT_EQ(cover.IndexOfFile(QStringLiteral("/p/A.jpg")), 0);
}

// The fields are first moved away from their initial values so that a reset can be seen.
// SetPlaceholder alone already clears Unloaded, selects position 0 and remembers whether the
// placeholder shows a cover; Release has to undo that along with the load stamp and the refresh
// flag.
TEST_F(PicInfoTest, ReleaseReturnsTheRecordToUnloaded)
{
    TPicInfo record(&album_, 0, pkCover);
    record.SetPlaceholder(std::make_shared<TBitmap32>(), true);
    record.Loaded = true;
    record.LoadStamp = 4;
    record.RefreshCovers = true;
    EXPECT_FALSE(record.Unloaded);
    EXPECT_TRUE(record.PlaceholderHasCover);
    EXPECT_EQ(record.Index, 0);
    record.Release();
    EXPECT_TRUE(record.Unloaded);
    EXPECT_FALSE(record.IsPlaceholder);
    EXPECT_FALSE(record.Loaded);
    EXPECT_FALSE(record.PlaceholderHasCover);
    EXPECT_FALSE(record.RefreshCovers);
    EXPECT_EQ(record.LoadStamp, 0);
    EXPECT_EQ(record.Index, -1);
    EXPECT_FALSE(record.HasPictures());
}

// The second argument tells whether the name is a file or a folder whose pictures are to go.
TEST_F(PicInfoTest, RemoveFileByNameAndByFolder)
{
    TPicInfo record(&album_, 0, pkArtist);
    record.AddPicture(ownedPicture(QStringLiteral("/art/a.jpg"), 1));
    record.AddPicture(ownedPicture(QStringLiteral("/art/sub/b.jpg"), 2));
    EXPECT_FALSE(record.RemoveFile(QStringLiteral("/art/a.jpg"), false))
        << "an unloaded record is left alone";
    record.Unloaded = false;
    EXPECT_TRUE(record.RemoveFile(QStringLiteral("/ART/A.JPG"), false));
    EXPECT_EQ(namesOf(record), "/art/sub/b.jpg");
    // A name that is just the beginning of a stored path must not match; files are compared as a
    // whole.
    EXPECT_FALSE(record.RemoveFile(QStringLiteral("/art/sub/b.jp"), false));
    // As a folder, "/art/sub" covers "/art/sub/b.jpg". That was the last picture, so an
    // artist-style placeholder takes its place and the record is not left empty.
    EXPECT_TRUE(record.RemoveFile(QStringLiteral("/art/sub"), true));
    EXPECT_TRUE(record.IsPlaceholder) << "the last picture gone leaves a placeholder";
    EXPECT_TRUE(placeholders_.lastArtistStyle);
}

// The thumbnail would go on showing a picture the album no longer has, so removing the sole album
// picture also deletes the thumbnail file.
TEST_F(PicInfoTest, RemovingTheOnlyAlbumPictureDeletesTheThumbnail)
{
    QFile thumb(album_.GetThumbnailPath());
    ASSERT_TRUE(thumb.open(QIODevice::WriteOnly));
    thumb.write("jpeg");
    // Closed before the removal, so that the file is complete on disk and no open handle stands in
    // the way of deleting it.
    thumb.close();
    TPicInfo record(&album_, 0, pkAlbum);
    record.AddPicture(ownedPicture(storeFile("front.jpg"), 1));
    record.Unloaded = false;
    ASSERT_TRUE(record.RemoveFile(storeFile("front.jpg"), false));
    EXPECT_FALSE(QFile::exists(album_.GetThumbnailPath()));
    EXPECT_EQ(placeholders_.placeholderCalls, 1);
}

// Both operations may change the order of the pictures, so the test follows the current one by
// name: p2 is selected, becomes p3 through the rename, and is still current as p3 after the folder
// has moved.
TEST_F(PicInfoTest, RenameAndMoveFolderFollowTheCurrentFile)
{
    TPicInfo record(&album_, 0, pkAlbum);
    record.AddPicture(ownedPicture(QStringLiteral("/old/p1.jpg"), 1));
    record.AddPicture(ownedPicture(QStringLiteral("/old/p2.jpg"), 2));
    record.Unloaded = false;
    record.Index = 1;
    record.RenameFile(QStringLiteral("/old/p2.jpg"), QStringLiteral("/old/p3.jpg"));
    EXPECT_EQ(record.GetCurrentFileName(), QStringLiteral("/old/p3.jpg"));
    record.MoveFolder(QStringLiteral("/old"), QStringLiteral("/new/place"));
    EXPECT_EQ(record.IndexOfFile(QStringLiteral("/new/place/p1.jpg")) >= 0, true);
    EXPECT_EQ(record.IndexOfFile(QStringLiteral("/old/p1.jpg")), -1);
    EXPECT_EQ(record.GetCurrentFileName(), QStringLiteral("/new/place/p3.jpg"));
}

// Reports whether a picture with this name was found, again regardless of letter case. The record
// is still marked unloaded here, which stops RemoveFile but not ReloadFile.
TEST_F(PicInfoTest, ReloadFileMarksTheMatchingPicture)
{
    TPicInfo record(&album_, 0, pkCover);
    record.AddPicture(ownedPicture(QStringLiteral("/p/a.jpg"), 1));
    EXPECT_TRUE(record.ReloadFile(QStringLiteral("/P/a.jpg")));
    EXPECT_FALSE(record.ReloadFile(QStringLiteral("/p/z.jpg")));
}

// Decides by kind whether a folder matters to a record. The album kind accepts its store and the
// vault folder below it, in any letter case and with a trailing slash; the cover kinds accept the
// store but not the vault; the artist kind accepts the artist's folder. Playlist and compilation
// records do not react to the store.
TEST_F(PicInfoTest, UsesFolderByKind)
{
    const QString store = album_.GetImageStoreFolder();
    const QString vault = JoinPath(store, QStringLiteral("vault"));
    const QString artist = TArtist::GetImageFolder(&album_);
    const struct {
        int kind;
        QString folder;
        bool expected;
    } cases[] = {
        {pkAlbum, store, true},        {pkAlbum, store.toUpper() + QLatin1Char('/'), true},
        {pkAlbum, vault, true},        {pkAlbum, QStringLiteral("/somewhere"), false},
        {pkArtist, artist, true},      {pkArtist, store, false},
        {pkCover, store, true},        {pkSmallCover, store, true},
        {pkCover, vault, false},       {pkPlaylist, store, false},
        {pkCompilation, store, false},
    };
    for (const auto& c : cases) {
        TPicInfo record(&album_, 0, c.kind);
        // An unloaded record uses no folder, even where the table expects true after loading.
        EXPECT_FALSE(record.UsesFolder(c.folder, -1)) << "unloaded, kind " << c.kind;
        record.Unloaded = false;
        EXPECT_EQ(record.UsesFolder(c.folder, -1), c.expected)
            << "kind " << c.kind << " " << c.folder.toStdString();
    }
}

// Compares the text about the search with the text finally shown. A pending load turns the shown
// text into "loading...", as in state 4, but state 2 keeps "searching Album Art" although a load
// is pending. The invitation to drop a picture needs a placeholder, and its wording depends on the
// kind.
TEST_F(PicInfoTest, StatusTexts)
{
    const QString found = QStringLiteral("Album Art found, one moment");
    const QString drop = QStringLiteral("drop album art here");
    const struct {
        int state;
        int result;
        bool placeholder;
        bool loading;
        int kind;
        QString search;
        QString status;
    } cases[] = {
        {1, 0, false, false, pkCover, QStringLiteral("queued for Album Art search"),
         QStringLiteral("queued for Album Art search")},
        {2, 0, false, true, pkCover, QStringLiteral("searching Album Art"),
         QStringLiteral("searching Album Art")},
        {3, 0, true, false, pkCover, drop, drop},
        {3, 0, true, true, pkCover, QString(), QStringLiteral("loading...")},
        {3, 0, false, false, pkCover, QString(), QString()},
        {4, 0, false, true, pkCover, found, QStringLiteral("loading...")},
        {5, 0, false, false, pkCover, QString(), QString()},
        {6, 0, true, false, pkCover, QString(), QString()},
        {0, 4, false, false, pkCover, found, found},
        {0, 3, false, false, pkCover, QString(), QString()},
        {0, 0, true, false, pkArtist, QStringLiteral("drop artist art here"),
         QStringLiteral("drop artist art here")},
        {0, 0, true, true, pkArtist, QStringLiteral("drop artist art here"), QStringLiteral("loading...")},
        {0, 0, true, true, pkCover, QString(), QStringLiteral("loading...")},
        {0, 0, true, false, pkAlbum, drop, drop},
        {9, 0, false, false, pkCover, QString(), QString()},
    };
    for (const auto& c : cases) {
        TPicInfo record(&album_, c.state, c.kind);
        record.SearchResult = c.result;
        record.IsPlaceholder = c.placeholder;
        // An unfinished request is enough to make the record count as loading; it is never merged
        // here.
        if (c.loading)
            record.AddPendingLoad(-1, QString());
        EXPECT_EQ(record.GetSearchStatusText(), c.search) << "state " << c.state << " result " << c.result;
        EXPECT_EQ(record.GetStatusText(), c.status) << "state " << c.state << " result " << c.result;
    }
    // The free function accepts a missing record and treats it as one still loading.
    EXPECT_EQ(GetStatusText(nullptr), QStringLiteral("loading..."));
}

// HasLists ends up true when the caller sets the flag and at least one given list holds lines. Two
// empty lists therefore turn a true flag into false.
TEST(MainPicChangeInfo, CopiesOnlyGivenListsThatHoldLines)
{
    const QStringList lines {QStringLiteral("one"), QStringLiteral("two")};
    const QStringList empty;
    const struct {
        bool hasLists;
        const QStringList* lines1;
        const QStringList* lines2;
        bool expectedHasLists;
    } cases[] = {
        {true, &lines, nullptr, true},   {true, nullptr, &lines, true},  {true, &empty, &empty, false},
        {true, nullptr, nullptr, false}, {false, &lines, &lines, false},
    };
    for (const auto& c : cases) {
        TMainPicChangeInfo info(false, 2, true, QRect(1, 2, 30, 40), nullptr, 0, QString(), QString(),
                                QString(), QString(), c.hasLists, c.lines1, c.lines2, nullptr, 0x41, &empty,
                                false, false, true);
        EXPECT_EQ(info.HasLists, c.expectedHasLists);
        // The list itself depends on its content and not on the flag: the last row passes false
        // with two filled lists, and both are still present afterwards.
        EXPECT_EQ(info.Lines1 != nullptr, c.lines1 && !c.lines1->isEmpty());
        EXPECT_EQ(info.Lines2 != nullptr, c.lines2 && !c.lines2->isEmpty());
        EXPECT_EQ(info.Lines3, nullptr);
        EXPECT_TRUE(info.ArtistMode);
        EXPECT_FALSE(info.Handled);
        EXPECT_FALSE(info.Started);
    }
    // The loop checks just whether a list is there, so this object also compares its lines with
    // the ones passed in.
    TMainPicChangeInfo copied(true, 1, false, QRect(), nullptr, 200, QString(), QString(), QString(),
                              QString(), true, &lines, nullptr, nullptr, 0, nullptr, false, false, false);
    ASSERT_NE(copied.Lines1, nullptr);
    EXPECT_EQ(*copied.Lines1, lines);
    EXPECT_FALSE(copied.ArtistMode);
}

}  // namespace

namespace {

// Without the placeholder painter a record gets a blank picture in its kind's window colour,
// red staying red (window colours hold their red in the low byte, picture pixels in the third).
TEST_F(PicInfoTest, TheBlankPlaceholderHasTheKindsColour)
{
    // The colour table is shared by the process, so the entry is kept and put back below.
    const vcl::TColor saved = gKindBackColors[pkAlbum];
    gKindBackColors[pkAlbum] = vcl::RGB(255, 0, 0);
    // Without a service MakePlaceholder has to paint the blank picture itself, which is the path
    // under test.
    gPictureServices = nullptr;
    TPicInfo record(&album_, 0, pkAlbum);
    const std::shared_ptr<TBitmap32> blank = MakePlaceholder(record, false, false, 4, 4);
    // Restored before the assertion, because a failing ASSERT leaves the test at once and would
    // skip the lines after it.
    gPictureServices = &placeholders_;
    gKindBackColors[pkAlbum] = saved;
    ASSERT_TRUE(blank);
    // Opaque alpha in the top byte, then 255 in the red byte. Without swapping the channels the
    // window colour would come out as blue, 0xFF0000FF.
    EXPECT_EQ(blank->Pixel(1, 1), 0xFFFF0000u);
}

}  // namespace
