/*
 * Sets up and clears the surroundings in which the album browser is tested. SetUp creates the
 * browser on the recording host, MakeAlbums fills the list and hands its iterator to the host's
 * window, and PaintRow then draws into the host's offscreen. Until MakeAlbums has run, the window
 * has no iterator to give.
 */
#include "tests/theater/views/browser_fixture.h"

#include "covers/manager/pic_info.h"
#include "drawing/elems.h"
#include "library/model/album.h"
#include "theater/views/list_metrics.h"

namespace zv::test {

void BrowserTest::SetUp()
{
    ModelTest::SetUp();
    host.offscreen.SetSize(1920, 1200);
    input.SetApplicationActive(true);
    // The cursor far from the browser unless a test moves it.
    input.SetCursorPos(vcl::TPoint(5000, 5000));
    browser = std::make_unique<TAlbumBrowser>(host);
    browser->BackColor = 0x202020;
    browser->BandColor = 0x303030;
}

void BrowserTest::TearDown()
{
    // The order matters: the browser and the iterator go before the albums they work on, since the
    // list and the iterator do not own them.
    browser.reset();
    iterator.reset();
    albums.clear();
    // These are globals that outlive the fixture, so a test that changes them would otherwise
    // affect the next one.
    gDefaultCoverSize = 200;
    gScrollAnimating = false;
    gLastScrollAmount = 0;
    ModelTest::TearDown();
}

void BrowserTest::MakeAlbums(int count, int seconds)
{
    for (int i = 0; i < count; ++i) {
        const QString folder = QStringLiteral("/music/artist/album%1").arg(i);
        auto album = std::make_unique<TAlbum>(folder);
        album->Title = QStringLiteral("Album %1").arg(i);
        album->Artist = QStringLiteral("Artist");
        TrackSpec song = SongSpec(album->Artist, album->Title, QStringLiteral("Song"), 1,
                                  folder + QStringLiteral("/01.mp3"));
        song.duration = unsigned(seconds);
        AddSong(*album, song);
        // The list gets a plain pointer; the move into albums below keeps the object at the same
        // address.
        list.Append(album.get());
        albums.push_back(std::move(album));
    }
    iterator = std::make_unique<TAlbumListIterator>(&list, nullptr);
    // The window's album iterator goes round the list.
    iterator->Wrap = true;
    iterator->FirstAlbum();
    host.window.iterator = iterator.get();
    browser->AlbumCount = count;
}

void BrowserTest::SetClientSize(int width, int height)
{
    // The host derives its client rectangle from the offscreen's size, so this resizes both.
    host.offscreen.SetSize(width, height);
}

int BrowserTest::PaintRow(int scrollAmount)
{
    gElemManager->ResetElems(true);
    browser->Paint(host.offscreen.Canvas(), host.offscreen, scrollAmount);
    return scrollAmount;
}

std::vector<const TElem*> BrowserTest::ElemsWithId(int id) const
{
    std::vector<const TElem*> found;
    for (const TElem* elem : RegisteredElems())
        if (elem->Id == id && elem->OnMouseDown)
            found.push_back(elem);
    return found;
}

}  // namespace zv::test
