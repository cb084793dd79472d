// The latest album's web links on the main picture of the real theater window, offscreen: an
// icon for each link in the caption bar under the picture; a click opens the link in the
// browser, the icon's "Delete" deletes the link's file, and the window after a restart shows
// only the links that are left.

#include "tests/theater/window/scanned_window.h"
#include "theater/window/frm_images/frm_images.h"

#include "audio/audio_manager.h"
#include "drawing/elem.h"
#include "drawing/elems.h"
#include "foundation/process/environment.h"
#include "library/model/album.h"
#include "online/http/url_helpers.h"
#include "online/services/web_browser.h"
#include "platform/vcl/input_pump.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/prompt.h"
#include "tests/support/event_pump.h"
#include "tests/support/files.h"
#include "tests/support/temp_env.h"
#include "tests/support/wav_writer.h"
#include "theater/views/album_browser.h"
#include "theater/window/picture/caption.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace frm_images_link_icons_test {

using zv::test::pumpUntil;

constexpr int kAlbums = 2;

class FrmImagesLinkIconsTest : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool environment = zv::test::InitTheaterEnvironment();
        ASSERT_TRUE(environment);
        gSilentOutput = true;
        root = zv::test::TempEnv::root() + QStringLiteral("/link-icons-music");
        zv::test::WriteNumberedLibrary(root, kAlbums);
        // A song long enough to play on while the window paints.
        zv::test::writeAll(root + QStringLiteral("/Artist 0 - Album 0/01 One.wav"),
                           zv::test::toneWav(60 * 8000, {8000, 1, 8}));
        SetBrowserOpener([this](const QString& address) {
            browsed << address;
            return true;
        });
    }
    void TearDown() override
    {
        window.reset();
        SetBrowserOpener({});
        if (!store.isEmpty())
            QDir(store).removeRecursively();
        QDir(root).removeRecursively();
    }

    // A new window over the library, its first album playing.
    TAlbum* openAndPlayFirstAlbum()
    {
        EXPECT_TRUE(zv::test::OpenScannedWindow(window, root, kAlbums));
        if (!window)
            return nullptr;
        TAlbum* album = window->AlbumBrowser()->VisibleAlbums.front();
        window->PreviewAlbum(nullptr, album, -1);
        window->Play();
        EXPECT_TRUE(pumpUntil([] { return gAudioManager.load()->IsPlaying(); }, 30000));
        return album;
    }
    // The link icons of the caption bar under the box, left to right, once the window shows
    // that many.
    std::vector<const TElem*> linkIcons(std::size_t count)
    {
        std::vector<const TElem*> icons;
        pumpUntil(
            [&] {
                window->RedrawScreen(TTheaterViewServices::kRedrawNormal);
                icons.clear();
                const QRect b = window->Layout().MainImageRect.ToQRect();
                const int y = b.bottom() + 6 + window->Layout().LineHeight / 2;
                for (int x = b.left(); x <= b.right(); ++x)
                    if (const TElem* elem = gElemManager->FindTopElemAt(vcl::TPoint(x, y)); elem
                        && elem->Value == CaptionValues::kLink && (icons.empty() || icons.back() != elem))
                        icons.push_back(elem);
                return icons.size() == count;
            },
            30000);
        return icons;
    }
    static vcl::TPoint centreOf(const TElem* elem)
    {
        return vcl::TPoint((elem->Rect.Left + elem->Rect.Right) / 2,
                           (elem->Rect.Top + elem->Rect.Bottom) / 2);
    }

    vcl::FakeInputState input;
    vcl::InputPump pump {input};
    vcl::ScriptedPrompt prompt;  // answers the first-run wizard and the menus
    QString root, store;
    QStringList browsed;
    std::unique_ptr<TFrmImages> window;
};

// Two links the user dropped on the album earlier: an icon each, named after the link, which a
// click opens; "Delete" on the first takes its file away for good.
TEST_F(FrmImagesLinkIconsTest, TheIconsDeleteTakesTheLinkAwayAlsoForTheNextWindow)
{
    TAlbum* album = openAndPlayFirstAlbum();
    ASSERT_NE(album, nullptr);
    store = album->GetImageStoreFolder();
    ASSERT_TRUE(QDir().mkpath(store));
    const QString amber = store + QStringLiteral("/example.org - amber.url");
    const QString blue = store + QStringLiteral("/example.org - blue.url");
    ASSERT_TRUE(CreateUrlShortcut(amber, QStringLiteral("http://www.example.org/amber")));
    ASSERT_TRUE(CreateUrlShortcut(blue, QStringLiteral("http://www.example.org/blue")));

    std::vector<const TElem*> icons = linkIcons(2);
    ASSERT_EQ(icons.size(), 2u) << "an icon for each link of the playing album";
    EXPECT_EQ(icons[0]->Hint, QStringLiteral("example.org - amber"));
    EXPECT_EQ(icons[1]->Hint, QStringLiteral("example.org - blue"));
    pump.Click(&window->Surface(), centreOf(icons[1]));
    EXPECT_EQ(browsed, QStringList {QStringLiteral("http://www.example.org/blue")});

    // The icons are made again by every repaint.
    icons = linkIcons(2);
    ASSERT_EQ(icons.size(), 2u);
    prompt.PopupAnswers.push_back(QStringLiteral("mnURLDelete"));
    pump.Click(&window->Surface(), centreOf(icons[0]), vcl::mbRight);
    ASSERT_FALSE(prompt.Asked().empty());
    EXPECT_EQ(prompt.Asked().back().text, QStringLiteral("mnURL"));
    EXPECT_FALSE(QFile::exists(amber));
    EXPECT_TRUE(QFile::exists(blue));
    icons = linkIcons(1);
    ASSERT_EQ(icons.size(), 1u) << "the deleted link's icon went at once";
    EXPECT_EQ(icons[0]->Hint, QStringLiteral("example.org - blue"));

    // A restart: the next window playing the album shows the link that is left, alone.
    window.reset();
    ASSERT_NE(openAndPlayFirstAlbum(), nullptr);
    icons = linkIcons(1);
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->Hint, QStringLiteral("example.org - blue"));
}

}  // namespace frm_images_link_icons_test
