/*
 * Checks what a drop on the theater window leads to, from the dragged data to the calls that reach
 * the window's host. The first two tests take plain functions: data in, format bits or a shortcut
 * name out. The others send Qt drag events to a real widget on which a TTheaterDrop is registered;
 * it asks RecordingDropHost for the element under the pointer, resolves that to a TDropObject and
 * passes files or text back to the host, which writes them down. The tests then compare those
 * records, and the files left in a temporary folder, with what was dropped.
 */
#include "drawing/elem.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "online/http/url_helpers.h"
#include "platform/vcl/enum_formats.h"
#include "tests/support/files.h"
#include "theater/window/dragdrop/drop.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Drops on the theater: the drag formats, the shortcut names of dropped links, and synthetic
// drags over a window whose elements a recording host stands in for.

namespace {

// Sets URLs and nothing else, so the paths need not exist: the format test passes names under /m
// that it never creates. The caller owns the result; where a test writes *filesData(...) inside a
// call, the temporary lives until that whole expression ends, which covers all three events of
// dragAndDrop.
std::unique_ptr<QMimeData> filesData(const QStringList& files)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& file : files)
        urls.append(QUrl::fromLocalFile(file));
    data->setUrls(urls);
    return data;
}

// Several kinds in one drag are joined with |: two songs and a .jpg give the audio bit and the
// image file bit together, and .FLAC counts in capitals too. A .txt file sets no bit at all, the
// same answer as for no data.
TEST(TheaterDrop, FormatBitsOfWhatIsDragged)
{
    QImage picture(20, 20, QImage::Format_RGB32);
    auto image = std::make_unique<QMimeData>();
    image->setImageData(picture);
    auto text = std::make_unique<QMimeData>();
    text->setText(QStringLiteral("la la la"));
    auto link = std::make_unique<QMimeData>();
    link->setUrls({QUrl(QStringLiteral("https://www.example.com/page.html"))});
    struct TCase {
        const char* Name;
        const QMimeData* Data;
        unsigned Bits;
    };
    // Held in named variables because TCase keeps bare pointers; data made inside the table would
    // be gone before the loop body reads it.
    const auto songsAndPicture = filesData({"/m/a.mp3", "/m/b.FLAC", "/m/cover.jpg"});
    const auto folder = filesData({"/m/Some Album"});
    const auto notes = filesData({"/m/notes.txt"});
    for (const TCase& c : {
             TCase {"text", text.get(), dragformat::kText},
             TCase {"a picture", image.get(), dragformat::kBitmap},
             TCase {"a link", link.get(), dragformat::kLink},
             TCase {"songs and a picture file", songsAndPicture.get(),
                    dragformat::kAudioFile | dragformat::kImageFile},
             TCase {"a folder", folder.get(), dragformat::kFolder},
             TCase {"another file", notes.get(), 0},
             TCase {"nothing", nullptr, 0},
         }) {
        EXPECT_EQ(DragFormatsOf(vcl::TEnumFormats(c.Data)), c.Bits) << c.Name;
    }
}

// The name is the host, then " - " and the last part of the path without its extension; the query
// is left out. With no path, or with "a=b" as the last part, the host stands alone. Escapes are
// decoded before the name is built: in "a%0D%0Ab%3Ac%7C" the line break becomes two spaces, the
// colon one, and nothing is left of the bar at the end. The long case stops at 100 characters
// before ".url": 15 for "host.example - " and 85 of the 300 x. A mailto address has no name, so
// the result is empty.
TEST(TheaterDrop, ShortcutNamesOfDroppedLinks)
{
    for (const auto& [url, name] : std::vector<std::pair<QString, QString>> {
             {"http://www.example.com/dir/page.html", "www.example.com - page.url"},
             {"https://www.example.com/", "www.example.com.url"},
             {"https://shop.example/item?id=1&x=2", "shop.example - item.url"},
             {"https://shop.example/a=b", "shop.example.url"},
             {"https://host.example/%2E%2E%2F%2E%2E%2Fetc", "host.example - etc.url"},
             {"https://host.example/a%0D%0Ab%3Ac%7C", "host.example - a  b c.url"},
             {"https://host.example/" + QString(300, u'x'), "host.example - " + QString(85, u'x') + ".url"},
             {"mailto:someone", ""},
         }) {
        const QString made = DroppedLinkShortcutName(url);
        EXPECT_EQ(made, name) << url.toStdString();
        EXPECT_FALSE(made.contains(QLatin1Char('/')));
        EXPECT_FALSE(made.contains(QLatin1String("..")));
    }
}

// One pretend element of the window: its place in client coordinates, the bits it answers to, and
// what the host resolves it to. Kind is tested with & against the mask, so 9 answers to a mask
// holding 8 or 1, and one shared bit is enough.
struct TPlacedElem {
    QRect Rect;
    unsigned Kind;
    TDropObject Object;
};

class RecordingDropHost final : public TTheaterDropHost {
public:
    QPoint ScreenToClient(const QPoint& Point) const override { return window->mapFromGlobal(Point); }
    // Walks from the last element to the first, so a later one wins where two overlap; counting
    // down inside the condition also copes with an empty list. An element that shares no bit with
    // the mask is passed over as if it were not there.
    TElem* HighlightDropElemAt(const QPoint& Point, unsigned Mask) override
    {
        for (size_t i = elems.size(); i-- > 0;) {
            if (elems[i].Rect.contains(Point) && (elems[i].Kind & Mask)) {
                // The index travels in Value, and ResolveDropElem reads it back to find the
                // object. There is a single highlighted element, so the next hit overwrites what
                // an earlier returned pointer shows.
                highlighted.Value = std::intptr_t(i);
                return &highlighted;
            }
        }
        return nullptr;
    }
    // Takes no mask, unlike HighlightDropElemAt. The two answers together tell bare background
    // from an element that refuses the dragged kind, a difference the folder test relies on.
    bool HasElemAt(const QPoint& Point) const override
    {
        for (const TPlacedElem& elem : elems) {
            if (elem.Rect.contains(Point))
                return true;
        }
        return false;
    }
    void EndDropHighlight() override { ++highlightsEnded; }
    void RedrawScreen(int Flags) override { redraws.push_back(Flags); }
    // The window in these runs shows no song lists.
    bool OverSongLists(const QPoint&) const override { return false; }
    void RepaintSongLists() override {}
    // Works for an element handed out by HighlightDropElemAt; the index is used unchecked.
    TDropObject ResolveDropElem(const TElem& Elem) override { return elems[size_t(Elem.Value)].Object; }
    void EditStartDirs(const QString& Folder) override { libraryManager.append(Folder); }
    bool WriteGenre(const QString& File, const QString& Genre) override
    {
        genres.append(QFileInfo(File).fileName() + "=" + Genre);
        return true;
    }
    // The bytes have to be read during the call: a picture dropped as pixels arrives as a file in
    // the temp folder, which the picture test finds empty once the drops are over.
    bool StorePictureFile(const QString& File, TAlbum* Album, int Kind) override
    {
        // What the store would keep: the file's bytes as they were when it was asked.
        stored.append({QFileInfo(File).fileName(),
                       QFile::exists(File) ? zv::test::readFile(File) : QByteArray(), Album, Kind});
        return true;
    }
    bool MovePictureToPosition(const QString& File, int Position) override
    {
        moved.append(QFileInfo(File).fileName() + "@" + QString::number(Position));
        return true;
    }
    // The fixture creates the temp folder but neither of these two, so the shortcut the link test
    // finds under "album" also shows that the folder was made on the way.
    QString ArtistPictureFolder() override { return folder + "/artist"; }
    QString AlbumPictureFolder(TAlbum*) override { return folder + "/album"; }
    void RefreshUrlLists() override { ++urlRefreshes; }
    TSong* PlayingSong() override { return playing; }
    void SetSongLyrics(TSong* Song, const QString& Text) override { lyrics.append({Song, Text}); }
    void AppendArtistText(TSong* Song, const QString& Text) override { artistTexts.append({Song, Text}); }
    void AddFilesToPlaylist(TCompilation* Playlist, const QStringList& Files, const QPoint& Point) override
    {
        playlistDrops.append({Playlist, Files, Point});
    }
    QString TempFolder() override { return folder + "/temp"; }

    struct TStored {
        QString Name;
        QByteArray Bytes;
        TAlbum* Album;
        int Kind;
    };
    struct TPlaylistDrop {
        TCompilation* Playlist;
        QStringList Files;
        QPoint Point;
    };
    QWidget* window = nullptr;
    QString folder;
    std::vector<TPlacedElem> elems;
    TElem highlighted;
    // Null means that no song plays; the lyrics test leaves it so.
    TSong* playing = nullptr;
    int highlightsEnded = 0;
    int urlRefreshes = 0;
    std::vector<int> redraws;
    QStringList libraryManager, genres, moved;
    QList<TStored> stored;
    QList<QPair<TSong*, QString>> lyrics, artistTexts;
    QList<TPlaylistDrop> playlistDrops;
};

// The order of the members matters. They are destroyed from the last to the first, so the drop
// handler goes before the host it was given, and the host before the window, album, song and
// playlist it points to.
struct TheaterDropOnWindow : testing::Test {
    TheaterDropOnWindow()
    {
        host.window = &window;
        host.folder = dir.path();
        QDir().mkpath(dir.filePath("temp"));
        // Big enough that (350, 250), the tests' background point, lies inside the window and
        // outside the five elements placed below.
        window.resize(400, 300);
        // The album picture (album mode: text, pictures, links, picture files), picture button 3
        // of the caption bar, a song row, a playlist and a genre button.
        host.elems = {
            {QRect(10, 10, 100, 100), 23, {&album, nullptr, nullptr, false, {}, 1}},
            {QRect(120, 10, 20, 20), 18, {&album, nullptr, nullptr, false, {}, 1003}},
            {QRect(10, 150, 200, 20), 9, {&album, &song, nullptr, false, {}, 0}},
            {QRect(10, 180, 200, 40), 8, {&album, nullptr, &playlist, false, {}, 0}},
            {QRect(250, 10, 60, 20), 8, {nullptr, nullptr, nullptr, true, QStringLiteral("Jazz"), 0}},
        };
        drop.RegisterDropTarget(&window);
    }

    // Enters at the point, moves there and drops; answers the drop's acceptance.
    bool dragAndDrop(const QMimeData& data, QPoint point, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        // The events go out in the order of a real drag and carry the same data. sendEvent returns
        // after the handling is done, so the host's records can be read straight after the call.
        // Whether the enter or the move was accepted is not reported.
        QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(&window, &enter);
        QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(&window, &move);
        QDropEvent dropped(QPointF(point), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, keys);
        QApplication::sendEvent(&window, &dropped);
        return dropped.isAccepted();
    }

    // Gives back the full path for use in filesData. The picture test writes under "in/", apart
    // from the "temp" folder whose listing it checks.
    QString write(const QString& name, const QByteArray& bytes)
    {
        zv::test::writeAll(dir.filePath(name), bytes);
        return dir.filePath(name);
    }

    QTemporaryDir dir;
    QWidget window;
    TAlbum album {QStringLiteral("/music/Album")};
    TSong song {&album};
    TCompilation playlist {QStringLiteral("Mix"), QString()};
    RecordingDropHost host;
    TTheaterDrop drop {host};
};

// Four drops, of which two are stored and one is moved. On the button, the object's 1003 comes out
// as position 3 and the song beside the picture is left alone; on the album picture the object's 1
// arrives as Kind.
TEST_F(TheaterDropOnWindow, PicturesOnTheAlbumPictureAndOnAPictureButton)
{
    const QString cover = write("in/front.jpg", "jpeg bytes");
    ASSERT_TRUE(dragAndDrop(*filesData({cover}), QPoint(50, 50)));
    ASSERT_TRUE(
        dragAndDrop(*filesData({write("in/back.png", "png"), write("in/song.mp3", "mp3")}), QPoint(125, 15)));
    // A picture from a browser: no file, only its pixels.
    auto pixels = std::make_unique<QMimeData>();
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::green);
    pixels->setImageData(picture);
    ASSERT_TRUE(dragAndDrop(*pixels, QPoint(50, 50)));
    // Too small to be a cover.
    QImage icon(8, 8, QImage::Format_RGB32);
    // Replaces the green picture in the same data object. The answer of this drop is not checked;
    // the count of two stored pictures below shows that the 8 by 8 image was not kept.
    pixels->setImageData(icon);
    dragAndDrop(*pixels, QPoint(50, 50));

    EXPECT_EQ(host.moved, QStringList {"back.png@3"});
    ASSERT_EQ(host.stored.size(), 2);
    EXPECT_EQ(host.stored[0].Name, "front.jpg");
    EXPECT_EQ(host.stored[0].Bytes, "jpeg bytes");
    EXPECT_EQ(host.stored[0].Album, &album);
    EXPECT_EQ(host.stored[0].Kind, 1);
    EXPECT_EQ(host.stored[1].Name, "DropImage.jpg");
    // The dropped pixels, saved as a picture (lossy: near the green that was dropped).
    const QColor saved = QImage::fromData(host.stored[1].Bytes).pixelColor(5, 5);
    // JPEG does not keep exact colours, so pure green (0, 255, 0) is checked with some room.
    EXPECT_GT(saved.green(), 240);
    EXPECT_LT(saved.red() + saved.blue(), 20);
    // The private copies went with their drops; the dropped file stayed.
    EXPECT_TRUE(QDir(dir.filePath("temp")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_TRUE(QFile::exists(cover));
}

// Three links go to the same spot and one shortcut comes of it: the http address. The other two
// leave no file and cause no refresh, hence a single entry in urlRefreshes.
TEST_F(TheaterDropOnWindow, ALinkOnTheAlbumPictureBecomesItsShortcut)
{
    for (const char* address :
         {"http://www.example.com/dir/page.html", "javascript:alert(1)", "file:///etc/passwd"}) {
        QMimeData link;
        link.setUrls({QUrl(QLatin1String(address))});
        dragAndDrop(link, QPoint(50, 50));
    }
    const QStringList made = QDir(dir.filePath("album")).entryList(QDir::Files);
    ASSERT_EQ(made, QStringList {"www.example.com - page.url"});
    EXPECT_EQ(ReadUrlShortcut(dir.filePath("album/www.example.com - page.url")),
              "http://www.example.com/dir/page.html");
    EXPECT_EQ(host.urlRefreshes, 1);
    // Flags of 0 come last, after a redraw with kRedrawLinks somewhere before.
    EXPECT_EQ(host.redraws.back(), 0);
    EXPECT_TRUE(std::find(host.redraws.begin(), host.redraws.end(), TTheaterDrop::kRedrawLinks)
                != host.redraws.end());
    EXPECT_TRUE(host.stored.isEmpty());
}

TEST_F(TheaterDropOnWindow, SongsOnAGenreButtonAPlaylistAndTextOnASong)
{
    const QStringList songs {write("a.mp3", "1"), write("b.mp3", "2"), write("c.mp3", "3"),
                             write("readme.txt", "t")};
    // The drop is accepted although readme.txt is among the files; the genre is written to the
    // three songs, in the order they were dragged.
    EXPECT_TRUE(dragAndDrop(*filesData(songs), QPoint(260, 15)));
    EXPECT_EQ(host.genres, (QStringList {"a.mp3=Jazz", "b.mp3=Jazz", "c.mp3=Jazz"}));

    EXPECT_TRUE(dragAndDrop(*filesData(songs.mid(0, 2)), QPoint(30, 190)));
    ASSERT_EQ(host.playlistDrops.size(), 1);
    EXPECT_EQ(host.playlistDrops[0].Playlist, &playlist);
    EXPECT_EQ(host.playlistDrops[0].Files, songs.mid(0, 2));
    // The point arrives in the window's own coordinates, just as it was dropped.
    EXPECT_EQ(host.playlistDrops[0].Point, QPoint(30, 190));

    QMimeData words;
    words.setText(QStringLiteral("first verse"));
    EXPECT_TRUE(dragAndDrop(words, QPoint(30, 155)));
    // On the album picture the text goes to the playing song; none plays: nothing.
    EXPECT_TRUE(dragAndDrop(words, QPoint(50, 50)));
    // Both text drops were accepted, yet one record exists: acceptance alone does not mean that a
    // text was stored.
    ASSERT_EQ(host.lyrics.size(), 1);
    EXPECT_EQ(host.lyrics[0].first, &song);
    EXPECT_EQ(host.lyrics[0].second, "first verse");
    // Text does not drop on a playlist or a genre button.
    EXPECT_FALSE(dragAndDrop(words, QPoint(260, 15)));
}

// Each accepted drop names one folder: a dropped folder names itself, a dropped song the folder
// that holds it. At (50, 50) the album picture is in the way, so the folder is refused there
// instead of falling through to the background.
TEST_F(TheaterDropOnWindow, AFolderOverTheBackgroundOpensTheLibraryManagerThere)
{
    const QString folder = dir.filePath("New Music");
    QDir().mkpath(folder);
    EXPECT_TRUE(dragAndDrop(*filesData({folder}), QPoint(350, 250)));
    // Over an element that takes no folders, nothing.
    EXPECT_FALSE(dragAndDrop(*filesData({folder}), QPoint(50, 50)));
    // Songs over the background: their folder.
    EXPECT_TRUE(dragAndDrop(*filesData({write("loose/x.mp3", "x")}), QPoint(350, 250)));
    EXPECT_EQ(host.libraryManager, (QStringList {folder, dir.filePath("loose")}));
    // After a drop the handler is back in its idle state, with the point at (-1, -1) and no format
    // bits, so nothing of this drag carries over to the next.
    EXPECT_FALSE(drop.DragOverActive());
    EXPECT_EQ(drop.DragPoint(), QPoint(-1, -1));
    EXPECT_EQ(drop.DragFormats(), 0u);
}

// Revoking has to end the hover by itself, since no leave event is sent here. The drop that
// follows is sent by hand and must not reach the host. The data stays in a local variable because
// both events hold a bare pointer to it.
TEST_F(TheaterDropOnWindow, RevokedWhileADragHovers)
{
    const auto data = filesData({dir.path()});
    QDragEnterEvent enter(QPoint(350, 250), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    EXPECT_TRUE(drop.DragOverActive());
    drop.RevokeDropTarget();
    EXPECT_FALSE(drop.DragOverActive());
    EXPECT_FALSE(window.acceptDrops());
    QDropEvent dropped(QPointF(350, 250), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &dropped);
    EXPECT_TRUE(host.libraryManager.isEmpty());
}

}  // namespace
