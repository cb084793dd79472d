// Ratings given in the theater window outlive it: offscreen through the real window and its real
// views over two albums of WAV files, with the real ratings server keeping "Ratings.xml" in the
// test's user folder as the program's start makes it. Each way the window rates is a row (the
// stars of a song row, of an album row and of the play bar, a rating key, the cover-art
// display's message, a global hotkey's window command, and the stars of a mini player that the
// test program starts beside the theater as a process of its own): the rating shows on the song
// or album, the window is closed the way a user closes it, and the file and a new window over
// the same folders both have it again.

#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "drawing/elems.h"
#include "foundation/files/wide_paths.h"
#include "foundation/process/environment.h"
#include "foundation/process/program_globals.h"
#include "foundation/system/settings_store.h"
#include "library/files/ratings.h"
#include "library/model/album.h"
#include "library/model/album_list.h"
#include "library/model/compilation.h"
#include "library/model/song.h"
#include "library/model/song_list.h"
#include "library/scan/album_disk_cache.h"
#include "library/scan/file_manager.h"
#include "library/scan/scan_result_merge.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/drag.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/prompt.h"
#include "platform/vcl/surface.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/library/files/server_library.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/library_host.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "tests/theater/window/painted_elems.h"
#include "tests/theater/window/program_child.h"
#include "theater/views/album_browser.h"
#include "theater/views/compilation_renderer.h"
#include "theater/views/list_metrics.h"
#include "theater/views/song_list_renderer.h"
#include "theater/views/view_elems.h"
#include "theater/window/frm_images/mini_player_form.h"
#include "theater/window/input/mouse_input.h"
#include "theater/window/keys/hotkey_scheme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Named: the test files of this folder build as one unit.
namespace ratings_test {

using zv::test::pumpUntil;

constexpr int kSongSeconds = 60;
// Past the command guard (200 ms) of the window's keys.
constexpr int kPastGuardsMs = 2000;
// A rating shows as five star cells.
constexpr int kStars = 5;
// The artist panel's album list as rows, or as covers (the default).
constexpr int kAlbumRowsMode = 1;
constexpr int kCoversMode = 3;
// What CD Art Display sends to rate the playing song or its album.
constexpr win::UINT kCDArtSetRating = win::WM_USER + 13;

// Set in the mini player's process: the theater's folders, and the star it clicks.
constexpr char kMiniChildVariable[] = "ZV_RATINGS_MINI_PLAYER";
constexpr char kTheaterRootVariable[] = "ZV_RATINGS_THEATER_ROOT";
constexpr char kStarVariable[] = "ZV_RATINGS_MINI_STAR";
constexpr int kChildLimitMs = 90000;

vcl::TPoint centreOf(const vcl::TRect& r)
{
    return vcl::TPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// The middle of the n-th star (1..5) of the stars.
vcl::TPoint starPoint(const vcl::TRect& stars, int star)
{
    return vcl::TPoint(stars.Left + (star - 1) * gRatingStarSize + gRatingStarSize / 2,
                       (stars.Top + stars.Bottom) / 2);
}

// In the mini player's process ("Zorvane /MiniPlayer" beside the theater, in its folders): once
// its play bar shows the theater's playing song with its stars, a click on the given star.
void miniPlayerClicksAStar()
{
    zv::test::TempEnv::setUpAt(qEnvironmentVariable(kTheaterRootVariable));
    ASSERT_TRUE(
        InitEnvironment(false, {QCoreApplication::applicationFilePath(), QStringLiteral("/MiniPlayer")}));
    gSilentOutput = true;
    const vcl::ScriptedPrompt prompt;
    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    TfrmMiniPlayer mini(QStringList {QStringLiteral("/MiniPlayer")});
    mini.Show();
    ASSERT_TRUE(pumpUntil([&] { return mini.FirstShowDone(); }, kChildLimitMs));
    // The play bar's stars: the click element five stars wide.
    const TElem* stars = nullptr;
    ASSERT_TRUE(pumpUntil(
        [&] {
            if (!mini.PlayerControls()->Playing)
                return false;
            stars = zv::test::FindPaintedElem(mini, [](const TElem& e) {
                return e.OnMouseDown && e.Rect.Width() == kStars * gRatingStarSize;
            });
            return stars != nullptr;
        },
        kChildLimitMs))
        << "the mini player's stars";
    pump.Click(&mini.Surface(), starPoint(stars->Rect, qEnvironmentVariableIntValue(kStarVariable)));
    std::printf("clicked\n");
    std::fflush(stdout);
    mini.FormClose();
}

// Where the store keeps an item: a song under its tag's names, an album under its own (an
// empty title and track 0).
struct StoreKey {
    QString artist;
    QString album;
    QString title;
    int track = 0;
};

StoreKey storeKeyOf(const TModelItem* item)
{
    if (const auto* song = dynamic_cast<const TSong*>(item))
        return {song->Tag->Artist(), song->Tag->Album(), song->Tag->Title(), int(song->Tag->TrackNumber)};
    const auto* album = dynamic_cast<const TAlbum*>(item);
    return {album->Artist, album->Title, QString(), 0};
}

int ratingOf(const TModelItem* item)
{
    if (const auto* song = dynamic_cast<const TSong*>(item))
        return song->Rating;
    return dynamic_cast<const TAlbum*>(item)->Rating;
}

class FrmImagesRatingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsSet(kMiniChildVariable))
            return;
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        ResetAppEvent();
        drags.Detects = false;
        ASSERT_TRUE(server.call("DllRegisterServer"));
        QFile::remove(gRatingsFile);
        root = zv::test::TempEnv::root() + QStringLiteral("/ratings-music");
        QDir(root).removeRecursively();
        QFile::remove(TAlbumDiskCache::DefaultPath());
        zv::test::ForgetSavedBrowsing();
        // Two albums of one artist: the artist panel lists both as album rows with their stars.
        for (const char* song :
             {"/Amber - Calm/01 First.wav", "/Amber - Calm/02 Second.wav", "/Amber - Calm/03 Third.wav",
              "/Amber - Calm/04 Fourth.wav", "/Amber - Calm/05 Fifth.wav", "/Amber - Calm/06 Sixth.wav",
              "/Amber - Storm/01 Thunder.wav"}) {
            const QString path = root + QLatin1String(song);
            QDir().mkpath(QFileInfo(path).path());
            zv::test::writeAll(path, zv::test::toneWav(kSongSeconds * 44100));
        }
        gSettings->WriteSectionInteger(QStringLiteral("Preview"), QStringLiteral("RenderMode2"),
                                       kAlbumRowsMode);
        gSettings->WriteSectionInteger(QStringLiteral("Start Directories"), QStringLiteral("Count"), 1);
        gSettings->WriteSectionString(QStringLiteral("Start Directories"), QStringLiteral("0"), root);
        // The shipped shortcut scheme's rating keys: "1" to "5" for one to five stars.
        scheme = JoinPath(ShortcutSchemeFolder(gAppDir), QStringLiteral("RatingsTest.txt"));
        zv::test::writeAll(scheme,
                           "song rating 1=1\nsong rating 2=2\nsong rating 3=3\nsong rating 4=4\n"
                           "song rating 5=5\n");
        gSettings->WriteSectionString(QStringLiteral("Shortcuts"), QStringLiteral("Scheme"),
                                      QStringLiteral("RatingsTest"));
        // A user who has started the theater before: no first-run wizard.
        gSettings->WriteSectionInteger(QStringLiteral("FirstRun"), QStringLiteral("HasRun"), 1);
    }
    void TearDown() override
    {
        if (qEnvironmentVariableIsSet(kMiniChildVariable))
            return;
        window.reset();
        clock.reset();
        gRatings = nullptr;
        store.reset();
        server.call("DllUnregisterServer");
        gSettings->WriteSectionString(QStringLiteral("Shortcuts"), QStringLiteral("Scheme"), QString());
        gSettings->WriteSectionInteger(QStringLiteral("Preview"), QStringLiteral("RenderMode2"), kCoversMode);
        gSettings->WriteSectionInteger(QStringLiteral("FirstRun"), QStringLiteral("HasRun"), 0);
        QFile::remove(scheme);
        QDir(root).removeRecursively();
    }

    // What the program's start does before its window: the store over the user's file. Then
    // the window, its library from the album cache the last one left.
    void startProgram()
    {
        store = TRatings::Create();
        ASSERT_NE(store, nullptr);
        store->Load(gRatingsFile);
        gRatings = store.get();
        window = std::make_unique<TFrmImages>(QStringList {QStringLiteral("/Theater")});
        window->Show();
        ASSERT_TRUE(pumpUntil([this] { return window->FirstShowDone(); }));
        clock = std::make_unique<vcl::FakeClock>(1000000);
    }
    // The first start: the library is scanned into the window.
    void scan()
    {
        const int before = window->ScanMerge()->FinishedCount();
        ASSERT_NE(gFileManager->ScanFolder(root, true), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return window->ScanMerge()->FinishedCount() > before; }, 60000));
    }
    TAlbum* album() const
    {
        const TAlbumList& shown = *window->ShownAlbums().Members;
        for (int i = 0; i < shown.Count(); ++i)
            if (shown.GetAlbum(i)->Folder.endsWith(QLatin1String("Amber - Calm")))
                return shown.GetAlbum(i);
        return nullptr;
    }
    TSong* song(const QString& title) const
    {
        TAlbum* a = album();
        for (int i = 0; a && i < a->Songs->Count(); ++i)
            if (a->Songs->GetSong(i)->Title() == title)
                return a->Songs->GetSong(i);
        return nullptr;
    }
    TModelItem* item(const QString& title) const
    {
        return title.isEmpty() ? static_cast<TModelItem*>(album()) : song(title);
    }
    // The album shown in the artist panel by a click on its cover.
    void showAlbum()
    {
        ASSERT_TRUE(pumpUntil([this] { return album() != nullptr; }));
        ASSERT_TRUE(pumpUntil([this] { return window->AlbumBrowser()->VisibleAlbums.size() == 2; }));
        window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
        clock->Advance(TTheaterMouse::kPopupCloseSwallowMs);
        pump.Click(surface(), centreOf(window->AlbumBrowser()->CoverRectOf(album())));
    }
    void play(TSong* song)
    {
        window->PreviewAlbum(nullptr, album(), -1);
        ASSERT_TRUE(window->PlaySongOnDeck(1, song, -1, false));
        ASSERT_TRUE(pumpUntil(
            [&] {
                return gAudioManager.load()->IsPlaying() && gAudioManager.load()->GetPlayingSong() == song;
            },
            30000));
    }
    QWidget* surface() const { return &window->Surface(); }

    bool onPlayBar(const TElem& e) const { return window->Layout().PlayBarRect.Contains(centreOf(e.Rect)); }
    // The stars of the item in the song list as the window paints them, or on the play bar.
    TElem* starsOf(const TModelItem* item, bool playBar = false)
    {
        return zv::test::FindPaintedElem(*window, [&](const TElem& e) {
            return e.Value == ElemValueOf(item) && e.OnMouseDown && e.NoHighlight
                && e.Rect.Width() >= kStars * gRatingStarSize && onPlayBar(e) == playBar;
        });
    }
    void clickStar(const TElem* stars, int star, vcl::TMouseButton button = vcl::mbLeft)
    {
        ASSERT_NE(stars, nullptr) << "no stars painted";
        const vcl::TRect r = stars->Rect;
        clock->Advance(TTheaterMouse::kPopupCloseSwallowMs);
        pump.MouseMove(surface(), starPoint(r, star));
        pump.Click(surface(), starPoint(r, star), button);
    }
    // The mini player started beside the theater clicks the star (the theater answers its join
    // and its command while it runs).
    void miniPlayerClicks(int star)
    {
        clock->Advance(kPastGuardsMs);
        const zv::test::ChildRun child = zv::test::RunTestProgramBeside(
            {{kMiniChildVariable, QStringLiteral("1")},
             {kTheaterRootVariable, zv::test::TempEnv::root()},
             {kStarVariable, QString::number(star)}},
            QStringLiteral("FrmImagesRatingsTest.EveryWayTheWindowRatesOutlivesTheWindow"),
            2 * kChildLimitMs);
        EXPECT_TRUE(child.passed && child.output.contains("clicked\n")) << child.output.toStdString();
    }
    // A key of the window, past the commands' guard.
    void pressKey(int key)
    {
        clock->Advance(kPastGuardsMs);
        pump.KeyDown(window->Widget(), key);
        pump.KeyUp(window->Widget(), key);
    }
    // Alt+F4, the exit item's key, and the end of the window as the program ends it: the
    // program's store goes without a save of its own.
    void exitProgram()
    {
        input.SetKeyDown(vcl::VK_MENU, true);
        pump.KeyDown(window->Widget(), Qt::Key_Alt);
        pump.KeyDown(window->Widget(), Qt::Key_F4);
        input.SetKeyDown(vcl::VK_MENU, false);
        pump.KeyUp(window->Widget(), Qt::Key_Alt);
        pump.KeyUp(window->Widget(), Qt::Key_F4);
        ASSERT_TRUE(pumpUntil([&] { return !window->Visible(); }));
        window.reset();
        clock.reset();
        gRatings = nullptr;
        store.reset();
    }
    // What "Ratings.xml" holds for the item, read by a server of its own.
    static int fileRating(const StoreKey& key)
    {
        std::unique_ptr<TRatings> reader = TRatings::Create();
        reader->Load(gRatingsFile);
        return reader->GetRating(key.artist, key.album, key.title, key.track);
    }

    zv::test::ServerLibrary server;
    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    vcl::FakeDragSource drags;
    vcl::ScriptedPrompt prompt;
    std::unique_ptr<vcl::FakeClock> clock;
    QString root;
    QString scheme;
    std::unique_ptr<TRatings> store;
    std::unique_ptr<TFrmImages> window;
};

// One way of rating per row, each on an item of its own, all in one window; then the exit, the
// file, and a new window over the album cache the first one left. There "Delete Rating" of the
// stars' menu takes one of them back, and the file has it unrated.
TEST_F(FrmImagesRatingsTest, EveryWayTheWindowRatesOutlivesTheWindow)
{
    if (qEnvironmentVariableIsSet(kMiniChildVariable)) {
        miniPlayerClicksAStar();
        return;
    }
    startProgram();
    scan();
    showAlbum();
    // The ratings -1..3 are one to five stars.
    const struct Row {
        const char* name;
        const char* title;  // the song rated; empty: the album
        int rating;
        std::function<void(TModelItem*)> rate;
    } rows[] = {
        {"the song list's stars", "First", 1, [this](TModelItem* item) { clickStar(starsOf(item), 3); }},
        {"the album's stars", "", 2, [this](TModelItem* item) { clickStar(starsOf(item), 4); }},
        {"the play bar's stars", "Second", 3,
         [this](TModelItem* item) {
             play(static_cast<TSong*>(item));
             clickStar(starsOf(item, true), 5);
         }},
        {"the rating key", "Third", -1,
         [this](TModelItem* item) {
             play(static_cast<TSong*>(item));
             pressKey(Qt::Key_1);
         }},
        // CD Art Display's rating message: wParam / 2 - 2 on the playing song (lParam 0).
        {"the cover-art display", "Fourth", 2,
         [this](TModelItem* item) {
             play(static_cast<TSong*>(item));
             win::PostMessage(window->Handle(), kCDArtSetRating, 8, 0);
         }},
        // A global hotkey's (or the remote's) window command 24: (24 mod 10) - 2.
        {"the window command of a global hotkey", "Sixth", 2,
         [this](TModelItem* item) {
             play(static_cast<TSong*>(item));
             win::PostMessage(window->Handle(), win::WM_HOTKEY, 24, 0);
         }},
        {"the mini player's stars", "Fifth", 0,
         [this](TModelItem* item) {
             play(static_cast<TSong*>(item));
             miniPlayerClicks(2);
         }},
    };
    std::vector<std::pair<StoreKey, int>> given;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TModelItem* rated = item(QLatin1String(row.title));
        ASSERT_NE(rated, nullptr);
        row.rate(rated);
        EXPECT_TRUE(pumpUntil([&] { return ratingOf(rated) == row.rating; })) << "it has " << ratingOf(rated);
        given.emplace_back(storeKeyOf(rated), row.rating);
    }
    exitProgram();

    for (const auto& [key, rating] : given) {
        SCOPED_TRACE(key.title.toStdString());
        EXPECT_EQ(fileRating(key), rating) << zv::test::readFile(gRatingsFile).toStdString();
    }
    startProgram();
    ASSERT_TRUE(pumpUntil([this] { return album() != nullptr; }));
    for (const auto& [key, rating] : given) {
        SCOPED_TRACE(key.title.toStdString());
        TModelItem* again = item(key.title);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(ratingOf(again), rating);
    }

    showAlbum();
    TSong* first = song(QStringLiteral("First"));
    ASSERT_NE(first, nullptr);
    const std::size_t asked = prompt.Asked().size();
    prompt.PopupAnswers.push_back(QStringLiteral("mnRatingDelete"));
    clickStar(starsOf(first), 1, vcl::mbRight);
    ASSERT_GT(prompt.Asked().size(), asked) << "the stars' menu opened";
    EXPECT_EQ(first->Rating, -2);
    const StoreKey firstKey = storeKeyOf(first);
    exitProgram();
    EXPECT_EQ(fileRating(firstKey), -2);
}

}  // namespace ratings_test
