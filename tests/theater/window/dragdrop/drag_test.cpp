// Drags out of the theater on a drag source of the test's that records what each drag offered
// and what the drag part said of itself while it ran: the files, the picture of the albums'
// covers, the text, and nothing without the drag detection.

#include "theater/window/dragdrop/drag.h"

#include "foundation/process/environment.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song_iterators.h"
#include "platform/vcl/drag.h"
#include "platform/vcl/input_state.h"
#include "tests/library/model/model_fixtures.h"

#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>

namespace {

class RecordingDragHost : public TTheaterDragHost {
public:
    QWidget* DragWidget() override { return &widget; }
    QColor FramesColor() const override { return Qt::black; }
    QWidget widget;
};

// Records each drag with the drag part's own state at that moment.
class ObservingDragSource final : public vcl::DragSource {
public:
    explicit ObservingDragSource(const TTheaterDrag& drag) : drag_(drag) { vcl::InstallDragSource(this); }
    ~ObservingDragSource() override { vcl::InstallDragSource(nullptr); }

    bool DetectDrag(QWidget*, const QPoint&) override
    {
        ++Detections;
        return Detects;
    }
    Qt::DropAction StartDrag(QWidget*, QMimeData* data, Qt::DropActions allowed,
                             const QImage& picture) override
    {
        const std::unique_ptr<QMimeData> owned(data);
        Files.clear();
        for (const QUrl& url : data->urls())
            Files << url.toLocalFile();
        Text = data->text();
        Allowed = allowed;
        Picture = picture;
        Source = drag_.DragSourceObject();
        Song = drag_.DraggedSong();
        ++Drags;
        return Qt::CopyAction;
    }

    bool Detects = true;
    int Detections = 0, Drags = 0;
    QStringList Files;
    QString Text;
    Qt::DropActions Allowed;
    QImage Picture;
    TSongListOwner* Source = nullptr;
    TSong* Song = nullptr;

private:
    const TTheaterDrag& drag_;
};

class TheaterDragTest : public zv::test::ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        savedThumbs_ = gThumbsDir;
        gThumbsDir = thumbs_.path();
        input_.SetMouseButtons(vcl::mbLeft);
        a1_ = zv::test::AddSong(albumA_, track("Red", 1, "/music/red/01.mp3"));
        zv::test::AddSong(albumA_, track("Red", 2, "/music/red/02.mp3"));
        zv::test::AddSong(albumB_, track("Blue", 1, "/music/blue/01.mp3"));
        thumbnail(albumA_, Qt::red);
        thumbnail(albumB_, Qt::blue);
    }
    void TearDown() override
    {
        gThumbsDir = savedThumbs_;
        ModelTest::TearDown();
    }

    static zv::test::TrackSpec track(const char* album, int number, const char* path)
    {
        zv::test::TrackSpec spec;
        spec.artist = QStringLiteral("Band");
        spec.album = QString::fromLatin1(album);
        spec.title = QStringLiteral("Song %1").arg(number);
        spec.track = number;
        spec.path = QString::fromLatin1(path);
        return spec;
    }
    static void thumbnail(const TAlbum& album, Qt::GlobalColor color)
    {
        QImage cover(100, 100, QImage::Format_RGB32);
        cover.fill(color);
        ASSERT_TRUE(cover.save(album.GetThumbnailPath(), "JPG"));
    }
    static bool near(const QColor& c, Qt::GlobalColor expected)
    {
        const QColor e(expected);
        return std::abs(c.red() - e.red()) < 40 && std::abs(c.green() - e.green()) < 40
            && std::abs(c.blue() - e.blue()) < 40;
    }

    QTemporaryDir thumbs_;
    QString savedThumbs_;
    vcl::FakeInputState input_;
    TAlbum albumA_ {QStringLiteral("/music/red")};
    TAlbum albumB_ {QStringLiteral("/music/blue")};
    TSong* a1_ = nullptr;
    RecordingDragHost host_;
    TTheaterDrag drag_ {host_};
    ObservingDragSource source_ {drag_};
    // Only compared, never reached: the list a song drag says it came from.
    TSongListOwner* const owner_ = reinterpret_cast<TSongListOwner*>(std::uintptr_t(0x1000));
};

// Several songs: their files, the 64-pixel cover picture; the list they came from is known
// while the drag runs, and no single song.
TEST_F(TheaterDragTest, SeveralSongsGoAsTheirFilesUnderTheirCovers)
{
    auto songs = TSongListIterator::CreateForAlbum(&albumA_);
    ASSERT_TRUE(drag_.DragSongs(owner_, *songs));
    EXPECT_EQ(source_.Files, (QStringList {"/music/red/01.mp3", "/music/red/02.mp3"}));
    EXPECT_EQ(source_.Allowed, Qt::DropActions(Qt::CopyAction));
    ASSERT_EQ(source_.Picture.size(), QSize(62, 62));
    EXPECT_TRUE(near(source_.Picture.pixelColor(31, 31), Qt::red));
    EXPECT_EQ(source_.Source, owner_);
    EXPECT_EQ(source_.Song, nullptr);
    EXPECT_EQ(drag_.DragSourceObject(), nullptr) << "only while the drag runs";
}

TEST_F(TheaterDragTest, OneSongIsKnownWhileItIsDraggedUnderA32PixelCover)
{
    auto one = TSongListIterator::CreateForSong(a1_);
    ASSERT_TRUE(drag_.DragSongs(owner_, *one));
    EXPECT_EQ(source_.Files, QStringList {"/music/red/01.mp3"});
    EXPECT_EQ(source_.Picture.size(), QSize(30, 30));
    EXPECT_EQ(source_.Song, a1_);
    EXPECT_EQ(drag_.DraggedSong(), nullptr);
}

// Without the detection, without songs or without text nothing leaves; a text needs no
// detection at all when it is empty.
TEST_F(TheaterDragTest, NothingIsDraggedWithoutDetectionOrContent)
{
    source_.Detects = false;
    auto songs = TSongListIterator::CreateForAlbum(&albumA_);
    EXPECT_FALSE(drag_.DragSongs(owner_, *songs));
    EXPECT_FALSE(drag_.DragAlbum(nullptr, &albumB_));
    EXPECT_FALSE(drag_.DragText(QStringLiteral("words")));
    EXPECT_EQ(source_.Detections, 3);
    source_.Detects = true;
    TAlbum empty {QStringLiteral("/music/empty")};
    auto none = TSongListIterator::CreateForAlbum(&empty);
    EXPECT_FALSE(drag_.DragSongs(owner_, *none));
    EXPECT_FALSE(drag_.DragText(QString()));
    EXPECT_EQ(source_.Detections, 4);
    EXPECT_EQ(source_.Drags, 0);
}

// Several albums go as one list in their order, under a mosaic of both covers; an album whose
// cover is missing goes without picture.
TEST_F(TheaterDragTest, AlbumsGoInTheirOrderUnderAMosaicOfTheirCovers)
{
    TAlbumList albums;
    albums.Append(&albumB_);
    albums.Append(&albumA_);
    ASSERT_TRUE(drag_.DragAlbums(nullptr, albums));
    EXPECT_EQ(source_.Files, (QStringList {"/music/blue/01.mp3", "/music/red/01.mp3", "/music/red/02.mp3"}));
    ASSERT_EQ(source_.Picture.size(), QSize(62, 62));
    bool red = false, blue = false;
    for (int x = 0; x < 62; ++x) {
        red = red || near(source_.Picture.pixelColor(x, 31), Qt::red);
        blue = blue || near(source_.Picture.pixelColor(x, 31), Qt::blue);
    }
    EXPECT_TRUE(red && blue);

    ASSERT_TRUE(QFile::remove(albumB_.GetThumbnailPath()));
    ASSERT_TRUE(drag_.DragAlbum(nullptr, &albumB_));
    EXPECT_EQ(source_.Files, QStringList {"/music/blue/01.mp3"});
    EXPECT_TRUE(source_.Picture.isNull());
}

TEST_F(TheaterDragTest, TextGoesAsPlainTextToCopyOrMove)
{
    ASSERT_TRUE(drag_.DragText(QStringLiteral("first verse\nsecond verse")));
    EXPECT_EQ(source_.Text, QStringLiteral("first verse\nsecond verse"));
    EXPECT_TRUE(source_.Files.isEmpty());
    EXPECT_EQ(source_.Allowed, Qt::CopyAction | Qt::MoveAction);
    EXPECT_TRUE(source_.Picture.isNull());
}

}  // namespace
