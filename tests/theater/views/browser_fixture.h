#pragma once

// The album browser's test window: a host of the views' seam with a client size of its own and
// the browser's part of the window (its album list and current album, option boxes, filters, scan
// state, playlist and preload worker), recording what the browser asks of it; and a fixture with
// a browser over a list of generated albums on a 1,920 x 1,200 screen.

#include "library/model/album_list.h"
#include "library/model/album_list_iterator.h"
#include "platform/vcl/clock/fake_clock.h"
#include "platform/vcl/input_state.h"
#include "platform/vcl/screen.h"
#include "platform/vcl/timer.h"
#include "tests/library/model/model_fixtures.h"
#include "tests/theater/views/recording_view_host.h"
#include "theater/views/album_browser.h"
#include "theater/views/album_browser_window.h"

#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace zv::test {

// The test name of a table row: its `name` with blanks as underscores.
struct RowName {
    template <typename Row>
    std::string operator()(const ::testing::TestParamInfo<Row>& row) const
    {
        std::string name = row.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    }
};

class TestBrowserWindow : public TAlbumBrowserWindow {
public:
    TAlbumListIterator* GetCurrentAlbumIterator() override { return iterator; }
    int GetSortIndex() override { return sortIndex; }
    bool IsOptionOn(const QString& Name) override { return options.contains(Name); }
    int GetHoverDelay() override { return hoverDelay; }
    bool IsPopular(TAlbum* Album) override { return popular.contains(Album); }
    bool IsForgotten(TAlbum* Album) override { return forgotten.contains(Album); }
    bool AnyAlbumFilterOn() override { return filterOn; }
    bool IsScanning() override { return scanning; }
    int GetStartDirectoryCount() override { return folders; }
    QString GetHistoryCaption() override { return caption; }
    void AddAlbumToPlaylist(TAlbum* Album) override { playlist.push_back(Album); }
    void AlbumElemMouseDown(TElem*, int, int) override { ++albumMouseDowns; }
    int GetPageScrollTime() override { return 330; }
    void QueueThumbnailPreload(TAlbum* Album) override { queued.push_back(Album); }
    vcl::TTimer* tmAlbumInfo() override { return &albumInfo; }
    TElemEvent GetMessageLinkHandler() override
    {
        return TElemEvent::Of<&TestBrowserWindow::linkClicked>(this);
    }
    void linkClicked(TElem* Elem, int, int) { links.push_back(Elem->Id); }
    bool DragAlbum(TElem*, TAlbum*, int, int) override { return dragsAlbums; }
    void PreviewAlbum(TElem*, TAlbum* Album, int SongIndex) override
    {
        previews.push_back({Album, SongIndex});
    }
    void AddAlbumToCustomPlaylist(TAlbum* Album) override { customPlaylist.push_back(Album); }
    // The artist panel's handlers: they record the element's Value (the song).
    TElemWheelEvent GetSeekWheelHandler() override
    {
        return TElemWheelEvent::Of<&TestBrowserWindow::seekWheel>(this);
    }
    TElemEvent GetSongPlaylistButtonHandler() override
    {
        return TElemEvent::Of<&TestBrowserWindow::songPlaylistButton>(this);
    }
    void seekWheel(TElem* Elem, bool, unsigned, const vcl::TPoint&) { seekWheels.push_back(Elem->Value); }
    void songPlaylistButton(TElem* Elem, int, int) { songButtons.push_back(Elem->Value); }

    TAlbumListIterator* iterator = nullptr;
    int sortIndex = -1;
    QSet<QString> options;
    int hoverDelay = 800;
    QSet<TAlbum*> popular;
    QSet<TAlbum*> forgotten;
    bool filterOn = false;
    bool scanning = false;
    int folders = 1;
    QString caption;
    std::vector<TAlbum*> playlist;
    int albumMouseDowns = 0;
    std::vector<TAlbum*> queued;
    std::vector<int> links;
    vcl::TTimer albumInfo {nullptr};
    // A click on an album row starts the window's drag of it.
    bool dragsAlbums = false;
    struct Preview {
        TAlbum* album = nullptr;
        int songIndex = 0;
        bool operator==(const Preview&) const = default;
    };
    std::vector<Preview> previews;
    std::vector<TAlbum*> customPlaylist;
    std::vector<std::intptr_t> seekWheels;
    std::vector<std::intptr_t> songButtons;
};

class BrowserTestHost : public RecordingViewHost {
public:
    vcl::TRect GetClientRect() override { return vcl::Rect(0, 0, offscreen.Width(), offscreen.Height()); }
    TAlbumBrowserWindow& BrowserWindow() override { return window; }
    void CopyToScreen(const vcl::TRect& Rect) override { copied.push_back(Rect); }

    TestBrowserWindow window;
    std::vector<vcl::TRect> copied;
};

class BrowserTest : public ModelTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Albums of one song of `seconds` each, "Album 0", "Album 1" ..., shown from the first.
    void MakeAlbums(int count, int seconds = 2400);
    // The window's size; the browser lays out for it at its next paint.
    void SetClientSize(int width, int height);
    // A full repaint of the row with the scroll amount; answers the amount after the paint.
    int PaintRow(int scrollAmount = 0);
    // The elements registered by the browser with the id.
    std::vector<const TElem*> ElemsWithId(int id) const;

    ViewEnvironment env;
    vcl::FakeScreens screens {{vcl::Rect(0, 0, 1920, 1200)}};
    vcl::FakeInputState input;
    vcl::FakeClock clock;
    BrowserTestHost host;
    TAlbumList list;
    std::vector<std::unique_ptr<TAlbum>> albums;
    std::unique_ptr<TAlbumListIterator> iterator;
    std::unique_ptr<TAlbumBrowser> browser;
};

}  // namespace zv::test
