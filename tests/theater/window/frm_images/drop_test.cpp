// Drops from other programs on the real theater window, offscreen: the window's surface gets the
// drag events a desktop sends (enter, moves, the drop) and its drop host does what the drop asks:
// a picture file on a cover joins the album's pictures, audio files on the playlist panel join
// its playlist, a folder on an empty spot opens the library manager.

#include "tests/theater/window/scanned_window.h"
#include "theater/window/frm_images/frm_images.h"

#include "covers/store/full_image_manager.h"
#include "drawing/elems.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/model/album.h"
#include "library/model/compilation.h"
#include "library/model/song_list.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/surface.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "theater/dialogs/folder_browser.h"
#include "theater/views/album_browser.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/list_metrics.h"
#include "theater/window/base/redraw_kinds.h"
#include "theater/window/base/redraw_regions.h"
#include "theater/window/dragdrop/drop.h"
#include "theater/window/menus/view_panels.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

// Named: the unity build joins this file with the other window tests.
namespace drop_test {

using zv::test::pumpUntil;

class FrmImagesDropTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        root = zv::test::TempEnv::root() + QStringLiteral("/drop-music");
        outside = zv::test::TempEnv::root() + QStringLiteral("/drop-outside");
        for (const QString& folder : {root, outside})
            QDir(folder).removeRecursively();
        QFile::remove(TAlbumDiskCache::DefaultPath());
        for (const char* name : {"Amber - First", "Blue - Second"}) {
            const QString folder = root + QLatin1Char('/') + QLatin1String(name);
            QDir().mkpath(folder);
            zv::test::writeAll(folder + QStringLiteral("/01 One.wav"), zv::test::toneWav(22050));
        }
        QDir().mkpath(outside + QStringLiteral("/New Album"));
        QImage picture(120, 120, QImage::Format_RGB32);
        picture.fill(qRgb(40, 170, 60));
        ASSERT_TRUE(picture.save(outside + QStringLiteral("/back.png")));
        gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
        gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);
    }
    void TearDown() override
    {
        window.reset();
        for (const QString& folder : {root, outside})
            QDir(folder).removeRecursively();
    }

    void open()
    {
        ASSERT_TRUE(zv::test::OpenScannedWindow(window, root, 2));
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        ASSERT_NE(window->Parts().Drop(), nullptr) << "the maxi window takes drops";
    }
    QWidget& surface() const { return window->Surface(); }

    // The desktop's drag of the files over the surface to the point: enter at the window's
    // corner, a move to the point; whether the window offered to take them there.
    bool dragOver(QMimeData& data, const QPoint& at)
    {
        QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QCoreApplication::sendEvent(&surface(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&surface(), &move);
        return move.isAccepted() && move.dropAction() != Qt::IgnoreAction;
    }
    bool drop(QMimeData& data, const QPoint& at)
    {
        if (!dragOver(data, at))
            return false;
        QDropEvent event(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&surface(), &event);
        return event.isAccepted();
    }
    static std::unique_ptr<QMimeData> filesData(const QStringList& files)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& file : files)
            urls << QUrl::fromLocalFile(file);
        data->setUrls(urls);
        return data;
    }
    // The first point of the window where a drag of the data resolves to a target that `wanted`
    // accepts.
    std::optional<QPoint> targetPoint(QMimeData& data, const std::function<bool(const TDropObject&)>& wanted)
    {
        for (int y = 5; y < window->ClientHeight(); y += 9)
            for (int x = 5; x < window->ClientWidth(); x += 9)
                if (dragOver(data, QPoint(x, y)) && window->Parts().Drop()->DragTarget()
                    && wanted(*window->Parts().Drop()->DragTarget()))
                    return QPoint(x, y);
        return std::nullopt;
    }

    vcl::ScriptedPrompt prompt;
    QString root, outside;
    std::unique_ptr<TFrmImages> window;
};

TEST_F(FrmImagesDropTest, DropsOnTheWindowReachTheAlbumThePlaylistAndTheLibraryManager)
{
    open();
    TAlbum* amber = nullptr;
    for (TAlbum* album : window->AlbumBrowser()->VisibleAlbums)
        if (album->Folder.endsWith(QLatin1String("Amber - First")))
            amber = album;
    ASSERT_NE(amber, nullptr);

    // A picture file on the cover: a copy among the album's pictures.
    {
        const auto data = filesData({outside + QStringLiteral("/back.png")});
        const std::optional<QPoint> cover
            = targetPoint(*data, [&](const TDropObject& target) { return target.Album == amber; });
        ASSERT_TRUE(cover.has_value()) << "the cover takes a picture";
        EXPECT_TRUE(drop(*data, *cover));
        EXPECT_TRUE(QFile::exists(TFullImageManager::AlbumStoreFolder(amber) + QStringLiteral("/back.png")));
        EXPECT_TRUE(QFile::exists(outside + QStringLiteral("/back.png"))) << "a copy: the dropped file stays";
    }

    // A web link from a browser on the cover: its shortcut lies where the album menu's "Album
    // URLs" reads the album's links.
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls({QUrl(QStringLiteral("https://example.org/amber/first"))});
        const std::optional<QPoint> cover
            = targetPoint(*data, [&](const TDropObject& target) { return target.Album == amber; });
        ASSERT_TRUE(cover.has_value()) << "the cover takes a link";
        EXPECT_TRUE(drop(*data, *cover));
        const QFileInfoList links = QDir(TFullImageManager::AlbumStoreFolder(amber))
                                        .entryInfoList({QStringLiteral("*.url")}, QDir::Files);
        ASSERT_EQ(links.size(), 1);
        EXPECT_TRUE(zv::test::readFile(links.first().absoluteFilePath())
                        .contains("URL=https://example.org/amber/first"));
    }

    // A song of the library, dragged from the file manager onto the playlist panel: the playlist
    // it shows holds it.
    {
        TCompilationRenderer* panel = window->Renderer(TRendererId::Playlist);
        ASSERT_NE(panel, nullptr);
        TCompilation* playlist = panel->GetDisplayedCompilation();
        ASSERT_NE(playlist, nullptr) << "the panel shows a playlist to drop on";
        const QString song = root + QStringLiteral("/Blue - Second/01 One.wav");
        const auto data = filesData({song});
        const std::optional<QPoint> at
            = targetPoint(*data, [&](const TDropObject& target) { return target.Playlist == playlist; });
        ASSERT_TRUE(at.has_value()) << "the playlist panel takes audio files";
        const int before = playlist->Songs ? playlist->Songs->Count() : 0;
        EXPECT_TRUE(drop(*data, *at));
        ASSERT_TRUE(pumpUntil([&] { return playlist->Songs && playlist->Songs->Count() == before + 1; }));
        bool listed = false;
        for (int i = 0; i < playlist->Songs->Count(); ++i)
            listed = listed || playlist->Songs->GetSong(i)->FullPath() == song;
        EXPECT_TRUE(listed);
    }

    // A folder where no element lies: the library manager opens.
    {
        std::optional<QPoint> empty;
        for (int y = window->ClientHeight() - 5; y > 0 && !empty; y -= 7)
            for (int x = 5; x < window->ClientWidth() && !empty; x += 7)
                if (!gElemManager->HasElemAt(vcl::TPoint(x, y)))
                    empty = QPoint(x, y);
        ASSERT_TRUE(empty.has_value());
        bool manager = false;
        prompt.ModalAnswers.push_back([&](vcl::TForm& form) {
            manager = dynamic_cast<TfrmFolderBrowser*>(&form) != nullptr;
            return vcl::mrOk;
        });
        const auto data = filesData({outside + QStringLiteral("/New Album")});
        EXPECT_TRUE(drop(*data, *empty));
        EXPECT_TRUE(pumpUntil([&] { return prompt.ModalAnswers.empty(); })) << "the manager did not open";
        EXPECT_TRUE(manager);
    }
}

// Songs dragged over the playlist panel repaint the lists' area and nothing else while the drag
// moves there (the place they would land follows the cursor), once more as the drag leaves the
// lists for the browser, and then no more.
TEST_F(FrmImagesDropTest, SongsDraggedOverTheListsRepaintOnlyTheListsArea)
{
    open();
    TCompilation* playlist = window->Renderer(TRendererId::Playlist)->GetDisplayedCompilation();
    ASSERT_NE(playlist, nullptr);
    const auto data = filesData({root + QStringLiteral("/Blue - Second/01 One.wav")});
    const std::optional<QPoint> over
        = targetPoint(*data, [&](const TDropObject& target) { return target.Playlist == playlist; });
    ASSERT_TRUE(over.has_value());
    const TPanelSwitches& shown = window->Parts().ViewPanels()->Switches;
    const QRect lists = RedrawRect(TRedrawKind::ListsAreaOnly, window->Layout(),
                                   QSize(window->ClientWidth(), window->ClientHeight()),
                                   TShownLists {shown.ShowArtistPlaylist, shown.ShowCustomPlaylist})
                            .ToQRect();
    std::vector<std::pair<TRedrawKind, QRect>> presented;
    window->Surface().OnPresent = [&](const QImage&, const vcl::TRect& rect) {
        presented.emplace_back(PendingRedrawKind(), rect.ToQRect());
    };
    // The lists' repaint and the drop highlight's own presents, nothing outside the lists.
    const auto onlyTheLists = [&]() -> testing::AssertionResult {
        bool repainted = false;
        for (const auto& [kind, rect] : presented) {
            if (!lists.contains(rect))
                return testing::AssertionFailure() << rect.x() << "," << rect.y() << " lies outside";
            repainted = repainted || kind == TRedrawKind::ListsAreaOnly;
        }
        if (!repainted)
            return testing::AssertionFailure() << "the lists were not repainted";
        return testing::AssertionSuccess();
    };
    const auto moveTo = [&](const QPoint& at) {
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&surface(), &move);
    };

    presented.clear();
    ASSERT_TRUE(dragOver(*data, *over));
    moveTo(*over + QPoint(0, gLineHeight));
    EXPECT_TRUE(onlyTheLists());

    const vcl::TRect& browser = window->AlbumBrowser()->BrowserRect;
    const QPoint below((browser.Left + browser.Right) / 2, (browser.Top + browser.Bottom) / 2);
    presented.clear();
    moveTo(below);
    EXPECT_TRUE(onlyTheLists()) << "leaving the lists";
    presented.clear();
    moveTo(below + QPoint(5, 5));
    EXPECT_TRUE(presented.empty());
}

}  // namespace drop_test
